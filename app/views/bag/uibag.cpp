/*
 * Runs the bag window: a tabbed, scrolling list of cells and a detail panel for the selected
 * entry. Tab taps and player data changes both end in rebuild, which makes list_ anew, lets
 * ChooseEntry pick the selection, shows its panel and then refreshes the table. The table knows
 * only row numbers; its update callback turns row and column into an index in list_. A cell tap
 * goes the other way, from row and column to a 1-based position, and changes only the panel and
 * the highlights.
 */
#include "app/views/bag/uibag.hpp"

#include <utility>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/bag/bagpanel.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace bag {

namespace {

using app::nodebits::show;

// The cells of one list row, made once per row node.
constexpr const char* kRowCell = "cell";

}  // namespace

void UIBagNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // makeRow steps the cells by this width, and the table uses this height for its rows.
  setContentSize({kWidth, kHeight});
}

void UIBagNode::setHighlight(bool on) { show(*this, "imgSelect", on); }

// A cell is drawn again for other entries as rows are reused, so both branches set the amount and
// star nodes outright; one left alone would show the previous entry's state.
void UIBagNode::onUpdate(const BagEntry& entry) {
  // Kept so that redrawCells can compare the cell with the selection without going through list_.
  entry_ = entry;
  const double tmplId = app::numberField(entry.record, "tmplId");
  engine::Node* icon = app::ViewUtil::BoundNode(*this, "ndIcon");
  engine::Node* quality = app::ViewUtil::BoundNode(*this, "imgQuality");
  auto* amount = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*this, "lbAmount"));
  engine::Node* stars = app::ViewUtil::BoundNode(*this, "lyStar");
  // A tag other than "item" is handled as equipment.
  if (entry.tag == "item") {
    getApp().manager<item::ItemManager>()->SetItemInfo(tmplId, app::recordField(entry.record, "stack"), icon, amount,
                                                       nullptr, quality);
    if (amount) amount->setVisible(true);
    if (stars) stars->setVisible(false);
    for (int i = 1; i <= 3; ++i) {
      if (engine::Node* n = app::ViewUtil::BoundNode(*this, "star", i)) n->setVisible(false);
      if (engine::Node* n = app::ViewUtil::BoundNode(*this, "starGray", i)) n->setVisible(false);
    }
  } else {
    const core::Value tmpl = getApp().manager<item::ItemManager>()->GetEquipTemplate(tmplId);
    if (icon) {
      app::PortraitUtil::IconOptions sync;
      sync.sync = true;
      app::PortraitUtil::SetIcon(icon, core::Value("item/" + core::toDisplayText(app::recordField(tmpl, "icon"))),
                                 sync);
    }
    if (quality) app::QualityUtil::SetQuality(*quality, app::numberField(tmpl, "quality"));
    if (amount) amount->setVisible(false);
    const double maxStar = app::numberField(tmpl, "maxstar");
    const double star = app::numberField(tmpl, "star");
    if (stars) stars->setVisible(maxStar > 0);
    for (int i = 1; i <= 3; ++i) {
      // With maxstar 2 and star 1, slot 1 is lit, slot 2 is grey and slot 3 shows neither.
      const bool placed = i <= maxStar;
      if (engine::Node* n = app::ViewUtil::BoundNode(*this, "star", i)) n->setVisible(placed && i <= star);
      if (engine::Node* n = app::ViewUtil::BoundNode(*this, "starGray", i)) n->setVisible(placed && i > star);
    }
  }
  show(*this, "imgNew", app::numberField(entry.record, "new") != 0);
}

