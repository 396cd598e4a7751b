#include "engine/node_marks.hpp"

#include <mutex>
#include <set>

namespace engine {
namespace {

struct Marks {
  std::mutex lock;
  std::set<const Node*> overlap;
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
}

bool isMeantToOverlap(const Node& node) {
  Marks& m = marks();
  std::lock_guard<std::mutex> hold(m.lock);
  return m.overlap.count(&node) > 0;
}

void detail::forgetNodeMarks(const Node* node) {
  Marks& m = marks();
  std::lock_guard<std::mutex> hold(m.lock);
  if (!m.overlap.empty()) m.overlap.erase(node);
}

}  // namespace engine
