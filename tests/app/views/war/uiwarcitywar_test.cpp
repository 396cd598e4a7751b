// The castellan challenge window of big city 201: the garrison's and a
// player's post drawn and redrawn when it changes hands, the protection
// line ending while open, the refusals of a challenge alone and in their
// order, the garrison's enemy lists, the prepare screen's arguments, and
// the enter action's request, wait dialog and closing; a picture of the
// window with its protection line.

#include "app/views/war/uiwarcitywar.hpp"

#include <string>
#include <vector>

#include "app/models/team/wartunables.hpp"
#include "app/views/war/seasonkit.hpp"
#include "app/views/war/uinationcityinforesponse.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/castellan_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using namespace wartest;

// The tests store castellan records, open the window on a city and read the post it draws, or call
// challenge() and look at what follows. A refused challenge leaves a toast; an accepted one
// creates the prepare screen, for which PrepareStandIn records the arguments. The action among
// those arguments sends the fight, so the last step is tested by calling it with chosen teams. The
// fixture keeps its own reference to the window, which lets a test inspect it after it has closed.
class CityWar : public CastellanViews {
 protected:
  war::UIWarCityWar& open() {
    const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(kBigCity)};
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarCityWar::kViewName, core::Args(args, 2));
    window_ = core::Ref<war::UIWarCityWar>(dynamic_cast<war::UIWarCityWar*>(v.get()));
    frames(5);
    return *window_;
  }
  std::vector<std::string> fights() const { return wire.sent(native::MSG_TAG::War_CastellanFight); }
  // The hero of each battle team of a list, by template id.
  static std::vector<double> heroesOf(const Value& list) {
    // A team without a hero template gives -1, so it stays visible in a comparison and does not
    // shorten the list.
    std::vector<double> out;
    if (!list.isTable()) return out;
    // The list counts from 1 up to and including its length.
    for (std::size_t i = 1; i <= list.asTable().length(); ++i) {
      const Value hero = list.asTable().get(static_cast<double>(i)).asTable().get("heroInfo");
      const Value tmpl = hero.isTable() ? hero.asTable().get("template") : Value();
      out.push_back(tmpl.isTable() ? tmpl.asTable().get("tmplid").numberOr(0) : -1);
    }
    return out;
  }
  core::Ref<war::UIWarCityWar> window_;
};

TEST_F(CityWar, TheGarrisonsPostShowsTheGuardAndTheFirstTeamsHeroAtTheWorldLevel) {
  war::UIWarCityWar& w = open();
  EXPECT_EQ(text(bound(w, "lbCastellanName")), "守城将领");
  EXPECT_TRUE(shown(bound(w, "lbCastellanTimeEmpty")));
  EXPECT_FALSE(shown(bound(w, "lbCastellanTime")));
  EXPECT_FALSE(shown(bound(w, "lyCastellanProtect")));
  // Team 120011's hero 321 (level 4) raised to level 15 at world level 15.
  EXPECT_EQ(headOf(bound(w, "ndCastellanHead")).second, "Lv.15");
  // Honour 15 per hour at a period of an hour.
  EXPECT_EQ(text(bound(w, "ndRwdVal")), "15");
  // Opening the window is enough to send the visit; nothing was tapped.
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_VisitCity),
            (std::vector<std::string>{std::to_string(native::MSG_TAG::War_VisitCity) + "[201]"}));
}

