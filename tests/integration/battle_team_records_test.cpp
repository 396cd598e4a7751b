// Battle team records built by the real hero, soldier, team, item, skill
// and city models over the shipped schema and tables: every neighbour is
// reached by key, as the game reaches it, so a method name or argument one
// side does not publish shows up as a missing or zero value here.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/models/buff/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/registration.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using core::Value;
using Fields = std::map<std::string, double>;

// Hero 105 is hero 101 whose template talent is the human troops talent,
// which has a record (101's own names none yet).

// The shipped tables have no extra attribute that grants a skill; this one
// grants the attack school talent at the record's value.
constexpr const char* kSkillGrant = "{id = 61, attrType = 10, attrParam = 30011, attrValueMax = 3}";

Value get(const Value& v, std::string_view key) { return app::recordField(v, key); }
// Positions count from 1, as in the game's tables. A value that is not a table gives nil, so
// chained lookups end in nil instead of failing midway.
Value at(const Value& v, double i) { return v.isTable() ? v.asTable().get(i) : Value(); }
// A missing or non-numeric field reads as -1, which keeps it apart from a real 0 in the
// expectations below.
double num(const Value& v, std::string_view key) { return get(v, key).numberOr(-1); }
// Anything but a table has length 0, so a loop over a missing list does nothing; tests that need
// entries compare the length as well.
std::size_t length(const Value& v) { return v.isTable() ? v.asTable().length() : 0; }

// A skill list as (template id, level, pos).
std::vector<std::tuple<double, double, double>> skillRows(const Value& list) {
  // Keeps the list's own order, so comparing the result also checks how the model sorted the
  // skills.
  std::vector<std::tuple<double, double, double>> out;
  for (std::size_t i = 1; i <= length(list); ++i) {
    const Value s = at(list, static_cast<double>(i));
    out.emplace_back(num(get(s, "template"), "id"), num(s, "level"), num(s, "pos"));
  }
  return out;
}

// Copies the numeric entries under text keys into an ordered map, which makes two attribute tables
// comparable as a whole whatever order they iterate in. A nil value gives an empty map, the
// expected result for enemy records without extra attributes.
std::map<std::string, double> numbers(const Value& map) {
  std::map<std::string, double> out;
  if (map.isTable())
    map.asTable().forEach([&](const Value& k, const Value& v) {
      if (k.isText() && v.isNumber()) out[std::string(k.asText())] = v.asNumber();
    });
  return out;
}

