/*
 * Runs one scene transition at a time around the shared current_ pointer. realTransitionScene
 * builds the transition view, wraps it in a native transition scene, stores that in current_ and
 * starts it. setInScene, exitOutScene and finish then act on the stored transition and do nothing
 * when there is none. The cleanup of the transition view ends the cycle: it empties current_ and
 * runs the stored callback. The module at the end offers the same operations to data.
 */
#include "packages/mvc/transitionutil.hpp"

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/common/viewstack.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/scenestack.hpp"

namespace app {
namespace {

// The tutorial is optional here: without a guide manager nothing pauses.
void pauseGuide(engine::Node& boundTo) { app::pauseTutorial(true, "transition", &boundTo); }

MyApp& theApp() {
  if (!AppStatic) core::raise("TransitionUtil: no app object");
  return *AppStatic;
}

}  // namespace

void TransitionUtil::RootBackStackAt(const std::string& scene) {
  while (ViewStack::size() > 0) ViewStack::popView();
  // The lambda holds its own copy of the scene name, since the stack entry outlives this call.
  ViewStack::pushView(core::function([scene](core::Args) { TransitionScene("base.trans.transdoor", scene); }));
}

void TransitionUtil::ResumeAfterEntry() {
  if (!AppStatic) return;
  if (app::QuestResume* quest = app::questResume()) quest->resumeGoTo();
  if (app::WarTutorial* war = app::warTutorial()) war->watchOver();
}

bool TransitionUtil::SkipWhileInTransition() {
  if (!current_) return false;
  core::printInfo("current scene is over trans, skip");
  return true;
}

void TransitionUtil::TransitionScene(const std::string& transitionView, const std::string& scene, core::Args args) {
  (void)transitionView;
  if (SkipWhileInTransition()) return;
  SceneStack::EnterScene(scene, args);
}

void TransitionUtil::realTransitionScene(bool push, std::function<void()> callback, const std::string& transitionView,
                                         const std::string& scene, core::Args args, engine::Node* outScene) {
  // The transition view gets the incoming scene's name ahead of the scene's own arguments: scene
  // "s" with (1, 2) arrives as ("s", 1, 2).
  std::vector<core::Value> viewArgs;
  viewArgs.reserve(args.size() + 1);
  viewArgs.emplace_back(scene);
  viewArgs.insert(viewArgs.end(), args.begin(), args.end());
  core::Ref<ViewBase> view = theApp().createView(transitionView, core::Args(viewArgs));

  engine::Node* out = outScene ? outScene : engine::Director::instance().getRunningScene();
  if (!out) core::raise("TransitionUtil:realTransitionScene() - no scene to leave");
  core::Ref<native::TransitionScene> trans = native::TransitionScene::create();
  trans->addChild(view);
  // Set before start, so an entry attempted from here on is already skipped by
  // SkipWhileInTransition.
  current_ = trans;
  callback_ = std::move(callback);
  pauseGuide(*trans);
  // current_ is emptied first, so the callback may itself enter a scene without being skipped. It
  // runs from a copy because a transition started inside it assigns callback_ anew.
  view->addHandler(engine::Node::Event::Cleanup, [] {
    current_ = nullptr;
    if (auto cb = callback_) cb();
  });
  trans->start(*out, push);
  releaseOut_ = !push;
}

void TransitionUtil::setInScene(const std::string& scene, core::Args args) {
  if (!current_) return;
  core::Ref<ViewBase> view = theApp().createView(scene, args);
  auto node = engine::Node::create();
  node->setName(view->getName());
  node->addChild(view);
  current_->setInScene(node);
}

void TransitionUtil::exitOutScene() {
  if (!current_) return;
  // Only a pushed transition clears the outgoing scene through SceneStack, and does so before the
  // native exit step.
  if (current_->isPush())
    if (engine::Node* out = current_->getOutScene()) SceneStack::ClearScene(*out);
  current_->exitOutScene();
}

void TransitionUtil::finish() {
  // The temporary reference keeps the transition scene alive through finish, even if the view's
  // cleanup handler empties current_ meanwhile.
  if (current_) core::Ref<native::TransitionScene>(current_)->finish();
}

void TransitionUtil::Reset() {
  current_ = nullptr;
  callback_ = nullptr;
  releaseOut_ = true;
}

[[maybe_unused]] const bool kResetListed = addStaticReset("TransitionUtil", &TransitionUtil::Reset);

core::Value TransitionUtil::module() {
  static core::Ref<ServiceModule> m = [] {
    auto mod = ServiceModule::create("transUtil");
    mod->method("TransitionScene",
                core::function([](core::Args a) { TransitionScene(textArg(a, 0), textArg(a, 1), argsFrom(a, 2)); }))
        .method("realTransitionScene", core::function([](core::Args a) {
                  // A nil second argument leaves done empty, which the cleanup handler tests for
                  // before calling.
                  std::function<void()> done;
                  if (!core::arg(a, 1).isNil()) {
                    core::Ref<core::Callable> fn = callableArg(a, 1, "realTransitionScene");
                    done = [fn] { fn->call({}); };
                  }
                  realTransitionScene(core::arg(a, 0).truthy(), std::move(done), textArg(a, 2), textArg(a, 3),
                                      argsFrom(a, 4));
                }))
        .method("setInScene", core::function([](core::Args a) { setInScene(textArg(a, 0), argsFrom(a, 1)); }))
        .method("exitOutScene", core::function([](core::Args) { exitOutScene(); }))
        .method("finish", core::function([](core::Args) { finish(); }));
    return mod;
  }();
  return core::Value(m);
}

void registerTransitionUtil() { ServiceCatalog::instance().provide("component", "transUtil", TransitionUtil::module); }

}  // namespace app
