// The spy report: the plunder and age rules, the result's validity to the
// second, the defender line-up, the own castle's plunder and shield, the
// spy offer, the march checks in order, and the delete button.

#include <cmath>

#include "app/controls/message/messagedelegate.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/raid/raid_fixture.hpp"
#include "tests/support/touches.hpp"

namespace raidtest {
namespace {

namespace tag = native::MSG_TAG;

// The protected share is in thousandths: 10000 at 100 leaves 9000, and less the vault of 2000 that
// is 7000. A half is cut off, 999 at 500 giving 499. In the fourth case 1425 less 2000 stops at 0
// before the ore of 30 is added, so a full vault never eats into the ore.
TEST(RaidPlunder, HeldTimesTheUnprotectedShareLessTheVaultNotBelowZeroPlusOre) {
  const struct {
    double held, protect, vault, ore, want;
  } cases[] = {
      {10000, 100, 2000, 0, 7000}, {10000, 0, 0, 0, 10000}, {999, 500, 0, 0, 499},
      {1500, 50, 2000, 30, 30},    {0, 0, 0, 12, 12},       {10000, 1000, 0, 5, 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(raidview::ownPlunder(c.held, c.protect, c.vault, c.ore), c.want) << c.held << " " << c.vault;
}

// The limit belongs to the just-now text: 60 still has it, 61 does not. For the longer ages only
// the closing word is checked, not the wording of the units.
TEST(RaidPlunder, AgeIsJustNowUpToAMinuteThenDaysHoursMinutes) {
  EXPECT_EQ(raidview::spyAge(0), "刚刚");
  EXPECT_EQ(raidview::spyAge(60), "刚刚");
  EXPECT_NE(raidview::spyAge(61), "刚刚");
  EXPECT_NE(raidview::spyAge(61).find("前"), std::string::npos);
}

// The result is valid until now + 2. Two seconds later the clock equals that time and the result
// still shows, and one second more hides it, so the comparison includes the end.
TEST_F(RaidReport, AResultShowsUpToAndIncludingTheSecondOfItsValidity) {
  target({{"invValidTime", Value(double(now + 2))}, {"invTurretLv", Value(1)}, {"invWallLv", Value(4)}});
  auto v = open(kSite);
  EXPECT_TRUE(shown(*v, "ndTarget"));
  EXPECT_FALSE(shown(*v, "ndSelf"));
  EXPECT_TRUE(shown(*v, "ndInvShow"));
  EXPECT_FALSE(shown(*v, "lyInvEmpty"));
  EXPECT_EQ(textOf(at(*v, "lbWallLv")), "城墙等级 4");
  EXPECT_EQ(textOf(at(*v, "lbPlayerName")), "邻居");
  advance(2);
  // The report is filled by hand after the clock has moved, so the check is about the validity
  // rule and not about when the view refreshes itself.
  v->fill();
  EXPECT_TRUE(shown(*v, "ndInvShow")) << "at its second";
  advance(1);
  v->fill();
  EXPECT_FALSE(shown(*v, "ndInvShow"));
  EXPECT_TRUE(shown(*v, "lyInvEmpty"));
}

// Starts at 59 seconds and crosses the limit one second at a time. Nothing calls fill() here, so
// the label has to follow the clock by itself within the frames that advance() steps.
TEST_F(RaidReport, TheAgeReadsJustNowAtSixtySecondsAndItsAgeFromSixtyOne) {
  target(spied(59));
  auto v = open(kSite);
  advance(1);
  EXPECT_EQ(textOf(at(*v, "lbInvTime")), "侦查于刚刚");
  advance(1);
  EXPECT_NE(textOf(at(*v, "lbInvTime")), "侦查于刚刚");
  EXPECT_NE(textOf(at(*v, "lbInvTime")).find("前"), std::string::npos);
}

// The army is pushed as 3 then 1 to show that the list sorts by position. A turret level with a
// template puts three entries in front, while level 77, which has none, adds nothing and leaves
// the teams listed.
TEST_F(RaidReport, DefendersAreTheTurretsThreeThenDefenceTeamsByPosition) {
  defence(40, {3, 1});
  const struct {
    const char* name;
    double turretLv;
    std::vector<std::string> lineUp;
  } cases[] = {
      {"turret level 1", 1, {"T", "T", "T", "1", "3"}},
      {"a level without a template", 77, {"1", "3"}},
      {"no turret", 0, {"1", "3"}},
  };
  for (const auto& c : cases) {
    Fields f = spied(5);
    f["invTurretLv"] = Value(c.turretLv);
    f["invDsArmyId"] = Value(40);
    target(f);
    auto v = open(kSite);
    EXPECT_EQ(lineUp(*v), c.lineUp) << c.name;
    // The report is taken off the scene so that the next case starts with its own.
    v->removeFromParent(true);
  }
}

// Army 41 was never pushed. The missing record drops only the defence teams, and the three turret
// entries stay.
TEST_F(RaidReport, AMissingDefenceArmyListsOnlyTheTurret) {
  Fields f = spied(5);
  f["invTurretLv"] = Value(2);
  f["invDsArmyId"] = Value(41);
  target(f);
  auto v = open(kSite);
  EXPECT_EQ(lineUp(*v), (std::vector<std::string>{"T", "T", "T"}));
}

// The first tap sends the request and waits for the reply, so the second tap adds nothing and one
// message is on the wire. A reply with text is a refusal and is shown as a toast.
TEST_F(RaidReport, TheSpyOfferTestsTheFeeAndASecondTapWhileWaitingSendsNothing) {
  target({});
  auto v = open(kSite);
  EXPECT_TRUE(shown(*v, "ndInvNormal"));
  EXPECT_FALSE(shown(*v, "ndInvOver"));
  EXPECT_TRUE(shown(*v, "lyInvEmpty"));
  EXPECT_EQ(textOf(at(*v, "lbInvCost")), "100");
  testsupport::tapMiddle(*at(*v, "btInvestigate"));
  testsupport::tapMiddle(*at(*v, "btInvestigate"));
  EXPECT_EQ(wire.sent(tag::Raid_Investigate), std::vector<std::string>{"501[501,91]"});
  wire.serverSends(tag::Raid_Investigate, "侦查次数不足");
  frames(1);
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("侦查次数不足"), false));

  // Too poor: the shortage prompt, nothing sent.
  push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"level", Value(23)}, {"gold", Value(10)}}}});
  frame();
  // The reply has ended the wait, so what holds this tap back is the fee: 10 gold against a price
  // of 100. The count of sent messages stays at one.
  testsupport::tapMiddle(*at(*v, "btInvestigate"));
  EXPECT_EQ(wire.sent(tag::Raid_Investigate).size(), 1u);
}

