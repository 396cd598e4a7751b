// The shipped enemy team records: the hand-written id list, the census of
// their keys, each record against the team tables (team_records.hpp), and
// each one built by the real hero, soldier and skill models into a battle
// team whose stacks stand in slot order.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/trigger_records.hpp"
#include "tests/tools/battledata/team_records.hpp"

namespace {

using core::Value;
using namespace teamrecords;

const std::string kTeamFolder = std::string(GAME_SOURCE_DIR) + "/config/combatteam/";

// The id list: family name -> ids in file order.
std::vector<std::pair<std::string, std::vector<double>>> idList() {
  std::vector<std::pair<std::string, std::vector<double>>> out;
  // An unreadable list gives no families, and the size check in the first test then fails. That
  // matters because the tests that loop over listedIds would have nothing to check.
  std::istringstream lines(testsupport::readWholeFile(GAME_FIXTURES_DIR "/battledata/team_ids.txt").value_or(""));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    // rfind with position 0 matches at the start of the line alone, and 7 is the length of "family
    // " with its space. The ids that follow belong to this family until the next such line.
    if (line.rfind("family ", 0) == 0) {
      std::istringstream words(line.substr(7));
      std::string name;
      words >> name;
      out.emplace_back(name, std::vector<double>{});
      continue;
    }
    // An id before the first family line has nowhere to go and is skipped. Text that is not a
    // number makes stod throw.
    if (!out.empty()) out.back().second.push_back(std::stod(line));
  }
  return out;
}

// Joins the families in file order and keeps repeats, so that a test can compare the number of ids
// with the number of distinct ones.
std::vector<double> listedIds() {
  std::vector<double> ids;
  for (const auto& [name, family] : idList()) ids.insert(ids.end(), family.begin(), family.end());
  return ids;
}

// Record files are named by the bare id, without an extension. A file that cannot be read gives an
// empty string, which the list test reports by id.
std::string fileText(double id) {
  return testsupport::readWholeFile(kTeamFolder + core::formatNumber(id)).value_or("");
}

// The six sizes add up to 173, so 173 distinct ids mean that none is listed twice, within a family
// or across two. Comparing the set with the tables' ids then works both ways: an id without a row
// fails, and so does a row without an id.
TEST(TeamIdList, NamesEachFamilysIdsOnceAndEveryOneHasAFile) {
  const std::map<std::string, std::size_t> want = {{"small-ids", 17},    {"map1-guards", 7},     {"tiers", 21},
                                                   {"city-defence", 27}, {"outpost-guards", 79}, {"kind9", 22}};
  std::map<std::string, std::size_t> got;
  for (const auto& [name, ids] : idList()) got[name] = ids.size();
  EXPECT_EQ(got, want);
  const std::vector<double> ids = listedIds();
  EXPECT_EQ(std::set<double>(ids.begin(), ids.end()).size(), 173u);
  std::set<double> tabled;
  for (const auto& [id, r] : allRecords()) tabled.insert(id);
  EXPECT_EQ(std::set<double>(ids.begin(), ids.end()), tabled);
  for (double id : ids) EXPECT_FALSE(fileText(id).empty()) << id;
}

