// What data may reach of the tavern model by name: its table lookups, the
// free-draw test and the draw test.

#include "app/models/tavern/tavernmgr.hpp"
#include "core/callable.hpp"

namespace tavern {
namespace {

using TM = TavernMgr;

const core::MemberTable<TM>& members() {
  static const auto table = [] {
    core::MemberTable<TM> t;
    t.method("GetExhibitionTmpl", &TM::GetExhibitionTmpl)
        .method("GetTavernLvTmpl", &TM::GetTavernLvTmpl)
        .method("GetTavernPowerTmpl", &TM::GetTavernPowerTmpl)
        .method("HaveFreeTimes", &TM::HaveFreeTimes)
        .method("CheckTavern", &TM::CheckTavern)
        .method("GetHeroLv", &TM::GetHeroLv);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<TavernMgr>& TavernMgr::memberTable() { return members(); }

}  // namespace tavern
