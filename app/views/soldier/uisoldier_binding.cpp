// What data may call on the soldier screen.

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/soldier/uisoldier.hpp"
#include "core/host_loose.hpp"
#include "core/whole.hpp"

namespace soldier {
namespace {

const core::MemberTable<UISoldierMain>& members() {
  static const auto table = [] {
    core::MemberTable<UISoldierMain> t;
    t.method("swapToSoldierTmpl",
             [](UISoldierMain& v, core::Args a) {
               v.swapToSoldierTmpl(core::arg(a, 0).numberOr(0));
               return core::Value();
             })
        .method("onUpdate", core::ignoringArgs<&UISoldierMain::onUpdate>)
        // The effect tab is 1 unless a whole number says otherwise.
        .method("showEffectTab", [](UISoldierMain& v, core::Args a) {
          v.showEffectTab(core::wholeOr<int>(core::arg(a, 0), 1));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UISoldierMain>& UISoldierMain::memberTable() { return members(); }

}  // namespace soldier
