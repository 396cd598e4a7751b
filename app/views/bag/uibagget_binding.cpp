// What data may call on a reward popup.

#include "app/views/bag/uibagget.hpp"
#include "core/host_loose.hpp"

namespace bag {
namespace {

const core::MemberTable<RewardPopup>& members() {
  static const auto table = [] {
    core::MemberTable<RewardPopup> t;
    t.method("CloseView", core::ignoringArgs<&RewardPopup::CloseView>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<RewardPopup>& RewardPopup::memberTable() { return members(); }

}  // namespace bag
