/*
 * Shows the seconds left on the current fatigue point. The label is written once on creation and
 * again on each countdown call, both through the same lambda.
 */
#include "app/views/team/hintteamtired.hpp"

#include <cmath>

#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/team/wartunables.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace team {

double secondsToNextPoint(double left, double perPoint) {
  // With 250 s left and 100 s per point, ceil gives 3 points and 250 - 2 * 100 = 50 s. An exact
  // 200 s gives 100, a full point, not 0.
  const double points = left > 0 ? std::ceil(left / perPoint) : 0;
  return points > 0 ? left - (points - 1) * perPoint : 0;
}

void HintTeamTired::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const double tiredTime = soldier::num(core::arg(args, 0), "tiredTime");
  engine::Node* label = app::ViewUtil::BoundNode(*this, "lbTiredTime");
  if (!label) return;
  // Captures the label pointer by value because the countdown callback outlives this function.
  const auto write = [label](double left) {
    const core::Value v[] = {core::Value(secondsToNextPoint(left, LogicGlobalDef::War_TiredReduceTime))};
    app::ViewUtil::SetLocalString(label, core::Args(v, 1));
  };
  write(tiredTime - static_cast<double>(app::SyncTimer::GetServerTime().first));
  app::TimeUtil::SetTimeCountDown(*label, {}, tiredTime, {},
                                  [write](std::int64_t left) { write(static_cast<double>(left)); });
}

void registerHintTeamTired() { app::registerView<HintTeamTired>(HintTeamTired::kViewName); }

}  // namespace team
