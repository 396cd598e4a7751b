/*
 * Advances animations along tracks and turns their keys into bone, slot and draw-order poses. The
 * update step moves track times, collects event keys and promotes queued entries; apply then reads
 * those times and writes the skeleton without changing playback. A track holds one current entry,
 * which owns the entry it is fading from and the head of its queue. Notices gather in pending_ and
 * drain hands them to the listener last, once the tracks are consistent again. Tracks are applied
 * in index order, so a higher one writes over the pose left by lower ones.
 */
#include "engine/skeleton/animation_state.hpp"

#include <algorithm>
#include <cmath>

namespace engine::skeleton {

namespace {

// Passes reported in one update at most: a tiny loop and a huge step must
// not stall the frame.
constexpr int kMaxPasses = 64;

// fmod keeps the sign, so one correction is enough to land within -180 to 180. Turning from 170 to
// -170 is a difference of -340, which becomes 20, the short way round.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Index of the last key at or before time, -1 when time is before the first.
template <class Keys>
int keyAt(const Keys& keys, float time) {
  // Finds the first key later than time and steps back one, so keys must be sorted by time. With
  // keys at 0, 1 and 2, time 1 gives index 1; of several keys at the same time the last one wins.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

template <class Key>
float percentBetween(const Key& k0, const Key& k1, float time) {
  const float span = k1.time - k0.time;
  // Keys with no time between them count as fully passed, which also avoids a division by zero.
  // The curve then reshapes this linear share.
  const float p = span > 0 ? std::clamp((time - k0.time) / span, 0.0f, 1.0f) : 1.0f;
  return k0.curve.apply(p);
}

}  // namespace

float TrackEntry::animationTime() const {
  const float duration = animation ? animation->duration : 0;
  const float t = std::max(trackTime, 0.0f);
  // Tested before the loop case because fmod by zero gives NaN. With a duration of 2 and a track
  // time of 5, a loop is at 1 and a single play holds at 2; a loop at exactly 2 is back at 0.
  if (duration <= 0) return 0;
  if (loop) return std::fmod(t, duration);
  return std::min(t, duration);
}

// Values are assigned from the setup pose, not added up, so applying the same time twice gives the
// same pose. Anything whose first key is still ahead keeps the value it came with, which lets
// lower tracks show through.
void applyAnimation(const Animation& anim, float time, Skeleton& skeleton) {
  const SkeletonData& data = skeleton.data();
  auto& bones = skeleton.bones();
  for (const BoneTimeline& tl : anim.bones) {
    const int i = keyAt(tl.keys, time);
    if (i < 0) continue;
    const auto& k0 = tl.keys[static_cast<std::size_t>(i)];
    float a = k0.a, b = k0.b;
    // After the last key there is nothing to blend towards, so its values hold.
    if (static_cast<std::size_t>(i) + 1 < tl.keys.size()) {
      const auto& k1 = tl.keys[static_cast<std::size_t>(i) + 1];
      const float p = percentBetween(k0, k1, time);
      if (tl.type == BoneTimeline::Rotate)
        a = k0.a + wrapDegrees(k1.a - k0.a) * p;
      else
        a = k0.a + (k1.a - k0.a) * p;
      b = k0.b + (k1.b - k0.b) * p;
    }
    Bone& bone = bones[static_cast<std::size_t>(tl.bone)];
    const BoneData& setup = data.bones[static_cast<std::size_t>(tl.bone)];
    switch (tl.type) {
      case BoneTimeline::Rotate: bone.rotation = setup.rotation + a; break;
      case BoneTimeline::Translate:
        bone.x = setup.x + a;
        bone.y = setup.y + b;
        break;
      case BoneTimeline::Scale:
        // Scale keys multiply the setup value, so a key of 1 leaves it unchanged; the other types
        // add, and their neutral key is 0.
        bone.scaleX = setup.scaleX * a;
        bone.scaleY = setup.scaleY * b;
        break;
      case BoneTimeline::Shear:
        bone.shearX = setup.shearX + a;
        bone.shearY = setup.shearY + b;
        break;
    }
  }
  auto& slots = skeleton.slots();
  for (const ColourTimeline& tl : anim.colours) {
    const int i = keyAt(tl.keys, time);
    if (i < 0) continue;
    const auto& k0 = tl.keys[static_cast<std::size_t>(i)];
    Colour c = k0.colour;
    if (static_cast<std::size_t>(i) + 1 < tl.keys.size()) {
      const auto& k1 = tl.keys[static_cast<std::size_t>(i) + 1];
      const float p = percentBetween(k0, k1, time);
      c.r += (k1.colour.r - c.r) * p;
      c.g += (k1.colour.g - c.g) * p;
      c.b += (k1.colour.b - c.b) * p;
      c.a += (k1.colour.a - c.a) * p;
    }
    slots[static_cast<std::size_t>(tl.slot)].colour = c;
  }
  for (const AttachmentTimeline& tl : anim.attachments) {
    const int i = keyAt(tl.keys, time);
    if (i < 0) continue;
    // Stepped, not blended: the key's attachment holds until the next key is reached.
    slots[static_cast<std::size_t>(tl.slot)].attachment = tl.keys[static_cast<std::size_t>(i)].attachment;
  }
  if (!anim.drawOrder.empty()) {
    const int i = keyAt(anim.drawOrder, time);
    if (i >= 0) {
      const auto& order = anim.drawOrder[static_cast<std::size_t>(i)].order;
      auto& out = skeleton.drawOrder();
      // An empty order means the plain one, with slot s in place s. An order of a different length
      // is ignored, so the list keeps its size.
      if (order.empty()) {
        for (std::size_t s = 0; s < out.size(); ++s) out[s] = static_cast<int>(s);
      } else if (order.size() == out.size()) {
        out = order;
      }
    }
  }
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

const Animation* AnimationState::find(std::string_view name) const {
  // data_ is used unchecked here and in fireKeys, so the state must be built with non-null data.
  if (const Animation* a = data_->findAnimation(name)) return a;
  if (data_->placeholder && !data_->animations.empty()) return &data_->animations.front();
  return nullptr;
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, const Animation* animation, bool loop) {
  auto e = std::make_shared<TrackEntry>();
  e->animation = animation;
  e->track = track;
  e->loop = loop;
  return e;
}

void AnimationState::setMix(const std::string& from, const std::string& to, float duration) {
  // Negative and NaN durations are stored as 0. A stored 0 still overrides the default mix for
  // this pair, since getMix falls back only when the pair is absent.
  mixes_[{from, to}] = duration > 0 ? duration : 0;
}

float AnimationState::getMix(std::string_view from, std::string_view to) const {
  auto it = mixes_.find({std::string(from), std::string(to)});
  return it == mixes_.end() ? defaultMix_ : it->second;
}

// The old entry ends; the new one fades in over it when a mix time is set.
void AnimationState::replace(int track, const std::shared_ptr<TrackEntry>& entry) {
  auto& slot = tracks_[static_cast<std::size_t>(track)];
  if (slot) {
    std::shared_ptr<TrackEntry> old = slot;
    // The old entry lets go of its queue and of its own fade. At most one older entry is therefore
    // kept alive per track, however often a fade is interrupted, and when update promotes a queued
    // entry the rest of the queue lives on in that entry's next.
    old->next = nullptr;
    old->mixingFrom = nullptr;
    queue(EventType::End, old);
    if (entry->mixDuration > 0) entry->mixingFrom = old;
  }
  slot = entry;
  queue(EventType::Start, entry);
}

std::shared_ptr<TrackEntry> AnimationState::setAnimation(int track, std::string_view name, bool loop) {
  if (track < 0 || track >= kMaxTracks) return nullptr;
  const Animation* anim = find(name);
  if (!anim) return nullptr;
  if (tracks_.size() <= static_cast<std::size_t>(track)) tracks_.resize(static_cast<std::size_t>(track) + 1);
  auto entry = makeEntry(track, anim, loop);
  // The mix time must be set before replace, which reads it to decide whether the old entry is
  // kept for a fade.
  if (const auto& cur = tracks_[static_cast<std::size_t>(track)])
    entry->mixDuration = getMix(cur->animation->name, anim->name);
  replace(track, entry);
  drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
  if (track < 0 || track >= kMaxTracks) return nullptr;
  const Animation* anim = find(name);
  if (!anim) return nullptr;
  if (tracks_.size() <= static_cast<std::size_t>(track)) tracks_.resize(static_cast<std::size_t>(track) + 1);
  auto entry = makeEntry(track, anim, loop);
  auto& cur = tracks_[static_cast<std::size_t>(track)];
  if (!cur) {
    // Time starts below zero and counts up: with a delay of 0.5 it begins at -0.5, and until it
    // reaches 0 apply skips the track and fireKeys reports nothing.
    entry->trackTime = -std::max(delay, 0.0f);
    replace(track, entry);
    drain();
    return entry;
  }
  TrackEntry* last = cur.get();
  while (last->next) last = last->next.get();
  entry->mixDuration = getMix(last->animation->name, anim->name);
  // Turns a relative delay into a track time of the entry before. For a 2 second loop already
  // played for 5 seconds, the next completion is 2 * (1 + 2) = 6, and a mix of 0.25 brings the
  // start to 5.75 so that the fade ends with the pass. Entries still waiting in the queue count as
  // played for 0 seconds.
  if (delay <= 0) {
    const float duration = last->animation->duration;
    const float played = last == cur.get() ? std::max(last->trackTime, 0.0f) : 0.0f;
    if (duration > 0) {
      if (last->loop)
        delay += duration * (1 + std::floor(played / duration));
      else
        delay += std::max(duration, played);
    } else {
      delay += played;
    }
    delay -= entry->mixDuration;
  }
  entry->delay = delay;
  last->next = entry;
  return entry;
}

void AnimationState::clearTrack(int track) {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
  auto& slot = tracks_[static_cast<std::size_t>(track)];
  if (!slot) return;
  std::shared_ptr<TrackEntry> old = std::move(slot);
  slot = nullptr;
  old->next = nullptr;
  old->mixingFrom = nullptr;
  queue(EventType::End, old);
  drain();
}

void AnimationState::clearTracks() {
  // The size is read on each round because clearTrack runs the listener, which may add tracks.
  for (std::size_t t = 0; t < tracks_.size(); ++t) clearTrack(static_cast<int>(t));
}

std::shared_ptr<TrackEntry> AnimationState::getCurrent(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(track)];
}

void AnimationState::queue(EventType type, const std::shared_ptr<TrackEntry>& entry) {
  AnimationEvent ev;
  ev.type = type;
  ev.entry = entry;
  pending_.push_back(std::move(ev));
}

// Keys passed on the way from one track time to the next, with a complete
// at the end of every pass; each event key fires once per pass.
void AnimationState::fireKeys(const std::shared_ptr<TrackEntry>& shared, float from, float to) {
  if (to < 0) return;
  TrackEntry& entry = *shared;
  // True the first time the entry reaches 0 or later. It makes the range include its lower end, so
  // that a key at time 0 fires; afterwards the range is open below and no key fires twice.
  const bool fresh = !entry.keysStarted || from < 0;
  entry.keysStarted = true;
  const Animation& anim = *entry.animation;
  const float duration = anim.duration;
  auto events = [&](float lo, bool fromStart, float hi) {
    for (const EventKey& k : anim.events) {
      if ((fromStart || k.time > lo) && k.time <= hi) {
        AnimationEvent ev;
        ev.type = EventType::Event;
        ev.entry = shared;
        const EventData& d = data_->events[static_cast<std::size_t>(k.event)];
        ev.name = d.name;
        ev.intValue = k.intValue;
        ev.floatValue = k.floatValue;
        ev.stringValue = k.stringValue;
        pending_.push_back(std::move(ev));
      }
    }
  };
  if (duration <= 0) {
    if (fresh) {
      events(0, true, 0);
      queue(EventType::Complete, shared);
    }
    return;
  }
  if (!entry.loop) {
    events(from, fresh, std::min(to, duration));
    // Only the step that crosses the end completes: with a duration of 1, going from 0.9 to 1.1
    // does, from 1.1 to 1.3 does not.
    if ((fresh || from < duration) && to >= duration) queue(EventType::Complete, shared);
    return;
  }
  // Splits the step into passes. With a duration of 1, going from 0.8 to 2.3 gives p0 = 0 and p1 =
  // 2: keys after 0.8, a complete, one whole pass, a complete, then keys up to 0.3.
  double p0 = fresh ? 0 : std::floor(from / duration);
  const double p1 = std::floor(to / duration);
  float lo = fresh ? 0 : from - static_cast<float>(p0) * duration;
  bool fromStart = fresh;
  // Drops the oldest passes and keeps the latest ones. The partial first pass is among those
  // dropped, so the first one kept runs from its start.
  if (p1 - p0 > kMaxPasses) {
    p0 = p1 - kMaxPasses;
    fromStart = true;
  }
  for (double p = p0; p < p1; ++p) {
    events(lo, fromStart, duration);
    queue(EventType::Complete, shared);
    fromStart = true;
  }
  events(lo, fromStart, to - static_cast<float>(p1) * duration);
}

void AnimationState::update(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  dt *= timeScale_;
  // Checked again because the time scale may itself be negative, infinite or NaN; time then stands
  // still.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  for (std::size_t t = 0; t < tracks_.size(); ++t) {
    std::shared_ptr<TrackEntry> cur = tracks_[t];
    if (!cur) continue;
    if (cur->mixingFrom) {
      // The outgoing entry keeps moving during the fade but fires no keys.
      cur->mixingFrom->trackTime += dt;
      cur->mixTime += dt;
      if (cur->mixTime >= cur->mixDuration) cur->mixingFrom = nullptr;
    }
    const float old = cur->trackTime;
    cur->trackTime += dt;
    fireKeys(cur, old, cur->trackTime);
    for (int guard = 0; cur->next && cur->trackTime >= cur->next->delay && guard < kMaxPasses; ++guard) {
      std::shared_ptr<TrackEntry> next = cur->next;
      // The time past the start point carries over, so no time is lost between entries: a start at
      // 2 reached at 2.3 begins the next one at 0.3, in its fade as well. A long step may pass
      // several short entries, hence the loop.
      const float over = cur->trackTime - next->delay;
      replace(static_cast<int>(t), next);
      next->trackTime = over;
      next->mixTime = over;
      if (next->mixingFrom && next->mixTime >= next->mixDuration) next->mixingFrom = nullptr;
      fireKeys(next, 0, over);
      cur = next;
    }
  }
  drain();
}

void AnimationState::apply(Skeleton& skeleton) {
  for (const auto& cur : tracks_) {
    if (!cur || cur->trackTime < 0) continue;
    const TrackEntry* from = cur->mixingFrom.get();
    if (!from || cur->mixDuration <= 0) {
      applyAnimation(*cur->animation, cur->animationTime(), skeleton);
      continue;
    }
    // Both sides in full from the same starting pose, then blended.
    before_ = skeleton.bones();
    // Slots and draw order are saved with the bones, since applyAnimation writes all three.
    slotsBefore_ = skeleton.slots();
    orderBefore_ = skeleton.drawOrder();
    applyAnimation(*from->animation, from->animationTime(), skeleton);
    mixFrom_ = skeleton.bones();
    slotsFrom_ = skeleton.slots();
    orderFrom_ = skeleton.drawOrder();
    skeleton.bones() = before_;
    skeleton.slots() = slotsBefore_;
    skeleton.drawOrder() = orderBefore_;
    applyAnimation(*cur->animation, cur->animationTime(), skeleton);
    const float alpha = std::clamp(cur->mixTime / cur->mixDuration, 0.0f, 1.0f);
    auto& bones = skeleton.bones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
      const Bone& a = mixFrom_[i];
      Bone& b = bones[i];
      b.x = a.x + (b.x - a.x) * alpha;
      b.y = a.y + (b.y - a.y) * alpha;
      // Blends along the shorter arc: half-way from 350 to 10 is 360, not 180.
      b.rotation = a.rotation + wrapDegrees(b.rotation - a.rotation) * alpha;
      b.scaleX = a.scaleX + (b.scaleX - a.scaleX) * alpha;
      b.scaleY = a.scaleY + (b.scaleY - a.scaleY) * alpha;
      b.shearX = a.shearX + (b.shearX - a.shearX) * alpha;
      b.shearY = a.shearY + (b.shearY - a.shearY) * alpha;
    }
    auto& slots = skeleton.slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const Colour& a = slotsFrom_[i].colour;
      Colour& b = slots[i].colour;
      b.r = a.r + (b.r - a.r) * alpha;
      b.g = a.g + (b.g - a.g) * alpha;
      b.b = a.b + (b.b - a.b) * alpha;
      b.a = a.a + (b.a - a.a) * alpha;
      // Pictures switch half-way through the fade.
      if (alpha < 0.5f) slots[i].attachment = slotsFrom_[i].attachment;
    }
    if (alpha < 0.5f) skeleton.drawOrder() = orderFrom_;
  }
}

void AnimationState::drain() {
  // A call made from inside the listener only adds to pending_; the outer loop delivers those
  // notices after the ones already waiting.
  if (draining_) return;
  draining_ = true;
  try {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      // Both the event and the listener are copied, because the listener may grow pending_, which
      // can move its elements, or install another listener while it runs.
      AnimationEvent ev = pending_[i];
      if (Listener l = listener_) l(ev);
    }
  } catch (...) {
    // A listener's error leaves the state usable; the rest is dropped.
    pending_.clear();
    draining_ = false;
    throw;
  }
  pending_.clear();
  draining_ = false;
}

}  // namespace engine::skeleton