TEST_F(CityWar, ProtectionEndingWhileOpenHidesTheLine) {
  // The argument of termEndAfter is how long the term has already run. Protection counts from the
  // start of the term, so three seconds less than its length leaves 00:00:03.
  castellan(9, "对手", termEndAfter(team::LogicGlobalDef::War_CastellanProtectTime - 3), {{1, 101, 12, 3}});
  war::UIWarCityWar& w = open();
  EXPECT_EQ(text(bound(w, "lbCastellanName")), "对手");
  EXPECT_TRUE(shown(bound(w, "lbCastellanTime")));
  EXPECT_FALSE(shown(bound(w, "lbCastellanTimeEmpty")));
  EXPECT_TRUE(shown(bound(w, "btCastellan")));
  EXPECT_TRUE(shown(bound(w, "lyCastellanProtect")));
  EXPECT_EQ(text(bound(w, "lbCastellanProtectTime")), "00:00:03");
  EXPECT_EQ(headOf(bound(w, "ndCastellanHead")).second, "Lv.12");
  now += 4;
  // The line is hidden by the running count-down, without any change to the castellan record.
  frames(4 * 60 + 30);
  EXPECT_FALSE(shown(bound(w, "lyCastellanProtect")));
  EXPECT_TRUE(shown(bound(w, "btCastellan")));
  EXPECT_EQ(window_->getParent(), scene_.get()) << "the window stays open";
}

TEST_F(CityWar, ThePostChangingHandsIsDrawnAgain) {
  // Position 2 is listed before position 1, so taking the first entry of the list would show
  // Lv.10.
  castellan(9, "对手", termEndAfter(60), {{2, 102, 10, 2}, {1, 101, 12, 3}});
  war::UIWarCityWar& w = open();
  EXPECT_EQ(headOf(bound(w, "ndCastellanHead")).second, "Lv.12") << "the team of the lowest position";
  // Another player wins the post, with teams of his own.
  castellan(10, "新城主", termEndAfter(0), {{1, 102, 10, 2}}, kBigCity, 6);
  // The new record is stored before the old one is deleted, and both happen before the next frame,
  // so the window redraws from the final state.
  data().DeletePlayerData("warcastellan", 5);
  frames(2);
  EXPECT_EQ(text(bound(w, "lbCastellanName")), "新城主");
  EXPECT_EQ(headOf(bound(w, "ndCastellanHead")).second, "Lv.10");
  EXPECT_TRUE(shown(bound(w, "lyCastellanProtect")));
  // The player wins it: no challenge, no protection, the term runs.
  castellan(kPlayer, "我", termEndAfter(0), {{1, 101, 12, 3}}, kBigCity, 7);
  data().DeletePlayerData("warcastellan", 6);
  frames(2);
  EXPECT_EQ(text(bound(w, "lbCastellanName")), "我");
  EXPECT_FALSE(shown(bound(w, "btCastellan")));
  EXPECT_FALSE(shown(bound(w, "lyCastellanProtect")));
  // The term line depends on the post being held by a player, not on who that player is.
  EXPECT_TRUE(shown(bound(w, "lbCastellanTime")));
  // A player's post without teams shows an empty head, not the last face.
  castellan(10, "无队", termEndAfter(0), {}, kBigCity, 8);
  data().DeletePlayerData("warcastellan", 7);
  frames(2);
  EXPECT_EQ(text(bound(w, "lbCastellanName")), "无队");
  EXPECT_EQ(headOf(bound(w, "ndCastellanHead")), (std::pair<std::string, std::string>{"", ""}));
}

