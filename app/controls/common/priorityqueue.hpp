#pragma once
// A binary heap whose elements are also found by key: besides taking the
// first element it removes any element by key and restores order after an
// element's priority changed in place. Keys are unique within a queue.
//
//   struct ByTime { bool operator()(const Timer* a, const Timer* b) const; };
//   struct TimerKey { int operator()(const Timer* t) const { return t->id; } };
//   PriorityQueue<Timer*, TimerKey, ByTime> timers;
//
// Less(a, b) is true when a goes first; it must be a strict order. Elements
// are moved, never copied, so T is usually a pointer or handle.
//
// A key pushed while an element still holds it is logged; the new element
// takes the key and the older one stays queued: it still comes to the front
// in its turn, but only popElement and changeElement (by identity) find it.

#include <concepts>
#include <cstddef>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/bound.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "core/log.hpp"
#include "core/value.hpp"

namespace app {
namespace pq_detail {

template <class K>
struct DefaultHash : std::hash<K> {};
template <>
struct DefaultHash<core::Value> {
  std::size_t operator()(const core::Value& v) const noexcept { return v.hash(); }
};

template <class K>
std::string keyText(const K& key) {
  if constexpr (std::is_arithmetic_v<K>)
    return core::formatNumber(static_cast<double>(key));
  else if constexpr (std::is_same_v<K, core::Value>)
    return core::toDisplayText(key);
  else
    return std::string(std::string_view(key));
}

// The heap's steps over positions 1..size, for any heap that must order
// its elements as this queue does. before(a, b): the element at a goes
// first; swapAt(a, b) exchanges two positions. An element equal to its
// parent stays below it; of two equal children the left one is taken.
template <class Before, class SwapAt>
bool siftUp(std::size_t p, Before before, SwapAt swapAt) {
  const std::size_t start = p;
  while (p > 1) {
    const std::size_t parent = p / 2;
    if (!before(p, parent)) break;
    swapAt(p, parent);
    p = parent;
  }
  return p != start;
}

template <class Before, class SwapAt>
void siftDown(std::size_t p, std::size_t size, Before before, SwapAt swapAt) {
  for (;;) {
    const std::size_t left = 2 * p;
    if (left > size) return;
    std::size_t candidate = p;
    if (before(left, candidate)) candidate = left;
    if (left + 1 <= size && before(left + 1, candidate)) candidate = left + 1;
    if (candidate == p) return;
    swapAt(p, candidate);
    p = candidate;
  }
}

}  // namespace pq_detail

template <class T, class KeyFn, class Less,
          class Hash = pq_detail::DefaultHash<std::remove_cvref_t<std::invoke_result_t<const KeyFn&, const T&>>>>
class PriorityQueue {
 public:
  using Key = std::remove_cvref_t<std::invoke_result_t<const KeyFn&, const T&>>;
  static_assert(!std::is_same_v<Key, std::string_view> && !std::is_pointer_v<Key>,
                "keys are stored: give numbers or owned texts, not views into the element");
  static_assert(std::default_initializable<T>, "position 0 of the heap holds an unused element");

  explicit PriorityQueue(KeyFn hashKeyFunc = {}, Less compareFunc = {})
      : m_hashKeyFunc(std::move(hashKeyFunc)), m_compareFunc(std::move(compareFunc)) {
    m_dataAry.emplace_back();
    m_posRef.push_back(nullptr);
  }

  // Positions refer into the map's nodes: a copy would point into the
  // original, a move takes the nodes along.
  PriorityQueue(const PriorityQueue&) = delete;
  PriorityQueue& operator=(const PriorityQueue&) = delete;
  PriorityQueue(PriorityQueue&&) = default;
  PriorityQueue& operator=(PriorityQueue&&) = default;

  void reset() {
    m_dataAry.resize(1);
    m_posRef.resize(1);
    m_dataPos.clear();
    m_orphanPos.clear();
    m_dataAmt = 0;
  }

  void pushData(T element) {
    const std::size_t p = m_dataAmt + 1;
    auto [it, inserted] = m_dataPos.try_emplace(m_hashKeyFunc(std::as_const(element)), p);
    if (!inserted) {
      core::printError("duplicate dataKey %s", pq_detail::keyText(it->first).c_str());
      // The older element keeps its place under a position of its own.
      std::size_t& older = m_orphanPos.emplace_back(it->second);
      m_posRef[older] = &older;
      it->second = p;
    }
    m_dataAry.push_back(std::move(element));
    m_posRef.push_back(&it->second);
    m_dataAmt = p;
    siftUp(p);
  }

  std::optional<T> popData(const Key& key) {
    auto it = m_dataPos.find(key);
    if (it == m_dataPos.end()) return std::nullopt;
    return removeAt(it->second, it);
  }

  void changeData(const Key& key) {
    auto it = m_dataPos.find(key);
    if (it != m_dataPos.end()) restore(it->second);
  }

  // Null when empty.
  T* front() { return m_dataAmt ? &m_dataAry[1] : nullptr; }
  const T* front() const { return m_dataAmt ? &m_dataAry[1] : nullptr; }

  // The first element, whether or not its key still finds it.
  std::optional<T> popFront() {
    if (!m_dataAmt) return std::nullopt;
    return removeAt(1, m_dataPos.end());
  }

