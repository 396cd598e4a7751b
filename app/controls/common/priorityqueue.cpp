#include "app/controls/common/priorityqueue.hpp"

#include "app/controls/common/servicemodule.hpp"
#include "core/error.hpp"

namespace app {

core::Value ScriptPriorityQueue::call(std::string_view method, core::Args args) {
  const bool changes = method == "reset" || method == "pushData" || method == "popData" || method == "changeData" ||
                       method == "popFront";
  if (!changes && method != "front") return HostObject::call(method, args);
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
  const core::Value& a0 = core::arg(args, 0);
  if (method == "reset") {
    queue_.reset();
    return {};
  }
  if (method == "pushData") {
    queue_.pushData(a0);
    return {};
  }
  if (method == "popData") return queue_.popData(a0).value_or(core::Value());
  if (method == "changeData") {
    queue_.changeData(a0);
    return {};
  }
  if (method == "front") {
    const core::Value* f = queue_.front();
    return f ? *f : core::Value();
  }
  return queue_.popFront().value_or(core::Value());
}

core::Value ScriptPriorityQueue::classModule() {
  auto m = ServiceModule::create("PriorityQueue");
  m->method("create", core::function([](core::Args a) {
              return core::Value(core::make<ScriptPriorityQueue>(callableArg(a, 0, "PriorityQueue.create"),
                                                                 callableArg(a, 1, "PriorityQueue.create")));
            }));
  return core::Value(m);
}

}  // namespace app
