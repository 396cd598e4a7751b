/*
 * Keeps a fog mask over the map as a texture with one texel per fog tile and rubs it out with a
 * growing brush. initByMap fills cloudData, loads the mask, then starts the data listener, the
 * tick and the touches. Each due tick advances the brush around the player, then the front record
 * of otherErase. Newly found buildings join that queue through visit, which borrows the camera
 * meanwhile. A null cloudData.tex means there is no mask to work on; tick, visit and the touch
 * handler all check it.
 */
#include "app/views/worldmap/scene/fogcloudlayer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/controls/component/musicutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingstatus.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/node_marks.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap::cloud {

namespace {
const core::LogDomain kLog("worldmap");
}

CloudLayer::CloudLayer(app::MyApp& app) : app_(app) {
  setName(kName);
  // The fog hides what lies under it on purpose: the titles of buildings
  // not yet explored among them.
  engine::setMeantToOverlap(*this, true);
}

// The listener's callbacks hold a bare `this`, so it must leave the dispatcher with the layer.
CloudLayer::~CloudLayer() {
  if (listener_) engine::Director::instance().eventDispatcher().removeListener(listener_.get());
  CloudSave::Release(cloudData, true);
}

// Without discovery info the map counts as not explored, so the fog stays.
bool CloudLayer::fullyExplored() {
  auto info = app_.manager<MapManager>()->GetDiscoveryInfo(cloudData.mapId);
  return info && static_cast<int>(info->occupied.size()) == info->count;
}

void CloudLayer::initByMap(MapScene& scene) {
  scene_ = &scene;
  hasEraseAll = false;
  const MapDescription& desc = *scene.m_tMapConfig;
  cloudData.mapId = app_.manager<MapManager>()->GetMapID();
  core::Ref<core::HostObject> player = app_.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  cloudData.playerId = core::formatNumber(numberField(player, "playerId"));
  cloudData.cloudWidth = core::clampWhole(std::ceil(desc.width / CloudTileSize), 0);
  cloudData.cloudHeight = core::clampWhole(std::ceil(desc.height / CloudTileSize), 0);
  cloudData.fullyExplored = [this] { return fullyExplored(); };
  cloudEraseInfo = BrushRecord{};
  otherErase.clear();
  // Load needs the map id, the player id, the grid size and the fullyExplored callback, hence its
  // place after them.
  const bool loaded = CloudSave::Load(cloudData);
  if (cloudData.tex) {
    brush_ = brushImage();
    showMask();
    // With no stored mask, the clearings are rebuilt from the buildings already occupied.
    if (!loaded && app_.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("map")) queueRecreation();
  }
  kLog.info("cloud init");
  addHandler(engine::Node::Event::Exit, [] { kLog.info("cloud exit"); });
  addHandler(engine::Node::Event::Cleanup, [this] {
    CloudSave::Release(cloudData, true);
    cloudData.tex = nullptr;
  });
  // Buildings known at the start are recorded before listening begins; otherwise the first change
  // would take old ones of status 0 for discoveries.
  core::Ref<core::Table> all = app_.manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("building");
  all->forEach([this](const core::Value&, const core::Value& v) {
    if (v.isHost()) {
      core::Ref<core::HostObject> r(&v.asHost());
      known_[numberField(r, "tmplId")] = core::wholeOr(numberField(r, "status"), 0);
    }
  });
  app::ViewUtil::ListenPlayerDataChange(this, "building",
                                        [this](const core::Value&, const core::Value&) { onBuildingChange(); });
  scheduleUpdate([this](float dt) { tick(dt); });
  registerTouch();
}

// Scaling by CloudTileSize from the origin lays texel (cx, cy) over the tile that registerTouch
// looks up for a touch. An earlier sprite is removed first, so masks do not stack.
void CloudLayer::showMask() {
  if (sprite_) sprite_->removeFromParent();
  sprite_ = engine::render::SpriteNode::create(cloudData.tex->texture());
  sprite_->setAnchorPoint({0, 0});
  sprite_->setPosition(0, 0);
  sprite_->setScale(static_cast<float>(CloudTileSize));
  addChild(sprite_);
}

