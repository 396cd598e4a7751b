/*
 * Shows records as rows of a table view and passes taps and typed ids to the callbacks of a
 * ListModel. The rows do not change the records themselves: the model does, and its tags bring the
 * view back to reload the table or repaint the rows in sight. Cells are reused for other records
 * as the table scrolls, so a row looks up its id when it is needed. The last view frames an edit
 * page with a tab and a save button.
 */
#include "app/views/editor/recordlist.hpp"

#include "app/controls/common/notifydispatch.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/recordeditor.hpp"
#include "app/views/editor/editorkit.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/action.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {

using core::Value;

namespace {
constexpr int kPulseTag = 7301;
constexpr const char* kCellName = "recordCell";
// The centre of "del" comes to 60 + 160 + 30 = 250.
constexpr float kFieldX = 60, kFieldWidth = 160, kDelX = kFieldX + kFieldWidth + 30;
}  // namespace

ListModel listModelOf(RecordSet& r) {
  ListModel m;
  // The lambdas hold r by reference, so the record set must outlive the model. The list is fetched
  // at each call, so a replaced list is picked up, while the key field and tags are copied once
  // here.
  m.records = [&r] { return r.list; };
  m.keyField = r.kind().keyField;
  m.selectedId = [&r] { return r.selId; };
  m.add = [&r] { r.add(); };
  m.del = [&r](double id) { r.del(id); };
  m.select = [&r](const Value& id) { r.select(id); };
  m.renumber = [&r](double a, double b) { return r.renumber(a, b); };
  m.reloadTags = {r.kind().listTag};
  m.selectTags = {r.kind().selectTag};
  return m;
}

// ---- RecordCell ----

core::Ref<RecordCell> RecordCell::create(const ListModel* model, Value record) {
  core::Ref<RecordCell> c(new RecordCell());
  // Borrowed, and needed before Update at the end of create, which reads the key field and the
  // selection through it.
  c->model_ = model;
  const float h = ViewConfig::PropHeight;
  auto field = engine::ui::TextField::create("输入id", ViewConfig::Font, ViewConfig::FontSize);
  // Keeps the fixed size set below; otherwise the field would fit itself to its text.
  field->ignoreContentAdaptWithSize(false);
  // Room for the 14 digits of the largest id; "del" stands to its right,
  // inside the narrowest list's panel (the battle-map page's 284).
  field->setContentSize({kFieldWidth, h});
  field->setTextAreaSize({kFieldWidth, h});
  field->setTextVerticalAlignment(engine::text::VAlign::Center);
  field->setAnchorPoint({0, 0});
  field->setPosition(kFieldX, 0);
  field->addEventListener([self = c.get()](engine::ui::TextField*, engine::ui::TextField::EventType t) {
    if (t == engine::ui::TextField::EventType::AttachWithIme) self->onAttach();
    if (t == engine::ui::TextField::EventType::DetachWithIme) self->onDetach();
  });
  // The field covers most of the row: a tap on it selects the row too
  // (also when the field has the keyboard already).
  field->addClickEventListener([self = c.get()](engine::ui::Widget*) {
    if (const Value id = self->id(); !id.isNil()) self->model_->select(id);
  });
  c->editID = field.get();
  c->addChild(field);
  auto del = textButton(
      "del",
      [self = c.get()] {
        // Read at the tap, not when the button is made, since a reused cell may show another
        // record by then. A row without a numeric id deletes nothing.
        if (const Value id = self->id(); id.isNumber()) self->model_->del(id.asNumber());
      },
      ViewConfig::ButtonFontSize);
  del->setTitleColor(kDelColour);
  del->setAnchorPoint({0.5f, 0.5f});
  del->setPosition(kDelX, h / 2);
  c->del = del.get();
  c->addChild(del);
  auto marker = label("-->>", ViewConfig::FontSize);
  marker->setAnchorPoint({0, 0.5f});
  marker->setPosition(0, h / 2);
  c->labelSel = marker.get();
  c->addChild(marker);
  c->Update(std::move(record));
  return c;
}

Value RecordCell::id() const {
  return config.isTable() ? config.asTable().get(std::string_view(model_->keyField)) : Value();
}

void RecordCell::showId() { editID->setString(id().isNil() ? "" : valueText(id())); }

void RecordCell::Update(Value record) {
  config = std::move(record);
  showId();
  const Value sel = model_->selectedId();
  // With nothing selected no row is marked; without the nil test, a row that has no id could match
  // the empty selection.
  labelSel->setVisible(!sel.isNil() && core::deepEqual(sel, id()));
}

void RecordCell::onAttach() {
  // Stops a pulse still running, so that a repeated attach does not stack a second one.
  editID->stopActionByTag(kPulseTag);
  auto pulse = engine::RepeatForever::create(
      engine::Sequence::create({engine::TintTo::create(0.5f, kPulse), engine::TintTo::create(0.5f, {255, 255, 255})}));
  pulse->setTag(kPulseTag);
  editID->runAction(pulse);
}

void RecordCell::onDetach() {
  editID->stopActionByTag(kPulseTag);
  // Stopping the action can leave the tint halfway, so the colour is put back to white.
  editID->setColor({255, 255, 255});
  const std::optional<double> typed = readId(editID->getString());
  const Value old = id();
  // The tests run left to right, so renumber is called only with two numbers. For row 5 with "8"
  // typed it gets (5, 8): if it returns false the field shows 5 again, if true the typed text
  // stays until the next Update.
  if (!typed || !old.isNumber() || !model_->renumber(old.asNumber(), *typed)) showId();
}

