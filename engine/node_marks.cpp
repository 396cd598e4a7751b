#include "engine/node_marks.hpp"

#include <atomic>
#include <mutex>
#include <set>

namespace engine {
namespace {

struct Marks {
  std::mutex lock;
  std::set<const Node*> overlap;
  // Every node's destructor asks: without marks it takes no lock.
  std::atomic<bool> any{false};
};

Marks& marks() {
  static Marks* m = new Marks();  // outlives the nodes statics still hold at exit
  return *m;
}

}  // namespace

void setMeantToOverlap(const Node& node, bool on) {
  Marks& m = marks();
  std::lock_guard<std::mutex> hold(m.lock);
  if (on)
    m.overlap.insert(&node);
  else
    m.overlap.erase(&node);
  m.any.store(!m.overlap.empty(), std::memory_order_release);
}

bool isMeantToOverlap(const Node& node) {
  Marks& m = marks();
  std::lock_guard<std::mutex> hold(m.lock);
  return m.overlap.count(&node) > 0;
}

void detail::forgetNodeMarks(const Node* node) {
  Marks& m = marks();
  if (!m.any.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> hold(m.lock);
  m.overlap.erase(node);
  m.any.store(!m.overlap.empty(), std::memory_order_release);
}

}  // namespace engine
