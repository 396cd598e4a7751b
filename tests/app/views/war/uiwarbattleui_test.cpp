// The inner battle's HUD over the war models on the sample season map:
// the sides' heads for several attackers and a monster attack, the owner's
// defend button without the contribution panel, the tutorial battle's
// close, the defending country noted once, and its picture.

#include <gtest/gtest.h>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/views/war/uiwarbattleui.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace wartest;

// Fixture for the HUD. battle() has to run before open() in tests that need a battle, as the view
// draws its heads from the city and battle records on opening.
class WarHud : public WarViews {
 protected:
  // The battle of city 201 (held by owner) with the attackers' bits; the
  // player is of country 2.
  void battle(double owner, double attackBits) {
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"name", Value("我")}}}});
    // In attackBits, bit n - 1 stands for country n: 0b10110 is countries 2, 3 and 5, and 0b101 is
    // 1 and 3.
    cities({{kCity, owner, attackBits}});
    push("warcitybattle", {{kBattle,
                            {{"cityId", Value(kCity)},
                             {"attackCountry", Value(attackBits)},
                             {"attackAmt", Value(12)},
                             {"defenceAmt", Value(7)},
                             {"durable", Value(3000)},
                             {"maxDurable", Value(3000)}}}});
    frame();
  }
  war::UIWarBattleUI& open() {
    const Value city(kCity);
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarBattleUI::kViewName, core::Args(&city, 1));
    scene_->addChild(v);
    frames(5);
    return *dynamic_cast<war::UIWarBattleUI*>(v.get());
  }
  static std::string label(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : std::string("<none>");
  }
  // A missing node counts as hidden; a check that something is not shown therefore passes for an
  // absent node too.
  static bool shown(engine::Node* n) { return n && n->isVisible(); }
};

// The attackers' head names the lowest country in the bits and then the total: 0b10110 gives 白虎国
// and three. Country 5 has no name in the table but is still counted. No bits at all means
// monsters, and owner 0 the dark garrison.
TEST_F(WarHud, TheSidesHeadsButtonsAndPanel) {
  struct Case {
    const char* name;
    double owner, attackBits;
    std::string atkName, defName;
    bool defend, panel;
  };
  // Country names come from the place table: 1 青龙国, 2 白虎国, 3 朱雀国, 5 from none.
  const std::vector<Case> cases = {
      {"countries 2, 3 and 5 against country 1", 1, 0b10110, "白虎国等三个国家", "青龙国", false, true},
      {"monsters against a city nobody holds", 0, 0, "怪物攻城", "黑暗守军", false, true},
      {"the own country's city", 2, 0b101, "青龙国等二个国家", "白虎国", true, false},
  };
  for (const Case& c : cases) {
    battle(c.owner, c.attackBits);
    war::UIWarBattleUI& hud = open();
    EXPECT_EQ(label(bound(hud, "lbCountryNameAtk")), c.atkName) << c.name;
    EXPECT_EQ(label(bound(hud, "lbCountryNameDef")), c.defName) << c.name;
    EXPECT_EQ(label(bound(hud, "lbArmyAmtAtk")), "部队：12") << c.name;
    EXPECT_EQ(app::PortraitUtil::PortraitName(bound(hud, "ndIconAtk")),
              std::optional<std::string>("icon/other/attack1.png"));
    EXPECT_EQ(app::PortraitUtil::PortraitName(bound(hud, "ndIconDef")),
              std::optional<std::string>("icon/other/defence1.png"));
    EXPECT_EQ(label(bound(hud, "lbArmyAmtDef")), "部队：7") << c.name;
    EXPECT_EQ(shown(bound(hud, "btDef")), c.defend) << c.name;
    EXPECT_EQ(shown(bound(hud, "btAtk")), !c.defend) << c.name;
    EXPECT_EQ(bound(hud, c.defend ? "btDef" : "btAtk")->getPosition().x, 0) << c.name;
    EXPECT_EQ(shown(bound(hud, "ndDevote")), c.panel) << c.name;
    if (c.panel) {
      EXPECT_EQ(label(bound(hud, "lbDevote")), "贡献：0") << c.name;
      EXPECT_EQ(label(bound(hud, "lbDevoteRank")), "排名：未上榜") << c.name;
    }
    // Owner 0 has to be noted as 0, which is not the same as an optional without a value.
    EXPECT_EQ(hud.defCountryId, std::optional<double>(c.owner)) << c.name;
    EXPECT_FALSE(shown(bound(hud, "lbHoly"))) << "no holy city";
    EXPECT_FALSE(shown(bound(hud, "btDevoteReward")));
    hud.removeFromParent();
    testsupport::clearLog();
  }
}

