// The inner battle field on a stepped director: teams walk in to their
// places (also when the field opens during a fight), a fight whose replay
// never comes waits while the battle lasts, and once the record is gone the
// field lets it go and the result dialog opens once; the wall shows its
// durability, never NaN for a zero full durability, and takes a catapult's
// hit; the field plays the city music and passes the holy standing on.

#include <gtest/gtest.h>

#include "app/controls/component/musicutil.hpp"
#include "app/models/campaignmap/holyactivitymgr.hpp"
#include "app/views/war/uiwarbattle.hpp"
#include "app/views/war/uiwarbattledurable.hpp"
#include "app/views/war/uiwarbattleui.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "engine/node_marks.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using namespace wartest;

// The records are pushed by hand and time is stepped, so a test decides which server second and
// which frame the field is in.
class Field : public WarViews {
 protected:
  void SetUp() override {
    WarViews::SetUp();
    // The player joins for country 2, which record() names as the attacking country.
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}}}});
    cities({{kCity, 1, 0b10}});
  }
  // Adds one team; calls add up, and the later record refers to the teams by id. Defenders belong
  // to country 1 and attackers to country 2.
  void team(double id, double defence) {
    push("warbattleteam", {{id,
                            {{"heroTmplId", Value(101)},
                             {"isDefence", Value(defence)},
                             {"cityId", Value(kCity)},
                             {"countryId", Value(defence ? 1 : 2)},
                             {"name", Value(defence ? "守" : "攻")}}}});
  }
  // Writes the one battle record under kBattle, so a second call stands for the server's update of
  // the same battle. The wall's full durability is 3000 unless a test says otherwise.
  void record(std::vector<double> atk, std::vector<double> def, double durable, double maxDurable = 3000) {
    campaignmaptest::Fields f = {{"cityId", Value(kCity)},
                                 {"attackCountry", Value(2)},
                                 {"durable", Value(durable)},
                                 {"maxDurable", Value(maxDurable)}};
    // Queue fields count from 1: {11, 12} becomes atkQueue1 = 11 and atkQueue2 = 12. Places beyond
    // the vector get no field.
    for (std::size_t i = 0; i < atk.size(); ++i) f["atkQueue" + std::to_string(i + 1)] = Value(atk[i]);
    for (std::size_t i = 0; i < def.size(); ++i) f["defQueue" + std::to_string(i + 1)] = Value(def[i]);
    push("warcitybattle", {{kBattle, f}});
  }
  war::UIWarBattle& open() {
    const Value city(kCity);
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarBattle::kViewName, core::Args(&city, 1));
    // The scene holds the field once the local Ref is gone, so the returned reference lasts until
    // the field is removed.
    scene_->addChild(v);
    frames(2);
    return *dynamic_cast<war::UIWarBattle*>(v.get());
  }
  // Server seconds pass with the frames that fill them.
  void seconds(int n) {
    // The server clock jumps a whole second and then 60 frames run. Frames alone would move the
    // animations but leave the server time where it was.
    for (int i = 0; i < n; ++i) {
      now += 1;
      frames(60);
    }
  }
  // Attackers 11 and 12 against defenders 21 and 22 before a standing wall.
  void twoAgainstTwo() {
    // The teams go in before the record that names them, and the frame comes after both.
    team(11, 0);
    team(12, 0);
    team(21, 1);
    team(22, 1);
    record({11, 12}, {21, 22}, 3000);
    frame();
  }
  // The city watched already (the scene this field takes over from holds
  // the watch): its records stay when the field opens.
  void watched() { app_->manager<campaignmap::CampaignMapMgr>()->WatchCityBattle(kCity, true); }
  int results() {
    int n = 0;
    // Looks at direct children of the scene only; each comparison adds 1 or 0.
    for (const auto& c : scene_->getChildren()) n += dynamic_cast<war::UIWarResult*>(c.get()) != nullptr;
    return n;
  }
};

