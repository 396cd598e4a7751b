// What data may read, write and call on an alert.

#include "app/views/base/alertview.hpp"
#include "core/callable.hpp"

namespace app {
namespace {

const core::MemberTable<UIAlert>& members() {
  static const auto table = [] {
    core::MemberTable<UIAlert> t;
    t.field("repTag", &UIAlert::repTag)
        .field("isImportant", &UIAlert::isImportant, &UIAlert::setImportant)
        .field("skipClose", &UIAlert::skipClose, &UIAlert::setSkipClose)
        .field("maxWidth", &UIAlert::maxWidth)
        // alert.ShowAlert(...) as a function bound to the alert, only on an
        // alert made with a reuse tag.
        .field("ShowAlert",
               [](UIAlert& a) {
                 if (!a.hasShowAlert()) return core::Value();
                 core::Ref<UIAlert> self(&a);
                 return core::Value(core::function(
                     [self](core::Args x) { return core::Value(self->ShowAlert(UIAlert::contentFromArgs(x, 0))); }));
               })
        .method("ShowAlert",
                [](UIAlert& a, core::Args x) { return core::Value(a.ShowAlert(UIAlert::contentFromArgs(x, 0))); })
        .method("doClose", &UIAlert::doClose);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIAlert>& UIAlert::memberTable() { return members(); }

}  // namespace app
