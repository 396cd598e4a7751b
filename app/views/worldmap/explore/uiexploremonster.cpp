/*
 * Draws one monster marker and keeps its label in step with the monster's revival. onCreate asks
 * markerStateOf for the state at the current server time and shows the nodes that match it; if the
 * monster is reviving, a count-down later calls showCanKill to switch the marker over.
 */
#include "app/views/worldmap/explore/uiexploremonster.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/worldmap/tables.hpp"
#include "core/format.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::show;

engine::Node* UIExploreMonster::touchPanel() { return bound(*this, "pannel"); }

void UIExploreMonster::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  buildId_ = core::arg(args, 0).numberOr(0);
  const double head = core::arg(args, 1).numberOr(0);
  const double reviveEnd = core::arg(args, 2).numberOr(0);
  app::PortraitUtil::IconOptions sync;
  sync.sync = true;
  app::PortraitUtil::SetIcon(bound(*this, "ndhead"), core::Value("head/" + core::formatNumber(head)), sync);
  // The revive end is compared with server time, not the device clock. The same reviveEnd then
  // drives the count-down, so the label and the timer share one end point.
  const double now = serverNow();
  state_ = markerStateOf(getApp(), buildId_, reviveEnd, now);
  show(*this, "lyFirstBlood", state_.firstBlood);
  show(*this, "lbcankill", state_.label == MarkerLabel::CanKill);
  // The labels exclude each other: CanKill shows lbcankill, Reviving shows the description and
  // timer, and any other label leaves all three hidden.
  const bool reviving = state_.label == MarkerLabel::Reviving;
  show(*this, "lbdeaddesc", reviving);
  engine::Node* time = bound(*this, "lbdeadtime");
  show(time, reviving);
  // Only a reviving marker with a timer node needs the count-down; in the other cases the state
  // set above stays.
  if (!reviving || !time) return;
  engine::Node* self = this;
  app::TimeUtil::SetTimeCountDown(*time, {}, reviveEnd, app::ViewUtil::SafeAckFunc(self, [this] { showCanKill(); }));
}

// Runs when the count-down ends. It changes the label in state_ along with the nodes, so that
// state() agrees with what is on screen; the first-kill badge is left alone.
void UIExploreMonster::showCanKill() {
  show(*this, "lbdeaddesc", false);
  show(*this, "lbdeadtime", false);
  show(*this, "lbcankill", true);
  state_.label = MarkerLabel::CanKill;
}

}  // namespace worldmap
