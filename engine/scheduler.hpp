#pragma once
// Program-wide timed entries. An interval of 0 runs every frame; a positive
// interval runs whenever that much time has gathered. Entries may be added or
// removed from inside a callback; an error in one callback is reported and
// does not stop the others.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Scheduler {
 public:
  using Callback = std::function<void(float dt)>;
  using Id = std::uint64_t;

  Id schedule(Callback fn, float interval);
  void unschedule(Id id);
  void unscheduleAll();
  bool isScheduled(Id id) const;
  std::size_t count() const;

  // Advance by dt seconds (one frame).
  void update(float dt);

 private:
  struct Entry {
    Id id;
    Callback fn;
    float interval;
    float elapsed;
    bool removed;
  };
  std::vector<Entry> entries_;
  Id nextId_ = 1;
  bool updating_ = false;
};

}  // namespace engine
