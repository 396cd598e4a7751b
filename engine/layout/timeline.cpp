/*
 * Turns elapsed time into playhead movement over a layout's keyframed tracks. step gathers time
 * into whole frames and walks them through enter, which runs the callbacks, while apply writes the
 * track values for one frame, looking the nodes up anew through base and resolve. The description
 * behind data_ is read-only and shared between clones; range, playhead and flags belong to one
 * timeline. Callbacks may play, jump or stop in the middle of a step, so those calls raise
 * generation_, and enter gives up once it sees a different number.
 */
#include "engine/layout/timeline.hpp"

#include <algorithm>
#include <cmath>

#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/layout/node_types.hpp"
#include "engine/node.hpp"

namespace engine::layout {

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rounds halves up: 0 to 255 at t 0.5 gives 127.5 and so 128. The clamp comes before the cast
// because t outside 0..1 could leave the range of a byte.
std::uint8_t lerpByte(double a, double b, float t) {
  const double v = a + (b - a) * static_cast<double>(t);
  return static_cast<std::uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

}  // namespace

core::Ref<Timeline> Timeline::create(std::shared_ptr<const TimelineDesc> data, std::string file, std::string rootName) {
  // An empty description stands in for null, so the other methods read data_ without a check.
  if (!data) data = std::make_shared<TimelineDesc>();
  return core::Ref<Timeline>(new Timeline(std::move(data), std::move(file), std::move(rootName)));
}

Timeline::Timeline(std::shared_ptr<const TimelineDesc> data, std::string file, std::string rootName)
    : data_(std::move(data)), file_(std::move(file)), rootName_(std::move(rootName)) {
  end_ = data_->duration;
  // -1 matches no key index, so the first apply sets the image whatever key it lands on.
  lastImageKey_.assign(data_->tracks.size(), -1);
  reported_.assign(data_->tracks.size(), false);
}

// The copy takes the description and callbacks but not the range, playhead, play state or bound
// root.
core::Ref<Action> Timeline::clone() const {
  auto copy = create(data_, file_, rootName_);
  copy->frameEventFn_ = frameEventFn_;
  copy->lastFrameFn_ = lastFrameFn_;
  return copy;
}

void Timeline::bind(Node* root) {
  root_ = root;
  lastImageKey_.assign(data_->tracks.size(), -1);
  reported_.assign(data_->tracks.size(), false);
}

// Image keys and reports are reset because they describe the nodes of the previous target, and the
// new one may show other images or lack other nodes.
void Timeline::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  root_ = nullptr;
  lastImageKey_.assign(data_->tracks.size(), -1);
  reported_.assign(data_->tracks.size(), false);
}

Node* Timeline::base() const {
  // A running target wins over a bound root.
  if (!target_) return root_.get();
  // Run on a view, the layout's root is the view's child of the root's name.
  if (target_->getName() == rootName_) return target_;
  for (const auto& child : target_->getChildren())
    if (child->getName() == rootName_) return child.get();
  return target_;
}

// Walks the path one name at a time: "a/b" looks up "a" under from, then "b" under that. An empty
// path gives from itself.
Node* Timeline::resolve(Node* from, std::size_t index) {
  const std::string& path = data_->tracks[index].node;
  Node* at = from;
  std::size_t start = 0;
  while (at && !path.empty()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    at = childByName(*at, std::string_view(path).substr(start, end - start));
    if (end == path.size()) break;
    start = end + 1;
  }
  if (!at && !reported_[index]) {
    reported_[index] = true;
    core::printError("%s: timeline track node \"%s\" not found under \"%s\"", file_.c_str(), path.c_str(),
                     from->getName().c_str());
  }
  return at;
}

void Timeline::stop() {
  Action::stop();
  playing_ = false;
  enterPending_ = false;
  ++generation_;
}

bool Timeline::isAnimationInfoExists(const std::string& name) const {
  for (const auto& a : data_->animations)
    if (a.name == name) return true;
  return false;
}

AnimationInfo Timeline::getAnimationInfo(const std::string& name) const {
  for (const auto& a : data_->animations)
    if (a.name == name) return a;
  return {};
}

