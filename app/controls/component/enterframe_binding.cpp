// What data may call on a node's per-frame stack.

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/viewutil_calls.hpp"

namespace app::ViewUtil {
namespace {

// Falls back to the empty name when the first argument holds no text, and returns a string of its
// own.
std::string nameArg(core::Args a) { return std::string(core::arg(a, 0).textOr("")); }

const core::MemberTable<EnterFrameStack>& members() {
  // Built on the first call and kept for the program's life, so every call hands out a reference
  // to the same table.
  static const auto table = [] {
    core::MemberTable<EnterFrameStack> t;
    t.method("addEnterFrame",
             [](EnterFrameStack& s, core::Args a) {
               core::Ref<core::Callable> fn = callableArg(a, 1, "addEnterFrame");
               // The closure holds its own reference to the callable, so the function lives as
               // long as the closure does.
               s.addEnterFrame(nameArg(a), [fn](float dt) { fn->invoke(static_cast<double>(dt)); });
               return core::Value();
             })
        .method("removeEnterFrame",
                [](EnterFrameStack& s, core::Args a) {
                  s.removeEnterFrame(nameArg(a));
                  return core::Value();
                })
        .method("onEnterFrame", [](EnterFrameStack& s, core::Args a) {
          // A step that is not a number counts as 0.
          s.onEnterFrame(static_cast<float>(core::arg(a, 0).numberOr(0)));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<EnterFrameStack>& EnterFrameStack::memberTable() { return members(); }

}  // namespace app::ViewUtil
