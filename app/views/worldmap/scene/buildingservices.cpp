// What the scene and its ground layer offer around buildings: opening a
// building's hint by id, walking to a building for a quest shortcut, and
// hiding the buildings outside the view.

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/worldmap/scene/building.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"

namespace worldmap {

namespace {

const core::LogDomain kLog("worldmap");

// The layer keys its buildings by the id as decimal text. The result is null both for an unknown
// id and for a node that is not a Building, and the layer keeps ownership.
Building* buildingOn(const GroundLayer& layer, std::int64_t id) {
  auto it = layer.m_tBuilding.find(std::to_string(id));
  return it == layer.m_tBuilding.end() ? nullptr : dynamic_cast<Building*>(it->second.get());
}

// The message is a table with the text's key at 1 and its arguments from 2 up to the first nil, so
// {key, 5, "x"} passes two arguments. Anything but a table shows nothing, which lets callers pass
// nil for a silent failure.
void failToast(const core::Value& message) {
  if (!message.isTable() || !app::hasService<app::Toasts>()) return;
  const core::Table& t = message.asTable();
  std::vector<core::Value> args;
  for (double i = 2; !t.get(core::Value(i)).isNil(); ++i) args.push_back(t.get(core::Value(i)));
  const core::Value text = t.get(core::Value(1));
  if (!text.isText()) return;
  app::toasts().show(
      core::toDisplayText(app::Localization::GetDesc(text.asText(), core::Args(args.data(), args.size()))), false);
}

}  // namespace

// True means the building was found and asked to open, not that a hint appeared: the camera move,
// a walk or an arrival condition can still end without one, and done is then not called.
bool GroundLayer::OpenBuildingHint(std::int64_t id, std::function<void(app::ViewBase*, bool)> done) {
  Building* b = buildingOn(*this, id);
  if (!b) {
    kLog.info("building %lld not in sight", static_cast<long long>(id));
    return false;
  }
  b->OpenHint(std::move(done));
  return true;
}

// The building must be both on the layer and in the map description. The pointer leads into the
// description, so it must not outlive it.
const BuildingEntry* GroundLayer::GetBuildingProperty(std::int64_t id) const {
  auto entry = desc_->build.find(id);
  if (!m_tBuilding.count(std::to_string(id)) || entry == desc_->build.end()) {
    kLog.info("building %lld not in sight", static_cast<long long>(id));
    return nullptr;
  }
  return &entry->second;
}

void GroundLayer::CheckBuildings(double x, double y, double scale, engine::Size screen) {
  // The tag names the tile under the view's centre: x = 250 and y = 90 on tiles of 100 by 50 give
  // "2_1". Buildings are checked again only when this tag changes, so small camera moves cost
  // almost nothing.
  const std::string tag = std::to_string(core::clampWhole<long long>(std::floor(x / desc_->tileWidth), 0)) + "_" +
                          std::to_string(core::clampWhole<long long>(std::floor(y / desc_->tileHeight), 0));
  if (checkBuildTag_ == tag) return;
  checkBuildTag_ = tag;
  const double hw = screen.width / 2 / scale, hh = screen.height / 2 / scale;
  for (const auto& [key, node] : m_tBuilding) {
    auto* b = dynamic_cast<Building*>(node.get());
    // A building still waiting for its set-up is skipped and keeps its visibility.
    if (!b || !b->initDone()) continue;
    const BuildingEntry& e = b->property;
    const double l = e.x + b->hintPosL.x, r = e.x + b->hintPosR.x, bottom = e.y + b->hintPosB.y,
                 top = e.y + b->hintPosT.y;
    // A plain overlap test of two rectangles in map units. The comparisons are strict, so a
    // building that merely touches the edge of the view counts as outside.
    const bool visible = l < x + hw && r > x - hw && bottom < y + hh && top > y - hh;
    b->changeVisible(visible);
  }
}

void MapScene::OpenBuildingHint(std::int64_t id) {
  if (!m_tMapConfig || !camera_) return;
  auto e = m_tMapConfig->build.find(id);
  if (e == m_tMapConfig->build.end()) return;
  ViewPort v = camera_->current().value_or(ViewPort{});
  // Only the centre changes; the current scale is kept. FixPos then gets the view port before the
  // camera moves.
  v.x = e->second.x;
  v.y = e->second.y;
  FixPos(camera_->space(), v);
  core::Ref<MapScene> self(this);
  MoveCameraViewPort(
      v,
      [self, id](bool cancelled) {
        // The ground layer is tested again because the move takes time. The building may then move
        // the camera once more to fit its whole outline on the screen.
        if (!cancelled && self->ground_) self->ground_->OpenBuildingHint(id, {});
      },
      true);
}

void MapScene::OpenOccupiedHint(double buildId) {
  if (!ground_) {
    kLog.info("the map scene has no ground layer to open the hint of building %s", core::formatNumber(buildId).c_str());
    return;
  }
  ground_->OpenBuildingHint(core::wholeOr<std::int64_t>(buildId, 0), [](app::ViewBase* hint, bool goTo) {
    if (!hint) return;
    // The hint views that lead on into a panel offer it to data by name.
    if (goTo || !hint->member("EnterBuilding").isCallable()) {
      // A hint with nothing to enter is closed again, as is one reported with goTo set.
      if (auto* base = dynamic_cast<app::HintBase*>(hint)) base->HideHint();
    } else {
      hint->invoke("EnterBuilding");
    }
  });
}

// Checks that the building can be reached before anything moves, so a failure leaves the player
// standing and shows the message. The walk itself is left to the building's own OpenHint.
void MapScene::gotoBuilding(std::int64_t id, const core::Value& failMessage) {
  if (!m_tMapConfig || !m_tMapConfig->build.count(id) || !ground_) {
    failToast(failMessage);
    return;
  }
  Building* b = buildingOn(*ground_, id);
  if (!b || !b->initDone() || !ground_->pathfinder() || !ground_->sprPlayer()) {
    failToast(failMessage);
    return;
  }
  // moveTarget is local to the building, so it goes through world space into the map node's space,
  // where the path is searched and the cursor shown.
  const engine::Vec2 t = m_nodeMap->convertToNodeSpace(b->convertToWorldSpace(b->moveTarget));
  const pathgrid::PathResult r =
      ground_->pathfinder()->FindPath(ground_->sprPlayer()->position(), {t.x, t.y}, std::nullopt, id);
  // An empty path counts as a failure too, even if the search reports it as found.
  if (!r.found() || r.path.empty()) {
    ShowCursor({t.x, t.y}, "TapErr", false);
    failToast(failMessage);
    return;
  }
  // Passing true skips the camera move, so the building goes straight on to its walk or hint.
  b->OpenHint({}, true);
}

}  // namespace worldmap
