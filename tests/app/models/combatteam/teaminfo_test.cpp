/*
 * Checks how the manager builds one kind of team info table from three sources: synced player
 * records, enemy team records by id or in memory, and a handmade test record. The builder tests
 * sync rows or parse a record, call the manager, then read the result, often through skillsOf and
 * stackField, which keep list order so that ordering is tested too. Log lines are checked as well,
 * since leaving an entry out may be information or an error. The last two tests count file reads
 * to tell when templates are kept and when they are read again.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "tests/app/models/combatteam/combatteam_fixture.hpp"

namespace combatteamtest {
namespace {

using Rows = std::vector<std::pair<double, std::vector<double>>>;
using Skill = std::tuple<double, double, double>;  // template id, pos, level

// Reads the skills in list order. A result without heroInfo gives an empty vector, which is what
// the case without a hero expects, and a missing number shows up as -1 instead of stopping the
// test.
std::vector<Skill> skillsOf(const core::Value& info) {
  std::vector<Skill> out;
  const core::Value skills = get(get(info, "heroInfo"), "skills");
  if (!skills.isTable()) return out;
  for (std::size_t i = 1; i <= skills.asTable().length(); ++i) {
    const core::Value s = skills.asTable().get(static_cast<double>(i));
    out.emplace_back(app::recordField(get(s, "template"), "id").numberOr(-1), get(s, "pos").numberOr(-1),
                     get(s, "level").numberOr(-1));
  }
  return out;
}

// Collects one field of each stack from entry 1 upwards, so the vector shows the order of the list
// and not just its contents.
std::vector<double> stackField(const core::Value& info, const char* name) {
  std::vector<double> out;
  const core::Value stacks = get(info, "soldiers");
  if (!stacks.isTable()) return out;
  for (std::size_t i = 1; i <= stacks.asTable().length(); ++i)
    out.push_back(get(stacks.asTable().get(static_cast<double>(i)), name).numberOr(-1));
  return out;
}

// One player team over the mirror: hero 21 of template 1001 (talent 32101
// at 0x101) in team 31, and what each case adds.
struct DataCase {
  const char* name = "";
  Rows hero = {}, heroskill = {}, herotalent = {}, heroequip = {}, equip = {}, equipExAttr = {}, teamsoldier = {};
  std::vector<Skill> skills = {};  // empty with hasHero false
  std::vector<double> sorts = {};
  bool hasHero = true;
};

// Hero 21 has template 1001, star 1 and level 5. The last two values are the exclusive skill and
// its level: 30011 and 2 give {30011, 0x300, 2} in a case below, and 0 adds no skill.
const Rows kHero = {{21, {1001, 1, 5, 0, 0}}};
const Rows kOneStack = {{41, {31, 101, 1, 10, 1, 4}}};
const Skill kTalent{32101, 0x101, 2};

TEST_F(CombatTeamFixture, TeamInfoByDataOverMirrors) {
  // In the two-piece case, heroequip 5 leads to equip 72 and template 502, heroequip 6 to equip 71
  // and template 501. Their grants of 40001 take 0x200 and 0x201, the extra attribute's 30011 at
  // level 4 takes 0x202 and the set's 32101 takes 0x203, so a position tells the order in which
  // the grants were met.
  const DataCase cases[] = {
      {.name = "stacks by their slot whatever their arrival",
       .hero = kHero,
       .teamsoldier = {{41, {31, 101, 1, 10, 3, 1}}, {42, {31, 102, 1, 20, 1, 2}}, {43, {31, 103, 1, 30, 2, 3}}},
       .skills = {kTalent},
       .sorts = {1, 2, 3}},
      {.name = "the same slots arriving the other way",
       .hero = kHero,
       .teamsoldier = {{43, {31, 101, 1, 10, 3, 1}}, {42, {31, 102, 1, 20, 1, 2}}, {41, {31, 103, 1, 30, 2, 3}}},
       .skills = {kTalent},
       .sorts = {1, 2, 3}},
      {.name = "a stack without soldiers is left out",
       .hero = kHero,
       .teamsoldier = {{41, {31, 101, 1, 0, 1, 1}}, {42, {31, 102, 1, 20, 2, 2}}},
       .skills = {kTalent},
       .sorts = {2}},
      {.name = "learned skills by their slot, the exclusive one at 0x300",
       .hero = {{21, {1001, 1, 5, 30011, 2}}},
       .heroskill = {{52, {21, 30011, 3, 2}}, {51, {21, 40001, 1, 1}}},
       .teamsoldier = kOneStack,
       .skills = {{30011, 2, 3}, {30011, 0x300, 2}, kTalent, {40001, 1, 1}},
       .sorts = {1}},
      {.name = "both skills of a learned talent at one position",
       .hero = kHero,
       .herotalent = {{7, {21, 30011, 40001}}},
       .teamsoldier = kOneStack,
       .skills = {{30011, 0x407, 2}, kTalent, {40001, 0x407, 2}},
       .sorts = {1}},
      // Pieces by heroequip key (5 before 6), each piece's base grants,
      // then its extra attributes; the set's two-piece tier last.
      {.name = "two pieces granting one skill stand side by side",
       .hero = kHero,
       .heroequip = {{6, {21, 71}}, {5, {21, 72}}},
       .equip = {{71, {501}}, {72, {502}}},
       .equipExAttr = {{81, {71, 61, 4}}},
       .teamsoldier = kOneStack,
       .skills = {{30011, 0x202, 4}, kTalent, {32101, 0x203, 1}, {40001, 0x200, 3}, {40001, 0x201, 2}},
       .sorts = {1}},
      {.name = "a missing equipment record or template is skipped",
       .hero = kHero,
       .heroequip = {{5, {21, 70}}, {6, {21, 73}}},
       .equip = {{73, {599}}},
       .teamsoldier = kOneStack,
       .skills = {kTalent},
       .sorts = {1}},
      {.name = "a missing hero record gives stacks alone", .teamsoldier = kOneStack, .sorts = {1}, .hasHero = false},
  };
  for (const DataCase& c : cases) {
    SCOPED_TRACE(c.name);
    data().resetData();
    sync("player", {{1, {9001}}});
    sync("team", {{31, {21, 0, 1}}});
    sync("soldier", {{61, {102, 2}}});
    // The first entry spells out std::pair because a list of bare braces gives the loop no type to
    // deduce; the rest convert to it. Tables left empty are not synced at all.
    for (auto [tag, rows] : {std::pair{"hero", &c.hero},
                             {"heroskill", &c.heroskill},
                             {"herotalent", &c.herotalent},
                             {"heroequip", &c.heroequip},
                             {"equip", &c.equip},
                             {"equipExAttr", &c.equipExAttr},
                             {"teamsoldier", &c.teamsoldier}})
      if (!rows->empty()) sync(tag, *rows);
    const core::Value info = mgr().GetTeamInfoByData(31);
    ASSERT_TRUE(info.isTable());
    EXPECT_EQ(get(info, "heroInfo").isNil(), !c.hasHero);
    // The list comes ordered by template id first and position second, whatever the source: 30011
    // at 0x202 stands before 32101 at 0x101. Equal ids at different positions stay separate
    // entries.
    EXPECT_EQ(skillsOf(info), c.skills);
    EXPECT_EQ(stackField(info, "sort"), c.sorts);
    EXPECT_EQ(get(info, "teamId").numberOr(-1), 31);
    EXPECT_EQ(get(info, "playerId").numberOr(-1), 9001);
    // Each stack that stays adds 100, so three give 300; the stack with no soldiers adds nothing,
    // and a missing hero takes nothing away.
    EXPECT_EQ(get(info, "fightPower").numberOr(-1), 100.0 * static_cast<double>(c.sorts.size()));
    testsupport::clearLog();
  }
}

// What a player stack holds: the star of the player's soldier record (0
// without one), the attribute row of its level with extras, the kind's
// skills; the hero's attributes with extras.
TEST_F(CombatTeamFixture, TeamInfoByDataStackAndHeroFields) {
  sync("team", {{31, {21, 0, 1}}});
  sync("hero", kHero);
  // Kind 102 gets star 2 from here; 101 has no record, so its star reads 0 and not nil.
  sync("soldier", {{61, {102, 2}}});
  sync("teamsoldier", {{41, {31, 101, 1, 10, 1, 4}}, {42, {31, 102, 3, 20, 2, 5}}});
  const core::Value info = mgr().GetTeamInfoByData(31);
  EXPECT_EQ(stackField(info, "initpos"), (std::vector<double>{4, 5}));
  EXPECT_EQ(stackField(info, "count"), (std::vector<double>{10, 20}));
  const core::Value second = get(info, "soldiers").asTable().get(2);
  EXPECT_EQ(get(get(second, "info"), "star").numberOr(-1), 2);
  EXPECT_EQ(get(get(get(second, "info"), "attributes"), "hp").numberOr(-1), 140);
  EXPECT_EQ(get(get(get(info, "soldiers").asTable().get(1), "info"), "star").numberOr(-1), 0);
  // Star 1 and level 5 give 50, as displayteams_test.cpp shows; the other 1000 comes from the
  // extras.
  EXPECT_EQ(get(get(get(info, "heroInfo"), "attributes"), "attack").numberOr(-1), 1050);
  EXPECT_TRUE(testsupport::loggedInfo("hero star 1 level 5 defence 101.0"));
  EXPECT_TRUE(testsupport::loggedInfo("soldier star 2 level 3 defence 12.0"));
}

TEST_F(CombatTeamFixture, TeamInfoByDataGivesNothing) {
  EXPECT_TRUE(mgr().GetTeamInfoByData(31).isNil());  // no team
  sync("team", {{31, {21, 0, 1}}});
  sync("hero", kHero);
  sync("teamsoldier", {{41, {31, 101, 1, 0, 1, 4}}});
  EXPECT_TRUE(mgr().GetTeamInfoByData(31).isNil());  // no stack with soldiers
  // A hero whose template is missing never leaves a null template behind.
  sync("hero", {{21, {999, 1, 5, 0, 0}}});
  // Row 41 is synced again with 10 men; with the 0 from above, the nil below would prove nothing
  // about the template.
  sync("teamsoldier", {{41, {31, 101, 1, 10, 1, 4}}});
  EXPECT_TRUE(mgr().GetTeamInfoByData(31).isNil());
  // The record's, not the client's fault: the hero lookup and the builder
  // log information, and nothing takes the error road.
  EXPECT_TRUE(testsupport::loggedInfo("hero 21: no template 999, the team is left out"));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
}

// A skill or soldier id naming no record: that entry or stack is skipped,
// the rest stays. The skill lookup's own line is an error, as the game's
// rules make it; the builder's leaving out is information.
TEST_F(CombatTeamFixture, EntriesWithoutATemplateAreSkipped) {
  sync("team", {{31, {21, 0, 1}}});
  sync("hero", kHero);
  sync("heroskill", {{51, {21, 77777, 1, 1}}});
  // Stack 42 keeps sort 2 after 41 is dropped: the gap at 1 is not closed up.
  sync("teamsoldier", {{41, {31, 555, 1, 10, 1, 4}}, {42, {31, 101, 1, 10, 2, 4}}});
  const core::Value info = mgr().GetTeamInfoByData(31);
  EXPECT_EQ(skillsOf(info), std::vector<Skill>{kTalent});
  EXPECT_EQ(stackField(info, "sort"), std::vector<double>{2});
  EXPECT_TRUE(testsupport::loggedInfo("hero skill 77777 (pos 0x1) has no template, left out"));
  EXPECT_TRUE(testsupport::loggedInfo("team 31 stack soldier 555 has no template, left out"));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"can't find skill template id:77777"});
}

// Enemy team 1: one stack, exAttrs defence 10000, hero 1001 with 30011.
TEST_F(CombatTeamFixture, TeamInfoByTmplFromARecordFile) {
  // The argument chooses the source: a number is looked up as a team template, while a table, as
  // in the in-memory test below, is used as the record itself.
  const core::Value info = mgr().GetTeamInfoByTmpl(core::Value(1));
  ASSERT_TRUE(info.isTable());
  EXPECT_TRUE(get(info, "isTmpl").truthy());
  const core::Value attrs = get(get(info, "heroInfo"), "attributes");
  EXPECT_EQ(get(attrs, "defence").numberOr(-1), 100 + 10000);  // exactly 10000 on the routine's value
  EXPECT_EQ(get(attrs, "attack").numberOr(-1), 10);            // no extras for an enemy hero
  EXPECT_EQ(get(attrs, "soldierlimit").numberOr(-1), 1);
  EXPECT_EQ(skillsOf(info), (std::vector<Skill>{{30011, 1, 1}, {32101, 0x101, 1}}));
  const core::Value stack = get(info, "soldiers").asTable().get(1);
  EXPECT_TRUE(get(get(stack, "info"), "isMonster").truthy());
  EXPECT_EQ(get(stack, "count").numberOr(-1), 100);
  EXPECT_TRUE(get(info, "teamId").isNil());
  EXPECT_TRUE(testsupport::loggedInfo("load team template 1"));
}

TEST_F(CombatTeamFixture, TeamInfoByTmplKeepsInitposAndNumbersSkillsBySlot) {
  const core::Value info = mgr().GetTeamInfoByTmpl(core::Value(120011));
  // The slots have gaps, and sort repeats initpos: 4, 6, 19 must not become 1, 2, 3.
  EXPECT_EQ(stackField(info, "initpos"), (std::vector<double>{4, 6, 19}));
  EXPECT_EQ(stackField(info, "sort"), (std::vector<double>{4, 6, 19}));
  EXPECT_EQ(get(info, "name").asText(), "城防军");
  EXPECT_EQ(skillsOf(info), (std::vector<Skill>{{30011, 1, 2}, {30011, 0x101, 2}, {40001, 2, 1}}));
}

TEST_F(CombatTeamFixture, TeamInfoByTmplFromARecordInMemory) {
  // The values are picked so that each step shows: soldiers = 7 overrides the hero's own number,
  // exAttrs adds 3 to it, luck names no attribute, the stacks stand against their initpos order
  // and the weapon has no pos.
  const core::Value record = app::Serialize::unserialize(
      "{hero = {tmplId = 1001, level = 2, star = 0, skills = {}, soldiers = 7},"
      " exAttrs = {soldiers = 3, defence = 10000, luck = 5},"
      " soldiers = {{tmplId = 101, count = 5, initpos = 2, level = 1, star = 0},"
      " {tmplId = 102, count = 6, initpos = 1, level = 1, star = 0}},"
      " weapons = {{level = 1, resid = 32, skills = {{tmplId = 40001, level = 3}}}}}");
  const core::Value info = mgr().GetTeamInfoByTmpl(record);
  // The weapon's 40001 stays with the weapon and does not join the hero's list.
  EXPECT_EQ(skillsOf(info), std::vector<Skill>({{32101, 0x101, 1}}));  // template talents only
  const core::Value attrs = get(get(info, "heroInfo"), "attributes");
  EXPECT_EQ(get(attrs, "soldiers").numberOr(-1), 10);  // the override, then exAttrs
  EXPECT_EQ(get(attrs, "soldierlimit").numberOr(-1), 2);
  EXPECT_EQ(get(attrs, "defence").numberOr(-1), 10100);
  EXPECT_TRUE(get(attrs, "luck").isNil());
  EXPECT_EQ(testsupport::takeErrors(),
            std::vector<std::string>{"enemy team exAttrs: luck is no hero attribute, left out"});
  EXPECT_EQ(stackField(info, "sort"), (std::vector<double>{2, 1}));  // the battle team sorts them
  const core::Value weapon = get(info, "weapons").asTable().get(1);
  // The record gives the weapon no pos; as the first in its list it gets 1.
  EXPECT_EQ(get(weapon, "pos").numberOr(-1), 1);
  // A plain get does not find id on a template while recordField does, which is why skillsOf reads
  // it that way.
  EXPECT_EQ(get(get(get(weapon, "skills").asTable().get(1), "template"), "id").isNil(), true);
  EXPECT_EQ(app::recordField(get(get(weapon, "skills").asTable().get(1), "template"), "id").numberOr(-1), 40001);
  EXPECT_TRUE(mgr().GetTeamInfoByTmpl(core::Value(424242)).isNil());
  EXPECT_TRUE(mgr()
                  .GetTeamInfoByTmpl(
                      app::Serialize::unserialize("{hero = {tmplId = 1001, level = 1, star = 0}, soldiers = {}}"))
                  .isNil());
}

TEST_F(CombatTeamFixture, CreateTestTeam) {
  const core::Value record = app::Serialize::unserialize(
      "{hero = {tmplId = 1002, level = 1, star = 0, skills = {{tmplId = 40001, level = 1}}},"
      " soldiers = {{tmplId = 103, count = 5, initpos = 3, level = 2, star = 0}}, name = \"x\"}");
  const core::Value info = mgr().CreateTestTeam(record);
  ASSERT_TRUE(info.isTable());
  // Unlike GetTeamInfoByTmpl, this builder sets neither the isTmpl mark nor the name, though the
  // record has one.
  EXPECT_TRUE(get(info, "isTmpl").isNil());
  EXPECT_TRUE(get(info, "name").isNil());
  // The call writes into its argument: the tables inside record now hold their templates, so a
  // caller that reuses the record sees them.
  EXPECT_TRUE(get(get(record, "hero"), "template").isTable());  // attached to the record itself
  EXPECT_TRUE(get(get(record, "soldiers").asTable().get(1), "template").isTable());
  EXPECT_TRUE(
      mgr().CreateTestTeam(app::Serialize::unserialize("{hero = {tmplId = 1002, level = 1, star = 0}}")).isNil());
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"soliders is nil"});
}

TEST_F(CombatTeamFixture, TeamTemplatesAreKeptByTheIdAsked) {
  const core::Value a = mgr().GetTeamTemplate(1), b = mgr().GetTeamTemplate(1);
  // Equal identity means the second call handed out the very table kept by the first, so a change
  // made through one would show in the other.
  EXPECT_EQ(a.identity(), b.identity());
  EXPECT_EQ(reads["config/combatteam/1"], 1);
  EXPECT_EQ(get(get(get(a, "hero"), "template"), "quality").numberOr(-1), 3);
  EXPECT_EQ(get(get(get(a, "soldiers").asTable().get(1), "template"), "race").numberOr(-1), 1);
  // nullopt plays a missing file. The failed lookup is not kept: once the text is there, the next
  // call reads again and succeeds, hence two reads.
  over["config/combatteam/5"] = std::nullopt;
  EXPECT_TRUE(mgr().GetTeamTemplate(5).isNil());
  over["config/combatteam/5"] = "{tmplid = 5, hero = {tmplId = 1001, level = 1, star = 0}, soldiers = {}}";
  EXPECT_TRUE(mgr().GetTeamTemplate(5).isTable());
  EXPECT_EQ(reads["config/combatteam/5"], 2);
  const core::Value m = mgr().GetMonsterTemplate(7);
  EXPECT_EQ(get(m, "team2").numberOr(-1), 120011);
  EXPECT_EQ(m.identity(), mgr().GetMonsterTemplate(7).identity());
  EXPECT_TRUE(mgr().GetMonsterTemplate(8).isNil());
  EXPECT_TRUE(mgr().GetMonsterTemplate(8).isNil());
  EXPECT_EQ(reads["config/worldmap/monster/8"], 2);
}

TEST_F(CombatTeamFixture, TheEditorBuildReadsTemplatesAnew) {
  // The fixture's SetUp has already run once without the flag. The app is dropped first, then the
  // flag is set, then SetUp runs again, so that the new app is built with the flag in place.
  testsupport::dropApp(app_);
  editor = true;
  SetUp();
  EXPECT_NE(mgr().GetTeamTemplate(1).identity(), mgr().GetTeamTemplate(1).identity());
  EXPECT_NE(mgr().GetMonsterTemplate(7).identity(), mgr().GetMonsterTemplate(7).identity());
  EXPECT_EQ(reads["config/combatteam/1"], 2);
}

}  // namespace
}  // namespace combatteamtest
