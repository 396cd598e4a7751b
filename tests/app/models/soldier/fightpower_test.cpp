// Fight power from the player's records and from a battle team
// description: the worked cases, and both feeds agreeing over a table of
// teams.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/models/skill/skillmanager.hpp"
#include "tests/app/models/soldier/soldier_fixture.hpp"
#include "tests/support/errors.hpp"

namespace {

using soldiertest::soldierFile;
using soldiertest::SoldierFixture;
using ::testing::HasSubstr;

// Wraps the map as a value so that team descriptions can be written as nested literals.
core::Value table(std::initializer_list<std::pair<core::Value, core::Value>> entries) {
  return core::Value(core::Table::map(entries));
}

// Gives the tests two ways to the same number: `team()` computes it from the synced records, while
// `teamInfo()` turns those records into a description for `GetTeamInfoFightPower`.
class FightPower : public SoldierFixture {
 protected:
  void SetUp() override {
    // Must come first: the base set-up fills the file map with the default world and would
    // overwrite files added earlier. The texts for 500 and 501 below replace the defaults in order
    // to give them a school.
    SoldierFixture::SetUp();
    // 1701 has three unite skills (one per position) whose level-1, -2 and
    // -3 entries are skills 110 and 111 at distinct levels.
    file("config/soldiers/1701",
         soldierFile(1701, 1,
                     "uniteSkills = {{{skId = 110, skLv = 1}, {skId = 110, skLv = 2}, {skId = 110, skLv = 3}, "
                     "{skId = 110, skLv = 4}}, {{skId = 111, skLv = 1}, {skId = 111, skLv = 2}}, "
                     "{{skId = 111, skLv = 5}, {skId = 111, skLv = 6}, {skId = 111, skLv = 7}}}"));
    heroTmpl(80, 100, 100, 50, 1000);
    // The empty second entry is deliberate input: a talent position without a skill must be passed
    // over without ending the list, so that 901 at position 3 still counts.
    heroTmpl(81, 100, 100, 50, 1000, "talentRatio = 0.1, talent = {{skill = 900}, {}, {skill = 901}}");
    // Skills 500 and 501 of school 1; a learned talent giving skills of
    // school 1 three more levels, one giving 400 attack.
    file("config/skills/500",
         "{id = 500, type = 0, name = \"magic\", range = 1, usage = {type = 1, params = {}}, quality = 5, school = 1, "
         "bufflist = {1}}");
    file("config/skills/501", "{id = 501, type = 1, name = \"strike\", quality = 5, school = 1, bufflist = {1}}");
    file("config/skills/902", "{id = 902, type = 2, school = 1, param = 3, name = \"schooled\", quality = 1}");
    file("config/skills/903",
         "{id = 903, type = 3, name = \"strong\", quality = 1, param = function(level) return {attack = 400} end}");
  }
  double team() { return soldiers().GetTeamFightPower(1); }

