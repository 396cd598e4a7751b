// The screens after a battle against the local server on "combat.json":
// a battle really fought ends on the result screen, whose first close
// sends the losses and whose reply opens the reward page; the retry sends
// the restart notice; and the monster sweep's preview and sweeps.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/views/combat/result/registration.hpp"
#include "app/views/combat/result/uicombatresult.hpp"
#include "app/views/combat/result/uicombatstrong.hpp"
#include "app/views/combat/result/uisaodang.hpp"
#include "core/format.hpp"
#include "engine/ui/text.hpp"
#include "tests/integration/combat_loopback.hpp"

namespace {

using combat::CombatManager;
using loopback::pumpUntil;

class ResultLoopback : public combatloopback::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    combatresult::registerCombatResultViews();
  }
  // A battle started, uploaded and fought to its end.
  combat::CombatField& foughtBattle(localserver::LocalServer& server) {
    // EXPECT is used in this helper because a failing ASSERT returns without a value, which a
    // function returning a reference cannot do.
    EXPECT_TRUE(logIn(server));
    EXPECT_TRUE(startBattle());
    EXPECT_EQ(upload(), std::optional<bool>(true));
    combat::CombatField& f = *mgr().field;
    f.PrepareCombat();
    f.StartCombat();
    // At most 6000 steps of a thirtieth, 200 seconds of battle, so a fight that never ends cannot
    // hang the test. The fixed step also lets the replay test repeat the run exactly.
    for (int i = 0; i < 30 * 200 && f.m_nFieldStatus == combat::COMBAT; ++i) f.Update(1.0 / 30);
    EXPECT_TRUE(pumpUntil([&] { return !requests(server, "Combat_RoundStart").empty(); }));
    return f;
  }
  static std::string textOf(engine::Node& view, const char* name) {
    // A missing node and a node that is no text both end as a null pointer here. The placeholder
    // then makes the comparison fail with a readable message.
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(view, name));
    return t ? t->getString() : std::string("<no text>");
  }
  combatresult::UICombatResult& resultScreen() {
    core::Ref<app::ViewBase> v = app_->createView(combatresult::UICombatResult::kViewName, {});
    // The scene holds the view once the local reference is gone, so the returned reference is good
    // only while the view stays in the scene.
    scene_->addChild(v);
    return *dynamic_cast<combatresult::UICombatResult*>(v.get());
  }
};

TEST_F(ResultLoopback, TheFirstCloseSendsTheLossesAndTheReplyOpensTheRewards) {
  localserver::LocalServer server(options());
  combat::CombatField& f = foughtBattle(server);
  // Set by hand, so the test does not depend on who really won the fight.
  f.m_nResult = combat::RESULT_WIN;
  int exits = 0;
  mgr().callback = core::Value(core::function([&](core::Args) {
    ++exits;
    return core::Value();
  }));
  combatresult::UICombatResult& s = resultScreen();
  EXPECT_EQ(s.lossRows().size(), 1u);
  s.pressClose();
  // Nothing pumps the network between the two presses, so this one comes while the first request
  // is still unanswered.
  s.pressClose();
  ASSERT_TRUE(pumpUntil([&] { return !s.heroCells().empty(); }));
  const std::vector<std::string> ends = requests(server, "Combat_End");
  ASSERT_EQ(ends.size(), 1u) << "presses before the reply do nothing";
  // A prefix test: rfind from position 0 gives 0 only when the text starts this way. What follows
  // depends on how the fight went and is left unchecked.
  EXPECT_EQ(ends[0].rfind("Combat_End(1, 1, 701, 1, ", 0), 0u) << ends[0];
  EXPECT_EQ(exits, 0);
  // Player experience and the coins; the hero drop is left off the page.
  EXPECT_EQ(s.dropCells().size(), 2u);
  // With the rewards on show the same button now leaves the screen, and the callback runs for the
  // first time.
  s.pressClose();
  EXPECT_EQ(exits, 1);
}

TEST_F(ResultLoopback, RetrySendsTheRestartNoticeWithoutTeams) {
  localserver::LocalServer server(options());
  combat::CombatField& f = foughtBattle(server);
  f.m_nResult = combat::RESULT_LOSE;
  combatresult::UICombatResult& s = resultScreen();
  s.pressSwitch();
  ASSERT_TRUE(pumpUntil([&] { return !requests(server, "Combat_End").empty(); }));
  // The whole text is compared, not a prefix, since the point is that no team 701 and no losses
  // follow the two zeros.
  EXPECT_EQ(requests(server, "Combat_End"), std::vector<std::string>{"Combat_End(0, 0)"});
}

