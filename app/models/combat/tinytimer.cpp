#include "app/models/combat/tinytimer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

#include "app/controls/common/priorityqueue.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "core/format.hpp"
#include "core/sanitizer.hpp"
#include "core/whole.hpp"

namespace combat {

namespace timer_detail {
namespace {

// Timer records and nearly every callback fit one block; larger callbacks
// go to the allocator. Under the address sanitizer nothing is reused, so it
// still sees a record used after its last handle went.
constexpr std::size_t kBlock = 128;
constexpr std::size_t kMostKept = 4096;
constexpr bool kReuse = !core::kAddressSanitizer;

struct FreeBlock {
  FreeBlock* next;
};

// Set once the thread's store is gone: blocks given back later (held by
// statics, released after the thread's own objects) are freed at once.
thread_local bool tStoreGone = false;
struct BlockStore {
  FreeBlock* head = nullptr;
  std::size_t count = 0;
  ~BlockStore() {
    tStoreGone = true;
    while (head) ::operator delete(std::exchange(head, head->next));
  }
};
BlockStore* store() {
  if (!kReuse || tStoreGone) return nullptr;
  thread_local BlockStore s;
  return &s;
}

}  // namespace

void* takeBlock(std::size_t size) {
  if (size > kBlock) return ::operator new(size);
  if (BlockStore* s = store(); s && s->head) {
    --s->count;
    return std::exchange(s->head, s->head->next);
  }
  return ::operator new(kBlock);
}

void giveBlock(void* block, std::size_t size) noexcept {
  if (size <= kBlock)
    if (BlockStore* s = store(); s && s->count < kMostKept) {
      s->head = new (block) FreeBlock{s->head};
      ++s->count;
      return;
    }
  ::operator delete(block);
}

}  // namespace timer_detail

TimerRef TinyTimer::Create(double startTime, TimerCall callBack, double callAmt, double interval,
                           TimerKeyHolder& holder) {
  TimerRef timer(new TinyTimer);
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
      const TimerCall callBack = timer.m_callBack;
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

void TimerQueue::reset() {
  // Let go only once the queue is empty: a callback that goes with its
  // timer may end objects that ask the queue for their own timers.
  std::vector<TimerRef> dropped(1);
  dropped.swap(heap_);
  for (std::size_t p = 1; p <= size_; ++p) {
    dropped[p]->queue_ = nullptr;
    dropped[p]->place_ = 0;
    dropped[p]->keyed_ = false;
  }
  size_ = 0;
  orphans_ = 0;
  std::fill(keys_.begin(), keys_.end(), nullptr);
  keyCount_ = 0;
}

void TimerQueue::pushData(TimerRef timer) {
  if (!timer) return;
  if (timer->queue_) {
    printError("timer %d is queued already", timer->m_key);
    return;
  }
  if (TinyTimer* older = findKey(timer->m_key)) {
    printError("duplicate dataKey %s", core::formatNumber(timer->m_key).c_str());
    // The older timer keeps its place, found by identity only.
    older->keyed_ = false;
    ++orphans_;
    dropKey(timer->m_key);
  }
  putKey(timer.get());
  timer->keyed_ = true;
  timer->queue_ = this;
  timer->place_ = ++size_;
  heap_.push_back(std::move(timer));
  siftUp(size_);
}

TimerRef TimerQueue::popData(int key) {
  TinyTimer* timer = findKey(key);
  return timer ? removeAt(timer->place_) : TimerRef();
}

void TimerQueue::changeData(int key) {
  if (TinyTimer* timer = findKey(key)) restore(timer->place_);
}

TimerRef TimerQueue::popElement(const TimerRef& timer) {
  return contains(timer) ? removeAt(timer->place_) : TimerRef();
}

void TimerQueue::changeElement(const TimerRef& timer) {
  if (contains(timer)) restore(timer->place_);
}

bool TimerQueue::before(std::size_t a, std::size_t b) const {
  const TinyTimer& x = *heap_[a];
  const TinyTimer& y = *heap_[b];
  return x.m_nextTime < y.m_nextTime || (x.m_nextTime == y.m_nextTime && x.m_key < y.m_key);
}

void TimerQueue::swapAt(std::size_t a, std::size_t b) {
  heap_[a].swap(heap_[b]);
  heap_[a]->place_ = a;
  heap_[b]->place_ = b;
}

// The generic keyed heap's own steps, so timers come out in its order.
bool TimerQueue::siftUp(std::size_t p) {
  return app::pq_detail::siftUp(
      p, [this](std::size_t a, std::size_t b) { return before(a, b); },
      [this](std::size_t a, std::size_t b) { swapAt(a, b); });
}

void TimerQueue::siftDown(std::size_t p) {
  app::pq_detail::siftDown(
      p, size_, [this](std::size_t a, std::size_t b) { return before(a, b); },
      [this](std::size_t a, std::size_t b) { swapAt(a, b); });
}

void TimerQueue::restore(std::size_t p) {
  if (p > 1 && siftUp(p)) return;
  if (p < size_) siftDown(p);
}

TimerRef TimerQueue::removeAt(std::size_t p) {
  const std::size_t last = size_;
  if (p != last) swapAt(p, last);
  TimerRef timer = std::move(heap_[last]);
  heap_.pop_back();
  --size_;
  if (timer->keyed_)
    dropKey(timer->m_key);
  else
    --orphans_;
  timer->queue_ = nullptr;
  timer->place_ = 0;
  timer->keyed_ = false;
  if (p != last) restore(p);
  return timer;
}

std::size_t TimerQueue::slotOf(int key) const {
  // Fibonacci hashing: keys count up, so neighbours spread over the table.
  const std::uint64_t spread = static_cast<std::uint32_t>(key) * 0x9e3779b97f4a7c15ull;
  return static_cast<std::size_t>(spread >> 32) & (keys_.size() - 1);
}

TinyTimer* TimerQueue::findKey(int key) const {
  if (keys_.empty()) return nullptr;
  for (std::size_t s = slotOf(key);; s = (s + 1) & (keys_.size() - 1)) {
    TinyTimer* t = keys_[s];
    if (!t || t->m_key == key) return t;
  }
}

void TimerQueue::putKey(TinyTimer* timer) {
  // At most half full, so every probe meets an empty slot.
  if (2 * (keyCount_ + 1) > keys_.size()) {
    std::vector<TinyTimer*> old(std::max<std::size_t>(16, 2 * keys_.size()), nullptr);
    old.swap(keys_);
    keyCount_ = 0;
    for (TinyTimer* t : old)
      if (t) putKey(t);
  }
  std::size_t s = slotOf(timer->m_key);
  while (keys_[s]) s = (s + 1) & (keys_.size() - 1);
  keys_[s] = timer;
  ++keyCount_;
}

void TimerQueue::dropKey(int key) {
  const std::size_t mask = keys_.size() - 1;
  std::size_t hole = slotOf(key);
  while (keys_[hole]->m_key != key) hole = (hole + 1) & mask;
  // Later entries of the probe run move back into the hole, so no probe
  // stops short of its key.
  for (std::size_t s = (hole + 1) & mask; keys_[s]; s = (s + 1) & mask) {
    const std::size_t home = slotOf(keys_[s]->m_key);
    if (((s - home) & mask) >= ((s - hole) & mask)) {
      keys_[hole] = keys_[s];
      hole = s;
    }
  }
  keys_[hole] = nullptr;
  --keyCount_;
}

void triggerTinyTimer(TimerQueue& queue, double time) {
  for (;;) {
    const TimerRef* front = queue.front();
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