TEST_F(Field, TeamsWalkInAMissingReplayWaitsAndTheEndOpensTheResultOnce) {
  war::UIWarBattle& f = open();  // a new watch: the records come after it
  twoAgainstTwo();
  ASSERT_EQ(f.battleTeamViews().size(), 4u) << "all walk in";
  // Long enough for the walk; the places are read afterwards.
  seconds(2);
  const engine::Vec2 atk1 = bound(f, "ndPosAtk", 1)->getPosition();
  const engine::Vec2 def2 = bound(f, "ndPosDef", 2)->getPosition();
  EXPECT_EQ(f.battleTeamViews().at(11)->getPosition(), atk1);
  EXPECT_EQ(f.battleTeamViews().at(22)->getPosition(), (engine::Vec2{def2.x + 100, def2.y}))
      << "a defender behind the walled front waits 100 back";
  seconds(6);
  // The fight is still the front step after eight seconds, since no replay was sent.
  EXPECT_EQ(f.steps().current()->ops.front(), citybattle::kOpDoCombat) << "the fight waits for its replay";
  // The pair named is the head of both queues, 11 against 21; the ids are doubles and print with
  // six decimals.
  EXPECT_TRUE(testsupport::loggedInfo(
      "[warbattle] warbattle.uiwarbattle failed pop watch combat of team 11.000000 / 21.000000"));
  // Taking the record away is how the battle ends here. Without it the fight would go on waiting
  // and no result would open.
  data().DeletePlayerData("warcitybattle", kBattle);
  frame();
  seconds(6);
  EXPECT_EQ(results(), 1) << "the battle's end lets the fight go and opens the result";
  // Runs on after the dialog is there, to catch a second one opened by a later step.
  seconds(6);
  EXPECT_EQ(results(), 1) << "once";
  testsupport::clearLog();
}

TEST_F(Field, TheWallReadsItsDurabilityNeverNaN) {
  struct Case {
    const char* name;
    double durable, maxDurable;
    float percent;
  };
  // With a full durability of 0 the plain division has no finite result, which is the value the
  // second row puts before the bar.
  for (const Case& c : std::vector<Case>{{"half", 1500, 3000, 50}, {"zero full durability", 100, 0, 0}}) {
    war::UIWarBattle& f = open();
    team(11, 0);
    record({11}, {}, c.durable, c.maxDurable);
    frame();
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(f, "pgDurable"));
    ASSERT_TRUE(bar) << c.name;
    // NaN compares unequal even to itself, so it has to be asked for by isnan.
    EXPECT_FALSE(std::isnan(bar->getPercent())) << c.name;
    EXPECT_GT(f.shownTiles("ndOutBg"), 0) << "the ground outside the wall: " << c.name;
    EXPECT_GT(f.shownTiles("ndInBg"), 0) << "and inside it: " << c.name;
    EXPECT_TRUE(engine::isPannedByDrag(*bound(f, "ndRoot"))) << "the player drags the field: " << c.name;
    // The scene outlives the loop, so each field is taken off before the next is opened.
    f.removeFromParent();
  }
}

TEST_F(Field, APicture) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  war::UIWarBattle& f = open();
  team(11, 0);
  team(12, 0);
  team(21, 1);
  record({11, 12}, {21}, 2000);
  frame();
  // Past the walk-in, so the teams stand at their places in the picture.
  seconds(3);
  const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_field.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, f));
  testsupport::clearLog();
}

TEST_F(Field, OpenedDuringAFightAllWalkInThenTheFightWaitsItsTurn) {
  // Has to come before the records: opening on a city that is not yet watched starts a new watch,
  // and the field would not find them.
  watched();
  twoAgainstTwo();
  war::UIWarBattle& f = open();  // the city was watched: the record is there at once
  // playing() names the step that is running, while ops holds what is still ahead. The walk has
  // left the queue already and only the fight remains in it.
  EXPECT_EQ(f.steps().playing(), citybattle::kOpMove);
  ASSERT_TRUE(f.steps().current());
  EXPECT_EQ(f.steps().current()->ops, (std::deque<std::string>{citybattle::kOpDoCombat}));
  // Both offsets are along x and add up. Team 22 starts 200 right of its marker and stops 100
  // right of it; team 11 starts 100 left of its marker and ends on it.
  struct Place {
    double id;
    const char* marker;
    int place;
    float behind, waits;  // where it starts from, and the defenders' 100 back
  };
  const std::vector<Place> places = {{11, "ndPosAtk", 1, -100, 0},
                                     {12, "ndPosAtk", 2, -100, 0},
                                     {21, "ndPosDef", 1, 100, 0},
                                     {22, "ndPosDef", 2, 100, 100}};
  ASSERT_EQ(f.battleTeamViews().size(), places.size());
  for (const Place& p : places) {
    const engine::Vec2 at = bound(f, p.marker, p.place)->getPosition();
    const war::UIWarBattleTeam& v = *f.battleTeamViews().at(p.id);
    EXPECT_EQ(v.getPosition(), (engine::Vec2{at.x + p.waits + p.behind, at.y})) << "from behind: " << p.id;
    // Teams start unseen and fade in on the way, reaching 255 by the time they stand in place.
    EXPECT_EQ(v.getOpacity(), 0) << p.id;
  }
  seconds(2);
  for (const Place& p : places) {
    const engine::Vec2 at = bound(f, p.marker, p.place)->getPosition();
    const war::UIWarBattleTeam& v = *f.battleTeamViews().at(p.id);
    EXPECT_EQ(v.getPosition(), (engine::Vec2{at.x + p.waits, at.y})) << "in place: " << p.id;
    EXPECT_EQ(v.getOpacity(), 255) << p.id;
  }
  EXPECT_EQ(f.steps().current()->ops.front(), citybattle::kOpDoCombat) << "then the fight, once its replay comes";
  testsupport::clearLog();
}

