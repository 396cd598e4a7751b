/*
 * Turns the fields of a tutorial step into boxes on the screen and applies them to the guide
 * view's nodes. A reference box and the step's offsets give the hole, the hole gives the mask
 * panels and the hand's pose, and the touch box is placed beside them. Boxes are measured from the
 * screen's centre with y upwards, which holds on screen because fitRoot() puts the root's origin
 * there.
 */
#include "app/views/guide/guideplacement.hpp"

#include <algorithm>
#include <string>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/node_marks.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"

namespace guide {
namespace {

// A missing node is skipped, so a layout may lack some of the parts; negative sizes become zero.
void setBox(engine::Node* node, const Box& b) {
  if (!node) return;
  node->setPosition(b.x, b.y);
  node->setContentSize(engine::Size(std::max(0.0f, b.w), std::max(0.0f, b.h)));
}

}  // namespace

core::Value stepField(const core::Value& t, const char* name) {
  return t.isTable() ? t.asTable().get(name) : core::Value();
}

// All four fields must be numbers, otherwise there is no box. requireBox() turns that case into an
// error naming the view and the field.
std::optional<Box> boxOf(const core::Value& v) {
  const core::Value x = stepField(v, "x"), y = stepField(v, "y"), w = stepField(v, "width"), h = stepField(v, "height");
  if (!x.isNumber() || !y.isNumber() || !w.isNumber() || !h.isNumber()) return std::nullopt;
  return Box{static_cast<float>(x.asNumber()), static_cast<float>(y.asNumber()), static_cast<float>(w.asNumber()),
             static_cast<float>(h.asNumber())};
}

std::optional<engine::Vec2> pairOf(const core::Value& v) {
  const core::Value x = stepField(v, "x"), y = stepField(v, "y");
  if (!x.isNumber() || !y.isNumber()) return std::nullopt;
  return engine::Vec2(static_cast<float>(x.asNumber()), static_cast<float>(y.asNumber()));
}

Box requireBox(const core::Value& record, const char* field, const char* view) {
  if (std::optional<Box> b = boxOf(stepField(record, field))) return *b;
  core::raise(std::string(view) + ": the step has no " + field + " {x, y, width, height}");
}

engine::Vec2 requirePair(const core::Value& record, const char* field, const char* view) {
  if (std::optional<engine::Vec2> p = pairOf(stepField(record, field))) return *p;
  core::raise(std::string(view) + ": the step has no " + field + " {x, y}");
}

engine::Size screenSize() { return engine::Director::instance().getVisibleSize(); }

Box wholeScreen(engine::Size s) { return {-s.width / 2, -s.height / 2, s.width, s.height}; }

// Moves the origin from the screen's corner to its centre: on a 960 by 640 screen, a 100 by 50
// rectangle at (500, 400) becomes {20, 80, 100, 50}. A rectangle as wide or as tall as the screen
// is not used, and the last box stays.
Box referenceFrom(const engine::Rect& b, engine::Size s, const Box& last) {
  if (b.size.width < s.width && b.size.height < s.height)
    return {b.origin.x - s.width / 2, b.origin.y - s.height / 2, b.size.width, b.size.height};
  return last;
}

// acPot is a fraction of the reference box, while rect and touchArea are offsets from the
// resulting anchor. For r {20, 80, 100, 50} and acPot (0.5, 0.5) the anchor is (70, 105), and a
// rect at (-50, -25) puts the hole at (20, 80).
Hole placeHole(const Box& r, engine::Vec2 acPot, const Box& rect, const Box& touchArea) {
  Hole out;
  out.anchor = engine::Vec2(r.x + acPot.x * r.w, r.y + acPot.y * r.h);
  out.hole = {out.anchor.x + rect.x, out.anchor.y + rect.y, rect.w, rect.h};
  out.touch = {out.anchor.x + touchArea.x, out.anchor.y + touchArea.y, touchArea.w, touchArea.h};
  return out;
}

// The side panels take the full height and the other two only the hole's width, so they do not
// overlap. On 960 by 640 with hole {20, 80, 100, 50}, left is 500 wide, right 360, top 190 high
// and bottom 400.
MaskPanels maskPanels(const Box& h, engine::Size s) {
  const float W = s.width, H = s.height;
  // A hole reaching past a screen edge would give the panel on that side a negative size.
  auto clamp = [](Box b) {
    b.w = std::max(0.0f, b.w);
    b.h = std::max(0.0f, b.h);
    return b;
  };
  return {clamp({-W / 2, -H / 2, h.x + W / 2, H}), clamp({h.x + h.w, -H / 2, W / 2 - h.x - h.w, H}),
          clamp({h.x, h.y + h.h, h.w, H / 2 - h.y - h.h}), clamp({h.x, -H / 2, h.w, h.y + H / 2})};
}

void applyHole(engine::Node& view, const Hole& hole, engine::Size screen) {
  using app::nodebits::bound;
  const MaskPanels m = maskPanels(hole.hole, screen);
  setBox(bound(view, "imgTarget"), hole.hole);
  setBox(bound(view, "maskLeft"), m.left);
  setBox(bound(view, "maskRight"), m.right);
  setBox(bound(view, "maskTop"), m.top);
  setBox(bound(view, "maskBottom"), m.bottom);
  setBox(bound(view, "touchArea"), hole.touch);
}

Direction directionOf(const core::Value& v) {
  const std::string_view d = v.textOr("");
  if (d == "UP") return Direction::Up;
  if (d == "DOWN") return Direction::Down;
  if (d == "LEFT") return Direction::Left;
  if (d == "RIGHT") return Direction::Right;
  return Direction::None;
}

// The hand sits at the middle of the named edge, and its bob offset points into the box. None
// gives no pose.
std::optional<HandPose> handPose(Direction d, const Box& h) {
  const float D = kBobDistance;
  switch (d) {
    case Direction::Up: return HandPose{{h.x + h.w / 2, h.y + h.h}, 0, {0, -D}};
    case Direction::Down: return HandPose{{h.x + h.w / 2, h.y}, 180, {0, D}};
    case Direction::Left: return HandPose{{h.x, h.y + h.h / 2}, -90, {D, 0}};
    case Direction::Right: return HandPose{{h.x + h.w, h.y + h.h / 2}, 90, {-D, 0}};
    case Direction::None: break;
  }
  return std::nullopt;
}

void fitRoot(engine::Node& root, engine::Size screen) {
  // The size must be set before the layouts run, since they work from it.
  root.setContentSize(screen);
  for (const auto& child : root.getChildren())
    if (auto* w = dynamic_cast<engine::ui::Widget*>(child.get())) w->doLayout();
  if (auto* w = dynamic_cast<engine::ui::Widget*>(&root)) w->doLayout();
  root.setAnchorPoint(engine::Vec2(0, 0));
  root.setPosition(screen.width / 2, screen.height / 2);
}

// The hand's current position becomes the resting point, so place the hand before calling this.
void startBob(engine::Node& hand, engine::Vec2 offset) {
  hand.stopAllActions();
  const engine::Vec2 p = hand.getPosition();
  const float hold = 10.0f / 60;
  // One cycle lasts 0.5 + 1/6 + 0.5 + 1/6, about 1.33 seconds. Both moves go to absolute points,
  // so the repeats do not drift.
  hand.runAction(engine::Repeat::create(
      engine::Sequence::create({engine::MoveTo::create(0.5f, engine::Vec2(p.x + offset.x, p.y + offset.y)),
                                engine::DelayTime::create(hold), engine::MoveTo::create(0.5f, p),
                                engine::DelayTime::create(hold)}),
      99999999));
}

void addHalo(engine::Node& parent, engine::Vec2 at) {
  if (core::Ref<engine::skeleton::SkeletonNode> halo = app::ViewUtil::SetSimpleSkeleton(&parent, kHaloPath)) {
    halo->setPosition(at);
    halo->setAnimation(0, "animation", true);
    // The ring lies over the button it points at.
    engine::setMeantToOverlap(*halo, true);
  }
}

void sendGuideComplete(const core::Value& value) {
  // A boolean is sent as 1 or 0, anything else unchanged. The local must outlive the send, because
  // the arguments are passed as a pointer to it.
  const core::Value field = value.isBool() ? core::Value(value.asBool() ? 1 : 0) : value;
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Guide_Complete, core::Args(&field, 1));
}

}  // namespace guide