// Counts come from the files named by the id list, not from the expected rows, so they hold the
// files to totals written down separately. Every record falls into one stack count, one hero and
// one slot pattern, so each of those three maps adds up to 173.
TEST(TeamRecordFiles, CensusOfKeysHeroesAndSlots) {
  std::map<std::size_t, int> stacks;
  std::map<double, int> heroes;
  std::map<std::vector<double>, int> slots;
  int limitIsCount = 0, exAttrs = 0, names = 0, weapons = 0, emptySkills = 0;
  for (double id : listedIds()) {
    const Record r = fromFile(app::Serialize::unserialize(fileText(id)));
    ++stacks[r.stacks.size()];
    ++heroes[r.hero];
    std::vector<double> pattern;
    // Stays true while every stack's count equals the written limit. Eight records break it, among
    // them 1101 with a stack of 100 under a limit of 130, which leaves the 165 expected below.
    bool same = true;
    for (const Stack& s : r.stacks) {
      pattern.push_back(s.initpos);
      same = same && s.count == r.soldierlimit;
    }
    ++slots[pattern];
    limitIsCount += same;
    exAttrs += r.exAttrs.has_value();
    names += r.name.has_value();
    weapons += r.weaponSkillLevel.has_value();
    emptySkills += r.skills.empty();
  }
  EXPECT_EQ(stacks, (std::map<std::size_t, int>{{1, 9}, {3, 10}, {4, 4}, {5, 150}}));
  EXPECT_EQ(heroes, (std::map<double, int>{{311, 37},
                                           {312, 4},
                                           {321, 31},
                                           {322, 3},
                                           {331, 27},
                                           {332, 1},
                                           {341, 23},
                                           {342, 1},
                                           {411, 9},
                                           {412, 1},
                                           {421, 13},
                                           {422, 9},
                                           {431, 2},
                                           {441, 9},
                                           {514, 3}}));
  // The guard pattern covers six small-id teams and the 101 seven-digit ones, 107 in all; the line
  // pattern covers 15 tier teams and 27 city teams, 42 in all. Looking up an absent pattern with
  // slots[...] adds a zero entry, so a lost group fails as a count of 0.
  const std::vector<double> guard = {4, 5, 2, 6, 1}, linePattern = {4, 5, 6, 7, 1}, tier2 = {4, 3, 2, 1},
                            tier1 = {5, 6, 7};
  EXPECT_EQ(slots[guard], 107);
  EXPECT_EQ(slots[linePattern], 42);
  EXPECT_EQ(slots[tier2], 3);
  EXPECT_EQ(slots[tier1], 3);
  // The 18 others of the small-id teams and the map 1 guards; slot 1 alone
  // stands in three records (1102, 1105, 1106), not in one or two.
  std::map<std::vector<double>, int> others;
  // The four patterns checked above are left out, also because their lookups may have added zero
  // entries. What remains must match exactly, so a new or changed slot pattern cannot go
  // unnoticed.
  for (const auto& [pattern, n] : slots)
    if (pattern != guard && pattern != linePattern && pattern != tier2 && pattern != tier1) others[pattern] = n;
  EXPECT_EQ(others, (std::map<std::vector<double>, int>{{{1}, 3},
                                                        {{3}, 1},
                                                        {{4}, 2},
                                                        {{5}, 2},
                                                        {{6}, 1},
                                                        {{5, 1, 4}, 1},
                                                        {{4, 6, 1}, 1},
                                                        {{1, 2, 6, 7}, 1},
                                                        {{1, 2, 7}, 1},
                                                        {{1, 2, 6}, 2},
                                                        {{2, 1, 7}, 1},
                                                        {{7, 6, 5}, 1},
                                                        {{5, 1, 2, 3, 4}, 1}}));
  EXPECT_EQ(limitIsCount, 165);
  // Six of the small ids up to 105, five from 1101 to 1106 and the eight elites have additions: 6
  // + 5 + 8 = 19.
  EXPECT_EQ(exAttrs, 19);
  EXPECT_EQ(names, 27);
  // The 27 city teams, 101 to 105 and 1101 have a weapon: 27 + 5 + 1 = 33.
  EXPECT_EQ(weapons, 33);
  EXPECT_EQ(emptySkills, 36);
}

