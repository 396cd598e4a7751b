// The fixture battles of the headless runner (tests/fixtures/combat/battles)
// fought over loopback, the client against the localserver program: each
// fixture becomes a scenario and a config folder both ends read. Its
// defending teams written as records stand in the folder as enemy team
// records; its attacking teams become the player's heroes, teams and
// stacks; the fixture's own records (config/) come before the game's. Every
// round's result and log agree, each digest the same on both sides, after
// a restart in the middle of the battle and after the fixture's own
// restarts as well.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "app/models/combat/control/roundcheck.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "tests/integration/server_program.hpp"
#include "tools/battle/battlerun.hpp"

namespace {

using loopback::pumpUntil;
using loopback::ServerProgram;
using testsupport::ReportsStandIn;
using PrepareView = testsupport::PrepareStandIn;
namespace records = combat::records;

const std::string kBattles = GAME_FIXTURES_DIR "/combat/battles";
constexpr double kBuilding = 1030001;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double number(const core::Value& record, const char* key, double fallback = 0) {
  return records::number(record, key, fallback);
}

// The enemy team record of an id: the fixture's own, else the game's.
core::Value teamRecord(double id) {
  for (const std::string& root : {kBattles, std::string(GAME_SOURCE_DIR)}) {
    const std::string path = root + "/config/combatteam/" + core::formatNumber(id);
    if (std::filesystem::exists(path)) return app::Serialize::unserialize(readFile(path));
  }
  return {};
}

struct Converted {
  std::string scenario;
  std::int64_t restarts = 0;
  std::vector<double> teams;        // the player's teams, in the fixture's order
  std::vector<std::size_t> stacks;  // of each of them
  std::size_t defenders = 0;
};

// The fixture as a scenario (over "combat.json": its login, its rules for
// the battle's end) with the player's rows of its attacking teams, and its
// defending records as enemy teams of root's config/, ids from firstId.
Converted convert(const std::string& name, const std::string& root, double firstId) {
  const core::Value file = app::Serialize::unserialize(readFile(kBattles + "/" + name));
  nlohmann::json scenario = nlohmann::json::parse(readFile(GAME_SOURCE_DIR "/tools/localserver/scenarios/combat.json"));
  // The copy lies elsewhere: its shared rules are still the shipped ones.
  scenario["shared"] = GAME_SOURCE_DIR "/tools/localserver/scenarios/common";
  nlohmann::json& rows = scenario["playerdata"]["rows"];
  for (const char* table : {"hero", "heroskill", "team", "teamsoldier", "soldier"})
    rows[table] = nlohmann::json::array();
  Converted out;
  out.restarts = core::wholeOr<std::int64_t>(number(file, "restarts"), 0);

  int stack = 0;
  std::vector<double> starred;
  for (const core::Value& entry : records::listOf(records::field(file, "atk"))) {
    const core::Value team = entry.isNumber() ? teamRecord(entry.asNumber()) : entry;
    const double index = static_cast<double>(out.teams.size()) + 1;
    const double heroId = 800 + index, teamId = 700 + index;
    const core::Value hero = records::field(team, "hero");
    rows["hero"].push_back({{"dataId", heroId},
                            {"tmplId", number(hero, "tmplId")},
                            {"level", number(hero, "level", 1)},
                            {"star", number(hero, "star")}});
    double pos = 0;
    for (const core::Value& skill : records::listOf(records::field(hero, "skills")))
      rows["heroskill"].push_back({{"dataId", heroId * 100 + ++pos},
                                   {"heroId", heroId},
                                   {"pos", pos},
                                   {"tmplId", number(skill, "tmplId")},
                                   {"level", number(skill, "level", 1)}});
    rows["team"].push_back({{"dataId", teamId}, {"pos", index}, {"heroId", heroId}, {"status", 0}});
    double slot = 0;
    for (const core::Value& s : records::listOf(records::field(team, "soldiers"))) {
      const double tmplId = number(s, "tmplId");
      rows["teamsoldier"].push_back({{"dataId", 7000 + ++stack},
                                     {"teamId", teamId},
                                     {"pos", ++slot},
                                     {"tmplId", tmplId},
                                     {"level", number(s, "level", 1)},
                                     {"amount", number(s, "count")},
                                     {"combatpos", number(s, "initpos", slot)}});
      // A kind's star is the player's, one for all its stacks: the first.
      if (std::find(starred.begin(), starred.end(), tmplId) != starred.end()) continue;
      starred.push_back(tmplId);
      rows["soldier"].push_back({{"dataId", 5000 + stack},
                                 {"tmplId", tmplId},
                                 {"level", number(s, "level", 1)},
                                 {"star", number(s, "star")}});
    }
    out.teams.push_back(teamId);
    out.stacks.push_back(static_cast<std::size_t>(slot));
  }

  nlohmann::json start = nlohmann::json::array();
  const auto add = [&](double n) { start.push_back({{"number", n}}); };
  // Rules above the source: a map monster's battle (source 4).
  add(number(file, "rules", combat::RULES_ELIMINATION) * 256 + 4);
  add(0);
  add(number(file, "map"));
  add(number(file, "maxTime", 90));
  add(0);
  const std::vector<core::Value> defenders = records::listOf(records::field(file, "def"));
  add(static_cast<double>(defenders.size()));
  out.defenders = defenders.size();
  double next = firstId;
  for (const core::Value& entry : defenders) {
    if (entry.isNumber()) {
      add(entry.asNumber());
      continue;
    }
    std::filesystem::create_directories(root + "config/combatteam");
    std::ofstream(root + "config/combatteam/" + core::formatNumber(next)) << app::Serialize::serialize(entry).asText();
    add(next++);
  }
  add(number(file, "seed"));
  add(0);
  scenario["replies"]["Map_Monster"] = nlohmann::json::array(
      {{{"do", nlohmann::json::array(
                   {{{"reply", {{"text", ""}}}}, {{"reply", {{"type", "Combat_Start"}, {"fields", start}}}}})}}});
  out.scenario = root + name + ".json";
  std::ofstream(out.scenario) << scenario.dump(1);
  return out;
}

// Where the fixtures' records are written, one folder for all, made once.
const std::string& generatedRoot() {
  static const std::string root = testsupport::tempDir();
  return root;
}

class BattleServerFixtures : public loopback::BattleServerFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  std::vector<std::string> searchPaths() const override { return {generatedRoot(), kBattles + "/", GAME_SOURCE_DIR}; }
};