// Builds a fresh app for each test from the real models, with the hero and item managers reading
// through small overrides. The player data starts empty; tests fill it with put() and then
// question the managers through ask(), so the models work on synced records as they would after a
// login.
class BattleTeamRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    // Singletons outlive a test, so they are reset before anything registers with them again.
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    testsupport::registerEconomyModels();
    skill::registerSkillModels();
    city::registerCityModels();
    standIns_.manager(hero::HeroManager::kKey, [](app::MyApp& a, const std::string& key) {
      hero::HeroManager::Options o;
      // Template 105 does not come from a file of its own: it is made from 101's text, and other
      // names are read from disk unchanged.
      o.reader = [](std::string_view name) -> std::optional<std::string> {
        if (name != "config/heros/105") return engine::FileUtils::instance().getStringFromFile(name);
        std::string text = engine::FileUtils::instance().getStringFromFile("config/heros/101").value_or("");
        // The first occurrence of each text is replaced: the template id, and the talent 32202
        // with 32101. Hero 105 therefore differs from 101 in nothing but its id and template
        // talent, which the talent test relies on. The loop changes nothing for a text it cannot
        // find.
        for (auto [from, to] : {std::pair{"tmplid = 101", "tmplid = 105"}, std::pair{"32202", "32101"}})
          if (auto at = text.find(from); at != std::string::npos) text.replace(at, std::string(from).size(), to);
        return text;
      };
      return core::Ref<app::ManagerBase>(new hero::HeroManager(a, key, std::move(o)));
    });
    soldier::registerSoldierModels();
    team::registerTeamModels();
    combatteam::registerCombatTeamModels();
    buff::registerBuffModels();
    standIns_.manager(item::ItemManager::kKey, [](app::MyApp& a, const std::string& key) {
      item::ItemManager::Options o;
      // Serves the made-up attribute 61 from memory, so the item model parses it the same way as a
      // shipped file.
      o.reader = [](std::string_view name) -> std::optional<std::string> {
        if (name == "config/equipexattr/61") return std::string(kSkillGrant);
        return engine::FileUtils::instance().getStringFromFile(name);
      };
      return core::Ref<app::ManagerBase>(new item::ItemManager(a, key, std::move(o)));
    });
    // The app is created after the registrations and both overrides, so the managers it makes are
    // the ones set up above.
    app_ = app::MyApp::create();
    const auto schema = engine::FileUtils::instance().getStringFromFile(std::string(GAME_SOURCE_DIR) +
                                                                        "/config/datastruct/structs.json");
    ASSERT_TRUE(schema);
    // The schema has to be in place before put(), which looks up the field list of each tag in it.
    data().setDataStruct(native::playerdata::parseSchema(*schema, "structs.json"));
    data().resetData();
  }
  void TearDown() override { testsupport::dropApp(app_); }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  template <class... A>
  Value ask(std::string_view key, std::string_view method, A&&... args) {
    // Calls a manager's method by its published name, the route the models use among themselves,
    // so the test depends on the same names and argument order.
    return app_->getManager(key)->invoke(method, std::forward<A>(args)...);
  }
  // Records of one tag, the fields not named 0 (or "" for texts).
  void put(const std::string& tag, const std::vector<std::pair<double, Fields>>& records) {
    // An unknown tag throws here. Row values follow the schema's field order, not the order
    // written in the test, and a field name that the schema lacks is ignored without notice.
    const auto& st = *data().m_tDataStruct.at(tag);
    std::vector<native::playerdata::SyncRow> rows;
    for (const auto& [id, fields] : records) {
      native::playerdata::SyncRow row{id, {}};
      for (const auto& f : st.fields) {
        // Looks the schema field up among the given ones; for example, soldier 22 names no star
        // below and so gets star 0.
        auto it = fields.find(f.name);
        row.values.push_back(it != fields.end()                                ? Value(it->second)
                             : f.type == native::playerdata::FieldType::String ? Value("")
                                                                               : Value(0));
      }
      rows.push_back(std::move(row));
    }
    testsupport::syncRows(data(), tag, std::move(rows));
  }

  // Hero 11 (template 101, star 1, level 10) with two learned skills, one
  // learned talent holding two skills, a sword whose extra attributes add
  // attack and grant a skill, and armour adding a tenth to defence; team 3
  // leads two stacks of soldiers, one of a kind with its unite skill
  // active, and one empty stack.
  void loadPlayer() {
    put("player", {{1, {{"playerId", 77}}}});
    put("hero", {{11, {{"tmplId", 101}, {"level", 10}, {"star", 1}}}});
    // The two skills sit in slots 1 and 2, and their slot numbers come back as the pos of their
    // rows in the built team.
    put("heroskill", {{101, {{"heroId", 11}, {"pos", 1}, {"tmplId", 30061}, {"level", 2}}},
                      {102, {{"heroId", 11}, {"pos", 2}, {"tmplId", 30021}, {"level", 1}}}});
    // One talent record carries two skills, 30031 and 32101; both have to show up in the hero's
    // list.
    put("herotalent", {{7, {{"heroId", 11}, {"pos", 2}, {"tmplId", 30031}, {"hTmplId", 32101}}}});
    // Equipment is linked from both sides: the piece names its hero, and a heroequip record names
    // the hero and the piece.
    put("equip", {{900, {{"tmplId", 501}, {"heroId", 11}}}, {901, {{"tmplId", 502}, {"heroId", 11}}}});
    put("heroequip", {{5, {{"heroId", 11}, {"equipId", 900}}}, {6, {{"heroId", 11}, {"equipId", 901}}}});
    // Attribute 61 has value 2 and so grants skill 30011 at level 2; attribute 1 adds 12 attack.
    // Both belong to the sword, piece 900.
    put("equipExAttr", {{40, {{"equipId", 900}, {"tmplId", 61}, {"value", 2}}},
                        {41, {{"equipId", 900}, {"tmplId", 1}, {"value", 12}}}});
    put("soldier", {{21, {{"tmplId", 1101}, {"star", 1}, {"level", 3}}}, {22, {{"tmplId", 1102}, {"level", 2}}}});
    put("soldierUniteSkill", {{50, {{"soldierId", 21}, {"pos", 1}, {"level", 1}}}});
    put("team", {{3, {{"pos", 1}, {"heroId", 11}}}});
    // The stacks are listed out of order (pos 2, 1, 3) and the last has amount 0, so the test can
    // see both the sorting and the dropping of empty stacks.
    put("teamsoldier",
        {{31, {{"teamId", 3}, {"pos", 2}, {"tmplId", 1101}, {"level", 3}, {"amount", 40}, {"combatpos", 5}}},
         {32, {{"teamId", 3}, {"pos", 1}, {"tmplId", 1102}, {"level", 2}, {"amount", 25}, {"combatpos", 2}}},
         {33, {{"teamId", 3}, {"pos", 3}, {"tmplId", 1101}, {"level", 1}, {"amount", 0}}}});
  }

  static constexpr const char* kHeroes = hero::HeroManager::kKey;
  static constexpr const char* kSoldiers = soldier::SoldierManager::kKey;
  static constexpr const char* kTeams = combatteam::CombatTeamMgr::kKey;

  core::Ref<app::MyApp> app_;

 private:
  testsupport::StandIns standIns_;
};