// Fields are compared one at a time first, so that a failure names the field. The whole-record
// comparison after them adds the id and would also cover a member added to Record later.
TEST(TeamRecordFiles, EveryRecordHoldsItsTableRow) {
  for (const auto& [id, want] : allRecords()) {
    SCOPED_TRACE(id);
    const std::string text = fileText(id);
    const Record got = fromFile(app::Serialize::unserialize(text));
    EXPECT_EQ(got.hero, want.hero);
    EXPECT_EQ(got.heroLevel, want.heroLevel);
    EXPECT_EQ(got.heroStar, want.heroStar);
    EXPECT_EQ(got.skills, want.skills);
    EXPECT_EQ(got.stacks, want.stacks);
    EXPECT_EQ(got.soldierlimit, want.soldierlimit);
    EXPECT_EQ(got.exAttrs, want.exAttrs);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.weaponSkillLevel, want.weaponSkillLevel);
    EXPECT_EQ(got, want);
    // Keys stand in brackets, but for the city defence weapon's.
    std::string outside = text;
    // A name marks a city team, the one kind whose weapon line uses bare keys. That line must have
    // its exact form and is then cut out, so the pattern below can search the rest of the text
    // without exceptions.
    if (want.name) {
      const std::size_t from = text.find("[\"weapons\"] = ");
      ASSERT_NE(from, std::string::npos);
      const std::string weapon = text.substr(from, text.find('\n', from) - from);
      EXPECT_NE(weapon.find("{level = 1, resid = 32, skills = {{tmplId = 1, level = "), std::string::npos) << weapon;
      outside.erase(from, weapon.size());
    }
    // Matches a brace or comma followed directly by letters and an equals sign: "{level = 1" is
    // found, while "{["level"] = 1" is not, because a bracket comes before the name.
    EXPECT_FALSE(std::regex_search(outside, std::regex(R"([{,]\s*[A-Za-z]+\s*=)"))) << "a bare key";
  }
}

// The real models over the shipped tables.
class ShippedTeams : public ::testing::Test {
 protected:
  // Search path and models are in place before the app is created, and the data structure is set
  // before the player data is reset from it. The log is cleared last, so what start-up wrote does
  // not count in tests that expect no errors.
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    testsupport::registerBattleTeamModels();
    if (withBattles) combat::registerCombatControlModels();
    app_ = app::MyApp::create();
    const auto schema = testsupport::readWholeFile(GAME_SOURCE_DIR "/config/datastruct/structs.json");
    ASSERT_TRUE(schema);
    data().setDataStruct(native::playerdata::parseSchema(*schema, "structs.json"));
    data().resetData();
    testsupport::clearLog();
  }
  void TearDown() override { testsupport::dropApp(app_); }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  combatteam::CombatTeamMgr& teams() { return *app_->manager<combatteam::CombatTeamMgr>(); }
  template <class... A>
  Value ask(std::string_view key, std::string_view method, A&&... args) {
    // Reaches a manager by its registered key and a method by its script name. Both are strings,
    // so a misspelling compiles and shows up when the test runs.
    return app_->getManager(key)->invoke(method, std::forward<A>(args)...);
  }

  // SetUp reads this once, before the app is created, so a derived fixture has to set it before
  // calling the base SetUp.
  bool withBattles = false;
  core::Ref<app::MyApp> app_;
};

// The record keys of the stacks in the battle team's numbering.
// The battle team sorts its record's stack list into battle order; no
// record puts two stacks on one slot, so the slot names the record key.
std::vector<double> battleOrder(const Value& record, const Value& info, const combat::CombatTeam& team) {
  // Matches stack i of the built team with the record's stack on the same slot and returns the
  // record's index. Call it after CombatTeam::create, when info's list is sorted: 110061 lists
  // slots 7, 6, 5, which become 5, 6, 7 and give 3, 2, 1. A stack without a match adds nothing, so
  // callers check the size.
  std::vector<double> keys;
  for (std::size_t i = 1; i <= team.m_tSoldiers.size(); ++i)
    for (std::size_t k = 1; k <= length(get(record, "soldiers")); ++k)
      if (num(at(get(record, "soldiers"), double(k)), "initpos") ==
          num(at(get(info, "soldiers"), double(i)), "initpos"))
        keys.push_back(double(k));
  return keys;
}

