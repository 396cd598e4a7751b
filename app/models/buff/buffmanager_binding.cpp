// What data may call on the buff manager.

#include "app/models/buff/buffmanager.hpp"

namespace buff {
namespace {

// The table is built on the first call and shared by later ones.
const core::MemberTable<BuffManager>& members() {
  static const auto table = [] {
    core::MemberTable<BuffManager> t;
    // A first argument that is not a number becomes id 0, so the call looks up record 0 instead of
    // raising an error.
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

const core::MemberTable<BuffManager>& BuffManager::memberTable() { return members(); }

}  // namespace buff
