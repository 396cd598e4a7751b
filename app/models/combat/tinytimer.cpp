#include "app/models/combat/tinytimer.hpp"

#include <algorithm>
#include <cmath>

#include "app/models/combat/diagnostics.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"

namespace combat {

TimerRef TinyTimer::Create(double startTime, std::function<void()> callBack, double callAmt, double interval,
                           TimerKeyHolder& holder) {
  auto timer = std::make_shared<TinyTimer>();
  timer->m_key = holder.nextKey();
  timer->m_nStartTime = startTime;
  timer->m_nCallAmt = callAmt;
  timer->m_nInterval = interval;
  timer->m_callBack = std::move(callBack);
  timer->m_nextTime = startTime;
  if (std::floor(interval) != interval) printError("tiny timer interval must be integer");
  return timer;
}

bool TinyTimer::Update(TinyTimer& timer, double time) {
  if (!timer.m_callBack) return false;
  if (time < timer.m_nextTime) return true;
  if (time >= timer.m_nStartTime) {
    // An interval of 0 or less would divide by zero: all calls are due at once.
    double due =
        timer.m_nInterval > 0 ? std::floor((time - timer.m_nStartTime) / timer.m_nInterval) + 1 : timer.m_nCallAmt;
    due = std::min(due, timer.m_nCallAmt);
    while (timer.m_callCount < due) {
      timer.m_callCount += 1;
      // A copy, so that a callback replacing or clearing the record's own
      // does not destroy the closure that is running.
      const std::function<void()> callBack = timer.m_callBack;
      callBack();
      if (!timer.m_callBack) return false;  // its owner killed it
    }
    if (timer.m_callCount < timer.m_nCallAmt) {
      timer.m_nextTime = timer.m_nStartTime + timer.m_nInterval * timer.m_callCount;
      return true;
    }
    timer.m_callBack = nullptr;
    return false;
  }
  return timer.m_callCount < timer.m_nCallAmt;
}

std::string TinyTimer::Print(const TinyTimer& timer) {
  return core::strprintf("start %f call amt %d/%d intv %d next %f", timer.m_nStartTime,
                         core::clampWhole(timer.m_callCount, 0), core::clampWhole(timer.m_nCallAmt, 0),
                         core::clampWhole(timer.m_nInterval, 0), timer.m_nextTime);
}

void triggerTinyTimer(TimerQueue& queue, double time) {
  for (;;) {
    TimerRef* front = queue.front();
    if (!front || (*front)->m_nextTime > time) return;
    // Held here so that a callback removing it does not free it mid-call.
    const TimerRef timer = *front;
    const double noted = timer->m_nextTime;
    // By identity, not by key: after a key wrap a newer timer may hold the
    // key, and a callback may have removed this one already.
    if (!TinyTimer::Update(*timer, time)) {
      queue.popElement(timer);
      continue;
    }
    if (timer->m_nextTime == noted && noted <= time) {
      // Due by its next time but before its start: without a move the drain
      // would take it again for ever, so its next call waits for its start.
      timer->m_nextTime = timer->m_nStartTime;
    }
    if (timer->m_nextTime != noted) queue.changeElement(timer);
  }
}

CombatTimer CombatTimer::CreateTimer(std::function<void()> callBack, double delay, double interval, double times) {
  CombatTimer timer;
  timer.m_callBack = std::move(callBack);
  timer.m_nTimeRemain = delay;
  timer.m_nInterval = interval;
  timer.m_nTimes = times;
  return timer;
}

void CombatTimer::Update(double dt) {
  if (!IsValid()) return;
  m_nTimeRemain -= dt;
  if (m_nTimeRemain <= 0) {
    if (m_callBack) m_callBack();
    if (m_nTimes > 0) m_nTimes -= 1;
    m_nTimeRemain = m_nInterval;
  }
}

}  // namespace combat
