// What data may call on the chests page: onUpdate.

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/liveness/uilivenessbonus.hpp"
#include "core/host.hpp"

namespace liveness {
namespace {

const core::MemberTable<UILivenessBonus>& members() {
  static const auto table = [] {
    core::MemberTable<UILivenessBonus> t;
    t.method("onUpdate", [](UILivenessBonus& page, core::Args) {
      page.onUpdate();
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

core::Value UILivenessBonus::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace liveness