TEST_F(BattleTeamRecords, PlayerTeamCarriesTheHeroModelsAttributesSkillsAndSortedStacks) {
  loadPlayer();
  const Value info = ask(kTeams, "GetTeamInfoByData", 3);
  ASSERT_TRUE(info.isTable());
  EXPECT_EQ(num(info, "teamId"), 3);
  EXPECT_EQ(num(info, "playerId"), 77);

  const Value hero = get(info, "heroInfo");
  EXPECT_EQ(num(get(hero, "template"), "tmplid"), 101);
  // The last argument switches the extras from equipment and skills on; the same call with false
  // gives the base that the differences below are measured from.
  const Value withExtras = ask(kHeroes, "GetHeroAttrs", 11, 101, 1, 10, true);
  const Value bare = ask(kHeroes, "GetHeroAttrs", 11, 101, 1, 10, false);
  // The whole map is compared, so the team builder may neither lose an attribute nor add one of
  // its own.
  EXPECT_EQ(numbers(get(hero, "attributes")), numbers(withExtras));
  // The sword (30) and its extra attribute (12) are inside, the armour's
  // tenth of the defence too; the learned command talent raises the
  // soldiers by a percentage.
  EXPECT_EQ(num(withExtras, "attack"), num(bare, "attack") + 42);
  // The tenth is rounded down before it is added: a bare defence of 57 would gain 5, not 5.7.
  EXPECT_EQ(num(withExtras, "defence"), num(bare, "defence") + std::floor(num(bare, "defence") / 10));
  EXPECT_GT(num(withExtras, "soldiers"), num(bare, "soldiers"));

  // The level is asked from the hero model instead of being written down here; the check that it
  // is at least 1 keeps a missing answer, read as -1, out of the expected rows.
  const double talentLv = ask(kHeroes, "GetTalentLv", 2, 1).numberOr(-1);
  ASSERT_GE(talentLv, 1);
  using Row = std::tuple<double, double, double>;
  // Rows are expected in rising template id, and pos tells where a skill came from: 1 and 2 are
  // the learned slots, 0x200 the skill granted by equipment, 0x407 both skills of the learned
  // talent, and 0x101 the template's own talent.
  EXPECT_EQ(skillRows(get(hero, "skills")), (std::vector<Row>{{30011, 2, 0x200},
                                                              {30021, 1, 2},
                                                              {30031, talentLv, 0x407},
                                                              {30061, 2, 1},
                                                              {32101, talentLv, 0x407},
                                                              {32202, talentLv, 0x101}}));

  const Value stacks = get(info, "soldiers");
  // Three stacks were stored; the one with amount 0 is left out.
  ASSERT_EQ(length(stacks), 2u);
  struct Want {
    double tmplId, level, star, count, sort, initpos;
  };
  // Rows follow the sorted order. The sort value comes from the record's pos and initpos from its
  // combatpos, so the 1102 stack with pos 1 and combatpos 2 leads although it was stored second.
  const Want want[] = {{1102, 2, 0, 25, 1, 2}, {1101, 3, 1, 40, 2, 5}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(want[i].tmplId);
    const Value stack = at(stacks, static_cast<double>(i + 1)), soldier = get(stack, "info");
    EXPECT_EQ(num(get(soldier, "template"), "tmplid"), want[i].tmplId);
    EXPECT_EQ(num(soldier, "level"), want[i].level);
    EXPECT_EQ(num(soldier, "star"), want[i].star);
    EXPECT_EQ(num(stack, "count"), want[i].count);
    EXPECT_EQ(num(stack, "sort"), want[i].sort);
    EXPECT_EQ(num(stack, "initpos"), want[i].initpos);
    // The last argument is true for the player's own soldiers; the enemy test further down passes
    // false.
    const Value attrs = ask(kSoldiers, "GetSoldierAttrs", want[i].tmplId, want[i].star, want[i].level, true);
    EXPECT_GT(num(attrs, "hp"), 0);
    EXPECT_EQ(numbers(get(soldier, "attributes")), numbers(attrs));
    const Value active = ask(kSoldiers, "GetSoldierActiveSkills", want[i].tmplId, want[i].star, false);
    const Value skills = get(soldier, "skills");
    // Equal lengths are required before the walk, so a skill missing from or added to the built
    // stack cannot go unnoticed.
    ASSERT_EQ(length(skills), length(active));
    for (std::size_t k = 1; k <= length(skills); ++k) {
      EXPECT_EQ(num(get(at(skills, double(k)), "template"), "id"), num(at(active, double(k)), "skId"));
      EXPECT_EQ(num(at(skills, double(k)), "level"), num(at(active, double(k)), "skLv"));
    }
  }
}

