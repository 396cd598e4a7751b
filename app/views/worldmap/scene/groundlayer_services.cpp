// The ground layer's services to its scene and neighbours: the target
// marker, the reset after a server move and the ambient sound pass.

#include <cmath>

#include "app/models/worldmap/mapmanager.hpp"
#include "app/views/worldmap/scene/camera.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/skeletonload.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace worldmap {

void GroundLayer::SetPlayerTarget(std::optional<pathgrid::Vector2f> target) {
  if (target) {
    // The marker is made for the first target and afterwards only moved. If makeSkeleton gives
    // none, the avatar still gets its target below, and the next call tries again.
    if (!marker_) {
      marker_ = makeSkeleton(kMarkerSkeleton);
      if (marker_) {
        marker_->setAnimation(0, "animation", true);
        // The avatar's order is height - y + 32: at height 1000 and y = 200 it has 832, behind the
        // marker's 1000. Only below y = 32 does it come higher.
        addChild(marker_, core::clampWhole(desc_->height, 0));
      }
    }
    if (marker_) marker_->setPosition(static_cast<float>(target->x), static_cast<float>(target->y));
  } else if (marker_) {
    marker_->removeFromParent();
    marker_ = nullptr;
  }
  if (player_) player_->SetPlayerTarget(target);
}

std::optional<pathgrid::Vector2f> GroundLayer::GetPlayerTarget() const {
  return player_ ? player_->m_playerTarget : std::nullopt;
}

void GroundLayer::ResetPlayerPos(int sceneMapId) {
  app::MyApp* app = app::AppStatic;
  if (!app || !player_) return;
  auto maps = app->manager<MapManager>();
  // When the manager holds another map than the one on show, the scene is replaced, so avatar and
  // camera are left alone here.
  if (maps->GetMapID() != sceneMapId) {
    app::TransitionUtil::TransitionScene("base.trans.transdoor", "worldmap.mapscene");
    return;
  }
  const std::optional<MapPoint> p = maps->GetPlayerPos();
  if (!p) return;
  player_->SetNodePosition({p->x, p->y});
  // No report until it walks again: the server placed it.
  player_->lastSyncPos.reset();
  if (jumpCamera) jumpCamera({p->x, p->y, MAP_SCALE});
}

void GroundLayer::UpdateEnvSound() {
  if (!player_) return;
  const pathgrid::Vector2f p = player_->position();
  const engine::Vec2 world = convertToWorldSpace({static_cast<float>(p.x), static_cast<float>(p.y)});
  // The sources of the last pass are set aside and struck off as they are met; the rest are told
  // separately at the end.
  std::map<engine::Node*, core::Ref<engine::Node>> previous = std::move(m_tCurEnvObstacle), now;
  auto tell = [&](engine::Node* node) {
    auto* source = dynamic_cast<EnvSoundSource*>(node);
    if (!source) return false;
    const bool playing = source->UpdateEnvSound(node->convertToNodeSpace(world), ENV_MIN_DISTANCE, ENV_MAX_DISTANCE);
    // The reference keeps the node alive until the next pass, which may look at its parent after
    // the layer has let it go.
    if (playing) now[node] = core::Ref<engine::Node>(node);
    // True means told, not playing: a source that has just fallen silent is struck off as well.
    return true;
  };
  constexpr int size = AREA_SIZE;
  // Covers the avatar's area and one on each side: with 512-pixel areas, x = 1300 gives floor(788
  // / 512) = 1 to floor(1812 / 512) = 3. Areas not shown are skipped.
  const auto lo = [](double v) { return core::clampWhole(std::floor((v - size) / size), 0); };
  const auto hi = [](double v) { return core::clampWhole(std::floor((v + size) / size), 0); };
  for (int ax = lo(p.x); ax <= hi(p.x); ++ax)
    for (int ay = lo(p.y); ay <= hi(p.y); ++ay) {
      auto area = areas_.find(MapDescription::areaKey(ax, ay));
      if (area == areas_.end()) continue;
      for (const std::string& tag : area->second) {
        auto obs = m_tObsMap.find(tag);
        if (obs == m_tObsMap.end()) continue;
        if (tell(obs->second.get())) previous.erase(obs->second.get());
      }
    }
  // Those that played last time and were not met: a chance to fall silent.
  for (auto& [node, held] : previous)
    if (held->getParent() == this) tell(node);
  // Includes leftovers that still reported playing, so the next pass tells them again.
  m_tCurEnvObstacle = std::move(now);
}

}  // namespace worldmap
