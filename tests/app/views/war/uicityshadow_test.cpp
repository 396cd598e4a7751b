// The phantom window of city 1202 (country 2's): the list and its counts,
// the strength block, removal by a tap on a head, and the place tests of a
// team row in their order with the position taken and the reward toast;
// a picture of the window.

#include "app/views/war/uicityshadow.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/controls/component/colorutil.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/war/armies_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

using namespace wartest;

// Seeds a player with two teams in one city, opens the phantom window there and checks its labels,
// list cells, recorded requests and toasts. The fixture writes table rows and no view state, so
// the window has to find everything through the player data. Tests change those rows first, then
// call open(), since the window is built from what is there; taps go straight to the window's own
// handlers. A placement or removal is proved by the exact text sent, a refusal by its toast and by
// nothing being sent.
constexpr double kShadowCity = 1202;

class CityShadow : public ArmyViews {
 protected:
  void SetUp() override {
    ArmyViews::SetUp();
    // Five phantoms in all, two per hero, for the title of level 0.
    file("config/war/wartitle/1", "{\n  [0] = {name = \"士兵\", shadowamount = 5, heroshadowamount = 2},\n}\n");
    // Teams name the hero row while armies and phantoms name the hero template, so team 11 with
    // heroId 7 and a phantom of hero 101 belong to the same hero.
    push("hero", {{7, {{"tmplId", Value(101)}, {"level", Value(12)}, {"star", Value(3)}}},
                  {8, {{"tmplId", Value(102)}, {"level", Value(10)}, {"star", Value(2)}}}});
    cities({{201, 2, 0}, {kShadowCity, 2, 0}, {301, 3, 0}});
    // Team 11 (hero 101) at position 1, team 12 (hero 102) at position 2,
    // both standing in the city.
    push("team", {{11, {{"pos", Value(1)}, {"heroId", Value(7)}}}, {12, {{"pos", Value(2)}, {"heroId", Value(8)}}}});
    push("teamsoldier", {{21, stack(11, 50)}, {22, stack(12, 60)}});
    armies(0);
    frames(1);
  }
  // Both teams' armies in the city, team 12's marching in until moveEnd.
  void armies(double moveEnd) { push("wararmy", {{31, army(11, 101, 0)}, {32, army(12, 102, moveEnd)}}); }
  // A marching army carries the city's id already, so only moveEndTime tells it from one standing
  // there: 0 has arrived, now + 60 is still on the road.
  static campaignmaptest::Fields army(double team, double hero, double moveEnd) {
    return {{"teamId", Value(team)},
            {"armyPlayerId", Value(kPlayer)},
            {"cityId", Value(kShadowCity)},
            {"heroTmplId", Value(hero)},
            {"moveEndTime", Value(moveEnd)}};
  }
  // A phantom of the player: shadow row id, its city, its snapshot's team
  // (hero template, position) and its stacks {amount, deadAmt}.
  struct Phantom {
    double id, city, hero, pos;
    std::vector<std::pair<double, double>> stacks;
  };
  // Spreads each phantom over four tables linked by ids derived from its own: phantom 1 gets army
  // 101, team 201 and stacks 10, 11 and so on. Phantom ids must differ, and a phantom may have at
  // most ten stacks, since an eleventh of phantom 1 would get id 20, the first stack of phantom 2.
  void phantoms(const std::vector<Phantom>& given) {
    std::vector<std::pair<double, campaignmaptest::Fields>> shadows, armies, teams, soldiers;
    for (const Phantom& p : given) {
      shadows.push_back(
          {p.id, {{"warPlayerId", Value(kPlayer)}, {"cityId", Value(p.city)}, {"dsArmyId", Value(p.id + 100)}}});
      armies.push_back({p.id + 100, {{"armyPlayerId", Value(kPlayer)}}});
      teams.push_back({p.id + 200,
                       {{"armyId", Value(p.id + 100)},
                        {"pos", Value(p.pos)},
                        {"heroTmplId", Value(p.hero)},
                        {"heroLevel", Value(5)},
                        {"heroStar", Value(1)}}});
      for (std::size_t i = 0; i < p.stacks.size(); ++i)
        soldiers.push_back({p.id * 10 + static_cast<double>(i),
                            {{"teamId", Value(p.id + 200)},
                             {"pos", Value(static_cast<double>(i + 1))},
                             {"amount", Value(p.stacks[i].first)},
                             {"deadAmt", Value(p.stacks[i].second)}}});
    }
    // The snapshot tables go in before the shadow rows, so that the records a shadow row points to
    // are there when it arrives.
    push("dsArmy", armies);
    push("dsArmyteam", teams);
    push("dsArmyteamsoldier", soldiers);
    push("warcityshadow", shadows);
    frames(1);
  }
  // The Ref held here ends on return, so the reference is good only while the opened window is
  // held elsewhere; use it before close() and the frames after it.
  war::UICityShadow& open(double city = kShadowCity) {
    const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(city)};
    core::Ref<app::ViewBase> v = app_->createView(war::UICityShadow::kViewName, core::Args(args, 2));
    frames(5);
    return *dynamic_cast<war::UICityShadow*>(v.get());
  }
  std::vector<std::string> creates() const { return wire.sent(native::MSG_TAG::War_CityShadowCreate); }
  // The shown list cells, left to right.
  std::vector<engine::Node*> cells(war::UICityShadow& w) {
    std::vector<engine::Node*> out;
    // Finds cells by what they bind, not by their place in the tree, so the walk goes through
    // every level below the list; a window without a list gives no cells.
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      for (auto& c : n.getChildren()) {
        if (c->isVisible() && bound(*c, "lbLocate")) out.push_back(c.get());
        walk(*c);
      }
    };
    if (w.list) walk(*w.list);
    std::sort(out.begin(), out.end(), [](engine::Node* a, engine::Node* b) {
      return a->convertToWorldSpace({0, 0}).x < b->convertToWorldSpace({0, 0}).x;
    });
    return out;
  }
};

