// The one-team preparation opened by the battle manager on Combat_Start:
// the default team, the order of the entering checks, the warning asked
// once, the upload and a refused one, giving up by closing, the team
// change through the picker, and the power ratio the forecast is given.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "app/controls/component/colorutil.hpp"
#include "app/views/combat/prepare/uiteamselect.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/combat/prepare/prepare_fixture.hpp"

namespace {

using combatprepare::UISinglePrepare;
using combatprepare::UITeamSelect;
using preparetest::enemyTeam;
namespace tag = native::MSG_TAG;

// Dialogs here are not built directly: open() starts a battle and then looks for the dialog that
// start brought up.
class SinglePrepare : public preparetest::PrepareFixture {
 protected:
  // Registers the enemy before the battle starts, because the dialog reads it on opening. The
  // costs are pairs of cost type and amount. The result can be null if no dialog came up, so tests
  // check it before use.
  UISinglePrepare* open(double enemyPower = 100, std::vector<std::pair<double, double>> costs = {}) {
    preparetest::BattleTeamsStandIn::enemies[1201] = enemyTeam(enemyPower, {300, 200});
    start({1201}, costs);
    return dialog<UISinglePrepare>();
  }
  bool combatGrey(UISinglePrepare& v) { return app::ColorUtil::isGray(*at(v, "btnCombat")); }
  std::vector<std::string> uploads() const { return sent(tag::Combat_TeamInfo); }
};

TEST(PowerRatio, AnEnemyOfNoPowerGivesNoNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  // The ratio is own power over enemy power. With an enemy of 0 the plain division would give
  // infinity for 10/0, which is kept, but NaN for 0/0, which must become 1.
  struct Case {
    double own, enemy, ratio;
  } cases[] = {{200, 100, 2}, {50, 100, 0.5}, {10, 0, inf}, {0, 0, 1}, {0, 100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.own) + "/" + std::to_string(c.enemy));
    const double r = combatprepare::powerRatio(c.own, c.enemy);
    EXPECT_FALSE(std::isnan(r));
    EXPECT_EQ(r, c.ratio);
  }
}

