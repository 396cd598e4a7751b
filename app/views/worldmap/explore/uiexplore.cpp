/*
 * Builds the exploration popup and redraws it as the player swaps between maps. onCreate collects
 * the maps, wires the taps and hands the entries to the swap control, whose callback leads to
 * showMap. That clears the old markers, reads the map's bonus bits and passes them to placeRow and
 * showBigChest, while showRegions lays the coloured pieces over the grey picture. Taps on chests
 * meet in openConfirm, which opens the confirmation and closes this view.
 */
#include "app/views/worldmap/explore/uiexplore.hpp"

#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/swapdata.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/explore/uiexploremonster.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/action.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::show;

namespace {

const core::LogDomain kLog("worldmap");

app::PortraitUtil::IconOptions syncIcon(const char* postFix = ".png") {
  app::PortraitUtil::IconOptions o;
  o.sync = true;
  o.postFix = postFix;
  return o;
}

core::Value listOf(const core::Value& record) { return app::recordField(record, "dropList"); }

// Looks the record up on every call, so the result follows changes made while the popup is open. A
// map without a record counts as 0, no chest bits set.
std::int32_t bonusNow(app::MyApp& app, int mapId) {
  core::Ref<core::HostObject> open = recordWhere(app, "mapOpen", "mapId", mapId);
  return open ? bonusOf(open->member("bonus")) : 0;
}

}  // namespace

void UIExplore::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  if (const core::Value id = core::arg(args, 1); id.isNumber()) openBuildId_ = id.asNumber();
  maps_ = exploreMaps(getApp());
  if (maps_.empty() || !parent_) {
    kLog.info("no reached map has an exploration to show");
    setVisible(false);
    // The view is still inside its own creation here, so removal is put off to a later call; until
    // then it is merely hidden.
    app::ViewUtil::CallLater(app::ViewUtil::SafeAckFunc(this, [this] { removeFromParent(); }));
    return;
  }
  for (int k = 1; k <= kPreviewSlots; ++k) {
    engine::Node* slot = bound(*this, "nditem", k);
    // A missing slot still pushes a zero position, which keeps slot k at index k - 1 for
    // showBigChest.
    slotHomes_.push_back(slot ? slot->getPosition() : engine::Vec2{});
  }
  if (auto* close = dynamic_cast<engine::ui::Widget*>(bound(*this, "btClose"))) close->setSwallowTouches(true);
  app::nodebits::onClick(bound(*this, "btClose"), [this] { Close(); });
  app::nodebits::onTap(bound(*this, "lyMap"), [this] {
    // The tap area covers the map whether or not the big chest is on offer, so the offer is tested
    // at tap time.
    if (!offerStands()) return;
    const ExploreMap& map = maps_[shown_];
    // The -1 tells the big chest from the small ones, which pass their row number counted from 1.
    openConfirm(readTableFile(kRewardFolder + std::to_string(map.mapId)), map.mapId, -1);
  });

  const std::size_t first = firstExploreMap(maps_, getApp().manager<MapManager>()->GetMapID());
  std::vector<core::Value> entries;
  for (std::size_t i = 0; i < maps_.size(); ++i) entries.emplace_back(static_cast<double>(maps_[i].mapId));
  // The swap control counts from 1 and maps_ from 0: first = 2 is passed as 3, and the callback
  // turns 3 back into index 2.
  app::ViewUtil::SetSwapDataAction(
      *this, std::move(entries), static_cast<int>(first) + 1,
      [this](const core::Value&, int idx) {
        if (idx >= 1 && static_cast<std::size_t>(idx) <= maps_.size()) showMap(static_cast<std::size_t>(idx) - 1);
      },
      true, bound(*this, "ndRoot"));
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
  // Stays false on the early return above, so opened() tells a shown popup from one that found
  // nothing to show.
  opened_ = true;
}

engine::Node* UIExplore::chest(int row) const {
  for (const auto& [i, node] : chests_)
    if (i == row) return node.get();
  return nullptr;
}