// Builds all 173 teams through the real models. The log is examined once after the loop, so a
// missing template in one of the teams fails the test even where the team itself came out
// complete.
TEST_F(ShippedTeams, EveryRecordBuildsItsBattleTeamWithoutAMissingTemplate) {
  for (double id : listedIds()) {
    SCOPED_TRACE(id);
    const Value info = teams().GetTeamInfoByTmpl(Value(id));
    ASSERT_TRUE(info.isTable());
    const Value record = teams().GetTeamTemplate(id);
    const std::shared_ptr<combat::CombatTeam> team = combat::CombatTeam::create(info, nullptr);
    ASSERT_EQ(team->m_tSoldiers.size(), length(get(record, "soldiers")));
    // The hero attribute soldierlimit holds the number of stacks, unlike the record's field of the
    // same name, which limits soldiers: 5 for team 11, whose record says 230.
    EXPECT_EQ(num(get(get(info, "heroInfo"), "attributes"), "soldierlimit"), double(team->m_tSoldiers.size()));
    // Numbered by slot, lowest first; each stack fields its own count.
    double last = 0;
    // The size check comes first, because a stack that matched no slot would otherwise be missing
    // from the loop. Starting from 0 with a strict comparison requires slots above 0 and rejects
    // two stacks on one slot.
    const std::vector<double> order = battleOrder(record, info, *team);
    EXPECT_EQ(order.size(), team->m_tSoldiers.size());
    for (double key : order) {
      const Value stack = at(get(record, "soldiers"), key);
      EXPECT_GT(num(stack, "initpos"), last);
      last = num(stack, "initpos");
    }
    EXPECT_EQ(team->m_tWeapons.size(), length(get(record, "weapons")));
    EXPECT_GT(num(info, "fightPower"), 0);
  }
  for (const std::string& line : testsupport::infoLines())
    EXPECT_EQ(line.find("can't find"), std::string::npos) << line;
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
}

TEST_F(ShippedTeams, BattleOrderAndStackLimitFollowTheSlots) {
  // Each order lists record indices by rising slot. For 1010011 the slots are 4, 5, 2, 6, 1, so
  // the fifth entry comes first, then the third, first, second and fourth.
  const struct {
    double id;
    std::vector<double> order;
  } cases[] = {
      {110061, {3, 2, 1}},        {1107, {3, 1, 2}},        {110071, {2, 3, 4, 5, 1}}, {10121, {4, 3, 2, 1}},
      {1010011, {5, 3, 1, 2, 4}}, {10131, {5, 1, 2, 3, 4}}, {10111, {1, 2, 3}},        {1103, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const Value info = teams().GetTeamInfoByTmpl(Value(c.id));
    ASSERT_TRUE(info.isTable());
    const auto team = combat::CombatTeam::create(info, nullptr);
    EXPECT_EQ(battleOrder(teams().GetTeamTemplate(c.id), info, *team), c.order);
    EXPECT_EQ(num(get(get(info, "heroInfo"), "attributes"), "soldierlimit"), double(c.order.size()));
  }
  // 1103 fields its 1000 under a written limit of 100.
  EXPECT_EQ(num(at(get(teams().GetTeamInfoByTmpl(Value(1103)), "soldiers"), 1), "count"), 1000);
  // 10152's two stacks of 1102 are two units on slots 6 and 1.
  const Value twin = teams().GetTeamInfoByTmpl(Value(10152));
  // The numbers gathered below are unit ids, not slots. The team's slots sort to 1, 4, 5, 6, 7, so
  // the 1102 on slot 1 is unit 1 and the one on slot 6 is unit 4.
  const auto team = combat::CombatTeam::create(twin, nullptr);
  std::vector<double> slots;
  for (const auto& s : team->m_tSoldiers)
    if (num(get(s->info, "template"), "tmplid") == 1102) slots.push_back(num(s->info, "id"));
  EXPECT_EQ(slots, (std::vector<double>{1, 4}));  // slot 1 first, slot 6 after slots 4 and 5
}

TEST_F(ShippedTeams, HeroAttributesSkillsAndWeaponsFromTheRecord) {
  auto attrs = [&](double id) { return get(get(teams().GetTeamInfoByTmpl(Value(id)), "heroInfo"), "attributes"); };
  // The hero's attributes without a record's additions, for comparison. Note the order of
  // arguments: star comes before level.
  auto bare = [&](double hero, double star, double level) {
    return ask("hero.heromanager", "GetHeroAttrs", 0, hero, star, level, false);
  };
  // One baseline serves 1101 and 1105, as both have hero 411 at level 10 and star 0. Their defence
  // additions differ, 10000 against 10000000, so each must come from its own record.
  const Value plain = bare(411, 0, 10);
  EXPECT_EQ(num(attrs(1105), "defence"), num(plain, "defence") + 10000000);
  EXPECT_EQ(num(attrs(1105), "attack"), num(plain, "attack") + 13);
  EXPECT_EQ(num(attrs(1101), "defence"), num(plain, "defence") + 10000);
  EXPECT_EQ(num(attrs(1090093), "magic"), num(bare(431, 3, 32), "magic") + 40);

  // Skills by id, each keeping the position the record gave it.
  const Value skills = get(get(teams().GetTeamInfoByTmpl(Value(101)), "heroInfo"), "skills");
  // Team 101 writes 63502, 30061, 63102. Sorted by id, 63502 comes last but keeps position 1, so
  // each row checks both the new order and the remembered place.
  std::vector<std::array<double, 3>> rows;
  for (std::size_t i = 1; i <= length(skills); ++i) {
    const Value s = at(skills, double(i));
    rows.push_back({num(get(s, "template"), "id"), num(s, "level"), num(s, "pos")});
  }
  EXPECT_EQ(rows, (std::vector<std::array<double, 3>>{{30061, 1, 2}, {63102, 3, 3}, {63502, 4, 1}}));

  // The weapon's skill at its entry's level: 101 to 105 at id - 100, 1101 at 8;
  // 11201 builds as 10211 but for that level.
  auto weaponSkill = [&](double id) {
    return num(at(get(at(get(teams().GetTeamInfoByTmpl(Value(id)), "weapons"), 1), "skills"), 1), "level");
  };
  for (double id : {101, 102, 103, 104, 105}) EXPECT_EQ(weaponSkill(id), id - 100) << id;
  EXPECT_EQ(weaponSkill(1101), 8);
  EXPECT_EQ(weaponSkill(11201), 1);
  EXPECT_EQ(weaponSkill(10211), 6);
  Record a = fromFile(teams().GetTeamTemplate(11201)), b = fromFile(teams().GetTeamTemplate(10211));
  // Id and weapon skill level are the two intended differences. Setting both equal makes the
  // comparison cover the rest of the record: hero, skills, stacks, limit and name.
  a.id = b.id;
  a.weaponSkillLevel = b.weaponSkillLevel;
  EXPECT_EQ(a, b);
  // The fight power is equal although the weapon skills are at levels 1 and 6, so that level has
  // no part in it for this pair.
  EXPECT_EQ(num(teams().GetTeamInfoByTmpl(Value(11201)), "fightPower"),
            num(teams().GetTeamInfoByTmpl(Value(10211)), "fightPower"));
}

}  // namespace

