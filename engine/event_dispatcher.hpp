#pragma once
// Touch and back-key input. Listeners are bound to a node (scene-graph
// priority: front-most first, that is the reverse of draw order) or given a
// fixed priority (lower first; negative ones before the scene-graph ones,
// positive ones after). A touch listener claims a touch by returning true
// from its began callback and then receives that touch's moves and its end;
// a swallowing listener hides the touches it claims from the listeners
// behind it. Several touches are delivered one by one.
//
// A node-bound listener hears nothing while its node is not running, not
// visible (itself or an ancestor) or not in the running scene, except that a
// touch it claimed keeps reaching it until that touch ends, also when its node
// is hidden meanwhile (a dragged widget hides itself); it goes away
// when the node is cleaned up or destroyed. The whole dispatcher can be
// switched off.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/object.hpp"
#include "engine/geometry.hpp"

namespace engine {

class Node;

struct Touch {
  int id = 0;
  Vec2 location;  // design units of the running scene
  Vec2 previous;  // location of the previous event of this touch
  Vec2 start;     // location at began
  Vec2 delta() const { return location - previous; }
};

class TouchListener : public core::Object {
 public:
  static core::Ref<TouchListener> create() { return core::Ref<TouchListener>(new TouchListener()); }

  std::function<bool(const Touch&)> onBegan;  // true claims the touch
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;
  bool swallow = false;
  bool enabled = true;
};

class KeyListener : public core::Object {
 public:
  static core::Ref<KeyListener> create() { return core::Ref<KeyListener>(new KeyListener()); }

  std::function<void()> onBack;
  bool enabled = true;
};

class EventDispatcher {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // False (and nothing added) for a null listener or node, a listener
  // already added, or fixed priority 0, which belongs to the scene graph.
  bool addListener(const core::Ref<TouchListener>& l, Node* node);
  bool addListener(const core::Ref<TouchListener>& l, int fixedPriority);
  bool addListener(const core::Ref<KeyListener>& l, Node* node);
  bool addListener(const core::Ref<KeyListener>& l, int fixedPriority);
  void removeListener(const core::Object* listener);
  void removeListenersForNode(const Node* node);
  void removeAllListeners();
  std::size_t listenerCount() const;

  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }

  // Raw input from the platform: (id, location) pairs.
  struct Point {
    int id;
    Vec2 location;
  };
  void touchesBegan(const std::vector<Point>& touches);
  void touchesMoved(const std::vector<Point>& touches);
  void touchesEnded(const std::vector<Point>& touches);
  void touchesCancelled(const std::vector<Point>& touches);
  void backKey();

  // Synthetic gestures (tests, tools). Steps are clamped to 1..1000.
  void tap(Vec2 p, int id = 0);
  void drag(Vec2 from, Vec2 to, int steps, int id = 0);
  // Two fingers (ids 0 and 1) on a horizontal line through the centre.
  void pinch(Vec2 centre, float fromDistance, float toDistance, int steps);

 private:
  enum class Phase { Began, Moved, Ended, Cancelled };
  struct Entry {
    core::Ref<core::Object> listener;
    TouchListener* touch;  // one of these two is set
    KeyListener* key;
    Node* node;  // null for fixed priority
    int priority;
    std::uint64_t order;  // ties among fixed priorities by arrival
    std::vector<int> claimed;
    bool removed;
  };
  // claimedTouch >= 0: also the hidden listeners that claimed that touch.
  std::vector<Entry*> ordered(int claimedTouch = -1) const;
  bool add(core::Ref<core::Object> obj, TouchListener* t, KeyListener* k, Node* node, int priority);
  void dispatch(Phase phase, const Point& p);
  void compact();
  void markRemoved(Entry& e);

  std::vector<std::unique_ptr<Entry>> entries_;
  // The live entries' listeners and how many a node holds: asked at every
  // add and at every node's teardown, never walked.
  std::unordered_set<const core::Object*> live_;
  std::unordered_map<const Node*, std::size_t> byNode_;
  std::vector<Touch> touches_;  // touches in progress
  std::uint64_t nextOrder_ = 1;
  int dispatching_ = 0;
  bool enabled_ = true;
};

}  // namespace engine
