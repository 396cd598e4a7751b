// What data may call on the buff manager.

#include "app/models/buff/buffmanager.hpp"

namespace buff {
namespace {

const core::MemberTable<BuffManager>& members() {
  static const auto table = [] {
    core::MemberTable<BuffManager> t;
    t.method("GetBuffEffectTmpl", [](BuffManager& m, core::Args a) {
       return m.GetBuffEffectTmpl(core::arg(a, 0).numberOr(0));
     }).method("GetBuffTriggerTmpl", [](BuffManager& m, core::Args a) {
      return m.GetBuffTriggerTmpl(core::arg(a, 0).numberOr(0));
    });
    return t;
  }();
  return table;
}

}  // namespace

core::Value BuffManager::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ManagerBase::call(method, args); });
}

}  // namespace buff
