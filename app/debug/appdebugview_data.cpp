// The data tab: the mirror's tables as they were at opening, one record's
// live fields, and the developer request that asks the server to change one.

#include <algorithm>

#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/debug/appdebugview.hpp"
#include "app/debug/debuglists.hpp"
#include "app/debug/debugtabs.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "native/gparam.hpp"
#include "native/msgtag.hpp"

namespace appdebug {
namespace {

constexpr float kLeft = 50, kBottom = 90, kSideRoom = 40, kTopRoom = 180;
// The detail list stands higher than the main one to leave room for the edit box and button, yet
// both end 90 below the top of the screen: 290 + height - 380 equals 90 + height - 180.
constexpr float kDetailLeft = 600, kDetailBottom = 290, kDetailWidth = 800, kDetailTopRoom = 380;
constexpr float kValueColumn = 200;
constexpr float kEditLeft = 600, kEditBottom = 190, kEditWidth = 600, kEditHeight = 80;
constexpr float kModifyLeft = 700, kModifyBottom = 90;
constexpr float kEditFontSize = 32;
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kRecord{0xee, 0xee, 0xee};
constexpr engine::Color3B kShownRecord{0x33, 0xcc, 0xff};
constexpr engine::Color3B kHeader{0xff, 0xbb, 0x33};
constexpr engine::Color3B kTargetField{0x33, 0xbb, 0xff};
constexpr const char* kName = "name";
constexpr const char* kValue = "value";
// Sent only where the server takes developer requests.
constexpr const char* kNotDeveloper = "do modify needs a developer build";

// The labels are named so that setLabel can find them again when a cell is drawn.
core::Ref<engine::Node> labelCell(float size, bool twoColumns) {
  core::Ref<engine::Node> cell = engine::Node::create();
  core::Ref<engine::text::Label> name = engine::text::Label::createWithSystemFont("", "", size);
  name->setAnchorPoint({0, 0.5f});
  name->setPosition(0, DataTab::kRowHeight / 2);
  name->setName(kName);
  cell->addChild(name);
  if (twoColumns) {
    core::Ref<engine::text::Label> value = engine::text::Label::createWithSystemFont("", "", size);
    value->setAnchorPoint({0, 0.5f});
    value->setPosition(kValueColumn, DataTab::kRowHeight / 2);
    value->setName(kValue);
    cell->addChild(value);
  }
  return cell;
}

// A cell without a label of that name is left as it is.
void setLabel(engine::Node& cell, const char* name, const std::string& text, engine::Color3B colour) {
  if (auto* label = dynamic_cast<engine::text::Label*>(cell.getChildByName(name))) {
    label->setString(text);
    label->setTextColor(colour);
  }
}

std::size_t indexOf(const core::Value& row) { return core::wholeOr<std::size_t>(row, 0); }

}  // namespace

DataTab::DataTab(AppDebugView& view, playerdata::PlayerDataMirror& mirror) : view_(view), mirror_(mirror) {
  const engine::Size screen = view.screen();
  const float width = screen.width - kSideRoom;
  // Must come before the table is created, which takes its row count from rows_.
  _updateData();
  auto draw = [this](engine::Node& cell, const core::Value& row, int) {
    const std::size_t i = indexOf(row);
    // A touch changes rows_ at once, but the table is reloaded only by the timer. Until then it
    // may still hold indexes past the end of a collapsed listing.
    if (i >= rows_.size()) return;
    const Row& r = rows_[i];
    const Entry& e = entries_[r.entry];
    if (!r.id) {
      setLabel(cell, kName, e.label, kWhite);
      return;
    }
    // Both tag and id are compared, since two tables can hold records with the same id.
    const bool shown = shown_ && shownTag_ == e.tag && shownId_ == *r.id;
    setLabel(cell, kName, "  " + core::formatNumber(*r.id), shown ? kShownRecord : kRecord);
  };
  auto touch = [this](const core::Value& row, int, engine::Node&) { touchRow(indexOf(row)); };
  table_ = app::TableViewUtil::CreateTableView(
      width, screen.height - kTopRoom, app::CellViewSource([] { return labelCell(kTagSize, false); }),
      app::TableViewUtil::CellSize(width), app::TableViewUtil::CellSize(kRowHeight), rowNumbers(rows_.size(), 0), draw,
      touch);
  table_->setPosition(kLeft, kBottom);
  view.addChild(table_);
  // Changes only mark; the timer rebuilds at most every 0.3 s.
  app::ViewUtil::ListenPlayerDataChange(table_.get(), {},
                                        [dirty = dirty_](const core::Value&, const core::Value&) { *dirty = true; });
  app::ViewUtil::SetFrequenceCall(table_.get(), kRefresh, [this] { refresh(); });
}

DataTab::~DataTab() {
  // An empty record closes the detail list and, through _showDataModify, the edit box and button
  // as well. They are children of the view, not of table_, so they need their own removal.
  _showDataDetail({}, nullptr);
  table_->removeFromParent();
}

// Walks the tables named in the schema, so one without records is still listed, with a count of 0.
// The ids are copied here and not read again while the tab is open.
void DataTab::_updateData() {
  entries_.clear();
  for (const auto& [tag, st] : mirror_.m_tDataStruct) {
    Entry e;
    e.tag = tag;
    e.records = mirror_.GetPlayerDataAll(tag);
    if (e.records)
      e.records->forEach([&e](const core::Value& id, const core::Value&) {
        // Records under a key that is not a number are neither listed nor counted.
        if (id.isNumber()) e.ids.push_back(id.asNumber());
      });
    // Sorted so that the listing does not depend on the order forEach visits. Ids 3, 1 and 2 under
    // a tag "a" are listed as 1, 2, 3 below "a (3)".
    std::sort(e.ids.begin(), e.ids.end());
    e.label = tag + " (" + std::to_string(e.ids.size()) + ")";
    entries_.push_back(std::move(e));
  }
  // The schema's map is sorted by tag already; the order is the listing's.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
  layRows();
}

// Flattens the tables and their records into one list of rows; a row without an id is a table's
// heading. With two tables, the first expanded with ids 7 and 9, the rows are {0, none}, {0, 7},
// {0, 9}, {1, none}.
void DataTab::layRows() {
  rows_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    rows_.push_back({i, std::nullopt});
    if (entries_[i].expanded)
      for (double id : entries_[i].ids) rows_.push_back({i, id});
  }
}

