// The raid views against tests/fixtures/raid/scenario.json: the spy report
// spies on a target, counts the spy down and shows the result the server
// pushes when it is done, a second tap while the request is awaited sending
// nothing; the option ring spies on a player's and on a robot's side of a
// pairing and keeps the result; the own castle's report clears a defence
// position; the report's march opens the dispatch, whose raid comes back as
// the pushed march and team states, teams in any slots raid together; the
// defence dialog rewrites the castle's positions; the city's wall building
// opens the wall protection, each opening of the day adds its entry's time
// and the "raid" record follows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/raid/raidrecords.hpp"
#include "app/views/campaignmap/registration.hpp"
#include "app/views/campaignmap/uiraidnodeopt.hpp"
#include "app/views/city/registration.hpp"
#include "app/views/city/uicitymainbuilding.hpp"
#include "app/views/raid/uidispatch.hpp"
#include "app/views/raid/uiinvestigate.hpp"
#include "app/views/raid/uiraidsetdefenceteam.hpp"
#include "app/views/raid/uiwallprotectopen.hpp"
#include "engine/ui/text.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/raid_modules.hpp"
#include "tests/support/touches.hpp"

namespace {

using app::nodebits::bound;
using loopback::pumpUntil;
using raidview::UIInvestigate;
namespace tag = native::MSG_TAG;

// Runs the raid views on real models against a local server, from a tap to the record the server
// pushes back. A test logs in, builds a view with make(), taps it, waits with replied() for the
// answer or with until() for a change, then compares the request log and the records. A view that
// asks for another one only leaves an entry in the recorded scene views; madeAsOpened() turns that
// entry into a real view. Server time moves when a test calls advance(), so countdowns and pushes
// come at chosen moments.
class RaidLoopback : public loopback::ScreenLoopback {
 protected:
  bool onDesignScreen() const override { return true; }
  bool holdsDeviceClock() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    testsupport::registerRaidReportModules();
    campaignmap::registerCampaignMapViews();
    city::registerCityViews();
    // The scene views service only records what is asked for. No second view appears by itself,
    // and a test can check the name and arguments first.
    standIns.service<app::Toasts>(toasts).service<app::Alerts>(alerts).service<app::SceneViews>(views);
  }
  // The list is a member and would otherwise hold its views until the fixture object itself is
  // destroyed.
  void dropViews() override { made_.clear(); }
  // Builds a view, keeps it in the list and gives it 30 frames, half a second, to settle. The
  // arguments are taken by value because core::Args gets just a pointer and a length, and this
  // copy lasts for the whole call.
  core::Ref<app::ViewBase> make(const char* name, std::vector<core::Value> args) {
    made_.push_back(app_->createView(name, core::Args(args.data(), args.size())));
    // Some views attach themselves to the scene they are given, others do not; only those without
    // a parent are added, so none is added twice.
    if (!made_.back()->getParent()) scene_->addChild(made_.back());
    frames(30);
    return made_.back();
  }
  // The cast is to a reference, so a view of another type under this name throws instead of giving
  // null.
  UIInvestigate& report(double site) {
    return dynamic_cast<UIInvestigate&>(*make(UIInvestigate::kViewName, {core::Value(scene_), core::Value(site)}));
  }
  // The one view asked of the scene views since the last clear, made over
  // the scene with the arguments given; null (and a failure) for another.
  app::ViewBase* madeAsOpened(const char* name) {
    if (views.opened.size() != 1 || views.opened[0].name != name) {
      ADD_FAILURE() << "not opened alone: " << name;
      return nullptr;
    }
    // The recorded arguments lack the scene, which is put in front of them: a recorded list
    // holding only x becomes the scene, then x.
    std::vector<core::Value> args{core::Value(scene_)};
    args.insert(args.end(), views.opened[0].args.begin(), views.opened[0].args.end());
    return make(name, args).get();
  }
  // The march of the player target's report opens the dispatch.
  raidview::UIDispatch* dispatchFromReport() {
    // The report stays in the list while the dispatch is made from it, so both are alive together.
    // The result is null if the tap asked for anything else.
    UIInvestigate& v = report(9001);
    testsupport::tapMiddle(*bound(v, "btDispatch"));
    return dynamic_cast<raidview::UIDispatch*>(madeAsOpened(UIInvestigate::kDispatchView));
  }
  // Runs one frame before each check, so views can react to what has just arrived. Frames also
  // move the client's clock, so this does not suit a wait in which that clock must stand still.
  bool until(const std::function<bool()>& done) {
    return pumpUntil([&] {
      frame();
      return done();
    });
  }
  // A name that is not bound counts as not shown, the same as a hidden node.
  bool shown(engine::Node& v, const char* name) {
    engine::Node* n = bound(v, name);
    return n && n->isVisible();
  }
  // Gives an empty string for a null node or one that is not a text, so a comparison fails with a
  // readable value instead of crashing.
  std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "";
  }
  bool loggedIn(localserver::LocalServer& server) {
    // The login is complete only when both "raidgroup" records have arrived.
    if (!logIn(server, [&] { return data().GetPlayerDataAmount("raidgroup") == 2; })) return false;
    // The player's id is set by hand; it is the first argument of the raid requests, as in
    // Raid_SetDefenceTeam(10001, 1, 0).
    data().m_nPlayerID = core::Value(10001);
    return true;
  }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingSceneViews views;

 private:
  // Owns the views made in a test. References such as the dialogs in the tests stay valid after
  // the dialog leaves the scene, which lets a test ask for its parent once it has closed.
  std::vector<core::Ref<app::ViewBase>> made_;
};

