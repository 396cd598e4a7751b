/*
 * Lists rewards in a table of four-cell rows and hands the confirmed choice to the caller.
 * onCreate builds one entry table per reward, plus fillers, and the table view draws rows from
 * them through makeRow and update. Cells can be given another entry when a row is updated, so the
 * touch handlers hold the cell and ask it for its entry at the moment of the touch. Each entry
 * also carries the press flag that tells a tap from a drag.
 */
#include "app/views/worldmap/explore/uitreasurechoose.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/alerts.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/whole.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::show;

namespace {

constexpr const char* kRowCell = "chooseCell";

// The equipment template of an item reward, or nil.
core::Value equipOf(app::MyApp& app, const core::Value& drop) {
  // The root type is tested first because param is an equipment template id only for item rewards;
  // for another type the same number could match an unrelated template.
  auto items = app.managerIfAny<item::ItemManager>();
  if (!items || drop::GetRootDropType(app::numberField(drop, "type")) != drop::DROP_TYPE::Item) return {};
  return items->GetEquipTemplate(app::numberField(drop, "param"));
}

}  // namespace

void UITreasureChooseNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

// Called each time a row is updated, possibly on a cell that showed another reward before, so
// visibility is set both ways and not only switched on. A filler has no drop table and ends after
// hiding nodeDrop.
void UITreasureChooseNode::onUpdate(const core::Value& dropTmpl) {
  entry_ = dropTmpl;
  const core::Value drop = app::recordField(dropTmpl, "drop");
  const bool filled = drop.isTable();
  show(*this, "nodeDrop", filled);
  if (!filled) return;
  if (auto drops = getApp().managerIfAny<drop::DropManager>())
    drops->SetDrop(drop::dropOf(drop), bound(*this, "nodeIcon"), app::nodebits::boundText(*this, "labelAmount"),
                   app::nodebits::boundText(*this, "labelName"), bound(*this, "bgquality"));
  auto items = getApp().managerIfAny<item::ItemManager>();
  const core::Value equip = items ? items->GetEquipTemplate(app::numberField(drop, "param")) : core::Value();
  const double star = app::numberField(equip, "star");
  const double maxStar = app::numberField(equip, "maxstar");
  const bool stars = !equip.isNil() && star > 0;
  show(*this, "equipStar", stars);
  if (!stars) return;
  // A star shows only if it is within both numbers: with star 2 and maxstar 3, stars 1 and 2 show
  // and star 3 is hidden.
  for (int i = 1; i <= 3; ++i) show(bound(*this, "star", i), i <= maxStar && i <= star);
}

