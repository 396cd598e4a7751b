// What data may call on a priority queue.

#include "app/controls/common/priorityqueue.hpp"
#include "core/error.hpp"

namespace app {

template <class F>
core::Value ScriptPriorityQueue::guarded(std::string_view method, bool changes, F&& op) {
  // A key or compare function that changed the queue would move elements
  // under the operation that called it.
  if (busy_ && changes)
    core::raise(std::string("PriorityQueue:") + std::string(method) +
                " called from the queue's own key or compare function");
  struct Busy {
    int& n;
    explicit Busy(int& c) : n(c) { ++n; }
    ~Busy() { --n; }
  } busy(busy_);
  return op();
}

const core::MemberTable<ScriptPriorityQueue>& ScriptPriorityQueue::memberTable() {
  using Q = ScriptPriorityQueue;
  static const auto table = [] {
    core::MemberTable<Q> t;
    t.method("reset",
             [](Q& q, core::Args) {
               return q.guarded("reset", true, [&] {
                 q.queue_.reset();
                 return core::Value();
               });
             })
        .method("pushData",
                [](Q& q, core::Args a) {
                  return q.guarded("pushData", true, [&] {
                    q.queue_.pushData(core::arg(a, 0));
                    return core::Value();
                  });
                })
        .method("popData",
                [](Q& q, core::Args a) {
                  return q.guarded("popData", true,
                                   [&] { return q.queue_.popData(core::arg(a, 0)).value_or(core::Value()); });
                })
        .method("changeData",
                [](Q& q, core::Args a) {
                  return q.guarded("changeData", true, [&] {
                    q.queue_.changeData(core::arg(a, 0));
                    return core::Value();
                  });
                })
        .method("popFront",
                [](Q& q, core::Args) {
                  return q.guarded("popFront", true, [&] { return q.queue_.popFront().value_or(core::Value()); });
                })
        .method("front", [](Q& q, core::Args) {
          return q.guarded("front", false, [&] {
            const core::Value* f = q.queue_.front();
            return f ? *f : core::Value();
          });
        });
    return t;
  }();
  return table;
}

}  // namespace app
