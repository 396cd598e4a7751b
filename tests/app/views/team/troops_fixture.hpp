#pragma once
// The troops screens over the soldier screens' small world, with the
// records a team page reads (teams, stacks, reserves, heroes, war armies,
// raids and their snapshots), a city stand-in whose troops numbers the
// test sets, heroes with soldier caps, the team model and every team view.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/controls/component/colorutil.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/team/registration.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/team/registration.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "tests/app/models/team/team_fixture.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"

namespace troopstest {

inline const std::string kSchema = "{" + soldiertest::kItemRow + "," + soldiertest::kSoldierRows + "," +
                                   soldiertest::kWarjoinerRow + R"(,
  "player": {"fields": [{"name": "playerId", "type": "number"}, {"name": "level", "type": "number"},
                        {"name": "trainer", "type": "number"}, {"name": "gold", "type": "number"}]},
  "hero": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                      {"name": "star", "type": "number"}],
           "subtable": {"herotalent": {"bind": "heroId", "fields": [
             {"name": "heroId", "type": "number"}, {"name": "pos", "type": "number"},
             {"name": "tmplId", "type": "number"}]},
             "heroskill": {"bind": "heroId", "fields": [
             {"name": "heroId", "type": "number"}, {"name": "pos", "type": "number"},
             {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"}]}}},
)" + teamtest::kTeamWarRows + R"(,
  "dsArmyteamsoldier": {"fields": [{"name": "teamId", "type": "number"}, {"name": "pos", "type": "number"},
                                   {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                                   {"name": "star", "type": "number"}, {"name": "amount", "type": "number"},
                                   {"name": "deadAmt", "type": "number"}]}
})";

// The city as the troops screens ask it.
struct TroopsCity {
  double maxTeam = 3;
  double slotLimit = 5;
  core::Value spRaceLimit;              // none: the row has no rare-race limit
  std::map<double, double> limitLevel;  // slot limit -> troops level
  double wallLevel = 3;
  bool wallBuilding = true;
};
class TroopsCityStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline TroopsCity world;
  std::string_view typeName() const override { return "CityMgr"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method == "GetMaxTeam") return core::Value(world.maxTeam);
    if (method == "GetTeamSoldierTmplLimit") return core::Value(world.slotLimit);
    if (method == "GetSpRaceLimit") return world.spRaceLimit;
    if (method == "GetTeamSoldierTmplLimitLv") {
      auto it = world.limitLevel.find(core::arg(a, 0).numberOr(0));
      return core::Value(it == world.limitLevel.end() ? 0.0 : it->second);
    }
    if (method == "GetBuildingTmplOne")
      return world.wallBuilding ? core::Value(core::Table::map({{core::Value("id"), core::Value(210)}}))
                                : core::Value();
    if (method == "GetBuildingLevel") return core::Value(world.wallLevel);
    if (method == "GetWallDesc") {
      const double lv = core::arg(a, 0).numberOr(world.wallLevel);
      return core::Value(lv > 0 ? "城防+" + core::formatNumber(lv * 10) : std::string("无效果"));
    }
    if (method == "GetSoldierSchoolAttr") return core::Value(core::Table::make());
    return ManagerBase::call(method, a);
  }
};

// The heroes as the troops screens ask them: the soldier tests' answers
// (templates, soldier caps by template) and the owned heroes by record id
// downward, star-up rows and skill positions.
class TroopsHeroStandIn final : public soldiertest::HeroStandIn {
 public:
  using HeroStandIn::HeroStandIn;
  core::Value call(std::string_view method, core::Args a) override {
    if (method == "GetHeroList") {
      auto list = core::Table::make();
      auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
      auto all = soldier::sortedRecords(data, "hero");
      double i = 1;
      for (auto it = all.rbegin(); it != all.rend(); ++it) list->set(i++, core::Value(*it));
      return core::Value(list);
    }
    if (method == "GetStarUpgradeTmpl")
      return core::Value(core::Table::map({{core::Value("talentGrow"), core::Value(1000)}}));
    if (method == "GetSkillPosOpenTmpl") {
      const double pos = core::arg(a, 1).numberOr(0);
      if (pos > 3) return {};
      return core::Value(core::Table::map({{core::Value("star"), core::Value(pos)}}));
    }
    return HeroStandIn::call(method, a);
  }
};

// The hero head: keeps the arguments of its last Update.
class HeadStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroHead"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method != "Update") return ViewBase::call(method, a);
    last.assign(a.begin(), a.end());
    return {};
  }
  std::vector<core::Value> last;
};

