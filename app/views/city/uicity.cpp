/*
 * Runs the city screen: a background node that the player drags and zooms, overlay layers that
 * follow it, and the buildings, ornaments and resource points placed on them. Camera moves change
 * only nodeBg_; onScaleUpdate then brings the other layers into line and stores the view in the
 * city manager, from where the next scene restores it. onUpdate rebuilds the layout from player
 * data and matches the nodes to it. A glide switches off the app's event dispatcher until
 * endGlide, so every way out of a glide must switch it on again.
 */
#include "app/views/city/uicity.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/scaledview.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/views/city/citycamera.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "app/views/city/uicitymainbuilding.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/random.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_ease.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/node_marks.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "packages/mvc/viewresloader.hpp"

namespace city {

namespace {

// Tile pictures are drawn at 0.76 of the background's units, so one 1024 pixel tile covers about
// 1347 units.
constexpr float kTileLayerScale = 1 / 0.76f;
constexpr float kTilePixels = 1024;
constexpr int kGlideTag = 0x5ca1e;
// The mini background's scale when its size cannot be read.
constexpr float kMiniBgFallbackScale = 8 / 0.76f;

engine::Size screen() { return engine::Director::instance().getVisibleSize(); }

// The keys written here are the ones startCamera reads back; change both together.
core::Value bgInfo(const engine::Node& root) {
  return core::Value(core::Table::map({{core::Value("scX"), core::Value(root.getScaleX())},
                                       {core::Value("scY"), core::Value(root.getScaleY())},
                                       {core::Value("x"), core::Value(root.getPosition().x)},
                                       {core::Value("y"), core::Value(root.getPosition().y)}}));
}

// A missing table or coordinate counts as 0, so a template without an offset can still be added to
// its position.
engine::Vec2 tablePos(const core::Value& t, std::string_view field) {
  if (!t.isTable()) return {};
  const core::Value p = t.asTable().get(field);
  if (!p.isTable()) return {};
  return {static_cast<float>(p.asTable().get("x").numberOr(0)), static_cast<float>(p.asTable().get("y").numberOr(0))};
}

}  // namespace

CityScene::CityScene(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}

CityScene::~CityScene() {
  // A scene torn down mid-glide would leave the whole app deaf.
  if (gliding_) engine::Director::instance().eventDispatcher().setEnabled(true);
  // Still set only when the Cleanup handler has not run, since that handler clears the pointer.
  if (touchListener_) engine::Director::instance().eventDispatcher().removeListener(touchListener_.get());
}

void CityScene::onCreate(core::Args) {
  // The tutorial, the quests and the war map may not be built; the scene
  // asks for them by key.
  app::pauseTutorial(true, kPauseTag, this);
  auto frames = app::ViewUtil::extendEnterFrame(this);

  // A top-level screen: going back from what opens over it comes here.
  app::TransitionUtil::RootBackStackAt(kViewName);

  const core::Value inCity[] = {core::Value(1)};
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Map_InCity, core::Args(inCity, 1));
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Written locally without a change notice: nothing redraws for it.
  if (auto map = data.GetPlayerDataOne("map")) {
    data.PauseAutoNotify();
    map->setMember("inCity", core::Value(1));
    data.ResumeAutoNotify();
  }

  buildBackground();
  warningAnchor_ = engine::Node::create();
  warningAnchor_->setName("nodeWarning");
  warningAnchor_->setPosition(screen().width / 2, screen().height / 2);
  addChild(warningAnchor_);

  // Cleanup (not only destruction) ends a glide's deafness: the scene stack
  // may keep the object a while.
  addHandler(engine::Node::Event::Cleanup, [this] {
    if (gliding_) {
      gliding_ = false;
      engine::Director::instance().eventDispatcher().setEnabled(true);
    }
    if (touchListener_) {
      engine::Director::instance().eventDispatcher().removeListener(touchListener_.get());
      touchListener_ = nullptr;
    }
  });

