// The result screen over a finished field: its loss rows and church
// protection, the retry and replay button, the two closes of a checked and
// an unchecked battle, and the reward page's cells.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/controls/component/portraitutil.hpp"
#include "app/models/city/logicglobaldef.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/views/combat/result/uicombatresult.hpp"
#include "core/callable.hpp"
#include "engine/ui/loading_bar.hpp"
#include "tests/app/views/combat/result/result_fixture.hpp"

namespace {

using combatresult::UICombatResult;
using resulttest::TeamSpec;
namespace tag = native::MSG_TAG;

// A test first puts a battle on the field with finished(), then builds the screen over it and
// drives it through pressClose() and pressSwitch(). The messages sent, the exits counted and the
// nodes shown are its results.
class CombatResultScreen : public resulttest::ResultFixture {
 protected:
  // finished() has to run before this, because the screen shows the field that it leaves behind.
  UICombatResult& screen() { return make<UICombatResult>(UICombatResult::kViewName); }
  // The exit callback of the battle's starter counts its runs.
  void countExits() {
    // The lambda captures the fixture and returns an empty value. Tests install it before the
    // press that may leave, or that exit would go uncounted.
    control().callback = core::Value(core::function([this](core::Args) {
      ++exits_;
      return core::Value();
    }));
  }
  // A hero with its team record: team id, hero id, template, level, exp.
  void heroOf(double teamId, double heroId, double level, double exp) {
    // Template 101 and star 2 stay fixed, so tests differ by level and experience alone. The
    // template number returns in the hero head paths, such as icon/head/b101.png.
    row("hero", heroId,
        {{"tmplId", core::Value(101)},
         {"level", core::Value(level)},
         {"exp", core::Value(exp)},
         {"star", core::Value(2)}});
    // The team row points at the hero row by heroId, and a team without such a row gets no hero
    // cell on the reward page.
    row("team", teamId, {{"heroId", core::Value(heroId)}});
  }
  // Google Test builds a new fixture object for each test, so the count starts at 0 every time.
  int exits_ = 0;
};

TEST_F(CombatResultScreen, RowsShowLossesAndWhatTheChurchSaved) {
  // Two attackers face three defenders, so the sides differ in length. The last argument marks the
  // battle as checked, which decides between retry and replay and whether closing sends a message.
  finished({{.teamId = 1, .start = {500, 30}, .left = {0, 30}}, {.teamId = 2, .start = {10}, .left = {10}}},
           {{.playerId = 9, .start = {2500}, .left = {0}},
            {.playerId = 9, .start = {10}},
            {.playerId = 9, .start = {1234567}, .left = {0}}},
           true);
  UICombatResult& s = screen();
  // The longer side sets the number of rows: two attackers and three defenders give three.
  ASSERT_EQ(s.lossRows().size(), 3u);
  engine::Node& first = *s.lossRows()[0];
  engine::Node* atk = at(first, "nodeTeam", 1);
  ASSERT_NE(atk, nullptr);
  EXPECT_EQ(textOf(at(*at(*atk, "nodeSoldier", 1), "labelCount")), "500");
  EXPECT_FALSE(visible(at(*at(*atk, "nodeSoldier", 2), "panelCount"))) << "a stack that lost none";
  // Large losses are shortened: 500 is written in full, 2500 becomes 2.5K, and 1234567 in the last
  // row becomes 1.2M.
  EXPECT_EQ(textOf(at(*at(*at(first, "nodeTeam", 2), "nodeSoldier", 1), "labelCount")), "2.5K");
  engine::Node* church = at(first, "nodeChurch");
  ASSERT_TRUE(visible(church));
  EXPECT_EQ(textOf(at(*at(first, "churchSoldier", 1), "lbAmt")), "500") << "a normal battle's attacker loses none";
  EXPECT_FALSE(visible(at(*at(first, "churchSoldier", 2), "lbAmt")));
  EXPECT_EQ(textOf(at(first, "labelChurch")), "0");
  EXPECT_FALSE(visible(at(*at(*s.lossRows()[2], "nodeTeam", 1), "lyHero"))) << "no third attacker";
  EXPECT_FALSE(visible(at(*s.lossRows()[2], "nodeChurch"))) << "neither team is the player's";
  EXPECT_EQ(textOf(at(*at(*at(*s.lossRows()[2], "nodeTeam", 2), "nodeSoldier", 1), "labelCount")), "1.2M");
  // Rows stack downwards from the top of the list.
  EXPECT_GT(s.lossRows()[0]->getPosition().y, s.lossRows()[1]->getPosition().y);
}

TEST_F(CombatResultScreen, TheSourceAndAFlatCountChangeTheProtection) {
  namespace g = city::LogicGlobalDef;
  // 500 lost by the attacking player: a raid's attacker keeps 800 of 1000
  // and the flat count of what is left; a war battle shows no church.
  struct Case {
    int source;
    // The flat count is added after the source's share and stops at the loss. In a raid 500 lost
    // gives 400 by share, so a flat 50 makes 450, while a flat 900 can add no more than the
    // remaining 100 and makes 500.
    double flat;
    bool shown;
    // Left empty where the church is hidden, since the text is compared only when shown is true.
    std::string saved;
  } cases[] = {{g::CombatSource_Normal, 0, true, "500"},       {g::CombatSource_Raid, 0, true, "400"},
               {g::CombatSource_Raid, 50, true, "450"},        {g::CombatSource_Raid, 900, true, "500"},
               {g::CombatSource_WarCastellan, 0, true, "200"}, {g::CombatSource_War, 0, false, ""}};
  for (const Case& c : cases) {
    combat::CombatField& f =
        finished({{.teamId = 1, .start = {500}, .left = {0}}}, {{.playerId = 9, .start = {5}}}, true);
    // Source and flat count go onto the field before screen() is called, because the rows are read
    // straight after the screen is made.
    f.m_source = c.source;
    f.m_protect = c.flat;
    UICombatResult& s = screen();
    engine::Node* church = at(*s.lossRows()[0], "nodeChurch");
    EXPECT_EQ(visible(church), c.shown) << c.source;
    if (c.shown) {
      EXPECT_EQ(textOf(at(*at(*s.lossRows()[0], "churchSoldier", 1), "lbAmt")), c.saved) << c.flat;
    }
    // Takes this case's screen away before the next case sets up another battle and screen.
    s.removeFromParent();
  }
}

TEST_F(CombatResultScreen, ACheckedBattleSendsItsEndOnceAndLeavesAfterTheReward) {
  heroOf(1, 11, 1, 14);
  // The attacker's stack falls from 100 to 60, and that loss of 40 turns up in the end message
  // below.
  finished({{.teamId = 1, .start = {100}, .left = {60}}}, {{.playerId = 9, .start = {5}, .left = {0}}}, true);
  countExits();
  UICombatResult& s = screen();
  EXPECT_EQ(textOf(at(s, "lbSwitch")), UICombatResult::kRetry);
  EXPECT_EQ(s.BGM, UICombatResult::kWinMusic);
  s.pressClose();
  EXPECT_FALSE(visible(at(s, "btnSwitch")));
  // The recorder writes a message as its type with the fields in brackets. The 40 is the loss of
  // 100 - 60.
  EXPECT_EQ(sent(tag::Combat_End), std::vector<std::string>{"214[1,1,1,1,101,40,0]"});
  // Two further presses while the reply is outstanding must neither send a second end message nor
  // run the exit callback.
  s.pressClose();
  s.pressClose();
  EXPECT_EQ(sent(tag::Combat_End).size(), 1u) << "presses before the reply do nothing";
  EXPECT_EQ(exits_, 0);
  EXPECT_TRUE(s.heroCells().empty());
  // The reply carries player experience 30, 25 for the one hero, and two drops. Experience and
  // coins make two cells, and the drop of type 2 gets none.
  endReply(30, {25}, 0, {{1, 2, 300}, {2, 1001, 1}});
  EXPECT_EQ(s.heroCells().size(), 1u) << "the reply shows the reward page";
  EXPECT_EQ(s.dropCells().size(), 2u) << "player experience and the coins; the hero drop is left out";
  EXPECT_FALSE(visible(at(s, "lySoldier")));
  s.pressClose();
  EXPECT_EQ(exits_, 1) << "the second close leaves";
}

TEST_F(CombatResultScreen, AReplayShowsItsRewardsAtOnceAndLeavesOnTheNextClose) {
  // Of the three teams that fight below, team 2 alone is given a hero, so the page has one cell
  // although three places exist.
  heroOf(2, 12, 1, 14);
  combat::CombatField& f =
      finished({{.teamId = 1, .start = {5}}, {.teamId = 2, .start = {5}}, {.teamId = 3, .start = {5}}},
               {{.playerId = 9, .start = {5}}}, false, combat::RESULT_LOSE);
  // An unchecked battle waits for no reply, so its rewards must already lie on the field. The
  // player experience of 0 yields no cell, which leaves the three drops, and the coins move to the
  // front although they are listed second.
  f.m_tReward = combat::fieldtest::parse(
      "{playerExp = 0, exp = {1, 2, 3}, drops = {{type = 4, param = 9001, amount = 2}, {type = 1, param = 2, amount = "
      "5}, {type = 11, param = 101, amount = 3}}}");
  // Makes the time-out node visible on the screen built below.
  f.m_bAllTimeOut = true;
  countExits();
  UICombatResult& s = screen();
  EXPECT_EQ(textOf(at(s, "lbSwitch")), UICombatResult::kReplay);
  EXPECT_EQ(s.BGM, UICombatResult::kLoseMusic);
  EXPECT_TRUE(visible(at(s, "ndTimeOut")));
  s.pressClose();
  EXPECT_TRUE(sent(tag::Combat_End).empty());
  ASSERT_EQ(s.heroCells().size(), 1u) << "only team 2 has a record";
  EXPECT_EQ(s.heroCells()[0]->getPosition().x, 0) << "the middle of three places";
  // The experience list {1, 2, 3} is read by the team's place, so the single cell takes the second
  // entry and not the first.
  EXPECT_EQ(textOf(at(*s.heroCells()[0], "labelExp")), "2");
  ASSERT_EQ(s.dropCells().size(), 3u);
  // The cells appear one after another at 0, 5/60 and 10/60 of a second, which is five frames
  // apart at 60 frames a second.
  for (std::size_t k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(*s.dropCells()[k]->shownAfter(), k * 5.0 / 60) << k;
  EXPECT_EQ(textOf(at(*s.dropCells()[0], "labelName")), "5") << "coins first, their amount as the name";
  EXPECT_FALSE(visible(at(*s.dropCells()[0], "labelAmount")));
  EXPECT_LT(s.dropCells()[0]->getPosition().x, s.dropCells()[1]->getPosition().x);
  EXPECT_EQ(exits_, 0);
  // The reward page has been up since the first press, so this one leaves.
  s.pressClose();
  EXPECT_EQ(exits_, 1);
}

// A currency shows its figure in the name's place (its icon names it); every
// other reward its name below and its amount on the icon; the cells stand
// evenly whatever their texts.
TEST_F(CombatResultScreen, RewardCellsShowTheirTextsAndStandEvenly) {
  heroOf(1, 11, 1, 14);
  combat::CombatField& f = finished({{.teamId = 1, .start = {5}}}, {{.playerId = 9, .start = {5}}}, false);
  // Player experience comes from its own field and leads the list, so two drops make three cells.
  f.m_tReward = combat::fieldtest::parse(
      "{playerExp = 120, drops = {{type = 1, param = 2, amount = 3000}, {type = 4, param = 9001, amount = 2}}}");
  UICombatResult& s = screen();
  s.pressClose();
  struct Case {
    const char* what;
    const char* name;
    const char* amount;  // nullptr: hidden
  } cases[] = {{"player experience", "经验", "120"}, {"coins", "3000", nullptr}, {"an item", "军令", "2"}};
  // Stops the test on a wrong count, since the loop below indexes the cells by the table's length.
  ASSERT_EQ(s.dropCells().size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].what);
    engine::Node& cell = *s.dropCells()[k];
    EXPECT_EQ(textOf(at(cell, "labelName")), cases[k].name);
    ASSERT_EQ(visible(at(cell, "labelAmount")), cases[k].amount != nullptr);
    if (cases[k].amount) {
      EXPECT_EQ(textOf(at(cell, "labelAmount")), cases[k].amount);
    }
  }
  // The first gap is the measure for the second. The three cells carry a short amount, a hidden
  // one and a single digit, so spacing that followed the text width would differ.
  const float step = s.dropCells()[1]->getPosition().x - s.dropCells()[0]->getPosition().x;
  EXPECT_FLOAT_EQ(s.dropCells()[2]->getPosition().x - s.dropCells()[1]->getPosition().x, step)
      << "as far apart whatever their amounts";
}

