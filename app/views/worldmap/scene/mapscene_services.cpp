// The world map's services to guides and map objects: the target marker
// and the reset after a server move.

#include "app/views/worldmap/scene/mapscene.hpp"

namespace worldmap {

void MapScene::SetPlayerTarget(std::optional<pathgrid::Vector2f> fromTop) {
  if (!ground_) return;
  if (fromTop) fromTop->y = m_tMapConfig->height - fromTop->y;
  ground_->SetPlayerTarget(fromTop);
}

std::optional<pathgrid::Vector2f> MapScene::GetPlayerTarget() const {
  return ground_ ? ground_->GetPlayerTarget() : std::nullopt;
}

void MapScene::ResetPlayerPos() {
  if (ground_) ground_->ResetPlayerPos(m_nMapId);
}

}  // namespace worldmap
