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

const core::MemberTable<BagPanel>& BagPanel::memberTable() { return members(); }

}  // namespace bag