TEST_P(BattleServerFixtures, EveryRoundAgreesAfterARestartInTheMiddleAndTheFixturesOwn) {
  const std::string name = GetParam();
  // Each fixture's enemy records under ids of its own in the one folder.
  static double firstId = 9100000;
  firstId += 100;
  const Converted fixture = convert(name, generatedRoot(), firstId);
  ServerProgram server(fixture.scenario, {"--battle-config", generatedRoot(), "--battle-config", kBattles});
  ASSERT_TRUE(logIn(server));
  mgr().DoStartCombat(native::MSG_TAG::Map_Monster, {core::Value(kBuilding)}, {});
  ASSERT_TRUE(pumpUntil([] { return !PrepareView::opened.empty(); }) && mgr().field);
  std::vector<core::Value> teams;
  for (double id : fixture.teams) teams.push_back(app_->manager<combatteam::CombatTeamMgr>()->GetTeamInfoByData(id));
  std::optional<bool> accepted;
  mgr().CombatSetAtkArmy(teams, [&](bool ok) { accepted = ok; });
  ASSERT_TRUE(pumpUntil([&] { return accepted.has_value(); }));
  ASSERT_EQ(accepted, std::optional<bool>(true));
  combat::CombatField& f = *mgr().field;
  // The battle is the fixture's: every team and stack made it over.
  ASSERT_TRUE(f.m_tAtkArmy && f.m_tDefArmy);
  ASSERT_EQ(f.m_tAtkArmy->m_tTeamList.size(), fixture.teams.size());
  EXPECT_EQ(f.m_tDefArmy->m_tTeamList.size(), fixture.defenders);
  for (std::size_t i = 0; i < fixture.teams.size(); ++i)
    EXPECT_EQ(f.m_tAtkArmy->m_tTeamList[i]->m_tSoldiers.size(), fixture.stacks[i]) << i;

  // The first round, a restart, then the whole battle and its restarts.
  int rounds = fightAttempt(1);
  ASSERT_EQ(rounds, 1);
  for (std::int64_t attempt = 0; attempt <= fixture.restarts; ++attempt) {
    restart();
    const int fought = fightAttempt(20);
    ASSERT_GE(fought, 1);
    rounds += fought;
  }
  ASSERT_TRUE(f.m_bBattleEnd);

  const auto& clients = mgr().roundCheck()->clientResults();
  EXPECT_EQ(clients.size(), static_cast<std::size_t>(rounds));
  EXPECT_TRUE(mgr().roundCheck()->serverResults().empty());
  EXPECT_EQ(ReportsStandIn::reports, std::vector<std::string>{});
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
  server.stop();
  for (const auto& [key, mine] : clients) {
    EXPECT_FALSE(mine.logs.empty()) << key.text();
    EXPECT_TRUE(
        server.said(core::strprintf("localserver: round %s fought, %zu log lines digest %016llx ", key.text().c_str(),
                                    mine.logs.size(), static_cast<unsigned long long>(battle::digestOf(mine.logs)))))
        << key.text();
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BattleServerFixtures,
                         ::testing::Values("six_stacks", "six_teams", "three_teams", "best_of_three", "summon_missile",
                                           "record_team11", "record_teams", "restart"));

}  // namespace
