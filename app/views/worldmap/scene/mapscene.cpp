/*
 * Builds the world map screen and joins its parts through callbacks. onCreate reads the map
 * description first, then makes the ground, fog, avatar, bars and camera, and starts a zoom that
 * keeps touch locked until endEntryZoom. The camera's viewport callback drives what is seen: it
 * moves and scales m_nodeMap, and through UpdateViewAreas tells the ground which areas to show or
 * hide. Two frame handlers work beside it: treasureView spreads the work on treasure boxes over
 * many ticks, and afterEnter finishes the entry and then removes itself.
 */
#include "app/views/worldmap/scene/mapscene.hpp"

#include <cmath>
#include <utility>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingstatus.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/worldmap/scene/building.hpp"
#include "app/views/worldmap/scene/fogcloudlayer.hpp"
#include "app/views/worldmap/scene/herotrain.hpp"
#include "app/views/worldmap/scene/skeletonload.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/node_marks.hpp"
#include "engine/render/scene_nodes.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace worldmap {

namespace {

const core::LogDomain kLog("worldmap");
constexpr const char* kTileFolder = "worldmap/tiledmap/";

CameraSpace spaceOf(const MapDescription& d) {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  return {screen.width, screen.height, d.width, d.height};
}

}  // namespace

MapScene::MapScene(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}

// The zoom may still be running when the scene goes; without the release here the touch lock would
// stay on. camera_ is null if readMap failed.
MapScene::~MapScene() {
  if (camera_) engine::Director::instance().scheduler().unscheduleUpdate(camera_.get());
  if (initAnima) app::BaseUtil::LockTouch(kEntryLock, false);
}

