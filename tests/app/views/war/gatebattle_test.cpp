// The battle after the gate on a stepped director and local clock: the
// first placement without walking, a killed front defender's follower
// teleporting once the death is a second old, the wall struck one change
// at a time, a new battle restarting the field, the
// watch button refused, without a replay, dropped during a scene transition
// and entered, teams queued beyond the layout's markers kept off the field,
// and pictures.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/controls/common/services/sceneentry.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/views/war/gatebattle.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "tests/app/views/war/field_clock_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace wartest;
using Scene = war::aftergate::UIWarBattle;
using citybattle::Side;

// Rows for the teams, the battle and the city are pushed into the war views' data, a frame runs,
// and the scene opened on the city is checked through its sprites, wall bar and watch button.
// Expected positions are read from the layout's own markers. Time passes through `seconds`, which
// moves the local clock together with the frames, while a bare `frames` leaves that clock
// standing. `Entries` answers as the scene entry service and keeps the names it is asked for, so
// the watch test can see an entry without a second scene being built.
struct Entries final : app::SceneEntry {
  core::Value enterScene(std::string_view name, core::Args) override {
    entered.emplace_back(name);
    return {};
  }
  std::vector<std::string> entered;
};

class GateBattle : public FieldOnClock<WarViews, Scene> {
 protected:
  // Its pictures draw the shipped art.
  bool withArt() const override { return true; }
  void registerMore(testsupport::StandIns& s) override {
    WarViews::registerMore(s);
    s.service<app::SceneEntry>(entries);
    s.view("test.trans", [](app::MyApp& a, std::string n, core::Args args) {
      return core::Ref<app::ViewBase>(new app::UIEmptyView(a, std::move(n), args));
    });
    combat::registerCombatControlModels();
  }
  void SetUp() override {
    // Set before the base installs the process clock, which reads this member at each call:
    // anything timed during set-up already sees 1000, not 0.
    clock = 1000;
    FieldOnClock::SetUp();
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}}}});
    cities({{kCity, 1, 0b10}});
    app_->manager<campaignmap::CampaignMapMgr>()->WatchCityBattle(kCity, true);  // the gate siege's watch
  }
  // Pushing an id again moves that team: `team(22, 1, 2)` and then `team(22, 1, 1)` brings the
  // second defender to the front. Place 0 takes a team out of the queue, as the strike test does
  // with its three attackers. A nonzero `defence` also gives country 1, zero gives country 2.
  void team(double id, double defence, double place) {
    push("warbattleteam", {{id,
                            {{"heroTmplId", Value(101)},
                             {"isDefence", Value(defence)},
                             {"cityId", Value(kCity)},
                             {"battlePos", Value(place)},
                             {"countryId", Value(defence ? 1 : 2)},
                             {"name", Value(defence ? "守" : "攻")}}}});
  }
  // The two amounts are not worked out from the team rows, so a test that adds or deletes teams
  // has to pass matching counts itself. The full durability of 3000 is the base of the wall bar:
  // 2400 shows as 80 per cent.
  void record(double attackAmt, double defenceAmt) {
    push("warcitybattle", {{kBattle,
                            {{"cityId", Value(kCity)},
                             {"attackCountry", Value(2)},
                             {"attackAmt", Value(attackAmt)},
                             {"defenceAmt", Value(defenceAmt)},
                             {"maxDurable", Value(3000)}}}});
  }
  void wall(double durable) {
    push("warcity", {{kCity,
                      {{"cityId", Value(kCity)},
                       {"countryId", Value(1)},
                       {"attackCountry", Value(0b10)},
                       {"durable", Value(durable)}}}});
  }
  Entries entries;
};