// What a battle came to: its result, its clock and every stack's count.
std::string digest(const combat::CombatField& f) {
  std::string out = std::to_string(f.m_nResult) + "@" + core::formatNumber(f.m_nCombatTime);
  for (const auto* army : {f.m_tAtkArmy.get(), f.m_tDefArmy.get()})
    for (const auto& team : army->m_tTeamList)
      for (const auto& s : team->m_tSoldiers) out += " " + core::formatNumber(s->count);
  return out;
}

TEST_F(ResultLoopback, AReplayRunsAgainToTheSameEnd) {
  localserver::LocalServer server(options());
  combat::CombatField& f = foughtBattle(server);
  // Kept as text because the replay runs in this same field and overwrites its result, clock and
  // counts.
  const std::string first = digest(f);
  const std::int32_t seed = f.m_nInitSeed;
  f.m_bSyncRecord = false;  // as a replay's field
  combatresult::UICombatResult& s = resultScreen();
  EXPECT_EQ(textOf(s, "lbSwitch"), combatresult::UICombatResult::kReplay);
  s.pressSwitch();
  // The replay has to keep the seed: the same seed with the same step size is what lets the two
  // digests be equal.
  EXPECT_EQ(f.m_nInitSeed, seed);
  f.PrepareCombat();
  f.StartCombat();
  for (int i = 0; i < 30 * 200 && f.m_nFieldStatus == combat::COMBAT; ++i) f.Update(1.0 / 30);
  EXPECT_EQ(digest(f), first);
  EXPECT_TRUE(requests(server, "Combat_End").empty()) << "a replay reports nothing";
}

TEST_F(ResultLoopback, TheSweepScenarioAnswersThePreviewAndTheSweeps) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));
  const core::Value args[] = {core::Value(core::Ref<core::HostObject>(scene_)), core::Value(1010001)};
  core::Ref<app::ViewBase> v = app_->createView(combatresult::UISaodang::kViewName, core::Args(args, 2));
  auto& sweep = *dynamic_cast<combatresult::UISaodang*>(v.get());
  ASSERT_TRUE(pumpUntil([&] { return sweep.heroExp.has_value(); }));
  EXPECT_EQ(*sweep.heroExp, 45);
  EXPECT_EQ(sweep.leftAmt, std::optional<double>(3));
  // Choice 2 goes out as a count of 3, which is all that was left, so the record has to fall to 0
  // afterwards.
  sweep.pressSweep(2);
  ASSERT_TRUE(pumpUntil([&] { return !sweep.rewardData.empty(); }));
  EXPECT_EQ(requests(server, "Map_MonsterSaoDang"), std::vector<std::string>{"Map_MonsterSaoDang(1010001, 3)"});
  ASSERT_TRUE(pumpUntil([&] { return sweep.leftAmt == std::optional<double>(0); })) << "the record's count came";
}

TEST_F(ResultLoopback, AGivenUpWorldMapBattleOpensTheAfterDefeatDialog) {
  localserver::LocalServer server(options());
  combat::CombatField& f = foughtBattle(server);
  f.m_nResult = combat::RESULT_GIVEUP;
  // The absent value reads as an empty list, so no enemy team is cached. The enemy total of 0
  // checked at the end comes from this.
  mgr().CacheBattleTeam({ownTeam()}, combat::records::listOf(core::Value()));
  mgr().CombatResult();
  // The map scene takes the party home, then runs what waits on it.
  auto& maps = *app_->manager<worldmap::MapManager>();
  std::optional<worldmap::MapManager::Blink> blink = maps.PopBlinkPosition();
  ASSERT_TRUE(blink);
  ASSERT_TRUE(blink->callback.isCallable());
  blink->callback.asCallable().call({});
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, CombatManager::kContrastView);
  core::Ref<app::ViewBase> dialog = app_->createView(CombatManager::kContrastView, {});
  auto* d = dynamic_cast<combatresult::UIContrastStrong*>(dialog.get());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->shownText(), 1) << "an enemy total of 0 loses to any own power";
}

}  // namespace
