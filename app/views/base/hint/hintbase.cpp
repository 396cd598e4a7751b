/*
 * Runs a tooltip from creation to removal. Creation binds the panel and measures its margins and
 * gaps before the subclass fills in content; ShowHint then restacks the visible parts from those
 * numbers, places the panel and adds the tooltip to the running scene with a pop-in. state_ only
 * moves forward, from Created towards Removed, so a tooltip is popped in once in its life. hold_
 * is the tooltip's reference to itself while it animates, and it is let go through
 * ViewUtil::CallLater.
 */
#include "app/views/base/hint/hintbase.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"

namespace app {

namespace {

constexpr const char* kBackground = "image_bg";
constexpr const char* kArrow = "sprite_arrow";

// The panel's own background and clipping nodes sit at the extreme
// z-orders; they are no parts of the tooltip.
bool isOwnDrawing(const engine::Node& n) {
  const int z = n.getLocalZOrder();
  return z <= INT_MIN + 2 || z == INT_MAX;
}

// bottom is in the panel's space while box keeps world units. measure() adds the two together, so
// the panel must not be scaled against the world while it is measured.
struct Measured {
  float bottom;
  engine::Rect box;  // with its descendants, in world space
};

Measured measureChild(const engine::Node& panel, const engine::Node& child) {
  const engine::Rect box = child.getCascadeBoundingBox();
  if (box.size.width == 0 && box.size.height == 0) return {child.getPosition().y, box};
  return {panel.convertToNodeSpace(box.origin).y, box};
}

// Each listener runs guarded, so one that fails does not keep the rest from running. One added
// during the call is first heard at the next change.
void callChangeListeners() {
  auto listeners = HintBase::changeListener();  // a listener may add another
  for (auto& fn : listeners)
    if (fn) core::guarded([&] { fn(); });
}

// The tooltips in the scene, in draw order.
std::vector<HintBase*> hintsIn(engine::Node& scene) {
  std::vector<HintBase*> out;
  for (const auto& c : scene.getChildren())
    if (c->getTag() == HintBase::kHintTag)
      if (auto* h = dynamic_cast<HintBase*>(c.get())) out.push_back(h);
  return out;
}

}  // namespace

std::vector<std::function<void()>>& HintBase::changeListener() {
  static std::vector<std::function<void()>> list;
  return list;
}

void HintBase::onCreate(core::Args args) {
  loadHintLayout(args);
  createResourceBinding({{"panel_hint", ViewBinding{.varname = "m_panelHint"}}});
  m_panelHint = core::Ref<engine::ui::Widget>(dynamic_cast<engine::ui::Widget*>(boundNode("m_panelHint")));
  if (!m_panelHint) core::raise("HintBase: \"panel_hint\" of " + getName() + " is not a widget");
  // Has to come before onHintCreate: a subclass may swap or resize parts there, and the gaps must
  // be those of the untouched layout.
  measure();
  onHintCreate(args);
}

// Relies on the panel's children being listed from top to bottom: the first part sets the top
// margin, a part's gap reaches down to the next one, and the last part sets the bottom margin.
void HintBase::measure() {
  core::printInfo("init hint child gap");
  engine::Node& panel = *m_panelHint;
  std::vector<engine::Node*> walk;
  for (const auto& c : panel.getChildren())
    if (!isOwnDrawing(*c)) walk.push_back(c.get());
  float right = 0;
  bool first = true;
  for (std::size_t i = 0; i < walk.size(); ++i) {
    engine::Node& child = *walk[i];
    if (child.getName() == kBackground) continue;
    const Measured m = measureChild(panel, child);
    if (first) {
      m_posTop = panel.getContentSize().height - (m.bottom + m.box.size.height);
      first = false;
    }
    if (i + 1 < walk.size()) {
      const Measured next = measureChild(panel, *walk[i + 1]);
      // A bottom of 150 above a next part that spans 100 to 140 gives a gap of 10. The tag is the
      // key, so parts sharing a tag would overwrite each other's gap.
      m_tGapList[child.getTag()] = m.bottom - (next.bottom + next.box.size.height);
    }
    const float x = m.box.size.width == 0 && m.box.size.height == 0 ? child.getPosition().x
                                                                    : panel.convertToNodeSpace(m.box.origin).x;
    right = std::max(right, x + m.box.size.width);
    m_posBottom = m.bottom;
  }
  addWidth = panel.getContentSize().width - right;
}

void HintBase::UpdateContentSize() {
  if (!showPos) return;
  engine::ui::Widget& panel = *m_panelHint;
  // A copy: stacking moves children.
  auto children = panel.getChildren();
  // y is the top of the stack so far. With m_posBottom 15, a lowest part 40 high ends at 55; the
  // next, 30 high with a gap of 10, spans 65 to 95, and a top margin of 20 makes the panel 115
  // high. A hidden part adds neither height nor gap.
  float y = m_posBottom;
  float width = 0;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    engine::Node& child = **it;
    if (isOwnDrawing(child) || child.getName() == kBackground || !child.isVisible()) continue;
    const engine::Rect box = child.getBoundingBox();
    auto gapIt = m_tGapList.find(child.getTag());
    const float gap = gapIt == m_tGapList.end() ? 0 : gapIt->second;
    engine::Vec2 p = child.getPosition();
    p.y += y + gap - box.minY();
    child.setPosition(p);
    y += box.size.height + gap;
    width = std::max(width, box.minX() + box.size.width);
  }
  panel.setContentSize({width + addWidth, y + m_posTop});
  panel.doLayout();
  place();
}

