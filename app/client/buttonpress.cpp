/*
 * Plays touches on the engine's event dispatcher: a tap on a named node, a one-finger drag of a
 * map, or several fingers down at once. Each waits through its frame() calls until its goal has
 * stayed the same for kPressAfterFrames calls in a row; a running transition starts that count
 * over. The tap is then over in one call, while the other two put touches down and step on until
 * they lift. The node to press is looked up afresh in the shown tree, so the pointer kept from the
 * call before is compared and not followed.
 */
#include "app/client/buttonpress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/node_marks.hpp"
#include "engine/text/label.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "packages/mvc/viewbase.hpp"

namespace client {

// Takes off a leading '@', then the first of "[TEXT]", "#ID" or ":N" that fits. "@city#12" gives
// anyNode_, name_ "city" and record_ 12; "bt:3" gives name_ "bt" and index_ 3. text_ is declared
// before name_, so it copies the argument before name_ moves from it.
ButtonPress::ButtonPress(std::string name) : text_(name), name_(std::move(name)) {
  if (name_.size() > 1 && name_[0] == '@') {
    anyNode_ = true;
    name_.erase(0, 1);
  }
  // The bracket must close at the very end and hold something: "A[x]" has size 4 and open 1, so 4
  // > 3 passes, while "A[]" falls through to the forms below.
  if (const std::size_t open = name_.find('[');
      open != std::string::npos && open > 0 && name_.back() == ']' && name_.size() > open + 2) {
    label_ = name_.substr(open + 1, name_.size() - open - 2);
    name_.resize(open);
    return;
  }
  // A '#' at the front belongs to a bound name such as "#btLogin", hence hash > 0. What follows
  // must be one to nine digits, or the name stays whole.
  if (const std::size_t hash = name_.rfind('#'); hash != std::string::npos && hash > 0) {
    const std::string id = name_.substr(hash + 1);
    if (!id.empty() && id.size() <= 9 && id.find_first_not_of("0123456789") == std::string::npos) {
      record_ = std::strtod(id.c_str(), nullptr);
      name_.resize(hash);
      return;
    }
  }
  // A count out of range leaves index_ at 1 and the whole text, colon included, as the name to
  // look for.
  if (const std::optional<int> n = takeIndex(name_)) index_ = *n;
}

// "bt:3" returns 3 and leaves "bt"; "bt:x" and "bt:" return 1 uncut; "bt:1001" returns nothing,
// also uncut. ":3" leaves an empty name, which parseScroll turns down.
std::optional<int> takeIndex(std::string& name) {
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos) return 1;
  const std::string count = name.substr(colon + 1);
  // Anything but a count after the colon is part of the name.
  if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) return 1;
  // Going through a double lets a long run of digits be parsed without integer overflow before the
  // range is tested.
  const std::optional<int> n = core::wholeIn<int>(std::strtod(count.c_str(), nullptr), {1, 1000});
  if (n) name.resize(colon);
  return n;
}

void ButtonPress::frame(engine::Node* running) {
  if (done_ || !running) return;
  // A transition's doors take every touch until they are open.
  int skip = index_ - 1;
  engine::Node* target = app::TransitionUtil::current() ? nullptr
                         : label_.empty()               ? find(*running, skip)
                                                        : nearestLabelled(*running);
  // Labelled presses are counted too, by name and not by label: a marker that comes or goes
  // restarts the wait even if the target is the same node.
  const int seen = target ? matches(*running) : 0;
  // The reset comes before the increment below, so the frame that brings a new target is itself
  // the first of its count.
  if (!target || target != last_ || seen != lastSeen_) ready_ = 0;
  last_ = target;
  lastSeen_ = seen;
  if (!target || ++ready_ < kPressAfterFrames) return;
  // Worked out at the moment of the tap, so a node that moved while it was waited for is hit where
  // it is now.
  const engine::Vec2 at = centre(*target);
  core::printInfo("client: pressing %s", text_.c_str());
  // Set before the tap, so whatever the tap sets off already finds this press done.
  done_ = true;
  engine::Director::instance().eventDispatcher().tap(at);
}

