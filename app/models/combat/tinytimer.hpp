#pragma once
// Battle timers: TinyTimer records fired from a field's keyed queues in
// (next time, key) order, and the hand-advanced countdown CombatTimer.
//
// A battle makes and drops timers in every step, so records and their
// callbacks live in blocks a thread reuses (no allocation once a battle has
// warmed up), held by counted handles, and a queue finds a record's place
// through the record itself rather than through a map node per timer.

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace combat {

namespace timer_detail {
// Blocks of one size kept per thread for reuse; a block given back on a
// thread whose store is gone goes straight to the allocator.
void* takeBlock(std::size_t size);
void giveBlock(void* block, std::size_t size) noexcept;
}  // namespace timer_detail

// A callback with shared, counted storage: a copy costs a count, so a
// running callback is kept alive by its caller's copy while the timer's own
// is replaced or cleared. Callbacks are called as const (no mutable
// lambdas), so sharing one closure is the same as copying it.
class TimerCall {
 public:
  TimerCall() noexcept = default;
  TimerCall(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor): as std::function
  template <class F, class Fn = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<Fn, TimerCall> && !std::is_same_v<Fn, std::nullptr_t> &&
                                     std::is_invocable_v<const Fn&>>>
  TimerCall(F&& f) {  // NOLINT(google-explicit-constructor): a lambda converts as to std::function
    if constexpr (std::is_constructible_v<bool, const Fn&>)
      if (!static_cast<bool>(f)) return;  // an empty function or a null pointer stays empty
    static_assert(alignof(Fn) <= alignof(std::max_align_t), "an over-aligned callback");
    void* mem = timer_detail::takeBlock(sizeof(Closure<Fn>));
    held_ = new (mem) Closure<Fn>(std::forward<F>(f));
  }
  TimerCall(const TimerCall& other) noexcept : held_(other.held_) {
    if (held_) ++held_->refs;
  }
  TimerCall(TimerCall&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
  TimerCall& operator=(TimerCall other) noexcept {
    std::swap(held_, other.held_);
    return *this;
  }
  ~TimerCall() { release(); }

  explicit operator bool() const noexcept { return held_ != nullptr; }
  friend bool operator==(const TimerCall& c, std::nullptr_t) noexcept { return !c.held_; }
  void operator()() const { held_->call(); }

 private:
  struct Base {
    int refs = 1;
    virtual ~Base() = default;
    virtual void call() const = 0;
    virtual std::size_t size() const noexcept = 0;
  };
  template <class Fn>
  struct Closure final : Base {
    template <class G>
    explicit Closure(G&& g) : fn(std::forward<G>(g)) {}
    void call() const override { fn(); }
    std::size_t size() const noexcept override { return sizeof(Closure); }
    Fn fn;
  };
  void release() noexcept {
    if (!held_ || --held_->refs > 0) return;
    const std::size_t size = held_->size();
    held_->~Base();
    timer_detail::giveBlock(held_, size);
  }
  Base* held_ = nullptr;
};

// The key counter of one field, shared by both of its queues.
struct TimerKeyHolder {
  int keySeq = 0;
  int nextKey() { return keySeq = (keySeq + 1) & 0xffffff; }
};

class TimerQueue;
struct TinyTimer;

// A counted handle on a timer record, used as a shared pointer would be.
class TimerRef {
 public:
  TimerRef() noexcept = default;
  TimerRef(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor): as a shared pointer
  explicit TimerRef(TinyTimer* timer) noexcept;
  TimerRef(const TimerRef& other) noexcept : TimerRef(other.p_) {}
  TimerRef(TimerRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  TimerRef& operator=(TimerRef other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~TimerRef();

  TinyTimer* get() const noexcept { return p_; }
  TinyTimer* operator->() const noexcept { return p_; }
  TinyTimer& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  void reset() noexcept { TimerRef().swap(*this); }
  void swap(TimerRef& other) noexcept { std::swap(p_, other.p_); }
  friend bool operator==(const TimerRef& a, const TimerRef& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const TimerRef& a, std::nullptr_t) noexcept { return !a.p_; }

 private:
  TinyTimer* p_ = nullptr;
};

struct TinyTimer {
  int m_key = 0;
  double m_nStartTime = 0;
  double m_nCallAmt = 1;
  double m_nInterval = 1;
  TimerCall m_callBack;
  double m_nextTime = 0;
  double m_callCount = 0;

  static TimerRef Create(double startTime, TimerCall callBack, double callAmt, double interval, TimerKeyHolder& holder);
  // True while the timer lives.
  static bool Update(TinyTimer& timer, double time);
  static std::string Print(const TinyTimer& timer);

  static void* operator new(std::size_t size) { return timer_detail::takeBlock(size); }
  static void operator delete(void* p, std::size_t size) noexcept { timer_detail::giveBlock(p, size); }

 private:
  friend class TimerRef;
  friend class TimerQueue;
  int refs_ = 0;
  // The queue holding the record and its place there (from 1), or null.
  TimerQueue* queue_ = nullptr;
  std::size_t place_ = 0;
  // False once a newer timer of the same queue took the key.
  bool keyed_ = false;
};

inline TimerRef::TimerRef(TinyTimer* timer) noexcept : p_(timer) {
  if (p_) ++p_->refs_;
}
inline TimerRef::~TimerRef() {
  if (p_ && --p_->refs_ == 0) delete p_;
}

// A binary heap of timers, first the earliest next time, of equal times the
// lower key. The order of timers that compare equal (a key pushed while an
// older timer still holds it, or next times that do not compare, NaN) is
// the one this heap's steps give: a pushed timer climbs while it goes
// strictly before its parent, a sinking one swaps with the left child unless
// the right one goes strictly before it, a removed one's place takes the
// last timer, which climbs or else sinks. Keys are unique within a queue:
// a key pushed while a timer still holds it is logged, the new timer takes
// the key and the older one stays queued, found by identity only.
class TimerQueue {
 public:
  TimerQueue() = default;
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;
  ~TimerQueue() { reset(); }

  void reset();
  // A timer already in a queue is reported and not pushed again.
  void pushData(TimerRef timer);
  // The timer holding key, taken out; null when none holds it.
  TimerRef popData(int key);
  void changeData(int key);
  // By identity: also finds a timer whose key a newer one took.
  TimerRef popElement(const TimerRef& timer);
  void changeElement(const TimerRef& timer);
  bool contains(const TimerRef& timer) const { return timer && timer->queue_ == this; }

  // Null when empty.
  const TimerRef* front() const { return size_ ? &heap_[1] : nullptr; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Timers queued whose key a newer timer took.
  std::size_t orphanCount() const { return orphans_; }

 private:
  bool before(std::size_t a, std::size_t b) const;
  void swapAt(std::size_t a, std::size_t b);
  bool siftUp(std::size_t p);
  void siftDown(std::size_t p);
  void restore(std::size_t p);
  TimerRef removeAt(std::size_t p);

  // The keyed timers by key, open addressing over a power-of-two table
  // (only ever looked up, never walked).
  std::size_t slotOf(int key) const;
  TinyTimer* findKey(int key) const;
  void putKey(TinyTimer* timer);
  void dropKey(int key);

  // Positions 1..size_; position 0 is unused.
  std::vector<TimerRef> heap_ = std::vector<TimerRef>(1);
  std::size_t size_ = 0;
  std::size_t orphans_ = 0;
  std::vector<TinyTimer*> keys_;
  std::size_t keyCount_ = 0;
};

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
