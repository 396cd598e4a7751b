// Watching a city's battle (the counted subscription and the scene that
// fits the city), the castellan-fight push with its replay record, the look
// at another player's teams and the assassination queue.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "core/callable.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/models/campaignmap/waitdialog_stand_in.hpp"
#include "tests/app/models/campaignmap/warpushes_fixture.hpp"

namespace campaignmaptest {
namespace {

// Drives the war manager through calls and server messages, then checks what it sent, which scene
// it entered and what it kept. BattleWatchTest sets up season, placeholder views and helpers;
// CastellanTest adds a dialog that waits for the fight. Messages and wait marks gather in one
// trace, which subscription() reads and empties, so a check covers what happened since the last
// one. Where a step depends on a reply, serverSends must deliver it first. Record notices are
// queued, and are counted after frame() has run.
struct StubView : app::ViewBase {
  using ViewBase::ViewBase;
};

using WaitDialog = WaitDialogStandIn;

class BattleWatchTest : public WarPushesFixture {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarPushesFixture::registerMore(s);
    for (const char* name : {"war.warbattle.uiwarbattle", "war.uiwaroutwardmain", "war.uiwarbattlebefore",
                             "campaignmap.hintplayerteam", "combat.combatscene"})
      s.view<StubView>(name);
  }
  void SetUp() override {
    WarPushesFixture::SetUp();
    // Puts the player in country 1, which makes city 102 his own and city 202 an enemy's in the
    // tests below.
    seasonOne();
    (void)war();
    // Drops whatever the set-up sent, so a test's first subscription() reads its own messages
    // alone.
    wire.trace.clear();
  }
  // The server's message with these fields, delivered now.
  void serverSends(int number, std::vector<core::Value> fields) {
    // Fields are written in the order given, so the list is the message's layout. In the replies
    // below the first field is the error text, empty for success.
    auto m = native::QelNetMsg::create();
    m->WriteType(number);
    for (const core::Value& f : fields) m->Write(f);
    wire.serverSends(m);
  }
  // The sent messages of the two subscription numbers, in order, with
  // "w" for a waited one (the wait lock starts right before it).
  std::vector<std::string> subscription() {
    // Turns trace entries into short words: a waited enter for city 50 comes out as "enter[50] w",
    // a leave without wait as "leave[]".
    std::vector<std::string> out;
    bool waiting = false;
    for (const std::string& t : wire.trace) {
      // The mark stays set until the next enter or leave takes it; other entries in between do not
      // clear it.
      if (t == "StartWait") waiting = true;
      for (int n : {native::MSG_TAG::War_CityBattleEnter, native::MSG_TAG::War_CityBattleLeave})
        if (t.starts_with("sent " + std::to_string(n) + "[")) {
          // The cut at 8 removes "sent " (5 characters) and a three-digit message number, leaving
          // the text from "[" on. A number of another length would need another cut.
          out.push_back((n == native::MSG_TAG::War_CityBattleEnter ? "enter" : "leave") + t.substr(8) +
                        (waiting ? " w" : ""));
          waiting = false;
        }
    }
    wire.trace.clear();
    return out;
  }
};

// The count goes 1, 2, 1, 0: the enter is sent on the first hold and the leave on the last
// release, while the steps between send nothing. The leave names no city.
TEST_F(BattleWatchTest, HoldsAreCountedPerCity) {
  war().WatchCityBattle(50, true);
  EXPECT_EQ(subscription(), std::vector<std::string>{"enter[50] w"});
  serverSends(native::MSG_TAG::War_CityBattleEnter, {core::Value("")});
  war().WatchCityBattle(50, true);
  EXPECT_EQ(war().watchBattleHolds(), 2);
  war().WatchCityBattle(50, false);
  EXPECT_TRUE(subscription().empty()) << "one hold left: nothing sent";
  war().WatchCityBattle(50, false);
  EXPECT_EQ(subscription(), std::vector<std::string>{"leave[] w"});
  serverSends(native::MSG_TAG::War_CityBattleLeave, {core::Value("")});
  // A release with no hold left must neither send a second leave nor bring the count below zero.
  war().WatchCityBattle(50, false);
  EXPECT_TRUE(subscription().empty()) << "a third release sends nothing";
  EXPECT_FALSE(war().watchedBattleCity());
}

// Moving the watch from 50 to 60 starts a new count for 60, whatever was held on 50.
TEST_F(BattleWatchTest, AnotherCityLeavesTheOldOneFirstAndDropsItsRecordsQuietly) {
  war().WatchCityBattle(50, true);
  serverSends(native::MSG_TAG::War_CityBattleEnter, {core::Value("")});
  // The result is dropped on purpose: the call empties the trace of the enter for 50.
  subscription();
  // Battles are deleted by city: records 1 and 3 belong to 60 and go, record 2 of city 61 stays.
  // Teams and their soldiers are emptied whole, even though team 4 names city 50.
  push("warcitybattle", {{1, {{"cityId", core::Value(60)}}}, {2, {{"cityId", core::Value(61)}}}});
  push("warcitygatebattle", {{3, {{"cityId", core::Value(60)}}}});
  push("warbattleteam", {{4, {{"cityId", core::Value(50)}}}});
  push("warbattleteamsoldier", {{5, {{"battleTeamId", core::Value(4)}}}});
  int notices = 0;
  core::Ref<engine::Node> listener = onScene("listener");
  app::ViewUtil::ListenPlayerDataChange(listener.get(),
                                        {"warcitybattle", "warcitygatebattle", "warbattleteam", "warbattleteamsoldier"},
                                        [&](const core::Value&, const core::Value&) { ++notices; });
  war().WatchCityBattle(60, true);
  // The leave carries no "w": the wait lock starts for the enter that follows it.
  EXPECT_EQ(subscription(), (std::vector<std::string>{"leave[]", "enter[60] w"}));
  // Notices wait for a frame, so without this step a count of 0 would prove nothing.
  frame();
  EXPECT_EQ(notices, 0) << "the deletions tell nobody";
  EXPECT_FALSE(data().GetPlayerData("warcitybattle", 1));
  EXPECT_TRUE(data().GetPlayerData("warcitybattle", 2)) << "another city's battle stays";
  EXPECT_FALSE(data().GetPlayerData("warcitygatebattle", 3));
  EXPECT_EQ(data().GetPlayerDataAmount("warbattleteam"), 0u);
  EXPECT_EQ(data().GetPlayerDataAmount("warbattleteamsoldier"), 0u);
  // A late release for the city left behind must not touch the hold on 60, which stays at 1.
  war().WatchCityBattle(50, false);
  EXPECT_TRUE(subscription().empty()) << "the old city's holds are forgotten";
  EXPECT_EQ(war().watchedBattleCity(), 60);
  EXPECT_EQ(war().watchBattleHolds(), 1);
}

TEST_F(BattleWatchTest, EnteringPicksTheSceneOfTheWatchedCity) {
  push("warcity", {{102, {{"cityId", core::Value(102)}, {"countryId", core::Value(1)}}},
                   {202, {{"cityId", core::Value(202)}, {"countryId", core::Value(2)}}}});
  // The entered list is compared whole, so an empty one demands that no scene opens at all.
  struct Case {
    const char* name;
    double city;
    std::function<void()> setup;
    std::vector<std::string> entered;
  } cases[] = {
      {"an inner battle",
       102,
       [&] {
         push("warcitybattle", {{1, {{"cityId", core::Value(102)}}}});
       },
       {"war.warbattle.uiwarbattle"}},
      {"a gate siege",
       102,
       [&] {
         push("warcitygatebattle", {{2, {{"cityId", core::Value(102)}}}});
       },
       {"war.uiwaroutwardmain"}},
      {"an enemy city without a battle", 202, [] {}, {"war.uiwarbattlebefore"}},
      {"an own city without a battle, at the root", 102, [] {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entry.entered.clear();
    war().WatchCityBattle(c.city, true);  // deletes the city's old records
    // Comes after the watch, which would otherwise delete the battle row just pushed and leave the
    // city without a battle.
    c.setup();
    serverSends(native::MSG_TAG::War_CityBattleEnter, {core::Value("")});
    // The enter reply is already in, so the scene is entered within this call.
    war().EnterCityBattle(c.city);
    EXPECT_EQ(entry.entered, c.entered);
    // Without the release, the next case on city 102 would just add a second hold to a watch
    // already running.
    war().WatchCityBattle(c.city, false);
    serverSends(native::MSG_TAG::War_CityBattleLeave, {core::Value("")});
  }
}

// Entering a city nobody watches takes a hold of its own, waits for the enter reply, opens the
// scene and gives the hold back, all without the caller releasing anything.
TEST_F(BattleWatchTest, AnUnwatchedCityIsHeldOnlyUntilTheReply) {
  push("warcity", {{202, {{"cityId", core::Value(202)}, {"countryId", core::Value(2)}}}});
  war().EnterCityBattle(202);
  EXPECT_TRUE(entry.entered.empty()) << "no scene before the reply";
  EXPECT_EQ(war().watchBattleHolds(), 1);
  EXPECT_EQ(subscription(), std::vector<std::string>{"enter[202] w"});
  serverSends(native::MSG_TAG::War_CityBattleEnter, {core::Value("")});
  EXPECT_EQ(entry.entered, std::vector<std::string>{"war.uiwarbattlebefore"});
  EXPECT_FALSE(war().watchedBattleCity()) << "the hold taken for the wait is released";
  EXPECT_EQ(subscription(), std::vector<std::string>{"leave[] w"});
}

// The castellan fight: the line-up left the wait dialog in waitView.
class CastellanTest : public BattleWatchTest {
 protected:
  // The dialog is hung under root because the reply handling depends on its having a parent. City
  // 102, set with the hero, comes back as the first field of the confirm message.
  void SetUp() override {
    BattleWatchTest::SetUp();
    dialog = core::make<WaitDialog>(*app_, "war.uinationcityinforesponse", core::Args());
    root->addChild(dialog);
    war().SetFightWaitView(core::Value(core::Ref<core::HostObject>(dialog)));
    war().SetFightHero(core::Value(core::Table::map({{core::Value("tmplId"), core::Value(11)}})), core::Value(102));
  }
  // What the dialog kept holds the scene it sits in.
  void TearDown() override {
    // Root holds the dialog as its child, and the dialog's first kept argument holds root.
    // Clearing the updates breaks this ring of counted references, which would otherwise keep both
    // alive.
    dialog->updates.clear();
    BattleWatchTest::TearDown();
  }
  // This overload hides the inherited push of records, which the using-declaration at the end of
  // the class brings back.
  void push(const std::string& error) { serverSends(native::MSG_TAG::War_CastellanFight, {core::Value(error)}); }
  // Runs the style-2 action at index 3 (give up) or 4 (confirm).
  void press(std::size_t action) {
    // A failed ASSERT returns from this helper alone, not from the test; here it keeps back() from
    // being called on an empty vector.
    ASSERT_FALSE(dialog->updates.empty());
    dialog->updates.back()[action].asCallable().call({});
  }
  void confirmReply(std::vector<core::Value> fields) {
    serverSends(native::MSG_TAG::War_CastellanFightConfirm, std::move(fields));
  }
  // The test's own reference, so the dialog can still be asked for its parent after the manager
  // has removed it.
  core::Ref<WaitDialog> dialog;
  using BattleWatchTest::push;
};

// A failed push takes the dialog away and forgets the wait view without a toast, unlike a failed
// confirm reply, which shows one and keeps the dialog.
TEST_F(CastellanTest, AnErrorClosesTheDialogSilently) {
  push("0x12");
  EXPECT_FALSE(dialog->getParent());
  EXPECT_TRUE(war().fightWaitView().isNil());
  EXPECT_TRUE(toasts.shown.empty());
  EXPECT_TRUE(dialog->updates.empty());
}

TEST_F(CastellanTest, SuccessTurnsTheDialogToStyleTwo) {
  push("");
  ASSERT_EQ(dialog->updates.size(), 1u);
  const auto& u = dialog->updates[0];
  // Five arguments: the scene, the hero, the style number and the two actions that press() runs by
  // index.
  ASSERT_EQ(u.size(), 5u);
  EXPECT_EQ(u[0], core::Value(core::Ref<core::HostObject>(root)));
  EXPECT_EQ(u[1], war().fightHero());
  EXPECT_EQ(u[2], core::Value(2));
  press(3);
  // The second field is the choice: giving up sends 0, confirming sends 1.
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_CastellanFightConfirm), std::vector<std::string>{"406[102,0]"});
}

// Three replies in turn: an error, a success with no items and a full replay. The last one alone
// removes the dialog.
TEST_F(CastellanTest, TheConfirmReply) {
  push("");
  press(4);
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_CastellanFightConfirm), std::vector<std::string>{"406[102,1]"});
  confirmReply({core::Value("0x5")});
  ASSERT_EQ(toasts.shown.size(), 1u) << "an error shows and the dialog stays";
  EXPECT_FALSE(toasts.shown[0].second);
  EXPECT_TRUE(dialog->getParent());
  // The dialog outlived the error, so its latest update still offers the confirm action.
  press(4);
  // The field after the error text counts the items that follow, each made of a key, a type number
  // and a text. The replay below says 6 and brings six such triples.
  confirmReply({core::Value(""), core::Value(0)});
  EXPECT_TRUE(dialog->getParent()) << "no items: nothing plays";
  EXPECT_FALSE(war().battleMailItems());
  press(4);
  // A replay of no teams on the shipped battle map 1001; the hero, soldier
  // and skill models are not in this program (the loopback test plays a
  // whole one), so their absence (and that of the battle's
  // templates they give) is logged.
  confirmReply({core::Value(""),          core::Value(6),
                core::Value("source"),    core::Value(1),
                core::Value("1"),         core::Value("fieldId"),
                core::Value(1),           core::Value("1001"),
                core::Value("seed"),      core::Value(1),
                core::Value("123"),       core::Value("atkTeam.[1].heroInfo"),
                core::Value(4),           core::Value("{tmplId = 11, level = 3}"),
                core::Value("isDefence"), core::Value(3),
                core::Value("True"),      core::Value("drops"),
                core::Value(4),           core::Value("{{1, 1, 50}}")});
  ASSERT_TRUE(war().battleMailItems());
  const core::Table& r = *war().battleMailItems();
  EXPECT_EQ(r.get("seed"), core::Value(123));
  // A dotted key builds nested tables: "atkTeam.[1].heroInfo" lands under atkTeam, then number 1,
  // then heroInfo, with its text read as a table.
  const core::Value hero = r.get("atkTeam").asTable().get(1.0).asTable().get("heroInfo");
  EXPECT_EQ(hero.asTable().get("level"), core::Value(3));
  EXPECT_EQ(r.get("isDefence"), core::Value(false));
  EXPECT_FALSE(dialog->getParent()) << "played: the dialog goes";
  EXPECT_TRUE(war().fightWaitView().isNil());
  // Every logged error must be one of the two expected kinds; an error of another kind fails the
  // test here.
  for (const std::string& e : testsupport::takeErrors())
    EXPECT_TRUE(e.find("not found manager") != std::string::npos ||
                e.find("without its record source") != std::string::npos)
        << e;
  combat::CombatManager& battles = *app_->manager<combat::CombatManager>();
  ASSERT_TRUE(battles.field) << "the replay is the current battle";
  ASSERT_TRUE(battles.callback.isCallable());
  entry.entered.clear();
  // Runs the end of the battle by hand, as no fight is played through here.
  battles.callback.asCallable().call({});
  EXPECT_EQ(app::ViewStack::size(), 0u) << "no end function given: back to the root";
}

