/*
 * Routes touch and back-key events to registered listeners. add() appends an entry; each event
 * asks ordered() for a new list and walks it, and touch phases after the first go only to
 * listeners that claimed the touch. Callbacks may add or remove listeners or send further events
 * meanwhile, so removal just flags an entry and compact() frees it once dispatching_ is back to
 * zero. live_ and byNode_ describe the unflagged entries and must change together with the flag.
 */
#include "engine/event_dispatcher.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/error.hpp"
#include "engine/director.hpp"
#include "engine/node.hpp"

namespace engine {
namespace {
constexpr int kMaxSteps = 1000;
// The lower bound of 1 also keeps the gestures' division by steps away from zero.
int clampSteps(int steps) { return std::clamp(steps, 1, kMaxSteps); }
}  // namespace

bool EventDispatcher::add(core::Ref<core::Object> obj, TouchListener* t, KeyListener* k, Node* node, int priority) {
  // The insert is the duplicate test as well. A listener removed during a dispatch has already
  // left live_, so it can be added again while its flagged entry still waits in entries_.
  if (!live_.insert(obj.get()).second) return false;
  if (node) ++byNode_[node];
  // Each entry has its own allocation, so the pointers a running dispatch holds stay valid when a
  // callback makes entries_ grow.
  entries_.push_back(std::make_unique<Entry>(Entry{std::move(obj), t, k, node, priority, nextOrder_++, {}, false}));
  return true;
}

bool EventDispatcher::addListener(const core::Ref<TouchListener>& l, Node* node) {
  return l && node && add(core::Ref<core::Object>(l.get()), l.get(), nullptr, node, 0);
}

bool EventDispatcher::addListener(const core::Ref<TouchListener>& l, int fixedPriority) {
  return l && fixedPriority != 0 && add(core::Ref<core::Object>(l.get()), l.get(), nullptr, nullptr, fixedPriority);
}

bool EventDispatcher::addListener(const core::Ref<KeyListener>& l, Node* node) {
  return l && node && add(core::Ref<core::Object>(l.get()), nullptr, l.get(), node, 0);
}

bool EventDispatcher::addListener(const core::Ref<KeyListener>& l, int fixedPriority) {
  return l && fixedPriority != 0 && add(core::Ref<core::Object>(l.get()), nullptr, l.get(), nullptr, fixedPriority);
}

void EventDispatcher::markRemoved(Entry& e) {
  if (e.removed) return;
  e.removed = true;
  live_.erase(e.listener.get());
  // A count that reaches zero is erased, so a key in byNode_ means the node has at least one live
  // listener.
  if (e.node)
    if (auto it = byNode_.find(e.node); it != byNode_.end() && --it->second == 0) byNode_.erase(it);
}

void EventDispatcher::removeListener(const core::Object* listener) {
  if (!live_.count(listener)) return;
  for (auto& e : entries_)
    if (e->listener.get() == listener) markRemoved(*e);
  compact();
}

// Every node asks as it goes: most have no listener and cost one lookup.
void EventDispatcher::removeListenersForNode(const Node* node) {
  if (!node || !byNode_.count(node)) return;
  for (auto& e : entries_)
    if (e->node == node) markRemoved(*e);
  compact();
}

void EventDispatcher::removeAllListeners() {
  for (auto& e : entries_) markRemoved(*e);
  // Moves and ends of touches in progress are ignored from here on, until a new began.
  touches_.clear();
  compact();
}

std::size_t EventDispatcher::listenerCount() const { return live_.size(); }

void EventDispatcher::compact() {
  // Dispatches can nest, and an outer one may still hold pointers to flagged entries; only the
  // outermost frees them.
  if (dispatching_ > 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
}

// Result order: negative priorities, hidden claimants of the touch, drawn nodes from the front,
// positive priorities.
std::vector<EventDispatcher::Entry*> EventDispatcher::ordered(int claimedTouch) const {
  // Draw order of the visible part of the running scene.
  std::unordered_map<const Node*, std::size_t> drawIndex;
  // Without node-bound listeners the walk over the whole scene is saved.
  const bool anyNode = !byNode_.empty();
  Node* scene = Director::instance().getRunningScene();
  if (anyNode && scene) {
    std::size_t k = 0;
    scene->visit([&](Node& n, const AffineTransform&) { drawIndex[&n] = k++; });
  }
  std::vector<Entry*> before, graph, after, hiddenClaimed;
  std::vector<std::size_t> graphIndex;
  for (const auto& e : entries_) {
    if (e->removed) continue;
    if (!e->node) {
      (e->priority < 0 ? before : after).push_back(e.get());
      continue;
    }
    auto it = drawIndex.find(e->node);
    // A stopped node is skipped even when it claimed the touch; the exception below is for running
    // nodes that are not drawn.
    if (!e->node->isRunning()) continue;
    if (it == drawIndex.end()) {
      if (claimedTouch >= 0 && std::find(e->claimed.begin(), e->claimed.end(), claimedTouch) != e->claimed.end())
        hiddenClaimed.push_back(e.get());
      continue;
    }
    graph.push_back(e.get());
  }
  auto byPriority = [](const Entry* a, const Entry* b) {
    return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
  };
  std::sort(before.begin(), before.end(), byPriority);
  std::sort(after.begin(), after.end(), byPriority);
  // Front-most first: later in draw order wins; on one node, first added first.
  std::sort(graph.begin(), graph.end(), [&](const Entry* a, const Entry* b) {
    std::size_t ia = drawIndex.at(a->node), ib = drawIndex.at(b->node);
    return ia != ib ? ia > ib : a->order < b->order;
  });
  // Hidden ones are no longer drawn, so no front-most order among them.
  before.insert(before.end(), hiddenClaimed.begin(), hiddenClaimed.end());
  before.insert(before.end(), graph.begin(), graph.end());
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

void EventDispatcher::dispatch(Phase phase, const Point& p) {
  if (!enabled_) return;
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == p.id; });
  if (phase == Phase::Began) {
    if (it == touches_.end()) {
      touches_.push_back({});
      it = touches_.end() - 1;
    }
    *it = Touch{p.id, p.location, p.location, p.location};
  } else {
    if (it == touches_.end()) return;  // a touch that never began here
    it->previous = it->location;
    it->location = p.location;
  }
  // A copy, because a callback may send events itself and so change touches_.
  const Touch touch = *it;
  if (phase == Phase::Ended || phase == Phase::Cancelled) touches_.erase(it);

  ++dispatching_;
  // The list is fixed before the first callback: listeners added by one wait for the next event,
  // and those removed are skipped by their flag.
  for (Entry* e : ordered(phase == Phase::Began ? -1 : touch.id)) {
    if (e->removed || !e->touch) continue;
    core::Ref<core::Object> keep = e->listener;
    TouchListener& l = *e->touch;
    auto claimed = std::find(e->claimed.begin(), e->claimed.end(), touch.id);
    if (phase == Phase::Began) {
      if (claimed != e->claimed.end()) e->claimed.erase(claimed);  // left over from a lost end
      if (!l.enabled || !l.onBegan) continue;
      bool took = false;
      core::guarded([&] { took = l.onBegan(touch); });
      // A listener that removes itself in its began callback claims nothing, even if it returns
      // true, and the touch goes on to the next one.
      if (!took || e->removed) continue;
      e->claimed.push_back(touch.id);
      if (l.swallow) break;
      continue;
    }
    if (claimed == e->claimed.end()) continue;
    // The claim ends before the enabled test, so a listener disabled in mid-touch does not keep
    // it.
    if (phase != Phase::Moved) e->claimed.erase(claimed);
    if (!l.enabled) continue;
    const std::function<void(const Touch&)>& fn =
        phase == Phase::Moved ? l.onMoved : (phase == Phase::Ended ? l.onEnded : l.onCancelled);
    if (fn) {
      auto call = fn;  // the listener may drop its own callbacks
      core::guarded([&] { call(touch); });
    }
    // Stops the walk even when the listener has no callback for this phase.
    if (l.swallow) break;
  }
  --dispatching_;
  compact();
}

void EventDispatcher::touchesBegan(const std::vector<Point>& touches) {
  for (const auto& p : touches) dispatch(Phase::Began, p);
}

void EventDispatcher::touchesMoved(const std::vector<Point>& touches) {
  for (const auto& p : touches) dispatch(Phase::Moved, p);
}

void EventDispatcher::touchesEnded(const std::vector<Point>& touches) {
  for (const auto& p : touches) dispatch(Phase::Ended, p);
}

void EventDispatcher::touchesCancelled(const std::vector<Point>& touches) {
  for (const auto& p : touches) dispatch(Phase::Cancelled, p);
}

void EventDispatcher::backKey() {
  if (!enabled_) return;
  ++dispatching_;
  // There is no claiming or swallowing here: one press reaches every enabled listener in the list
  // that has a callback.
  for (Entry* e : ordered()) {
    if (e->removed || !e->key || !e->key->enabled || !e->key->onBack) continue;
    core::Ref<core::Object> keep = e->listener;
    // Copied, so the callback can replace or clear onBack while it runs.
    auto call = e->key->onBack;
    core::guarded(call);
  }
  --dispatching_;
  compact();
}

void EventDispatcher::tap(Vec2 p, int id) {
  touchesBegan({{id, p}});
  touchesEnded({{id, p}});
}

void EventDispatcher::drag(Vec2 from, Vec2 to, int steps, int id) {
  steps = clampSteps(steps);
  touchesBegan({{id, from}});
  // From x = 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100; the end then repeats the
  // last position.
  for (int i = 1; i <= steps; ++i) touchesMoved({{id, from + (to - from) * (static_cast<float>(i) / steps)}});
  touchesEnded({{id, to}});
}

void EventDispatcher::pinch(Vec2 centre, float fromDistance, float toDistance, int steps) {
  steps = clampSteps(steps);
  auto fingers = [centre](float distance) {
    Vec2 half(distance / 2, 0);
    // Centre x = 100 and distance 40 put the fingers at 80 and 120. They are delivered in turn, so
    // between the two a listener sees only finger 0 moved.
    return std::vector<Point>{{0, centre - half}, {1, centre + half}};
  };
  touchesBegan(fingers(fromDistance));
  for (int i = 1; i <= steps; ++i)
    touchesMoved(fingers(fromDistance + (toDistance - fromDistance) * (static_cast<float>(i) / steps)));
  touchesEnded(fingers(toDistance));
}

}  // namespace engine