// Walks parents before children and passes over a hidden node with all below it. skip is shared by
// the whole walk: for the third match it starts at 2, the first two matches take it to 0, and the
// next one is returned.
engine::Node* ButtonPress::find(engine::Node& node, int& skip) {
  if (!node.isVisible()) return nullptr;
  if (candidate(node) && skip-- == 0) return &node;
  for (const auto& child : node.getChildren())
    if (auto* found = find(*child, skip)) return found;
  return nullptr;
}

bool ButtonPress::candidate(engine::Node& node) const {
  if (!named(node) || !ofRecord(node)) return false;
  if (anyNode_) return true;
  // A layout that takes taps is pressed as a button is.
  auto* w = dynamic_cast<engine::ui::Widget*>(&node);
  return w && w->isEnabled() && w->isTouchEnabled();
}

// Must pass over hidden branches and test nodes as find does, or the count would not tell when the
// Nth match may have changed.
int ButtonPress::matches(engine::Node& node) const {
  if (!node.isVisible()) return 0;
  int n = candidate(node) ? 1 : 0;
  for (const auto& child : node.getChildren()) n += matches(*child);
  return n;
}

namespace {

// The shown nodes of the tree for which is holds, in tree order.
template <class F>
void collect(engine::Node& node, const F& is, std::vector<engine::Node*>& out) {
  if (!node.isVisible()) return;
  if (is(node)) out.push_back(&node);
  for (const auto& child : node.getChildren()) collect(*child, is, out);
}

}  // namespace

// Gathers the matches and the texts apart, since a text need not lie under the node it names, then
// compares each pair on screen. index_ plays no part here. Null when either list is empty.
engine::Node* ButtonPress::nearestLabelled(engine::Node& root) const {
  std::vector<engine::Node*> found, texts;
  collect(
      root, [this](engine::Node& n) { return candidate(n); }, found);
  collect(
      root,
      [this](engine::Node& n) {
        auto* label = dynamic_cast<engine::text::Label*>(&n);
        return label && label->getString().starts_with(label_);
      },
      texts);
  engine::Node* best = nullptr;
  float bestDistance = 0;
  for (engine::Node* text : texts) {
    const engine::Size size = text->getContentSize();
    const engine::Vec2 at = text->convertToWorldSpace({size.width / 2, size.height / 2});
    for (engine::Node* match : found) {
      const engine::Vec2 d = centre(*match) - at;
      const float distance = d.x * d.x + d.y * d.y;
      // Squared distances order as the real ones do, so no root is taken: offsets (10, 0) and (0,
      // 30) give 100 and 900. On a tie the pair met first stays.
      if (!best || distance < bestDistance) best = match, bestDistance = distance;
    }
  }
  return best;
}

bool ButtonPress::named(const engine::Node& node) const {
  if (node.getName() == name_) return true;
  const auto bound = app::ViewUtil::BindName(node);
  return bound && *bound == name_;
}

bool ButtonPress::ofRecord(engine::Node& node) const {
  if (!record_) return true;
  // A marker view holds its record as "cityConfig"; its parts lie below it.
  for (engine::Node* n = &node; n; n = n->getParent())
    if (auto* view = dynamic_cast<app::ViewBase*>(n)) {
      // The nearest view upwards whose "cityConfig" is a table decides; views without one are
      // passed over. A missing "tmplid" reads as -1, which no record_ equals, as that was parsed
      // from digits alone.
      const core::Value record = view->member("cityConfig");
      if (record.isTable()) return record.asTable().get("tmplid").numberOr(-1) == *record_;
    }
  return false;
}