// The order matters: m_tMapConfig has to exist before nodes are made from it, the ground before
// createWalking puts the avatar on it, and the camera before registerTouch, whose callbacks use it
// unchecked.
void MapScene::onCreate(core::Args) {
  // A map without its description would be a black screen without bars and
  // without a way out: back to the city, before anything is told or kept.
  m_nMapId = getApp().manager<MapManager>()->GetMapID();
  if (!readMap()) {
    // On the next frame: an entry from inside this one's own would come
    // before it.
    app::ViewUtil::CallLater([] {
      if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene(kCityScene);
    });
    return;
  }
  auto frames = app::ViewUtil::extendEnterFrame(this);
  // The opener captures nothing and gets the scene passed in, so it may stay with the manager
  // after this scene is gone; a node of another type is ignored.
  getApp().manager<MapManager>()->setHintOpener([](engine::Node& scene, double buildId) {
    if (auto* map = dynamic_cast<MapScene*>(&scene)) map->OpenOccupiedHint(buildId);
  });

  // A top-level screen: going back from what opens over it comes here.
  app::TransitionUtil::RootBackStackAt(kViewName);

  const core::Value notInCity[] = {core::Value(0)};
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Map_InCity, core::Args(notInCity, 1));
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> map = data.GetPlayerDataOne("map");
  if (map) {
    data.PauseAutoNotify();
    map->setMember("inCity", core::Value(0));
    data.ResumeAutoNotify();
  }

  app::ViewUtil::ListenPlayerDataChange(this, {"plot"}, [this](const core::Value&, const core::Value&) {
    // Left out during the zoom, since endEntryZoom triggers the tutorial itself.
    if (initAnima) return;
    app::triggerTutorial();
  });

  // Leaves out a border of one unit on each side: a map 2000 wide is shown from 1 to 1999.
  m_nodeMap = engine::render::ClippingRectNode::create(
      engine::Rect(1, 1, static_cast<float>(m_tMapConfig->width - 2), static_cast<float>(m_tMapConfig->height - 2)));
  m_nodeMap->setName("mapNode");
  // The ground moves under the player's drag.
  engine::setPannedByDrag(*m_nodeMap, true);
  addChild(m_nodeMap, 0);
  downGroundNode = engine::Node::create();
  upGroundNode = engine::Node::create();
  ground_ = core::make<GroundLayer>(m_tMapConfig);
  // Both hooks are set before the first viewport below, because showing it makes UpdateViewAreas
  // ask the ground for areas.
  ground_->makeBuilding = buildingMaker(getApp(), this);
  ground_->destroyBuilding = [](engine::Node& n) {
    if (auto* b = dynamic_cast<Building*>(&n)) b->doDestroy();
  };
  // Drawing order from the bottom: the tile map at 0, added later by loadTileMap, then the down
  // node, the ground, the up node and the fog.
  m_nodeMap->addChild(downGroundNode, 4);
  m_nodeMap->addChild(ground_, 5);
  m_nodeMap->addChild(upGroundNode, 6);
  auto fog = core::make<cloud::CloudLayer>(getApp());
  m_nodeMap->addChild(fog, 7);
  fog->initByMap(*this);

  playerPos_ = m_tMapConfig->startPos();
  // The stored position wins over the map's start; a coordinate missing from the record counts as
  // 0.
  if (map) playerPos_ = {map->member("posX").numberOr(0), map->member("posY").numberOr(0)};
  createWalking();
  // createWalking leaves the ground without an avatar when no path finder can be made, and then
  // there is nobody to follow.
  if (ground_->sprPlayer()) ground_->addChild(core::make<HeroTrain>(getApp(), *ground_, m_nMapId), 0);

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  nodeWarning = engine::Node::create();
  nodeWarning->setPosition(screen.width / 2, screen.height / 2);
  addChild(nodeWarning, 0);
  createHud();

  // This callback is where a viewport becomes visible. Areas are looked at again when the centre
  // has moved by at least 0.000001 on an axis or the scale differs, while CheckBuildings runs on
  // each call.
  camera_ = std::make_unique<MapCamera>(spaceOf(*m_tMapConfig), [this](const std::optional<ViewPort>& old,
                                                                       ViewPort& now) {
    const ScreenPoint p = NodePosition(camera_->space(), now);
    m_nodeMap->setScale(static_cast<float>(now.scale));
    m_nodeMap->setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
    if (!old || std::abs(old->x - now.x) >= 0.000001 || std::abs(old->y - now.y) >= 0.000001 || old->scale != now.scale)
      UpdateViewAreas(old, now);
    if (ground_) ground_->CheckBuildings(now.x, now.y, now.scale, engine::Director::instance().getVisibleSize());
  });
  camera_->onAutoScaleEnd = [this] { endEntryZoom(); };
  // Clamped where it will rest, shown from the lowest scale.
  ViewPort first{playerPos_.x, playerPos_.y, MAP_SCALE};
  FixPos(camera_->space(), first);
  first.scale = MIN_SCALE;
  camera_->SetCameraViewPort(first, false);

  frames->addEnterFrame("treasureview", [this](float dt) { treasureView(static_cast<double>(dt)); });
  app::ViewUtil::ListenPlayerDataChange(this, {"mapOpen"},
                                        [this](const core::Value&, const core::Value&) { treasureDirty_ = true; });

  // Lock and initAnima go together: endEntryZoom and the destructor release the lock only while
  // the flag is set, so a change to one needs the other.
  app::BaseUtil::LockTouch(kEntryLock, true);
  initAnima = true;
  camera_->startAutoScale(MAP_SCALE - MIN_SCALE, kEntryZoomSeconds);
  loadCursor();
  ground_->UpdateEnvSound();

  registerTouch();

  // Its own slot: the node's slot drives the named frame handlers, and the
  // camera keeps running while an upper scene covers the map.
  engine::Director::instance().scheduler().scheduleUpdate(camera_.get(), [this](float dt) { camera_->Update(dt); });
  // The scheduled function holds this, so it has to stop with the scene. The cursor skeleton is
  // given back here too.
  addHandler(engine::Node::Event::Cleanup, [this] {
    engine::Director::instance().scheduler().unscheduleUpdate(camera_.get());
    unloadSkeleton(kCursorSkeleton);
  });
  isAsync = true;
  frames->addEnterFrame("afterEnter", [this](float dt) { afterEnter(dt); });
}