// The "touch" child exists only on chests whose building is held, so a grey chest yields null just
// as a missing one does.
engine::Node* UIExplore::chestTouch(int row) const {
  engine::Node* c = chest(row);
  return c ? c->getChildByName("touch") : nullptr;
}

void UIExplore::Shake(engine::Node& node) {
  using namespace engine;
  // Stopping the tagged action first keeps repeated calls on a reused node, such as the big chest,
  // from stacking shakes.
  node.stopActionByTag(kShakeTag);
  constexpr float kStep = 2.0f / 24;
  // One cycle lasts 9/24 + 5 * 2/24 = 19/24 of a second and ends at angle 0, so the next one
  // starts upright.
  auto cycle =
      Sequence::create({RotateTo::create(9.0f / 24, 10), RotateTo::create(kStep, -8), RotateTo::create(kStep, 8),
                        RotateTo::create(kStep, -8), RotateTo::create(kStep, 8), RotateTo::create(kStep, 0)});
  auto forever = Repeat::create(cycle, 99999999);
  forever->setTag(kShakeTag);
  node.runAction(forever);
}

// Leaves regions_ alone, since those nodes are reused by showRegions. Each node is detached before
// its reference is dropped.
void UIExplore::clearMarkers() {
  for (auto& [i, node] : chests_) node->removeFromParent();
  for (auto& node : monsters_) node->removeFromParent();
  for (auto& node : dots_) node->removeFromParent();
  chests_.clear();
  monsters_.clear();
  dots_.clear();
}

void UIExplore::showMap(std::size_t index) {
  shown_ = index;
  const ExploreMap& map = maps_[index];
  const int picture = exploreMapPicture(map.mapId);
  if (engine::Node* ndMap = bound(*this, "ndMap")) {
    app::PortraitUtil::SetIcon(ndMap, core::Value("exploremap/" + std::to_string(picture)), syncIcon(".jpg"));
    app::ColorUtil::GrayNode(*ndMap, true);
  }
  clearMarkers();
  const std::int32_t bonus = bonusNow(getApp(), map.mapId);
  if (map.list.isTable()) {
    const core::Table& rows = map.list.asTable();
    // Table rows count from 1, and this same number picks the row's bit in the bonus, so row order
    // in the list matters.
    for (std::size_t i = 1; i <= rows.length(); ++i)
      placeRow(map, rows.get(static_cast<double>(i)), static_cast<int>(i), bonus);
  }
  showBigChest(map, bonus);
  showRegions(map, picture);
  const core::Value title[] = {core::Value(map.name), core::Value(static_cast<double>(map.explored.size())),
                               core::Value(static_cast<double>(map.total))};
  app::ViewUtil::SetLocalString(bound(*this, "lbDiscovery"), core::Args(title, 3));
}

