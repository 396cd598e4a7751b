#pragma once
// The popup stack: shows a node as a modal popup over the node it is opened
// on (touch shield, dim layer, pop-in from the screen centre) and takes it
// away again (the pop-in played backwards, dim fade-out, removal). Two
// process-wide lists, no per-scene state; main thread only.
//
//   SecondaryView::OpenSecondaryView(scene, view);         // dim 128, z-order 2
//   SecondaryView::CloseSecondaryView(view->getParent(), view);

#include <functional>
#include <vector>

#include "core/object.hpp"
#include "engine/action_base.hpp"
#include "engine/node.hpp"

namespace app {

class SecondaryView {
 public:
  struct Entry {
    core::Ref<engine::Node> parent;
    core::Ref<engine::Node> view;
  };
  using Listener = std::function<void(engine::Node* view)>;
  using TouchCallback = std::function<void()>;

  static constexpr int kDefaultOpacity = 128;
  static constexpr int kDefaultZOrder = 2;
  static constexpr float kDimTime = 9.0f / 60;
  static constexpr float kGrowTime = 6.0f / 60;
  static constexpr float kSettleTime = 4.0f / 60;
  static constexpr float kStartScale = 0.4f;
  static constexpr float kPeakScale = 1.1f;
  // Tags of the actions the popup runs, so a new one can stop the old.
  static constexpr int kPopActionTag = 0x5e0d;
  static constexpr int kDimActionTag = 0x5e0e;
  // The z-order of the panel that blocks touches on a closing view.
  static constexpr int kCloseBlockZOrder = 10;

  // opacity: of the dim layer, clamped to 0..255. touchCallback runs on a
  // tap outside the view (or on any tap with touchAll). The view must not be
  // open already (a second open is refused with an error line).
  static void OpenSecondaryView(engine::Node* parent, const core::Ref<engine::Node>& view,
                                int opacity = kDefaultOpacity, int zOrder = kDefaultZOrder,
                                TouchCallback touchCallback = {}, bool touchAll = false);
  // Starts the closing animation; the view removes itself at its end. A
  // popup already closing is left as it is, and a pop-in still playing is
  // stopped first, so scalings never stack.
  static void CloseSecondaryView(engine::Node* parent, engine::Node* view);
  // Closes every popup of openingView, oldest first.
  static void CloseAll();
  static void StackAdd(engine::Node* parent, engine::Node* view);
  // The first entry of exactly these two objects; none: nothing.
  static void StackRemove(engine::Node* parent, engine::Node* view);

  // The pop-in (from kStartScale, fading in) and its reverse, each ending
  // with done; tooltips pop the same way.
  static core::Ref<engine::FiniteTimeAction> PopIn(std::function<void()> done);
  static core::Ref<engine::FiniteTimeAction> PopOut(std::function<void()> done);

  static const std::vector<Entry>& openingView() { return opening(); }
  // Called with the view when its pop-in ends and when it is cleaned up.
  static std::vector<Listener>& openListener();

  // The view's dim layer (null when it was not opened as a popup).
  static engine::Node* grayNode(const engine::Node* view);
  // Whether the popup's hold on its parent and view is taken.
  static bool isHeld(const engine::Node* view);
  static bool isClosing(const engine::Node* view);
  // Popups opened and not yet cleaned up.
  static std::size_t liveCount();

  // Back to a fresh process (tests).
  static void Reset();

 private:
  static std::vector<Entry>& opening();
};

}  // namespace app
