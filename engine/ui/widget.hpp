#pragma once
// The widget kit's base: a node that takes touches on its box, with one touch
// handler and one click handler (a later one replaces the earlier), enabled,
// bright and highlighted states, layout parameters for the containers and a
// size or position given in percent of the parent's size.
//
// Touch: a touch begins on a widget only while it and its ancestors are
// visible, it is touch enabled and enabled, the point lies on its box
// (hitTest) and inside every clipping container above it. Once begun, the
// touch keeps reaching the widget until it ends, also when the widget is
// hidden meanwhile. Moving off the box clears the highlight; a release with
// the highlight on is Ended (and a click, unless the touch was dragged more
// than the click threshold), otherwise Canceled. The touch events are also
// offered to the containers above (interceptTouchEvent), so a drag that
// starts on a button still scrolls the list it lies in.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/event_dispatcher.hpp"
#include "engine/node.hpp"
#include "engine/render/sprite.hpp"

namespace engine::ui {

struct Color4B {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend constexpr bool operator==(Color4B x, Color4B y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  Color3B rgb() const { return {r, g, b}; }
};

struct Margin {
  float left = 0, top = 0, right = 0, bottom = 0;
  friend constexpr bool operator==(const Margin&, const Margin&) = default;
};

// Where a widget sits in a vertical or horizontal container.
enum class LinearGravity { None, Left, Top, Right, Bottom, CenterVertical, CenterHorizontal };

// Where a widget sits in a relative container: against the parent, or next
// to a sibling named by its relative name.
enum class RelativeAlign {
  None,
  ParentTopLeft,
  ParentTopCenterHorizontal,
  ParentTopRight,
  ParentLeftCenterVertical,
  CenterInParent,
  ParentRightCenterVertical,
  ParentLeftBottom,
  ParentBottomCenterHorizontal,
  ParentRightBottom,
  LocationAboveLeftAlign,
  LocationAboveCenter,
  LocationAboveRightAlign,
  LocationLeftOfTopAlign,
  LocationLeftOfCenter,
  LocationLeftOfBottomAlign,
  LocationRightOfTopAlign,
  LocationRightOfCenter,
  LocationRightOfBottomAlign,
  LocationBelowLeftAlign,
  LocationBelowCenter,
  LocationBelowRightAlign,
};

struct LayoutParameter {
  enum class Type { None, Linear, Relative };
  Type type = Type::None;
  Margin margin;
  LinearGravity gravity = LinearGravity::None;  // Linear
  RelativeAlign align = RelativeAlign::None;    // Relative
  std::string relativeName;                     // this widget's name among its siblings
  std::string relativeToName;                   // the sibling it is placed against

  static LayoutParameter linear(LinearGravity g, Margin m = {}) {
    LayoutParameter p;
    p.type = Type::Linear;
    p.gravity = g;
    p.margin = m;
    return p;
  }
  static LayoutParameter relative(RelativeAlign a, std::string toName = {}, Margin m = {}) {
    LayoutParameter p;
    p.type = Type::Relative;
    p.align = a;
    p.relativeToName = std::move(toName);
    p.margin = m;
    return p;
  }
};

enum class TouchEventType { Began, Moved, Ended, Canceled };

// Sizes and positions either absolute or in percent of the parent's size.
enum class SizeType { Absolute, Percent };
enum class PositionType { Absolute, Percent };

class Widget : public Node {
 public:
  using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Widget* sender)>;

  // A drag farther than this (design units) from where the touch began is no
  // click any more.
  static constexpr float kClickThreshold = 10;

  static core::Ref<Widget> create();
  std::string_view typeName() const override { return "Widget"; }

  // Touch handling. Swallowing is on by default.
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setSwallowTouches(bool on);
  bool isSwallowTouches() const { return swallow_; }
  // Offer this widget's touch events to the containers above (on by default).
  void setPropagateTouchEvents(bool on) { propagate_ = on; }
  bool isPropagateTouchEvents() const { return propagate_; }
  // One of each; an empty function removes it.
  void addTouchEventListener(TouchCallback fn) { touchCallback_ = std::move(fn); }
  void addClickEventListener(ClickCallback fn) { clickCallback_ = std::move(fn); }
  bool hasTouchEventListener() const { return static_cast<bool>(touchCallback_); }
  bool hasClickEventListener() const { return static_cast<bool>(clickCallback_); }

  // A disabled widget takes no touches; not bright is the disabled look.
  virtual void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  void setBright(bool on);
  bool isBright() const { return bright_; }
  void setHighlighted(bool on);
  bool isHighlighted() const { return highlighted_; }