TEST_F(RaidLoopback, SpyFromTheReportCountsDownAndShowsThePushedResult) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("raid/scenario.json"));
  ASSERT_TRUE(loggedIn(server));
  UIInvestigate& v = report(9001);
  EXPECT_TRUE(shown(v, "ndInvNormal"));
  EXPECT_TRUE(shown(v, "lyInvEmpty"));
  testsupport::tapMiddle(*bound(v, "btInvestigate"));
  // Follows the first tap with no pumping between them, so the first request is still unanswered;
  // the log must hold one request, not two.
  testsupport::tapMiddle(*bound(v, "btInvestigate"));
  ASSERT_TRUE(replied(tag::Raid_Investigate));
  ASSERT_TRUE(until([&] { return shown(v, "ndInvOver"); }));
  EXPECT_EQ(loopback::requests(server, "Raid_Investigate").size(), 1u) << "the second tap waited";
  EXPECT_FALSE(shown(v, "ndInvNormal"));
  advance(server, 1);
  frames(3);
  // Only the start of the text is compared, since the seconds depend on how many frames have run.
  EXPECT_EQ(text(bound(v, "lbInvLeftTime")).rfind("剩余 00:00:", 0), 0u) << text(bound(v, "lbInvLeftTime"));

  // Together with the second above, 31 seconds have now passed on the server, enough for the spy
  // to finish.
  advance(server, 30);
  // The push waited for without frames, which would move the client's
  // clock on while the server's stands still.
  ASSERT_TRUE(pumpUntil([&] {
    // The target may be missing and its time unset until the push arrives; both cases keep the
    // wait going.
    const core::Ref<core::HostObject> t = raid::targetAt(data(), 9001);
    return t && t->member("invValidTime").numberOr(0) > 0;
  }));
  // The push changed the records while no frame ran; these frames let the report draw them.
  frames(2);
  ASSERT_TRUE(shown(v, "ndInvShow"));
  EXPECT_FALSE(shown(v, "lyInvEmpty"));
  EXPECT_TRUE(shown(v, "ndInvNormal")) << "the spy is done";
  EXPECT_EQ(text(bound(v, "lbWallLv")), "城墙等级 3");
  EXPECT_EQ(text(bound(v, "lbTurretLv")), "箭塔等级 2");
  EXPECT_EQ(v.defenders().size(), 3u) << "the turret's three, no defence army";
  frames(2);
  EXPECT_EQ(text(bound(v, "lbInvTime")), "侦查于刚刚");
}