void CloudLayer::queueRecreation() {
  core::Ref<core::HostObject> map = app_.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("map");
  const double px = numberField(map, "posX"), py = numberField(map, "posY");
  std::vector<std::pair<double, const BuildingEntry*>> held;
  core::Ref<core::Table> all = app_.manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("building");
  std::vector<double> occupied;
  all->forEach([&](const core::Value&, const core::Value& v) {
    if (!v.isHost()) return;
    core::Ref<core::HostObject> r(&v.asHost());
    if (isOccupiedStatus(core::wholeOr(numberField(r, "status"), 0))) occupied.push_back(numberField(r, "tmplId"));
  });
  for (const auto& [id, e] : scene_->m_tMapConfig->build)
    if (std::find(occupied.begin(), occupied.end(), static_cast<double>(id)) != occupied.end())
      held.emplace_back(std::hypot(px - e.x, py - e.y), &e);
  // Farthest from the player first, and on equal distance the higher id first. tick works from the
  // front, so clearing closes in on the player.
  std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second->id > b.second->id;
  });
  for (const auto& [d, e] : held) {
    BrushRecord b;
    // Starting no larger than the radius ensures at least one stamp, as _eraseCloud stamps only
    // while eraseLen is within eraseTarget.
    b.eraseLen = std::min(CloudEraseMinLen, e->radius);
    b.centerX = e->x + e->anchorPoint.x;
    b.centerY = e->y + e->anchorPoint.y;
    b.eraseTarget = e->radius;
    otherErase.push_back(std::move(b));
  }
}

// The centre snaps to the middle of its tile: with tiles of 32, x 100 gives 3.5. The length is
// turned into tiles, then into a scale of the brush image. The mask is handed to Save after each
// stamp.
void CloudLayer::_eraseStep(BrushRecord& b) {
  const double c = std::floor(*b.centerX / CloudTileSize), r = std::floor(*b.centerY / CloudTileSize);
  cloudData.tex->stamp(brush_, c + 0.5, r + 0.5, b.eraseLen / CloudTileSize / CloudEraseLen);
  stamps_.push_back(b.eraseLen);
  CloudSave::Save(cloudData);
}

// Returns true while the brush still works and false once it has outgrown its target or there is
// no texture. At rest it grows by a tenth per call, 100, 110, 121, 133; a new centre first cuts it
// by a tenth, 133 to 119, but not below CloudEraseMinLen.
bool CloudLayer::_eraseCloud(BrushRecord& b, double x, double y) {
  if (!b.centerX || *b.centerX != x || *b.centerY != y) {
    b.eraseLen = std::max(std::floor(b.eraseLen * 0.9), CloudEraseMinLen);
    b.centerX = x;
    b.centerY = y;
  }
  if (b.eraseLen <= b.eraseTarget && cloudData.tex) {
    _eraseStep(b);
    b.eraseLen = std::floor(b.eraseLen * 1.1);
    return true;
  }
  return false;
}

void CloudLayer::tick(float dt) {
  lastTime += dt;
  PlayerNode* player = scene_ && scene_->m_groundLayer() ? scene_->m_groundLayer()->sprPlayer() : nullptr;
  // lastTime is not reset here, so time spent waiting for a player counts and the first tick with
  // one runs at once.
  if (!(lastTime > kTick) || !player || !cloudData.tex) return;
  // A lost texture is dropped along with its sprite and read again through Load. The dirty flag is
  // cleared first, so the lost content no longer counts as a change to save.
  if (cloudData.tex->lost()) {
    cloudData.saveClientDirty = false;
    CloudSave::Release(cloudData, false);
    cloudData.tex = nullptr;
    if (sprite_) sprite_->removeFromParent();
    sprite_ = nullptr;
    CloudSave::Load(cloudData);
    if (cloudData.tex) showMask();
    return;
  }
  lastTime = 0;
  const auto at = player->position();
  // Once all is explored, the brush around the player grows up to the map's width. When it has
  // passed that, the saved fog is cleared and the mask removed. Walking shrinks the brush and so
  // delays this.
  if (hasEraseAll) {
    cloudEraseInfo.eraseTarget = scene_->m_tMapConfig->width;
    if (!_eraseCloud(cloudEraseInfo, at.x, at.y)) {
      CloudSave::Clear(cloudData);
      if (sprite_) sprite_->removeFromParent();
      sprite_ = nullptr;
      return;
    }
  } else {
    _eraseCloud(cloudEraseInfo, at.x, at.y);
  }
  if (!otherErase.empty()) {
    BrushRecord& b = otherErase.front();
    if (!_eraseCloud(b, *b.centerX, *b.centerY)) {
      // endFunc is moved out before pop_front, which destroys the record behind `b`. It runs last,
      // so it may queue new records itself.
      std::function<void()> end = std::move(b.endFunc);
      otherErase.pop_front();
      if (end) end();
    }
  }
  if (sprite_ && cloudData.tex) sprite_->setTexture(cloudData.tex->texture());
}

