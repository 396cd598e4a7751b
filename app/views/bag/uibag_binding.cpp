// What data may call on the bag.

#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/views/bag/bagpanel.hpp"
#include "app/views/bag/uibag.hpp"
#include "core/whole.hpp"

namespace bag {
namespace {

// Pages and cells come loose: anything but a whole number is 0.
template <void (UIBag::*F)(int)>
core::Value byNumber(UIBag& b, core::Args a) {
  (b.*F)(core::wholeOr<int>(core::arg(a, 0), 0));
  return {};
}

const core::MemberTable<UIBag>& members() {
  static const auto table = [] {
    core::MemberTable<UIBag> t;
    t.method("selectPage", byNumber<&UIBag::selectPage>).method("tapCell", byNumber<&UIBag::tapCell>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIBag>& UIBag::memberTable() { return members(); }

}  // namespace bag