TEST_F(GateBattle, AllStandAtOnceThenTheFollowerTeleportsOnceTheFrontDefenderHasFaded) {
  wall(3000);
  team(11, 0, 1);
  team(21, 1, 1);
  team(22, 1, 2);
  record(1, 2);
  frame();
  Scene& f = open();
  ASSERT_EQ(f.sprites().size(), 3u);
  EXPECT_EQ(f.sprites().at(22)->getPosition(), marker(f, Side::Defence, 2)) << "placed, no walk";
  EXPECT_TRUE(bound(f, "watchBtn")->isVisible()) << "both fronts stand";
  EXPECT_EQ(f.sprites().at(11)->defaultAnima(), "attack") << "the front pair's pose";

  // Both sprites are held by reference because the scene drops the killed one from its map at once
  // and from the tree later; without the hold `front` could not be asked for its parent
  // afterwards.
  core::Ref<war::aftergate::UIWarBattleTeam> front = f.sprites().at(21);
  core::Ref<war::aftergate::UIWarBattleTeam> follower = f.sprites().at(22);
  data().DeletePlayerData("warbattleteam", 21);
  team(22, 1, 1);
  record(1, 1);
  frame();
  EXPECT_FALSE(f.sprites().count(21));
  EXPECT_TRUE(follower->busy()) << "it waits for the fade";
  // This is past the second the follower waits for but before its teleport ends. The further 2 s
  // below make 3.5 s in all, by when it must stand opaque at the front marker.
  seconds(1.5);
  EXPECT_FALSE(front->getParent()) << "the killed team faded and went";
  EXPECT_LT(follower->getOpacity(), 255) << "teleporting";
  seconds(2);
  EXPECT_EQ(follower->getPosition(), marker(f, Side::Defence, 1));
  EXPECT_EQ(follower->getOpacity(), 255);
  EXPECT_EQ(follower->defaultAnima(), "attack");
  testsupport::clearLog();
}

TEST_F(GateBattle, StrikesPlayTheWallsChangesOneAtATime) {
  wall(3000);
  team(11, 0, 1);
  team(12, 0, 2);
  team(13, 0, 3);
  record(3, 0);
  frame();
  Scene& f = open();
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(f, "pgDurable"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->getPercent(), 100);
  // Two drops of 300 come before a single frame, and three teams leave in that same frame: two
  // changes give work to two strikers, and the third has none. The shown durability ends on the
  // last value.
  wall(2700);
  wall(2400);
  for (double id : {11, 12, 13}) team(id, 0, 0);
  frame();
  EXPECT_TRUE(f.sprites().empty()) << "two strike, a third retreats";
  EXPECT_EQ(f.field().shownDurable(), 2400);
  // At most 180 frames, or 3 s, and it stops as soon as the bar reads 80, which is 2400 of 3000.
  // The local clock stands still in this loop, so the bar has to move with the frames alone.
  for (int i = 0; i < 180 && bar->getPercent() != 80; ++i) frames(1);
  EXPECT_EQ(bar->getPercent(), 80) << "the bar shows both once the crit has played";
  testsupport::clearLog();
}

TEST_F(GateBattle, ANewBattleAfterTheResultRestartsTheField) {
  wall(3000);
  team(11, 0, 1);
  record(1, 0);
  frame();
  Scene& f = open();
  core::Ref<war::aftergate::UIWarBattleTeam> old = f.sprites().at(11);
  // Removing the battle row is what ends the battle; counting the result views among the scene's
  // children shows that exactly one opens.
  data().DeletePlayerData("warcitybattle", kBattle);
  frame();
  int results = 0;
  for (const auto& c : scene_->getChildren()) results += dynamic_cast<war::UIWarResult*>(c.get()) != nullptr;
  EXPECT_EQ(results, 1);
  team(12, 0, 1);
  record(1, 0);
  frame();
  EXPECT_FALSE(old->getParent()) << "the old battle's sprites go";
  ASSERT_TRUE(f.sprites().count(12));
  EXPECT_EQ(f.sprites().at(12)->getPosition(), marker(f, Side::Attack, 1)) << "placed at once";
  // No defending team was pushed, so the country cannot come from one; the city row names 1.
  EXPECT_EQ(f.defCountryId(), std::optional<double>(1));
  testsupport::clearLog();
}