// The same models over tests/fixtures/combatteam before the game's files.
class FixtureTeams : public ShippedTeams {
 protected:
  // The flag must be set before the base SetUp, which registers the battle models by it. The
  // search path must be set after, because the base sets its own and would drop the fixture
  // folder.
  void SetUp() override {
    withBattles = true;
    ShippedTeams::SetUp();
    engine::FileUtils::instance().setSearchPaths({GAME_FIXTURES_DIR "/combatteam", GAME_SOURCE_DIR});
  }
  // Language text loaded by a test outlives the app, so it is reset here; otherwise a later test
  // would see the translated name.
  void TearDown() override {
    ShippedTeams::TearDown();
    app::Localization::Reset();
  }
  combat::CombatManager& battles() { return *app_->manager<combat::CombatManager>(); }
};

// A missing hero, soldier or skill template drops the whole team and not just that part. 4242005
// and the id without a file also give nil, but without an error.
TEST_F(FixtureTeams, ARecordShortOfATemplateOrOfStacksGivesNoTeam) {
  const struct {
    double id;
    std::vector<std::string> errors;
  } cases[] = {
      {4242001, {"enemy team 4242001 names hero 999, which has no template: no team"}},
      {4242002,
       {"soldier: can't find soldier tmpl 9999",
        "enemy team 4242002 names soldier 9999, which has no template: no team"}},
      {4242003,
       {"can't find skill template id:99999", "enemy team 4242003 names skill 99999, which has no template: no team"}},
      {4242004,
       {"can't find skill template id:99998", "enemy team 4242004 names skill 99998, which has no template: no team"}},
      {4242005, {}},
      {4242, {}},  // no file
  };
  // Errors are taken after each case and compared in order, so a lookup's own message has to come
  // before the team's, and nothing may carry over into the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(teams().GetTeamInfoByTmpl(Value(c.id)).isNil());
    EXPECT_EQ(testsupport::takeErrors(), c.errors);
  }
}

