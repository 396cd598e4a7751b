/*
 * The popup centres the map on a newly occupied building, plays a timeline and, at its end event,
 * flies an emblem onto the building's title. It then reports completion to the map manager,
 * refreshes the title and removes itself. If the record, the map scene or the building is missing,
 * it reports completion at once and leaves without a show. Two flags guard the steps that run
 * later: one lets the end be handled once, the other stops everything after cleanup.
 */
#include "app/views/worldmap/respoint/uioccupybuilding.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timelineutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/worldmap/scene/building.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

namespace {

const core::LogDomain kLog("worldmap");

// The last child of the running scene that is the world map scene.
MapScene* runningMapScene() {
  engine::Node* running = engine::Director::instance().getRunningScene();
  if (!running) return nullptr;
  MapScene* found = nullptr;
  for (const core::Ref<engine::Node>& c : running->getChildren())
    if (c->getName() == kMapSceneName)
      if (auto* s = dynamic_cast<MapScene*>(c.get())) found = s;
  return found;
}

}  // namespace

// Works out the map's offset on the screen, rounds it to a whole pixel, keeps it between the map's
// two edges and turns it back into a centre. With a screen 1000 wide, a map 3000 wide and scale 1,
// x 1500 stays 1500, while 200 becomes 500 and 2900 becomes 2500, so nothing beyond the map shows.
// A map smaller than the screen gets offset 0.
engine::Vec2 centreOn(const CentreInput& in) {
  const double s = in.scale;
  const double mx = in.screenW / 2, my = in.screenH / 2;
  const double ox = std::floor(std::min(std::max(mx - in.x * s, in.screenW - in.mapW * s), 0.0) + 0.5);
  const double oy = std::floor(std::min(std::max(my - in.y * s, in.screenH - in.mapH * s), 0.0) + 0.5);
  return {static_cast<float>((mx - ox) / s), static_cast<float>((my - oy) / s)};
}

void UIOccupyBuilding::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  dataId_ = core::arg(args, 0).numberOr(0);
  // However the popup goes, the chain goes on; a popup gone takes its
  // pending steps with it.
  addHandler(engine::Node::Event::Cleanup, [this] {
    // Set before the tutorial is told, so a late end event or finished flight does nothing.
    gone_ = true;
    if (app::Tutorial* tutorial = app::tutorial()) tutorial->onGuideViewClose(this);
  });
  core::Ref<core::HostObject> record =
      getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("building", dataId_);
  scene_ = runningMapScene();
  if (!record || !scene_) {
    leaveNow();
    return;
  }
  // The template id finds the building twice: as a number in the map's configuration and as text
  // among the ground layer's nodes.
  const std::int64_t tmplId = core::wholeOr<std::int64_t>(numberField(record, "tmplId"), 0);
  key_ = std::to_string(tmplId);
  if (scene_->m_tMapConfig && scene_->m_curViewPort()) {
    const auto& build = scene_->m_tMapConfig->build;
    if (auto e = build.find(tmplId); e != build.end()) {
      const CameraSpace& space = scene_->camera().space();
      // A copy of the current view, so the scale stays and only the centre changes.
      ViewPort v = *scene_->m_curViewPort();
      const engine::Vec2 c = centreOn({.x = e->second.x,
                                       .y = e->second.y,
                                       .scale = v.scale,
                                       .screenW = space.screenW,
                                       .screenH = space.screenH,
                                       .mapW = space.mapW,
                                       .mapH = space.mapH});
      v.x = c.x;
      v.y = c.y;
      // At once: the areas around the new centre load now, with the node.
      scene_->MoveCameraViewPort(v, {}, false);
    }
  }
  // Checked only after the camera has moved, because the building's node may not exist until the
  // areas around it are loaded.
  if (!building()) {
    leaveNow();
    return;
  }
  timeline_ = app::TimeLineUtil::create(*this);
  timeline_->play(kShow, std::nullopt, [] {});
  // The end comes from a named frame event inside the timeline; the completion callback given to
  // play does nothing.
  if (engine::layout::Timeline* t = timeline_->timeline())
    t->setFrameEventCallFunc([this](const engine::layout::FrameEvent& e) {
      if (e.name == kEnd) onEnd();
    });
  app::MusicUtil::PlayEffect(kSound);
}

// Looked up afresh at each use instead of being kept, since the ground layer's nodes may change
// while the show runs.
Building* UIOccupyBuilding::building() const {
  if (!scene_ || key_.empty()) return nullptr;
  GroundLayer* ground = scene_->m_groundLayer();
  if (!ground) return nullptr;
  auto it = ground->m_tBuilding.find(key_);
  return it == ground->m_tBuilding.end() ? nullptr : dynamic_cast<Building*>(it->second.get());
}

void UIOccupyBuilding::leaveNow() {
  kLog.info("occupation of building record %s shown without its building", core::formatNumber(dataId_).c_str());
  // Completion is reported here as well, so whatever waits for it goes on without the show.
  getApp().manager<MapManager>()->TriggerOccupyBuildingComplete(dataId_);
  setVisible(false);
  // Its creator adds it after this returns; it goes on the next frame.
  app::ViewUtil::CallLater(app::ViewUtil::SafeAckFunc(this, [this] { removeFromParent(); }));
}

void UIOccupyBuilding::onEnd() {
  // A repeated end event must not start a second flight, which would report completion twice.
  if (ended_ || gone_) return;
  ended_ = true;
  Building* b = building();
  engine::Node* emblem = app::nodebits::bound(*this, "nodeOccupy");
  // With nothing to fly or nowhere to land, the flight is skipped but completion is still
  // reported.
  if (!b || !emblem || !emblem->getParent()) {
    complete();
    return;
  }
  // The title point is known once the building's own set-up has run.
  if (!b->initDone()) b->init();
  b->PlayOccupyEffect();
  // MoveTo works in the coordinates of the emblem's parent, so the title's position is converted
  // into them first.
  target_ = emblem->getParent()->convertToNodeSpace(b->GetTitleIconPos());
  // Scaling and moving run together for kFly seconds, then the emblem rests for kWait, so
  // completion follows after the sum of both.
  emblem->runAction(engine::Sequence::create(
      {engine::Spawn::create({engine::ScaleTo::create(kFly, kEmblemScale), engine::MoveTo::create(kFly, *target_)}),
       engine::DelayTime::create(kWait), engine::CallFunc::create([this] { complete(); })}));
}

void UIOccupyBuilding::complete() {
  if (gone_) return;
  getApp().manager<MapManager>()->TriggerOccupyBuildingComplete(dataId_);
  if (Building* b = building()) b->UpdateTitle();
  // Removal comes last: it triggers the cleanup handler and may free this popup, so no member may
  // be used after it.
  removeFromParent();
}

void registerUIOccupyBuilding() { app::registerView<UIOccupyBuilding>(UIOccupyBuilding::kViewName); }

}  // namespace worldmap
