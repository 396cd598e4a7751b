// The raid dialogs drawn at the design size: the dispatch with two teams
// and the carry warning, the defence teams with a busy one, the wall
// protection with a price the player cannot pay, and the team picker.

#include "tests/app/views/raid/raid_dialogs_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace raidtest {
namespace {

using raidview::UIDispatch;

// Four dialogs are drawn one after another on the same scene. Each one is removed and two frames
// are stepped before the next opens, so a picture holds a single dialog, while the pushed records
// carry over from part to part.
TEST_F(RaidDialogs, PicturesOfTheDispatchDefenceWallAndPicker) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // At 7 carried per soldier the two teams with stacks manage 1580 * 7 = 11060, far below the
  // 50000 coins, which brings up the carry warning.
  team(1, 1, 0, 1500);
  team(2, 2, 0, 80);
  team(3, 3, 0);
  target({{"invcoin", Value(50000)}, {"invwood", Value(900)}});
  // The 20 gold matters only later, in the wall dialog, where it has to stay below the price.
  push("player",
       {{kPlayer, {{"playerId", Value(kPlayer)}, {"level", Value(23)}, {"actionpt", Value(3)}, {"gold", Value(20)}}}});
  frame();
  auto d = openView<UIDispatch>(UIDispatch::kViewName, {Value(kTarget)});
  // Opening has already put the first idle team in slot 1, so only slot 2 is filled by hand.
  d->SelectTeam(2, teamRecord(2));
  frames(30);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "raid_dispatch.png"), *d));
  d->removeFromParent(true);
  frames(2);

  push("raid", {{1, {{"raidPlayerId", Value(kPlayer)}, {"defenceArmyId", Value(40)}}}});
  push("dsArmy", {{40, {}}, {50, {}}});
  // Both teams leave the idle state here. Team 2 stands in the player's own army 40, team 3 in
  // army 50, which the raidarmy record below ties to a raid.
  push("team", {{2, {{"pos", Value(2)}, {"status", Value(3)}, {"heroId", Value(7)}}},
                {3, {{"pos", Value(3)}, {"status", Value(3)}, {"heroId", Value(7)}}}});
  push("dsArmyteam", {{4002, {{"armyId", Value(40)}, {"teamId", Value(2)}, {"pos", Value(1)}}},
                      {5003, {{"armyId", Value(50)}, {"teamId", Value(3)}, {"pos", Value(1)}}}});
  push("raidarmy", {{60, {{"raidPlayerId", Value(kPlayer)}, {"raidPlayerType", Value(0)}, {"dsArmyId", Value(50)}}}});
  frame();
  auto def = openView<raidview::UIRaidSetDefenceTeam>(raidview::UIRaidSetDefenceTeam::kViewName);
  def->toggle(0);
  frames(40);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "raid_defence.png"), *def));
  def->removeFromParent(true);
  frames(2);

  push("raid", {{1,
                 {{"raidPlayerId", Value(kPlayer)},
                  {"wallProtectUseCount", Value(1)},
                  {"refreshTime", Value(double(now))},
                  {"wallProtectTime", Value(double(now + 5400))}}}});
  frame();
  auto wall = openView<raidview::UIWallProtectOpen>(raidview::UIWallProtectOpen::kViewName);
  frames(30);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "raid_wall.png"), *wall));
  wall->removeFromParent(true);
  frames(2);

  auto list = core::Table::make();
  for (double id : {1, 2, 3}) list->set(id, Value(teamRecord(id)));
  // The empty second argument takes the place of the pick callback, which is enough because no
  // card is tapped.
  auto pick = openView<raidview::UITeamSelect>(raidview::UITeamSelect::kViewName, {Value(list), Value()});
  frames(30);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "raid_picker.png"), *pick));
}

}  // namespace
}  // namespace raidtest
