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

core::Value RewardPopup::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace bag
