#pragma once
// Drives the door transitions the scene stack starts: makes the transition
// view, lays the native transition scene over the outgoing scene, swaps in
// the incoming scene behind the closed view and finishes.

#include <functional>
#include <string>
#include <vector>

#include "core/value.hpp"
#include "native/transitionscene.hpp"

namespace app {

class TransitionUtil {
 public:
  // Enters the scene unless a transition is in progress, in which case the
  // entry is dropped ("current scene is over trans, skip"). The transition
  // view name plays no part: the scene's registered one is used.
  static void TransitionScene(const std::string& transitionView, const std::string& scene, core::Args args = {});
  // TransitionScene's guard, for an entry made through the scene entry
  // service (which would put it off until the transition ends): true, and
  // the skip logged, while a transition is in progress.
  static bool SkipWhileInTransition();
  // A top-level scene's back stack: emptied, then one entry that enters the
  // scene again through the door transition, so backing out of any screen
  // opened over it comes back to it.
  static void RootBackStackAt(const std::string& scene);
  // A top-level scene settled after its entry (out of the doors): the
  // quest's paused go-to resumes and the war tutorial watches again.
  static void ResumeAfterEntry();
  // outScene: the scene the transition lies on; null for the running one.
  static void realTransitionScene(bool push, std::function<void()> callback, const std::string& transitionView,
                                  const std::string& scene, core::Args args = {}, engine::Node* outScene = nullptr);
  static void setInScene(const std::string& scene, core::Args args = {});
  static void exitOutScene();
  static void finish();

  // The transition in progress, or null.
  static native::TransitionScene* current() { return current_.get(); }
  // Whether the outgoing scene of the latest transition is released by it.
  static bool releasesOutScene() { return releaseOut_; }
  static void Reset();

  // The operations above as data reaches them ("component"/"transUtil").
  static core::Value module();

  // The doors' one-shot callback for the next swap (TransDoor::transCallBack
  // names the same slot); here so code below the views can set it.
  static inline std::function<void()> doorCallBack;

 private:
  static inline core::Ref<native::TransitionScene> current_;
  static inline std::function<void()> callback_;
  static inline bool releaseOut_ = true;
};

// Provides "component"/"transUtil".
void registerTransitionUtil();

}  // namespace app
