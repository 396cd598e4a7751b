#pragma once
// The timeline of a layout: keyframed tracks over the layout's nodes, named
// animations over frame ranges and frame events. A timeline is an action:
// run it on the layout's root (or on a node that holds the root as a direct
// child, such as a view), and the director's step drives it.
//
// Playback advances one frame per 1/frameRate seconds of stepped time. A
// frame is "entered" when the playhead arrives on it while playing, the
// first frame of a play included (on the first step after the play call);
// entering a frame fires its events in file order. Arriving on the end
// frame of the range calls the last-frame callback: once per pass when
// looping, after which the next frame is the range's start again; without
// looping playback stops there and the current frame stays the end frame.
// gotoFrameAndStop shows a frame without firing anything.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action.hpp"
#include "engine/layout/layout_desc.hpp"

namespace engine::layout {

class Timeline : public Action {
 public:
  using FrameEventFn = std::function<void(const FrameEvent& event)>;
  using LastFrameFn = std::function<void()>;

  // file: named in error lines; rootName: the name of the layout's root,
  // which binding looks for when the timeline runs on another node.
  static core::Ref<Timeline> create(std::shared_ptr<const TimelineDesc> data, std::string file, std::string rootName);

  // Ties the tracks to the nodes below root (root itself for the path "")
  // while the timeline does not run; running, it follows the node it runs
  // on. Paths are looked up as frames are shown, so a node removed from the
  // tree is never touched; a path that names no node is an error line once.
  void bind(Node* root);
  bool isBound() const { return root_ || target_; }

  // Plays a named animation; an unknown name is an error line and changes
  // nothing. Gives whether the animation exists.
  bool play(const std::string& animationName, bool loop);
  // From start to the timeline's last frame.
  void gotoFrameAndPlay(int startIndex, bool loop = true);
  void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
  // Over start..end, beginning at current.
  void gotoFrameAndPlay(int startIndex, int endIndex, int currentIndex, bool loop);
  // Shows the frame and stops playing.
  void gotoFrameAndStop(int index);
  // Holds playback where it is / lets it go on.
  void pause();
  void resume();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isLooping() const { return loop_; }

  int getCurrentFrame() const { return current_; }
  int getStartFrame() const { return start_; }
  int getEndFrame() const { return end_; }
  // The timeline's last frame (frames run 0 .. duration).
  int getDuration() const { return data_ ? data_->duration : 0; }
  double getFrameRate() const { return data_ ? data_->frameRate : 60; }

  bool isAnimationInfoExists(const std::string& name) const;
  // The range of a named animation; an empty name and range when absent.
  AnimationInfo getAnimationInfo(const std::string& name) const;
  const std::vector<AnimationInfo>& animations() const;

  void setFrameEventCallFunc(FrameEventFn fn) { frameEventFn_ = std::move(fn); }
  void clearFrameEventCallFunc() { frameEventFn_ = nullptr; }
  void setLastFrameCallFunc(LastFrameFn fn) { lastFrameFn_ = std::move(fn); }
  void clearLastFrameCallFunc() { lastFrameFn_ = nullptr; }

  // Action. The timeline never finishes by itself: it stays on its node.
  core::Ref<Action> clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return false; }

 private:
  Timeline(std::shared_ptr<const TimelineDesc> data, std::string file, std::string rootName);
  int clampFrame(int frame, const char* what) const;
  void apply(int frame);
  // Enters frame: events, then the end check. False when a callback started
  // another play, which ends the step.
  bool enter(int frame);

  // The layout's root: the node run on, or its child of the root's name.
  Node* base() const;
  Node* resolve(Node* base, std::size_t track);

  std::shared_ptr<const TimelineDesc> data_;
  std::string file_;
  std::string rootName_;
  // Held only while not running: running, the action manager holds the
  // timeline for its node, and a reference back would keep both alive.
  core::Ref<Node> root_;
  std::vector<int> lastImageKey_;  // per track: the sprite-frame key shown last
  std::vector<bool> reported_;     // per track: its missing node was reported
  int start_ = 0, end_ = 0, current_ = 0;
  bool loop_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool enterPending_ = false;     // the play's first frame has not been entered yet
  double frameTime_ = 0;          // frames gathered towards the next one
  std::uint64_t generation_ = 0;  // bumped by every play, jump and stop
  FrameEventFn frameEventFn_;
  LastFrameFn lastFrameFn_;
};

}  // namespace engine::layout