// The dialog is removed behind the manager's back. The reply holds a good item, so finding nothing
// kept shows that the whole reply was dropped.
TEST_F(CastellanTest, AReplyAfterTheDialogWentIsDropped) {
  push("");
  press(4);
  dialog->removeFromParent();
  confirmReply({core::Value(""), core::Value(1), core::Value("seed"), core::Value(1), core::Value("5")});
  EXPECT_FALSE(war().battleMailItems());
}

TEST_F(BattleWatchTest, AnotherPlayersTeams) {
  war().VisitPlayerArmy(77, 10, 20);
  // Sent while the look at 77 has no reply yet, so it leaves no message and does not replace the
  // first.
  war().VisitPlayerArmy(78, 10, 20);
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_VisitJoinerArmy), std::vector<std::string>{"418[77]"})
      << "a look pending ignores the next";
  push("visittempplayer", {{77, {{"name", core::Value("张三")}, {"level", core::Value(20)}}}});
  // Row 3 belongs to player 88 and must be left out. Row 2 has teamPos 1 and row 1 has teamPos 2,
  // so row 2 comes first in the hint.
  push("visitteam", {{1, {{"pId", core::Value(77)}, {"teamPos", core::Value(2)}}},
                     {2, {{"pId", core::Value(77)}, {"teamPos", core::Value(1)}}},
                     {3, {{"pId", core::Value(88)}, {"teamPos", core::Value(3)}}}});
  serverSends(native::MSG_TAG::War_VisitJoinerArmy, {core::Value("")});
  ASSERT_EQ(views.hints.size(), 1u);
  EXPECT_EQ(views.hints[0].name, "campaignmap.hintplayerteam");
  EXPECT_EQ(views.hints[0].x, 10);
  const core::Value teams = views.hints[0].args[1];
  EXPECT_EQ(teams.asTable().size(), 2u);
  EXPECT_EQ(app::numberField(teams.asTable().get(1.0), "dataId"), 2);
  EXPECT_EQ(views.hints[0].args[2], core::Value("visit"));
  // The first reply used up the pending look, so the same message again opens no second hint.
  serverSends(native::MSG_TAG::War_VisitJoinerArmy, {core::Value("")});
  EXPECT_EQ(views.hints.size(), 1u) << "a reply with no look pending is ignored";
  war().VisitPlayerArmy(77, 1, 2);
  // An error must end the look too, or the next one would be ignored as still pending.
  serverSends(native::MSG_TAG::War_VisitJoinerArmy, {core::Value("0x9")});
  EXPECT_EQ(toasts.shown.size(), 1u);
  EXPECT_FALSE(war().pendingVisit());
}

