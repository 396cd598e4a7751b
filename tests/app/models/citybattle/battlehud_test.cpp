// What the inner battle's HUD and team figures show: the sides' heads, the
// action button, the team strip, the contribution panel, the holy texts
// and a team figure's marks, as tables of cases.

#include "app/models/citybattle/battlehud.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "core/table.hpp"

namespace citybattle {
namespace {

using Fields = std::map<std::string, core::Value>;

// Builds a table value from named fields. Nesting works by passing one record's Value as a field
// of another, as the soldier and team records below do.
core::Value record(const Fields& fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return core::Value(t);
}

// An id outside the map gives an empty string, so the case with owner 0 proves that its texts do
// not come from this lookup.
std::string nameOf(double id) {
  static const std::map<double, std::string> names = {{2, "乙国"}, {3, "丙国"}, {5, "戊国"}};
  const auto it = names.find(id);
  return it == names.end() ? std::string() : it->second;
}

TEST(BattleHud, TheSidesHeads) {
  struct Case {
    const char* name;
    // Bit n-1 stands for country n: 0b10110 has bits 1, 2 and 4 set, which means countries 2, 3
    // and 5. The lowest of them gives the flag and the name, and the count is added once there is
    // more than one.
    double attackBits;
    double owner;
    SideHead atk, def;
  };
  const std::vector<Case> cases = {
      {"countries 2, 3 and 5", 0b10110, 3, {"nation/flag2", "乙国等三个国家"}, {"nation/flag3", "丙国"}},
      {"one attacker", 0b10, 5, {"nation/flag2", "乙国"}, {"nation/flag5", "戊国"}},
      {"two attackers", 0b10100, 2, {"nation/flag3", "丙国等二个国家"}, {"nation/flag2", "乙国"}},
      {"monsters against nobody's city", 0, 0, {"nation/flag0", "怪物攻城"}, {"nation/flag0", "黑暗守军"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(attackerHead(core::Value(c.attackBits), nameOf), c.atk) << c.name;
    EXPECT_EQ(defenderHead(c.owner, nameOf), c.def) << c.name;
  }
}

// Ids are compared for equality, with 0 as the exception: actionButton(0, 0) must still say
// Attack, because 0 means having no country and two zeros are not a match.
TEST(BattleHud, ButtonPanelCloseAndHoly) {
  EXPECT_EQ(actionButton(2, 2), ActionButton::Defend);
  EXPECT_EQ(actionButton(3, 2), ActionButton::Attack);
  EXPECT_EQ(actionButton(0, 0), ActionButton::Attack) << "no country of one's own defends nothing";
  EXPECT_FALSE(devotePanelShown(2, 2, true)) << "the owner's side sees no contribution";
  EXPECT_TRUE(devotePanelShown(3, 2, true));
  EXPECT_FALSE(devotePanelShown(3, 2, false)) << "small city";
  // The first id is the city at hand and the second the capital, so 201 against 201 selects the
  // capital's ranking view and 100 against 201 the ordinary one.
  EXPECT_EQ(rankView(201, 201), "war.warrank.uirankingdie") << "capital";
  EXPECT_EQ(rankView(100, 201), "war.uiwarbattlerank");
  // Refusal needs both the flag and the right city: 3002 with the flag is refused, while 201 with
  // it and 3002 without it are not.
  EXPECT_TRUE(closeRefused(true, 3002));
  EXPECT_FALSE(closeRefused(true, 201));
  EXPECT_FALSE(closeRefused(false, 3002));
  // A score of 0 blanks both texts, even though a rank of 4 is passed in; with 120 the same rank
  // shows as 4.
  EXPECT_EQ(holyTexts(0, 4).score, "无");
  EXPECT_EQ(holyTexts(0, 4).rank, "无");
  EXPECT_EQ(holyTexts(120, 4).score, "120");
  EXPECT_EQ(holyTexts(120, 4).rank, "4");
  EXPECT_EQ(missingHeroError(1001), "can't find team hero 1001");
}

// The value must equal the mark's number exactly. 2.5 lights no mark 2, so nothing is rounded or
// cut, and 0 and -1 light no mark 1.
TEST(BattleHud, ACityMarkShowsUnderTheNumberOfItsValue) {
  struct Case {
    std::size_t number;
    double value;
    bool shown;
  };
  const Case cases[] = {
      {2, 2, true}, {1, 2, false}, {3, 2, false},  {1, 1, true},
      {3, 3, true}, {1, 0, false}, {1, -1, false}, {2, 2.5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(cityMarkShown(c.number, c.value), c.shown) << c.number << " " << c.value;
}

TEST(BattleHud, TheTeamStrip) {
  constexpr double kCity = 201;
  const core::Value fighting = record({{"battlePos", core::Value(1)}});
  const core::Value waiting = record({{"battlePos", core::Value(3)}});
  // Status -1 together with this city's id is what puts the army in this battle. The same status
  // with city 99 leaves the strip row empty.
  const core::Value here = record({{"status", core::Value(-1)}, {"cityId", core::Value(kCity)}});
  struct Case {
    const char* name;
    // An absent army and an absent team are separate cases: without an army the row is empty,
    // while an army here without a team is shown as queued.
    std::optional<core::Value> army, team;
    StripRow::Kind kind;
    std::string status;
    double arrival;
  };
  const std::vector<Case> cases = {
      {"no army", std::nullopt, std::nullopt, StripRow::Kind::Empty, "", 0},
      {"fighting at the front", here, fighting, StripRow::Kind::InBattle, "战斗中", 0},
      {"waiting in the queue", here, waiting, StripRow::Kind::InBattle, "等待中", 0},
      {"queued without a battle team", here, std::nullopt, StripRow::Kind::InBattle, "队列中", 0},
      {"in another city's battle", record({{"status", core::Value(-1)}, {"cityId", core::Value(99)}}), std::nullopt,
       StripRow::Kind::Empty, "", 0},
      {"standing, not marching", record({{"status", core::Value(0)}}), std::nullopt, StripRow::Kind::Empty, "", 0},
  };
  for (const Case& c : cases) {
    // The optionals become pointers, null for absent. They point into the case itself, which
    // outlives the call.
    const StripRow r = stripRow(c.army ? &*c.army : nullptr, c.team ? &*c.team : nullptr, kCity);
    EXPECT_EQ(r.kind, c.kind) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.arrival, c.arrival) << c.name;
  }
}

// The facts are filled by position, and the last three flags are shadow, own team and own country,
// in that order. Swapping two of them would still compile and would test another case.
TEST(BattleHud, TeamMarks) {
  struct Case {
    const char* name;
    TeamFacts facts;
    TeamMarks marks;
  };
  // The tag takes the first whole character of the country name, so 蜀汉国 gives [蜀]; cutting by
  // bytes would split a UTF-8 character. An empty team name falls back to the hero's name, and a
  // missing skeleton to hero 0.
  const std::vector<Case> cases = {
      {"own team, one-character country",
       {"甲队", "关羽", 12, true, "魏", false, true, false},
       {"skeleton/hero/12", "甲队", "[魏]", kFriendName, kFriendTag}},
      {"of one's country, long country name",
       {"乙队", "张飞", 13, true, "蜀汉国", false, false, true},
       {"skeleton/hero/13", "乙队", "[蜀]", kFriendName, kFriendTag}},
      {"enemy without a name and a skeleton",
       {"", "张飞", 13, false, "吴", false, false, false},
       {"skeleton/hero/0", "张飞", "[吴]", kWhite, kWhite}},
      {"a shadow team",
       {"丙队", "赵云", 14, true, "吴", true, false, false},
       {"skeleton/hero/14", "幻影丙队", "[吴]", kWhite, kWhite}},
  };
  for (const Case& c : cases) {
    const TeamMarks m = teamMarks(c.facts);
    EXPECT_EQ(m.heroSkeleton, c.marks.heroSkeleton) << c.name;
    EXPECT_EQ(m.name, c.marks.name) << c.name;
    EXPECT_EQ(m.tag, c.marks.tag) << c.name;
    EXPECT_EQ(m.nameColour, c.marks.nameColour) << c.name;
    EXPECT_EQ(m.tagColour, c.marks.tagColour) << c.name;
  }
  // Ids 7 and 7 match, so the country is not needed. Team 8 against 7 depends on the country: 3
  // equals 3.0, while 2.0 or no value makes it unfriendly.
  EXPECT_TRUE(friendlyTeam(7, 3, 7, std::nullopt));
  EXPECT_TRUE(friendlyTeam(8, 3, 7, 3.0));
  EXPECT_FALSE(friendlyTeam(8, 3, 7, 2.0));
  EXPECT_FALSE(friendlyTeam(8, 3, 7, std::nullopt)) << "no country record";
}

TEST(BattleHud, ATemplateTeamsHintListsItsSoldiersByPlace) {
  const auto soldier = [](double tmpl, double count) {
    return record({{"count", core::Value(count)},
                   {"info", record({{"template", record({{"tmplid", core::Value(tmpl)}})},
                                    {"star", core::Value(2)},
                                    {"level", core::Value(5)}})}});
  };
  // The numeric keys are the soldiers' places. They come back as pos in the hint, so the order of
  // the soldiers is carried by the key and not by a field.
  auto soldiers = core::Table::make();
  soldiers->set(core::Value(1), soldier(301, 40));
  soldiers->set(core::Value(2), soldier(302, 25));
  const core::Value team = record({{"heroInfo", record({{"star", core::Value(3)}, {"level", core::Value(9)}})},
                                   {"soldiers", core::Value(soldiers)}});
  // The hero's template id is passed separately because the team record holds only the hero's star
  // and level.
  const core::Value hint = templateHintTeams(team, 1001);
  const core::Value first = hint.asTable().get(core::Value(1));
  EXPECT_EQ(app::numberField(first, "heroTmplId"), 1001);
  EXPECT_EQ(app::numberField(first, "heroStar"), 3);
  EXPECT_EQ(app::numberField(first, "heroLevel"), 9);
  const core::Value rows = app::recordField(first, "npcteamsoldier");
  // Row 2 traces the whole mapping: template 302 from the nested info, count 25 renamed to amount,
  // pos 2 from the key and level 5 from info.
  const core::Value second = rows.asTable().get(core::Value(2));
  EXPECT_EQ(app::numberField(second, "tmplId"), 302);
  EXPECT_EQ(app::numberField(second, "amount"), 25);
  EXPECT_EQ(app::numberField(second, "pos"), 2);
  EXPECT_EQ(app::numberField(second, "level"), 5);
}

}  // namespace
}  // namespace citybattle
