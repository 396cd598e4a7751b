/*
 * Shows a recovering currency's points against their maximum and counts down to the next point and
 * to full. Creation reads the currency and starts a timer that calls Refresh again and again.
 * Refresh works everything out anew from the model, the player record and the server time, so no
 * count-down state is carried between calls.
 */
#include "app/views/hint/hintplayerenergy.hpp"

#include <cmath>

#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/views/hint/hintdata.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"

namespace hint {

namespace {

// The pointer is borrowed: callers fetch it for each use and don't keep it.
actpoint::ActPointMgr* pools() { return model<actpoint::ActPointMgr>().get(); }

}  // namespace

void HintPlayerEnergy::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  currency_ = core::wholeOr<int>(core::arg(args, 0), 0);
  name_ = text(currencyField(currency_));
  actpoint::ActPointMgr* mgr = pools();
  // Without a recovery template nothing is filled and no timer starts, so the tooltip keeps its
  // layout's texts.
  if (!mgr || !mgr->GetRecoverTmpl(currency_)) {
    core::printError("can't find actpoint %d recoverTmpl", currency_);
    return;
  }
  fillText(*this, "labelFull", {core::Value(name_)});
  Refresh();
  scheduleUpdate([this](float dt) {
    counter_ += dt;
    // Frame times add up until they pass one second. The remainder is dropped, so the interval is
    // slightly over a second.
    if (counter_ <= 1) return;
    counter_ = 0;
    Refresh();
  });
}

void HintPlayerEnergy::Refresh() {
  actpoint::ActPointMgr* mgr = pools();
  const actpoint::RecoverTmpl* recover = mgr ? mgr->GetRecoverTmpl(currency_) : nullptr;
  if (!recover) return;
  const double current = mgr->GetCurrentActPoint(currency_).value_or(0);
  fillText(*this, "playerEnergy", {core::Value(name_), core::Value(current), core::Value(recover->maxPoint)});
  const bool full = current >= recover->maxPoint;
  node(*this, "nodeFull").setVisible(full);
  node(*this, "nodeNormal").setVisible(!full);
  if (!full) {
    const core::Value pool = playerRecord("actPoint", {{"currencyType", core::Value(currency_)}});
    const std::optional<double> fresh = numberField(pool, "freshTime");
    if (fresh && recover->recoverTime > 0) {
      const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
      // Whole periods since freshTime move the start forward to the current period. With freshTime
      // 1000, recoverTime 300 and now 1700, periods is 2 and start is 1600, so the next point is
      // 200 seconds away.
      const double periods = std::floor((now - *fresh) / recover->recoverTime);
      const double start = *fresh + recover->recoverTime * periods;
      fillText(*this, "energyTime",
               {core::Value(app::TimeUtil::FormatTime(kClockFormat, start + recover->recoverTime - now))});
      // Counts the missing points from the start of the current period. In the same example, 7 of
      // 10 points give 1600 + 3 * 300 - 1700 = 800 seconds.
      const double toFull = start + (recover->maxPoint - current) * recover->recoverTime - now;
      fillText(*this, "energyTimeEnd",
               {core::Value(app::TimeUtil::FormatTime(kClockFormat, toFull)), core::Value(name_)});
    }
  }
  // full_ is empty before the first refresh, so that one always sizes the panel. Later the size
  // changes just when the full state flips, since that swaps the visible group.
  if (full_ != full) {
    if (showPos) ++restacks_;
    UpdateContentSize();
    full_ = full;
  }
}

void HintPlayerExp::onHintCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

}  // namespace hint