// The table is made before the first page is selected, so that page's rebuild has something to
// fill; the window opens last, already populated.
void UIBag::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& parent = core::arg(args, 0);
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  const int page = core::wholeOr<int>(core::arg(args, 1), 0);

  if (auto* close = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*this, "btClose")))
    close->addClickEventListener([this](engine::ui::Widget*) { this->close(); });

  auto makeRow = [this]() -> core::Ref<engine::Node> {
    auto row = engine::Node::create();
    for (int c = 0; c < kPerRow; ++c) {
      auto cell = getApp().createView(UIBagNode::kViewName);
      cell->setName(kRowCell);
      // The tag is the cell's column, 0 to 3; the tap handler and update both compute list
      // positions from it.
      cell->setTag(c);
      cell->setPosition({c * UIBagNode::kWidth, 0});
      if (auto* bt = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*cell, "btCell"))) {
        // A raw pointer, because a counted reference held by the cell's own button would form a
        // cycle and keep the cell alive.
        engine::Node* raw = cell.get();
        bt->addClickEventListener([this, raw](engine::ui::Widget*) {
          auto* parentRow = raw->getParent();
          auto* listCell = parentRow ? dynamic_cast<app::ListCell*>(parentRow->getParent()) : nullptr;
          // Worked out at tap time, since a row node can stand for different data rows. dataIdx
          // counts from 1: row 3, column 1 gives (3 - 1) * 4 + 1 + 1 = 10, a 1-based position.
          if (listCell) tapCell((listCell->dataIdx - 1) * kPerRow + raw->getTag() + 1);
        });
      }
      row->addChild(cell);
    }
    return row;
  };
  auto update = [this](engine::Node& row, const core::Value&, int idx) {
    for (auto& child : row.getChildren()) {
      auto* cell = dynamic_cast<UIBagNode*>(child.get());
      if (!cell) continue;
      // Here idx counts from 0: row 2, column 1 gives index 9, the same entry that a tap reports
      // as position 10.
      const std::size_t at = static_cast<std::size_t>(idx) * kPerRow + static_cast<std::size_t>(cell->getTag());
      // The last row may be partly filled: with 10 entries its third and fourth cells are hidden.
      cell->setVisible(at < list_.size());
      if (at >= list_.size()) continue;
      cell->onUpdate(list_[at]);
      // Tag and dataId together identify an entry; the same dataId under another tag is a
      // different one.
      cell->setHighlight(selected_ && selected_->tag == list_[at].tag && selected_->dataId == list_[at].dataId);
    }
  };
  // One table cell is a whole row of kPerRow bag cells, hence the full list width with a single
  // cell's height.
  table_ = app::TableViewUtil::CreateTableView(kListWidth, kListHeight, app::CellViewSource(makeRow), kListWidth,
                                               UIBagNode::kHeight, {}, update);
  table_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  if (engine::Node* holder = app::ViewUtil::BoundNode(*this, "ndList"))
    holder->addChild(table_);
  else
    addChild(table_);

  tab_ = app::Tab::create();
  for (int i = 1; i <= kPageCount; ++i) {
    auto* bt = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*this, "btTab", i));
    if (!bt) {
      core::printError("UIBag: no tab button %d in ui/bag/bag", i);
      // A missing button costs only its tab; the others keep their page numbers.
      continue;
    }
    tab_->AddTabButton(core::Ref<engine::ui::Button>(bt), [this, i](int) {
      selectPage(i - 1);
      return true;
    });
    // Every tab has a dot, and none shows: new marks are per cell.
    if (engine::Node* dot = app::ViewUtil::BoundNode(*bt, "imgDot")) dot->setVisible(false);
  }
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"item", "equip", "equipExAttr"},
                                        [this](const core::Value&, const core::Value&) { rebuild(); });
  // A page outside 0 to kPageCount - 1 falls back to the first.
  const int start = page >= 0 && page < kPageCount ? page : 0;
  // Going through the tab keeps the pressed button and the page in step; without a button the page
  // is selected directly.
  if (auto* bt = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*this, "btTab", start + 1)))
    tab_->ClickTabButton(bt);
  else
    selectPage(start);
  // Without a parent the window is built but not opened.
  if (!parent_) {
    core::printError("UIBag: no parent node to open on");
    return;
  }
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

