// The monster sweep on an injected server clock and zone: the daily limit,
// the buttons' costs and grey, the preview led by the hero experience, and
// result rows shown 0.5 s apart, tall past four drops.

#include <gtest/gtest.h>

#include "app/controls/message/synctimer.hpp"
#include "app/views/combat/result/uisaodang.hpp"
#include "engine/clock.hpp"
#include "tests/app/views/combat/result/picture_shot.hpp"
#include "tests/app/views/combat/result/result_fixture.hpp"

namespace {

using combatresult::UISaodang;
namespace ft = combat::fieldtest;
namespace tag = native::MSG_TAG;
using core::Value;

// "worldmap.buildingmanager": building 3001 (limit template `param`, 2
// action points a sweep, two drops) and its kill limit of `countLimit`.
struct BuildingsStandIn final : app::ManagerBase {
  using ManagerBase::ManagerBase;
  static inline double param = 7;
  static inline std::optional<double> countLimit = 5;
  std::string_view typeName() const override { return "BuildingsStandIn"; }
  Value call(std::string_view method, core::Args a) override {
    if (method == "GetBuildingTmpl")
      return ft::parse("{id = 3001, name = \"哥布林营地\", param = " + core::formatNumber(param) +
                       ", action = 2, dropList = {{type = 1, param = 2, amount = 300}, {type = 4, param = 9001, amount "
                       "= 1}}}");
    if (method == "GetMapMonsterLimitTmpl")
      return countLimit ? ft::parse("{countLimit = " + core::formatNumber(*countLimit) + "}") : Value();
    return ManagerBase::call(method, a);
  }
};

// "cost.costmgr": action points held.
struct CostStandIn final : app::ManagerBase {
  using ManagerBase::ManagerBase;
  static inline double points = 100;
  std::string_view typeName() const override { return "CostStandIn"; }
  Value call(std::string_view method, core::Args a) override {
    if (method != "CheckCost") return ManagerBase::call(method, a);
    return Value(core::Table::list({Value(core::arg(a, 2).numberOr(0) <= points), Value(points)}));
  }
};

// 2026-03-10 00:05 on the server's clock, eight hours ahead of UTC.
constexpr double kZone = 8 * 3600;
constexpr double kMidnight = 1773100800 - kZone;
constexpr double kNow = kMidnight + 5 * 60;

class Sweep : public resulttest::ResultFixture {
 protected:
  void SetUp() override {
    ResultFixture::SetUp();
    BuildingsStandIn::param = 7;
    BuildingsStandIn::countLimit = 5;
    CostStandIn::points = 100;
    stand_.manager<BuildingsStandIn>(UISaodang::kBuildingKey).manager<CostStandIn>("cost.costmgr");
    engine::setDeviceClock([] { return static_cast<std::int64_t>(kNow); });
    app::SyncTimer::Init();
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::Base_TimeSync);
    m->WriteLLong(static_cast<std::int64_t>(kNow));
    m->WriteLLong(static_cast<std::int64_t>(kZone));
    wire.serverSends(m);
  }
  void TearDown() override {
    for (auto& v : kept_) v->removeFromParent();
    kept_.clear();
    engine::setDeviceClock(nullptr);
    ResultFixture::TearDown();
  }
  UISaodang& open() {
    const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(3001)};
    kept_.push_back(app_->createView(UISaodang::kViewName, core::Args(args, 2)));
    return *dynamic_cast<UISaodang*>(kept_.back().get());
  }
  void used(double count, double when) {
    row("mapMonsterLimit", 1, {{"tmplId", Value(7)}, {"deadCount", Value(count)}, {"refreshTime", Value(when)}});
  }
  void prepared(const std::string& error, double exp) {
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::Map_MonsterSaoDangPrepare);
    m->WriteString(error);
    if (error.empty()) m->WriteNumber(exp);
    wire.serverSends(m);
  }
  // A sweep reply: the drop counts of each sweep, every drop coins of 10 x its place.
  void swept(std::vector<int> drops) {
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::Map_MonsterSaoDang);
    m->WriteString("");
    m->WriteNumber(static_cast<double>(drops.size()));
    for (int n : drops) {
      m->WriteNumber(n);
      for (int d = 1; d <= n; ++d)
        for (double v : {1.0, 2.0, 10.0 * d}) m->WriteNumber(v);
    }
    wire.serverSends(m);
  }
  std::vector<core::Ref<app::ViewBase>> kept_;
  testsupport::StandIns stand_;
};

