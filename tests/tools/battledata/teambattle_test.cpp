// Record teams on a battle field built from the shipped records: the
// skill chains their heroes carry reach every stack, and a battle of two
// record teams is the same twice. The stored digest pins the whole log.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/corrections.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/gametemplates.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/trigger_records.hpp"
#include "tools/battle/battlerun.hpp"

namespace {

using core::Value;

class RecordBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    testsupport::registerBattleTeamModels();
    app_ = app::MyApp::create();
  }
  void TearDown() override {
    field_.reset();
    testsupport::dropApp(app_);
  }

  std::shared_ptr<combat::CombatTeam> team(double id) {
    auto& teams = *app_->manager<combatteam::CombatTeamMgr>();
    const Value info = teams.GetTeamInfoByTmpl(Value(id));
    if (!info.isTable()) return nullptr;
    return combat::CombatTeam::create(info, field_->GetLogFunc());
  }
  // The two teams set up on map 1001 (the set-up's log lines kept in
  // setUpLines) and the round started, no frame run: an animated field
  // without a scheduler runs a frame only when asked.
  combat::CombatField& start(double atk, double def, int seed) {
    field_ = std::make_shared<combat::CombatField>(true, true);
    field_->SetMap(combat::fieldtest::map1001());
    field_->m_fMaxTime = 90;
    field_->SetTemplates(combat::gameTemplates(*app_));
    field_->SetAtkArmy(std::make_shared<combat::CombatArmy>(std::vector{team(atk)}));
    field_->SetDefArmy(std::make_shared<combat::CombatArmy>(std::vector{team(def)}));
    field_->SetRandomSeed(seed);
    field_->PrepareCombat();
    setUpLines = field_->log().lines();
    field_->StartCombat();
    return *field_;
  }
  // The triggers whose checks drew, in draw order ("check trigger:N" before each draw).
  static std::vector<int> drawingTriggers(const std::vector<std::string>& lines, std::size_t most) {
    std::vector<int> out;
    int last = 0;
    for (const std::string& line : lines) {
      if (const auto at = line.find("check trigger:"); at != std::string::npos) last = std::stoi(line.substr(at + 14));
      if (line.find("combat/random:RandomNum") != std::string::npos && out.size() < most) out.push_back(last);
    }
    return out;
  }

  std::vector<std::string> setUpLines;
  core::Ref<app::MyApp> app_;
  std::shared_ptr<combat::CombatField> field_;
};

// Team 11's hero (411 at 16) carries 54101 and 54302 at level 5: each of
// its five stacks holds the attack correction 541012 (900 + 90 per level
// above 1) and the pursuit 543022 (700 + 70 per level above 1).
TEST_F(RecordBattle, TeamElevensHeroSkillsReachEachStackAtTheirLevel) {
  combat::CombatField& f = start(11, 1104, 4511);
  f.Update(1.0 / 30);
  const auto& stacks = f.m_tAtkTeam->m_tSoldiers;
  ASSERT_EQ(stacks.size(), 5u);
  // The set-up's first ten draws: 541011 on each stack in battle order, then 543021.
  EXPECT_EQ(drawingTriggers(setUpLines, 10),
            (std::vector<int>{541011, 541011, 541011, 541011, 541011, 543021, 543021, 543021, 543021, 543021}));
  std::vector<std::string> owners;
  for (const std::string& line : setUpLines)
    if (line.find("tmpl:541012 level:5") != std::string::npos) owners.push_back(line.substr(line.find("owner:")));
  EXPECT_EQ(owners,
            (std::vector<std::string>{"owner:1 source:0 tmpl:541012 level:5", "owner:2 source:0 tmpl:541012 level:5",
                                      "owner:3 source:0 tmpl:541012 level:5", "owner:4 source:0 tmpl:541012 level:5",
                                      "owner:5 source:0 tmpl:541012 level:5"}));
  for (const auto& s : stacks) {
    SCOPED_TRACE(s->id);
    const combat::BuffEffect* correction = s->GetBuff(541012);
    ASSERT_NE(correction, nullptr);
    EXPECT_EQ(correction->m_nLevel, 5);
    const Value added = combat::corrections::RoleMap(*s, combat::CombatEnum::SP_CONDITION::DMG_ADD, 1, false);
    EXPECT_EQ(added.isTable() ? added.asTable().get(541012.0).asTable().get("value").numberOr(-1) : -1, 1260);
    ASSERT_NE(s->GetBuff(543022), nullptr);
    // Beside a stack's own pursuit skills (a plain chance each).
    double own = 0;
    for (const auto& [id, effect] : s->m_tBuffs)
      if (id != 543022 && effect->Kind() == double(combat::BUFFDEFINES::PURSUIT))
        own += effect->Param("prob").numberOr(0);
    const auto& records = s->m_tSPCondition.records;
    const auto pursuit = records.find(combat::CombatEnum::SP_CONDITION::PURSUIT);
    ASSERT_NE(pursuit, records.end());
    EXPECT_EQ(pursuit->second.asTable().get("prob").numberOr(-1), 980 + own);
  }
}

// Team 1's hero casts 90309 on the enemy: after the first frame the 1104
// stack's skill cold time is raised by 2000; the battle plays the same
// twice over.
TEST_F(RecordBattle, TeamOneAgainstElevenOFourIsTheSameTwice) {
  std::vector<std::string> logs[2];
  for (auto& log : logs) {
    combat::CombatField& f = start(1, 1104, 4501);
    f.Update(1.0 / 30);
    ASSERT_EQ(f.m_tDefTeam->m_tSoldiers.size(), 1u);
    EXPECT_EQ(f.m_tDefTeam->m_tSoldiers[0]->GetSPParam("SKILL_COLDTIME"), 2000);
    for (int i = 0; i < 30 * 200 && f.m_nFieldStatus == combat::COMBAT; ++i) f.Update(1.0 / 30);
    EXPECT_NE(f.m_nFieldStatus, combat::COMBAT);
    log = f.log().lines();
  }
  EXPECT_GT(logs[0].size(), 100u);
  EXPECT_EQ(logs[0], logs[1]);
}

// The headless tool over the game's records (the fixture root holds no
// config of its own, so team 1 is the game's), twice each.
TEST(RecordBattleFile, TheStoredDigestsHold) {
  const struct {
    const char* file;
    std::uint64_t digest;
  } stored[] = {{"record_teams", 0xa1868d022d628527}, {"record_team11", 0x6a502014af231e5e}};
  for (const auto& s : stored)
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(s.file);
      testsupport::resetAppSingletons();
      battle::Options o;
      o.file = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/combat/battles/" + s.file;
      o.root = GAME_FIXTURES_DIR "/combatteam/battle_root";
      battle::Outcome outcome;
      std::ostringstream out, err;
      ASSERT_EQ(battle::run(o, out, err, &outcome), 0) << err.str();
      EXPECT_EQ(outcome.digest, s.digest) << std::hex << outcome.digest;
    }
  testsupport::resetAppSingletons();
}

}  // namespace
