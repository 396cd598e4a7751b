// The spy report drawn at the design size: a target with its result and
// defenders, and the own castle with its shield on.

#include "tests/app/views/raid/raid_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace raidtest {
namespace {

// Two reports are drawn in turn on one scene, and the first is removed before the second opens, so
// neither picture shows the other.
TEST_F(RaidReport, PictureOfATargetWithItsResultAndOfTheOwnCastle) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Army 40 serves both pictures: the spy result names it for the target, and the raid record
  // below names it for the own castle.
  defence(40, {1, 3});
  // A result made five minutes ago is past the just-now limit of 60 seconds, so the picture shows
  // a real age.
  Fields f = spied(300);
  f["invTurretLv"] = Value(2);
  f["invWallLv"] = Value(5);
  f["invDsArmyId"] = Value(40);
  f["invcoin"] = Value(12000);
  f["invwood"] = Value(8000);
  f["invstone"] = Value(4500);
  f["inviron"] = Value(900);
  f["invcrystal"] = Value(35);
  target(f);
  auto v = open(kSite);
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "raid_spy_target.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *v));
  v->removeFromParent(true);
  frames(2);

  push("raid", {{1,
                 {{"raidPlayerId", Value(kPlayer)},
                  {"defenceArmyId", Value(40)},
                  {"wallProtectTime", Value(double(now + 5400))}}}});
  // For the own castle the amounts sit in the player's record under plain names, while the
  // target's came with the spy result under names starting with inv.
  push("player", {{kPlayer,
                   {{"playerId", Value(kPlayer)},
                    {"level", Value(23)},
                    {"coin", Value(30000)},
                    {"wood", Value(1200)},
                    {"stone", Value(9000)},
                    {"iron", Value(500)},
                    {"crystal", Value(80)}}}});
  frame();
  auto own = open(kOwnSite);
  frames(20);
  const engine::render::Image ownShot = testsupport::shootPicture(made, "raid_spy_own.png");
  EXPECT_TRUE(testsupport::drawnOver(ownShot, *own));
}

}  // namespace
}  // namespace raidtest