TEST_F(SinglePrepare, TheForecastBandsAndTheirWarnings) {
  // The samples lie within the bands and do not fix where one ends. Infinity comes first because
  // powerRatio returns it for an enemy of no power. A warning is expected at 0.7 and below, none
  // at 1 and above.
  struct Case {
    double ratio;
    const char* text;
    bool warns;
  } cases[] = {{std::numeric_limits<double>::infinity(), "简单", false},
               {1.5, "简单", false},
               {1, "普通", false},
               {0.7, "困难", true},
               {0.2, "极难", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    const combatprepare::Forecast f = combatprepare::forecast(c.ratio);
    EXPECT_EQ(f.text, c.text);
    EXPECT_EQ(f.warning.has_value(), c.warns);
  }
}

// Each case arranges the player, opens the dialog through the battle
// manager and taps btnCombat once.
TEST_F(SinglePrepare, TheEnteringChecksInTheirOrder) {
  // Where several checks would fail, the expected toast shows which one runs first: the first case
  // has both an unpaid cost and no team, and must report the cost.
  struct Case {
    const char* name;
    std::function<void(SinglePrepare&)> arrange;
    std::vector<std::pair<double, double>> costs;
    // The team expected to be chosen on opening, before combat is asked for; empty when there is
    // none.
    std::optional<double> chosen;
    std::string toast;  // "" : the upload goes
    bool busyPanel = false;
  } cases[] = {
      {"a cost before anything about teams", [](SinglePrepare&) {}, {{2, 100}}, std::nullopt, "*cost*", true},
      {"no team", [](SinglePrepare&) {}, {}, std::nullopt, combatprepare::kNoTeamChosen, true},
      {"a cost of 0 is tested and passes", [](SinglePrepare& f) { f.team(11, 1, 50); }, {{2, 0}}, 11, ""},
      {"no soldiers", [](SinglePrepare& f) { f.team(11, 1, 0); }, {}, 11, combatprepare::kNoSoldiers},
      {"the last team busy is still chosen",
       [](SinglePrepare& f) {
         f.team(11, 1, 50);
         // The fourth argument marks the team busy.
         f.team(12, 2, 50, 0x101);
         // Team 11 is idle, yet the remembered team 12 is kept, and the refusal comes only when
         // combat is asked for.
         UISinglePrepare::lastTeamId = 12;
       },
       {},
       12,
       combatprepare::kTeamBusy},
      {"a last team gone falls back to the first idle by pos",
       [](SinglePrepare& f) {
         f.team(11, 2, 50);
         f.team(12, 1, 50, 1);
         f.team(13, 3, 50);
         // No team 99 exists. Team 12 has the lowest position but is busy, so the choice falls to
         // 11 at position 2, ahead of 13 at position 3.
         UISinglePrepare::lastTeamId = 99;
       },
       {},
       11,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework sets the fixture up once per test, so each case rebuilds it by hand.
    // arrange must follow SetUp, as it writes into the new fixture's data.
    TearDown();
    SetUp();
    c.arrange(*this);
    // An enemy of power 10 is weak enough to raise no warning; otherwise doCombat would stop at
    // the question and the passing cases would send no upload.
    UISinglePrepare* v = open(10, c.costs);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->selectTeamId, c.chosen);
    EXPECT_EQ(visible(at(*v, "lyBusy")), c.busyPanel);
    // Drops what opening the dialog sent, so that the counts below belong to doCombat alone.
    clearTrace();
    v->doCombat();
    if (c.toast.empty()) {
      EXPECT_TRUE(toasts.shown.empty());
      EXPECT_EQ(uploads().size(), 1u);
      // The button is locked while the upload waits for its answer, which prevents a second one.
      EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(at(*v, "btnCombat"))->isEnabled());
      // The team is remembered once its upload goes out, ready to be the default of the next
      // dialog.
      EXPECT_EQ(UISinglePrepare::lastTeamId, c.chosen);
      // The answer ends the request's wait before the next case.
      wire.serverSends(tag::Combat_TeamInfo, "队伍已出征");
    } else if (c.toast == "*cost*") {
      // The cost's own message (a toast or the lack-of-money popup) and no other.
      EXPECT_EQ(toasts.shown.size() + views.opened.size(), 1u);
      for (const auto& t : toasts.shown) EXPECT_NE(t.first, combatprepare::kNoTeamChosen);
      EXPECT_TRUE(uploads().empty());
    } else {
      ASSERT_EQ(toasts.shown.size(), 1u);
      EXPECT_EQ(toasts.shown[0], std::make_pair(c.toast, false));
      EXPECT_TRUE(uploads().empty());
    }
  }
}

TEST_F(SinglePrepare, AnEmptyTeamIsGreyUntilTheTopUpPushArrives) {
  team(11, 1, 0);
  UISinglePrepare* v = open();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(combatGrey(*v));
  EXPECT_TRUE(visible(at(*at(*v, "nodeTeam", 1), "nodeSoldier", 1)));
  // Puts 40 soldiers into stack 1 of team 11. Nothing is called on the dialog: it has to notice
  // the changed row within the next frames and lift the grey.
  stackRow(110, 11, 1, 1101, 1, 40);
  frames(2);
  EXPECT_FALSE(combatGrey(*v));
  EXPECT_TRUE(v->chosenTeamInfo().isTable());
}

TEST_F(SinglePrepare, TheWarningIsAskedOnceEvenAcrossATeamChange) {
  team(11, 1, 10);
  team(12, 2, 20);
  // Power 1000 is far above the player's, so the forecast carries a warning and doCombat asks
  // before it uploads.
  UISinglePrepare* v = open(1000);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->alertDesc().has_value());
  clearTrace();
  v->doCombat();
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_TRUE(alerts.shown[0].confirm);
  EXPECT_TRUE(uploads().empty());
  // Changing the team through the picker, then confirming.
  v->changeTeam();
  frames(2);
  UITeamSelect* picker = nullptr;
  for (auto& c : v->getChildren())
    if ((picker = dynamic_cast<UITeamSelect*>(c.get()))) break;
  ASSERT_NE(picker, nullptr);
  // Team 11 is already chosen, so the picker offers only team 12.
  ASSERT_EQ(picker->cards().size(), 1u);
  EXPECT_EQ(picker->cards()[0]->teamId(), 12);
  picker->pick(12);
  EXPECT_EQ(v->selectTeamId, 12);
  // Confirms the question raised while team 11 was chosen. It must still lead to the upload
  // although the team has changed since.
  alerts.shown[0].ok();
  EXPECT_TRUE(v->haveAlert());
  EXPECT_EQ(uploads().size(), 1u);
  // Refused: the button comes back and no second warning is asked.
  wire.serverSends(tag::Combat_TeamInfo, "队伍已出征");
  EXPECT_TRUE(dynamic_cast<engine::ui::Button*>(at(*v, "btnCombat"))->isEnabled());
  // The confirmation is remembered by the dialog, so this goes straight to a second upload and the
  // number of alerts stays at 1.
  v->doCombat();
  EXPECT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(uploads().size(), 2u);
}

