/*
 * Moves the app from scene to scene, one change at a time. While delayEnterScene_ holds a queue a
 * change is running, and EnterScene only appends to it; otherwise it picks a path by rootScene_,
 * upScene_ and the two registration maps. The paths that start a change open the queue first and
 * arrange for TriggerDelayEnterScene to be called at its end, which replays the queue on a later
 * frame. An entry made while no root scene is known skips all this and shows its view directly.
 * The state is static, so it lasts until Reset clears it.
 */
#include "packages/mvc/scenestack.hpp"

#include <memory>

#include "app/controls/common/eventhandler.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/common/viewstack.hpp"
#include "core/log.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace app {
namespace {

// Identifies one change, so that a late trigger of an earlier change does
// not end a later one.
std::uint64_t changeGeneration = 0;

MyApp& theApp() {
  if (!AppStatic) core::raise("SceneStack: no app object");
  return *AppStatic;
}

// Runs fn once, on the next frame. The frame count guards it: an entry
// added from an update slot (an action's end) can otherwise run later in
// the same frame.
void nextFrame(std::function<void()> fn) {
  auto& director = engine::Director::instance();
  // The id is known only after schedule returns, so the callback reads it through shared storage.
  auto id = std::make_shared<engine::Scheduler::Id>(0);
  const std::uint64_t frame = director.frameCount();
  *id = director.scheduler().schedule(
      [id, frame, fn = std::move(fn)](float) {
        auto& d = engine::Director::instance();
        if (d.frameCount() == frame) return;
        // Unscheduled before fn runs, so an fn that throws is not called again on the next frame.
        d.scheduler().unschedule(*id);
        fn();
      },
      0);
}

// A handler that runs its work only the first time the event comes.
std::function<void()> once(std::function<void()> fn) {
  // Shared, because copies of a std::function have to see the same flag.
  auto fired = std::make_shared<bool>(false);
  return [fired, fn = std::move(fn)] {
    if (*fired) return;
    *fired = true;
    fn();
  };
}

}  // namespace

void SceneStack::RegisterRootScene(const std::string& scene, const std::string& transitionView) {
  rootSceneMap_[scene] = transitionView;
}

void SceneStack::RegisterUpScene(const std::string& scene, const std::string& transitionView) {
  upSceneMap_[scene] = transitionView;
}

void SceneStack::install() {
  if (AppStatic)
    AppStatic->setSceneEntry(
        [](std::string_view name, core::Args args) { return core::Value(EnterScene(std::string(name), args)); });
  ViewStack::setPopToRoot([] { PopToRoot(); });
}