// The untranslated name is checked first, since the language text stays loaded until TearDown. The
// last check shows that a team without a name gets none from the language table.
TEST_F(FixtureTeams, TheCityDefenceNameIsItsLanguageEntryWhenThereIsOne) {
  EXPECT_EQ(get(teams().GetTeamInfoByTmpl(Value(10211)), "name"), Value("城防军"));
  app::Localization::LoadLanguageText(R"({"城防军": "守城部队"})");
  EXPECT_EQ(get(teams().GetTeamInfoByTmpl(Value(10272)), "name"), Value("守城部队"));
  EXPECT_TRUE(get(teams().GetTeamInfoByTmpl(Value(1010011)), "name").isNil());
}

// What survives a rescale: stars, skills, slots; what goes: the elite's
// +45 and the stack limit, which only the record's builder sets.
TEST_F(FixtureTeams, RescaleRecomputesTheHeroWithoutItsAdditionsAndResizesTheStacks) {
  // info is rescaled in place, so a second build of the same team keeps the values from before for
  // the comparisons below.
  Value info = teams().GetTeamInfoByTmpl(Value(1110441));
  ASSERT_TRUE(info.isTable());
  const Value before = teams().GetTeamInfoByTmpl(Value(1110441));
  // Player level 40 gives the hero level 33, two below the record's 35, and player level 9 gives
  // 0. The rescale below uses the same 40 and has to arrive at 33.
  EXPECT_EQ(battles().PlayerLvMonsterHeroLv(1110441, 40), 33);
  EXPECT_EQ(battles().PlayerLvMonsterHeroLv(1110441, 9), 0);
  battles().ApplyPlayerLvMonster(info, 1110441, 40);
  const Value hero = get(info, "heroInfo");
  EXPECT_EQ(num(hero, "level"), 33);
  EXPECT_EQ(num(hero, "star"), 3);
  // A plain hero 311 at star 3 and the new level. Equality on all five attributes shows that no
  // addition is left over.
  const Value fresh = ask("hero.heromanager", "GetHeroAttrs", 0, 311, 3, 33, false);
  for (const char* key : {"attack", "defence", "magic", "soldiers", "soldierlimit"})
    EXPECT_EQ(num(get(hero, "attributes"), key), num(fresh, key)) << key;
  // Before the rescale the attack was the plain value at level 35 plus the elite's 45. This makes
  // sure there was an addition to lose.
  EXPECT_EQ(num(get(get(before, "heroInfo"), "attributes"), "attack"),
            num(ask("hero.heromanager", "GetHeroAttrs", 0, 311, 3, 35, false), "attack") + 45);
  EXPECT_EQ(length(get(hero, "skills")), length(get(get(before, "heroInfo"), "skills")));
  for (std::size_t i = 1; i <= length(get(info, "soldiers")); ++i) {
    const Value stack = at(get(info, "soldiers"), double(i)), was = at(get(before, "soldiers"), double(i));
    const Value soldier = get(stack, "info");
    SCOPED_TRACE(i);
    // Stacks grow from the record's 555 to 600 while their level falls from 21 to 20, so count and
    // level do not move together.
    EXPECT_EQ(num(stack, "count"), 600);
    EXPECT_EQ(num(soldier, "level"), 20);
    EXPECT_EQ(num(soldier, "star"), 3);
    EXPECT_EQ(num(stack, "initpos"), num(was, "initpos"));
    EXPECT_EQ(length(get(soldier, "skills")), length(get(get(was, "info"), "skills")));
    // The expected hp comes from the soldier's template at star 3 and level 20, so a stack with
    // its level changed but its old attributes kept would fail.
    const Value attrs =
        ask("soldier.soldiermanager", "GetSoldierAttrs", num(get(soldier, "template"), "tmplid"), 3, 20, false);
    EXPECT_EQ(num(get(soldier, "attributes"), "hp"), num(attrs, "hp"));
  }
  // Hero and stacks have changed, so an equal fight power would mean that it was not worked out
  // again.
  EXPECT_NE(num(info, "fightPower"), num(before, "fightPower"));
}