TEST_F(GateBattle, TheWatchButtonAsksForTheFightInProgress) {
  wall(3000);
  team(11, 0, 1);
  team(21, 1, 1);
  record(1, 1);
  frame();
  Scene& f = open();
  struct Case {
    const char* name;
    std::string error;
    bool replay;
    std::string toast;
    bool entered;
    bool inTransition = false;
  };
  // The case without a replay runs before those that send one, so no earlier replay can be waiting
  // for it. The lists and the log are emptied at the start of each round, which keeps a toast or
  // an entry of one case out of the next.
  for (const Case& c : std::vector<Case>{{"refused", "城战已结束", false, "城战已结束", false},
                                         {"no replay waiting", "", false, "camera disappear", false},
                                         {"a scene transition runs", "", true, "", false, true},
                                         {"entered", "", true, "", true}}) {
    toasts.shown.clear();
    entries.entered.clear();
    wire.trace.clear();
    testsupport::clearLog();
    if (c.inTransition) {
      app::TransitionUtil::realTransitionScene(false, {}, "test.trans", "city.uicity");
      ASSERT_TRUE(app::TransitionUtil::current());
    }
    f.watch();
    EXPECT_NE(std::find(wire.trace.begin(), wire.trace.end(), "sent 409[1]"), wire.trace.end()) << c.name;
    // The replay is pushed before the reply to the request, so it is already waiting when an empty
    // error in the reply lets the entry go ahead. Its 11 and 21 are the ids of the two front
    // teams.
    if (c.replay) {
      auto replay = native::QelNetMsg::create();
      replay->WriteType(native::MSG_TAG::War_PushWatchCombat);
      replay->fields() = {1.0, kCity, 11.0, 21.0, 0.0, 1.0, std::string("{}")};
      wire.serverSends(replay);
    }
    wire.serverSends(native::MSG_TAG::War_CityBattleWatchCombat, c.error);
    frames(1);
    EXPECT_EQ(toasts.shown.empty() ? "" : toasts.shown[0].first, c.toast) << c.name;
    EXPECT_EQ(entries.entered == std::vector<std::string>{Scene::kWatchView}, c.entered) << c.name;
    if (c.inTransition) {
      EXPECT_TRUE(testsupport::loggedInfo("current scene is over trans, skip")) << c.name;
      // The transition is ended by hand, with a reference keeping its node alive during the
      // removal. The two frames after it would show a request carried out late.
      core::Ref<engine::Node>(app::TransitionUtil::current())->removeFromParent();
      ASSERT_FALSE(app::TransitionUtil::current());
      frames(2);
      EXPECT_TRUE(entries.entered.empty()) << "dropped, not put off until the transition ends";
    }
  }
  testsupport::clearLog();
}