const std::vector<AnimationInfo>& Timeline::animations() const { return data_->animations; }

int Timeline::clampFrame(int frame, const char* what) const {
  if (frame >= 0 && frame <= data_->duration) return frame;
  core::printError("%s: timeline %s frame %d is outside 0..%d", file_.c_str(), what, frame, data_->duration);
  return std::clamp(frame, 0, data_->duration);
}

bool Timeline::play(const std::string& animationName, bool loop) {
  for (const auto& a : data_->animations)
    if (a.name == animationName) {
      gotoFrameAndPlay(a.startIndex, a.endIndex, a.startIndex, loop);
      return true;
    }
  core::printError("%s: timeline has no animation \"%s\"", file_.c_str(), animationName.c_str());
  return false;
}

void Timeline::gotoFrameAndPlay(int startIndex, bool loop) {
  gotoFrameAndPlay(startIndex, data_->duration, startIndex, loop);
}

void Timeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
  gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

// Start and end are clamped and ordered before current is checked against them. With a duration of
// 60, a call for 50..90 at 95 plays 50..60 from frame 60.
void Timeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentIndex, bool loop) {
  int s = clampFrame(startIndex, "start");
  int e = clampFrame(endIndex, "end");
  if (s > e) {
    core::printError("%s: timeline start frame %d is after end frame %d", file_.c_str(), s, e);
    std::swap(s, e);
  }
  int c = currentIndex;
  if (c < s || c > e) {
    core::printError("%s: timeline frame %d is outside the range %d..%d", file_.c_str(), c, s, e);
    c = std::clamp(c, s, e);
  }
  start_ = s;
  end_ = e;
  current_ = c;
  loop_ = loop;
  playing_ = true;
  paused_ = false;
  // The nodes show the first frame at once through apply, but its callbacks wait for the next
  // step, so none run inside the play call.
  enterPending_ = true;
  frameTime_ = 0;
  ++generation_;
  apply(current_);
}

void Timeline::gotoFrameAndStop(int index) {
  current_ = clampFrame(index, "stop");
  playing_ = false;
  enterPending_ = false;
  frameTime_ = 0;
  ++generation_;
  apply(current_);
}

void Timeline::pause() { paused_ = true; }

void Timeline::resume() { paused_ = false; }