  // By identity (==): also finds an element whose key a newer one took.
  std::optional<T> popElement(const T& element) requires std::equality_comparable<T> {
    const std::size_t p = positionOf(element);
    if (!p) return std::nullopt;
    return removeAt(p, m_dataPos.end());
  }
  void changeElement(const T& element) requires std::equality_comparable<T> {
    if (const std::size_t p = positionOf(element)) restore(p);
  }
  bool contains(const T& element) const requires std::equality_comparable<T> { return positionOf(element) != 0; }

  std::size_t size() const { return m_dataAmt; }
  bool empty() const { return m_dataAmt == 0; }
  // Elements queued whose key a newer element took.
  std::size_t orphanCount() const { return m_orphanPos.size(); }

  KeyFn m_hashKeyFunc;
  Less m_compareFunc;
  // The heap at positions 1..m_dataAmt; position 0 is unused.
  std::vector<T> m_dataAry;
  std::unordered_map<Key, std::size_t, Hash> m_dataPos;  // keys to positions
  std::size_t m_dataAmt = 0;

 private:
  bool before(std::size_t a, std::size_t b) const {
    return m_compareFunc(std::as_const(m_dataAry[a]), std::as_const(m_dataAry[b]));
  }

  void swapAt(std::size_t a, std::size_t b) {
    using std::swap;
    swap(m_dataAry[a], m_dataAry[b]);
    swap(m_posRef[a], m_posRef[b]);
    *m_posRef[a] = a;
    *m_posRef[b] = b;
  }

  bool siftUp(std::size_t p) {
    return pq_detail::siftUp(
        p, [this](std::size_t a, std::size_t b) { return before(a, b); },
        [this](std::size_t a, std::size_t b) { swapAt(a, b); });
  }
  void siftDown(std::size_t p) {
    pq_detail::siftDown(
        p, m_dataAmt, [this](std::size_t a, std::size_t b) { return before(a, b); },
        [this](std::size_t a, std::size_t b) { swapAt(a, b); });
  }

  using PosMap = std::unordered_map<Key, std::size_t, Hash>;

  // keyed: the element's entry when the caller has it, else end().
  T removeAt(std::size_t p, typename PosMap::iterator keyed) {
    const std::size_t last = m_dataAmt;
    if (p != last) swapAt(p, last);
    const std::size_t* slot = m_posRef[last];
    T element = std::move(m_dataAry[last]);
    m_dataAry.pop_back();
    m_posRef.pop_back();
    --m_dataAmt;
    if (keyed == m_dataPos.end()) keyed = m_dataPos.find(m_hashKeyFunc(std::as_const(element)));
    if (keyed != m_dataPos.end() && &keyed->second == slot)
      m_dataPos.erase(keyed);
    else
      m_orphanPos.remove_if([slot](const std::size_t& s) { return &s == slot; });
    if (p != last) restore(p);
    return element;
  }

  std::size_t positionOf(const T& element) const requires std::equality_comparable<T> {
    auto it = m_dataPos.find(m_hashKeyFunc(element));
    if (it != m_dataPos.end() && m_dataAry[it->second] == element) return it->second;
    for (const std::size_t& p : m_orphanPos)
      if (m_dataAry[p] == element) return p;
    return 0;
  }

  void restore(std::size_t p) {
    if (p > 1 && siftUp(p)) return;
    if (p < m_dataAmt) siftDown(p);
  }

  // Per position, the node of its key in m_dataPos (nodes do not move when
  // the map grows), so a swap updates positions without hashing; for an
  // element that lost its key, a node of m_orphanPos.
  std::vector<std::size_t*> m_posRef;
  std::list<std::size_t> m_orphanPos;
};

// The queue as data makes it: the class's create(hashKeyFunc, compareFunc)
// gives an object with reset, pushData, popData, changeData, front and
// popFront. The two functions may not change the queue while it asks them.
class ScriptPriorityQueue final : public core::HostObject {
 public:
  struct KeyOf {
    core::Ref<core::Callable> fn;
    core::Value operator()(const core::Value& element) const { return fn->call(core::Args(&element, 1)); }
  };
  struct Before {
    core::Ref<core::Callable> fn;
    bool operator()(const core::Value& a, const core::Value& b) const {
      const core::Value argv[] = {a, b};
      return fn->call(core::Args(argv, 2)).truthy();
    }
  };

  ScriptPriorityQueue(core::Ref<core::Callable> hashKeyFunc, core::Ref<core::Callable> compareFunc)
      : queue_(KeyOf{std::move(hashKeyFunc)}, Before{std::move(compareFunc)}) {}

  std::string_view typeName() const override { return "PriorityQueue"; }
  CORE_BOUND_MEMBERS(ScriptPriorityQueue, HostObject)

  std::size_t size() const { return queue_.size(); }

  // The class as the "common" registry holds it: PriorityQueue.create(...).
  static core::Value classModule();

 private:
  // Runs one operation of the queue; one that changes it may not run from
  // inside another.
  template <class F>
  core::Value guarded(std::string_view method, bool changes, F&& op);

  PriorityQueue<core::Value, KeyOf, Before> queue_;
  int busy_ = 0;  // inside one of the queue's operations
};

}  // namespace app
