// The tap cursor of the world map: a skeleton loaded in the background
// that plays "TapNor", "TapErr" or "TapObj" where the player tapped.

#include "app/views/worldmap/scene/mapscene.hpp"
#include "app/views/worldmap/scene/skeletonload.hpp"

namespace worldmap {

void MapScene::loadCursor() {
  // The scene is held until the item is in; a scene that has left by then
  // gets its cursor in its detached map node.
  loadSkeleton(kCursorSkeleton, core::Ref<core::Object>(this), [this](core::Ref<engine::skeleton::SkeletonNode> node) {
    if (!node || !m_nodeMap) return;
    cursor_ = node;
    cursor_->setVisible(false);
    m_nodeMap->addChild(cursor_, kCursorZOrder);
  });
}

void MapScene::ShowCursor(pathgrid::Vector2f at, const std::string& animation, bool loop) {
  if (!cursor_) return;
  cursorShown_ = CursorState{at, animation};
  cursor_->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  cursor_->setVisible(true);
  cursor_->setAnimation(0, animation, loop);
  cursor_->setCompleteListener(nullptr);
  if (loop) return;
  cursor_->setCompleteListener([this](const engine::skeleton::TrackEntry&) {
    cursor_->setCompleteListener(nullptr);
    HideCursor();
  });
}

void MapScene::HideCursor() {
  cursorShown_.reset();
  if (!cursor_) return;
  cursor_->clearTracks();
  cursor_->setVisible(false);
}

}  // namespace worldmap
