#pragma once
// The castellan windows' app: the war views with the hero heads and the
// battle team models, the multi-team prepare screen as a stand-in that
// keeps its arguments and opens as a popup, big city 201 of country 2 at
// world level 15 whose garrison is three different teams (120011 of hero
// 321, 1010031 of hero 341, 9008 of hero 312) and a fourth, and the
// castellan records a test gives.

#include <string>
#include <vector>

#include "app/models/buff/registration.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "tests/app/views/war/armies_fixture.hpp"

namespace wartest {

inline constexpr double kBigCity = 201;

struct PrepareStandIn final : app::ViewBase {
  using ViewBase::ViewBase;
  static inline std::vector<std::vector<core::Value>> made;
  static inline std::vector<core::Ref<PrepareStandIn>> shown;

 protected:
  void onCreate(core::Args a) override {
    made.emplace_back(a.begin(), a.end());
    shown.push_back(core::Ref<PrepareStandIn>(this));
    if (engine::Node* parent = war::parentArg(a, 0))
      app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
  }
};

class CastellanViews : public ArmyViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    ArmyViews::registerMore(s);
    buff::registerBuffModels();
    combatteam::registerCombatTeamModels();
    s.view<PrepareStandIn>("combat.uimultiprepare");
  }
  void SetUp() override {
    PrepareStandIn::made.clear();
    PrepareStandIn::shown.clear();
    ArmyViews::SetUp();
    file("config/war/warcityarmy/3",
         "{\n  {amount = 1, teamId = 120011},\n  {amount = 1, teamId = 1010031},\n"
         "  {amount = 1, teamId = 9008},\n  {amount = 1, teamId = 120011},\n}\n");
    push("wartime",
         {{1, {{"warTmplId", Value(1)}, {"startTime", Value(1)}, {"seasonTime", Value(2)}, {"oreLevel", Value(15)}}}});
    cities({{kBigCity, 2, 0}, {1202, 2, 0}});
    push("hero", {{7, {{"tmplId", Value(101)}, {"level", Value(12)}, {"star", Value(3)}}},
                  {8, {{"tmplId", Value(102)}, {"level", Value(10)}, {"star", Value(2)}}}});
    // Team 11 free, team 12 on the march, team 13 free without soldiers.
    push("team", {{11, {{"pos", Value(1)}, {"heroId", Value(7)}}},
                  {12, {{"pos", Value(2)}, {"heroId", Value(8)}, {"status", Value(0x103)}}},
                  {13, {{"pos", Value(3)}, {"heroId", Value(8)}, {"status", Value(0x100)}}}});
    push("teamsoldier", {{21, stack(11, 50)}, {22, stack(12, 60)}});
    frames(1);
  }
  void TearDown() override {
    PrepareStandIn::shown.clear();
    ArmyViews::TearDown();
  }
  // The post of city 201 (record 5) held by a player until endTime, with
  // its teams {teamPos, hero template, level, star} (records 51 on).
  struct Team {
    double pos, hero, level, star;
  };
  void castellan(double player, const std::string& name, double endTime, const std::vector<Team>& teams,
                 double city = kBigCity, double id = 5) {
    push("warcastellan", {{id,
                           {{"cityId", Value(city)},
                            {"armyPlayerId", Value(player)},
                            {"name", Value(name)},
                            {"endTime", Value(endTime)}}}});
    std::vector<std::pair<double, campaignmaptest::Fields>> rows;
    for (std::size_t i = 0; i < teams.size(); ++i)
      rows.push_back({id * 10 + 1 + static_cast<double>(i),
                      {{"castellanId", Value(id)},
                       {"teamPos", Value(teams[i].pos)},
                       {"heroTmplId", Value(teams[i].hero)},
                       {"heroLevel", Value(teams[i].level)},
                       {"heroStar", Value(teams[i].star)}}});
    if (!rows.empty()) push("warcastellanteam", rows);
    frames(1);
  }
  // The hero's name and level the head in holder shows ("" and "" empty).
  static std::pair<std::string, std::string> headOf(engine::Node* holder) {
    if (!holder) return {"<no holder>", ""};
    auto* head = dynamic_cast<heroview::UIHeroHead*>(holder->getChildByName("keptHead"));
    if (!head) return {"<no head>", ""};
    engine::Node* level = bound(*head, "heroLevel");
    return {text(bound(*head, "heroName")), shown(level) ? text(level) : std::string()};
  }
  static double field(const Value& record, const char* name) {
    return record.isTable() ? record.asTable().get(name).numberOr(-1) : -1;
  }
  // The term's end of a castellan whose term began `ago` seconds ago.
  static double termEndAfter(double ago) { return war::serverNow() - ago + team::LogicGlobalDef::War_CastellanTime; }
};

}  // namespace wartest
