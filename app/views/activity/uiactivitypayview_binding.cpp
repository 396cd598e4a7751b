// What data may read on the level-up offer popup.

#include "app/views/activity/uiactivitypayview.hpp"
#include "core/host_loose.hpp"

namespace activity {
namespace {

const core::MemberTable<UIActivityPayView>& members() {
  static const auto table = [] {
    core::MemberTable<UIActivityPayView> t;
    t.field("ForceClose", [](UIActivityPayView&) {
       return core::Value(UIActivityPayView::ForceClose);
     }).field("type", [](UIActivityPayView& v) { return core::Value(v.type()); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIActivityPayView>& UIActivityPayView::memberTable() { return members(); }

}  // namespace activity