TEST_F(GateBattle, TeamsQueuedBeyondTheMarkersHaveNoSpriteUntilTheyReachOne) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  wall(3000);
  for (int place = 1; place <= 10; ++place) team(100 + place, 0, place);
  team(21, 1, 1);
  record(10, 1);
  frame();
  Scene& f = open();
  // Counts up from 1 until a marker is not found, so the test follows the layout and not a fixed
  // number.
  int markers = 0;
  while (bound(f, "ndPosAtk", markers + 1)) ++markers;
  ASSERT_LT(markers, 10) << "a big city queues more teams than the layout has markers";
  // Team ids here are 100 plus the first place, so place 4 is team 104. A missing sprite is
  // reported as a failure before the iterator is used, since the end of the map must not be
  // dereferenced.
  auto standing = [&](const char* when) {
    for (int place = 1; place <= 10; ++place) {
      const auto it = f.sprites().find(100 + place);
      if (place > markers) {
        EXPECT_EQ(it, f.sprites().end()) << when << ": place " << place << " has no marker";
      } else if (it == f.sprites().end()) {
        ADD_FAILURE() << when << ": no sprite at place " << place;
      } else {
        EXPECT_EQ(it->second->getPosition(), marker(f, Side::Attack, place)) << when << ": place " << place;
      }
    }
  };
  standing("placed");
  // The front attacker falls: the queue moves up and the team that reaches
  // the last marker walks in.
  data().DeletePlayerData("warbattleteam", 101);
  // Each team goes one place forward: 102 takes the front, and the team just behind the last
  // marker gets its first sprite. With 6 markers, for instance, 107 would go from place 7 to place
  // 6.
  for (int place = 2; place <= 10; ++place) team(100 + place, 0, place - 1);
  record(9, 1);
  frame();
  seconds(4);
  EXPECT_FALSE(f.sprites().count(101));
  for (int place = 2; place <= 10; ++place) {
    const auto it = f.sprites().find(100 + place);
    if (place - 1 > markers) {
      EXPECT_EQ(it, f.sprites().end()) << "place " << place - 1;
    } else if (it == f.sprites().end()) {
      ADD_FAILURE() << "moved up: no sprite at place " << place - 1;
    } else {
      EXPECT_EQ(it->second->getPosition(), marker(f, Side::Attack, place - 1)) << "moved up: place " << place - 1;
    }
  }
  for (const std::string& e : testsupport::takeErrors()) EXPECT_EQ(e.find("marker"), std::string::npos) << e;
  if (made.context) {
    // Nothing stands on the wall, where a missing marker used to put a team.
    const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_gate_ten_wall.png");
    EXPECT_TRUE(testsupport::drawnOver(shot, *f.sprites().at(102)));
  }
  // The field dragged to the back of the attackers' queue for the picture.
  auto& touches = engine::Director::instance().eventDispatcher();
  touches.touchesBegan({{0, {200, 300}}});
  // Forty steps of 25 carry the finger from x 200 to 1200, with a frame after each, so the field
  // is moved gradually and not in one jump.
  for (int i = 1; i <= 40; ++i) {
    touches.touchesMoved({{0, {200.f + 25.f * static_cast<float>(i), 300}}});
    frames(1);
  }
  touches.touchesEnded({{0, {1200, 300}}});
  seconds(2);
  if (made.context) {
    const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_gate_ten_back.png");
    EXPECT_TRUE(testsupport::drawnOver(shot, *f.sprites().at(100 + markers + 1)));
  }
  testsupport::clearLog();
}

TEST_F(GateBattle, APictureMidMove) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  wall(3000);
  team(11, 0, 1);
  team(12, 0, 2);
  team(21, 1, 1);
  team(22, 1, 2);
  record(2, 2);
  frame();
  Scene& f = open();
  data().DeletePlayerData("warbattleteam", 11);
  team(12, 0, 1);
  team(13, 0, 2);
  record(2, 2);
  frame();
  // At this moment the follower in the first test is still partly transparent; the picture has to
  // show the moving team even so.
  seconds(1.5);
  const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_gate_field.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *f.sprites().at(12)));
  testsupport::clearLog();
}

TEST_F(GateBattle, OfTheStatusMarksOnlyTheOneNumberedByTheCitysStatusShows) {
  team(11, 0, 1);
  team(21, 1, 1);
  record(1, 1);
  for (const double status : {1, 2, 3}) {
    push("warcity", {{kCity,
                      {{"cityId", Value(kCity)},
                       {"countryId", Value(1)},
                       {"attackCountry", Value(0b10)},
                       {"durable", Value(3000)},
                       {"status", Value(status)}}}});
    frame();
    Scene& f = open();
    for (double k = 1; k <= 3; ++k)
      EXPECT_EQ(bound(f, "ndCityStatus", k)->isVisible(), k == status) << status << ": " << k;
    // The scene is taken away before the next round, so that scenes of different statuses do not
    // pile up.
    f.removeFromParent();
    frames(1);
  }
  testsupport::clearLog();
}

}  // namespace