// ---- RecordListView ----

void RecordListView::build(ListModel model, const Look& look) {
  // Stored before the table is made: the rows keep a pointer to this member, and the callbacks
  // below read it.
  model_ = std::move(model);
  addChild(rectangle({0, 0}, {320, look.backdropHeight}, look.backdrop));
  engine::ui::TableViewDataSource source;
  source.numberOfCellsInTableView = [this](engine::ui::TableView&) { return model_.records()->length(); };
  // The width is copied because look may be a temporary of the caller, gone when the table asks
  // for sizes.
  source.cellSizeForTable = [w = look.rowWidth](engine::ui::TableView&, std::size_t) {
    return engine::Size{w, ViewConfig::PropHeight};
  };
  source.tableCellAtIndex = [this](engine::ui::TableView& table, std::size_t i) {
    // Table rows count from 0 and the record list from 1, so row 0 shows record 1.
    const Value record = model_.records()->get(static_cast<double>(i + 1));
    core::Ref<engine::ui::TableViewCell> cell = table.dequeueCell();
    if (cell) {
      // The cast is unchecked: the child under this name must be the RecordCell added below when
      // the cell was first made.
      static_cast<RecordCell*>(cell->getChildByName(kCellName))->Update(record);
      return cell;
    }
    cell = engine::ui::TableViewCell::create();
    core::Ref<RecordCell> row = RecordCell::create(&model_, record);
    row->setName(kCellName);
    cell->addChild(row);
    return cell;
  };
  auto table = engine::ui::TableView::create(std::move(source), {320, look.tableHeight});
  engine::ui::TableViewDelegate delegate;
  delegate.tableCellTouched = [this](engine::ui::TableView&, engine::ui::TableViewCell& cell) {
    core::printInfo("cell touched at index: %zu", cell.getIdx());
    const Value record = model_.records()->get(static_cast<double>(cell.getIdx() + 1));
    // An index with no record behind it gives no table and selects nothing.
    if (record.isTable()) model_.select(record.asTable().get(std::string_view(model_.keyField)));
  };
  table->setDelegate(std::move(delegate));
  // Leaves a strip of 60 below the table, with "add" centred in it at 30.
  table->setPosition(0, 60);
  tableView = table.get();
  addChild(table);
  table->reloadData();
  auto add = textButton(
      "add", [this] { model_.add(); }, ViewConfig::ButtonFontSize);
  add->setAnchorPoint({0.5f, 0.5f});
  add->setPosition(160, 30);
  addChild(add);
  // Kept as members because the exit handler must hand back the same callables that were
  // registered. They capture a plain this, so they have to be removed before the view goes.
  reload_ = core::function([this](core::Args) { reload(); });
  repaint_ = core::function([this](core::Args) { repaint(); });
  for (int tag : model_.reloadTags) app::NotifyDispatch::AddNotifyListener(Value(tag), reload_);
  for (int tag : model_.selectTags) app::NotifyDispatch::AddNotifyListener(Value(tag), repaint_);
  addHandler(Event::Exit, [this] {
    for (int tag : model_.reloadTags) app::NotifyDispatch::RemoveNotifyListener(Value(tag), reload_);
    for (int tag : model_.selectTags) app::NotifyDispatch::RemoveNotifyListener(Value(tag), repaint_);
  });
}

void RecordListView::buildForRecords(RecordSet& records) { buildForRecords(listModelOf(records)); }

void RecordListView::buildForRecords(ListModel model) {
  constexpr float kPage = RecordEditView::kPageHeight;
  // With PropHeight at 30 the backdrop is 640 - 30 = 610 high and the table 610 - 60 = 550, the
  // rest being the strip for "add".
  build(std::move(model),
        {kPage - ViewConfig::PropHeight, {0.5f, 0.5f, 0.5f, 0.5f}, kPage - ViewConfig::PropHeight - 60, 320});
}

// ---- RecordEditView ----

void RecordEditView::build(const std::string& tabView, float tabX, bool backdrop, std::function<void()> save) {
  // Added first so that it lies behind the tab and the button.
  if (backdrop) addChild(rectangle({0, 0}, {1280, kPageHeight}, {0.9f, 0.9f, 0.9f, 0.5f}));
  core::Ref<app::ViewBase> tab = getApp().createView(tabView);
  tab->setPosition(tabX, 0);
  addChild(tab);
  auto b = textButton("save", std::move(save), ViewConfig::ButtonFontSize);
  b->setAnchorPoint({0.5f, 0.5f});
  b->setPosition(480, kPageHeight - ViewConfig::PropHeight / 2);
  addChild(b);
}

void RecordListView::reload() { tableView->reloadDataInPlace(); }

void RecordListView::repaint() {
  // Rows out of sight have no cell and are skipped; they get their record when the table asks for
  // them in tableCellAtIndex.
  for (std::size_t i = 0; i < tableView->getNumberOfCells(); ++i)
    if (RecordCell* row = cellAt(i)) row->Update(model_.records()->get(static_cast<double>(i + 1)));
}

RecordCell* RecordListView::cellAt(std::size_t i) const {
  engine::ui::TableViewCell* cell = tableView->cellAtIndex(i);
  // Null for a row out of sight, so callers must test the result.
  return cell ? static_cast<RecordCell*>(cell->getChildByName(kCellName)) : nullptr;
}

}  // namespace editor
