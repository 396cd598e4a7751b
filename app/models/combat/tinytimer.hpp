#pragma once
// Battle timers: TinyTimer records fired from a field's keyed queues in
// (next time, key) order, and the hand-advanced countdown CombatTimer.

#include <functional>
#include <memory>
#include <string>

#include "app/controls/common/priorityqueue.hpp"

namespace combat {

// The key counter of one field, shared by both of its queues.
struct TimerKeyHolder {
  int keySeq = 0;
  int nextKey() { return keySeq = (keySeq + 1) & 0xffffff; }
};

struct TinyTimer {
  int m_key = 0;
  double m_nStartTime = 0;
  double m_nCallAmt = 1;
  double m_nInterval = 1;
  std::function<void()> m_callBack;
  double m_nextTime = 0;
  double m_callCount = 0;

  static std::shared_ptr<TinyTimer> Create(double startTime, std::function<void()> callBack, double callAmt,
                                           double interval, TimerKeyHolder& holder);
  // True while the timer lives.
  static bool Update(TinyTimer& timer, double time);
  static std::string Print(const TinyTimer& timer);
};

using TimerRef = std::shared_ptr<TinyTimer>;

struct TimerKeyOf {
  int operator()(const TimerRef& t) const { return t->m_key; }
};
struct TimerBefore {
  bool operator()(const TimerRef& a, const TimerRef& b) const {
    return a->m_nextTime < b->m_nextTime || (a->m_nextTime == b->m_nextTime && a->m_key < b->m_key);
  }
};

using TimerQueue = app::PriorityQueue<TimerRef, TimerKeyOf, TimerBefore>;

// Fires every timer of the queue that is due at time.
void triggerTinyTimer(TimerQueue& queue, double time);

class CombatTimer {
 public:
  static CombatTimer CreateTimer(std::function<void()> callBack, double delay, double interval, double times);

  void Update(double dt);
  bool IsValid() const { return m_nTimes > 0 || m_nTimes == -1; }

  std::function<void()> m_callBack;
  double m_nTimes = 0;
  double m_nInterval = 0;
  double m_nTimeRemain = 0;
};

}  // namespace combat