TEST_F(Field, ACatapultHitsTheWall) {
  // No skip without a GL context here: the wall's logic is checked either way, and only the parts
  // with pictures ask for one.
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  war::UIWarBattle& f = open();
  team(11, 0);
  team(12, 0);
  record({11, 12}, {}, 3000);  // the last defender is beaten: the attackers stand at the wall
  frame();
  seconds(2);
  // The same battle with less durability, which the field shows as a throw: 3000 - 2400 = 600
  // lost.
  record({11, 12}, {}, 2400);
  frame();
  EXPECT_EQ(f.steps().playing(), citybattle::kOpThrowStone);
  // Waits for the landing and not for a fixed time; if it never comes the loop gives up after 120
  // frames and the ASSERT reports it.
  for (int i = 0; i < 120 && !f.lastDurable(); ++i) frames(1);
  ASSERT_EQ(f.lastDurable(), std::optional<double>(2400)) << "the stone landed";
  engine::Node* wall = bound(f, "ndWallAnima");
  war::UIWarbattleDurable* shown = nullptr;
  // The floating loss is an ordinary child of the wall node, so it is found by type.
  for (const auto& c : wall->getChildren())
    if (auto* d = dynamic_cast<war::UIWarbattleDurable*>(c.get())) shown = d;
  ASSERT_TRUE(shown) << "the loss floats over the wall";
  EXPECT_EQ(text(bound(*shown, "lbdurtext")), "-600");
  frames(6);
  if (made.context) {
    const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_wallhit.png");
    EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*shown, "lbdurtext")));
    const engine::Rect stones = testsupport::drawnBox(*bound(f, "ndWall"));
    // Compares the boxes as drawn, so a team standing on the stones fails even if its position is
    // right.
    EXPECT_TRUE(testsupport::apart(testsupport::drawnBox(*f.battleTeamViews().at(11)), stones))
        << "the team at the wall stands before it";
  }
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(f, "pgDurable"));
  ASSERT_TRUE(bar);
  // The bar changes later than the landing, so it is polled too. 2400 of 3000 is 80 percent.
  for (int i = 0; i < 120 && bar->getPercent() != 80; ++i) frames(1);
  EXPECT_EQ(bar->getPercent(), 80) << "drawn once the hit has played";
  bool moved = false;
  // Looks once a second for up to six seconds and stops at the first sight of the move, which
  // could be over again by a later look.
  for (int s = 0; s < 6 && !moved; ++s) {
    seconds(1);
    moved = f.steps().playing() == citybattle::kOpMove;
  }
  EXPECT_TRUE(moved) << "then the queue moves";
  testsupport::clearLog();
}

