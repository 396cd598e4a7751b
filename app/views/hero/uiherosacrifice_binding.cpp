// What data may call on a hero offered for sacrifice.

#include "app/views/hero/uiherosacrifice.hpp"
#include "core/host_loose.hpp"

namespace heroview {
namespace {

const core::MemberTable<UIHeroSacrifice>& members() {
  static const auto table = [] {
    core::MemberTable<UIHeroSacrifice> t;
    t.method("Update", core::withFirstArg<&UIHeroSacrifice::Update>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIHeroSacrifice>& UIHeroSacrifice::memberTable() { return members(); }

}  // namespace heroview