// Power is reached by three routes that must agree exactly: the value stored in the built record,
// the soldier model working from the player's team records, and the same model working from the
// built record.
TEST_F(BattleTeamRecords, FightPowerOfTheRecordEqualsTheSoldierModelsPowerOfTheTeamRecords) {
  loadPlayer();
  const Value info = ask(kTeams, "GetTeamInfoByData", 3);
  ASSERT_TRUE(info.isTable());
  const double fromRecords = ask(kSoldiers, "GetTeamFightPower", 3).numberOr(-1);
  // A missing answer reads as -1 on each route and would make them agree, so a positive value is
  // demanded first.
  EXPECT_GT(fromRecords, 0);
  EXPECT_EQ(num(info, "fightPower"), fromRecords);
  EXPECT_EQ(ask(kSoldiers, "GetTeamInfoFightPower", info).numberOr(-1), fromRecords);
  // Without the hero the power is the plain stack sum, neither divided by
  // 10 nor floored; the unite skill adds a fiftieth to its stack.
  put("team", {{3, {{"pos", 1}, {"heroId", 99}}}});
  const Value alone = ask(kTeams, "GetTeamInfoByData", 3);
  ASSERT_TRUE(alone.isTable());
  // No hero record has id 99, so the team is still built, but without a hero part.
  EXPECT_TRUE(get(alone, "heroInfo").isNil());
  EXPECT_EQ(num(alone, "fightPower"), ask(kSoldiers, "GetTeamFightPower", 3).numberOr(-1));
  // The arguments are level and star: 25 soldiers of 1102 at level 2 and star 0, and 40 of 1101 at
  // level 3 and star 1. Only the 1101 stack has an active unite skill, so its share alone is
  // multiplied by 1.02.
  EXPECT_EQ(num(alone, "fightPower"),
            25 * ask(kSoldiers, "GetSoldierFightPower", 2, 0).numberOr(-1) +
                40 * ask(kSoldiers, "GetSoldierFightPower", 3, 1).numberOr(-1) * (1 + 1.0 / 50));
}

