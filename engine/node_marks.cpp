/*
 * Keeps two sets of node addresses, one for each mark, behind a single mutex. An atomic flag says
 * whether either set holds something, so lookups and forgetting can return without locking.
 */
#include "engine/node_marks.hpp"

#include <atomic>
#include <mutex>
#include <set>

namespace engine {
namespace {

struct Marks {
  std::mutex lock;
  std::set<const Node*> overlap;
  std::set<const Node*> panned;
  // Every node's destructor asks: without marks it takes no lock.
  std::atomic<bool> any{false};

  // With lock held.
  void noteAny() { any.store(!overlap.empty() || !panned.empty(), std::memory_order_release); }
};

Marks& marks() {
  static Marks* m = new Marks();  // outlives the nodes statics still hold at exit
  return *m;
}

// The member pointer picks the set. Setting a mark twice or clearing one that is absent changes
// nothing; the flag is recomputed before the lock is released.
void setMark(std::set<const Node*> Marks::*kind, const Node& node, bool on) {
  Marks& m = marks();
  std::lock_guard<std::mutex> hold(m.lock);
  if (on)
    (m.*kind).insert(&node);
  else
    (m.*kind).erase(&node);
  m.noteAny();
}

bool hasMark(std::set<const Node*> Marks::*kind, const Node& node) {
  Marks& m = marks();
  if (!m.any.load(std::memory_order_acquire)) return false;
  std::lock_guard<std::mutex> hold(m.lock);
  return (m.*kind).count(&node) > 0;
}

}  // namespace

void setMeantToOverlap(const Node& node, bool on) { setMark(&Marks::overlap, node, on); }

bool isMeantToOverlap(const Node& node) { return hasMark(&Marks::overlap, node); }

void setPannedByDrag(const Node& node, bool on) { setMark(&Marks::panned, node, on); }

bool isPannedByDrag(const Node& node) { return hasMark(&Marks::panned, node); }

// A later node may be allocated at the same address and would inherit these marks if they stayed.
void detail::forgetNodeMarks(const Node* node) {
  Marks& m = marks();
  if (!m.any.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> hold(m.lock);
  m.overlap.erase(node);
  m.panned.erase(node);
  m.noteAny();
}

}  // namespace engine
