// A building's taps, the walk and hint they lead to, the capture effect,
// the emblem's screen point and the environment sound.

#include <cmath>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/buildingstatus.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/worldmap/scene/building.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "core/log.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/particles/particle_system_node.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

namespace {

const core::LogDomain kLog("worldmap");

struct HintKind {
  const char* type;
  const char* view;
  bool withLayer;
};
// Each building type maps to the view its hint opens. withLayer marks the views that take the
// ground layer as an extra argument after the building id. A type that is absent here, such as
// "secretdoor", opens no hint.
constexpr HintKind kHints[] = {
    {"outpost", "worldmap.ui.hintoutpost", false},   {"respoint", "worldmap.ui.hintrespoint", false},
    {"playerfort", "worldmap.ui.hintcity", false},   {"transfer", "worldmap.ui.hinttransfer", true},
    {"portal", "worldmap.ui.hintportal", true},      {"attrschool", "worldmap.ui.hintattrschool", false},
    {"plot", "worldmap.ui.hintplot", false},         {"switch", "worldmap.ui.hintswitch", false},
    {"bootcamp", "worldmap.ui.hintbootcamp", false}, {"brush", "worldmap.ui.hintbrush", false},
    {"monster", "worldmap.ui.hintmonster", false},
};

double dist(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
engine::Vec2 flat(const pathgrid::Vector2f& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and the caller
// frees nothing.
const char* hintViewOf(const std::string& type) {
  for (const HintKind& k : kHints)
    if (type == k.type) return k.view;
  return nullptr;
}

ViewPort fitViewPort(ViewPort v, double left, double right, double bottom, double top, engine::Size screen) {
  // Half the screen measured in map units: 1000 pixels at scale 2 give hw = 250. The scale must
  // not be zero.
  const double hw = screen.width / (2 * v.scale), hh = screen.height / (2 * v.scale);
  // The order of min and max decides which edge wins. With hw 500 and a building from 900 to 1100,
  // x = 100 becomes 600, so the screen spans 100 to 1100, while x = 700 stays as it is. A building
  // from 0 to 1200 does not fit: x ends at 700 or more and the left part is cut off.
  v.x = std::max(right - hw, std::min(left + hw, v.x));
  v.y = std::max(top - hh, std::min(bottom + hh, v.y));
  return v;
}

// Until a look has been chosen, only the type and the rectangle count. After that a vanishing
// building takes no touch, and an opened one takes it only if it is a "transfer" whose current
// look counts at least one item. The rectangle is compared in the node's own space, edges
// included, so it follows the camera and the scale.
bool Building::takesTouch(engine::Vec2 screen) const {
  if (!m_buildingTmpl.isTable()) return false;
  const std::string type = buildingType();
  if (type == "simple") return false;
  if (curShowName) {
    if (disappearAnima.value_or(false)) return false;
    if (isOpen && showAmt[static_cast<int>(*curShowName)] == 0) return false;
    if (isOpen && type != "transfer") return false;
  }
  const engine::Vec2 p = convertToNodeSpace(screen);
  return p.x >= hintPosL.x && p.x <= hintPosR.x && p.y >= hintPosB.y && p.y <= hintPosT.y;
}

void Building::registerTouch() {
  listener_ = engine::TouchListener::create();
  listener_->swallow = true;
  // Returning false leaves the touch to other listeners. Returning true claims it, and because the
  // listener swallows, those behind it do not get it.
  listener_->onBegan = [this](const engine::Touch& t) {
    if (!takesTouch(t.location)) return false;
    tapStart_ = t.location;
    tapClaimed_ = true;
    return true;
  };
  listener_->onMoved = [this](const engine::Touch& t) {
    // Moving more than kTapSlop from the start turns the tap into a drag for good: coming back
    // does not restore the claim, since only onBegan sets it.
    if (tapStart_ && dist(t.location, *tapStart_) > kTapSlop) tapClaimed_ = false;
  };
  listener_->onEnded = [this](const engine::Touch&) {
    // The claim is copied and the state cleared before OpenHint runs, so whatever that call sets
    // off already finds the listener ready for the next touch.
    const bool tap = tapClaimed_;
    tapClaimed_ = false;
    tapStart_.reset();
    if (tap) OpenHint();
  };
  listener_->onCancelled = [this](const engine::Touch&) { tapClaimed_ = false; };
  engine::Director::instance().eventDispatcher().addListener(listener_, this);
}

// Shifts the building's local points by its position into the ground layer's coordinates. The
// result is a copy, so a walk that ends later still uses the points taken when it began. The
// values must stay in the order in which MapPoints declares its fields.
Building::MapPoints Building::mapPoints() const {
  const engine::Vec2 o = getPosition();
  auto at = [o](engine::Vec2 p) { return engine::Vec2{o.x + p.x, o.y + p.y}; };
  return {at(moveTarget), at(centerPos), at(hintPosL), at(hintPosR), at(hintPosT), at(hintPosB)};
}

// Moves the camera just far enough to show the whole building, then runs done. Without a scene or
// a view port, and also without animation, done runs before this returns. With animation it runs
// at the end of the move, and not at all if the move was cancelled or the building was destroyed
// meanwhile.
void Building::fitCamera(bool animate, std::function<void()> done) {
  if (!scene_ || !scene_->m_curViewPort()) {
    if (done) done();
    return;
  }
  const MapPoints p = mapPoints();
  const ViewPort v =
      fitViewPort(*scene_->m_curViewPort(), p.L.x, p.R.x, p.B.y, p.T.y, engine::Director::instance().getVisibleSize());
  if (!animate) {
    scene_->MoveCameraViewPort(v, {}, false);
    if (done) done();
    return;
  }
  // The reference keeps the node alive until the camera callback has run, and destroyed_ then
  // tells whether it is still in use.
  core::Ref<Building> self(this);
  scene_->MoveCameraViewPort(
      v,
      [self, done](bool cancelled) {
        if (!cancelled && !self->destroyed_ && done) done();
      },
      true);
}

void Building::OpenHint(CompleteFunc completeFunc, bool directly) {
  // A building without its template has nothing to open.
  if (!m_buildingTmpl.isTable()) return;
  if (app::Battles* battles = app::battles()) battles->cacheBattleBuilding(m_buildingTmpl);
  if (directly) {
    innerOpen(std::move(completeFunc));
    return;
  }
  // Capturing plain this is enough here, because fitCamera holds its own reference to the building
  // for as long as done can still be called.
  fitCamera(true, [this, completeFunc] { innerOpen(completeFunc); });
}

// Asks the task manager to trigger the template's arrival condition, where 0 or a missing value
// means there is none. Both callers take true as the end of the visit and open no hint, so call it
// only once the player counts as arrived.
bool Building::arrivalFires() {
  const double cond = m_buildingTmpl.asTable().get("arrivalCondition").numberOr(0);
  if (cond == 0) return false;
  return app_.manager<task::TaskMgr>()->TriggerCondition(core::Value(cond)).truthy();
}

// Creates the hint beside the building and reports it through completeFunc. When the type has no
// view, the catalog lacks it or creation fails, it returns without calling completeFunc, so
// callers must not wait for that call.
void Building::openHintView(CompleteFunc completeFunc) {
  const char* view = hintViewOf(buildingType());
  if (!view || !app::ModuleCatalog::instance().hasView(std::string("app.views.") + view)) return;
  const MapPoints p = mapPoints();
  // The hint goes to the side where the camera centre lies. For a building from 900 to 1100, a
  // camera at 950 is left of the middle at 1000, so the left point is the anchor.
  const bool left = scene_ && scene_->m_curViewPort() && scene_->m_curViewPort()->x < (p.L.x + p.R.x) / 2;
  const engine::Vec2 anchor = convertToWorldSpace(left ? hintPosL : hintPosR);
  // The arguments are the id, the layer for views that ask for it, and a closing nil: "transfer"
  // gets (id, layer, nil), "outpost" gets (id, nil).
  std::vector<core::Value> args{core::Value(static_cast<double>(tmplId))};
  for (const HintKind& k : kHints)
    if (k.view == std::string_view(view) && k.withLayer) args.push_back(core::Value(core::Ref<engine::Node>(layer_)));
  args.push_back(core::Value());
  core::Ref<app::ViewBase> hint = app_.createView(view, core::Args(args.data(), args.size()));
  if (!hint) return;
  if (auto* base = dynamic_cast<app::HintBase*>(hint.get()))
    base->ShowHint(anchor, left ? app::HintBase::LEFT : app::HintBase::RIGHT);
  if (completeFunc) completeFunc(hint.get(), false);
}

// Decides between occupying a secret door, refusing a reviving monster, opening the hint on the
// spot and walking there first. completeFunc is used only when the hint opens on the spot; after a
// walk the hint opens without it.
void Building::innerOpen(CompleteFunc completeFunc) {
  if (destroyed_ || !layer_ || !layer_->getParent()) return;
  const std::string type = buildingType();
  const MapPoints p = mapPoints();
  const double r = centerRadius;
  const double id = static_cast<double>(tmplId);
  auto& buildings = *app_.manager<BuildingManager>();
  core::Ref<Building> self(this);
  // A secret door that is already occupied skips this branch and takes the general path below,
  // which finds no hint view for it.
  if (type == "secretdoor" && !buildings.IsBuildingOccupied(id)) {
    layer_->movePlayerTo(
        {p.M.x, p.M.y},
        [self, p, r, id] {
          PlayerNode* player = self->layer_->sprPlayer();
          // The walk takes time, so everything is checked again on arrival: the building may be
          // gone, the player missing or stopped farther than r from the target, or the door
          // occupied by now.
          if (self->destroyed_ || !player) return;
          const auto at = player->position();
          if (dist(flat(at), p.M) > r) return;
          auto& mgr = *self->app_.manager<BuildingManager>();
          if (mgr.IsBuildingOccupied(id)) return;
          if (self->m_buildingTmpl.asTable().get("monsterId").numberOr(0) > 0) {
            kLog.printError("building %lld type secretdoor have monster", static_cast<long long>(self->tmplId));
            return;
          }
          mgr.OccupyBuilding(id);
        },
        "TapObj", tmplId);
    return;
  }
  if (type == "monster") {
    core::Ref<core::HostObject> m = recordWhere(app_, "mapMonster", "tmplId", id);
    if (m && numberField(m, "deadTime") > serverNow()) {
      if (app::hasService<app::Toasts>()) app::toasts().show(kReviving, false);
      return;
    }
  }
  PlayerNode* player = layer_->sprPlayer();
  bool noWalk = false;
  if (player && layer_->pathfinder()) {
    const auto at = player->position();
    // No walk is needed when the player stands closer than r to the centre and the pathfinder
    // reports the move target as open for this building.
    noWalk = dist(flat(at), p.C) < r && layer_->pathfinder()->IsPosOpen({p.M.x, p.M.y}, tmplId);
  }
  // These types open from any distance once they are occupied.
  if ((type == "transfer" || type == "brush" || type == "bootcamp" || type == "respoint") &&
      buildings.IsBuildingOccupied(id))
    noWalk = true;
  // A player who is still moving is always sent through movePlayerTo, even when close enough or
  // when the building is occupied.
  if (!layer_->playerMoving && noWalk) {
    if (arrivalFires()) return;
    openHintView(std::move(completeFunc));
    return;
  }
  layer_->movePlayerTo(
      {p.M.x, p.M.y},
      [self, p, r] {
        PlayerNode* player = self->layer_->sprPlayer();
        if (self->destroyed_ || !player) return;
        const auto at = player->position();
        if (dist(flat(at), p.C) > r) return;
        // The camera is fitted before the hint opens, because openHintView takes both the side and
        // the world-space anchor from the current view.
        self->fitCamera(false, {});
        if (self->arrivalFires()) return;
        self->openHintView({});
      },
      "", tmplId);
}

engine::Vec2 Building::GetTitleIconPos() const {
  const engine::Vec2 t = titlePos();
  // The shift is applied before the conversion, so it scales with the map like the title itself.
  return convertToWorldSpace({t.x - kTitleIconShift, t.y});
}

void Building::PlayOccupyEffect() {
  auto made = engine::skeleton::SkeletonNode::createFromFiles("skeleton/ui/capture/skeleton.json",
                                                              "skeleton/ui/capture/skeleton.atlas");
  if (!made.node) return;
  core::Ref<engine::skeleton::SkeletonNode> spine = made.node;
  spine->setPosition(hintPosB);
  addChild(spine, 0);
  std::vector<core::Ref<engine::particles::ParticleSystemNode>> sparks;
  for (const char* bone : {"anchorl", "anchorr"}) {
    auto ps = engine::particles::ParticleSystemNode::create("particles/capture.plist");
    if (!ps.node) continue;
    if (std::string_view(bone) == "anchorl") ps.node->setScaleX(-1);
    if (auto at = spine->boneWorldPosition(bone)) ps.node->setPosition(*at);
    spine->addChild(ps.node);
    // The sparks are stopped at once and wait for the skeleton's "play" event, which restarts both
    // sides together.
    ps.node->stopSystem();
    sparks.push_back(ps.node);
  }
  spine->setEventListener([sparks](const auto&, const engine::skeleton::AnimationEvent& e) {
    if (e.name != "play") return;
    for (const auto& s : sparks) s->resetSystem();
  });
  // The listener belongs to the skeleton, so it captures a plain pointer; a counted reference
  // would make the skeleton hold itself alive.
  engine::skeleton::SkeletonNode* raw = spine.get();
  spine->setCompleteListener([this, raw](const auto&) {
    core::Ref<engine::Node> gone(raw);
    // Removal waits a moment in an action on the building, so the skeleton is not taken away
    // inside its own callback. The reference in gone keeps it valid until then.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.0f / 60), engine::CallFunc::create([gone] { gone->removeFromParent(); })}));
  });
  spine->setAnimation(0, "animation", false);
}

bool Building::UpdateEnvSound(engine::Vec2 playerPos, double minDistance, double maxDistance) {
  if (!soundId || !m_buildingTmpl.isTable()) return false;
  // The template gives the starting value, and a status record, if there is one, replaces it in
  // both directions.
  bool opened = m_buildingTmpl.asTable().get("isOpen").numberOr(0) == 1;
  if (std::optional<int> s = recordStatus()) opened = isOpenedStatus(*s);
  const std::optional<std::string>& sound = opened ? alterSoundId : soundId;
  // An opened building without an alternative sound has its effect cleared, so the earlier sound
  // does not play on.
  if (!sound) {
    app::MusicUtil::SetEnvEffect(keyId, "", 0);
    return false;
  }
  const double d = dist(centerPos, playerPos);
  // Full volume below minDistance, none beyond maxDistance and a straight line between: with 100
  // and 300, a distance of 250 gives (300 - 250) / 200 = 0.25.
  const double v = d > maxDistance ? 0 : d < minDistance ? 1 : (maxDistance - d) / (maxDistance - minDistance);
  app::MusicUtil::SetEnvEffect(keyId, "audio/sound/outside/env" + *sound + ".mp3", v);
  return v > 0;
}

}  // namespace worldmap
