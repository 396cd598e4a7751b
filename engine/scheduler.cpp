#include "engine/scheduler.hpp"

#include <algorithm>

#include "core/error.hpp"

namespace engine {

Scheduler::Id Scheduler::schedule(Callback fn, float interval, const void* target) {
  Id id = nextId_++;
  // A NaN or negative interval means every frame.
  if (!(interval > 0)) interval = 0;
  entries_.push_back({id, std::move(fn), interval, 0.f, target, false});
  return id;
}

void Scheduler::unschedule(Id id) {
  for (auto& e : entries_)
    if (e.id == id) e.removed = true;
  compact();
}

void Scheduler::unscheduleAll() {
  for (auto& e : entries_) e.removed = true;
  for (auto& s : slots_) s.removed = true;
  paused_.clear();
  compact();
}

bool Scheduler::isScheduled(Id id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && !e.removed; });
}

std::size_t Scheduler::count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void Scheduler::scheduleUpdate(const void* target, Callback fn) {
  if (!target) return;
  unscheduleUpdate(target);
  if (fn) slots_.push_back({target, std::move(fn), nextGeneration_++, false});
}

void Scheduler::unscheduleUpdate(const void* target) {
  for (auto& s : slots_)
    if (s.target == target) s.removed = true;
  compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  if (!target) return;
  for (auto& e : entries_)
    if (e.target == target) e.removed = true;
  for (auto& s : slots_)
    if (s.target == target) s.removed = true;
  compact();
}

void Scheduler::forgetTarget(const void* target) {
  unscheduleAllForTarget(target);
  paused_.erase(target);
}

void Scheduler::pauseTarget(const void* target) {
  if (target) paused_.insert(target);
}

void Scheduler::resumeTarget(const void* target) { paused_.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return paused(target); }

void Scheduler::compact() {
  if (updating_) return;
  std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  std::erase_if(slots_, [](const Slot& s) { return s.removed; });
}

void Scheduler::update(float dt) {
  bool outer = !updating_;
  updating_ = true;
  // Slots and entries added during this frame start on the next one; the
  // generation tells a replaced slot from the one that replaced it.
  std::uint64_t generationLimit = nextGeneration_;
  // Counted before the slots run: an entry a slot adds (an action ending)
  // waits for the next frame too.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].removed || slots_[i].generation >= generationLimit || paused(slots_[i].target)) continue;
    Callback fn = slots_[i].fn;  // the slot may go away while it runs
    core::guarded([&] { fn(dt); });
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].removed || paused(entries_[i].target)) continue;
    float step = dt;
    if (entries_[i].interval > 0) {
      entries_[i].elapsed += dt;
      if (entries_[i].elapsed < entries_[i].interval) continue;
      step = entries_[i].elapsed;
      entries_[i].elapsed = 0;
    }
    Callback fn = entries_[i].fn;
    core::guarded([&] { fn(step); });
  }
  if (outer) {
    updating_ = false;
    compact();
  }
}

}  // namespace engine