void MapScene::createWalking() {
  auto finder = walkingFinder(*m_tMapConfig, [this](std::int64_t id) {
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    auto filter = core::Table::make();
    filter->set("tmplId", static_cast<double>(id));
    auto b = data.GetPlayerDataOne("building", filter.get());
    // A building without a record counts as not opened.
    return b && isOpenedStatus(core::wholeOr<std::int64_t>(b->member("status"), 0));
  });
  if (!finder) {
    kLog.printError("%s", finder.errorText().c_str());
    return;
  }
  auto player = core::make<PlayerNode>(getApp(), m_nMapId);
  player->SetNodePosition({playerPos_.x, playerPos_.y});
  // camera_ is created after createWalking returns, so these callbacks must not run before then.
  // Each call closes a tenth of the gap to the avatar: with the camera at 100 and the avatar at
  // 200 it goes to 110, then to 119, unless FixPos holds it back.
  player->followCamera = [this](PlayerNode::Point p) {
    const ViewPort& cur = *camera_->current();
    ViewPort v{0.1 * p.x + 0.9 * cur.x, 0.1 * p.y + 0.9 * cur.y, cur.scale};
    camera_->MoveCameraViewPort(FixPos(camera_->space(), v), {}, false);
  };
  // Behind the opening doors the map lies inside the transition's own
  // scene, which goes with the doors: what the avatar opens waits for them.
  player->sceneShown = [] {
    return !app::TransitionUtil::current() && app::ViewUtil::FindSceneView(kViewName).has_value();
  };
  player->moveCamera = [this](PlayerNode::Point p, MapCamera::MoveDone arrived) {
    camera_->MoveCameraViewPort({p.x, p.y, camera_->current()->scale}, std::move(arrived), true);
  };
  // Leaving the map reports where the avatar stands.
  player->addHandler(engine::Node::Event::Cleanup, [p = player.get()] { p->SyncMapPos(); });
  ground_->jumpCamera = [this](const ViewPortJump& j) { camera_->SetCameraViewPort({j.x, j.y, j.scale}, true); };
  ground_->showCursor = [this](pathgrid::Vector2f at, const std::string& anim) { ShowCursor(at, anim, false); };
  ground_->hideCursor = [this] { HideCursor(); };
  ground_->initWalking(std::make_unique<pathgrid::PathFinder>(std::move(*finder)), player,
                       engine::Director::instance().getVisibleSize());
}

void MapScene::registerTouch() {
  touchNode_ = engine::Node::create();
  touchNode_->setName("cameraTouch");
  addChild(touchNode_, 0);
  auto l = engine::TouchListener::create();
  auto at = [](const engine::Touch& t) { return ScreenPoint{t.location.x, t.location.y}; };
  l->onBegan = [this, at](const engine::Touch& t) {
    if (!camera_->touchBegan(t.id, at(t))) return false;
    // A drag takes the camera away from the avatar, so that following doesn't work against the
    // finger.
    if (PlayerNode* p = ground_->sprPlayer()) p->cameraFollow = false;
    return true;
  };
  l->onMoved = [this, at](const engine::Touch& t) { camera_->touchMoved(t.id, at(t)); };
  l->onEnded = [this](const engine::Touch& t) { camera_->touchEnded(t.id); };
  l->onCancelled = l->onEnded;
  engine::Director::instance().eventDispatcher().addListener(l, touchNode_.get());
  // A touch held while the node leaves the stage may never report its end here, so the camera
  // drops what it remembers of it.
  touchNode_->addHandler(engine::Node::Event::Exit, [this] { camera_->forgetTouches(); });
}

bool MapScene::readMap() {
  const std::string file = mapDescriptionFile(m_nMapId);
  std::optional<std::string> text = engine::FileUtils::instance().getStringFromFile(file);
  // Information: the map record names a map the client does not ship, and
  // the scene goes back to the city.
  if (!text) {
    kLog.printInfo("can't find map description %s", file.c_str());
    return false;
  }
  core::Decoded<MapDescription> d = readMapDescription(*text, m_nMapId, file);
  if (!d) {
    kLog.printError("%s", d.errorText().c_str());
    return false;
  }
  m_tMapConfig = std::make_shared<const MapDescription>(std::move(*d));
  return true;
}