// The country noted at opening stays 1 although the city passes to country 2, while the label is
// drawn from the current owner. Code that needs the original defender has to read defCountryId,
// not the head.
TEST_F(WarHud, TheDefendingCountryIsNotedOnce) {
  battle(1, 0b10);
  war::UIWarBattleUI& hud = open();
  cities({{kCity, 2, 0}});
  frame();
  hud.onUpdate();
  EXPECT_EQ(hud.defCountryId, std::optional<double>(1));
  EXPECT_EQ(label(bound(hud, "lbCountryNameDef")), "白虎国") << "the heads follow the city";
}

TEST_F(WarHud, TheTutorialBattleCannotBeLeft) {
  tutorial().isGuide = true;
  const Value city(3002);
  core::Ref<app::ViewBase> v = app_->createView(war::UIWarBattleUI::kViewName, core::Args(&city, 1));
  scene_->addChild(v);
  frames(2);
  testsupport::tapMiddle(*bound(*v, "btClose"));
  frames(2);
  // Stops the test if no toast came, since the next lines read the first one.
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "引导战斗无法退出");
  EXPECT_FALSE(toasts.shown[0].second) << "a warning";
  EXPECT_TRUE(v->getParent()) << "the battle stays";
}

TEST_F(WarHud, TheTeamStripShowsWhereTheTeamsStand) {
  battle(1, 0b10);
  // Team 1 fights at the front, team 2 waits in another city's battle, team
  // 3 has no army; team 4's hero record is missing.
  push("hero", {{501, {{"tmplId", Value(101)}}}, {502, {{"tmplId", Value(102)}}}});
  // The rows are found by the teams' pos. Team 1 alone has both an army in this city and a battle
  // team record, and so it alone reads as fighting.
  push("team", {{1, {{"pos", Value(1)}, {"heroId", Value(501)}}},
                {2, {{"pos", Value(2)}, {"heroId", Value(502)}}},
                {3, {{"pos", Value(3)}, {"heroId", Value(502)}}}});
  push("wararmy",
       {{71, {{"teamId", Value(1)}, {"armyPlayerId", Value(kPlayer)}, {"status", Value(-1)}, {"cityId", Value(kCity)}}},
        {72, {{"teamId", Value(2)}, {"armyPlayerId", Value(kPlayer)}, {"status", Value(-1)}, {"cityId", Value(99)}}}});
  push("warbattleteam",
       {{81,
         {{"teamId", Value(1)}, {"armyPlayerId", Value(kPlayer)}, {"cityId", Value(kCity)}, {"battlePos", Value(1)}}}});
  frame();
  war::UIWarBattleUI& hud = open();
  EXPECT_EQ(label(bound(*bound(hud, "team", 1), "lbStatus")), "战斗中");
  EXPECT_TRUE(shown(bound(*bound(hud, "team", 1), "lbStatus")));
  EXPECT_FALSE(shown(bound(*bound(hud, "team", 2), "lbStatus"))) << "another city's battle";
  EXPECT_FALSE(shown(bound(*bound(hud, "team", 3), "lbStatus"))) << "no army";
  // The head's picture is named by the hero's template: hero 501 has tmplId 101.
  EXPECT_EQ(app::PortraitUtil::PortraitName(bound(*bound(hud, "team", 1), "ndHead")),
            std::optional<std::string>("icon/head/101.png"));

  std::string error;
  // Both the frame and the direct onUpdate stand inside the try, so the error may come from
  // either. If nothing is thrown, error stays empty and the search below fails the test.
  try {
    push("team", {{4, {{"pos", Value(0)}, {"heroId", Value(599)}}}});
    push("wararmy",
         {{74,
           {{"teamId", Value(4)}, {"armyPlayerId", Value(kPlayer)}, {"status", Value(-1)}, {"cityId", Value(kCity)}}}});
    frame();
    hud.onUpdate();
  } catch (const std::exception& e) {
    error = e.what();
  }
  EXPECT_NE(error.find("can't find team hero 599"), std::string::npos) << "a missing hero is a programming error";
  // Takes out the errors logged on the way, so that they do not stay in the captured log.
  testsupport::takeErrors();
}