// Sets up two teams that differ only in the hero's template, 105 against 101, so a gap in power
// can come from nothing but the template talent.
TEST_F(BattleTeamRecords, TemplateTalentMatchingTheStacksRaisesBothPowersAlike) {
  loadPlayer();
  put("hero",
      {{12, {{"tmplId", 105}, {"level", 10}, {"star", 1}}}, {13, {{"tmplId", 101}, {"level", 10}, {"star", 1}}}});
  put("team", {{4, {{"pos", 2}, {"heroId", 12}}}, {5, {{"pos", 3}, {"heroId", 13}}}});
  // Both teams get the same two stacks of 30. The record id is built from team and kind so that
  // none collide: team 4 has 41 and 42, team 5 has 51 and 52.
  std::vector<std::pair<double, Fields>> stacks;
  for (double team : {4, 5})
    for (double tmplId : {1101, 1102})
      stacks.push_back({team * 10 + tmplId - 1100,
                        {{"teamId", team}, {"pos", tmplId - 1100}, {"tmplId", tmplId}, {"level", 2}, {"amount", 30}}});
  put("teamsoldier", stacks);

  double power[2];
  for (double team : {4, 5}) {
    SCOPED_TRACE(team);
    const Value info = ask(kTeams, "GetTeamInfoByData", team);
    ASSERT_TRUE(info.isTable());
    // Team 4, led by the hero with the human troops talent, goes into slot 0 and team 5 into slot
    // 1 for the comparison at the end.
    power[team == 4 ? 0 : 1] = num(info, "fightPower");
    EXPECT_EQ(num(info, "fightPower"), ask(kSoldiers, "GetTeamFightPower", team).numberOr(-1));
  }
  const double talentLv = ask(kHeroes, "GetTalentLv", 2, 1).numberOr(-1);
  const Value skills = get(get(ask(kTeams, "GetTeamInfoByData", 4), "heroInfo"), "skills");
  using Row = std::tuple<double, double, double>;
  // This hero has no learned skills, talents or equipment, so the template talent is the one row
  // left.
  EXPECT_EQ(skillRows(skills), (std::vector<Row>{{32101, talentLv, 0x101}}));
  // Both stacks are human, so the talent counts them (up to its cap).
  EXPECT_GT(power[0], power[1]);
}

// What the enemy team files hold, stack by stack in list order.
struct Stack {
  double tmplId, count, initpos, level, star;
  // Compares all five numbers exactly, which suits the whole numbers used here.
  bool operator==(const Stack&) const = default;
};
// The expected content of one enemy team file, also filled by position. exAttrs is set for 1206
// and 1207, which share one set of extra attributes, so a flag is enough.
struct TeamRecord {
  double id, heroTmpl, heroLevel;
  std::vector<double> skills;  // at level 1 each
  std::vector<Stack> stacks;
  double soldierlimit;
  bool exAttrs = false;
};

// The map 12 guards: five stacks at the slots 4, 5, 2, 6, 1 whose level and
// size follow the hero's level, and the three skills of the hero's kind.
TeamRecord guard(double id, double hero, double level, std::vector<double> soldiers) {
  // The hero's template picks the third skill. A template outside these four throws in at(), so a
  // guard with another hero needs an entry here first.
  const std::map<double, double> third = {{311, 63501}, {321, 63601}, {331, 63701}, {341, 63801}};
  // Level 35 gives stacks of level 21 and size 510; level 37 gives level 23 and size 540.
  const double stackLevel = level - 14, count = 510 + (level - 35) * 15;
  // The last value is the soldierlimit, which equals the size of a single stack in these files.
  TeamRecord r{id, hero, level, {30011, 30021, third.at(hero)}, {}, count};
  const double slots[] = {4, 5, 2, 6, 1};
  // Soldiers are paired with slots by position, so the list may hold at most five kinds. The order
  // of the slots is the order in the file and is compared as such.
  for (std::size_t i = 0; i < soldiers.size(); ++i) r.stacks.push_back({soldiers[i], count, slots[i], stackLevel, 0});
  return r;
}