std::size_t DataTab::rowCount() const { return rows_.size(); }

void DataTab::touchRow(std::size_t index) {
  if (index >= rows_.size()) return;
  // A copy, because layRows clears rows_ below. The entry can stay a reference, since layRows does
  // not change entries_.
  const Row r = rows_[index];
  Entry& e = entries_[r.entry];
  if (!r.id) {
    e.expanded = !e.expanded;
    // Collapsing a table also closes the detail of a record that belongs to it.
    if (!e.expanded && shown_ && shownTag_ == e.tag) _showDataDetail({}, nullptr);
    layRows();
  } else {
    // The record is looked up at the touch, so an id listed at opening whose record is gone by now
    // gives no object and the touch shows nothing.
    const core::Value record = e.records ? e.records->get(*r.id) : core::Value();
    if (record.isHost()) _showDataDetail(e.tag, core::Ref<core::HostObject>(&record.asHost()));
  }
  *dirty_ = true;
}

// Row 0 is the header, so the schema's first field is row 1; touchField relies on this offset. The
// values are read from the record on each call. With no record shown, or a tag the schema lacks,
// the header stands alone.
std::vector<std::pair<std::string, std::string>> DataTab::detailRows() const {
  std::vector<std::pair<std::string, std::string>> out{{"column", "value"}};
  if (!shown_) return out;
  auto st = mirror_.m_tDataStruct.find(shownTag_);
  if (st == mirror_.m_tDataStruct.end()) return out;
  for (const auto& f : st->second->fields) out.push_back({f.name, core::toDisplayText(shown_->member(f.name))});
  return out;
}

// Shows a record's fields, or closes the detail when the record is null. The list is created once
// and reused for later records, with only its rows reloaded.
void DataTab::_showDataDetail(const std::string& tag, core::Ref<core::HostObject> record) {
  if (!record) {
    shown_ = nullptr;
    shownTag_.clear();
    if (detail_) detail_->removeFromParent();
    detail_ = nullptr;
    _showDataModify(std::nullopt);
    return;
  }
  shown_ = record;
  shownTag_ = tag;
  // The id is read from the record itself and is 0 if the record has no number there. The
  // listing's highlight and the change request both use this value.
  shownId_ = record->member("dataId").numberOr(0);
  // A field chosen in another record must not stay the target, or the request would go to a record
  // no longer on screen. Showing the same record again keeps the choice.
  if (target_ && (target_->id != shownId_ || target_->tag != tag)) _showDataModify(std::nullopt);
  if (!detail_) {
    const engine::Size screen = view_.screen();
    auto draw = [this](engine::Node& cell, const core::Value& row, int) {
      const std::size_t i = indexOf(row);
      // Fetched anew for each cell, so a redraw shows the fields' current values.
      const auto fields = detailRows();
      if (i >= fields.size()) return;
      engine::Color3B colour = kWhite;
      if (i == 0)
        colour = kHeader;
      else if (target_ && target_->id == shownId_ && target_->tag == shownTag_ && target_->field == fields[i].first)
        colour = kTargetField;
      setLabel(cell, kName, fields[i].first, colour);
      setLabel(cell, kValue, fields[i].second, colour);
    };
    auto touch = [this](const core::Value& row, int, engine::Node&) { touchField(indexOf(row)); };
    // Created without rows; rebuildDetail at the end fills them in.
    detail_ = app::TableViewUtil::CreateTableView(
        kDetailWidth, screen.height - kDetailTopRoom, app::CellViewSource([] { return labelCell(kDetailSize, true); }),
        app::TableViewUtil::CellSize(kDetailWidth), app::TableViewUtil::CellSize(kRowHeight), {}, draw, touch);
    detail_->setPosition(kDetailLeft, kDetailBottom);
    view_.addChild(detail_);
  }
  rebuildDetail();
}