bool Timeline::enter(int frame) {
  const std::uint64_t gen = generation_;
  // Needs the events sorted by frame; the probe's other fields play no part in the comparison.
  const auto range = std::equal_range(data_->events.begin(), data_->events.end(), FrameEvent{frame, {}},
                                      [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
  const bool atEnd = frame == end_;
  // Callbacks see the nodes as the frame shows them.
  if (range.first != range.second || atEnd) apply(frame);
  for (auto it = range.first; it != range.second; ++it) {
    if (frameEventFn_) {
      FrameEventFn fn = frameEventFn_;  // the callback may replace itself
      // A copy keeps the callback's argument independent of the shared list.
      const FrameEvent event = *it;
      core::guarded([&] { fn(event); });
    }
    if (generation_ != gen) return false;
  }
  if (atEnd) {
    // Cleared before the callback, so that a play started there is not switched off afterwards.
    if (!loop_) playing_ = false;
    if (lastFrameFn_) {
      LastFrameFn fn = lastFrameFn_;
      core::guarded([&] { fn(); });
    }
    if (generation_ != gen) return false;
  }
  return true;
}

void Timeline::step(float dt) {
  if (!playing_ || paused_) return;
  // The negated test also rejects NaN, which would otherwise stay in frameTime_ for good.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  core::Ref<Timeline> keep(this);  // a callback may remove the node and its actions
  if (enterPending_) {
    enterPending_ = false;
    if (!enter(current_)) return;
    if (!playing_ || paused_) return;
  }
  frameTime_ += static_cast<double>(dt) * data_->frameRate;
  // The small allowance counts 0.9999999 gathered frames as one, so rounding does not delay a
  // frame; the max below then drops the slightly negative rest.
  const double whole = std::floor(frameTime_ + 1e-6);
  frameTime_ = std::max(0.0, frameTime_ - whole);
  if (whole < 1) return;
  // Both ends count: 10..19 is 10 frames. start_ <= end_ keeps this at least 1, so the modulo
  // below is defined.
  const long long length = static_cast<long long>(end_) - start_ + 1;
  // A huge step plays at most one whole pass plus the rest, so a stalled
  // frame cannot fire events for minutes.
  long long n = whole > 4e15 ? 4'000'000'000'000'000LL : static_cast<long long>(whole);
  // Keeps the landing frame: with a length of 10, 57 frames become 10 + 7 = 17, which end on the
  // same frame.
  if (loop_ && n > 2 * length) n = length + n % length;
  // Stops at the end frame: from 58 with end 60, 5 frames become 2.
  if (!loop_) n = std::min<long long>(n, end_ - current_);
  for (long long i = 0; i < n; ++i) {
    current_ = current_ < end_ ? current_ + 1 : start_;
    // Returns without the final apply, since a play or jump made in the callback has already shown
    // its own frame.
    if (!enter(current_)) return;
    if (!playing_ || paused_) break;
  }
  // enter applies only frames with events or the end frame, so the resting frame is shown here.
  apply(current_);
}

// Each track needs at least one key, sorted by frame.
void Timeline::apply(int frame) {
  Node* from = base();
  if (!from) return;
  for (std::size_t index = 0; index < data_->tracks.size(); ++index) {
    const Track& track = data_->tracks[index];
    Node* target = resolve(from, index);
    if (!target) continue;
    const auto& keys = track.keys;
    // The last key at or before frame; before the first key, the first.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame, [](int f, const Keyframe& k) { return f < k.frame; });
    // With keys at 0, 10 and 20, frame 15 gives i = 1 and t = 5/10 before easing.
    const std::size_t i = next == keys.begin() ? 0 : static_cast<std::size_t>(next - keys.begin() - 1);
    const Keyframe& k0 = keys[i];
    // False before the first key, on a key and after the last, where k0's value holds. Of keys
    // sharing a frame the last is chosen, so the division below is never by zero.
    const bool between = i + 1 < keys.size() && frame > k0.frame;
    float t = 0;
    if (between) {
      const Keyframe& k1 = keys[i + 1];
      t = ease(k0.ease, static_cast<float>(frame - k0.frame) / static_cast<float>(k1.frame - k0.frame));
    }
    const Keyframe& k1 = between ? keys[i + 1] : k0;
    Node& node = *target;
    switch (track.property) {
      case TrackProperty::Position:
        node.setPosition(lerp(k0.value.v.x, k1.value.v.x, t), lerp(k0.value.v.y, k1.value.v.y, t));
        break;
      case TrackProperty::Scale:
        node.setScale(lerp(k0.value.v.x, k1.value.v.x, t), lerp(k0.value.v.y, k1.value.v.y, t));
        break;
      case TrackProperty::Rotation:
        node.setRotation(lerp(static_cast<float>(k0.value.n), static_cast<float>(k1.value.n), t));
        break;
      case TrackProperty::Opacity: node.setOpacity(lerpByte(k0.value.n, k1.value.n, t)); break;
      case TrackProperty::Colour:
        node.setColor(Color3B{lerpByte(k0.value.c.r, k1.value.c.r, t), lerpByte(k0.value.c.g, k1.value.c.g, t),
                              lerpByte(k0.value.c.b, k1.value.c.b, t)});
        break;
      // Visibility cannot be blended, so the earlier key holds until the next is reached.
      case TrackProperty::Visible: node.setVisible(k0.value.b); break;
      case TrackProperty::SpriteFrame:
        if (lastImageKey_[index] != static_cast<int>(i)) {
          // Noted before loading, so a failing image is reported once per arrival on its key, not
          // on each apply.
          lastImageKey_[index] = static_cast<int>(i);
          const std::string error = showImage(node, k0.value.s);
          if (!error.empty()) core::printError("%s: timeline: %s", file_.c_str(), error.c_str());
        }
        break;
    }
  }
}

}  // namespace engine::layout
