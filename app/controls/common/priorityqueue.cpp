#include "app/controls/common/priorityqueue.hpp"

#include "app/controls/common/servicemodule.hpp"
#include "core/error.hpp"

namespace app {

core::Value ScriptPriorityQueue::classModule() {
  auto m = ServiceModule::create("PriorityQueue");
  m->method("create", core::function([](core::Args a) {
              return core::Value(core::make<ScriptPriorityQueue>(callableArg(a, 0, "PriorityQueue.create"),
                                                                 callableArg(a, 1, "PriorityQueue.create")));
            }));
  return core::Value(m);
}

}  // namespace app