// An end time 90 seconds ahead swaps the offer for the countdown, and after one second 89 are
// left, written as 00:01:29.
TEST_F(RaidReport, ASpyUnderWayCountsDown) {
  target({{"invEndTime", Value(double(now + 90))}});
  auto v = open(kSite);
  EXPECT_FALSE(shown(*v, "ndInvNormal"));
  EXPECT_TRUE(shown(*v, "ndInvOver"));
  advance(1);
  EXPECT_EQ(textOf(at(*v, "lbInvLeftTime")), "剩余 00:01:29");
}

// At the first tap both obstacles hold, no idle team and a protected target, so the toast shown
// tells which is tested first. The player's own protection comes last and asks instead of
// refusing.
TEST_F(RaidReport, MarchChecksComeInOrderAndTheConfirmDropsTheProtection) {
  target({{"targetPlayerWPTime", Value(double(now + 100))}});
  push("team", {{1, {{"pos", Value(1)}, {"status", Value(3)}}}});
  auto v = open(kSite);
  testsupport::tapMiddle(*at(*v, "btDispatch"));
  EXPECT_EQ(toasts.shown.back().first, "没有空闲的队伍") << "the idle test comes first";
  push("team", {{1, {{"pos", Value(1)}, {"status", Value(0)}}}});
  frame();
  testsupport::tapMiddle(*at(*v, "btDispatch"));
  EXPECT_EQ(toasts.shown.back().first, "目标正在保护期间，无法出征！");
  EXPECT_TRUE(opened().empty());

  // The target is pushed again without its protection time, which leaves the player's own
  // protection as the only thing in the way.
  target({});
  push("raid", {{1, {{"raidPlayerId", Value(kPlayer)}, {"wallProtectTime", Value(double(now + 600))}}}});
  frame();
  testsupport::tapMiddle(*at(*v, "btDispatch"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "当前已开启保护，如果发动进攻将会关闭保护，确认要发动进攻吗？");
  EXPECT_EQ(alerts.shown[0].title, "进攻");
  EXPECT_TRUE(opened().empty()) << "nothing before the answer";
  alerts.shown[0].press(false);
  EXPECT_TRUE(wire.sent(tag::Raid_SetProtect).empty()) << "cancel sends nothing";
  EXPECT_TRUE(opened().empty());
  testsupport::tapMiddle(*at(*v, "btDispatch"));
  ASSERT_EQ(alerts.shown.size(), 2u);
  // No reply from the server is played after this answer, so the dispatch view must open right
  // after the message that switches the protection off.
  alerts.shown[1].press(true);
  EXPECT_EQ(wire.sent(tag::Raid_SetProtect), std::vector<std::string>{"504[501,0]"});
  EXPECT_EQ(opened(), std::vector<std::string>{UIInvestigate::kDispatchView}) << "without waiting for the reply";
  // The dispatch view gets the target's id 91, not the map site 9001 the report was opened with.
  EXPECT_EQ(views.opened.back().args.at(0).numberOr(0), kTarget);
}

// No raid record is pushed, and that counts as having no protection, so the march goes on without
// a question.
TEST_F(RaidReport, WithoutOwnProtectionTheMarchOpensTheDispatchAtOnce) {
  target({});
  auto v = open(kSite);
  testsupport::tapMiddle(*at(*v, "btDispatch"));
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_TRUE(wire.sent(tag::Raid_SetProtect).empty());
  EXPECT_EQ(opened(), std::vector<std::string>{UIInvestigate::kDispatchView});
}

// The record disappears under an open report, and one frame is enough for it to switch to the
// empty layer. Both buttons then do nothing at all, without even a toast.
TEST_F(RaidReport, ATargetThatHasGoneShowsTheEmptyLayerAndSpyAndMarchDoNothing) {
  target(spied(5));
  auto v = open(kSite);
  data().DeletePlayerDataAll("raidtarget");
  frame();
  EXPECT_TRUE(shown(*v, "lyInvEmpty"));
  EXPECT_FALSE(shown(*v, "ndInvShow"));
  testsupport::tapMiddle(*at(*v, "btInvestigate"));
  testsupport::tapMiddle(*at(*v, "btDispatch"));
  EXPECT_TRUE(wire.sent(tag::Raid_Investigate).empty());
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(toasts.shown.empty());
}

TEST_F(RaidReport, TheOwnCastleShowsItsPlunderShieldAndDeletableDefenceTeams) {
  push("raid", {{1,
                 {{"raidPlayerId", Value(kPlayer)},
                  {"defenceArmyId", Value(40)},
                  {"wallProtectTime", Value(double(now + 3))}}}});
  defence(40, {2});
  auto v = open(kOwnSite);
  EXPECT_TRUE(v->ownMode());
  EXPECT_TRUE(shown(*v, "ndSelf"));
  EXPECT_FALSE(shown(*v, "ndTarget"));
  EXPECT_TRUE(shown(*v, "ndInvShow"));
  EXPECT_FALSE(shown(*v, "lbWallLv"));
  EXPECT_TRUE(shown(*v, "lbProtectOpen"));
  EXPECT_FALSE(shown(*v, "lbProtectNotOpen"));
  ASSERT_FALSE(v->defenders().empty());
  // Turret entries come before the teams, so the last entry is the place to look for the defence
  // team.
  EXPECT_TRUE(v->defenders().back().team);
  // March has no target in own mode.
  testsupport::tapMiddle(*at(*v, "btDispatch"));
  EXPECT_TRUE(opened().empty());
  // The protection ends at now + 3, so the fourth second is the first one past it. The clock moves
  // in single steps and fill() is not called, which leaves the refresh to the report itself.
  for (int s = 0; s < 4; ++s) advance(1);
  EXPECT_FALSE(shown(*v, "lbProtectOpen")) << "the end of the protection fills the report again";
  EXPECT_TRUE(shown(*v, "lbProtectNotOpen"));
}

// Army 40 is both the player's defence and the army in the target's spy result, so both reports
// list the same team and only the mode can make the difference to the button.
TEST_F(RaidReport, TheDeleteButtonShowsOnlyOnOwnDefenceTeamsAndClearsUnwaited) {
  push("raid", {{1, {{"raidPlayerId", Value(kPlayer)}, {"defenceArmyId", Value(40)}}}});
  defence(40, {2});
  Fields f = spied(5);
  f["invDsArmyId"] = Value(40);
  target(f);
  // Gathers the delete buttons of all rows by walking the whole list, hidden ones included, since
  // a row without the right to delete keeps its button and hides it.
  auto list = [&](UIInvestigate& v) {
    std::vector<engine::Node*> dels;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      for (const auto& c : n.getChildren()) {
        if (c->getName() == "btDel" || c->getName() == "#btDel") dels.push_back(c.get());
        walk(*c);
      }
    };
    walk(*at(v, "lyList"));
    return dels;
  };
  auto other = open(kSite);
  for (engine::Node* d : list(*other)) EXPECT_FALSE(d->isVisible()) << "target mode";
  other->removeFromParent(true);

  auto own = open(kOwnSite);
  std::vector<engine::Node*> visible;
  for (engine::Node* d : list(*own))
    if (d->isVisible()) visible.push_back(d);
  ASSERT_EQ(visible.size(), 1u);
  testsupport::tapMiddle(*visible[0]);
  // Position 2 with team 0 clears the place, the same message that sets a team when its last field
  // is an id.
  EXPECT_EQ(wire.sent(tag::Raid_SetDefenceTeam), std::vector<std::string>{"1020[501,2,0]"});
  // Nothing is left waiting after the send, so a second delete would not be held back by the
  // first.
  EXPECT_FALSE(app::MessageDelegate::isWaiting(tag::Raid_SetDefenceTeam));
}

}  // namespace
}  // namespace raidtest