// The tutorial engine: counts its trigger passes.
class TroopsGuideStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline int triggers = 0;
  std::string_view typeName() const override { return "GuideMgr"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method == "Trigger") return core::Value(++triggers);
    if (method == "IsFuncOpen") return core::Value(true);
    return ManagerBase::call(method, a);
  }
};

class TroopsFixture : public soldierviewtest::SoldierViewsFixture {
 protected:
  void SetUp() override {
    SoldierViewsFixture::SetUp();
    TroopsCityStandIn::world = {};
    soldiertest::HeroStandIn::world = {};
    team::registerTeamModels();
    team::registerTeamViews();
    more_.manager<TroopsCityStandIn>(soldier::SoldierManager::kCityKey)
        .manager<TroopsHeroStandIn>(team::TeamManager::kHeroKey)
        .manager<TroopsGuideStandIn>("guide.guidemgr")
        .view<HeadStandIn>("hero.uiherohead");
    TroopsGuideStandIn::triggers = 0;
    picture("icon/herotype/1.png", 24, {200, 200, 90, 255});
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "troops schema"));
    data().resetData();
    data().m_nPlayerID = core::Value(501);
    heroTemplate(31, 500);
    heroTemplate(32, 300);
  }

  void TearDown() override {
    // Icons still queued load now, from this test's folder.
    for (int i = 0; i < 4; ++i) settle();
    SoldierViewsFixture::TearDown();
  }

  // A hero template with a soldier cap.
  void heroTemplate(double tmplId, double cap, core::Value talent = {}) {
    auto& w = soldiertest::HeroStandIn::world;
    auto t = core::Table::map({{core::Value("name"), core::Value("英雄" + core::formatNumber(tmplId))},
                               {core::Value("icon"), core::Value(tmplId)},
                               {core::Value("quality"), core::Value(2)},
                               {core::Value("type"), core::Value(1)}});
    if (!talent.isNil()) t->set("talent", talent);
    w.templates[tmplId] = core::Value(t);
    w.attrs[tmplId] = core::Value(core::Table::map({{core::Value("soldiers"), core::Value(cap)}}));
    picture("icon/head/b" + core::formatNumber(tmplId) + ".png", 64, {180, 120, 90, 255});
  }
  void heroRow(double id, double tmplId, double level = 1, double star = 1) {
    sync("hero", {{id, {core::Value(tmplId), core::Value(level), core::Value(star)}}});
  }
  void teamRow(double id, double pos, double hero, double status = 0, double tiredTime = 0) {
    sync("team", {{id, {core::Value(pos), core::Value(hero), core::Value(status), core::Value(tiredTime)}}});
  }
  void stackRow(double id, double teamId, double slot, double tmplId, double level, double amount) {
    sync("teamsoldier", {{id,
                          {core::Value(teamId), core::Value(slot), core::Value(tmplId), core::Value(level),
                           core::Value(amount), core::Value(slot)}}});
  }
  void ownRow(double id, double tmplId, double level, double star = 0) {
    sync("soldier", {{id,
                      {core::Value(tmplId), core::Value(level), core::Value(star), core::Value(0), core::Value(0),
                       core::Value(0)}}});
  }
  void playerLevel(double level, double gold = 0) {
    sync("player", {{1, {core::Value(501), core::Value(level), core::Value(0), core::Value(gold)}}});
  }
  void drop(const std::string& tag, double id) {
    const auto& st = *data().m_tDataStruct.at(tag);
    data().OnSyncData(*native::playerdata::encodeSyncData({}, {{tag, static_cast<double>(st.structtag), {id}}}));
  }

  // A table record for the widgets.
  static core::Value stack(double tmplId, double level, double amount, std::optional<double> dead = {},
                           std::optional<double> star = {}) {
    auto t = core::Table::map({{core::Value("tmplId"), core::Value(tmplId)},
                               {core::Value("level"), core::Value(level)},
                               {core::Value("amount"), core::Value(amount)}});
    if (dead) t->set("deadAmt", core::Value(*dead));
    if (star) t->set("star", core::Value(*star));
    return core::Value(t);
  }
  // Lets every icon load finish while the test's folder stands.
  void settle() {
    frames(5, 0.1f);
    engine::assets::TextureCache::instance().waitForLoads();
    frames(2);
  }
  static float percentOf(engine::Node* n) {
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(n);
    return bar ? bar->getPercent() : -1;
  }
  static bool grey(engine::Node* n) { return n && app::ColorUtil::isGray(*n); }

  std::vector<std::string> toastTexts() const {
    std::vector<std::string> out;
    for (const auto& t : toasts.shown) out.push_back(t.first);
    return out;
  }

 private:
  testsupport::StandIns more_;
};

}  // namespace troopstest