// Points are rounded up: 61 s is 2, 60 s is exactly 1, and 0 s hides the group. The loop adds 60
// seconds to the first one, which uses up all 61.
TEST_F(WarHud, TheFatigueCountsDownEverySecond) {
  battle(1, 0b10);
  // Fatigue 2 for one more second (61 s at 60 s a point), then 1, then none.
  push("hero", {{501, {{"tmplId", Value(101)}}}});
  push("team", {{1, {{"pos", Value(1)}, {"heroId", Value(501)}, {"tiredTime", Value(double(now + 61))}}}});
  push("wararmy",
       {{71,
         {{"teamId", Value(1)}, {"armyPlayerId", Value(kPlayer)}, {"status", Value(-1)}, {"cityId", Value(kCity)}}}});
  frame();
  war::UIWarBattleUI& hud = open();
  engine::Node& row = *bound(hud, "team", 1);
  EXPECT_TRUE(shown(bound(row, "lyTired")));
  EXPECT_EQ(label(bound(row, "lbTired")), "疲劳2");
  // Moves the clock one second and then runs sixty frames, giving the count-down time to notice
  // it.
  const auto second = [&] {
    now += 1;
    frames(60);
  };
  second();
  EXPECT_EQ(label(bound(row, "lbTired")), "疲劳1") << "no record changed: the frame's own count-down";
  for (int s = 0; s < 60; ++s) second();
  EXPECT_FALSE(shown(bound(row, "lyTired"))) << "rested";
  // Hiding the group and removing its count-down are separate steps; the second is checked only
  // after this redraw.
  hud.onUpdate();
  EXPECT_FALSE(app::TimeUtil::IsCountingDown(*bound(row, "lyTired"))) << "the next redraw clears the count-down";
}

TEST_F(WarHud, APicture) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  battle(1, 0b10110);
  war::UIWarBattleUI& hud = open();
  hud.setPosition({568, 320});  // the scene lays it at the screen centre
  frames(1);
  const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_hud.png");
  // Checks that the top and bottom groups were drawn; the picture is not compared with a stored
  // one.
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(hud, "ndTop")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(hud, "ndBottom")));
}

TEST_F(WarHud, OfTheStatusMarksOnlyTheOneNumberedByTheCitysStatusShows) {
  for (const double status : {1, 2, 3}) {
    battle(1, 0b10);
    // battle() takes no status, so the city's row is pushed again after it with the one under
    // test. Pushed before, it could be overwritten by the row from battle().
    push("warcity", {{kCity,
                      {{"cityId", Value(kCity)},
                       {"countryId", Value(1)},
                       {"attackCountry", Value(0b10)},
                       {"status", Value(status)}}}});
    frame();
    war::UIWarBattleUI& hud = open();
    // Small whole numbers are exact as doubles, so comparing k with status is reliable.
    for (double k = 1; k <= 3; ++k) EXPECT_EQ(shown(bound(hud, "ndCityStatus", k)), k == status) << status << ": " << k;
    hud.removeFromParent();
  }
}

}  // namespace
