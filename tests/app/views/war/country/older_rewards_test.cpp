// The older window's country ranking, the noble title rewards and the
// season reward notice: cards in ranking order 270 wide with their rank
// backgrounds, the player's title card green and the others blue, reward
// slots for currencies and items of the season level only, and the season
// and end time the notice shows.

#include <gtest/gtest.h>

#include <cmath>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/message/errorreport.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/views/war/country/uicountryrank.hpp"
#include "app/views/war/country/uiwarcountryreward.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "tests/app/views/war/country/older_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/undated_lines.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountryRankNode;
using war::country::UINationMainReward;
using war::country::UIWarCountryRank;
using war::country::UIWarCountryReward;
using war::country::UIWarCountryRewardNode;

class OlderRewards : public OlderViews {
 protected:
  UIWarCountryReward& rewards(double level, double own, double seasonLevel = 1) {
    return make<UIWarCountryReward>(UIWarCountryReward::kViewName,
                                    {Value(scene_), war().GetCountryWorkTmpl(level), Value(own), Value(seasonLevel),
                                     Value("dropId"), Value("dropList")});
  }
  static std::tuple<int, int, int> tintOf(engine::Node* n) {
    const engine::Color3B c = n ? n->getColor() : engine::Color3B{};
    return {c.r, c.g, c.b};
  }
  // The amounts the shown slots draw.
  static std::vector<std::string> slotAmounts(UIWarCountryRewardNode& card) {
    std::vector<std::string> out;
    for (engine::Node* slot : app::nodebits::boundList(card, "nodeRwd"))
      if (slot->isVisible()) out.push_back(text(slot->getChildByName(cost::CostMgr::kValueSlot)));
    return out;
  }
};

constexpr std::tuple<int, int, int> kBlue{0x05, 0xC3, 0xFF}, kGreen{0x21, 0xBB, 0x21};

TEST_F(OlderRewards, TheRankingCardsInOrderWithTheirBackgrounds) {
  countries({{1, 2, 500, 101}, {2, 1, 900, 201}, {3, 1, 500, 301}, {4, 1, 20, 0}, {5, 1, 10, 0}});
  UIWarCountryRank& t = make<UIWarCountryRank>(UIWarCountryRank::kViewName);
  ASSERT_TRUE(t.table());
  ASSERT_EQ(t.table()->getNumberOfCells(), 5u);
  const std::vector<std::tuple<std::string, std::string, std::string>> want = {
      {"1", "白虎国", "icon/nation/rank1.png"},
      {"2", "朱雀国", "icon/nation/rank2.png"},  // equal force: the larger record id first
      {"3", "青龙国", "icon/nation/rank3.png"},
      {"4", "黑暗军团", "icon/nation/rankother.png"}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    auto* card = cellAt<UICountryRankNode>(t.table(), i);
    ASSERT_TRUE(card) << i;
    EXPECT_EQ(text(bound(*card, "lbNationRank")), std::get<0>(want[i])) << i;
    EXPECT_EQ(text(bound(*card, "lbNationName")), std::get<1>(want[i])) << i;
    EXPECT_EQ(app::PortraitUtil::PortraitName(bound(*card, "ndRankBg")).value_or(""), std::get<2>(want[i])) << i;
  }
  EXPECT_FLOAT_EQ(t.table()->cellAtIndex(1)->getPosition().x, 270) << "cells 270 wide";
  EXPECT_FALSE(shown(bound(t, "lbDevote"))) << "the panel tab's devote line is not this page's";
}

