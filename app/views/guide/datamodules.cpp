/*
 * Publishes native values and checks to scripts, some as modules found by path and one table found
 * by a host name. Functions are wrapped so that the native code runs when a script calls them,
 * while the constants are copied into tables once, at registration.
 */
#include "app/views/guide/datamodules.hpp"

#include "app/controls/common/scripthosts.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/models/city/logicglobaldef.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/models/guide/filters/guidefilters.hpp"
#include "app/views/liveness/uilivenessbonus.hpp"
#include "app/views/worldmap/ui/wargate.hpp"
#include "core/callable.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace guide {
namespace {

// A dot or a colon call: the callback is the first callable argument.
core::Ref<core::Callable> firstCallable(core::Args a) {
  // Without a callable among the arguments the result is an empty ref, which the caller must test
  // before calling.
  for (const core::Value& v : a)
    if (v.isCallable()) return v.callableRef();
  return {};
}

}  // namespace

void defineGuideDataModules() {
  app::registerScriptHosts();
  auto uimain = app::ServiceModule::create("UIMain");
  uimain->method("CheckHaveCountry", core::function([](core::Args a) {
                   core::Ref<core::Callable> fn = firstCallable(a);
                   // Before the app exists the call returns nil and the callback is not run.
                   if (!app::AppStatic) return core::Value();
                   // The lambda holds its own ref, so the script function stays alive after this
                   // call returns, for as long as the lambda is kept.
                   worldmap::wargate::CheckHaveCountry(*app::AppStatic, [fn] {
                     if (fn) fn->call({});
                   });
                   return core::Value();
                 }));
  script::defineModule("app.views.worldmap.ui.uimain", core::Value(uimain));

  auto rules = core::Table::map({{"BO3", core::Value(static_cast<double>(combat::RULES_BO3))},
                                 {"ELIMINATION", core::Value(static_cast<double>(combat::RULES_ELIMINATION))}});
  // RULES is nested one level down, so a script reads RULES.BO3 from the module's table.
  script::defineModule("app.models.combat.combatenum", core::Value(core::Table::map({{"RULES", core::Value(rules)}})));

  auto bonus = app::ServiceModule::create("UILivenessBonus");
  bonus->method("IsHaveDot",
                core::function([](core::Args) { return core::Value(liveness::UILivenessBonus::IsHaveDot()); }));
  script::defineModule("app.views.liveness.uilivenessbonus", core::Value(bonus));

  filters::defineGuideFilterModule();

  script::defineHostName(
      "LogicGlobalDef",
      core::Value(core::Table::map({
          {"CombatSource_MapMonster", core::Value(static_cast<double>(city::LogicGlobalDef::CombatSource_MapMonster))},
          {"War_Upgradebuild_CostSilver", core::Value(War_Upgradebuild_CostSilver)},
          {"War_Citybuild_MaxColdTime", core::Value(War_Citybuild_MaxColdTime)},
      })));
}

}  // namespace guide