// Row 0, the header, cannot be chosen. With three fields, rows 1 to 3 are valid and map to
// fields[0] to fields[2].
void DataTab::touchField(std::size_t index) {
  if (index == 0 || !shown_) return;
  auto st = mirror_.m_tDataStruct.find(shownTag_);
  if (st == mirror_.m_tDataStruct.end() || index > st->second->fields.size()) return;
  const auto& f = st->second->fields[index - 1];
  // The type name decides how modifyValue reads the input; a field that is not a Number is treated
  // as text.
  _showDataModify(
      Target{shownId_, shownTag_, f.name, f.type == native::playerdata::FieldType::Number ? "number" : "string"});
  // Redraws the rows so that the highlight moves to the chosen field.
  rebuildDetail();
}

// Sets the field to change and shows the edit box and button, or removes both when there is no
// target. Going from one field to another keeps the existing controls, along with any text already
// typed.
void DataTab::_showDataModify(std::optional<Target> target) {
  target_ = std::move(target);
  if (!target_) {
    if (edit_) edit_->removeFromParent();
    if (modify_) modify_->removeFromParent();
    edit_ = nullptr;
    modify_ = nullptr;
    return;
  }
  if (!edit_) {
    edit_ = engine::ui::EditBox::create({kEditWidth, kEditHeight});
    edit_->setAnchorPoint({0, 0});
    edit_->setPosition(kEditLeft, kEditBottom);
    edit_->setFontColor({kHeader.r, kHeader.g, kHeader.b, 255});
    edit_->setFontSize(kEditFontSize);
    view_.addChild(edit_);
  }
  if (!modify_) {
    modify_ = engine::ui::Button::create();
    modify_->setTitleFontSize(AppDebugView::kTitleSize);
    modify_->setTitleText("do modify");
    modify_->setAnchorPoint({0, 0});
    modify_->setPosition(kModifyLeft, kModifyBottom);
    modify_->addClickEventListener([this](engine::ui::Widget*) { doModify(); });
    view_.addChild(modify_);
  }
}

// Checks the target, the input box, the value and the build in that order. The first check that
// fails shows its warning and nothing is sent.
void DataTab::doModify() {
  core::printInfo("modify button is clicked , something may happened");
  if (!target_) return view_._popWarning("no data modify info");
  if (!edit_) return view_._popWarning("no data modify input");
  const ModifyValue v = modifyValue(target_->type, edit_->getText());
  // A nil value means the text was refused, and the warning says why.
  if (v.value.isNil()) return view_._popWarning(v.warning);
  if (!native::isDeveloperRun()) return view_._popWarning(kNotDeveloper);
  const core::Value fields[] = {core::Value(target_->tag), core::Value(target_->id), core::Value(target_->field),
                                v.value};
  // The order is tag, id, field, value. Nothing is written to the mirror here; a change in it
  // reaches the lists through the listener set up in the constructor.
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Cheat_ModifyData, core::Args(fields, 4));
}

void DataTab::refresh() {
  if (!*dirty_) return;
  *dirty_ = false;
  rebuild();
}

// Redraws the listing and rereads the shown record's fields. The tables and ids stay as
// _updateData left them.
void DataTab::rebuild() {
  reloadRows(*table_, rowNumbers(rows_.size(), 0));
  if (detail_) rebuildDetail();
}

// Needs detail_: rebuild checks it, and the other callers run only with a record shown, when the
// list exists.
void DataTab::rebuildDetail() { reloadRows(*detail_, rowNumbers(detailRows().size(), 0)); }

}  // namespace appdebug