TEST_F(CityWar, APlayersPostRefusesInOrder) {
  const double protectedEnd = termEndAfter(60);
  // One second past the protection, so that the first three cases can be refused for their own
  // reason alone.
  const double openEnd = termEndAfter(team::LogicGlobalDef::War_CastellanProtectTime + 1);
  struct Case {
    const char* what;
    double holder, endTime, attack;
    bool underWay;
    std::string toast;
  };
  // The first four cases raise one obstacle each. The last three stack them: with battle, fight
  // and protection together, the battle is named, and without the battle the fight is named.
  const Case cases[] = {
      {"self", kPlayer, openEnd, 0, false, "不能挑战自己"},
      {"a city battle", 9, openEnd, 4, false, "城市正在交战"},
      {"a fight under way", 9, openEnd, 0, true, "有人正在争夺中"},
      {"protected", 9, protectedEnd, 0, false, "保护期内无法争夺"},
      {"self first", kPlayer, protectedEnd, 4, true, "不能挑战自己"},
      {"the battle before the fight", 9, protectedEnd, 4, true, "城市正在交战"},
      {"the fight before the protection", 9, protectedEnd, 0, true, "有人正在争夺中"},
  };
  for (const Case& c : cases) {
    castellan(c.holder, "城主", c.endTime, {{1, 101, 12, 3}});
    // The third value of a city is its attack state; 4 stands for a battle going on, 0 for none.
    cities({{kBigCity, 2, c.attack}, {1202, 2, 0}});
    // A fight under way is a second castellan record stored under the negated city id, -201 here,
    // beside the holder's own record.
    if (c.underWay)
      castellan(11, "争夺者", c.endTime, {}, -kBigCity, 9);
    else
      data().DeletePlayerData("warcastellan", 9);
    // Lets the changed records settle before the window reads them.
    frames(1);
    war::UIWarCityWar& w = open();
    toasts.shown.clear();
    w.challenge();
    ASSERT_FALSE(toasts.shown.empty()) << c.what;
    EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{c.toast, false})) << c.what;
    // A refusal must come before the prepare screen is created.
    EXPECT_TRUE(PrepareStandIn::made.empty()) << c.what;
    EXPECT_EQ(window_->getParent(), scene_.get()) << c.what;
    // Takes the window out of the scene so that the next case starts with a fresh one.
    scene_->removeAllChildren();
    frames(1);
  }
}

TEST_F(CityWar, TheGarrisonsEnemiesAreCopiesByAmountStoppedAtThree) {
  // Cities 1102 and 1103 stand on garrison tables 1 and 2, 201 on the
  // fixture's table 3 of four entries of one.
  file("config/war/warcityarmy/1", "{\n  {amount = 5, teamId = 1010031},\n}\n");
  // With the limit of three, the first entry gives two copies and the second just one of its two,
  // so the list stops in the middle of an entry.
  file("config/war/warcityarmy/2", "{\n  {amount = 2, teamId = 9008},\n  {amount = 2, teamId = 1010031},\n}\n");
  struct Case {
    const char* what;
    double city;
    std::vector<double> heroes;
  };
  // An amount of 5 is cut to three copies of hero 341. The table of single entries gives its first
  // three teams, and the fourth is left out.
  const Case cases[] = {
      {"one entry of five", 1102, {341, 341, 341}},
      {"four entries of one", kBigCity, {321, 341, 312}},
      {"two of two", 1103, {312, 312, 341}},
  };
  for (const Case& c : cases) {
    // The recorded screens are shared by all cases, so each starts from an empty list and index 0
    // is its own screen.
    PrepareStandIn::made.clear();
    const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(c.city)};
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarCityWar::kViewName, core::Args(args, 2));
    frames(2);
    dynamic_cast<war::UIWarCityWar&>(*v).challenge();
    ASSERT_EQ(PrepareStandIn::made.size(), 1u) << c.what;
    // Argument 2 is the enemy list.
    EXPECT_EQ(heroesOf(PrepareStandIn::made[0][2]), c.heroes) << c.what;
    // The challenge also notes the city and the first enemy's hero in the war model, where the
    // wait dialog can find them after this window is gone.
    EXPECT_EQ(war().fightCity(), Value(c.city)) << c.what;
    EXPECT_EQ(field(war().fightHero(), "tmplId"), c.heroes[0]) << c.what;
    scene_->removeAllChildren();
    frames(1);
  }
}