std::vector<core::Value> UIBag::rows() const {
  std::vector<core::Value> out;
  // Rounds up to whole rows: 9 entries give rows 0, 1 and 2, and an empty list gives none.
  for (std::size_t r = 0; r * kPerRow < list_.size(); ++r) out.emplace_back(static_cast<double>(r));
  return out;
}

void UIBag::selectPage(int page) {
  page_ = page;
  rebuild();
  // Comes after rebuild because the offset limits depend on the new page's row count. Rebuilds
  // caused by data changes skip this jump.
  if (table_) table_->setContentOffset(table_->minContainerOffset());
}

void UIBag::rebuild() {
  auto data = getApp().manager<playerdata::PlayerDataMgr>();
  list_ = BuildPageList(page_, *data, *getApp().manager<item::ItemManager>());
  // Takes the old selection and the last tapped position, and returns an index into the new list;
  // with no index, the panel is removed.
  const std::optional<std::size_t> at = ChooseEntry(list_, selected_, selectedPos_);
  // Goes before UpdateData, as the cells compare themselves with selected_ while they are drawn.
  show(at ? std::optional<BagEntry>(list_[*at]) : std::nullopt);
  if (table_) app::TableViewUtil::UpdateData(*table_, rows());
}

// Keeps the current panel when its type suits the entry, and otherwise replaces it. The argument
// must not be selected_ itself, since the reset below would empty it; the callers here pass copies
// from list_.
void UIBag::show(const std::optional<BagEntry>& entry) {
  if (panel_ && entry && panel_->typeName() == (entry->tag == "item" ? "UIBagItem" : "UIBagEquip")) {
    selected_ = entry;
    panel_->update(entry->record);
    return;
  }
  if (panel_) {
    panel_->removeFromParent();
    panel_ = nullptr;
  }
  // Cleared before the new panel is made, so with no entry or a failed creation nothing stays
  // selected.
  selected_.reset();
  if (!entry) return;
  auto made = getApp().createView(entry->tag == "item" ? UIBagItem::kViewName : UIBagEquip::kViewName);
  panel_ = core::Ref<BagPanel>(dynamic_cast<BagPanel*>(made.get()));
  if (!panel_) return;
  if (engine::Node* right = app::ViewUtil::BoundNode(*this, "ndRight"))
    right->addChild(panel_);
  else
    addChild(panel_);
  selected_ = entry;
  panel_->update(entry->record);
}

// Changes highlights only, and only in rows on screen; update sets the highlight again whenever it
// draws a row.
void UIBag::redrawCells() {
  if (!table_) return;
  for (const auto& listCell : table_->getCellsInSight()) {
    auto* l = dynamic_cast<app::ListCell*>(listCell.get());
    engine::Node* row = l ? l->cellView() : nullptr;
    if (!row) continue;
    // Hidden cells are skipped because they may still hold an entry from an earlier draw.
    for (auto& child : row->getChildren())
      if (auto* cell = dynamic_cast<UIBagNode*>(child.get()); cell && cell->isVisible())
        cell->setHighlight(selected_ && selected_->tag == cell->entry().tag &&
                           selected_->dataId == cell->entry().dataId);
  }
}

// Position 0, which the binding passes for anything but a whole number, is ignored like other
// positions outside the list.
void UIBag::tapCell(int pos) {
  if (pos < 1 || static_cast<std::size_t>(pos) > list_.size()) return;
  show(list_[static_cast<std::size_t>(pos) - 1]);
  // Only a tap sets this; rebuild hands it to ChooseEntry along with the selection.
  selectedPos_ = pos;
  redrawCells();
}

void UIBag::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

// makeRow creates its cells by name, so UIBagNode must be registered as well as the window.
void registerUIBag() {
  app::registerView<UIBagNode>(UIBagNode::kViewName);
  app::registerView<UIBag>(UIBag::kViewName);
}

}  // namespace bag
