// What data may read on the empty view.

#include "app/views/base/uiemptyview.hpp"

namespace app {
namespace {

const core::MemberTable<UIEmptyView>& members() {
  static const auto table = [] {
    core::MemberTable<UIEmptyView> t;
    t.field("csbName", &UIEmptyView::csbName);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIEmptyView>& UIEmptyView::memberTable() { return members(); }

}  // namespace app