TEST_F(RaidLoopback, TheRingSpiesOnAPlayerAndOnARobotAndKeepsTheResult) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("raid/scenario.json"));
  ASSERT_TRUE(loggedIn(server));
  // Each case names the site, the reply to wait for, the exact request and the resources kept, as
  // pairs of type and amount: the player's side keeps 5000 of type 2 and 4000 of type 3.
  const struct {
    double site;
    int number;
    const char* request;
    std::vector<std::pair<double, double>> kept;
  } cases[] = {
      {9001, tag::Raid_Investigate, "Raid_Investigate(10001, 20001)", {{2, 5000}, {3, 4000}}},
      {9002, tag::Raid_InvestigateRobot, "Raid_InvestigateRobot(10001, 30001)", {{2, 800}}},
  };
  for (const auto& c : cases) {
    // The result and the opened views are emptied for each case, or the robot's case could pass on
    // what the player's case left behind.
    data().tRaidRes = core::Value();
    views.opened.clear();
    auto ring = make(campaignmap::UIRaidNodeOpt::kViewName, {core::Value(c.site)});
    ring->setPosition({568, 400});
    frames(2);
    testsupport::tapMiddle(*bound(*ring, "btOpt", 1));
    ASSERT_TRUE(replied(c.number)) << c.site;
    frames(1);
    // Cuts the request at its bracket to get the name to search for: "Raid_Investigate(10001,
    // 20001)" gives "Raid_Investigate". The last entry is the one compared.
    const std::vector<std::string> sent =
        loopback::requests(server, std::string(c.request).substr(0, std::string(c.request).find('(')));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), c.request);
    ASSERT_TRUE(data().tRaidRes.isTable()) << c.site;
    for (const auto& [type, amount] : c.kept)
      EXPECT_EQ(data().tRaidRes.asTable().get(core::Value(type)).numberOr(0), amount) << c.site << " " << type;
    // The ring asks for the report exactly once. It is recorded here and not made.
    ASSERT_EQ(views.opened.size(), 1u);
    EXPECT_EQ(views.opened[0].name, UIInvestigate::kViewName);
  }
}

TEST_F(RaidLoopback, TheOwnCastlesReportClearsADefencePosition) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("raid/scenario.json"));
  ASSERT_TRUE(loggedIn(server));
  UIInvestigate& v = report(10000101);
  ASSERT_EQ(v.defenders().size(), 1u);
  engine::Node* del = nullptr;
  // Walks the whole tree under a node, and needs std::function because the lambda calls itself.
  // Either spelling of the name is accepted, hidden buttons are passed over and the last match
  // wins; with one defender asserted above, that is its button.
  std::function<void(engine::Node&)> find = [&](engine::Node& n) {
    for (const auto& c : n.getChildren()) {
      if ((c->getName() == "btDel" || c->getName() == "#btDel") && c->isVisible()) del = c.get();
      find(*c);
    }
  };
  find(*bound(v, "lyList"));
  ASSERT_TRUE(del);
  testsupport::tapMiddle(*del);
  ASSERT_TRUE(until([&] { return v.defenders().empty(); }));
  // The last two arguments are the position and the team, and team 0 empties the position.
  EXPECT_EQ(loopback::requests(server, "Raid_SetDefenceTeam"),
            std::vector<std::string>{"Raid_SetDefenceTeam(10001, 1, 0)"});
}

