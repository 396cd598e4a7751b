#pragma once
// Timed entries and per-target update slots. An interval of 0 runs every
// frame; a positive interval runs whenever that much time has gathered.
// Entries may be added or removed from inside a callback; an error in one
// callback is reported and does not stop the others. A removed callback is
// destroyed only once it is unlinked and no frame is running, so whatever
// it captured may come back here from its destructor.
//
// Per frame: the update slots run first, in the order they were made, then
// the timed entries. Anything added during a frame starts on the next one.
// A target (usually a node) may own a slot and entries; pausing the target
// holds all of them.

#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
 public:
  using Callback = std::function<void(float dt)>;
  using Id = std::uint64_t;

  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  Id schedule(Callback fn, float interval, const void* target = nullptr);
  void unschedule(Id id);
  // Every timed entry and every update slot.
  void unscheduleAll();
  bool isScheduled(Id id) const;
  // Timed entries.
  std::size_t count() const;

  // One update slot per target: a new one replaces the old.
  void scheduleUpdate(const void* target, Callback fn);
  void unscheduleUpdate(const void* target);
  // The target's slot and its timed entries.
  void unscheduleAllForTarget(const void* target);
  // As above, and the pause too: the target is gone.
  void forgetTarget(const void* target);

  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Advance by dt seconds (one frame).
  void update(float dt);

 private:
  struct Entry {
    Id id;
    Callback fn;
    float interval;
    float elapsed;
    const void* target;
    bool removed;
  };
  struct Slot {
    const void* target;
    Callback fn;
    std::uint64_t generation;
    bool removed;
  };
  bool paused(const void* target) const { return target && paused_.count(target) != 0; }
  void compact();

  // Deques: a callback runs in place, and what it adds must not move it.
  // Entries stay in id order.
  std::deque<Entry> entries_;
  std::deque<Slot> slots_;
  std::unordered_set<const void*> paused_;
  // compact()'s list of callbacks to let go, empty between rounds.
  std::vector<Callback> deadScratch_;
  Id nextId_ = 1;
  std::uint64_t nextGeneration_ = 1;
  bool updating_ = false;
  bool dirty_ = false;  // something is marked removed
};

}  // namespace engine
