#pragma once
// One picture of every scene the client enters (--shots), once the doors
// of the scene change have opened and it has settled, named after the view
// the scene was made for.

#include <filesystem>
#include <string>

#include "core/host.hpp"
#include "engine/node.hpp"
#include "engine/render/scene_renderer.hpp"

namespace client {

// Frames a scene is drawn, once no doors cover it, before its picture is
// taken: layouts settle meanwhile.
constexpr int kShotSettleFrames = 10;

// The name a scene's picture gets: its first named view's, else its own,
// else "scene"; characters outside [A-Za-z0-9._-] become '_'.
std::string sceneName(const engine::Node& scene);

class SceneShots {
 public:
  explicit SceneShots(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // After a frame was drawn, before it is shown: whether the frame's
  // picture is due (then save takes it).
  bool due(engine::Node* running);
  void save(const engine::Node& running, engine::render::Renderer& renderer);
  // Both at once, for a frame drawn as shown.
  void drawn(engine::Node* running, engine::render::Renderer& renderer) {
    if (due(running)) save(*running, renderer);
  }
  bool failed() const { return failed_; }

 private:
  std::filesystem::path folder_;
  core::Ref<engine::Node> scene_;
  int frames_ = 0;
  int sequence_ = 0;
  bool failed_ = false;
};

}  // namespace client