TEST_F(RaidLoopback, TheReportsMarchDispatchesAndTheMarchAndTeamStatesArePushed) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("raid/scenario.json"));
  ASSERT_TRUE(loggedIn(server));
  raidview::UIDispatch* opened = dispatchFromReport();
  ASSERT_TRUE(opened);
  raidview::UIDispatch& d = *opened;
  testsupport::tapMiddle(*bound(d, "btnDispatch"));
  ASSERT_TRUE(replied(tag::Raid_Dispatch));
  // The last three arguments are the slots in order: team 1 in the first, 0 for each empty one.
  EXPECT_EQ(loopback::requests(server, "Raid_Dispatch"), std::vector<std::string>{"Raid_Dispatch(10001, 91, 1, 0, 0)"});
  // The reply alone does not prove the march exists; its record comes as a push, so the states are
  // read only after it is there.
  ASSERT_TRUE(until([&] { return data().GetPlayerDataAmount("raidarmy") == 1; }));
  EXPECT_EQ(raid::teamState(data(), data().GetPlayerData("team", 1)), raid::TeamState::Raiding);
  EXPECT_EQ(data().GetPlayerData("player", 10001)->member("actionpt").numberOr(0), 15);
  // The closing takes frames to play, so the dialog's parent is checked only after half a second.
  frames(30);
  EXPECT_FALSE(d.getParent()) << "an empty reply closes the dialog";
}

TEST_F(RaidLoopback, TeamsInSlotsOneAndThreeRaidTogether) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("raid/scenario.json"));
  ASSERT_TRUE(loggedIn(server));
  raidview::UIDispatch* opened = dispatchFromReport();
  ASSERT_TRUE(opened);
  raidview::UIDispatch& d = *opened;
  ASSERT_EQ(d.freeTeams().size(), 1u) << "team 3 waits for a slot";
  // Puts the one free team in slot 3 and leaves slot 2 empty. The gap must survive into the
  // request as 1, 0, 3 and not be closed up to 1, 3, 0.
  d.SelectTeam(3, d.freeTeams()[0]);
  testsupport::tapMiddle(*bound(d, "btnDispatch"));
  ASSERT_TRUE(replied(tag::Raid_Dispatch));
  EXPECT_EQ(loopback::requests(server, "Raid_Dispatch"), std::vector<std::string>{"Raid_Dispatch(10001, 91, 1, 0, 3)"});
  ASSERT_TRUE(until([&] { return data().GetPlayerDataAmount("raidarmy") == 1; }));
  for (double team : {1.0, 3.0})
    EXPECT_EQ(raid::teamState(data(), data().GetPlayerData("team", team)), raid::TeamState::Raiding) << team;
  // The rows expected for the marching teams: row 5001 has team 1 at position 1, row 5003 has team
  // 3 at position 3. Row 5002 must not exist.
  const struct { double row, team, pos; } marching[] = {{5001, 1, 1}, {5003, 3, 3}};
  for (const auto& m : marching) {
    const core::Ref<core::HostObject> r = data().GetPlayerData("dsArmyteam", m.row);
    ASSERT_TRUE(r) << m.row;
    EXPECT_EQ(r->member("teamId").numberOr(0), m.team);
    EXPECT_EQ(r->member("pos").numberOr(0), m.pos);
  }
  EXPECT_FALSE(data().GetPlayerData("dsArmyteam", 5002)) << "slot 2 stayed empty";
  // Two teams leave the same 15 points as the raid with a single team, so the cost is per raid and
  // not per team.
  EXPECT_EQ(data().GetPlayerData("player", 10001)->member("actionpt").numberOr(0), 15) << "one raid's points";
}