void UITreasureChoose::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  const core::Value list = core::arg(args, 1);
  callBack_ = core::arg(args, 2);
  if (const core::Value name = core::arg(args, 3); !name.isNil())
    app::nodebits::setText(bound(*this, "labelDesc"), core::toDisplayText(name));
  app::nodebits::onClick(bound(*this, "btnClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });

  const std::size_t n = list.isTable() ? list.asTable().length() : 0;
  // index is the 1-based position later passed to the callback, and flag starts at 0, meaning no
  // press under way.
  for (std::size_t i = 1; i <= n; ++i)
    cells_.push_back(core::Table::map({{core::Value("index"), core::Value(static_cast<double>(i))},
                                       {core::Value("drop"), list.asTable().get(static_cast<double>(i))},
                                       {core::Value("flag"), core::Value(0)}}));
  // Fills the last row: 5 rewards get 3 fillers, making 8 cells. Fillers have index 0, which
  // Choose rejects. An empty list adds none, so the table has no rows.
  while (cells_.size() % kPerRow != 0)
    cells_.push_back(core::Table::map({{core::Value("index"), core::Value(0)}, {core::Value("flag"), core::Value(0)}}));

  engine::Node* holder = bound(*this, "tableView");
  engine::Size size = holder ? holder->getContentSize() : engine::Size{kPerRow * kCellWidth, 2 * kCellHeight};
  // Up to four rewards fit in one row, so the list and the background lose kOneRowCut. With the
  // fallback size of 600 by 360 the list becomes 210 high, and the parts below shift by half the
  // cut, 75.
  if (n <= static_cast<std::size_t>(kPerRow)) {
    size.height -= kOneRowCut;
    if (engine::Node* bg = bound(*this, "bgccontent")) {
      engine::Size s = bg->getContentSize();
      s.height -= kOneRowCut;
      bg->setContentSize(s);
    }
    // Laid out again: the shorter popup stays centred on the screen.
    for (const char* name : {"bgccontent", "labelDesc", "tableView", "btnClose"})
      if (engine::Node* part = bound(*this, name))
        part->setPosition(part->getPosition().x, part->getPosition().y - kOneRowCut / 2);
  }
  // Builds a row of four cells and wires each one once. The tag holds the column from 0 to 3,
  // which update needs to find the cell's entry.
  auto makeRow = [this]() -> core::Ref<engine::Node> {
    auto row = engine::Node::create();
    for (int c = 0; c < kPerRow; ++c) {
      core::Ref<app::ViewBase> cell = getApp().createView(UITreasureChooseNode::kViewName);
      cell->setName(kRowCell);
      cell->setTag(c);
      cell->setPosition({static_cast<float>(c) * kCellWidth, 0});
      if (auto* node = dynamic_cast<UITreasureChooseNode*>(cell.get())) wireCell(*node);
      row->addChild(cell);
    }
    return row;
  };
  auto update = [this](engine::Node& row, const core::Value&, int idx) {
    for (auto& child : row.getChildren()) {
      auto* cell = dynamic_cast<UITreasureChooseNode*>(child.get());
      if (!cell) continue;
      // Row and column give the place in cells_: row 1, column 2 is 1 * 4 + 2 = 6, the entry whose
      // index is 7 if it is a reward.
      const std::size_t at = static_cast<std::size_t>(idx) * kPerRow + static_cast<std::size_t>(cell->getTag());
      cell->setVisible(at < cells_.size());
      if (at < cells_.size()) cell->onUpdate(core::Value(cells_[at]));
    }
  };
  // One value per row tells the table how many rows there are. update ignores the value and works
  // from the row index.
  std::vector<core::Value> rows;
  for (std::size_t r = 0; r * kPerRow < cells_.size(); ++r) rows.emplace_back(static_cast<double>(r));
  core::Ref<app::UtilTableView> table = app::TableViewUtil::CreateTableView(
      size.width, size.height, app::CellViewSource(makeRow), kPerRow * kCellWidth, kCellHeight, rows, update);
  // Direction and fill order are set before reloadData so that the rows are laid out with row 0 at
  // the top, where jumpToTop then puts the view.
  table->setDirection(engine::ui::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  table->reloadData();
  table->jumpToTop();
  table_ = table;
  // In a holder 360 high, a one-row list of 210 sits at y = 150 and its top edge is at 360, as
  // with a full list at y = 0.
  if (holder) {
    // A shorter list keeps its top where the full one has it.
    table->setPosition({0, holder->getContentSize().height - size.height});
    holder->addChild(table);
  } else {
    addChild(table);
  }
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UITreasureChoose::wireCell(UITreasureChooseNode& node) {
  UITreasureChooseNode* cell = &node;
  if (auto* choose = dynamic_cast<engine::ui::Widget*>(bound(node, "btnChoose"))) {
    // The button keeps its touch to itself, so choosing a reward does not also press what lies
    // beneath. The hint panel below does the opposite and lets touches through, so a drag that
    // starts on a reward can still scroll the list.
    choose->setSwallowTouches(true);
    // The index is read at the click, not captured here, because the cell may have received
    // another entry since it was wired.
    choose->addClickEventListener(
        [this, cell](engine::ui::Widget*) { Choose(core::wholeOr(app::numberField(cell->entry(), "index"), 0)); });
  }
  auto* panel = dynamic_cast<engine::ui::Widget*>(bound(node, "hintPanel"));
  if (!panel) return;
  panel->setTouchEnabled(true);
  panel->setSwallowTouches(false);
  panel->addTouchEventListener([this, cell](engine::ui::Widget*, engine::ui::TouchEventType type) {
    const core::Value& e = cell->entry();
    if (!e.isTable()) return;
    core::Table& entry = e.asTable();
    // A press sets the flag to 1 and any movement clears it, so Ended shows the tooltip only for a
    // touch that stayed still. Ended and Canceled both reset it, leaving nothing over for the next
    // touch.
    switch (type) {
      case engine::ui::TouchEventType::Began: entry.set("flag", core::Value(1)); break;
      case engine::ui::TouchEventType::Moved: entry.set("flag", core::Value(0)); break;
      case engine::ui::TouchEventType::Ended:
        if (entry.get("flag").numberOr(0) == 1) showTooltip(*cell);
        entry.set("flag", core::Value(0));
        break;
      case engine::ui::TouchEventType::Canceled: entry.set("flag", core::Value(0)); break;
    }
  });
}

// Places the tooltip at the centre of the hint panel in world coordinates; a panel of 100 by 80
// gives the local point (50, 40). Equipment passes its template to the equipment hint, any other
// reward passes the drop itself to the cost hint. Fillers have no drop and show nothing.
void UITreasureChoose::showTooltip(UITreasureChooseNode& node) {
  const core::Value drop = app::recordField(node.entry(), "drop");
  if (!drop.isTable()) return;
  engine::Node* panel = bound(node, "hintPanel");
  const engine::Size size = panel ? panel->getContentSize() : engine::Size{};
  const engine::Vec2 at = panel ? panel->convertToWorldSpace({size.width / 2, size.height / 2}) : engine::Vec2{};
  const core::Value equip = equipOf(getApp(), drop);
  const core::Value arg = equip.isNil() ? drop : equip;
  app::sceneViews().showHint(equip.isNil() ? kCostHint : kEquipHint, core::Args(&arg, 1), at.x, at.y, std::nullopt,
                             size);
}

void UITreasureChoose::Choose(int position) {
  // Stops a tap on a filler, whose index is 0, before the confirmation appears.
  if (position < 1) return;
  core::Ref<UITreasureChoose> keep(this);
  app::alerts().confirm(app::Localization::GetDescText(kConfirmText),
                        app::ViewUtil::SafeAckFunc(this,
                                                   [this, position] {
                                                     // The callback is the caller's code and may let go
                                                     // of this popup, so hold keeps it alive for the
                                                     // close that follows.
                                                     core::Ref<UITreasureChoose> hold(this);
                                                     // The callback is optional: without one the popup
                                                     // still closes after the confirmation.
                                                     if (callBack_.isCallable()) {
                                                       const core::Value index(static_cast<double>(position));
                                                       callBack_.asCallable().call(core::Args(&index, 1));
                                                     }
                                                     app::SecondaryView::CloseSecondaryView(parent_, this);
                                                   }),
                        {}, std::string(kConfirmTitle), std::string(kCancelTitle));
}

}  // namespace worldmap