std::vector<TeamRecord> shippedRecords() {
  // These teams follow no common rule and are written out in full. Their heroes have no skills of
  // their own.
  std::vector<TeamRecord> out = {
      {120011, 321, 4, {}, {{1101, 15, 4, 1, 1}, {1201, 15, 6, 1, 1}, {1301, 15, 19, 2, 1}}, 15},
      {120021, 331, 4, {}, {{1501, 4, 6, 5, 5}}, 4},
      {120031, 331, 5, {}, {{1302, 40, 4, 1, 1}, {1102, 40, 5, 1, 1}, {1301, 40, 3, 1, 1}, {1401, 40, 6, 1, 1}}, 40},
      {1201, 311, 1, {}, {{1201, 1000, 6, 1, 5}}, 100},
      {1202, 311, 1, {}, {{1202, 100, 6, 10, 5}}, 100},
      {1203, 311, 1, {}, {{1203, 100, 6, 1, 5}}, 100},
      {1204, 311, 1, {}, {{1204, 100, 6, 1, 5}}, 100},
      {1205, 311, 1, {}, {{1205, 100, 3, 1, 5}}, 100},
      {1206, 411, 10, {}, {{1206, 100, 4, 10, 5}}, 100, true},
      {1207, 411, 10, {}, {{1207, 100, 4, 10, 5}}, 100, true},
  };
  // The lists give the front-to-back order of kinds within a team. The variants ending in 1 differ
  // from their base list in the first kind alone, 1101 for 1104 and 1201 for 1204.
  const std::vector<double> undead = {1401, 1402, 1404, 1405, 1406}, orc = {1301, 1302, 1303, 1305, 1306},
                            human = {1104, 1102, 1103, 1105, 1106}, human1 = {1101, 1102, 1103, 1105, 1106},
                            elf = {1204, 1202, 1203, 1205, 1206}, elf1 = {1201, 1202, 1203, 1205, 1206};
  // The first guard spells out its kinds because it has 1403 where the shared undead list has
  // 1404. Teams of a single kind repeat it five times.
  const TeamRecord guards[] = {
      guard(1210011, 341, 35, {1401, 1402, 1403, 1405, 1406}),
      guard(1210021, 311, 35, human),
      guard(1210031, 321, 35, elf),
      guard(1210041, 331, 35, orc),
      guard(1210051, 311, 35, human),
      guard(1210061, 331, 35, orc),
      guard(1210071, 331, 35, orc),
      guard(1210081, 321, 35, elf),
      guard(1210091, 341, 35, undead),
      guard(1210101, 341, 36, undead),
      guard(1210111, 321, 36, elf1),
      guard(1210121, 311, 36, human),
      guard(1210131, 341, 36, undead),
      guard(1210141, 331, 36, orc),
      guard(1210151, 311, 36, human1),
      guard(1210161, 331, 36, orc),
      guard(1210171, 341, 36, undead),
      guard(1210181, 341, 36, undead),
      guard(1210191, 321, 36, elf1),
      guard(1210201, 331, 36, orc),
      guard(1210211, 311, 36, human1),
      guard(1210221, 331, 37, std::vector<double>(5, 1506)),
      guard(1210231, 311, 37, std::vector<double>(5, 1503)),
      guard(1210241, 311, 37, std::vector<double>(5, 1501)),
      guard(1210251, 321, 37, elf1),
      guard(1210261, 321, 37, elf1),
  };
  out.insert(out.end(), std::begin(guards), std::end(guards));
  return out;
}

// Adds team 1, which has no expected table above, so that it is at least built and checked against
// its own file.
std::vector<double> shippedTeamIds() {
  std::vector<double> ids = {1};
  for (const TeamRecord& r : shippedRecords()) ids.push_back(r.id);
  return ids;
}

