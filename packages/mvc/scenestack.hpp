#pragma once
// Every scene is entered by name here. At most two levels run on the
// director's stack: one root scene (home city, world map, war map) and at
// most one scene above it. Registered root and upper scenes change behind
// their transition view (the doors); other scenes are pushed over the root,
// or replace the scene above it, plainly. Entries made while a change is
// under way are queued and replayed in order on the frame after it ends.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {

class SceneStack {
 public:
  static void RegisterRootScene(const std::string& scene, const std::string& transitionView);
  static void RegisterUpScene(const std::string& scene, const std::string& transitionView);

  // The view of a scene shown directly or plainly; nothing for a scene
  // entered through a transition or queued.
  static core::Ref<ViewBase> EnterScene(const std::string& name, core::Args args = {});
  // Leaves the scene above the root, when there is one.
  static void PopToRoot();
  // Removes, with cleanup, every view among the scene's children whose name
  // is not the root scene's.
  static void ClearScene(engine::Node& scene);
  // Replays the queue on the next frame.
  static void TriggerDelayEnterScene();

  static const std::string& rootScene() { return rootScene_; }
  static const std::string& upScene() { return upScene_; }
  // The login manager empties it on a return to the login scene, so the
  // next entry shows directly.
  static void setRootScene(std::string name) { rootScene_ = std::move(name); }
  static bool isChanging() { return delayEnterScene_.has_value(); }
  static std::size_t queuedCount() { return delayEnterScene_ ? delayEnterScene_->size() : 0; }
  static bool isRootScene(const std::string& name) { return rootSceneMap_.count(name) != 0; }
  static bool isUpScene(const std::string& name) { return upSceneMap_.count(name) != 0; }

  // Makes the app object enter scenes here; the client calls it right after
  // creating the app object.
  static void install();
  // Forgets every registration, the state and the queue (tests).
  static void Reset();

 private:
  struct Entry {
    std::string name;
    std::vector<core::Value> args;
  };
  static void startChange() { delayEnterScene_.emplace(); }
  static void endChangeOnError();

  static inline std::map<std::string, std::string> rootSceneMap_;
  static inline std::map<std::string, std::string> upSceneMap_;
  static inline std::string rootScene_;
  static inline std::string upScene_;
  static inline std::optional<std::vector<Entry>> delayEnterScene_;
  // The root scene's node while a scene runs above it: the scene that runs
  // again once the director has popped back to the root.
  static inline core::Ref<engine::Node> rootSceneNode_;
};

}  // namespace app
