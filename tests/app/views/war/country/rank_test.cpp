// The ranking tab: every country by force then record id in cells 227
// wide, the flag and rank background of each, the player's country devote,
// and a reused cell drawing a level without template.

#include <gtest/gtest.h>

#include "app/controls/component/portraitutil.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/war/country/uicountryrank.hpp"
#include "tests/app/views/war/country/exchange_fixture.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountryRank;
using war::country::UICountryRankNode;

// Pushes war records into the fixture, builds the ranking tab or one of its cells, and reads the
// drawn texts, icons and positions back through the bound nodes. Two tests fill the country table
// before making the tab, then look at its cells by zero-based index or at the devote line under
// them. The last test uses no table at all: it hands one cell two rows in turn to see what a
// reused cell keeps.
class RankTab : public ExchangeViews {
 protected:
  UICountryRank& tab() { return make<UICountryRank>(UICountryRank::kViewName); }
  void countries() {
    // Countries 1 and 3 tie at force 500, so only the tie rule separates them: the larger record
    // id goes first, and the order becomes 2, 3, 1, 4, 5.
    push("warcountry", {{1, {{"countryId", Value(1)}, {"level", Value(1)}, {"force", Value(500)}}},
                        {2, {{"countryId", Value(2)}, {"level", Value(2)}, {"force", Value(900)}}},
                        {3, {{"countryId", Value(3)}, {"level", Value(1)}, {"force", Value(500)}}},
                        {4, {{"countryId", Value(4)}, {"level", Value(1)}, {"force", Value(20)}}},
                        {5, {{"countryId", Value(5)}, {"level", Value(1)}, {"force", Value(10)}}}});
  }
  static std::string icon(engine::Node* n) { return app::PortraitUtil::PortraitName(n).value_or("<none>"); }
};

TEST_F(RankTab, CountriesByForceThenTheLargerRecordIdInCellsSideBySide) {
  countries();
  UICountryRank& t = tab();
  ASSERT_TRUE(t.table());
  EXPECT_EQ(t.table()->getNumberOfCells(), 5u);
  struct Row {
    std::string rank, name, points, level, background;
  };
  // Ranks 1 to 3 have a background each and rank 4 takes the shared one. The fifth country is
  // covered by the cell count only.
  const std::vector<Row> want = {
      {"1", "白虎国", "势力 900", "公国(2级)", "icon/nation/rank1.png"},
      {"2", "朱雀国", "势力 500", "城邦(1级)", "icon/nation/rank2.png"},
      {"3", "青龙国", "势力 500", "城邦(1级)", "icon/nation/rank3.png"},
      {"4", "黑暗军团", "势力 20", "城邦(1级)", "icon/nation/rankother.png"},
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    UICountryRankNode* cell = cellAt<UICountryRankNode>(t.table(), i);
    ASSERT_TRUE(cell) << i;
    EXPECT_EQ(text(bound(*cell, "lbNationRank")), want[i].rank) << i;
    EXPECT_EQ(text(bound(*cell, "lbNationName")), want[i].name) << i;
    EXPECT_EQ(text(bound(*cell, "lbNationPoints")), want[i].points) << i;
    EXPECT_EQ(text(bound(*cell, "lbNationLv")), want[i].level) << i;
    EXPECT_EQ(icon(bound(*cell, "ndRankBg")), want[i].background) << i;
  }
  engine::ui::TableViewCell* second = t.table()->cellAtIndex(1);
  ASSERT_TRUE(second);
  // Index 0 starts at x 0, so index 1 must sit at exactly one cell width, 227.
  EXPECT_FLOAT_EQ(second->getPosition().x, UICountryRank::kCellWidth) << "cells 227 wide, side by side";
  UICountryRankNode* first = cellAt<UICountryRankNode>(t.table(), 0);
  engine::Node* flag = bound(*first, "ndFlag")->getChildByName("alliance.uiflag");
  ASSERT_TRUE(flag) << "a flag view in ndFlag";
}

TEST_F(RankTab, TheDevoteOnlyWithAWarRecordAndItsTooltip) {
  countries();
  // Built before any joiner record exists, so the label still holds its placeholder; the second
  // tab below is made after the record came.
  UICountryRank& without = tab();
  EXPECT_EQ(text(bound(without, "lbDevote")), "我的国家贡献：{1}") << "the layout text unchanged";
  joiner(1);  // devote 30 + total 70
  UICountryRank& with = tab();
  EXPECT_EQ(text(bound(with, "lbDevote")), "我的国家贡献：100");
  joiner(1);
  // A tab that listened would now show 5 + 5 = 10. The frame after the push gives such a listener
  // its chance to run.
  push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"devote", Value(5)}, {"totalDevote", Value(5)}}}});
  frames(1);
  EXPECT_EQ(text(bound(with, "lbDevote")), "我的国家贡献：100") << "read once: no listening";

  // The tap opens a hint view, so the hint views have to be registered before it.
  app::registerHintViews();
  tap(bound(with, "btDevoteInfo"));
  auto* hint = dynamic_cast<app::HintString*>(scene_->getChildByTag(app::HintBase::kHintTag));
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->placedDirection(), app::HintBase::UP);
  EXPECT_EQ(text(app::nodebits::bound(*hint, "strDesc")), "国家贡献可以通过参与国战攻城、国家互动及活跃度宝箱获得");
}

TEST_F(RankTab, AReusedCellShowsTheLayoutTextForALevelWithoutTemplate) {
  auto& cell = make<UICountryRankNode>(UICountryRankNode::kViewName);
  // The second argument is the rank, which picks the background: the later call passes 5 and gets
  // the shared picture.
  cell.onUpdate(Value(core::Table::map({{Value("countryId"), Value(2)}, {Value("level"), Value(2)}})), 1);
  EXPECT_EQ(text(bound(cell, "lbNationLv")), "公国(2级)");
  // Level 2 was drawn first on purpose: a cell that merely skipped an unknown level would still
  // read "公国(2级)" here.
  cell.onUpdate(Value(core::Table::map({{Value("countryId"), Value(3)}, {Value("level"), Value(99)}})), 5);
  EXPECT_EQ(text(bound(cell, "lbNationLv")), "未定级") << "not the previous country's level";
  EXPECT_EQ(text(bound(cell, "lbNationName")), "朱雀国");
  EXPECT_EQ(icon(bound(cell, "ndRankBg")), "icon/nation/rankother.png");
}

}  // namespace
}  // namespace countryviewtest