TEST_F(CombatResultScreen, APageWithNothingToShowClosesItself) {
  // Team 5 has no hero record and the field has no reward set, so neither kind of cell can be
  // made. One press is then enough to leave, where the replay above needs two.
  finished({{.teamId = 5, .start = {5}}}, {{.playerId = 9, .start = {5}}}, false);
  countExits();
  UICombatResult& s = screen();
  s.pressClose();
  EXPECT_EQ(exits_, 1);
}

TEST_F(CombatResultScreen, RetrySendsTheRestartNoticeAndEntersTheBattleAgain) {
  finished({{.teamId = 1, .start = {100}, .left = {60}}}, {{.playerId = 9, .start = {5}, .left = {0}}}, true);
  UICombatResult& s = screen();
  s.pressSwitch();
  // A retry sends the same message type with two zeros in place of the result and the losses, so
  // the 40 soldiers lost are not reported.
  EXPECT_EQ(sent(tag::Combat_End), std::vector<std::string>{"214[0,0]"});
  frames(3);
  EXPECT_FALSE(resulttest::OpenedView::opened.empty()) << "the battle scene is entered again";
}

TEST_F(CombatResultScreen, HeroBarsStartAtSixteenPercentAndStayHiddenAtTheCap) {
  // At level 1, 70 experience fills half the bar, so a full bar stands for 140. By that measure
  // 1.4 is 1 percent, which is raised to 16, while 50 stays as it is. Level 99 hides the bar, and
  // its percent is not compared.
  struct Case {
    double level, exp;
    bool shown;
    float percent;
  } cases[] = {{1, 1.4f, true, 16}, {1, 70, true, 50}, {99, 10, false, 0}};
  for (const Case& c : cases) {
    heroOf(1, 11, c.level, c.exp);
    combat::CombatField& f = finished({{.teamId = 1, .start = {5}}}, {{.playerId = 9, .start = {5}}}, false);
    f.m_tReward = combat::fieldtest::parse("{playerExp = 3}");
    UICombatResult& s = screen();
    s.pressClose();
    ASSERT_EQ(s.heroCells().size(), 1u);
    // Gives the bar time to reach its final value before it is read.
    frames(60);
    // The cast yields null both for a missing node and for one of another type, so the assertion
    // after it covers the two.
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(at(*s.heroCells()[0], "loadingbarExp"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->isVisible(), c.shown) << c.level;
    if (c.shown) {
      EXPECT_FLOAT_EQ(bar->getPercent(), c.percent) << c.exp;
    }
    s.removeFromParent();
  }
}

TEST_F(CombatResultScreen, AHeroCellShowsItsAnimatedHeadWhenThereIsOneElseItsPicture) {
  // The picture case has to run first, because the skeleton files written in the second pass stay
  // on disk and would give the hero an animated head.
  for (const bool animated : {false, true}) {
    SCOPED_TRACE(animated);
    if (animated) {
      // Any skeleton with an "idle" animation stands for the hero's head.
      for (const char* part : {"skeleton.json", "skeleton.atlas", "skeleton.png"}) {
        // Opened as binary so that the picture's bytes are copied unchanged.
        std::ifstream in(std::string(GAME_SOURCE_DIR) + "/res/skeleton/soldier/1/" + part, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        write(std::string("skeleton/herohead/b101/") + part, bytes.str());
      }
    }
    heroOf(1, 11, 1, 10);
    combat::CombatField& f = finished({{.teamId = 1, .start = {5}}}, {{.playerId = 9, .start = {5}}}, false);
    f.m_tReward = combat::fieldtest::parse("{playerExp = 3}");
    UICombatResult& s = screen();
    s.pressClose();
    ASSERT_EQ(s.heroCells().size(), 1u);
    frames(2);
    engine::Node* holder = at(*s.heroCells()[0], "nodeIcon");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(app::PortraitUtil::ClippingName(holder), "icon/clipping/herohead.png") << "the head is masked";
    // Called on a holder that already has its mask, this gives access to the head inside it, as
    // the checks on the result show.
    engine::Node* clip = app::PortraitUtil::CreateClipping(holder, core::Value("clipping/herohead"));
    // A head is either a skeleton or a picture, so each branch also checks that the other path is
    // unset.
    if (animated) {
      EXPECT_EQ(app::PortraitUtil::SkeletonPath(clip), "skeleton/herohead/b101");
      EXPECT_EQ(app::PortraitUtil::SkeletonName(clip), "idle");
      EXPECT_EQ(app::PortraitUtil::PortraitName(clip), std::nullopt);
    } else {
      EXPECT_EQ(app::PortraitUtil::SkeletonPath(clip), std::nullopt);
      EXPECT_EQ(app::PortraitUtil::PortraitName(clip), "icon/head/b101.png");
    }
    s.removeFromParent();
  }
}

}  // namespace