  // Whether the world point lies on the widget's box (its content rectangle
  // in world space). Pure geometry: it holds for a hidden widget too.
  virtual bool hitTest(Vec2 worldPoint) const;
  // Whether every clipping container above holds the world point.
  bool isClippingParentContainsPoint(Vec2 worldPoint) const;
  // The world points of the current (or last) touch.
  Vec2 getTouchBeganPosition() const { return touchBegan_; }
  Vec2 getTouchMovePosition() const { return touchMoved_; }
  Vec2 getTouchEndPosition() const { return touchEnded_; }
  // True while a touch that began on the widget lasts.
  bool isTouchInProgress() const { return touchId_ >= 0; }

  // With the content adapting (ignore on), the widget takes the size of what
  // it shows (an image, a text); off, it keeps the size set on it and the
  // renderer is stretched to it. Default: on for images and texts.
  virtual void ignoreContentAdaptWithSize(bool ignore);
  bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
  // The size the widget's content needs by itself (image, text size).
  virtual Size getVirtualRendererSize() const { return getContentSize(); }

  // Size and position in percent (0..1) of the parent's content size, applied
  // when the parent lays out (or updateSizeAndPosition is called).
  void setSizeType(SizeType t) { sizeType_ = t; }
  SizeType getSizeType() const { return sizeType_; }
  void setSizePercent(Vec2 p) { sizePercent_ = p; }
  Vec2 getSizePercent() const { return sizePercent_; }
  void setPositionType(PositionType t) { positionType_ = t; }
  PositionType getPositionType() const { return positionType_; }
  void setPositionPercent(Vec2 p) { positionPercent_ = p; }
  Vec2 getPositionPercent() const { return positionPercent_; }
  void updateSizeAndPosition(Size parentSize);

  void setLayoutParameter(const LayoutParameter& p);
  const LayoutParameter& getLayoutParameter() const { return layoutParameter_; }

  // Containers lay out their children again at the next step (or now, with
  // doLayout). On a plain widget, nothing to do.
  void requestDoLayout();
  bool isLayoutDirty() const { return layoutDirty_; }
  virtual void doLayout() { layoutDirty_ = false; }

  // The look of the widget's own pictures (grey, overlay). Texts and plain
  // widgets have none.
  virtual void setLook(render::Look look) { look_ = look; }
  render::Look getLook() const { return look_; }
  void setGrey(bool grey) { setLook(grey ? render::Look::Grey : render::Look::Normal); }
  bool isGrey() const { return look_ == render::Look::Grey || look_ == render::Look::GreyOverlay; }

  // The first descendant widget (depth first, this one excluded) of that name.
  Widget* seekWidgetByName(std::string_view name) const;
  Widget* seekWidgetByTag(int tag) const;

  // The widget's content size; kept in step when set through Node as well.
  void setSize(Size s) { setContentSize(s); }

 protected:
  Widget();
  // Touch phases as the dispatcher delivers them; subclasses extend them and
  // call the base. onTouchBegan claims the touch by returning true.
  virtual bool onTouchBegan(const Touch& touch);
  virtual void onTouchMoved(const Touch& touch);
  virtual void onTouchEnded(const Touch& touch);
  virtual void onTouchCancelled(const Touch& touch);
  // A descendant's touch event, offered to the containers above it.
  virtual void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch);
  // Call the touch handler, and onClicked and the click handler.
  void fireTouchEvent(TouchEventType type);
  void fireClick();
  // A click, before the click handler runs (edit boxes open the keyboard).
  virtual void onClicked() {}
  // The bright, enabled or highlighted state changed: show the right picture.
  virtual void onPressStateChanged() {}
  void onContentSizeChanged() override;
  virtual void onSizeChanged() {}
  // The nearest widget above, or null.
  Widget* getWidgetParent() const;
  void propagateTouchEvent(TouchEventType type, const Touch& touch);
  // Whether a touch's travel from its start is still a tap.
  bool isTapSoFar() const { return tapSoFar_; }

 private:
  void installListener();
  void removeListener();

  core::Ref<TouchListener> listener_;
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;
  bool touchEnabled_ = false;
  bool swallow_ = true;
  bool propagate_ = true;
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  bool ignoreSize_ = false;
  bool layoutDirty_ = false;
  bool tapSoFar_ = false;
  int touchId_ = -1;
  Vec2 touchBegan_, touchMoved_, touchEnded_;
  SizeType sizeType_ = SizeType::Absolute;
  Vec2 sizePercent_;
  PositionType positionType_ = PositionType::Absolute;
  Vec2 positionPercent_;
  LayoutParameter layoutParameter_;
  render::Look look_ = render::Look::Normal;
  std::uint64_t layoutEntry_ = 0;
  Size notifiedSize_;
};

// The widget behind a node, or null.
inline Widget* asWidget(Node* n) { return dynamic_cast<Widget*>(n); }

}  // namespace engine::ui