TEST_F(OlderRewards, ThePlayersTitleCardIsGreen) {
  struct Case {
    std::string what;
    double level, own;
    std::vector<std::tuple<int, int, int>> tints;
  };
  const std::vector<Case> cases = {
      {"title 1", 2, 1, {kGreen, kBlue, kBlue}},
      {"the commoners' title (or not a member)", 2, 3, {kBlue, kBlue, kGreen}},
      {"a number past the list", 2, 7, {kBlue, kBlue, kBlue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIWarCountryReward& d = rewards(c.level, c.own);
    ASSERT_EQ(d.table()->getNumberOfCells(), c.tints.size());
    for (std::size_t i = 0; i < c.tints.size(); ++i) {
      auto* card = cellAt<UIWarCountryRewardNode>(d.table(), i);
      ASSERT_TRUE(card) << i;
      EXPECT_EQ(tintOf(bound(*card, "imageBG")), c.tints[i]) << i;
    }
    EXPECT_EQ(text(bound(*cellAt<UIWarCountryRewardNode>(d.table(), 0), "labelRank")), "子爵");
    EXPECT_FLOAT_EQ(d.table()->cellAtIndex(1)->getPosition().x, 270) << "cards 270 wide";
  }
}

TEST_F(OlderRewards, RewardSlotsShowCurrenciesAndItemsOfTheSeasonLevel) {
  struct Case {
    std::string what;
    double seasonLevel;
    std::size_t card;
    std::vector<std::string> amounts;
  };
  // Level 3: 伯爵 has four rewards for three slots; 子爵 has one of type 9
  // between a currency and an item; 男爵 has rewards for season level 2 only.
  const std::vector<Case> cases = {
      {"more rewards than slots", 1, 0, {"500", "x3", "50"}},
      {"a type neither currency nor item", 1, 1, {"300", "x1"}},
      {"no rewards at this season level", 1, 2, {}},
      {"rewards at the other season level", 2, 2, {"200"}},
      {"fewer rewards than slots", 1, 3, {"30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIWarCountryReward& d = rewards(3, 4, c.seasonLevel);
    auto* card = cellAt<UIWarCountryRewardNode>(d.table(), c.card);
    ASSERT_TRUE(card);
    EXPECT_EQ(slotAmounts(*card), c.amounts);
  }
  // The player holds none of it: the amounts are not compared with a balance.
  UIWarCountryReward& d = rewards(3, 4);
  engine::Node* slot = bound(*cellAt<UIWarCountryRewardNode>(d.table(), 0), "nodeRwd", 1);
  const engine::Color3B c = colour(slot->getChildByName(cost::CostMgr::kValueSlot));
  EXPECT_EQ(std::make_tuple(c.r, c.g, c.b), std::make_tuple(255, 255, 255));
}

TEST_F(OlderRewards, ACardWithoutTitleAndALevelWithoutTitleList) {
  auto& card = make<UIWarCountryRewardNode>(UIWarCountryRewardNode::kViewName);
  card.onUpdate(war().GetCountryWorkTmpl(2).asTable().get("work").asTable().get(1.0), true, 1, "dropId", "dropList");
  EXPECT_EQ(tintOf(bound(card, "imageBG")), kGreen);
  card.onUpdate(Value(), true, 1, "dropId", "dropList");
  EXPECT_FALSE(shown(bound(card, "labelRank")));
  EXPECT_EQ(tintOf(bound(card, "imageBG")), kBlue);
  EXPECT_TRUE(slotAmounts(card).empty());
  UIWarCountryReward& d = rewards(4, 1);  // `work` is a number
  EXPECT_EQ(d.table()->getNumberOfCells(), 0u);
  tap(bound(d, "btClose"));
  frames(30);
  EXPECT_FALSE(d.getParent());
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST_F(OlderRewards, TheSeasonNoticeShowsTheSeasonAndItsEnd) {
  struct Case {
    double season, start, seasonTime;
    std::string name;
  };
  const std::vector<Case> cases = {
      {3, kNoon - 60, kNoon, "第3赛季"},       // running
      {3, kNoon - 60, kNoon - 60, "第3赛季"},  // running from its start
      {3, kNoon, kNoon - 60, "第2赛季"},       // between seasons
      {1, kNoon, kNoon - 60, "第1赛季"},
  };
  // 2018-03-05 08:04:09 in the server's zone (UTC+8).
  wire.serverClockAt(now, 8 * 3600);
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    season(c.season, c.start, c.seasonTime, 1520208249);
    UINationMainReward& n = make<UINationMainReward>(UINationMainReward::kViewName, {Value(scene_)});
    EXPECT_EQ(text(bound(n, "skName")), c.name);
    EXPECT_EQ(text(bound(n, "lbEndTime")), "结束时间：2018-03-05  08:04:09");
  }
}

// An end the calendar cannot date leaves the label as laid out and says so
// once, as information: with the client's error road installed the notice
// still opens and the session goes on.
TEST_F(OlderRewards, AnEndWithoutADateKeepsTheLabelsTextAndTheSession) {
  int disconnects = 0;
  app::installErrorReporting();
  app::setDisconnectHook([&] { ++disconnects; });
  wire.serverClockAt(now, 8 * 3600);
  frames(1);
  for (double end : {std::nan(""), 1e300, -1e300}) {
    SCOPED_TRACE(end);
    season(3, kNoon - 60, kNoon, end);
    UINationMainReward& n = make<UINationMainReward>(UINationMainReward::kViewName, {Value(scene_)});
    EXPECT_EQ(text(bound(n, "skName")), "第3赛季");
    EXPECT_EQ(text(bound(n, "lbEndTime")), "结束时间：{1}") << "the layout's own text";
    EXPECT_TRUE(testsupport::loggedInfo("[nation] the season's end time " + core::formatNumber(end) + " has no date"));
    EXPECT_EQ(testsupport::takeUndatedLines(), 1u);
  }
  frames(90);
  EXPECT_EQ(disconnects, 0);
  app::uninstallErrorReporting();
  core::setErrorHook(nullptr);
  app::setDisconnectHook(nullptr);
}

}  // namespace
}  // namespace countryviewtest
