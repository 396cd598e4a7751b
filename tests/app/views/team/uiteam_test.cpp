// The troops scene's tabs and dots, and the wall page's three defence
// positions from the snapshot.

#include <gtest/gtest.h>

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/team/uiteam.hpp"
#include "app/views/team/uiteampage.hpp"
#include "app/views/team/uiwallpage.hpp"
#include "tests/app/views/team/troops_fixture.hpp"

namespace {

using team::UITeam;
using team::UIWallPage;
namespace tag = native::MSG_TAG;

// Checks the troops scene and the wall page through their nodes, the requests they send and the
// views they open, with no picture drawn. SetUp gives the player two idle teams under heroes 7 and
// 8, leaving position 3 without a team. Tests adjust the records, build a view with scene() or
// wall(), then press its buttons; defence() writes the snapshot that the wall page reads. Records
// synced after a view is built must reach it too, as the dots test shows.
class Troops : public troopstest::TroopsFixture {
 protected:
  void SetUp() override {
    TroopsFixture::SetUp();
    wire.serverClockAt(100000);
    heroRow(7, 31);
    heroRow(8, 32);
    teamRow(1, 1, 7);
    teamRow(2, 2, 8);
  }
  UITeam& scene() {
    auto& v = make<UITeam>(UITeam::kViewName);
    scene_->addChild(core::Ref<engine::Node>(&v));
    frames(2);
    return v;
  }
  UIWallPage& wall() {
    auto& v = make<UIWallPage>(UIWallPage::kViewName);
    scene_->addChild(core::Ref<engine::Node>(&v));
    frames(2);
    return v;
  }
  // Writes one defended position: the raid names the army, and the army's team row names position,
  // team and hero template 31. That team row is keyed by pos, so a stack meant for it must carry
  // pos, not teamId, as its first field.
  void defence(double armyId, double pos, double teamId, double bonus) {
    sync("raid", {{1, {core::Value(armyId)}}});
    sync("dsArmy", {{armyId, {core::Value(501)}}});
    sync("dsArmyteam", {{pos,
                         {core::Value(armyId), core::Value(teamId), core::Value(pos), core::Value(31), core::Value(1),
                          core::Value(1), core::Value(bonus)}}});
  }
};

// The using line is needed because inside a test body Troops would otherwise name the fixture
// class, not the struct of office levels.
TEST_F(Troops, TabsFollowTheTeamCount) {
  using troopstest::Troops;
  // maxTeam only labels a failure; the count itself comes from the office row. Level 15 has team =
  // 2, so tabs 1 and 2 show, 3 hides, and the wall tab stays.
  struct Case {
    double maxTeam, office;  // the office level whose row gives that count
    std::vector<bool> shown;
  } cases[] = {{2, Troops::kTwoTeams, {true, true, false, true}},
               {0, Troops::kNoTeam, {false, false, false, true}},
               {3, Troops::kDefault, {true, true, true, true}}};
  for (const auto& c : cases) {
    troops(c.office);
    auto& s = scene();
    std::vector<bool> seen;
    for (int i = 1; i <= 4; ++i) seen.push_back(visible(at(s, "btTab", i)));
    EXPECT_EQ(seen, c.shown) << c.maxTeam;
    // Tab 1 is chosen and its page shows whatever the count.
    ASSERT_NE(s.teamPage(), nullptr);
    EXPECT_EQ(s.teamPage()->teamIdx(), 1);
    // Takes this pass's scene away before the next pass builds its own at another office level.
    s.removeFromParent();
  }
}

TEST_F(Troops, OnePageAtATime) {
  auto& s = scene();
  s.tabs()->ClickTabButton(dynamic_cast<engine::ui::Button*>(at(s, "btTab", 2)));
  team::UITeamPage* page = s.teamPage();
  ASSERT_NE(page, nullptr);
  s.tabs()->ClickTabButton(dynamic_cast<engine::ui::Button*>(at(s, "btTab", 3)));
  // The same pointer means that going from one team tab to another retargets the existing page
  // instead of building a new one.
  EXPECT_EQ(s.teamPage(), page);
  EXPECT_EQ(page->teamIdx(), 3);
  s.tabs()->ClickTabButton(dynamic_cast<engine::ui::Button*>(at(s, "btTab", 4)));
  // The wall tab drops the team page, so the pointer kept above must not be used from here on; the
  // way back fetches the page anew.
  EXPECT_EQ(s.teamPage(), nullptr);
  ASSERT_NE(s.wallPage(), nullptr);
  s.tabs()->ClickTabButton(dynamic_cast<engine::ui::Button*>(at(s, "btTab", 1)));
  EXPECT_EQ(s.wallPage(), nullptr);
  ASSERT_NE(s.teamPage(), nullptr);
  EXPECT_EQ(s.teamPage()->lockData(), 0);
  EXPECT_EQ(s.teamPage()->teamIdx(), 1);
}

TEST_F(Troops, DotsForTeamsThatCouldTakeReserves) {
  ownRow(1, 1101, 1);
  auto& s = scene();
  // Owning the soldier kind is not enough for a dot while there are no reserves of it.
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(visible(app::ViewUtil::BoundNode(*at(s, "btTab", i), "sprDot"))) << i;
  // Arrives while the scene is open, so the dots have to follow the data without a rebuild.
  reserveRow(11, 1101, 1, 50);
  frames(2);
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(*at(s, "btTab", 1), "sprDot")));
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(*at(s, "btTab", 2), "sprDot")));
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(*at(s, "btTab", 3), "sprDot")));  // no team there
}