TEST_F(RaidLoopback, TheDefenceDialogClearsThenSetsTheChosenTeamsInOrder) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("raid/scenario.json"));
  ASSERT_TRUE(loggedIn(server));
  auto& d = dynamic_cast<raidview::UIRaidSetDefenceTeam&>(
      *make(raidview::UIRaidSetDefenceTeam::kViewName, {core::Value(scene_)}));
  ASSERT_EQ(d.teamAry().size(), 3u);
  EXPECT_EQ(d.teamAry()[1].selIndex, 1) << "team 2 defends at position 1";
  // The index counts from 0, so this picks team 1. Team 2 was chosen already and stays first,
  // which makes team 1 the second choice.
  d.toggle(0);
  testsupport::tapMiddle(*bound(d, "btSure"));
  // One defence record existed before; the wait ends when the second position is filled too.
  ASSERT_TRUE(until([&] { return data().GetPlayerDataAmount("dsArmyteam") == 2; }));
  // The order matters: position 1 is emptied first, then team 2 is set at position 1 and team 1 at
  // position 2. The arguments after the player are position, then team.
  EXPECT_EQ(loopback::requests(server, "Raid_SetDefenceTeam"),
            (std::vector<std::string>{"Raid_SetDefenceTeam(10001, 1, 0)", "Raid_SetDefenceTeam(10001, 1, 2)",
                                      "Raid_SetDefenceTeam(10001, 2, 1)"}));
  EXPECT_EQ(raid::teamState(data(), data().GetPlayerData("team", 1)), raid::TeamState::Defending);
  frames(30);
  EXPECT_FALSE(d.getParent());
}

TEST_F(RaidLoopback, TheWallBuildingOpensTheProtectionAndEachOpeningAddsItsEntrysTime) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("raid/scenario.json"));
  ASSERT_TRUE(loggedIn(server));
  auto wall = make(city::UICityMainBuilding::kViewName, {app_->manager<city::CityMgr>()->GetBuildingTmpl(121)});
  wall->setPosition({568, 300});
  // The shipped table: the first opening free for 3600 s, the second for
  // 50 gold with the time of the level-3 wall's row.
  const struct {
    const char* cost;
    const char* added;
    double seconds;
  } openings[] = {{"0", "01:00:00", 3600}, {"50", "01:30:00", 5400}};
  for (int i = 0; i < 2; ++i) {
    const auto& o = openings[i];
    // madeAsOpened() demands a single entry, so the first round's opening must be gone before the
    // second tap.
    views.opened.clear();
    // A second and a half of frames lets the building show its bubble, again after the first
    // round's protection has been set.
    frames(90);
    // Searched afresh in each round from null, so a bubble node kept from the first round is never
    // tapped in the second.
    engine::Node* bubble = nullptr;
    std::function<void(engine::Node&)> find = [&](engine::Node& n) {
      for (const auto& c : n.getChildren()) {
        if (c->getName() == "collectTap" || c->getName() == "#collectTap") bubble = c.get();
        find(*c);
      }
    };
    find(*wall);
    ASSERT_TRUE(bubble && bubble->isVisible()) << i;
    testsupport::tapMiddle(*bubble);
    app::ViewBase* opened = madeAsOpened(raidview::UIWallProtectOpen::kViewName);
    ASSERT_TRUE(opened) << i;
    app::ViewBase& w = *opened;
    EXPECT_EQ(text(bound(w, "lbCost")), o.cost) << i;
    EXPECT_EQ(text(bound(w, "lbAddProtectTime")), o.added) << i;
    testsupport::tapMiddle(*bound(w, "btSure"));
    ASSERT_TRUE(replied(tag::Raid_SetProtect)) << i;
    // The use count tells the rounds apart: 1 after the first opening, 2 after the second. Waiting
    // for the exact number keeps the older record from being read.
    ASSERT_TRUE(until([&] { return raid::raidRecord(data())->member("wallProtectUseCount").numberOr(0) == i + 1; }));
    const core::Ref<core::HostObject> r = raid::raidRecord(data());
    // The protection is measured from the record's own refresh time, not from the test's clock.
    // The second round expects 5400, which is 01:30:00, and not the sum of both openings, 9000.
    EXPECT_EQ(r->member("wallProtectTime").numberOr(0) - r->member("refreshTime").numberOr(0), o.seconds) << i;
  }
  // Both requests read the same although price and time differ, so the request does not say which
  // opening of the day it is.
  EXPECT_EQ(loopback::requests(server, "Raid_SetProtect"),
            (std::vector<std::string>{"Raid_SetProtect(10001, 1)", "Raid_SetProtect(10001, 1)"}));
}

}  // namespace
