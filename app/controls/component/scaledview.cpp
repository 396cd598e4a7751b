/*
 * Pans and zooms a node from touch events, keeping one shared Gesture record for each
 * SetScaledView call. The listener's callbacks track the fingers and work out a pending position
 * and scale; step, run by the scheduler, writes them to the node and then reports the touch count
 * to the update callback. When a finger goes down or up, setUp takes a new baseline against which
 * later moves are measured. The record holds the node by plain pointer, so the touch callbacks and
 * step first probe whether it still lives.
 */
#include "app/controls/component/scaledview.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/node_marks.hpp"

namespace app::ViewUtil {
namespace {

using engine::Vec2;

struct Gesture {
  engine::Node* node = nullptr;
  engine::Size content;
  float maxScale = 1;
  float minScale = 1;
  std::function<void(int)> update;

  // The id order matters with two fingers: setUp and moved both take the first two entries, so
  // they measure the same pair.
  std::map<int, Vec2> touches;  // by id, in id order
  Vec2 anchor;
  float startDistance = 0;
  float scale0 = 1;
  Vec2 offset;  // anchor minus the node's position
  std::optional<Vec2> pendingPos;
  std::optional<float> pendingZoom;
  bool changed = false;

  // True while the node lives; cleared by its cleanup or its end.
  std::function<void()> probe;
  bool alive = false;

  engine::Scheduler::Id frame = 0;
  core::Ref<engine::TouchListener> listener;

  // Clears the flag, then runs the probe, whose callback sets it again only if the node still
  // lives. Call this before following the node pointer from a callback.
  bool nodeAlive() {
    alive = false;
    if (probe) probe();
    return alive;
  }

  static float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

  // Takes the baseline from the fingers now down and the node's present position and scale, so the
  // node does not jump when their number changes. With none, or more than two, the old baseline
  // stays and moved ignores the moves.
  void setUp() {
    if (touches.size() == 1) {
      anchor = touches.begin()->second;
    } else if (touches.size() == 2) {
      const Vec2 a = touches.begin()->second;
      const Vec2 b = std::next(touches.begin())->second;
      anchor = Vec2((a.x + b.x) / 2, (a.y + b.y) / 2);
      startDistance = distance(a, b);
    } else {
      return;  // suspended
    }
    scale0 = node->getScale();
    // A finger at (300, 200) on a node at (-100, -50) gives (400, 250); when the finger reaches
    // (320, 200), the node belongs at (-80, -50).
    offset = anchor - node->getPosition();
  }

  // Keeps each coordinate between screen minus scaled content and 0: a screen 1000 wide with
  // content 2000 wide at scale 1 allows x from -1000 to 0. The lower bound is applied last, so it
  // wins where the content is smaller than the screen.
  Vec2 clamp(Vec2 p) const {
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float s = node->getScale();
    p.x = std::min(p.x, 0.0f);
    p.y = std::min(p.y, 0.0f);
    p.x = std::max(p.x, screen.width - content.width * s);
    p.y = std::max(p.y, screen.height - content.height * s);
    return p;
  }

  void began(const engine::Touch& t) {
    // An id that is already down is ended first, so a repeated begin counts as a fresh touch.
    if (touches.count(t.id)) ended(t.id);
    touches[t.id] = t.location;
    // The new baseline comes from what the node shows now; a leftover pending value applied
    // afterwards would move the node away from it.
    pendingPos.reset();
    pendingZoom.reset();
    setUp();
  }

  void ended(int id) {
    if (!touches.erase(id)) return;
    setUp();
    // Makes the next step report the new count, down to 0 after the last finger, even if nothing
    // moved.
    if (update) changed = true;
  }

  void moved(const engine::Touch& t) {
    auto it = touches.find(t.id);
    if (it == touches.end()) return;
    if (touches.size() == 1) {
      pendingPos = clamp(t.location - offset);
      changed = true;
    } else if (touches.size() == 2) {
      it->second = t.location;
      const Vec2 a = touches.begin()->second;
      const Vec2 b = std::next(touches.begin())->second;
      const Vec2 mid((a.x + b.x) / 2, (a.y + b.y) / 2);
      const float d = distance(a, b);
      float zoom = scale0;
      // Fingers that went down at one point: the scale stays until they
      // part, and the zoom then counts from that distance.
      if (startDistance > 0) {
        // With a starting scale of 1, fingers going from 200 to 300 apart ask for 1.5, before the
        // limits.
        zoom = scale0 * d / startDistance;
      } else if (d > 0) {
        startDistance = d;
      }
      zoom = std::min(zoom, maxScale);
      // Applied last, so the minimum wins if it is above the maximum.
      zoom = std::max(zoom, minScale);
      pendingZoom = zoom;
      // The offset grows with the zoom to keep the same content point between the fingers: (400,
      // 100) at a ratio of 1.5 becomes (600, 150), taken from the midpoint.
      pendingPos = clamp(mid - offset * (zoom / scale0));
      changed = true;
    }
  }