void HintBase::place() {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const engine::Size panelSize = m_panelHint->getContentSize();
  const float w = panelSize.width;
  const float h = panelSize.height;
  float x = showPos->x;
  float y = showPos->y;
  int dir = showDirection.value_or(0);
  if (!showDirection) {
    const float x0 = screen.width / 2;
    const float y0 = screen.height / 2;
    // The panel goes beside a point that is further off centre horizontally than vertically, or
    // whose distance to the nearer of the top and bottom edges cannot hold panel and arrow. On a
    // 1000 x 600 screen, (500, 100) leaves 100: a panel 60 high needs 80 and goes UP, one 90 high
    // needs 110 and goes LEFT.
    if (std::abs(x0 - x) > std::abs(y0 - y) || y0 - std::abs(y0 - y) < h + ARROR_SIZE) {
      dir = x < x0 ? RIGHT : LEFT;
      if (showPosSize) x += (dir == RIGHT ? 0.5f : -0.5f) * showPosSize->width;
    } else {
      dir = y < y0 ? UP : DOWN;
      if (showPosSize) y += (dir == UP ? 0.5f : -0.5f) * showPosSize->height;
    }
  }
  // Data can pass any whole number as the direction; an unknown one counts as RIGHT.
  if (dir != LEFT && dir != UP && dir != DOWN) dir = RIGHT;
  placedDirection_ = dir;
  // The shift that keeps the panel FRAME_GAP inside the screen. With a screen 1000 wide, a panel
  // 200 wide and x = 950, min(40 - 100, 0) = -60 puts the right edge at 990. The left limit is
  // applied last, so it wins when the panel is too wide for both.
  const float ox = std::max(std::min((screen.width - x - FRAME_GAP) - w / 2, 0.0f), w / 2 - (x - FRAME_GAP));
  const float oy = std::max(std::min((screen.height - y - FRAME_GAP) - h / 2, 0.0f), h / 2 - (y - FRAME_GAP));
  float rotation = 0;
  bool mirrored = false;
  switch (dir) {
    case UP:
      rotation = -90;
      m_panelHint->setAnchorPoint({0.5f, 0});
      m_panelHint->setPosition(ox, 0);
      y += ARROR_SIZE;
      break;
    case DOWN:
      rotation = 90;
      m_panelHint->setAnchorPoint({0.5f, 1});
      m_panelHint->setPosition(ox, 0);
      y -= ARROR_SIZE;
      break;
    case LEFT:
      mirrored = true;
      m_panelHint->setAnchorPoint({1, 0.5f});
      m_panelHint->setPosition(0, oy);
      x -= ARROR_SIZE;
      break;
    default:
      m_panelHint->setAnchorPoint({0, 0.5f});
      m_panelHint->setPosition(0, oy);
      x += ARROR_SIZE;
      break;
  }
  if (m_sprArrow) {
    m_sprArrow->setRotation(rotation);
    m_sprArrow->setFlippedX(mirrored);
  }
  setPosition(x, y);
}

