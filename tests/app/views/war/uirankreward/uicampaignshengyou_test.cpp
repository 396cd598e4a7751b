/*
 * Opens a window of two tabs and checks which tab the start argument picks, what the rows of each
 * page show and where the marker of the player's country stands. Tab 1 is the ranking under ndRank
 * and tab 2 the rewards under ndReward. Only the selected tab has a page, so page() is null for
 * the other, and a tap on a tab drops one page and makes the next. Tests that open several windows
 * in a row close each and run frames before the next, since they share one app and scene.
 */
#include "app/views/war/uirankreward/uicampaignshengyou.hpp"

#include <gtest/gtest.h>

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/war/uirankreward/registration.hpp"
#include "engine/ui/table_view.hpp"
#include "tests/app/views/war/activity_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace activitytest;
using namespace war::rankreward;

class ShengYou : public ActivityViews {
 protected:
  void registerWindows(testsupport::StandIns&) override { registerRankRewardViews(); }
  UICampaignShengYou& window(std::vector<Value> start) {
    return open<UICampaignShengYou>(UICampaignShengYou::kViewName, std::move(start));
  }
  // A list cell is a plain wrapper with the row's view as a direct child, so the search goes one
  // level down by type. It throws where a pointer could be null, which fails the test at once and
  // lets callers use a reference.
  template <class Cell>
  static Cell& cell(app::UtilTableView& list, int i) {
    engine::Node* c = list.cellAtIndex(static_cast<std::size_t>(i));
    if (!c) throw std::runtime_error("no cell");
    for (const auto& child : c->getChildren())
      if (auto* v = dynamic_cast<Cell*>(child.get())) return *v;
    throw std::runtime_error("no cell view");
  }
};

TEST_F(ShengYou, TheStartTabChoosesRewardsOnlyFor2) {
  struct Case {
    const char* what;
    std::vector<Value> start;
    int tab;
  };
  // 2 alone leads to the rewards; 3 and a missing argument both fall back to tab 1.
  for (const Case& c : std::vector<Case>{{"2", {Value(2)}, 2}, {"3", {Value(3)}, 1}, {"none", {}, 1}}) {
    SCOPED_TRACE(c.what);
    UICampaignShengYou& w = window(c.start);
    EXPECT_EQ(w.selectedTab(), c.tab);
    EXPECT_EQ(shown(bound(w, "ndRank")), c.tab == 1);
    EXPECT_EQ(shown(bound(w, "ndReward")), c.tab == 2);
    EXPECT_NE(w.page(c.tab), nullptr);
    // 3 minus the tab gives the other one: 3 - 1 = 2 and 3 - 2 = 1.
    EXPECT_EQ(w.page(3 - c.tab), nullptr);
    app::SecondaryView::CloseAll();
    frames(30);
  }
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_LostCityRank).empty());
}

TEST_F(ShengYou, TheRewardTabShowsMedalsOneToThreeThenBadges) {
  UICampaignShengYou& w = window({Value(2)});
  frames(2);
  // A cast to a reference throws on the wrong page type, so no null check follows.
  auto& page = dynamic_cast<UICampaignShengYouJiangLi&>(*w.page(2));
  app::UtilTableView& list = *page.list();
  ASSERT_EQ(list.cellDataAry.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    auto& row = cell<UICampaignShengYouJiangLiNode>(list, i);
    // Row 0 shows medal 1 alone, row 2 medal 3 alone, and rows 3 and 4 none. The badge is another
    // node, imgrank in small letters, and reads 第4名 for row 3.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(shown(bound(row, "imgRank", k)), k == i + 1) << k;
    EXPECT_EQ(shown(bound(row, "imgrank")), i >= 3);
    if (i >= 3) {
      EXPECT_EQ(text(bound(row, "ranktext")), "第" + std::to_string(i + 1) + "名");
    }
  }
}

TEST_F(ShengYou, TheRankingTabNumbersFiveRowsAndTabsAreMadeOnSelect) {
  UICampaignShengYou& w = window({});
  frames(2);
  auto& page = dynamic_cast<UICampaignShengYouPaiming&>(*w.page(1));
  app::UtilTableView& list = *page.list();
  ASSERT_EQ(list.cellDataAry.size(), 5u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(text(bound(cell<UICampaignShengYouPaiMingNode>(list, i), "rank")), std::to_string(i + 1));

  testsupport::tapMiddle(*bound(w, "btTab", 2));
  frames(1);
  // The page left behind is gone and not just hidden, so coming back to tab 1 has to make it anew.
  EXPECT_EQ(w.page(1), nullptr);
  EXPECT_FALSE(shown(bound(w, "ndRank")));
  EXPECT_TRUE(bound(w, "ndRank")->getChildren().empty()) << "the deselected tab's view is removed";
  EXPECT_TRUE(shown(bound(w, "ndReward")));
  testsupport::tapMiddle(*bound(w, "btTab", 1));
  frames(1);
  EXPECT_NE(w.page(1), nullptr);
  EXPECT_EQ(w.page(2), nullptr);
}

TEST_F(ShengYou, TheOwnMarkerFollowsTheOwnFlagOrStaysAsLaidOut) {
  struct Case {
    const char* what;
    double country;  // 0: no war record
    bool moves;
  };
  for (const Case& c :
       std::vector<Case>{{"country 2", 2, true}, {"no flag for 9", 9, false}, {"no record", 0, false}}) {
    SCOPED_TRACE(c.what);
    // Without this the row with no record would still find country 9 from the row before.
    data().DeletePlayerDataAll("dsplayerinfo");
    if (c.country > 0)
      push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(c.country)}}}});
    UICampaignShengYou& w = window({});
    auto& page = *w.page(1);
    const engine::Vec2 at = bound(page, "selfcounty")->getPosition();
    if (c.moves) {
      // The marker is placed from the flag node of the same number, 25 to the right and 40 up.
      // Country 9 has no such node, so the marker keeps its place.
      const engine::Vec2 flag = bound(page, "ndFlag", c.country)->getPosition();
      EXPECT_FLOAT_EQ(at.x, flag.x + 25);
      EXPECT_FLOAT_EQ(at.y, flag.y + 40);
    } else {
      // The layout's place for it.
      EXPECT_FLOAT_EQ(at.x, 165);
    }
    // Checked in each row, as the flag cards do not depend on the player's record.
    ASSERT_FALSE(bound(page, "ndFlag", 1)->getChildren().empty()) << "each flag node holds its flag card";
    EXPECT_NE(bound(*bound(page, "ndFlag", 1)->getChildren().front(), "lySel"), nullptr);
    app::SecondaryView::CloseAll();
    frames(30);
  }
}

TEST_F(ShengYou, PicturesOfBothTabs) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  UICampaignShengYou& w = window({});
  frames(30);
  const engine::render::Image ranking = testsupport::shootPicture(made, "shengyou_ranking.png");
  EXPECT_TRUE(testsupport::drawnOver(ranking, w));
  // The same window is reused, so the second picture also goes through a real change of tab.
  testsupport::tapMiddle(*bound(w, "btTab", 2));
  frames(30);
  const engine::render::Image rewards = testsupport::shootPicture(made, "shengyou_rewards.png");
  EXPECT_TRUE(testsupport::drawnOver(rewards, w));
}

}  // namespace
