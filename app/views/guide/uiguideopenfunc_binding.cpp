// What data and the tutorial's manager may read on the unlock popup.

#include "app/views/guide/uiguideopenfunc.hpp"

namespace guide {
namespace {

const core::MemberTable<UIGuideOpenFunc>& members() {
  static const auto table = [] {
    core::MemberTable<UIGuideOpenFunc> t;
    t.field("funcId", [](UIGuideOpenFunc& v) {
       return core::Value(v.funcId());
     }).field("animaEnd", [](UIGuideOpenFunc& v) { return core::Value(v.animaEnd()); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIGuideOpenFunc>& UIGuideOpenFunc::memberTable() { return members(); }

}  // namespace guide