TEST_F(CityWar, ThePrepareScreenGetsFreeTeamsNoCostsNoExitAndTheWarFlag) {
  castellan(9, "对手", termEndAfter(team::LogicGlobalDef::War_CastellanProtectTime + 1),
            {{2, 102, 10, 2}, {1, 101, 12, 3}});
  war::UIWarCityWar& w = open();
  w.challenge();
  ASSERT_EQ(PrepareStandIn::made.size(), 1u);
  const std::vector<Value>& a = PrepareStandIn::made[0];
  // The positions matter: own teams at 1, enemies at 2, costs at 3, the enter action at 4, the
  // exit at 5 and the war flag at 6.
  ASSERT_EQ(a.size(), 7u);
  EXPECT_EQ(a[0], Value(core::Ref<core::HostObject>(scene_)));
  // Team 11 alone: 12 marches, 13 has no soldiers.
  ASSERT_TRUE(a[1].isTable());
  ASSERT_EQ(a[1].asTable().length(), 1u);
  EXPECT_EQ(a[1].asTable().get(1.0).asTable().get("teamId"), Value(11));
  // No costs means an empty table, while no exit is nil.
  EXPECT_TRUE(a[3].isTable() && a[3].asTable().length() == 0);
  EXPECT_TRUE(a[4].isCallable());
  EXPECT_TRUE(a[5].isNil());
  EXPECT_EQ(a[6], Value(true));
  // The teams are stored with position 2 first; hero 101 at position 1 is still the one noted.
  EXPECT_EQ(field(war().fightHero(), "tmplId"), 101) << "the team at the lowest position";
  EXPECT_EQ(field(war().fightHero(), "level"), 12);
}

TEST_F(CityWar, EnteringSendsTheFightOpensTheWaitDialogAndClosesBoth) {
  war::UIWarCityWar& w = open();
  w.challenge();
  ASSERT_EQ(PrepareStandIn::made.size(), 1u);
  // Held here because the screen is closed below and its parent is read afterwards.
  core::Ref<PrepareStandIn> prepare = PrepareStandIn::shown[0];
  // The screen hands over the chosen teams in its own order.
  auto team = [](double id) { return Value(core::Table::map({{Value("teamId"), Value(id)}})); };
  auto chosen = core::Table::make();
  // Team 13 is put first, against the order of the ids, to show that the request does not sort
  // them.
  chosen->set(Value(1), team(13));
  chosen->set(Value(2), team(11));
  const Value pick(chosen);
  wire.trace.clear();
  PrepareStandIn::made[0][4].asCallable().call(core::Args(&pick, 1));
  // The request carries the player, the city, the number of teams and then their ids: 2,13,11.
  EXPECT_EQ(fights(), (std::vector<std::string>{std::to_string(native::MSG_TAG::War_CastellanFight) + "[" +
                                                std::to_string(static_cast<int>(kPlayer)) + ",201,2,13,11]"}));
  // The general waiting screen must stay away, as this request has a wait dialog of its own.
  for (const std::string& t : wire.trace) EXPECT_NE(t, "StartWait");
  ASSERT_TRUE(war().fightWaitView().isHost());
  auto* dialog = dynamic_cast<war::UINationCityInfoResponse*>(&war().fightWaitView().asHost());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->form, war::UINationCityInfoResponse::kWaiting);
  // Hero 321 leads the garrison of city 201, so the dialog shows the opponent and not one of the
  // chosen teams.
  EXPECT_EQ(field(dialog->hero(), "tmplId"), 321);
  frames(30);
  EXPECT_EQ(window_->getParent(), nullptr);
  EXPECT_EQ(prepare->getParent(), nullptr);
  // The dialog has to outlive the window and the prepare screen that led to it.
  EXPECT_TRUE(dialog->isOpen());
  // The screen's action again (a second press): the window is gone, nothing more.
  wire.trace.clear();
  PrepareStandIn::made[0][4].asCallable().call(core::Args(&pick, 1));
  EXPECT_TRUE(fights().empty());
}

// Runs the same window with its art loaded, which the picture below needs.
class CityWarPicture : public CityWar {
 protected:
  bool withArt() const override { return true; }
};

TEST_F(CityWarPicture, TheWindowWithItsProtectionLine) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  // Without a GL context nothing can be drawn, so the test is skipped and does not fail.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The term has run for 600 seconds, which leaves the protection line showing.
  castellan(9, "对手", termEndAfter(600), {{1, 101, 12, 3}});
  war::UIWarCityWar& w = open();
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "castellan_challenge.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(w, "lyCastellanProtect")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(w, "btCastellan")));
}

}  // namespace
