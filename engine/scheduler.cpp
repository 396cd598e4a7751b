#include "engine/scheduler.hpp"

#include <algorithm>
#include <vector>

#include "core/error.hpp"

namespace engine {

Scheduler::~Scheduler() {
  // A callback's destructor may still reach this scheduler, and even add to
  // it: each round drops what is there at its start.
  updating_ = false;
  while (!entries_.empty() || !slots_.empty()) unscheduleAll();
}

Scheduler::Id Scheduler::schedule(Callback fn, float interval, const void* target) {
  Id id = nextId_++;
  // A NaN or negative interval means every frame.
  if (!(interval > 0)) interval = 0;
  entries_.push_back({id, std::move(fn), interval, 0.f, target, false});
  return id;
}

void Scheduler::unschedule(Id id) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, Id key) { return e.id < key; });
  if (it == entries_.end() || it->id != id || it->removed) return;
  if (updating_) {
    it->removed = dirty_ = true;
    return;
  }
  // Outside a frame nothing walks the list: unlink the entry first, then let
  // its callback go.
  Callback fn;
  fn.swap(it->fn);
  entries_.erase(it);
}

void Scheduler::unscheduleAll() {
  for (auto& e : entries_) e.removed = true;
  for (auto& s : slots_) s.removed = true;
  dirty_ = true;
  paused_.clear();
  compact();
}

bool Scheduler::isScheduled(Id id) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, Id key) { return e.id < key; });
  return it != entries_.end() && it->id == id && !it->removed;
}

std::size_t Scheduler::count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void Scheduler::scheduleUpdate(const void* target, Callback fn) {
  if (!target) return;
  // The old slot goes after the new one is in: its destructor may set
  // another, and the latest call wins.
  for (auto& s : slots_)
    if (s.target == target && !s.removed) s.removed = dirty_ = true;
  if (fn) slots_.push_back({target, std::move(fn), nextGeneration_++, false});
  compact();
}

void Scheduler::unscheduleUpdate(const void* target) {
  for (auto& s : slots_)
    if (s.target == target && !s.removed) s.removed = dirty_ = true;
  compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  if (!target) return;
  for (auto& e : entries_)
    if (e.target == target && !e.removed) e.removed = dirty_ = true;
  for (auto& s : slots_)
    if (s.target == target && !s.removed) s.removed = dirty_ = true;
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
  if (updating_ || !dirty_) return;
  dirty_ = false;
  // Unlink first, destroy after: a callback may hold the last reference to
  // a node whose destructor unschedules or schedules here, and that must
  // find the lists whole.
  // The list keeps its room between rounds; taken out while in use, so a
  // round started from a destructor below gets a list of its own.
  std::vector<Callback> dead = std::move(deadScratch_);
  dead.clear();
  for (auto& e : entries_)
    if (e.removed) dead.emplace_back().swap(e.fn);
  for (auto& s : slots_)
    if (s.removed) dead.emplace_back().swap(s.fn);
  std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  std::erase_if(slots_, [](const Slot& s) { return s.removed; });
  for (auto& fn : dead) fn = nullptr;
  dead.clear();
  deadScratch_ = std::move(dead);
}

void Scheduler::update(float dt) {
  bool outer = !updating_;
  updating_ = true;
  // Whatever leaves the frame (also a throw that is not a std::exception)
  // ends it, so later removals are not held back for ever.
  struct EndFrame {
    bool& updating;
    bool outer;
    ~EndFrame() {
      if (outer) updating = false;
    }
  } endFrame{updating_, outer};
  // Slots and entries added during this frame start on the next one; the
  // generation tells a replaced slot from the one that replaced it.
  std::uint64_t generationLimit = nextGeneration_;
  // Counted before the slots run: an entry a slot adds (an action ending)
  // waits for the next frame too.
  const std::size_t n = entries_.size();
  // Nothing is erased while the frame runs and the deques keep their
  // elements in place as they grow, so each callback runs where it lives.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.removed || s.generation >= generationLimit || paused(s.target)) continue;
    core::guarded([&] { s.fn(dt); });
  }
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.removed || paused(e.target)) continue;
    float step = dt;
    if (e.interval > 0) {
      e.elapsed += dt;
      if (e.elapsed < e.interval) continue;
      step = e.elapsed;
      e.elapsed = 0;
    }
    core::guarded([&] { e.fn(step); });
  }
  if (outer) {
    updating_ = false;
    compact();
  }
}

}  // namespace engine