// Works in ticks to spread the cost. With an unmoved centre, no pass under way and no changed
// records it returns at once. Otherwise, once more than kTreasureTick has gathered, one tick
// starts a pass and later ones visit up to kTreasuresPerTick boxes each; the tick that finds the
// list empty ends the pass.
void MapScene::treasureView(double dt) {
  const ViewPort& v = *camera_->current();
  const bool moved = !treasureCentre_ || treasureCentre_->first != v.x || treasureCentre_->second != v.y;
  if (!moved && !treasurePass_ && !treasureDirty_) return;
  treasureAcc_ += dt;
  if (treasureAcc_ <= kTreasureTick) return;
  treasureAcc_ = 0;
  treasureCentre_ = {v.x, v.y};
  if (!treasurePass_) {
    startTreasurePass();
    return;
  }
  for (int i = 0; i < kTreasuresPerTick; ++i) {
    if (treasurePass_->visit.empty()) {
      treasurePass_.reset();
      return;
    }
    const std::string id = std::move(treasurePass_->visit.front());
    treasurePass_->visit.pop_front();
    visitTreasure(id);
  }
}

// Lists every box of the map for a visit but gives a state just to those whose bit is known and
// still 0. visitTreasure takes down a box without a state, so boxes opened since the last pass
// disappear.
void MapScene::startTreasurePass() {
  // A pass sees the records as they are now; a change during it marks the
  // set again for the pass after.
  treasureDirty_ = false;
  TreasurePass pass;
  core::Ref<core::HostObject> mapOpen = recordWhere(getApp(), "mapOpen", "mapId", m_nMapId);
  for (const auto& [id, entry] : m_tMapConfig->treasure) {
    const std::string key = std::to_string(id);
    pass.visit.push_back(key);
    // Box ids are the map id times 1000 plus a number from 1: on map 3, id 3012 is number 12.
    const std::int64_t n = id - static_cast<std::int64_t>(m_nMapId) * 1000;
    if (n < 1) continue;  // a box numbered for another map has no bit here
    const TreasureBit bit = treasureBit(n);
    const std::optional<std::int64_t> word = treasureWord(mapOpen, bit.word);
    if (word && (*word & bit.mask) == 0) pass.state[key] = TreasureState{bit.word, bit.mask, mapOpen};
  }
  treasurePass_ = std::move(pass);
}

void MapScene::visitTreasure(const std::string& id) {
  const TreasureEntry& entry = m_tMapConfig->treasure.at(std::stoll(id));
  const ViewPort& v = *camera_->current();
  const CameraSpace& sp = camera_->space();
  auto state = treasurePass_->state.find(id);
  // The reach is a full screen size from the centre, twice what is visible: on a screen 1000 wide
  // at scale 0.5 the view ends 1000 map units out, and boxes are kept up to 2000.
  const bool near = std::abs(entry.x - v.x) < sp.screenW / v.scale && std::abs(entry.y - v.y) < sp.screenH / v.scale;
  auto& table = ground_->m_tTreasure;
  if (state != treasurePass_->state.end() && near) {
    if (table.count(id)) return;
    auto node = core::make<Treasure>(getApp(), id, entry, state->second, *ground_);
    node->setPosition(static_cast<float>(entry.x), static_cast<float>(entry.y));
    ground_->addChild(node, core::clampWhole(m_tMapConfig->treasureZOrder(entry), 0));
    table[id] = node;
    return;
  }
  // Reached when the box has no state or is too far away. The table entry must go with the node,
  // or the count check above would stop the box from being made again.
  if (auto it = table.find(id); it != table.end()) {
    it->second->removeFromParent();
    table.erase(it);
  }
}