// Reads the templates as the game does and compares them with the tables, so an edit to a team
// file has to be matched above.
TEST_F(BattleTeamRecords, EnemyTeamFilesHoldTheirTables) {
  for (const TeamRecord& want : shippedRecords()) {
    SCOPED_TRACE(want.id);
    const Value record = ask(kTeams, "GetTeamTemplate", want.id);
    ASSERT_TRUE(record.isTable());
    EXPECT_EQ(num(record, "tmplid"), want.id);
    const Value hero = get(record, "hero");
    EXPECT_EQ(num(hero, "tmplId"), want.heroTmpl);
    EXPECT_EQ(num(hero, "level"), want.heroLevel);
    EXPECT_EQ(num(hero, "star"), 0);
    std::vector<double> skills;
    for (std::size_t i = 1; i <= length(get(hero, "skills")); ++i) {
      skills.push_back(num(at(get(hero, "skills"), double(i)), "tmplId"));
      // The expected table stores skill ids alone, so the common level 1 is checked on the spot.
      EXPECT_EQ(num(at(get(hero, "skills"), double(i)), "level"), 1);
    }
    EXPECT_EQ(skills, want.skills);
    std::vector<Stack> stacks;
    for (std::size_t i = 1; i <= length(get(record, "soldiers")); ++i) {
      const Value s = at(get(record, "soldiers"), double(i));
      stacks.push_back({num(s, "tmplId"), num(s, "count"), num(s, "initpos"), num(s, "level"), num(s, "star")});
    }
    EXPECT_EQ(stacks, want.stacks);
    EXPECT_EQ(num(record, "soldierlimit"), want.soldierlimit);
    // Even the zero for soldiers has to be present in the file, since whole maps are compared. The
    // other teams must have no numeric extra attribute at all.
    const std::map<std::string, double> exAttrs =
        want.exAttrs
            ? std::map<std::string, double>{{"attack", 13}, {"defence", 10000000}, {"magic", 13}, {"soldiers", 0}}
            : std::map<std::string, double>{};
    EXPECT_EQ(numbers(get(record, "exAttrs")), exAttrs);
  }
}

// Records equal but for their id are still read and kept one per id; what
// a battle does to a built team never reaches the kept record.
TEST_F(BattleTeamRecords, EqualEnemyRecordsAreKeptApart) {
  // Both teams are orc guards with hero 331 at level 35, so their records match in everything but
  // the id.
  const Value a = ask(kTeams, "GetTeamTemplate", 1210041), b = ask(kTeams, "GetTeamTemplate", 1210061);
  ASSERT_TRUE(a.isTable() && b.isTable());
  // Identity is compared, not content: two ids must give two tables, while asking for the same id
  // again must give the very same one.
  EXPECT_NE(a.identity(), b.identity());
  EXPECT_EQ(a.identity(), ask(kTeams, "GetTeamTemplate", 1210041).identity());
  EXPECT_EQ(num(b, "tmplid"), 1210061);
  const Value first = ask(kTeams, "GetTeamInfoByTmpl", 1210041);
  // Stands in for losses in battle by writing into the built team. If the builder handed out the
  // kept stack, the next build would start with 1 soldier instead of 510.
  at(get(first, "soldiers"), 1).asTable().set("count", Value(1));
  EXPECT_EQ(num(at(get(ask(kTeams, "GetTeamInfoByTmpl", 1210041), "soldiers"), 1), "count"), 510);
  EXPECT_EQ(num(at(get(a, "soldiers"), 1), "count"), 510);
}

// The fortress guards: a defence no blow gets through, and the team's
// power grows with it; the hero's command limit counts stacks, not the
// record's soldierlimit (1201: a stack of 1000 under a limit of 100).
TEST_F(BattleTeamRecords, EnemyHeroAttributesFromTheRecord) {
  // Each case holds the team, the defence its extra attributes add, the number of stacks expected
  // as the limit, and the size of its first stack.
  struct Case {
    double id, defenceAdded, soldierlimit, count;
  };
  // Team 1210221 has a level 37 hero, so its five stacks hold 510 + 2 * 15 = 540 each and its
  // limit is 5.
  for (const Case& c : {Case{1206, 10000000, 1, 100}, Case{1201, 0, 1, 1000}, Case{1210221, 0, 5, 540}}) {
    SCOPED_TRACE(c.id);
    const Value record = ask(kTeams, "GetTeamTemplate", c.id), info = ask(kTeams, "GetTeamInfoByTmpl", c.id);
    const Value hero = get(record, "hero");
    // Enemy heroes have no player record, so the hero id is 0 and extras are off; star 0 is what
    // the compared enemy files hold.
    const Value bare = ask(kHeroes, "GetHeroAttrs", 0, num(hero, "tmplId"), 0, num(hero, "level"), false);
    const Value attrs = get(get(info, "heroInfo"), "attributes");
    EXPECT_EQ(num(attrs, "defence"), num(bare, "defence") + c.defenceAdded);
    EXPECT_EQ(num(attrs, "soldierlimit"), c.soldierlimit);
    EXPECT_EQ(num(at(get(info, "soldiers"), 1), "count"), c.count);
  }
  // Five stacks of one kind stay five units.
  EXPECT_EQ(length(get(ask(kTeams, "GetTeamInfoByTmpl", 1210231), "soldiers")), 5u);
  const Value plain = ask(kTeams, "GetTeamInfoByTmpl", 1205), strong = ask(kTeams, "GetTeamInfoByTmpl", 1206);
  EXPECT_GT(num(strong, "fightPower"), num(plain, "fightPower"));
}

