// What data may call on a bag panel.

#include "app/views/bag/bagpanel.hpp"
#include "core/host_loose.hpp"

namespace bag {
namespace {

const core::MemberTable<BagPanel>& members() {
  static const auto table = [] {
    core::MemberTable<BagPanel> t;
    t.method("update", core::withFirstArg<&BagPanel::update>);
    return t;
  }();
  return table;
}

}  // namespace

core::Value BagPanel::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace bag
