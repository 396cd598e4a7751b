// What data may call on a long list's status cell.

#include "app/views/base/uihugeliststatus.hpp"

namespace app {
namespace {

const core::MemberTable<UIHugeListStatus>& members() {
  static const auto table = [] {
    core::MemberTable<UIHugeListStatus> t;
    t.method("onUpdate", [](UIHugeListStatus& v, core::Args a) {
      v.onUpdate(static_cast<float>(core::arg(a, 0).numberOr(0)), static_cast<float>(core::arg(a, 1).numberOr(0)),
                 core::arg(a, 2).truthy());
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIHugeListStatus>& UIHugeListStatus::memberTable() { return members(); }

}  // namespace app