  // The description the battle-team builder makes of team t from the same
  // records and the hero model: stacks with soldiers, their active skills,
  // the hero with its attributes (learned talents and the rest counted),
  // skills by position with their extra levels, the template's talents at
  // the talent level and, to be ignored, an equipment skill and a learned
  // talent.
  core::Value teamInfo(double t) {
    auto& skills = *app_->manager<skill::SkillManager>();
    const auto skill = [&](double id, double level, double pos) {
      core::Value s = table({{"template", skill::templateValue(skills.GetSkillTmpl(static_cast<int>(id)))},
                             {"level", core::Value(level)}});
      // Soldier skills pass -1 and get no position at all; hero skills carry one, which tells
      // their kinds apart.
      if (pos >= 0) s.asTable().set("pos", core::Value(pos));
      return s;
    };
    auto stacks = core::Table::make();
    for (const auto& [id, r] : sortedAll("teamsoldier")) {
      // Empty stacks have to be left out here. The description path matches talents against every
      // stack it is given, even one with count 0, while the record path skips those, so listing
      // them would make the two disagree.
      if (r->member("teamId").numberOr(0) != t || r->member("amount").numberOr(0) <= 0) continue;
      const double tmplId = r->member("tmplId").numberOr(0);
      auto own = soldiers().GetSoldierDataByTmplId(tmplId);
      // The star belongs to the soldier's own record, not to the stack; a kind the player has no
      // record of counts as star 0.
      const double star = own ? own->member("star").numberOr(0) : 0;
      auto sk = core::Table::make();
      for (const auto& a : soldiers().GetSoldierActiveSkills(tmplId, star))
        sk->push(skill(a->get("skId").numberOr(0), a->get("skLv").numberOr(0), -1));
      stacks->push(table({{"count", r->member("amount")},
                          {"info", table({{"template", soldiers().GetSoldierTemplate(tmplId)},
                                          {"level", r->member("level")},
                                          {"star", core::Value(star)},
                                          {"skills", core::Value(sk)}})}}));
    }
    core::Value info = table({{"soldiers", core::Value(stacks)}});
    // Used without a check, so team t must have a record before this is called.
    auto teamRec = data().GetPlayerData("team", t);
    auto hero = data().GetPlayerData("hero", teamRec->member("heroId").numberOr(0));
    // Without a hero record the description has no heroInfo at all, matching the record path's
    // case of a team whose hero id leads nowhere.
    if (!hero) return info;
    const double tmplId = hero->member("tmplId").numberOr(0), dataId = hero->member("dataId").numberOr(0);
    const double star = hero->member("star").numberOr(0), level = hero->member("level").numberOr(0);
    const core::Value tmpl = heroes().GetHeroTemplate(tmplId);
    // Extra levels are added to the stored ones for the exclusive skill and the positioned skills,
    // but not for the template's talents, which take the talent level.
    const auto extra = [&](double skillId) { return heroes().GetHeroSkillExLevel(skillId, tmplId, star, dataId); };
    auto hs = core::Table::make();
    const double ex = hero->member("exSkillTmplId").numberOr(0);
    if (ex > 0) hs->push(skill(ex, hero->member("exSkillLv").numberOr(0) + extra(ex), 0x300));
    for (const auto& [id, k] : sortedAll("heroskill"))
      if (k->member("heroId").numberOr(0) == dataId) {
        const double skillId = k->member("tmplId").numberOr(0);
        hs->push(skill(skillId, k->member("level").numberOr(0) + extra(skillId), k->member("pos").numberOr(0)));
      }
    const double talentLv = heroes().growth.GetTalentLv(tmpl.asTable().get("quality").numberOr(0), star);
    const core::Value talents = tmpl.asTable().get("talent");
    // Runs until an entry is not a table. An empty entry adds nothing but still uses up its index,
    // so for hero 81 skill 900 gets position 0x101 and skill 901 gets 0x103.
    for (double i = 1; talents.isTable() && talents.asTable().get(i).isTable(); ++i) {
      const core::Value id = talents.asTable().get(i).asTable().get("skill");
      if (id.isNumber()) hs->push(skill(id.asNumber(), talentLv, 0x100 + i));
    }
    // These three entries have no counterpart in the records. Their skills are ones that do add
    // power at other positions, so counting any by mistake could break the agreement with
    // `team()`.
    hs->push(skill(501, 9, 0x200));
    hs->push(skill(500, 9, 0x401));
    hs->push(skill(900, 9, 0x402));
    info.asTable().set("heroInfo",
                       table({{"template", tmpl},
                              {"attributes", core::Value(heroes().GetHeroAttrs(dataId, tmplId, star, level, true))},
                              {"skills", core::Value(hs)}}));
    return info;
  }
  // Sorting by record id makes the order of stacks and skills independent of the order in which
  // the table is walked.
  std::vector<std::pair<double, core::Ref<core::HostObject>>> sortedAll(const char* tag) {
    std::vector<std::pair<double, core::Ref<core::HostObject>>> out;
    data().GetPlayerDataAll(tag)->forEach(
        [&](const core::Value& k, const core::Value& v) { out.emplace_back(k.numberOr(0), v.hostRef()); });
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
  }
};

TEST_F(FightPower, WorkedCases) {
  struct Case {
    const char* what;
    double heroTmpl;
    double uniteLevel;                                  // of the stack's kind, 0 for none
    std::vector<std::pair<double, double>> heroSkills;  // (tmplId, level)
    double stackTmpl;
    double expected;
  };
  // The base case is 100 x 10 = 1000, times 2.3, divided by 10: 230. At unite level 2 the stack is
  // worth 1050, which gives 241.5, floored to 241. In the last case 500.5 cut down to an int would
  // be skill 500, and the result would rise above 230.
  const std::vector<Case> cases = {
      {"100 soldiers of power 10 and H = 2.3", 80, 0, {}, 1101, 230},
      {"a unite skill at level 2 adds a twentieth", 80, 2, {}, 1701, 241},
      {"a unite skill at level 4 adds nothing", 80, 4, {}, 1701, 230},
      {"a magic skill of ratio 0.1 at level 10 adds 0.15 to s0", 80, 0, {{500, 10}}, 1101, 246},
      {"any other skill adds 0.15 to s1", 80, 0, {{501, 10}}, 1101, 248},
      {"skill ids no int holds name no skill",
       80,
       0,
       {{1e300, 10}, {std::numeric_limits<double>::quiet_NaN(), 10}, {2147483648.0 + 500, 10}, {500.5, 10}},
       1101,
       230},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows are stored by id and outlast a case, so a unite or hero skill row from an earlier one
    // would otherwise still count.
    data().resetData();
    teamRow(1, 1, 7);
    heroRow(7, c.heroTmpl);
    soldierRow(3, c.stackTmpl);
    // The 3 is the id of the soldier record above, not a template id; level 0 means that no unite
    // record is made.
    if (c.uniteLevel > 0) uniteRow(1, 3, 1, c.uniteLevel);
    stackRow(11, 1, 1, c.stackTmpl, 1, 100);
    double pos = 0;
    for (const auto& [id, lv] : c.heroSkills) {
      ++pos;
      heroSkillRow(20 + pos, 7, pos, id, lv);
    }
    EXPECT_EQ(team(), c.expected);
  }
}

TEST_F(FightPower, TalentsCapAndMultiply) {
  // Talent 900 counts human stacks up to 2; talent 901 counts levels up to
  // the talent level (1 at star 0, 2 at star 1). Ratio 0.1 from the hero
  // template.
  teamRow(1, 1, 7);
  heroRow(7, 81, 0);
  soldierRow(3, 1101);
  soldierRow(4, 1102);
  soldierRow(5, 2101);
  // The stacks hold 100 human soldiers of power 10, 1000 in all: 1000 x 2.3 x 1.2 x 1.1 / 10 =
  // 303.6, floored to 303. Kind 1199 has no soldier record and is still matched through its
  // template.
  stackRow(11, 1, 1, 1101, 1, 40);
  stackRow(12, 1, 2, 1102, 1, 30);
  stackRow(13, 1, 3, 1199, 1, 30);
  EXPECT_EQ(team(), 303) << "three human stacks capped at 2: x 1.2; 901 capped at 1: x 1.1";
  // Syncing a row under an id already in use replaces it: the hero goes to star 1, which raises
  // the cap of 901 to 2, and stack 12 becomes another race at level 2.
  heroRow(7, 81, 1);
  stackRow(12, 1, 2, 2101, 2, 30);
  // Stacks: 400 + 600 + 300 = 1300; 900 matches 2; 901 matches levels 1+2+1
  // capped at 2: floor(1300 x 2.3 x 1.2 x 1.2 / 10).
  EXPECT_EQ(team(), 430);
  stackRow(13, 1, 3, 1199, 1, 0);
  // The amount-0 stack adds nothing and is not matched: 900 matches 1,
  // 901 matches 3 capped at 2: floor(1000 x 2.3 x 1.1 x 1.2 / 10).
  EXPECT_EQ(team(), 303);
  // Ten soldiers of power 10 bring the sum to 1100: 1100 x 2.3 x 1.1 x 1.2 / 10 = 333.96, floored
  // to 333.
  stackRow(14, 1, 4, 9999, 1, 10);
  EXPECT_EQ(team(), 333) << "a kind without a template adds its soldiers but meets no talent";
}

TEST_F(FightPower, TeamsWithoutHeroOrSoldiers) {
  EXPECT_EQ(team(), 0) << "no such team";
  teamRow(1, 1, 7);
  heroRow(7, 80);
  EXPECT_EQ(team(), 0) << "no soldiers";
  // The team now names hero 99, who has no record. Stack 11 is worth 12 a head at level 1 and star
  // 1; the kind of stack 12 has no soldier record, so it takes star 0 at level 2, which is 20.
  teamRow(1, 1, 99);
  soldierRow(3, 1102, 1, 1);
  stackRow(11, 1, 1, 1102, 1, 3);
  stackRow(12, 1, 2, 1101, 2, 1);
  EXPECT_EQ(team(), 3 * 12 + 20) << "no hero: the plain stack sum, not divided";
  // A unite record at level 1 multiplies its own kind's stack by 1.02 and leaves the other alone:
  // 36.72 + 20 = 56.72, with no rounding when there is no hero.
  uniteRow(1, 3, 1, 1);
  EXPECT_DOUBLE_EQ(team(), 3 * 12 * 1.02 + 20) << "the sum may hold a fraction";
  // The power table ends at level 4, and a level beyond it must raise an error that names the
  // level rather than count as 0.
  EXPECT_THAT(testsupport::errorOf([&] { soldiers().GetSoldierFightPower(9, 0); }), HasSubstr("level 9"));
  EXPECT_EQ(soldiers().GetSoldierStarPower(2), 1.25);
}

TEST_F(FightPower, TotalCountsPositionsOneToThree) {
  heroRow(7, 80);
  teamRow(1, 1, 7);
  teamRow(2, 3, 7);
  // Position 4 lies outside the total. This team equals the second one, so counting it would add
  // another 460 (100 x 20 x 2.3 / 10).
  teamRow(3, 4, 7);
  stackRow(11, 1, 1, 1101, 1, 100);
  stackRow(12, 2, 1, 1101, 2, 100);
  stackRow(13, 3, 1, 1101, 2, 100);
  EXPECT_EQ(soldiers().GetTotalFightPower(), 230 + 460);
}

TEST_F(FightPower, RecordsAndDescriptionAgree) {
  struct Case {
    const char* what;
    double heroTmpl;  // 0: no hero record
    std::vector<double> uniteLevels;
    double exSkill;
    std::vector<double> learned;  // learned talents
    std::vector<double> amounts;
  };
  const std::vector<Case> cases = {
      {"plain", 80, {}, 0, {}, {100}},
      {"talents", 81, {}, 0, {}, {100, 50, 25}},
      {"unite levels 1 to 3", 81, {1, 2, 3}, 0, {}, {100, 50}},
      {"exclusive and learned skills with extra levels and attack", 81, {2}, 500, {902, 903}, {10, 20, 30}},
      {"an empty stack", 81, {1}, 501, {}, {100, 0, 30}},
      {"no hero", 0, {3}, 0, {}, {7, 9}},
  };
  // Matched to `amounts` by index, so a case may list at most three. 1701 comes first because it
  // becomes soldier record 3, the one the unite rows refer to, and its file has the unite skills
  // that the description is built from.
  const std::vector<double> kinds = {1701, 1102, 2101};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data().resetData();
    teamRow(1, 1, 7);
    // With no hero record the skill rows below still name hero 7, so that case also checks that
    // skills without their hero add nothing to either path.
    if (c.heroTmpl > 0) heroRow(7, c.heroTmpl, 2, 5, c.exSkill, 4);
    for (std::size_t i = 0; i < c.learned.size(); ++i)
      heroTalentRow(41 + static_cast<double>(i), 7, 1 + static_cast<double>(i), c.learned[i]);
    heroSkillRow(31, 7, 1, 501, 6);
    heroSkillRow(32, 7, 2, 500, 2);
    for (std::size_t i = 0; i < c.amounts.size(); ++i) {
      // Stars run 0, 1, 2 and levels alternate 1, 2, 1, so the stacks differ in power and a mix-up
      // between them would change the sum.
      soldierRow(3 + static_cast<double>(i), kinds[i], 1, static_cast<double>(i));
      stackRow(11 + static_cast<double>(i), 1, 1 + static_cast<double>(i), kinds[i], 1 + static_cast<double>(i % 2),
               c.amounts[i]);
    }
    for (std::size_t p = 0; p < c.uniteLevels.size(); ++p)
      uniteRow(1 + static_cast<double>(p), 3, 1 + static_cast<double>(p), c.uniteLevels[p]);
    const double fromRecords = team();
    // Guards against both paths agreeing on 0.
    EXPECT_GT(fromRecords, 0);
    EXPECT_EQ(soldiers().GetTeamInfoFightPower(teamInfo(1)), fromRecords);
  }
}