TEST_F(BattleWatchTest, TheAssassinationQueue) {
  EXPECT_TRUE(war().SetAssasinBattleTeam(5));
  // A team already in the queue is refused, so the queue is 5, 6.
  EXPECT_FALSE(war().SetAssasinBattleTeam(5));
  EXPECT_TRUE(war().SetAssasinBattleTeam(6));
  int notices = 0;
  core::Ref<engine::Node> listener = onScene("listener");
  app::ViewUtil::ListenPlayerDataChange(listener.get(), {"assasinBattleResult"},
                                        [&](const core::Value&, const core::Value&) { ++notices; });
  // The second field is the team, the third its result and the fourth its devote. Team 6 is
  // queued, so its entry at index 1 is filled in place.
  serverSends(native::MSG_TAG::War_PushBattleResult, {core::Value(1), core::Value(6), core::Value(1), core::Value(30)});
  frame();
  EXPECT_EQ(notices, 0) << "a queued team is filled quietly";
  ASSERT_EQ(war().assasinResults().size(), 2u);
  EXPECT_EQ(war().assasinResults()[1].devote, 30);
  // Team 9 was never queued: it is added with a notice, and 5, still without a result, goes. The
  // queue turns from 5, 6 into 6, 9.
  serverSends(native::MSG_TAG::War_PushBattleResult, {core::Value(1), core::Value(9), core::Value(0), core::Value(0)});
  frame();
  EXPECT_EQ(notices, 1);
  ASSERT_EQ(war().assasinResults().size(), 2u) << "the unresolved 5 is dropped";
  EXPECT_EQ(war().AssasinBattleTeamFront()->battleTeamId, 6);
  // Front looks without removing, so Pop returns 6 again; the next Pop gives 9 with result 0, and
  // one on the empty queue gives nothing.
  EXPECT_EQ(war().AssasinBattleTeamPop()->battleTeamId, 6);
  EXPECT_EQ(war().AssasinBattleTeamPop()->result, 0);
  EXPECT_FALSE(war().AssasinBattleTeamPop());
}

}  // namespace
}  // namespace campaignmaptest
