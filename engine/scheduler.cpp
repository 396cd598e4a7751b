#include "engine/scheduler.hpp"

#include <algorithm>

#include "core/error.hpp"

namespace engine {

Scheduler::Id Scheduler::schedule(Callback fn, float interval) {
  Id id = nextId_++;
  entries_.push_back({id, std::move(fn), interval < 0 ? 0 : interval, 0.f, false});
  return id;
}

void Scheduler::unschedule(Id id) {
  for (auto& e : entries_)
    if (e.id == id) e.removed = true;
  if (!updating_) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void Scheduler::unscheduleAll() {
  for (auto& e : entries_) e.removed = true;
  if (!updating_) entries_.clear();
}

bool Scheduler::isScheduled(Id id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && !e.removed; });
}

std::size_t Scheduler::count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void Scheduler::update(float dt) {
  bool outer = !updating_;
  updating_ = true;
  // Entries added during this frame start on the next one.
  std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].removed) continue;
    float step = dt;
    if (entries_[i].interval > 0) {
      entries_[i].elapsed += dt;
      if (entries_[i].elapsed < entries_[i].interval) continue;
      step = entries_[i].elapsed;
      entries_[i].elapsed = 0;
    }
    Callback fn = entries_[i].fn;  // the entry may go away while it runs
    core::guarded([&] { fn(step); });
  }
  if (outer) {
    updating_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }
}

}  // namespace engine