engine::Vec2 ButtonPress::centre(const engine::Node& node) const {
  // A node of any kind may show nothing of its own (a view holding its
  // layout): the middle of what it shows.
  if (anyNode_) {
    const engine::Rect box = node.getCascadeBoundingBox();
    if (box.size.width > 0 || box.size.height > 0)
      return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  }
  // The middle is taken in the node's own space and then converted, so its scale, rotation and
  // anchor are accounted for: a size of 80 by 40 gives the local point (40, 20).
  const engine::Size size = node.getContentSize();
  return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

namespace {

// The shown widgets that would claim a touch and hide it from what lies
// behind, with the box each covers on screen.
struct Swallower {
  // Borrowed from the tree, so a list of these is good just while the tree stands unchanged;
  // dragStart builds and drops its list within one call.
  const engine::ui::Widget* widget;
  engine::Rect box;
};

// swallowers looks downwards from its root, so a hidden parent above that root has to be ruled out
// here.
bool shownUp(const engine::Node& node) {
  for (const engine::Node* n = &node; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

void swallowers(engine::Node& node, std::vector<Swallower>& out) {
  if (!node.isVisible()) return;
  if (auto* w = dynamic_cast<engine::ui::Widget*>(&node);
      w && w->isTouchEnabled() && w->isEnabled() && w->isSwallowTouches()) {
    // All four corners are converted because a turned widget's box is not spanned by two of them:
    // 100 by 20 turned a quarter covers 20 by 100.
    const engine::Size size = w->getContentSize();
    const engine::Vec2 corners[] = {w->convertToWorldSpace({0, 0}), w->convertToWorldSpace({size.width, 0}),
                                    w->convertToWorldSpace({0, size.height}),
                                    w->convertToWorldSpace({size.width, size.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const engine::Vec2& c : corners) {
      x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
      y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    out.push_back({w, {x0, y0, x1 - x0, y1 - y0}});
  }
  for (const auto& child : node.getChildren()) swallowers(*child, out);
}

// The box is a quick way to pass over widgets far from p. It can be larger than a turned widget,
// so the widget's own hit test decides.
bool takenAt(const std::vector<Swallower>& all, engine::Vec2 p) {
  for (const Swallower& s : all) {
    const engine::Rect& b = s.box;
    if (p.x < b.origin.x || p.y < b.origin.y || p.x > b.origin.x + b.size.width || p.y > b.origin.y + b.size.height)
      continue;
    // The clipping test lets a touch through where a widget lies outside the view that clips it,
    // such as a row scrolled out of its list.
    if (s.widget->hitTest(p) && s.widget->isClippingParentContainsPoint(p)) return true;
  }
  return false;
}

}  // namespace

bool showsDraggedMap(engine::Node& node) {
  if (!node.isVisible()) return false;
  if (engine::isPannedByDrag(node)) return true;
  for (const auto& child : node.getChildren())
    if (showsDraggedMap(*child)) return true;
  return false;
}

// Works out the allowed range of starts, lists the grid points in it by distance from the centred
// start, and returns the first that no widget takes.
std::optional<engine::Vec2> dragStart(engine::Node& root, engine::Vec2 travel) {
  constexpr float kGrid = 20;
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // The starts whose path keeps inside the screen, on each axis.
  const float x0 = kDragMargin + std::max(0.0f, -travel.x), x1 = screen.width - kDragMargin - std::max(0.0f, travel.x);
  // With a height of 600 and travel.y of 200, starts run from 20 to 380; with -200 they run from
  // 220 to 580. A travel too long for the screen turns the range round and ends the search below.
  const float y0 = kDragMargin + std::max(0.0f, -travel.y), y1 = screen.height - kDragMargin - std::max(0.0f, travel.y);
  if (x0 > x1 || y0 > y1) return std::nullopt;
  std::vector<Swallower> all;
  if (shownUp(root)) swallowers(root, all);
  // Half the travel back from the middle, so that the path's midpoint is the middle of the screen.
  const engine::Vec2 centred{screen.width / 2 - travel.x / 2, screen.height / 2 - travel.y / 2};
  // Grid steps from the centred start, nearest first (then lower, then
  // further left), within the range.
  std::vector<std::tuple<long, int, int>> steps;
  // Rounding up at the low end and down at the high end keeps the steps inside the range: from
  // -390 to 390, i runs from -19 to 19.
  const int i0 = static_cast<int>(std::ceil((x0 - centred.x) / kGrid)),
            i1 = static_cast<int>(std::floor((x1 - centred.x) / kGrid));
  const int j0 = static_cast<int>(std::ceil((y0 - centred.y) / kGrid)),
            j1 = static_cast<int>(std::floor((y1 - centred.y) / kGrid));
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) steps.emplace_back(static_cast<long>(i) * i + static_cast<long>(j) * j, j, i);
  // Tuples compare distance first, then j, then i: after (0, 0) come one step down, left, right
  // and up, in that order. The fixed order gives the same start for the same screen, which MapDrag
  // waits for.
  std::sort(steps.begin(), steps.end());
  for (const auto& [distance, j, i] : steps) {
    const engine::Vec2 p{centred.x + i * kGrid, centred.y + j * kGrid};
    // The start alone is tested; the rest of the path may cross widgets.
    if (!takenAt(all, p)) return p;
  }
  return std::nullopt;
}

void MapDrag::frame(engine::Node* running) {
  if (done_ || !running) return;
  auto& touches = engine::Director::instance().eventDispatcher();
  if (step_ >= 0) {
    // The finger is down: it moves, holds, lifts, whatever the screen does.
    ++step_;
    // start_ stays as it was when the finger went down, because the search below is not reached
    // again.
    const engine::Vec2 from = *start_;
    if (step_ <= kDragMoveFrames) {
      // Each position is reckoned from the start, so no rounding adds up: step 3 of 12 is a
      // quarter of the travel, step 12 all of it. Steps 13 to 20 send nothing, and step 21 lifts.
      touches.touchesMoved({{kTouchId, from + travel_ * (static_cast<float>(step_) / kDragMoveFrames)}});
    } else if (step_ > kDragMoveFrames + kDragHoldFrames) {
      touches.touchesEnded({{kTouchId, from + travel_}});
      done_ = true;
    }
    return;
  }
  std::optional<engine::Vec2> start;
  if (!app::TransitionUtil::current() && touches.isEnabled() && showsDraggedMap(*running))
    start = dragStart(*running, travel_);
  // Points are compared exactly, so a widget that appears over the start and pushes it one grid
  // step away restarts the wait.
  if (!start || start != start_) ready_ = 0;
  start_ = start;
  if (!start || ++ready_ < kPressAfterFrames) return;
  core::printInfo("client: dragging %.0f,%.0f from %.0f,%.0f", travel_.x, travel_.y, start->x, start->y);
  step_ = 0;
  touches.touchesBegan({{kTouchId, *start}});
}

void FingersTouch::frame(engine::Node* running) {
  if (done_ || !running) return;
  auto& touches = engine::Director::instance().eventDispatcher();
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  std::vector<engine::EventDispatcher::Point> fingers;
  // Spreads the row evenly about the middle: four fingers lie at -60, -20, 20 and 60 from it.
  // Dividing by 2.0f keeps the half step of an even count. The index is the touch id, which pairs
  // each lift with its touch.
  for (int i = 0; i < fingers_; ++i)
    fingers.push_back({i, {screen.width / 2 + (i - (fingers_ - 1) / 2.0f) * kFingerSpacing, screen.height / 2}});
  if (step_ >= 0) {
    // The fingers are down: they lift, whatever the screen does.
    if (++step_ >= kFingersHoldFrames) {
      touches.touchesEnded(fingers);
      done_ = true;
    }
    return;
  }
  const bool takes = !app::TransitionUtil::current() && touches.isEnabled();
  // scene_ is null after a frame that took no touches, so the count also starts afresh when the
  // same scene takes them again.
  if (!takes || running != scene_) ready_ = 0;
  scene_ = takes ? running : nullptr;
  if (!takes || ++ready_ < kPressAfterFrames) return;
  core::printInfo("client: touching %d fingers", fingers_);
  step_ = 0;
  touches.touchesBegan(fingers);
}

}  // namespace client