void HintBase::ShowHint(engine::Vec2 point, std::optional<int> direction, std::optional<engine::Size> anchorSize) {
  engine::Director& director = engine::Director::instance();
  engine::Node* scene = director.getRunningScene();
  if (!scene) return;
  if (state_ == State::Removed) {
    core::printError("ShowHint: %s was hidden and removed already", getName().c_str());
    return;
  }
  showPos = point;
  showDirection = direction;
  showPosSize = anchorSize;
  if (state_ != State::Created) {
    // Shown already: only placed again, with no second shield or pop-in.
    UpdateContentSize();
    return;
  }
  state_ = State::Shown;
  engine::Node* root = getResourceNode();
  m_sprArrow = root ? root->getChildByName(kArrow) : nullptr;

  // The shield: behind the tooltip's own controls, in front of the scene.
  auto shield = engine::Node::create();
  addChild(shield, kShieldZOrder);
  auto listener = engine::TouchListener::create();
  listener->swallow = true;
  listener->onBegan = [self = this](const engine::Touch&) {
    // While the pop-out plays HideHint does nothing, but the tap is still swallowed.
    self->HideHint();
    return true;
  };
  director.eventDispatcher().addListener(listener, shield.get());

  // A scene change cleans the tooltip up with its animations: the hold they
  // would have dropped goes then.
  addHandler(Event::Cleanup, [this] {
    state_ = State::Removed;
    if (hold_) ViewUtil::CallLater([keep = std::move(hold_)] {});
  });

  UpdateContentSize();
  setTag(kHintTag);
  hold_ = core::Ref<HintBase>(this);
  for (HintBase* other : hintsIn(*scene))
    if (other != this) other->HideHint();
  scene->addChild(core::Ref<engine::Node>(this), kSceneZOrder);
  setScale(SecondaryView::kStartScale);
  setOpacity(static_cast<std::uint8_t>(0.2 * 255));
  auto pop = SecondaryView::PopIn([this] {
    core::printInfo("open view complete");
    // Dropped after this frame's actions, never inside the tooltip's own step.
    ViewUtil::CallLater([keep = std::move(hold_)] {});
  });
  pop->setTag(kPopActionTag);
  runAction(pop);
  callChangeListeners();
}

void HintBase::HideHint() {
  if (state_ != State::Shown) return;
  state_ = State::Hiding;
  // A pop-in still playing stops, so the scalings never stack.
  stopActionByTag(kPopActionTag);
  // A pop-in that was stopped never ran its callback, so hold_ may still be set and is then
  // reused.
  if (!hold_) hold_ = core::Ref<HintBase>(this);
  auto pop = SecondaryView::PopOut([this] { finishHide(); });
  pop->setTag(kPopActionTag);
  runAction(pop);
}

void HintBase::finishHide() {
  core::printInfo("close view");
  // Moved out before removeFromParent, which gives up the scene's reference; keep carries the
  // tooltip past the listeners and into CallLater.
  core::Ref<HintBase> keep = std::move(hold_);
  state_ = State::Removed;
  removeFromParent();
  callChangeListeners();
  ViewUtil::CallLater([keep = std::move(keep)] {});
}

void HintBase::CloseHint() {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  for (HintBase* h : hintsIn(*scene)) h->HideHint();
}

void installCloseHintHook() { ViewBase::closeHintHook = &HintBase::CloseHint; }

}  // namespace app