void CloudLayer::onBuildingChange() {
  // hasEraseAll guards the sound, which would otherwise play again on each later building change.
  if (!hasEraseAll && fullyExplored()) {
    app::MusicUtil::PlayEffect(kExploreSound);
    hasEraseAll = true;
  }
  std::optional<double> candidate;
  core::Ref<core::Table> all = app_.manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("building");
  std::map<double, core::Ref<core::HostObject>> byId;
  all->forEach([&](const core::Value& k, const core::Value& v) {
    if (k.isNumber() && v.isHost()) byId.emplace(k.asNumber(), core::Ref<core::HostObject>(&v.asHost()));
  });
  for (const auto& [id, r] : byId) {
    const double tmpl = numberField(r, "tmplId");
    const int status = core::wholeOr(numberField(r, "status"), 0);
    // A discovery is a building of status 0 whose tmplId was not known before. byId is ordered, so
    // among several at once the one with the highest key is visited.
    if (status == 0 && !known_.count(tmpl)) candidate = tmpl;
    known_[tmpl] = status;
  }
  // known_ is already updated, so a discovery made while the map scene is not open is not visited
  // later.
  if (!candidate || !scene_ || !scene_->m_curViewPort() || !app::ViewUtil::FindSceneView(kMapSceneName)) return;
  auto e = scene_->m_tMapConfig->build.find(core::wholeOr<std::int64_t>(*candidate, 0));
  if (e == scene_->m_tMapConfig->build.end() || e->second.undiscover) return;
  visit(e->second.x, e->second.y, e->second.radius);
}

// The camera goes to the building, the fog there is cleared, and after kReturnWait the camera
// heads back to `back`. Touches stay locked meanwhile, so each way out must release kVisitLock:
// the cancelled branch does so at once, the others through returnTrip. `self` keeps the layer
// alive for the pending callbacks.
void CloudLayer::visit(double x, double y, double radius) {
  kLog.info("building discovered!!!");
  const ViewPort back = *scene_->m_curViewPort();
  app::BaseUtil::LockTouch(kVisitLock, true);
  core::Ref<CloudLayer> self(this);
  auto returnTrip = [self, back] {
    app::BaseUtil::AddTimer(serverNow() + kReturnWait, [self, back] {
      if (self->scene_) self->scene_->MoveCameraViewPort(back, {}, true);
      app::BaseUtil::LockTouch(kVisitLock, false);
    });
  };
  scene_->MoveCameraViewPort(
      {x, y, back.scale},
      [self, x, y, radius, returnTrip](bool cancelled) {
        BrushRecord b;
        b.centerX = x;
        b.centerY = y;
        b.eraseTarget = radius;
        if (cancelled) {
          // Another move took the camera: nothing to return from.
          app::BaseUtil::LockTouch(kVisitLock, false);
          // The building is still uncovered, but without an endFunc, so the camera is not pulled
          // back.
          if (self->cloudData.tex) self->otherErase.push_back(std::move(b));
          return;
        }
        if (!self->cloudData.tex) {
          returnTrip();
          return;
        }
        // Hands the return over to tick, which calls it once the brush has outgrown the radius.
        b.endFunc = returnTrip;
        self->otherErase.push_back(std::move(b));
      },
      true);
}

void CloudLayer::registerTouch() {
  // The dispatcher cannot stop a touch half way, so a touch begun on fog is
  // swallowed, and one that moved (but stayed a tap) walks as the ground
  // layer would.
  listener_ = engine::TouchListener::create();
  listener_->swallow = true;
  listener_->onBegan = [this](const engine::Touch& t) {
    if (!cloudData.tex) return false;
    const engine::Vec2 p = convertToNodeSpace(t.location);
    const int cx = core::clampWhole(std::floor(p.x / CloudTileSize), 0),
              cy = core::clampWhole(std::floor(p.y / CloudTileSize), 0);
    // Returning false lets a touch outside the grid or on a fully cleared tile pass on to other
    // listeners.
    if (!cloudData.CheckTile(cx, cy) || cloudData.tex->alphaAt(cx, cy) == 0) return false;
    clickCloud = true;
    dragged_ = false;
    return true;
  };
  // Any movement ends the plain fog click, but only one beyond kTapSlop counts as a drag. So
  // onEnded has three outcomes: no movement shows the "TapErr" cursor, a slight one walks the
  // player, and a drag does nothing.
  listener_->onMoved = [this](const engine::Touch& t) {
    clickCloud = false;
    if (std::hypot(t.location.x - t.start.x, t.location.y - t.start.y) > GroundLayer::kTapSlop) dragged_ = true;
  };
  listener_->onEnded = [this](const engine::Touch& t) {
    const engine::Vec2 p = convertToNodeSpace(t.location);
    GroundLayer* ground = scene_ ? scene_->m_groundLayer() : nullptr;
    if (!clickCloud) {
      if (ground && !dragged_) ground->movePlayerTo({p.x, p.y}, {}, "TapNor");
      return;
    }
    clickCloud = false;
    if (scene_) scene_->ShowCursor({p.x, p.y}, "TapErr", false);
  };
  listener_->onCancelled = [this](const engine::Touch&) { clickCloud = false; };
  engine::Director::instance().eventDispatcher().addListener(listener_, this);
}

}  // namespace worldmap::cloud
