/*
 * Shows the rewards of one exploration chest and asks the server for them when the open button is
 * pressed. onCreate turns the drop list into reward entries through the helpers shared with the
 * treasure-box popup and stores the map id and chest number that every later step uses. Open sends
 * the request, and only an accepted reply leads to onTaken, which plays the reward animation and
 * closes the popup. The state of the small chests is read from the managers at each check, so the
 * answer can differ before and after a take.
 */
#include "app/views/worldmap/explore/uiexploreconfirm.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/explore.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/explore/uitreasureconfirm.hpp"
#include "app/views/worldmap/scene/treasure.hpp"
#include "core/callable.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::show;

namespace {

std::vector<core::Value> dropsOf(const core::Value& record) {
  std::vector<core::Value> out;
  const core::Value list = app::recordField(record, "dropList");
  if (!list.isTable()) return out;
  // Script tables count from 1, so the loop runs from 1 up to and including length(). A record
  // without a dropList table gives an empty vector.
  for (std::size_t i = 1; i <= list.asTable().length(); ++i) out.push_back(list.asTable().get(static_cast<double>(i)));
  return out;
}

}  // namespace

void UIExploreConfirm::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  // parent_ is a plain pointer that this view does not own. It stays null when the argument is not
  // a node, and the check below then stops the popup.
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  record_ = core::arg(args, 1);
  mapId_ = core::wholeOr<int>(core::arg(args, 2), 0);
  chest_ = core::wholeOr<int>(core::arg(args, 3), 0);
  if (!record_.isTable() || !parent_) {
    // Nothing to take: the popup never shows.
    setVisible(false);
    // Removal is put off with CallLater because onCreate is still running and the view is not yet
    // ready to be taken out of the tree. opened_ stays false on this path.
    app::ViewUtil::CallLater(app::ViewUtil::SafeAckFunc(this, [this] { removeFromParent(); }));
    return;
  }
  std::vector<core::Value> items;
  for (const core::Value& d : dropsOf(record_)) items.push_back(rewardItemOf(d));
  entries_ = addRewardRow(getApp(), bound(*this, "ndItem"), bound(*this, "ndItemSpace"), items);
  // The layout is the one UITreasureConfirm uses, which has nodes for an opening price. A chest
  // here has none, so both are hidden.
  show(*this, "openCostType", false);
  show(*this, "openCostValue", false);
  app::nodebits::onClick(bound(*this, "btOpen"), [this] { Open(); });
  app::nodebits::onClick(bound(*this, "btClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
  opened_ = true;
}

// Collects one occupied flag for each building in the map's discovery list, in list order, and
// lets allSmallChestsTaken compare them with the bonus value. Missing discovery data counts as not
// taken, which keeps the big chest refused; a missing mapOpen record counts as bonus 0.
bool UIExploreConfirm::smallChestsTaken() {
  const std::optional<MapManager::DiscoveryInfo> info = getApp().manager<MapManager>()->GetDiscoveryInfo(mapId_);
  if (!info || !info->list.isTable()) return false;
  core::Ref<core::HostObject> open = recordWhere(getApp(), "mapOpen", "mapId", mapId_);
  const std::int32_t bonus = open ? bonusOf(open->member("bonus")) : 0;
  auto buildings = getApp().manager<BuildingManager>();
  std::vector<bool> held;
  const core::Table& rows = info->list.asTable();
  for (std::size_t i = 1; i <= rows.length(); ++i)
    held.push_back(buildings->IsBuildingOccupied(app::numberField(rows.get(static_cast<double>(i)), "buildId")));
  return allSmallChestsTaken(bonus, held);
}

void UIExploreConfirm::Open() {
  // Only the big chest, number -1, waits for the others. A small chest goes straight to the
  // request.
  if (chest_ == -1 && !smallChestsTaken()) {
    app::toasts().show(app::Localization::GetDescText(kSmallLeft), false);
    return;
  }
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            const core::Value& m = core::arg(a, 0);
                                            // The first string of the reply decides: empty means
                                            // the chest was taken. A reply that is not a QelNetMsg
                                            // does nothing, just like a refusal.
                                            auto* msg =
                                                m.isHost() ? dynamic_cast<native::QelNetMsg*>(&m.asHost()) : nullptr;
                                            // A refusal leaves the popup as it was.
                                            if (msg && msg->ReadString().empty()) onTaken();
                                            return core::Value();
                                          }));
  const core::Value fields[] = {core::Value(mapId_), core::Value(chest_)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Map_TakeDiscoveryBonus, fields, true, core::Value(reply));
}

void UIExploreConfirm::onTaken() {
  // Closing may drop the last reference to this view, so keep holds it until the method returns.
  core::Ref<UIExploreConfirm> keep(this);
  engine::Node* origin = bound(*this, "ndItem");
  // The animation starts from ndItem, a node of this popup, so it has to be started before the
  // popup closes.
  for (const core::Value& d : dropsOf(record_))
    Treasure::AnimaTreasure({app::numberField(d, "type"), app::numberField(d, "param"), app::numberField(d, "amount")},
                            origin, core::Value(false));
  core::Ref<core::HostObject> open = recordWhere(getApp(), "mapOpen", "mapId", mapId_);
  const std::int32_t bonus = open ? bonusOf(open->member("bonus")) : 0;
  // Checked again after the take, since this chest may have been the last small one. Once bonus
  // equals kBigChestTaken nothing is left to collect, and the map is not reopened.
  if (smallChestsTaken() && bonus != kBigChestTaken) app::sceneViews().open(kExploreView);
  app::SecondaryView::CloseSecondaryView(parent_, this);
}

}  // namespace worldmap