TEST_F(CityShadow, NoPhantomsShowTheEmptyText) {
  war::UICityShadow& w = open();
  EXPECT_TRUE(w.entries.empty());
  EXPECT_TRUE(shown(bound(w, "noShadow")));
  EXPECT_EQ(text(bound(w, "lbMyShadow")), "我的幻影 0/5");
  EXPECT_TRUE(shown(bound(w, "lyTeam", 1)));
  EXPECT_TRUE(shown(bound(w, "lyTeam", 2)));
  EXPECT_FALSE(shown(bound(w, "lyTeam", 3)));
}

TEST_F(CityShadow, ListInMirrorOrderWithStrengthBelowFullOnly) {
  // A snapshot without its dsArmy record is skipped.
  phantoms({{1, kShadowCity, 101, 1, {{400, 100}}}, {2, 201, 102, 2, {{400, 0}}}, {3, 201, 102, 4, {}}});
  // Phantom 3 has its army record under 3 + 100, so this removes the snapshot and leaves the
  // shadow row pointing at nothing.
  data().DeletePlayerData("dsArmy", 103);
  frames(1);
  war::UICityShadow& w = open();
  ASSERT_EQ(w.entries.size(), 2u);
  EXPECT_EQ(w.entries[0].cityId, kShadowCity);
  EXPECT_EQ(w.entries[1].cityId, 201);
  EXPECT_EQ(text(bound(w, "lbMyShadow")), "我的幻影 2/5");
  EXPECT_FALSE(shown(bound(w, "noShadow")));
  const std::vector<engine::Node*> shownCells = cells(w);
  ASSERT_EQ(shownCells.size(), 2u);
  EXPECT_EQ(text(bound(*shownCells[0], "lbLocate")), "西关");
  EXPECT_TRUE(shown(bound(*shownCells[0], "lyHp")));
  // 100 dead of 400 leaves 300, which is 75%. The other phantom lost nobody, so its strength block
  // stays hidden.
  EXPECT_EQ(text(bound(*shownCells[0], "lbHp")), "75%");
  EXPECT_FALSE(shown(bound(*shownCells[1], "lyHp")));
}

TEST_F(CityShadow, RemovalByTheHeadAndItsReplyAfterClose) {
  phantoms({{1, 201, 101, 3, {{400, 0}}}});
  war::UICityShadow& w = open();
  // The index is a place in the shown list; the request names the phantom by its city and
  // position, here 201 and 3.
  w.onRemove(0);
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_CityShadowDestroy),
            (std::vector<std::string>{std::to_string(native::MSG_TAG::War_CityShadowDestroy) + "[201,3]"}));
  // The reply comes after the window is gone, so its handler must still toast without touching the
  // window.
  w.close();
  frames(30);
  reply(native::MSG_TAG::War_CityShadowDestroy, "");
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("删除成功"), true));
}