void UIExplore::placeRow(const ExploreMap& map, const core::Value& row, int i, std::int32_t bonus) {
  auto maps = getApp().manager<MapManager>();
  auto buildings = getApp().manager<BuildingManager>();
  const double buildId = app::numberField(row, "buildId");
  const bool held = buildings->IsBuildingOccupied(buildId);
  engine::Node* root = bound(*this, "ndRoot");
  if (!root) return;

  const core::Value point = maps->getExplorePos(buildId);
  // The dot depends on the building alone and is placed before the chest checks, so a row without
  // a chest position can still have one.
  if (engine::Node* ndMap = bound(*this, "ndMap"); point.isTable() && !held && ndMap) {
    auto dot = engine::Node::create();
    dot->setPosition(static_cast<float>(app::numberField(point, "posx")),
                     static_cast<float>(app::numberField(point, "posy")));
    dot->setScale(kDotScale);
    ndMap->addChild(dot);
    app::PortraitUtil::SetSkeletonAnima(dot.get(), std::string(kDotSkeleton), kDotAnima);
    dots_.push_back(dot);
  }

  const core::Value box = maps->getBoxExplorePos(buildId);
  if (!box.isTable()) return;
  const bool taken = chestTaken(bonus, i);
  // A row beyond the bits of the bonus could not be recorded as taken, so it is logged and gets no
  // chest; its monsters are still handled below.
  if (!chestBit(i)) {
    kLog.error("map %d exploration row %d has no chest bit (31 rows at most)", map.mapId, i);
  } else if (!taken) {
    auto chest = engine::Node::create();
    chest->setPosition(static_cast<float>(app::numberField(box, "posx")),
                       static_cast<float>(app::numberField(box, "posy")));
    chest->setScale(kChestScale);
    root->addChild(chest);
    app::PortraitUtil::SetIcon(chest.get(), core::Value(kChestIcon), syncIcon());
    chests_.emplace_back(i, chest);
    if (held) {
      Shake(*chest);
      auto touch = engine::ui::Layout::create();
      touch->setName("touch");
      touch->setContentSize({kChestTouchSide, kChestTouchSide});
      touch->setAnchorPoint({0.5f, 0.5f});
      chest->addChild(touch);
      // Copied so that the tap handler holds plain values and not the map reference, which belongs
      // to this call.
      const int mapId = map.mapId;
      app::nodebits::onTapSwallowed(touch.get(), [this, mapId, buildId, i] {
        openConfirm(getApp().manager<MapManager>()->GetMapExploreBuilding(mapId, buildId), mapId, i);
      });
    } else {
      app::ColorUtil::GrayNode(*chest, true);
    }
  }

  const core::Value monsters = app::recordField(box, "monster");
  if (!monsters.isTable()) return;
  const core::Table& list = monsters.asTable();
  for (std::size_t k = 1; k <= list.length(); ++k) {
    const core::Value m = list.get(static_cast<double>(k));
    const double id = app::numberField(m, "buildId");
    const double dead = numberField(recordWhere(getApp(), "mapMonster", "tmplId", id), "deadTime");
    const core::Value a[] = {core::Value(id), core::Value(app::numberField(m, "headid")), core::Value(dead)};
    core::Ref<app::ViewBase> v = getApp().createView(UIExploreMonster::kViewName, core::Args(a, 3));
    v->setPosition(static_cast<float>(app::numberField(m, "posx")), static_cast<float>(app::numberField(m, "posy")));
    v->setScale(kMonsterScale);
    // Markers are built even while the chest is untaken, only hidden, so monsters_ also holds ones
    // the player cannot see yet.
    v->setVisible(taken);
    root->addChild(v);
    monsters_.push_back(v);
    auto* marker = dynamic_cast<UIExploreMonster*>(v.get());
    engine::Node* panel = marker ? marker->touchPanel() : nullptr;
    app::nodebits::onTap(panel, [panel, id] {
      // The hint stands at the marker's top centre.
      const engine::Size size = panel->getContentSize();
      // Worked out at tap time, so the hint follows the marker's current place. A panel of 80 by
      // 60 gives the local point (40, 60) before conversion.
      const engine::Vec2 top = panel->convertToWorldSpace({size.width / 2, size.height});
      const core::Value arg(id);
      app::sceneViews().showHint(kMonsterHint, core::Args(&arg, 1), top.x, top.y, app::HintBase::RIGHT, std::nullopt);
    });
  }
}

