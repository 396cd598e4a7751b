/*
 * Runs a city menu whose numbered quick buttons each stand for the building function of the same
 * number. onCreate wires the buttons, draws the first team's portrait and then calls onUpdate,
 * which greys buttons without a built building and refreshes the red dots. After that, player data
 * changes run onUpdate again, while a frame handler refreshes only the dots about once a second. A
 * tap goes to onQuick, which opens the function or tells the player that the building is missing.
 */
#include "app/views/city/uicitymain.hpp"

#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/barrack/barrackmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "core/table.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

using app::nodebits::bound;
using app::nodebits::grey;
using app::nodebits::onClick;
using app::nodebits::show;

namespace {

// A dot question of a neighbour this build may leave out: no dot without it.
template <class T, class Question>
bool asks(app::MyApp& app, Question T::*question) {
  // T is deduced from the member pointer, so a caller names only the question. The null test comes
  // first, so an absent manager answers no and is never called.
  core::Ref<T> m = app.managerIfAny<T>();
  return m && ((*m).*question)();
}

}  // namespace

void UICityMain::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // The currency bar above the menu's own popups (z-order 2).
  for (const auto& [name, z] : {std::pair{"city.uicitymainui", 0}, std::pair{"city.uicitymainuicurrency", 3}})
    if (app::ModuleCatalog::instance().findView(std::string("app.views.") + name))
      if (auto bar = getApp().createView(name)) addChild(bar, z);
  // The handler ignores which value changed and updates the whole menu.
  app::ViewUtil::ListenPlayerDataChange(this, {"homebuilding", "player", kFuncChangeTag},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  CityMgr& city = *getApp().manager<city::CityMgr>();
  // Buttons are looked up from 1 until a number is missing, so they must be numbered without gaps.
  // The other loops over btQuick stop in the same way.
  for (int i = 1;; ++i) {
    engine::Node* bt = bound(*this, "btQuick", i);
    if (!bt) break;
    iconNow(bound(*bt, "iconNode"), "city/func_" + std::to_string(i));
    // A function without a building keeps its icon but gets no name and no tap handler; onUpdate
    // greys it.
    if (!city.GetBuildingTmplOne("func", i).isTable()) continue;
    iconNow(bound(*bt, "nameNode"), "city/text_" + std::to_string(i));
    // The button keeps the touch for itself, so the tap does not also reach what lies beneath it.
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bt)) w->setSwallowTouches(true);
    onClick(bt, [this, i] { onQuick(i); });
  }
  onClick(bound(*this, "btOutCity"), [this] { onOutCity(); });

  // The first team's portrait, drawn once.
  core::Ref<team::TeamManager> teams = getApp().managerIfAny<team::TeamManager>();
  const std::vector<core::Ref<core::HostObject>> all =
      teams ? teams->GetAllTeams() : std::vector<core::Ref<core::HostObject>>{};
  if (!all.empty()) {
    const core::Value first(all.front());
    // The team stores its hero by dataId, so the hero record is searched by that key, and the
    // portrait comes from the template the record names.
    auto filter = core::Table::map({{core::Value("dataId"), fieldValue(first, "heroId")}});
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    // The hero data is queried only if the player data has such a structure; otherwise the
    // portrait is left alone.
    auto hero = data.m_tDataStruct.count("hero") ? data.GetPlayerDataOne("hero", filter.get()) : nullptr;
    if (hero) {
      app::HeroTemplates* heroes = app::heroTemplates();
      const core::Value tmpl = heroes ? heroes->heroTemplate(hero->member("tmplId").numberOr(0)) : core::Value();
      iconNow(bound(*this, "nodeTeamIcon"), "head/" + core::toDisplayText(fieldValue(tmpl, "icon")));
      // The dot tells that another team can still be formed: with 2 teams of at most 3 it shows,
      // with 3 it does not.
      show(bound(*this, "sprDotTeam"), static_cast<double>(all.size()) < city.GetMaxTeam());
    }
  }
  grey(bound(*this, "nodeTeamIcon"), false);
  if (auto* frame = dynamic_cast<engine::ui::Widget*>(bound(*this, "teamIconBg"))) frame->setSwallowTouches(true);
  onClick(bound(*this, "teamIconBg"), [] {
    if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene("team.uiteam");
  });
  onUpdate();
  // Dot answers can change without a player data change, so they are polled. sum_ starts at 1 and
  // the first frame pushes it over, after which it takes more than a second each time.
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("menuDots", [this](float dt) {
    sum_ += dt;
    if (sum_ <= 1) return;
    sum_ = 0;
    refreshDots();
  });
}

// Four functions have a question to ask; any other number has no dot.
bool UICityMain::IsDotOn(int func) {
  switch (func) {
    case CityMgr::BuildingFunc_Tavern: return asks(getApp(), &tavern::TavernMgr::HaveFreeTimes);
    case CityMgr::BuildingFunc_Barrack: return asks(getApp(), &barrack::BarrackMgr::HaveFreeTimes);
    case CityMgr::BuildingFunc_Hero: return asks(getApp(), &hero::HeroManager::HaveHeroCanUpStar);
    case CityMgr::BuildingFunc_Soldier: return asks(getApp(), &soldier::SoldierManager::HaveSoldierCanUpgrade);
    default: return false;
  }
}

void UICityMain::refreshDots() {
  CityMgr& city = *getApp().manager<city::CityMgr>();
  for (int i = 1;; ++i) {
    engine::Node* bt = bound(*this, "btQuick", i);
    if (!bt) break;
    const bool has = city.GetBuildingTmplOne("func", i).isTable();
    // The dot question is asked only for a button that has a building template.
    show(bound(*bt, "sprDot"), has && IsDotOn(i));
  }
}

void UICityMain::onUpdate() {
  CityMgr& city = *getApp().manager<city::CityMgr>();
  for (int i = 1;; ++i) {
    engine::Node* bt = bound(*this, "btQuick", i);
    if (!bt) break;
    const core::Value b = city.GetBuildingTmplOne("func", i);
    // The level is read only from a template that was found; a missing template and level 0 both
    // grey the button.
    grey(bt, !b.isTable() || city.GetBuildingLevel(field(b, "id")) == 0);
  }
  // Called here too, so the dots follow a data change at once and do not wait for the timer.
  refreshDots();
  show(bound(*this, "btOutCity"), app::isFuncOpen(FuncDef_City));
}

void UICityMain::onQuick(int func) {
  CityMgr& city = *getApp().manager<city::CityMgr>();
  const core::Value b = city.GetBuildingTmplOne("func", func);
  // Greyed buttons still take taps, so the template and level are tested again here.
  if (!b.isTable()) return;
  if (city.GetBuildingLevel(field(b, "id")) > 0) {
    city.OpenFuncView(func);
    return;
  }
  if (app::hasService<app::Toasts>())
    app::toasts().show(app::Localization::GetDescText(kNotBuilt, core::toDisplayText(fieldValue(b, "name"))), false);
}

void UICityMain::onOutCity() {
  // A map the world map cannot show is no way out: the city stays.
  core::Ref<worldmap::MapManager> maps = getApp().managerIfAny<worldmap::MapManager>();
  // Only a manager that exists and refuses holds the player back; without one the scene change
  // goes ahead.
  if (maps && !maps->canShowMap()) return;
  // The remembered background is emptied before leaving, and only once the way out is certain.
  getApp().manager<city::CityMgr>()->lastBgInfo = core::Value();
  if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene("worldmap.mapscene");
}

void registerCityMain() { app::registerView<UICityMain>(UICityMain::kViewName); }

}  // namespace city