TEST_F(CityShadow, PlaceTestsInOrder) {
  struct Case {
    const char* what;
    std::function<void()> set;
    std::size_t row;
    std::string toast;  // "" when sent
    std::string sent;   // the request's fields
    bool grey;          // the row's button before the tap
  };
  const Case cases[] = {
      {"first phantom of team 1", [] {}, 0, "", "[501,1202,1,11]", false},
      {"marching in", [this] { armies(now + 60); }, 1, "部队需在本城才可施放幻影", "", false},
      {"hero already here",
       [this] {
         // This phantom also uses up the one place a city without a fief gives, so getting the
         // hero's toast shows that the hero test comes before the city limit.
         phantoms({{1, kShadowCity, 101, 4, {}}});
       },
       0, "1支部队在1个封地只能释放1个幻影", "", true},
      {"position 2 taken by another hero",
       [this] {
         // The fief row lifts the city limit above one, which lets a second phantom in. Hero 101's
         // phantom holds position 2, so team 12 cannot keep its own position and is sent with 5.
         push("warplyPowerCity", {{1, {{"cityId", Value(kShadowCity)}, {"warjoinerId", Value(1)}}}});
         phantoms({{1, kShadowCity, 101, 2, {}}});
       },
       1, "", "[501,1202,5,12]", false},
      {"city limit without a fief",
       [this] {
         // Hero 103 leads neither team, so the hero test passes and the city limit alone refuses.
         phantoms({{1, kShadowCity, 103, 2, {}}});
       },
       1, "你在该城无法再施放更多幻影了", "", true},
      {"hero limit over all cities",
       [this] {
         // Both phantoms stand in other cities, so neither the hero test for this city nor the
         // city limit can answer first; 2 reaches heroshadowamount.
         phantoms({{1, 201, 102, 1, {}}, {2, 301, 102, 1, {}}});
       },
       1, "1支部队在最多释放2个幻影！", "", true},
      {"attacked",
       [this] {
         cities({{kShadowCity, 2, 4}});
       },
       0, "本城正在战斗中，无法施放幻影", "", true},
      {"another country's city",
       [this] {
         cities({{kShadowCity, 3, 0}});
       },
       0, "该城不属于你的国家", "", true},
      {"short of silver", [this] { player(10); }, 0, "银币不足", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs untouched rows, so the fixture is rebuilt by hand. The calls stay paired
    // with the framework's own: the first TearDown ends its SetUp, and its final TearDown ends the
    // last SetUp here. The case's own change must come after this and before open().
    TearDown();
    SetUp();
    toasts.shown.clear();
    c.set();
    war::UICityShadow& w = open();
    engine::Node* row = bound(w, "lyTeam", static_cast<double>(c.row + 1));
    ASSERT_NE(row, nullptr);
    // A marching team has this block hidden, so its grey value in the table is not read.
    if (shown(bound(*row, "ndTeamIn"))) {
      EXPECT_EQ(app::ColorUtil::isGray(*bound(*row, "btShadow")), c.grey);
    }
    w.onShadow(c.row);
    if (c.toast.empty()) {
      ASSERT_EQ(creates().size(), 1u);
      EXPECT_EQ(creates()[0], std::to_string(native::MSG_TAG::War_CityShadowCreate) + c.sent);
      reply(native::MSG_TAG::War_CityShadowCreate, "");
      ASSERT_FALSE(toasts.shown.empty());
      EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("获得10国家贡献"), true));
    } else {
      EXPECT_TRUE(creates().empty());
      ASSERT_FALSE(toasts.shown.empty());
      EXPECT_EQ(toasts.shown.back(), std::make_pair(c.toast, false));
    }
  }
}

TEST_F(CityShadow, APlacementOrRemovalReplyThatDoesNotReadIsLoggedAndShowsNoToast) {
  const auto& cases = testsupport::unreadableErrorTexts();
  struct Request {
    const char* what;
    int number;
    std::function<void(war::UICityShadow&)> send;
  };
  const Request requests[] = {
      {"placement", native::MSG_TAG::War_CityShadowCreate, [](war::UICityShadow& w) { w.onShadow(0); }},
      {"removal", native::MSG_TAG::War_CityShadowDestroy, [](war::UICityShadow& w) { w.onRemove(0); }},
  };
  // One phantom of hero 101 in another city serves both requests: it gives onRemove(0) an entry,
  // and it leaves onShadow(0) allowed, with one of two used and none in this city.
  phantoms({{1, 201, 101, 3, {{400, 0}}}});
  for (const Request& q : requests) {
    for (const testsupport::UnreadableReply& c : cases) {
      const std::string what = std::string(q.what) + ": " + c.what;
      war::UICityShadow& w = open();
      q.send(w);
      ASSERT_EQ(wire.sent(q.number).size(), 1u) << what;
      wire.serverSends(testsupport::replyMessage(q.number, c.fields));
      frames(1);
      EXPECT_EQ(testsupport::takeErrors(),
                std::vector<std::string>{"[war] the phantom " + std::string(q.what) + " reply is refused: message " +
                                         std::to_string(q.number) + ": " + c.error})
          << what;
      EXPECT_TRUE(toasts.shown.empty()) << what;
      w.close();
      frames(30);
      wire.trace.clear();
    }
  }
}

TEST_F(CityShadow, MarchingTeamShowsNotInTheCity) {
  armies(now + 60);
  war::UICityShadow& w = open();
  engine::Node* row = bound(w, "lyTeam", 2);
  EXPECT_TRUE(shown(bound(*row, "lbTeamNotIn")));
  EXPECT_FALSE(shown(bound(*row, "ndTeamIn")));
  EXPECT_EQ(text(bound(*bound(w, "lyTeam", 1), "lbTeamAmt")), "幻影 0/2");
}

class CityShadowPicture : public CityShadow {
 protected:
  bool withArt() const override { return true; }
};

TEST_F(CityShadowPicture, ThePhantomWindow) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Puts both looks of a team row, in the city and marching, and both looks of a list cell, with
  // and without strength, into one picture.
  armies(now + 60);
  phantoms({{1, kShadowCity, 101, 1, {{400, 100}}}, {2, 201, 102, 2, {{400, 0}}}});
  war::UICityShadow& w = open();
  frames(10);
  const engine::render::Image shot = testsupport::shootPicture(made, "city_shadow.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, w));
}

}  // namespace