void UIExplore::showBigChest(const ExploreMap& map, std::int32_t bonus) {
  // The whole bonus value is compared here, not one row's bit: this value marks the map's big
  // chest as taken.
  const bool takenAll = bonus == kBigChestTaken;
  offer_ = bigChestOnOffer(opensForExploredRow(map, openBuildId_), map.explored.size(),
                           static_cast<std::size_t>(map.total), bonus);
  engine::Node* idle = bound(*this, "ndBox");
  engine::Node* active = bound(*this, "ndBoxBonus");
  if (idle) {
    app::PortraitUtil::SetIcon(idle, core::Value(kChestIcon), syncIcon());
    app::ColorUtil::GrayNode(*idle, true);
    // The two nodes never show together: idle needs no offer, active needs one, and once
    // everything is taken both are hidden.
    idle->setVisible(!takenAll && !offer_);
  }
  if (active) {
    active->setVisible(offer_);
    if (offer_) {
      app::PortraitUtil::SetIcon(active, core::Value(kChestIcon), syncIcon());
      Shake(*active);
    } else {
      // The node is shared by all maps, so a shake begun on the previous one has to be ended here.
      active->stopActionByTag(kShakeTag);
    }
  }
  show(*this, "ndshow", !takenAll);
  show(*this, "boxtitle", !takenAll);
  if (takenAll) return;
  const core::Value list = listOf(readTableFile(kRewardFolder + std::to_string(map.mapId)));
  const std::size_t n = list.isTable() ? list.asTable().length() : 0;
  auto drops = getApp().managerIfAny<drop::DropManager>();
  for (int k = 1; k <= kPreviewSlots; ++k) {
    engine::Node* slot = bound(*this, "nditem", k);
    if (!slot) continue;
    const bool filled = static_cast<std::size_t>(k) <= n;
    slot->setVisible(filled);
    if (!filled) continue;
    const engine::Vec2 home = slotHomes_[static_cast<std::size_t>(k) - 1];
    // Measured from the stored home, not the current position, so swapping maps does not add up
    // shifts. With 4 rewards a slot at home x 10 goes to 40; with 6 or more it stays at 10, and
    // rewards past the sixth are not shown.
    slot->setPosition(home.x + (n < static_cast<std::size_t>(kPreviewSlots) ? kPreviewShift : 0), home.y);
    if (drops)
      drops->SetDrop(drop::dropOf(list.asTable().get(static_cast<double>(k))), bound(*slot, "ndicon"),
                     dynamic_cast<engine::ui::Text*>(bound(*slot, "lbnum")), nullptr, bound(*slot, "itemQuality"));
  }
}

void UIExplore::showRegions(const ExploreMap& map, int picture) {
  engine::Node* holder = bound(*this, "ndMapMask");
  if (!holder) return;
  // The pool grows to the largest count seen so far. After a map with 3 explored regions, one with
  // 1 reuses the first node and the loop below hides the other two.
  for (std::size_t k = 0; k < map.explored.size(); ++k) {
    if (k >= regions_.size()) {
      regions_.push_back(engine::Node::create());
      holder->addChild(regions_.back());
    }
    engine::Node* region = regions_[k].get();
    region->setVisible(true);
    app::PortraitUtil::IconOptions o = syncIcon(".jpg");
    // Each region draws the same full picture as the grey base, cut to its own mask, so the
    // coloured part lines up with what lies beneath.
    o.stencil = "exploremap/mask" + core::toDisplayText(app::recordField(map.explored[k], "icon"));
    app::PortraitUtil::SetIcon(region, core::Value("exploremap/" + std::to_string(picture)), o);
  }
  for (std::size_t k = map.explored.size(); k < regions_.size(); ++k) regions_[k]->setVisible(false);
}

// offer_ dates from the last showMap, so the bonus is read again: a big chest taken since then no
// longer blocks closing or accepts taps.
bool UIExplore::offerStands() const {
  if (!offer_ || shown_ >= maps_.size()) return false;
  return bonusNow(getApp(), maps_[shown_].mapId) != kBigChestTaken;
}

void UIExplore::Close() {
  if (offerStands()) {
    app::toasts().show(app::Localization::GetDescText(kCloseRefused), false);
    return;
  }
  app::SecondaryView::CloseSecondaryView(parent_, this);
}

void UIExplore::openConfirm(const core::Value& record, int mapId, int chest) {
  // Closing may drop the last outside reference to this view, so one is held until the function
  // returns.
  core::Ref<UIExplore> keep(this);
  const core::Value a[] = {record, core::Value(mapId), core::Value(chest)};
  app::sceneViews().open(kConfirmView, core::Args(a, 3));
  // Goes straight to the secondary view and not through Close(), which would refuse while the big
  // chest is still on offer, the very case in which its tap leads here.
  app::SecondaryView::CloseSecondaryView(parent_, this);
}

}  // namespace worldmap