TEST_F(SinglePrepare, ClosingGivesUpAndARefusedEntryLeavesTheExitCallbackToRun) {
  team(11, 1, 10);
  UISinglePrepare* v = open(1);
  ASSERT_NE(v, nullptr);
  v->doCombat();
  wire.serverSends(tag::Combat_TeamInfo, "队伍已出征");
  // The refusal must leave the exit callback in place, since closing the dialog is what runs it.
  ASSERT_TRUE(battles().callback.isCallable());
  clearTrace();
  v->doClose();
  EXPECT_EQ(sent(tag::Combat_End).size(), 1u);
  EXPECT_FALSE(battles().field);
  // The exit callback ran (and was spent).
  EXPECT_FALSE(battles().callback.isCallable());
}

TEST_F(SinglePrepare, NoOtherIdleTeamToChange) {
  team(11, 1, 10);
  // Team 12 is busy and 11 is the chosen one, so changeTeam has nothing to offer and answers with
  // a toast.
  team(12, 2, 10, 2);
  UISinglePrepare* v = open();
  ASSERT_NE(v, nullptr);
  clearTrace();
  v->changeTeam();
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, combatprepare::kNoIdleTeam);
}

TEST_F(SinglePrepare, TheHintMarksTheFirstShortStackOnly) {
  // Hero 31 commands 500.
  team(11, 1, 500);
  // Against a command of 500, stack 1 is full while stacks 2 and 3, with 100 and 50, are both
  // short. Only stack 2 may pulse, being the first.
  stackRow(111, 11, 2, 2101, 1, 100);
  stackRow(112, 11, 3, 3101, 1, 50);
  UISinglePrepare* v = open(1);
  ASSERT_NE(v, nullptr);
  v->invoke("CheckSoldierAnimation");
  // Collects one entry for each cell found, so comparing with three values also checks that each
  // of the three holders has exactly one cell.
  std::vector<bool> pulsing;
  for (int i = 1; i <= 3; ++i)
    for (auto& c : at(*at(*v, "nodeTeam", 1), "nodeSoldier", i)->getChildren())
      if (auto* cell = dynamic_cast<soldier::UITeamSoldier*>(c.get())) pulsing.push_back(cell->isPulsing());
  EXPECT_EQ(pulsing, (std::vector<bool>{false, true, false}));
  v->invoke("StopSoldierAnimation");
  for (int i = 1; i <= 3; ++i)
    for (auto& c : at(*at(*v, "nodeTeam", 1), "nodeSoldier", i)->getChildren())
      if (auto* cell = dynamic_cast<soldier::UITeamSoldier*>(c.get())) {
        EXPECT_FALSE(cell->isPulsing()) << i;
      }
}

TEST_F(SinglePrepare, TheCostCellDrawsItsCostByAHost) {
  playerLevel(10, 0);
  auto& cell = make<app::ViewBase>(
      "combat.nodecost",
      {preparetest::table({{"type", core::Value(1)}, {"param", core::Value(2)}, {"value", core::Value(300)}})});
  // Searches depth first and returns the first text that is not empty. It is a std::function
  // because the lambda calls itself by name, which it could not do if declared with auto.
  std::function<std::string(engine::Node&)> firstText = [&](engine::Node& n) -> std::string {
    if (auto* t = dynamic_cast<engine::ui::Text*>(&n)) return t->getString();
    for (auto& c : n.getChildren())
      if (std::string s = firstText(*c); !s.empty()) return s;
    return "";
  };
  EXPECT_EQ(firstText(cell), "300");
}

TEST_F(SinglePrepare, TheTutorialReadsTheChosenTeamByName) {
  team(11, 1, 10);
  UISinglePrepare* v = open();
  ASSERT_NE(v, nullptr);
  // A name the view does not answer with a number would give 0 and fail against 11.
  EXPECT_EQ(v->member("selectTeamId").numberOr(0), 11);
}

}  // namespace
