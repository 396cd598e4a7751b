#pragma once
// The offices and title tabs' app: the nation panel's views with the real
// offices, appointment, order and title views (not the panel tests'
// stand-ins), the hero templates, and typed fakes of the battle teams (a
// team's power set by the test) and of the soldiers' power; scene entries
// recorded with their first argument.

#include <map>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/models/buff/registration.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/country/uicountryoffice.hpp"
#include "app/views/war/country/uicountryofficeappoint.hpp"
#include "app/views/war/country/uicountryofficeorder.hpp"
#include "app/views/war/country/uicountrywork.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/war/country/country_fixture.hpp"
#include "tests/support/touches.hpp"

namespace countryviewtest {

// Another member of the country.
inline constexpr double kOther = 777;

// Battle teams: a team record weighs what the test says; a team not named
// has no battle team.
struct TeamsStandIn final : combatteam::CombatTeamMgr {
  static inline std::map<double, double> power;
  using CombatTeamMgr::CombatTeamMgr;
  void init() override {}
  core::Value GetTeamInfoByData(double id) override {
    const auto it = power.find(id);
    if (it == power.end()) return {};
    return Value(core::Table::map({{Value("teamId"), Value(id)}, {Value("fightPower"), Value(it->second)}}));
  }
};

struct SoldiersStandIn final : soldier::SoldierManager {
  using SoldierManager::SoldierManager;
  void init() override {}
  double GetTeamInfoFightPower(const core::Value& team) override { return app::numberField(team, "fightPower"); }
};

// The battle scene a replay enters: nothing shown.
struct BattleSceneStandIn final : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "BattleSceneStandIn"; }
};

// Scene entries by name with their first argument.
class EntryRecorder final : public app::SceneEntry {
 public:
  core::Value enterScene(std::string_view name, core::Args a) override {
    entered.emplace_back(std::string(name), core::arg(a, 0));
    return {};
  }
  std::vector<std::pair<std::string, Value>> entered;
};

class OfficeViews : public CountryViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    CountryViews::registerMore(s);
    skill::registerSkillModels();
    hero::registerHeroModels();
    buff::registerBuffModels();
    s.view<BattleSceneStandIn>("combat.combatscene")
        .manager<TeamsStandIn>(combatteam::CombatTeamMgr::kKey)
        .manager<SoldiersStandIn>(soldier::SoldierManager::kKey)
        .service<app::SceneEntry>(entries);
    // The real tabs in place of the panel tests' stand-ins.
    war::country::registerUICountryOffice();
    war::country::registerUICountryWork();
  }
  void SetUp() override {
    TeamsStandIn::power.clear();
    war::country::UICountryOffice::Reset();
    CountryViews::SetUp();
  }
  void TearDown() override {
    app::SecondaryView::Reset();
    TeamsStandIn::power.clear();
    CountryViews::TearDown();
  }
  // Offices held (office, holder, name, hero template) in records 1 to 4;
  // the records left over hold nothing.
  struct Holder {
    double office, player;
    std::string name;
    double hero = 0;
    double endTime = 0;
  };
  void servants(std::vector<Holder> rows) {
    rows.resize(4, {0, 0, ""});
    std::vector<std::pair<double, campaignmaptest::Fields>> out;
    double id = 1;
    for (const Holder& h : rows)
      out.push_back({id++,
                     {{"warPlayerId", Value(h.player)},
                      {"tmplId", Value(h.office)},
                      {"playerName", Value(h.name)},
                      {"heroTmplId", Value(h.hero)},
                      {"endTime", Value(h.endTime)}}});
    push("warCountryServant", out);
  }
  // The player's teams: record id -> status.
  void teams(const std::vector<std::pair<double, double>>& rows) {
    std::vector<std::pair<double, campaignmaptest::Fields>> out;
    for (const auto& [id, status] : rows) out.push_back({id, {{"status", Value(status)}}});
    push("team", out);
  }
  void tap(engine::Node* n) {
    ASSERT_TRUE(n);
    testsupport::tapMiddle(*n);
    frames(1);
  }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "<none>";
  }
  static bool shown(engine::Node* n) { return n && n->isVisible(); }
  static bool greyed(engine::Node* n) { return n && app::ColorUtil::isGray(*n); }

  EntryRecorder entries;
};

}  // namespace countryviewtest
