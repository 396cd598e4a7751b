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

core::Value UIEmptyView::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

}  // namespace app