TEST_F(FightPower, TheRecordPathCountsLearnedTalents) {
  teamRow(1, 1, 7);
  heroRow(7, 80);
  soldierRow(3, 1101);
  stackRow(11, 1, 1, 1101, 1, 100);
  // Taken before the talent is learned, so the rise to 270 (1000 x 2.7 / 10) comes from the talent
  // alone, and a result kept from this call would be noticed.
  EXPECT_EQ(team(), 230);
  heroTalentRow(41, 7, 1, 903);
  // Attack 100 + 400: H = 1.6 + 1.1.
  EXPECT_EQ(team(), 270) << "the hero's attributes are asked with their extras";
}

TEST_F(FightPower, SnapshotStacksWithABareTemplate) {
  heroTmpl(82, 0, 0, 0, 10, "talentRatio = 0.5, talent = {{skill = 900}, {skill = 901}}");
  auto& skills = *app_->manager<skill::SkillManager>();
  const auto stack = [](double tmplId, double level, double count) {
    // The template holds nothing but its id, and there is no skill list: a description may be this
    // bare and must still be counted.
    return table({{"count", core::Value(count)},
                  {"info", table({{"template", table({{"tmplid", core::Value(tmplId)}})},
                                  {"level", core::Value(level)},
                                  {"star", core::Value(0)}})}});
  };
  const auto talent = [&](double id, double level, double pos) {
    return table({{"template", skill::templateValue(skills.GetSkillTmpl(static_cast<int>(id)))},
                  {"level", core::Value(level)},
                  {"pos", core::Value(pos)}});
  };
  // The stack of 100 is worth 1000, and the empty one adds no soldiers though its level is still
  // matched: 1000 x 2 x 2.5 / 10 = 500. The positions 0x101 and 0x102 follow the order of the
  // talents in template 82.
  core::Value info =
      table({{"soldiers", core::Value(core::Table::list({stack(1101, 1, 100), stack(1101, 2, 0)}))},
             {"heroInfo",
              table({{"template", heroes().GetHeroTemplate(82)},
                     {"attributes", table({})},
                     {"skills", core::Value(core::Table::list({talent(900, 1, 0x101), talent(901, 5, 0x102)}))}})}});
  // H = 2; the race matcher finds no race; the level matcher counts both
  // listed stacks (1 + 2), capped at the skill's level 5: x (1 + 3 x 0.5).
  EXPECT_EQ(soldiers().GetTeamInfoFightPower(info), 500);
}

}  // namespace