  void step() {
    if (!nodeAlive()) {
      stop();
      return;
    }
    if (!changed) return;
    if (pendingPos) node->setPosition(*pendingPos);
    if (pendingZoom) node->setScale(*pendingZoom);
    if (update) update(static_cast<int>(touches.size()));
    changed = false;
  }

  // Clears both handles after use, so a second call does nothing. It does not touch the node and
  // can run after the node has gone.
  void stop() {
    auto& d = engine::Director::instance();
    if (listener) d.eventDispatcher().removeListener(listener.get());
    if (frame) d.scheduler().unschedule(frame);
    listener = nullptr;
    frame = 0;
  }
};

}  // namespace

void SetScaledView(engine::Node* node, engine::Size contentSize, std::optional<float> maxScale,
                   std::optional<float> minScale, std::function<void(int)> update) {
  if (!node) core::raise("SetScaledView: no node");
  engine::setPannedByDrag(*node, true);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  auto g = std::make_shared<Gesture>();
  g->node = node;
  g->content = contentSize;
  g->maxScale = maxScale.value_or(1.0f);
  // The larger ratio covers both directions: a 1000 x 600 screen over 2000 x 800 content gives 0.5
  // and 0.75, so 0.75. A side that is not positive counts as 1, which avoids dividing by zero.
  g->minScale = minScale ? *minScale
                         : std::max(contentSize.width > 0 ? screen.width / contentSize.width : 1.0f,
                                    contentSize.height > 0 ? screen.height / contentSize.height : 1.0f);
  g->update = std::move(update);
  SetBoundField(*node, "maxScale", core::Value(static_cast<double>(g->maxScale)));
  SetBoundField(*node, "minScale", core::Value(static_cast<double>(g->minScale)));
  std::weak_ptr<Gesture> weak = g;
  // The probe is stored in the gesture itself, so it must hold the gesture weakly or the two would
  // keep each other alive.
  g->probe = SafeAckFunc(
      node,
      [weak] {
        if (auto s = weak.lock()) s->alive = true;
      },
      true);

  auto l = engine::TouchListener::create();
  l->swallow = false;
  // The frame entry owns the gesture; the listener reaches it weakly, so
  // nothing holds itself. Both go at the node's cleanup.
  l->onBegan = [weak](const engine::Touch& t) {
    auto s = weak.lock();
    if (!s || !s->nodeAlive()) return false;
    s->began(t);
    return true;
  };
  l->onMoved = [weak](const engine::Touch& t) {
    if (auto s = weak.lock(); s && s->nodeAlive()) s->moved(t);
  };
  l->onEnded = [weak](const engine::Touch& t) {
    if (auto s = weak.lock(); s && s->nodeAlive()) s->ended(t.id);
  };
  l->onCancelled = l->onEnded;
  g->listener = l;
  auto& d = engine::Director::instance();
  d.eventDispatcher().addListener(l, kScaledViewPriority);
  g->frame = d.scheduler().schedule([g](float) { g->step(); }, 0);
  // Once the touches are forgotten, later moves and ends for those ids find no entry and are
  // ignored.
  node->addHandler(engine::Node::Event::Exit, [weak] {
    if (auto s = weak.lock()) s->touches.clear();
  });
  // The locked pointer keeps the gesture alive until stop returns, although stop removes the frame
  // entry that owns it.
  node->addHandler(engine::Node::Event::Cleanup, [weak] {
    if (auto s = weak.lock()) s->stop();
  });
}

namespace {

// Gives null for anything but a node; SetScaledView then raises.
engine::Node* nodeOf(const core::Value& v) { return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr; }

// A non-number counts as not given, so the defaults of SetScaledView apply.
std::optional<float> numberArg(const core::Value& v) {
  if (!v.isNumber()) return std::nullopt;
  return static_cast<float>(v.asNumber());
}

}  // namespace

void registerScaledView() {
  ServiceCatalog::instance().extendModule("component", "viewUtil", [](ServiceModule& m) {
    m.method("SetScaledView", core::function([](core::Args a) {
               const core::Value& size = core::arg(a, 1);
               if (!size.isTable()) core::raise("SetScaledView: the content size is not a table");
               const engine::Size content(static_cast<float>(size.asTable().get("width").numberOr(0)),
                                          static_cast<float>(size.asTable().get("height").numberOr(0)));
               std::function<void(int)> update;
               if (core::arg(a, 4).isCallable())
                 update = [fn = core::arg(a, 4).callableRef()](int n) { fn->invoke(static_cast<double>(n)); };
               SetScaledView(nodeOf(core::arg(a, 0)), content, numberArg(core::arg(a, 2)), numberArg(core::arg(a, 3)),
                             std::move(update));
             }));
  });
}

}  // namespace app::ViewUtil