TEST_F(Field, TheFieldSlidesSidewaysToTheBackOfTheQueues) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  war::UIWarBattle& f = open();
  // Six attackers make a queue too long for the screen, which is what gives the field something to
  // slide to.
  for (double id : {11, 12, 13, 14, 15, 16}) team(id, 0);
  team(21, 1);
  record({11, 12, 13, 14, 15, 16}, {21}, 3000);
  frame();
  seconds(2);
  ASSERT_TRUE(f.camera());
  engine::Node& root = *bound(f, "ndRoot");
  EXPECT_EQ(root.getPosition().x, 0) << "it starts with the wall in the middle";
  const float half = engine::Director::instance().getVisibleSize().width / 2;
  // The span between the seventh places of both sides. Half of it less half the screen is how far
  // the root may slide: a span of 1600 on a screen 1136 wide would allow 800 - 568 = 232.
  const float needW = bound(f, "ndPosDef", 7)->getPosition().x - bound(f, "ndPosAtk", 7)->getPosition().x;
  // A team's position is relative to its parent, which moves with the camera, so it is turned into
  // world space before being held against the screen's edges.
  const auto onScreen = [&](double id) {
    const float x =
        f.battleTeamViews().at(id)->getParent()->convertToWorldSpace(f.battleTeamViews().at(id)->getPosition()).x;
    return x > 0 && x < 2 * half;
  };
  EXPECT_FALSE(onScreen(16)) << "the sixth attacker stands off the screen";
  // Taken before the drag, to compare with the count after the camera has moved.
  const int outside = f.shownTiles("ndOutBg");

  auto& touches = engine::Director::instance().eventDispatcher();
  touches.touchesBegan({{0, {300, 300}}});
  bool dragged = false;
  for (int i = 1; i <= 40; ++i) {
    // Forty moves of 25 take the finger from 300 to 1300, where the touch then ends, so there is
    // no jump at the release.
    touches.touchesMoved({{0, {300.f + 25.f * static_cast<float>(i), 300}}});
    frames(1);
    // Gathered over all moves, because the flag is down again once the touch is over.
    dragged = dragged || f.battleTeamViews().at(12)->dragged();
  }
  EXPECT_TRUE(dragged) << "a tap ending this touch on a team opens no hint";
  // Read while the finger is still down; after the release the root goes back and this would no
  // longer hold.
  EXPECT_GT(root.getPosition().x, needW / 2 - half) << "pulled past the edge, with resistance";
  touches.touchesEnded({{0, {1300, 300}}});
  seconds(2);
  EXPECT_EQ(root.getPosition().x, needW / 2 - half) << "springs back to the edge";
  EXPECT_TRUE(onScreen(16)) << "the back of the queue is in sight";
  EXPECT_GT(f.shownTiles("ndOutBg"), outside) << "the ground follows the camera";
  EXPECT_FALSE(f.battleTeamViews().at(12)->dragged()) << "the next touch is a tap again";
  if (made.context) {
    const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_dragged.png");
    EXPECT_TRUE(testsupport::drawnOver(shot, *f.battleTeamViews().at(16)));
  }
  testsupport::clearLog();
}

TEST_F(Field, PlaysTheCityMusicAndShowsTheHolyStandingWhenPushed) {
  // The music state is static and not part of the app, so it is set up here and put back by Reset
  // at the end.
  app::MusicUtil::Install();
  watched();
  // The city needs this record to count as holy, and it is there before the field opens.
  push("holycity", {{71, {{"cityId", Value(kCity)}}}});
  team(11, 0);
  record({11}, {}, 3000);
  frame();
  // The result is dropped: the call is made for its effect, ahead of the standing that is pushed
  // below.
  app_->manager<campaignmap::HolyActiviryMgr>();
  war::UIWarBattle& f = open();
  // The field asks for its music some frames after opening, so the loop waits for the name for up
  // to 60 frames.
  for (int i = 0; i < 60 && app::MusicUtil::nextBgm() != war::UIWarBattle::kMusic; ++i) frames(1);
  EXPECT_EQ(app::MusicUtil::nextBgm(), std::optional<std::string>(war::UIWarBattle::kMusic));
  ASSERT_TRUE(f.hud());
  // Before a standing has come the score reads 无, so the number below can only be from the push.
  EXPECT_EQ(text(bound(*f.hud(), "lbHolyScore")), "无");
  auto standing = native::QelNetMsg::create();
  standing->WriteType(native::MSG_TAG::War_WarHoly_SelfScoreRank);
  // Of the two numbers the first is the score that the label shows.
  standing->fields() = {25.0, 3.0};
  wire.serverSends(standing);
  // No frames() call stands between the push and this line, so the HUD has to be updated as the
  // message is handled.
  EXPECT_EQ(text(bound(*f.hud(), "lbHolyScore")), "25") << "the push reaches the field's HUD";
  app::MusicUtil::Reset();
  testsupport::clearLog();
}

}  // namespace
