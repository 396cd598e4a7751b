// What data may call on a queue of parameter lists.

#include "app/views/base/container/basequeue.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace app {
namespace {

// Value i goes to key i + 1, so a tuple (a, b) reads as {1: a, 2: b}. No entry gives an empty
// Value, which differs from the empty list of an entry queued without values.
core::Value asList(const std::optional<BaseQueue::Values>& values) {
  if (!values) return {};
  auto t = core::Table::make(values->size());
  for (std::size_t i = 0; i < values->size(); ++i) t->set(core::Value(static_cast<double>(i + 1)), (*values)[i]);
  return core::Value(t);
}

core::Value popById(BaseQueue& q, core::Args a) {
  // Ids are whole numbers; anything else names no entry.
  const std::optional<int> id = core::wholeIn<int>(core::arg(a, 0), {-1'000'000'000, 1'000'000'000});
  // An id such as 2.5 is answered here without reaching the queue, so it does not raise even
  // during a walk.
  return id ? asList(q.PopById(*id)) : core::Value();
}

core::Value forEach(BaseQueue& q, core::Args a) {
  const core::Value& fn = core::arg(a, 0);
  // Checked before the walk, so a wrong argument raises on an empty queue too.
  if (!fn.isCallable()) core::raise(std::string("BaseQueue:ForEach expects a function, got ") + fn.kindName());
  // Holds a reference so the function lives until the walk ends.
  core::Ref<core::Callable> f(&fn.asCallable());
  q.ForEach([&](const BaseQueue::Values& v) { f->call(core::Args(v.data(), v.size())); });
  return {};
}

const core::MemberTable<BaseQueue>& members() {
  static const auto table = [] {
    core::MemberTable<BaseQueue> t;
    // All arguments form one entry: PushBack(a, b) queues a single tuple of two.
    t.method("PushBack",
             [](BaseQueue& q, core::Args a) { return core::Value(q.PushBack(BaseQueue::Values(a.begin(), a.end()))); })
        .method("PopFront", [](BaseQueue& q, core::Args) { return asList(q.PopFront()); })
        .method("PopById", popById)
        .method("Size", [](BaseQueue& q, core::Args) { return core::Value(q.Size()); })
        .method("ForEach", forEach);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<BaseQueue>& BaseQueue::memberTable() { return members(); }

}  // namespace app
