/*
 * Lists the transfer points and starts a jump to the one tapped. UITransfer::onCreate takes the
 * cells from transferCells once, lets the table fill a NodeTransfer per row from them, and then
 * opens the view on parent_. Whether a point is active is asked of BuildingManager anew, both when
 * a cell is filled and when it is tapped. Tap either refuses with a toast and leaves the list
 * open, or sends the jump and closes it.
 */
#include "app/views/worldmap/travel/uitransfer.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/travel/transferjump.hpp"
#include "engine/ui/loading_bar.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::show;

void NodeTransfer::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void NodeTransfer::onUpdate(const TransferCell& cell, bool current) {
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "barDiscovery"))) bar->setPercent(100);
  const core::Value name(cell.isFind ? core::toDisplayText(app::recordField(cell.transfer, "name"))
                                     : app::Localization::GetDescText(kUnknownName));
  // A found map with 3 entries in occAry and a total of 8 reads "探索度:3/8"; one not found gets
  // fixed texts without counts.
  const core::Value degree(cell.isFind
                               ? app::Localization::GetDescText(kDegree, static_cast<double>(cell.occAry.size()),
                                                                static_cast<double>(cell.total))
                               : app::Localization::GetDescText(kUnknown));
  app::ViewUtil::SetLocalString(bound(*this, "labelName"), core::Args(&name, 1));
  app::ViewUtil::SetLocalString(bound(*this, "labelDiscovery"), core::Args(&degree, 1));
  show(*this, "sprSelf", current);
  const bool held = getApp().manager<BuildingManager>()->IsBuildingOccupied(app::numberField(cell.transfer, "buildId"));
  // Set on every update, in both directions, so a cell node used again for another row does not
  // keep the grey of the last one.
  app::ColorUtil::GrayNode(*this, !held);
}

void UITransfer::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  currentId_ = core::arg(args, 1).numberOr(0);
  justActivated_ = core::arg(args, 2).truthy();
  const core::Value l = core::arg(args, 3);
  // Held weakly, so an open list does not keep the ground layer alive.
  layer_ = holdWeakly(l.isHost() ? dynamic_cast<GroundLayer*>(&l.asHost()) : nullptr);
  // cells_ and currentId_ have to be set before reloadData, since the cell callback reads both;
  // the rows carry only indexes.
  cells_ = transferCells(getApp());
  std::vector<core::Value> rows;
  for (std::size_t i = 0; i < cells_.size(); ++i) rows.emplace_back(static_cast<double>(i));
  core::Ref<app::UtilTableView> table = app::TableViewUtil::CreateTableView(
      kListWidth, kListHeight, app::CellViewSource(NodeTransfer::kViewName), kListWidth, kCellHeight, rows,
      [this](engine::Node& cell, const core::Value&, int idx) {
        auto* node = dynamic_cast<NodeTransfer*>(&cell);
        if (!node || idx < 0 || static_cast<std::size_t>(idx) >= cells_.size()) return;
        const TransferCell& c = cells_[static_cast<std::size_t>(idx)];
        node->onUpdate(c, app::numberField(c.transfer, "buildId") == currentId_);
      },
      [this](const core::Value&, int idx, engine::Node&) { Tap(idx); });
  table->setDirection(engine::ui::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  table->reloadData();
  table_ = table;
  if (engine::Node* holder = bound(*this, "nodeTableView"))
    holder->addChild(table);
  else
    addChild(table);
  app::nodebits::onClick(bound(*this, "btClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Positions count from 1, so position 1 is cells_[0], and one outside the list is ignored. The
// current point is tested before activation, so it answers with kHere even when it is not active.
void UITransfer::Tap(int position) {
  if (position < 1 || static_cast<std::size_t>(position) > cells_.size()) return;
  const double dest = app::numberField(cells_[static_cast<std::size_t>(position) - 1].transfer, "buildId");
  if (dest == currentId_) {
    app::toasts().show(app::Localization::GetDescText(kHere), false);
    return;
  }
  if (!getApp().manager<BuildingManager>()->IsBuildingOccupied(dest)) {
    app::toasts().show(app::Localization::GetDescText(kInactive), false);
    return;
  }
  // The walk is stopped before the jump is sent, and the list closes in the same call without
  // waiting for a reply.
  stopWalk(layer_);
  sendTransfer(dest, layer_);
  app::SecondaryView::CloseSecondaryView(parent_, this);
}

}  // namespace worldmap
