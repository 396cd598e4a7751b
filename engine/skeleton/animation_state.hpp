#pragma once
// Plays animations on tracks: replace or queue by name, looped or once,
// cross-fades between the old and the new animation over a mix time, and
// reports start, complete (each pass), end and the animation's own events.
// Notifications are collected during a call and delivered at its end, so a
// listener may set or queue animations itself.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/skeleton/skeleton.hpp"

namespace engine::skeleton {

struct TrackEntry {
  const Animation* animation = nullptr;
  int track = 0;
  bool loop = false;
  // Queued: starts when the entry before it reaches this track time.
  float delay = 0;
  float trackTime = 0;  // seconds played; negative while a delay runs
  float mixTime = 0;
  float mixDuration = 0;
  std::shared_ptr<TrackEntry> mixingFrom;
  std::shared_ptr<TrackEntry> next;
  bool keysStarted = false;

  // Where in the animation the entry is now.
  float animationTime() const;
};

enum class EventType { Start, Complete, End, Event };

struct AnimationEvent {
  EventType type = EventType::Start;
  std::shared_ptr<const TrackEntry> entry;
  // Event only: the key's name and values.
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

class AnimationState {
 public:
  static constexpr int kMaxTracks = 16;
  using Listener = std::function<void(const AnimationEvent&)>;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  void setListener(Listener listener) { listener_ = std::move(listener); }

  // Replaces the track's animation (and drops what was queued on it). Null
  // when the skeleton has no such animation or the track is out of range;
  // a placeholder skeleton plays its first animation for any name.
  std::shared_ptr<TrackEntry> setAnimation(int track, std::string_view name, bool loop);
  // Plays after the last entry of the track: delay <= 0 starts it at that
  // entry's next completion (less the mix time, plus delay), a positive delay
  // that long after that entry's start. On an empty track it starts at once
  // (after delay).
  std::shared_ptr<TrackEntry> addAnimation(int track, std::string_view name, bool loop, float delay = 0);
  void clearTrack(int track);
  void clearTracks();
  std::shared_ptr<TrackEntry> getCurrent(int track) const;

  // Cross-fade seconds from one animation to another; the default is 0.
  void setMix(const std::string& from, const std::string& to, float duration);
  void setDefaultMix(float duration) { defaultMix_ = duration > 0 ? duration : 0; }
  float getMix(std::string_view from, std::string_view to) const;

  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  void update(float dt);
  // Poses the skeleton (its bones and slots must hold the setup pose, or
  // the pose of lower tracks).
  void apply(Skeleton& skeleton);

 private:
  const Animation* find(std::string_view name) const;
  std::shared_ptr<TrackEntry> makeEntry(int track, const Animation* animation, bool loop);
  void replace(int track, const std::shared_ptr<TrackEntry>& entry);
  void fireKeys(const std::shared_ptr<TrackEntry>& entry, float from, float to);
  void queue(EventType type, const std::shared_ptr<TrackEntry>& entry);
  void drain();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::map<std::pair<std::string, std::string>, float> mixes_;
  float defaultMix_ = 0;
  float timeScale_ = 1;
  Listener listener_;
  std::vector<AnimationEvent> pending_;
  bool draining_ = false;
  // Poses of the two sides of a cross-fade.
  std::vector<Bone> before_, mixFrom_;
  std::vector<Slot> slotsBefore_, slotsFrom_;
  std::vector<int> orderBefore_, orderFrom_;
};

// Poses the skeleton with the animation at that time (whole weight).
void applyAnimation(const Animation& animation, float time, Skeleton& skeleton);

}  // namespace engine::skeleton