  app::ViewUtil::SetScaledView(nodeBg_.get(), {camera::kBgWidth, camera::kBgHeight}, 1.0f, std::nullopt,
                               [this](int fingers) { onScaleUpdate(fingers); });
  // The drag and zoom callback and startCamera both end in placeEntries, which uses these layers
  // without a null check. They must exist before the camera first moves.
  nodeUiBg_ = engine::Node::create();
  nodeUiIcon_ = engine::Node::create();
  nodeUi_ = engine::Node::create();
  nodeUiOpt_ = engine::Node::create();
  nodeSurface_ = engine::Node::create();
  nodeCloud_ = engine::Node::create();
  nodeUiBg_->setName("nodeUiBg");
  nodeUi_->setName("nodeUi");
  nodeUiIcon_->setName("nodeUiIcon");
  nodeUiOpt_->setName("nodeUiOpt");
  nodeSurface_->setName("nodeSurface");
  nodeCloud_->setName("nodeCloud");
  for (auto* layer :
       {nodeUiBg_.get(), nodeUiIcon_.get(), nodeUi_.get(), nodeUiOpt_.get(), nodeSurface_.get(), nodeCloud_.get()})
    addChild(core::Ref<engine::Node>(layer));
  // The layers that follow the town move with it under the player's drag
  // (the scaled view marks the town itself).
  for (auto* panned : {nodeUiBg_.get(), nodeUiIcon_.get(), nodeUi_.get(), nodeUiOpt_.get()})
    engine::setPannedByDrag(*panned, true);
  // Needs the layers and the warning anchor made above, because ScaleTo may call its callback at
  // once.
  startCamera();
  // Until the entry glide is over, neither this listener nor the deferred call below starts the
  // guide.
  app::ViewUtil::ListenPlayerDataChange(this, {"plot"}, [this](const core::Value&, const core::Value&) {
    if (!entryGlide_) triggerGuide();
  });
  loadSky(kSurfaceSkeleton, *nodeSurface_, surface_);
  loadSky(kCloudSkeleton, *nodeCloud_, cloud_);
  createHud();
  listenTouches();
  // Comes before initFunc is run, since a focus that opens a building's options needs that
  // building's view to exist.
  onUpdate();
  app::ViewUtil::ListenPlayerDataChange(this, {"homebuilding", "respoint"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  // Behind the building nodes' own deferred layouts, so the tutorial finds them.
  std::weak_ptr<bool> alive = alive_;
  app::ViewUtil::DelayCallQueue([this, alive] {
    if (alive.lock() && !entryGlide_) triggerGuide();
  });
  if (initFunc) {
    auto fn = std::move(initFunc);
    // Cleared before the call, so the function runs for one scene only, even if it throws, and a
    // new one that it sets is kept.
    initFunc = nullptr;
    fn(*this);
  }
  frames->addEnterFrame("afterEnter", [this](float dt) { afterEnter(dt); });
}

void CityScene::triggerGuide() { app::triggerTutorial(); }

// Waits until the summed frame time exceeds kAfterEnterSeconds and the scene can be found as a
// scene view. The frame step removes itself before resuming, so the resume happens once per scene.
void CityScene::afterEnter(float dt) {
  afterEnterTime_ += dt;
  if (afterEnterTime_ <= kAfterEnterSeconds || !app::ViewUtil::FindSceneView(kViewName)) return;
  app::ViewUtil::extendEnterFrame(this)->removeEnterFrame("afterEnter");
  afterEnterFired_ = true;
  app::TransitionUtil::ResumeAfterEntry();
}

void CityScene::loadSky(const char* path, engine::Node& layer, core::Ref<engine::skeleton::SkeletonNode>& slot) {
  // Released with the scene; a missing skeleton leaves its layer empty.
  std::weak_ptr<bool> alive = alive_;
  const std::string base(path);
  app::ViewResLoader::LoadViewRes(*this, {base + ".skeleton"}, {}, [this, alive, base, &layer, &slot] {
    // The scene is checked first, because layer and slot are references into it and dangle once it
    // is gone. A filled slot means the skeleton is already in place.
    if (!alive.lock() || slot) return;
    auto made = engine::skeleton::SkeletonNode::createFromFiles(base + "/skeleton.json", base + "/skeleton.atlas");
    // The stand-in picture of a missing skeleton would lie over the whole city.
    if (!made.node || made.placeholder) {
      core::printError("skeleton %s: %s", base.c_str(), made.node ? "missing" : made.error.c_str());
      return;
    }
    slot = made.node;
    layer.addChild(slot);
    slot->setAnimation(0, kSkyAnimation, true);
    // placeSky skips a sky whose skeleton is not loaded, so the layer has to be placed now instead
    // of at the next camera move.
    placeSky();
  });
}

// Lays a small picture stretched over the whole background under a grid of sharp tiles. The tiles
// load one by one, and the small picture shows wherever a tile has not arrived or is missing.
void CityScene::buildBackground() {
  nodeBg_ = engine::Node::create();
  nodeBg_->setName("nodeBg");
  addChild(nodeBg_);
  auto mini = engine::assets::makeSprite(kMiniBg);
  mini->setAnchorPoint({0, 0});
  const engine::Size sz = mini->getContentSize();
  // The size is a divisor below, so an unread picture with size 0 takes the fixed scale.
  if (sz.width > 0 && sz.height > 0)
    mini->setScale(camera::kBgWidth / sz.width, camera::kBgHeight / sz.height);
  else
    mini->setScale(kMiniBgFallbackScale);
  mini->setName("cityMiniBg");
  nodeBg_->addChild(mini);

  auto tiles = engine::Node::create();
  tiles->setName("cityBg");
  tiles->setScale(kTileLayerScale);
  nodeBg_->addChild(tiles);
  std::weak_ptr<bool> alive = alive_;
  // The bounds are the background's size in tile pixels. A background 4096 units wide would be
  // about 3113 pixels, giving columns 0 to 3, because 3 * 1024 = 3072 still lies inside it.
  for (int i = 0; kTilePixels * i < camera::kBgWidth * 0.76f; ++i)
    for (int j = 0; kTilePixels * j < camera::kBgHeight * 0.76f; ++j) {
      const std::string file = core::strprintf("icon/city/bg_%d_%d.jpg", i, j);
      core::Ref<engine::Node> layer = tiles;
      engine::assets::TextureCache::instance().addImageAsync(
          file, [alive, layer, file, i, j](const engine::assets::LoadedTexture& t) {
            // The layer is held by reference count, but a tile that arrives after the scene's end
            // is dropped instead of being added to it.
            if (!alive.lock() || !t.texture || t.placeholder) return;
            auto tile = engine::assets::makeSprite(file);
            tile->setAnchorPoint({0, 0});
            tile->setPosition(kTilePixels * i, kTilePixels * j);
            layer->addChild(tile);
          });
    }
}

void CityScene::startCamera() {
  CityMgr& mgr = *getApp().manager<CityMgr>();
  // Without a remembered view this is the first entry: start zoomed out on the entry point and
  // glide in. Otherwise the last view is restored directly.
  if (!mgr.lastBgInfo.isTable()) {
    const float start = camera::kEntryZoomFactor * camera::MinZoom(screen());
    nodeBg_->setScale(start);
    nodeBg_->setPosition(camera::Centred(camera::kEntryPoint, start, screen()));
    // Set before ScaleTo, which calls back at once when the camera is already there; set
    // afterwards, the flag would stay on and keep the guide from starting.
    entryGlide_ = true;
    ScaleTo(camera::kEntryPoint, camera::kEntryZoom, [this] {
      if (auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>())
        war->SetUnderAttackWarning(warningAnchor_.get());
      entryGlide_ = false;
      releasePause();
    });
    return;
  }
  // info refers to the table held in lastBgInfo, which onScaleUpdate replaces, so the values are
  // read before that call.
  const core::Table& info = mgr.lastBgInfo.asTable();
  nodeBg_->setScale(static_cast<float>(info.get("scX").numberOr(1)), static_cast<float>(info.get("scY").numberOr(1)));
  nodeBg_->setPosition(static_cast<float>(info.get("x").numberOr(0)), static_cast<float>(info.get("y").numberOr(0)));
  onScaleUpdate();
  releasePause();
}

void CityScene::releasePause() { app::pauseTutorial(false, kPauseTag); }

// A bar missing from the catalog is skipped. The catalog wants the full "app.views." name while
// createView takes the short one.
void CityScene::createHud() {
  const core::Value bottomArgs[] = {core::Value(kBottomBarCityMode), core::Value(core::Ref<engine::Node>(this))};
  for (const char* name : {kBottomBar, kUpperBar, kCurrencyBar}) {
    if (!app::ModuleCatalog::instance().findView(std::string("app.views.") + name)) continue;
    const bool bottom = std::string_view(name) == kBottomBar;
    auto view = getApp().createView(name, bottom ? core::Args(bottomArgs, 2) : core::Args{});
    addChild(view, std::string_view(name) == kCurrencyBar ? kCurrencyBarOrder : 0);
  }
}

// Tells a tap on empty ground from a used touch. Began marks the touch as unused, and a drag or
// another user of the touch may mark it used. If it is still unused at the end, the selected
// building's options are closed.
void CityScene::listenTouches() {
  touchListener_ = engine::TouchListener::create();
  touchListener_->onBegan = [this](const engine::Touch&) {
    getApp().manager<CityMgr>()->SetTouchUsed(core::Value(false));
    // Claims the touch, without which the end and cancel callbacks would not come.
    return true;
  };
  auto ended = [this](const engine::Touch&) {
    // Only a plain false counts as unused; a mark of another type leaves the selection alone.
    const core::Value& used = getApp().manager<CityMgr>()->IsTouchUsed();
    if (used.isBool() && !used.asBool()) getApp().manager<CityMgr>()->SetCitySceneOptBuilding({}, nullptr);
  };
  touchListener_->onEnded = ended;
  touchListener_->onCancelled = ended;
  engine::Director::instance().eventDispatcher().addListener(touchListener_, app::ViewUtil::kScaledViewPriority);
}

// Glides the background so that pos is framed at the given zoom. Input is off for the whole app
// meanwhile, and callback runs on arrival, just before endGlide restores it. When the camera is
// already at its target there is no glide, and callback runs before this method returns.
void CityScene::ScaleTo(engine::Vec2 pos, float zoom, std::function<void()> callback) {
  const engine::Vec2 target = camera::Target(pos, zoom, screen());
  if (camera::AtTarget(nodeBg_->getPosition(), nodeBg_->getScaleX(), target, zoom)) {
    if (callback) callback();
    return;
  }
  const float seconds = camera::GlideSeconds(nodeBg_->getPosition(), target);
  auto& events = engine::Director::instance().eventDispatcher();
  events.setEnabled(false);
  gliding_ = true;
  // Drops a glide still under way together with its callback, which then does not run.
  nodeBg_->stopAllActions();
  auto glide = engine::Sequence::create(
      {engine::Spawn::create(
           {engine::EaseAction::create(engine::MoveTo::create(seconds, target), engine::Ease::QuadInOut),
            engine::EaseAction::create(engine::ScaleTo::create(seconds, zoom), engine::Ease::QuadInOut)}),
       engine::CallFunc::create([this, callback = std::move(callback)] {
         if (callback) callback();
         endGlide();
       })});
  glide->setTag(kGlideTag);
  nodeBg_->runAction(glide);
  // The actions move nodeBg_ alone; this frame step carries the sky and the overlay layers along.
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("scale", [this](float) { onScaleUpdate(); });
}

void CityScene::endGlide() {
  // One last update at the final position, since the frame step that would have done it is removed
  // next.
  onScaleUpdate();
  app::ViewUtil::extendEnterFrame(this)->removeEnterFrame("scale");
  gliding_ = false;
  engine::Director::instance().eventDispatcher().setEnabled(true);
}

void CityScene::SetScaleTo(engine::Vec2 pos, float zoom) {
  nodeBg_->setScale(zoom);
  nodeBg_->setPosition(camera::Target(pos, zoom, screen()));
  onScaleUpdate();
}

// The point the camera frames for a building: its position plus the offset of its options. A
// position of (100, 200) with an offset of (0, 50) gives (100, 250). Raises an error for an
// unknown building, so callers fail before the camera has moved.
engine::Vec2 CityScene::optionPoint(double buildingId) {
  const core::Value tmpl = getApp().manager<CityMgr>()->GetBuildingTmpl(buildingId);
  if (!tmpl.isTable()) core::raise("can't find building tmpl " + core::formatNumber(buildingId));
  return tablePos(tmpl, "pos") + tablePos(tmpl, "optoffset");
}

// Brings the camera to a building, by a glide or at once with skipAnima. In both cases the options
// open first and callback follows. A building without a view still gets the camera and the
// callback.
void CityScene::FocusToBuilding(double buildingId, bool openOpt, std::function<void()> callback, bool skipAnima) {
  const engine::Vec2 p = optionPoint(buildingId);
  const float zoom = camera::FocusZoom(nodeBg_->getScaleX());
  auto arrived = [this, buildingId, openOpt, callback = std::move(callback)] {
    if (openOpt)
      if (auto* v = buildingView(buildingId)) v->onStyleChange();
    if (callback) callback();
  };
  if (skipAnima) {
    SetScaleTo(p, zoom);
    arrived();
    return;
  }
  ScaleTo(p, zoom, std::move(arrived));
}

// Measures at the current zoom, so a building can count as focused without having the zoom that
// FocusToBuilding would choose. With autoFocus the answer is still false for this call, and the
// guide is triggered when the camera arrives.
bool CityScene::IsFocusToBuilding(double buildingId, bool autoFocus) {
  const engine::Vec2 target = camera::Target(optionPoint(buildingId), nodeBg_->getScaleX(), screen());
  const engine::Vec2 at = nodeBg_->getPosition();
  const float d = std::hypot(target.x - at.x, target.y - at.y);
  if (d < 0.1f) return true;
  core::printInfo("distance %.6f", static_cast<double>(d));
  if (autoFocus) FocusToBuilding(buildingId, false, [this] { triggerGuide(); });
  return false;
}

// Focuses a random building of the given template whose level is below the limit. Without a match
// it takes failBuildingId, whatever that building's level, and without that it returns false and
// moves nothing.
bool CityScene::FocusToBuildingTmplUnderLevel(double buildingTmplId, double level, std::optional<double> failBuildingId,
                                              bool openOpt, std::function<void()> callback, bool skipAnima) {
  std::vector<double> under;
  for (const layout::Entry& e : layout_)
    if (e.tp == layout::Kind::Building && e.lv < level && e.tmpl.isTable() &&
        e.tmpl.asTable().get("tmplId").numberOr(0) == buildingTmplId)
      under.push_back(e.id);
  double id = 0;
  // Both ends of the range count: three matches draw an index from 0 to 2.
  if (!under.empty())
    id = under[static_cast<std::size_t>(core::scriptRandom().range(0, static_cast<std::int64_t>(under.size()) - 1))];
  else if (failBuildingId)
    id = *failBuildingId;
  else
    return false;
  FocusToBuilding(id, openOpt, std::move(callback), skipAnima);
  return true;
}

// The one place that follows a camera change. The scaled view passes its finger count, while
// glides and jumps pass none and so cannot count as a drag.
void CityScene::onScaleUpdate(std::optional<int> fingers) {
  CityMgr& mgr = *getApp().manager<CityMgr>();
  if (fingers) {
    // lastBgInfo still holds the view of the previous update here, so the drag is measured from
    // where the background stood before this first move.
    if (!dragStart_ && *fingers > 0 && mgr.lastBgInfo.isTable()) {
      const core::Table& t = mgr.lastBgInfo.asTable();
      dragStart_ = engine::Vec2(static_cast<float>(t.get("x").numberOr(0)), static_cast<float>(t.get("y").numberOr(0)));
    }
    if (dragStart_ && *fingers > 0) {
      const engine::Vec2 now = nodeBg_->getPosition();
      // Small jitter still counts as a tap: from x = 100 a move to 110 changes nothing, and one to
      // 111 marks the touch as used.
      if (std::fabs(now.x - dragStart_->x) > 10 || std::fabs(now.y - dragStart_->y) > 10)
        mgr.SetTouchUsed(core::Value(true));
    }
    if (dragStart_ && *fingers == 0) dragStart_.reset();
  }
  placeSky();
  // Has to stay behind the drag test, which relies on the older position.
  mgr.lastBgInfo = bgInfo(*nodeBg_);
  placeEntries();
}

void CityScene::placeSky() {
  const engine::Vec2 root = nodeBg_->getPosition();
  const float zoom = nodeBg_->getScaleX();
  if (surface_) {
    nodeSurface_->setPosition(camera::SurfacePosition(root, zoom));
    nodeSurface_->setScale(zoom);
  }
  if (cloud_) {
    nodeCloud_->setPosition(camera::CloudPosition(root, zoom));
    nodeCloud_->setScale(zoom);
  }
}

// Overlay layers get their own scale s instead of the full zoom, and k makes up the difference in
// the positions. With zoom 0.6 and s 0.8, k is 0.75: a building at x = 400 goes to 300 in its
// layer and appears at 300 * 0.8 = 240, the same as 400 * 0.6 on the background.
void CityScene::placeEntries() {
  ++placements_;
  const float zoom = nodeBg_->getScaleX();
  const float s = camera::OverlayScale(zoom);
  const float k = zoom / s;
  for (auto* layer : {nodeUiBg_.get(), nodeUiIcon_.get(), nodeUi_.get(), nodeUiOpt_.get()}) {
    layer->setPosition(nodeBg_->getPosition());
    layer->setScale(s);
  }
  for (auto& [id, ui] : buildUi_) {
    const engine::Vec2 p = tablePos(ui.tmpl, "pos");
    const engine::Vec2 at{p.x * k, p.y * k};
    ui.node->setPosition(at);
    ui.nodeBg->setPosition(at);
    ui.nodeIcon->setPosition(at);
    const engine::Vec2 o = p + tablePos(ui.tmpl, "optoffset");
    ui.nodeOpt->setPosition(o.x * k, o.y * k);
    // Building nodes are only moved; the view gets k and handles its own scaling. Ornaments and
    // resource points below are scaled by k directly and so follow the town's zoom.
    if (auto* v = dynamic_cast<UICityMainBuilding*>(ui.view.get())) v->onUpdateScale(k);
  }
  for (auto& o : buildOrnament_) {
    o.holder->setPosition(o.pos.x * k, o.pos.y * k);
    o.holder->setScale(k * UICityMainBuilding::iconScale);
  }
  for (auto& [type, rp] : resPointUi_) {
    rp.node->setPosition(rp.pos.x * k, rp.pos.y * k);
    rp.node->setScale(k);
  }
}

// Follows each resource point record to its building template, from that template's param to the
// point template, and takes the yield type there. A record whose chain breaks is left out, and a
// type reached by two records is listed twice. Without both managers the list is empty.
std::vector<int> CityScene::yieldedTypes() {
  std::vector<int> types;
  auto buildings = getApp().managerIfAny<worldmap::BuildingManager>();
  auto points = getApp().managerIfAny<worldmap::ResPoint>();
  if (!buildings || !points) return types;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  data.GetPlayerDataAll("respoint")->forEach([&](const core::Value&, const core::Value& v) {
    if (!v.isHost()) return;
    const core::Value b = buildings->GetBuildingTmpl(worldmap::buildingIdOf(v.asHost().member("buildId")));
    if (!b.isTable()) return;
    const core::Value param = b.asTable().get("param");
    if (!param.isNumber()) return;
    const core::Value rp = points->GetResPointTmpl(param.asNumber());
    if (!rp.isTable()) return;
    const int type = core::wholeOr(rp.asTable().get("yieldType"), 0);
    if (type > 0) types.push_back(type);
  });
  return types;
}

// Matches the nodes to a freshly built layout. Buildings and resource points are made once, then
// kept by id or type; ornaments have no key and reuse their holders in order. The running order
// becomes the z order, so later layout entries draw over earlier ones in the same layer.
void CityScene::onUpdate() {
  CityMgr& mgr = *getApp().manager<CityMgr>();
  const core::Ref<core::Table> tmpls = mgr.GetBuildingTmpls();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  layout::RecordOf records = [&data](double id) -> std::optional<layout::Record> {
    auto filter = core::Table::map({{core::Value("tmplId"), core::Value(id)}});
    auto r = data.GetPlayerDataOne("homebuilding", filter.get());
    // No record is reported as such and not as level 0, which leaves the meaning of an absent
    // building to the layout.
    if (!r) return std::nullopt;
    return layout::Record{levelOf(r->member("level")), r->member("upgradeTime").numberOr(0)};
  };
  layout_ = layout::Build(*tmpls, records, yieldedTypes());
  std::size_t ornament = 0;
  int order = 0;
  for (const layout::Entry& e : layout_) {
    ++order;
    if (e.tp == layout::Kind::Building) {
      auto it = buildUi_.find(e.id);
      if (it == buildUi_.end()) {
        BuildUi ui;
        ui.tmpl = e.tmpl;
        ui.node = engine::Node::create();
        ui.nodeBg = engine::Node::create();
        ui.nodeIcon = engine::Node::create();
        ui.nodeOpt = engine::Node::create();
        nodeUi_->addChild(ui.node, order);
        nodeUiBg_->addChild(ui.nodeBg, order);
        nodeUiIcon_->addChild(ui.nodeIcon, order);
        nodeUiOpt_->addChild(ui.nodeOpt);
        // The view itself hangs under ui.node; the other nodes are handed over so that it can put
        // parts of the building into the other layers.
        const core::Value args[] = {e.tmpl,
                                    core::Value(nodeBg_),
                                    core::Value(nodeUi_),
                                    core::Value(ui.nodeOpt),
                                    core::Value(ui.nodeBg),
                                    core::Value(ui.nodeIcon),
                                    core::Value(core::Ref<engine::Node>(this))};
        ui.view = getApp().createView(kBuildingView, core::Args(args, 7));
        ui.node->addChild(ui.view);
        it = buildUi_.emplace(e.id, std::move(ui)).first;
      } else {
        it->second.node->setLocalZOrder(order);
        it->second.nodeBg->setLocalZOrder(order);
        it->second.nodeIcon->setLocalZOrder(order);
      }
    } else if (e.tp == layout::Kind::Ornament) {
      if (ornament == buildOrnament_.size()) {
        Ornament o{engine::Node::create(), {}};
        nodeUiBg_->addChild(o.holder, order);
        buildOrnament_.push_back(std::move(o));
      }
      Ornament& o = buildOrnament_[ornament++];
      o.pos = e.pos;
      o.holder->setVisible(true);
      o.holder->setLocalZOrder(order);
      // The holder may carry the picture of another ornament from the previous layout.
      o.holder->removeAllChildren();
      auto img = engine::assets::makeSprite("#citybldg/" + e.icon + ".png");
      img->setAnchorPoint({0.5f, 0});
      o.holder->addChild(img);
    } else {
      auto it = resPointUi_.find(e.type);
      if (it == resPointUi_.end()) {
        ResPointUi rp;
        rp.node = engine::Node::create();
        rp.pos = e.pos;
        nodeUi_->addChild(rp.node, order);
        if (app::ModuleCatalog::instance().findView(std::string("app.views.") + kResPointView)) {
          const core::Value args[] = {core::Value(e.type)};
          rp.view = getApp().createView(kResPointView, core::Args(args, 1));
          rp.node->addChild(rp.view);
        }
        it = resPointUi_.emplace(e.type, std::move(rp)).first;
      } else {
        it->second.node->setLocalZOrder(order);
      }
      // Runs for new and kept points alike, since the change that led here may concern what they
      // show.
      if (it->second.view) it->second.view->call("onUpdate", {});
    }
  }
  // Surplus holders are hidden and kept for later: with five holders and three ornaments, indexes
  // 3 and 4 disappear.
  for (std::size_t i = ornament; i < buildOrnament_.size(); ++i) buildOrnament_[i].holder->setVisible(false);
  // New nodes have no position until this call, and k depends on the current zoom.
  placeEntries();
}

// Null both for an unknown id and for a view of another class, so callers must check.
UICityMainBuilding* CityScene::buildingView(double id) const {
  auto it = buildUi_.find(id);
  return it == buildUi_.end() ? nullptr : dynamic_cast<UICityMainBuilding*>(it->second.view.get());
}

engine::Node* CityScene::buildingImageHolder(double id) const {
  auto it = buildUi_.find(id);
  return it == buildUi_.end() ? nullptr : it->second.nodeBg.get();
}

engine::Node* CityScene::resPointHolder(int type) const {
  auto it = resPointUi_.find(type);
  return it == resPointUi_.end() ? nullptr : it->second.node.get();
}

// Counts visible holders, because the list also keeps the hidden surplus ones.
std::size_t CityScene::shownOrnaments() const {
  return static_cast<std::size_t>(std::count_if(buildOrnament_.begin(), buildOrnament_.end(),
                                                [](const Ornament& o) { return o.holder->isVisible(); }));
}

namespace {

using app::nodebits::nodeValue;

core::Value pointValue(engine::Vec2 p) {
  return core::Value(core::Table::map({{core::Value("x"), core::Value(p.x)}, {core::Value("y"), core::Value(p.y)}}));
}

}  // namespace

// Gives access to the layers by name. The two background pictures are no members and are found as
// children of nodeBg_, by the names buildBackground gave them. An unknown name gives null, as does
// a layer not made yet.
engine::Node* CityScene::layer(std::string_view name) const {
  if (name == "nodeBg") return nodeBg_.get();
  if (name == "cityMiniBg" || name == "cityBg") return nodeBg_ ? nodeBg_->getChildByName(name) : nullptr;
  if (name == "nodeWarning") return warningAnchor_.get();
  if (name == "nodeUiBg") return nodeUiBg_.get();
  if (name == "nodeUi") return nodeUi_.get();
  if (name == "nodeUiIcon") return nodeUiIcon_.get();
  if (name == "nodeUiOpt") return nodeUiOpt_.get();
  if (name == "nodeSurface") return nodeSurface_.get();
  if (name == "nodeCloud") return nodeCloud_.get();
  return nullptr;
}

core::Value CityScene::cityResPointTable() {
  auto slots = core::Table::make();
  for (const engine::Vec2& p : layout::kResPointSlots) slots->push(pointValue(p));
  return core::Value(slots);
}

// Builds a new table per call, keyed by building id. Adding or removing entries in it does not
// change the scene's own map.
core::Value CityScene::buildUiTable() const {
  auto t = core::Table::make();
  for (const auto& [id, ui] : buildUi_)
    t->set(core::Value(id), core::Value(core::Table::map({{core::Value("view"), nodeValue(ui.view.get())},
                                                          {core::Value("node"), nodeValue(ui.node.get())},
                                                          {core::Value("nodeOpt"), nodeValue(ui.nodeOpt.get())},
                                                          {core::Value("nodeBg"), nodeValue(ui.nodeBg.get())},
                                                          {core::Value("nodeIcon"), nodeValue(ui.nodeIcon.get())},
                                                          {core::Value("tmpl"), ui.tmpl}})));
  return core::Value(t);
}

core::Value CityScene::resPointUiTable() const {
  auto t = core::Table::make();
  for (const auto& [type, rp] : resPointUi_) {
    auto tmpl = core::Table::map({{core::Value("type"), core::Value(type)}, {core::Value("pos"), pointValue(rp.pos)}});
    t->set(core::Value(type), core::Value(core::Table::map({{core::Value("view"), nodeValue(rp.view.get())},
                                                            {core::Value("node"), nodeValue(rp.node.get())},
                                                            {core::Value("tmpl"), core::Value(tmpl)}})));
  }
  return core::Value(t);
}

core::Value CityScene::buildOrnamentTable() const {
  auto t = core::Table::make();
  // Keys start at 0 here, and hidden holders are included.
  for (std::size_t i = 0; i < buildOrnament_.size(); ++i)
    t->set(core::Value(static_cast<double>(i)), nodeValue(buildOrnament_[i].holder.get()));
  return core::Value(t);
}

// Lists the layout in drawing order. Buildings carry their real template, while ornaments and
// resource points have none, so a small table with their position and their icon or type stands in
// under the same key.
core::Value CityScene::buildingTmplAryTable() const {
  auto t = core::Table::make();
  for (const layout::Entry& e : layout_) {
    auto entry = core::Table::map(
        {{core::Value("tp"), core::Value(static_cast<int>(e.tp))}, {core::Value("idx"), core::Value(e.idx)}});
    if (e.tp == layout::Kind::Building) {
      entry->set("lv", core::Value(e.lv));
      entry->set("tmpl", e.tmpl);
    } else if (e.tp == layout::Kind::Ornament) {
      entry->set("tmpl", core::Value(core::Table::map(
                             {{core::Value("pos"), pointValue(e.pos)}, {core::Value("icon"), core::Value(e.icon)}})));
    } else {
      entry->set("tmpl", core::Value(core::Table::map(
                             {{core::Value("type"), core::Value(e.type)}, {core::Value("pos"), pointValue(e.pos)}})));
    }
    t->push(core::Value(entry));
  }
  return core::Value(t);
}

void registerCityScene() { app::registerView<CityScene>(CityScene::kViewName); }

}  // namespace city