void MapScene::createHud() {
  const core::Value bottomArgs[] = {core::Value(kBottomBarMapMode), core::Value(core::Ref<engine::Node>(this))};
  for (const char* name : {kCurrencyBar, kUpperBar, kBottomBar}) {
    if (!app::ModuleCatalog::instance().findView(std::string("app.views.") + name)) continue;
    const std::string_view n(name);
    auto view = getApp().createView(name, n == kBottomBar ? core::Args(bottomArgs, 2) : core::Args{});
    // The view handed back may still hang under another node, and a node can have just one parent.
    if (view->getParent()) view->removeFromParent();
    addChild(view, n == kCurrencyBar ? 3 : 1);
  }
}

void MapScene::loadTileMap() {
  // Set before a failure can return, so a missing or broken tile map is tried and logged once and
  // not again at later camera moves.
  tileMapTried_ = true;
  const std::string file = kTileFolder + std::to_string(m_nMapId) + ".tmx";
  std::optional<std::string> text = engine::FileUtils::instance().getStringFromFile(file);
  if (!text) {
    kLog.printError("can't find tile map %s", file.c_str());
    return;
  }
  engine::tilemap::TileMapNode::Made made = engine::tilemap::TileMapNode::createWithXML(*text, kTileFolder, file);
  if (!made.map) {
    kLog.printError("%s", made.error.c_str());
    return;
  }
  m_tMapClip = made.map;
  const engine::Size tiles = m_tMapClip->getMapSize();
  // The tiles need not match the map's height: 32 rows of 64 make 2048, which on a map 2000 high
  // puts the node at -48, so the surplus hangs below the bottom edge.
  const engine::Size tile = m_tMapClip->getTileSize();
  // Top edges aligned.
  m_tMapClip->setPosition(0, static_cast<float>(m_tMapConfig->height - tiles.height * tile.height));
  m_nodeMap->addChild(m_tMapClip, 0);
}

void MapScene::UpdateViewAreas(const std::optional<ViewPort>&, const ViewPort& now) {
  if (!tileMapTried_) loadTileMap();
  const AreaRect rect = AreaRectOf(camera_->space(), now);
  if (shownAreas_ == rect) return;
  // The new rectangle is stored and the previous one kept for DiffAreas to compare with; on the
  // first call there is none.
  const std::optional<AreaRect> old = std::exchange(shownAreas_, rect);
  DiffAreas(old, rect, [this](int ax, int ay, bool show) { ground_->UpdateArea(ax, ay, show); });
}

void MapScene::MoveCameraViewPort(ViewPort v, MapCamera::MoveDone done, bool animate) {
  camera_->MoveCameraViewPort(v, std::move(done), animate);
}

// Undoes what onCreate set up for the zoom; the flag makes a second call do nothing.
void MapScene::endEntryZoom() {
  if (!initAnima) return;
  app::BaseUtil::LockTouch(kEntryLock, false);
  initAnima = false;
  if (auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>()) war->SetUnderAttackWarning(nodeWarning.get());
  app::triggerTutorial();
}

// Waits until more than kAfterEnterSeconds have passed and the map can be found as a scene view,
// which may come later behind a transition. The handler is removed before the rest, so that part
// runs once.
void MapScene::afterEnter(float dt) {
  afterEnterTime_ += dt;
  if (afterEnterTime_ <= kAfterEnterSeconds || !app::ViewUtil::FindSceneView(kViewName)) return;
  app::ViewUtil::extendEnterFrame(this)->removeEnterFrame("afterEnter");
  afterEnterFired_ = true;
  app::TransitionUtil::ResumeAfterEntry();
  const core::Value transfer = getApp().manager<MapManager>()->getTransferMap(m_nMapId);
  if (transfer.isTable() && app::ModuleCatalog::instance().findView(std::string("app.views.") + kBanner)) {
    const core::Value name = transfer.asTable().get("name");
    app::sceneViews().open(kBanner, core::Args(&name, 1));
  }
}

void registerMapScene() { app::registerView<MapScene>(MapScene::kViewName); }

}  // namespace worldmap