TEST_F(Troops, WithoutARaidRecordThreeEmptySlots) {
  auto& w = wall();
  for (int pos = 1; pos <= 3; ++pos) {
    team::UIWallNode* slot = w.slot(pos);
    ASSERT_NE(slot, nullptr) << pos;
    EXPECT_TRUE(visible(at(*slot, "btnOpt", 1))) << pos;
    EXPECT_FALSE(visible(at(*slot, "btnOpt", 2))) << pos;
    for (int q = 1; q <= 5; ++q) EXPECT_FALSE(visible(slot->stack(q)));
    EXPECT_NE(textOf(at(*slot, "lbTeamFightPower")).find("尚未配置士兵"), std::string::npos);
  }
  // The fixture sets the wall to level 3, whose effect text is 城防+30; this loose match is met by
  // either the level or the effect.
  EXPECT_NE(textOf(at(w, "labelWallInfo")).find("3"), std::string::npos);
}

TEST_F(Troops, StoppingAndChoosingSendTheirPositions) {
  defence(40, 2, 1, 100);
  // The leading 2 is the key of the snapshot's team row, which defence() set to the position; the
  // player's own team there is 1. Of 500 soldiers 200 are dead, so the label reads 300.
  sync("dsArmyteamsoldier", {{1,
                              {core::Value(2), core::Value(1), core::Value(1101), core::Value(1), core::Value(0),
                               core::Value(500), core::Value(200)}}});
  auto& w = wall();
  team::UIWallNode* defended = w.slot(2);
  ASSERT_NE(defended, nullptr);
  EXPECT_FALSE(visible(at(*defended, "btnOpt", 1)));
  EXPECT_EQ(textOf(at(*defended, "labelStatus")), "部队防守中");
  ASSERT_TRUE(visible(defended->stack(1)));
  EXPECT_EQ(textOf(at(*defended->stack(1), "labelAmount")), "300");
  EXPECT_EQ(defended->stack(1)->maxSoldier(), 600);  // 500 computed + the snapshot's 100
  // The request carries player, position and team; team 0 empties the position.
  tap(at(*defended, "btnOpt", 2));
  EXPECT_EQ(sent(tag::Raid_SetDefenceTeam), (std::vector<std::string>{"1020[501,2,0]"}));

  wire.serverSends(tag::Raid_SetDefenceTeam, "");
  w.table()->setContentOffset(w.table()->maxContainerOffset());  // the third slot in sight
  frames(1);
  tap(at(*w.slot(3), "btnOpt", 1));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "raid.uiteamselect");
  // The chooser receives the list of teams and a callback. Calling that callback with the second
  // entry stands in for the player's pick and must send team 2 to position 3.
  const core::Value list = views.opened[0].args.at(0);
  EXPECT_EQ(soldier::num(list.asTable().get(1.0), "dataId"), 1);
  views.opened[0].args.at(1).asCallable().invoke(list.asTable().get(2.0));
  // The trace was not cleared, so the first request is still in front of the new one.
  EXPECT_EQ(sent(tag::Raid_SetDefenceTeam), (std::vector<std::string>{"1020[501,2,0]", "1020[501,3,2]"}));
}

TEST_F(Troops, AllTeamsBusyGreysTheChoice) {
  // Same ids as in SetUp, so these replace the idle records. Status 2 and status 0x100 must both
  // count as busy.
  teamRow(1, 1, 7, 2);
  teamRow(2, 2, 8, 0x100);
  auto& w = wall();
  engine::Node* choose = at(*w.slot(1), "btnOpt", 1);
  EXPECT_TRUE(grey(choose));
  // Grey does not mean disabled: the button still takes the tap and answers with a toast instead
  // of opening the chooser.
  tap(choose);
  EXPECT_TRUE(views.opened.empty());
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"没有空闲的队伍"}));
}

}  // namespace