// Builds each listed team and derives the expected result from its own file and the other models,
// so the rules of building are checked without fixed numbers.
TEST_F(BattleTeamRecords, ShippedEnemyTeamsBuildWithTheirHeroAndStacks) {
  for (double id : shippedTeamIds()) {
    SCOPED_TRACE(id);
    const Value record = ask(kTeams, "GetTeamTemplate", id);
    ASSERT_TRUE(record.isTable());
    const Value info = ask(kTeams, "GetTeamInfoByTmpl", id);
    ASSERT_TRUE(info.isTable());
    EXPECT_TRUE(get(info, "isTmpl").truthy());
    const Value heroPart = get(record, "hero"), hero = get(info, "heroInfo");
    const double tmplId = num(heroPart, "tmplId"), star = num(heroPart, "star"), level = num(heroPart, "level");
    EXPECT_EQ(num(get(hero, "template"), "tmplid"), tmplId);
    std::map<std::string, double> attrs = numbers(ask(kHeroes, "GetHeroAttrs", 0, tmplId, star, level, false));
    // The order matters: the limit is first set to the number of stacks, replacing what the hero
    // model gave, and the file's extra attributes are added afterwards.
    attrs["soldierlimit"] = static_cast<double>(length(get(record, "soldiers")));
    // An attribute that the hero lacks starts from 0 here, so an extra one counts in full.
    for (const auto& [name, add] : numbers(get(record, "exAttrs"))) attrs[name] += add;
    EXPECT_EQ(numbers(get(hero, "attributes")), attrs);

    const Value own = get(heroPart, "skills");
    std::size_t learnt = 0;
    for (const auto& [skillId, lv, pos] : skillRows(get(hero, "skills"))) {
      // Positions from 0x100 up belong to skills that the hero did not learn, such as the template
      // talent at 0x101; they have no entry in the file's list.
      if (pos >= 0x100) continue;
      ++learnt;
      // For a learned skill, pos is its place in the file's list, counted from 1.
      const Value entry = at(own, pos);
      EXPECT_EQ(skillId, num(entry, "tmplId"));
      // The built level is the file's level plus the bonus that the hero model gives this skill
      // for the template and star.
      EXPECT_EQ(lv, num(entry, "level") + ask(kHeroes, "GetHeroSkillExLevel", skillId, tmplId, star).numberOr(-1));
    }
    // The loop checks the skills that are present; the count catches a skill of the file that
    // never reached the hero.
    EXPECT_EQ(learnt, length(own));

    const Value stacks = get(info, "soldiers");
    ASSERT_EQ(length(stacks), length(get(record, "soldiers")));
    for (std::size_t i = 1; i <= length(stacks); ++i) {
      const Value s = at(get(record, "soldiers"), double(i)), stack = at(stacks, double(i));
      const Value soldier = get(stack, "info");
      EXPECT_EQ(num(get(soldier, "template"), "tmplid"), num(s, "tmplId"));
      EXPECT_TRUE(get(soldier, "isMonster").truthy());
      // An enemy stack takes its sort value from initpos, where a player's stack takes it from
      // pos. The list keeps the file's order all the same: a guard's stacks stay at 4, 5, 2, 6, 1.
      EXPECT_EQ(num(stack, "sort"), num(s, "initpos"));
      // Enemy soldiers are built without the player's bonuses, hence the false at the end.
      EXPECT_EQ(numbers(get(soldier, "attributes")),
                numbers(ask(kSoldiers, "GetSoldierAttrs", num(s, "tmplId"), num(s, "star"), num(s, "level"), false)));
    }
    // The power stored while building must equal one worked out afresh from the finished record,
    // so no attribute may change after it is stored.
    const double power = ask(kSoldiers, "GetTeamInfoFightPower", info).numberOr(-1);
    EXPECT_GT(power, 0);
    EXPECT_EQ(num(info, "fightPower"), power);
  }
}

}  // namespace