core::Ref<ViewBase> SceneStack::EnterScene(const std::string& name, core::Args args) {
  if (delayEnterScene_) {
    // The arguments are copied into the entry because the caller's span may be gone when the queue
    // is replayed.
    delayEnterScene_->push_back({name, std::vector<core::Value>(args.begin(), args.end())});
    return nullptr;
  }
  MyApp& app = theApp();
  app.preEnterScene();
  auto& director = engine::Director::instance();

  // Entering an unregistered scene here leaves rootScene_ empty, so the next entry also shows
  // directly; the first registered root scene ends this.
  if (rootScene_.empty()) {
    core::Ref<ViewBase> view = app.createView(name, args);
    view->showWithScene();
    if (isRootScene(name)) {
      rootScene_ = name;
      upScene_.clear();
    } else {
      upScene_ = name;
    }
    EventHandler::Execute("scenestack_EnterScene");
    return view;
  }

  auto& textures = engine::assets::TextureCache::instance();
  textures.removeUnusedTextures();
  core::printInfo("EnterScene %s textureCacheInfo : %s", name.c_str(), textures.getCachedTextureInfo().c_str());

  core::Ref<ViewBase> view;
  try {
    if (auto root = rootSceneMap_.find(name); root != rootSceneMap_.end()) {
      core::Ref<engine::Node> out;
      if (!upScene_.empty()) {
        director.popToRootScene();
        upScene_.clear();
        // out keeps the root node referenced through the transition call after rootSceneNode_ lets
        // go of it.
        out = rootSceneNode_;
        rootSceneNode_ = nullptr;
      }
      // The queue opens before the transition is built, so an entry made meanwhile waits for its
      // turn.
      startChange();
      TransitionUtil::realTransitionScene(false, TriggerDelayEnterScene, root->second, name, args, out.get());
      rootScene_ = name;
    } else if (upScene_.empty()) {
      engine::Node* running = director.getRunningScene();
      if (auto up = upSceneMap_.find(name); up != upSceneMap_.end()) {
        startChange();
        rootSceneNode_ = core::Ref<engine::Node>(running);
        TransitionUtil::realTransitionScene(true, TriggerDelayEnterScene, up->second, name, args);
      } else {
        if (running) ClearScene(*running);
        auto scene = engine::Node::create();
        scene->setName(name);
        startChange();
        // Added before pushScene so that the Enter event of this push is caught.
        scene->addHandler(engine::Node::Event::Enter, once(TriggerDelayEnterScene));
        view = app.createView(name, args);
        scene->addChild(view);
        rootSceneNode_ = core::Ref<engine::Node>(running);
        director.pushScene(scene);
      }
      upScene_ = name;
    } else {
      if (auto up = upSceneMap_.find(name); up != upSceneMap_.end()) {
        startChange();
        TransitionUtil::realTransitionScene(false, TriggerDelayEnterScene, up->second, name, args);
      } else {
        startChange();
        if (engine::Node* running = director.getRunningScene())
          running->addHandler(engine::Node::Event::Cleanup, once(TriggerDelayEnterScene));
        view = app.createView(name, args);
        view->showWithScene();
      }
      upScene_ = name;
    }
  } catch (...) {
    endChangeOnError();
    throw;
  }
  EventHandler::Execute("scenestack_EnterScene");
  return view;
}

void SceneStack::endChangeOnError() {
  // A change that failed to start would otherwise hold every later entry
  // in the queue for good; what got queued meanwhile is replayed.
  if (delayEnterScene_) TriggerDelayEnterScene();
}

void SceneStack::PopToRoot() {
  if (upScene_.empty()) return;
  engine::Director::instance().popToRootScene();
  upScene_.clear();
  rootSceneNode_ = nullptr;
}

void SceneStack::ClearScene(engine::Node& scene) {
  // A copy with references, since removeChild changes the scene's own list during the loop.
  std::vector<core::Ref<engine::Node>> children = scene.getChildren();
  for (const auto& child : children) {
    auto* view = dynamic_cast<ViewBase*>(child.get());
    if (!view || view->getName().empty() || view->getName() == rootScene_) continue;
    core::printInfo("clear view %s", view->getName().c_str());
    scene.removeChild(view, true);
  }
}

void SceneStack::TriggerDelayEnterScene() {
  const std::uint64_t generation = changeGeneration;
  nextFrame([generation] {
    // Stops when a Reset has raised the number since, or when an earlier trigger has already taken
    // the queue.
    if (!delayEnterScene_ || generation != changeGeneration) return;
    std::vector<Entry> queue = std::move(*delayEnterScene_);
    // Closed before the replay, or EnterScene would only queue the entries again. With A, B and C
    // queued, an A that starts a new change leaves B and C to be queued behind it for the next
    // replay.
    delayEnterScene_.reset();
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const Entry& e = queue[i];
      // One failing entry does not lose the ones behind it.
      core::guarded([&] { EnterScene(e.name, core::Args(e.args)); });
    }
  });
}

void SceneStack::Reset() {
  rootSceneMap_.clear();
  upSceneMap_.clear();
  rootScene_.clear();
  upScene_.clear();
  delayEnterScene_.reset();
  rootSceneNode_ = nullptr;
  ++changeGeneration;
}

// Listed during static initialisation; the constant itself is not read.
[[maybe_unused]] const bool kResetListed = addStaticReset("SceneStack", &SceneStack::Reset);

}  // namespace app