TEST_F(Sweep, TheDailyLimitCountsOnlyTodaysSweeps) {
  struct Case {
    double param;
    std::optional<double> limit;
    std::optional<std::pair<double, double>> record;  // used, when
    std::optional<double> left;
    std::string text;
    bool grey1, grey2;
  } cases[] = {
      {0, 5, std::nullopt, std::nullopt, "", false, false},
      {7, 5, std::make_pair(3.0, kNow - 60), 2.0, "今日剩余扫荡次数：2/5", false, true},
      {7, 5, std::make_pair(3.0, kMidnight - 60), 5.0, "今日剩余扫荡次数：5/5", false, false},
      {7, 5, std::make_pair(5.0, kNow), 0.0, "今日剩余扫荡次数：0/5", true, true},
      {7, 5, std::make_pair(9.0, kNow), 0.0, "今日剩余扫荡次数：0/5", true, true},
      {7, std::nullopt, std::nullopt, 0.0, "今日剩余扫荡次数：0/0", true, true},
  };
  for (const Case& c : cases) {
    BuildingsStandIn::param = c.param;
    BuildingsStandIn::countLimit = c.limit;
    if (c.record) used(c.record->first, c.record->second);
    UISaodang& s = open();
    EXPECT_EQ(s.leftAmt, c.left) << c.param;
    EXPECT_EQ(visible(at(s, "limit")), c.param > 0);
    if (c.param > 0) {
      EXPECT_EQ(textOf(at(s, "lbLimit")), c.text);
    }
    EXPECT_EQ(s.buttonGrey(1), c.grey1) << c.text;
    EXPECT_EQ(s.buttonGrey(2), c.grey2) << c.text;
    EXPECT_EQ(textOf(at(s, "lbName")), "哥布林营地");
    s.removeFromParent();
  }
}

TEST_F(Sweep, PointsForOneSweepButNotThree) {
  CostStandIn::points = 5;
  BuildingsStandIn::param = 0;
  UISaodang& s = open();
  EXPECT_EQ(textOf(at(s, "lbCost1")), "行动力 2");
  EXPECT_EQ(textOf(at(s, "lbCost2")), "行动力 6");
  EXPECT_FALSE(s.buttonGrey(1));
  EXPECT_TRUE(s.buttonGrey(2));
  s.pressSweep(2);
  EXPECT_TRUE(sent(tag::Map_MonsterSaoDang).empty()) << "a grey button sends nothing";
  s.pressSweep(1);
  EXPECT_EQ(sent(tag::Map_MonsterSaoDang), std::vector<std::string>{"353[3001,1]"});
}

TEST_F(Sweep, ThePreviewLeadsWithHeroExperienceAndAnErrorLeavesItEmpty) {
  UISaodang& s = open();
  EXPECT_EQ(sent(tag::Map_MonsterSaoDangPrepare), std::vector<std::string>{"352[3001]"});
  prepared("", 40);
  const std::vector<drop::Drop> want = {{20, 0, 40}, {1, 2, 300}, {4, 9001, 1}};
  EXPECT_EQ(s.preview(), want);
  EXPECT_EQ(s.heroExp, 40);

  UISaodang& bad = open();
  prepared("err_sweep", 0);
  EXPECT_TRUE(bad.preview().empty());
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("err_sweep"), false));
  EXPECT_FALSE(bad.buttonGrey(1)) << "sweeping still works";
}

TEST_F(Sweep, RowsComeHalfASecondApartAndTallPastFourDrops) {
  BuildingsStandIn::param = 0;
  UISaodang& s = open();
  s.pressSweep(2);
  swept({2, 5, 9});
  EXPECT_FALSE(visible(at(s, "ndRule")));
  EXPECT_TRUE(visible(at(s, "lyRewardList")));
  ASSERT_EQ(s.rows().size(), 1u) << "the first at once";
  EXPECT_TRUE(s.buttonGrey(1)) << "grey while rows are queued";
  frames(29, 1.0f / 60);
  EXPECT_EQ(s.rows().size(), 1u);
  frames(2, 1.0f / 60);
  EXPECT_EQ(s.rows().size(), 2u) << "the next 0.5 s later";
  frames(31, 1.0f / 60);
  ASSERT_EQ(s.rows().size(), 3u);
  EXPECT_FALSE(s.buttonGrey(1)) << "enabled once the last row shows";
  EXPECT_EQ(textOf(at(*s.rows()[2], "lbTitle")), "第3次扫荡");
  EXPECT_EQ(s.rows()[0]->height(), 101);
  EXPECT_EQ(s.rows()[1]->height(), 161);
  // Five drops: drops 1-4 upstairs, drop 5 in the first lower slot.
  engine::Node& five = *s.rows()[1];
  EXPECT_TRUE(visible(at(five, "lyRwd", 1)));
  EXPECT_FALSE(visible(at(five, "lyRwd", 2)));
  EXPECT_TRUE(visible(at(five, "lyRwd", 8)));
  EXPECT_EQ(textOf(at(*at(five, "lyRwd", 1), "lbAmt")), "50");
  EXPECT_EQ(textOf(at(*at(five, "lyRwd", 5), "lbAmt")), "10");
  for (int k = 1; k <= 8; ++k) EXPECT_TRUE(visible(at(*s.rows()[2], "lyRwd", k))) << "nine drops show eight";
  frames(40, 1.0f / 60);
  s.pressSweep(1);
  swept({1});
  ASSERT_EQ(s.rows().size(), 4u);
  EXPECT_EQ(textOf(at(*s.rows()[3], "lbTitle")), "第4次扫荡");
}

TEST_F(Sweep, APictureOfThePreviewAndThreeRows) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  used(1, kNow - 60);
  UISaodang& s = open();
  s.setPosition(engine::Vec2(568, 320));
  prepared("", 40);
  s.pressSweep(1);
  swept({3, 6});
  frames(70);
  resulttest::shootPicture(made, "sweep_rows.png");
  EXPECT_EQ(s.rows().size(), 2u);
}

}  // namespace
