#pragma once
// The base of every tooltip: a small panel with an arrow pointing at the
// control it explains. The parts of the layout's panel "panel_hint" are
// measured once at creation (the gap below each part, kept per tag, and the
// margins); when shown, the visible parts are stacked again from the bottom
// so a tooltip whose content hid some parts shrinks to what is left, and the
// panel goes on the side of the point that was asked for or fits best,
// inside the screen. One tooltip at a time shows in the running scene, with
// the tag 138; a tap anywhere else hides it.
//
//   auto hint = app.createView("base.view.uihintstring", args("金币不足"));
//   static_cast<HintBase&>(*hint).ShowHint(point, HintBase::RIGHT);
//
// A subclass names its layout (RESOURCE_FILENAME) and fills its content in
// onHintCreate, which runs after the measurement.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {

class HintBase : public ViewBase {
 public:
  // The side of the anchor point the panel goes on; none is automatic.
  enum DIRECTION { LEFT = 1, RIGHT = 2, UP = 3, DOWN = 4 };
  static constexpr float ARROR_SIZE = 20;
  static constexpr float FRAME_GAP = 10;
  static constexpr int kHintTag = 138;
  static constexpr int kSceneZOrder = 3;
  static constexpr int kShieldZOrder = -1;
  static constexpr int kPopActionTag = 0x41a7;

  enum class State { Created, Shown, Hiding, Removed };

  HintBase(MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "HintBase"; }

  // Called when a tooltip starts showing and when one has been removed.
  static std::vector<std::function<void()>>& changeListener();

  // Lays the tooltip out at point (screen coordinates), hides any other
  // tooltip, adds this one to the running scene and pops it in. Without a
  // running scene nothing happens. On a tooltip already shown it only stores
  // the new point and places it again.
  void ShowHint(engine::Vec2 point, std::optional<int> direction = {}, std::optional<engine::Size> anchorSize = {});
  // Re-stacks the visible parts, resizes the panel and places it again from
  // the point given to ShowHint; nothing before ShowHint.
  void UpdateContentSize();
  // Pops the tooltip out and removes it. A tooltip not shown, or hiding
  // already, is left as it is.
  void HideHint();
  // Hides the tooltips shown in the running scene.
  static void CloseHint();

  State state() const { return state_; }
  // The direction of the last placement (0 before any).
  int placedDirection() const { return placedDirection_; }

  // Measured at creation.
  core::Ref<engine::ui::Widget> m_panelHint;
  float m_posTop = 0;
  float m_posBottom = 0;
  std::map<int, float> m_tGapList;
  float addWidth = 0;
  // Given to ShowHint.
  std::optional<engine::Vec2> showPos;
  std::optional<engine::Size> showPosSize;
  std::optional<int> showDirection;
  engine::Node* m_sprArrow = nullptr;

  // The measured margins, showDirection, HideHint and UpdateContentSize,
  // then the view's own members and bound fields.
  CORE_BOUND_MEMBERS(HintBase, ViewBase)

 protected:
  // Binds the panel and measures, then hands the arguments on.
  void onCreate(core::Args args) final;
  // The subclass's content, filled after the measurement.
  virtual void onHintCreate(core::Args args) { (void)args; }
  // Builds the layout when the class names none (the generic tooltip).
  virtual void loadHintLayout(core::Args args) { (void)args; }

 private:
  void measure();
  void place();
  void finishHide();

  State state_ = State::Created;
  int placedDirection_ = 0;
  // Keeps the tooltip alive while it pops in.
  core::Ref<HintBase> hold_;
};

// Lets the view base close the open tooltip when a view with automatic
// layout is created.
void installCloseHintHook();

}  // namespace app
