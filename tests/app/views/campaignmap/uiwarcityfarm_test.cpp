// The fief-site marker over sample map 1 (site 10101 of 青龙城, made a coin
// field, levels 1 to 3 at 500, 1000 and 1500 silver, 600 s a period; title
// 1 allows level 3): the level, the upgrade sign, the grey of an unheld
// site, the income bubble on a stepped clock, its red for a full storage,
// taking the income and the one panel a tap opens; and the fief hint.

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/views/campaignmap/hintcityfarm.hpp"
#include "app/views/campaignmap/uiwarcityfarm.hpp"
#include "app/views/campaignmap/upgradeinfo.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/support/allocation_count.hpp"
#include "tests/support/pictures.hpp"

namespace warcitytest {
namespace {

using campaignmap::UIWarCityFarm;

constexpr double kSite = 10101;

// The reward popup: it keeps its list and title.
class BagStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  static inline std::vector<std::vector<Value>> made;
  std::string_view typeName() const override { return "BagStandIn"; }

 protected:
  void onCreate(core::Args a) override {
    made.push_back({a.begin(), a.end()});
    if (auto* parent = dynamic_cast<engine::Node*>(&core::arg(a, 0).asHost()))
      parent->addChild(core::Ref<engine::Node>(this));
  }
};

// The private-building panel: it shows itself over the scene.
class PanelStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  static inline int made = 0;
  std::string_view typeName() const override { return "PanelStandIn"; }

 protected:
  void onCreate(core::Args a) override {
    ++made;
    if (auto* parent = dynamic_cast<engine::Node*>(&core::arg(a, 0).asHost()))
      parent->addChild(core::Ref<engine::Node>(this));
  }
};

class FiefMarkers : public WarCityMarkers {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarCityMarkers::registerMore(s);
    s.view<BagStandIn>("bag.uibagget");
    s.view<PanelStandIn>(UIWarCityFarm::kPanelView);
  }
  void SetUp() override {
    BagStandIn::made.clear();
    PanelStandIn::made = 0;
    WarCityMarkers::SetUp();
    // The sample's fields yield gold, which no storage holds: here they
    // yield coin.
    file("config/war/warbuild/3_1",
         "{{costVal = 500, cyType = 2, buildAmt = 10, buildTime = 600}, {costVal = 1000, cyType = 2, buildAmt = 20, "
         "buildTime = 600}, {costVal = 1500, cyType = 2, buildAmt = 30, buildTime = 600}}");
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(1)}, {"workId", Value(1)}}}});
    wallet(1000, 100);
  }
  void wallet(double silver, double coin) {
    push("player",
         {{kPlayer,
           {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}, {"silver", Value(silver)}, {"coin", Value(coin)}}}});
    frame();
  }
  void held(double level, double freshAgo = 0) {
    push("warPrivateBuild", {{1,
                              {{"warcityId", Value(101)},
                               {"tmplId", Value(kSite)},
                               {"level", Value(level)},
                               {"rewardFreshTime", Value(double(now) - freshAgo)}}}});
    frame();
  }
  // The server deletes the viewer's record of the site.
  void unheld() { erase("warPrivateBuild", {1}); }
  core::Ref<UIWarCityFarm> site(double tmplId = kSite) {
    auto m = make<UIWarCityFarm>(UIWarCityFarm::kViewName);
    const Value config = war().GetWarCitySubTmpl(tmplId);
    m->beforeSetVisible(true);
    host_->markers->addChild(core::Ref<engine::Node>(m.get()));
    m->onUpdate(config);
    m->setPosition(campaignmap::configPoint(config, "pos"));
    frames(2);
    return m;
  }
  bool signShown(UIWarCityFarm& m) { return nodeOf(m, "imgUpLv")->isVisible(); }
  bool bubbleShown(UIWarCityFarm& m) { return m.bubble && m.bubble->isVisible(); }
};

TEST_F(FiefMarkers, UpgradeSignByNextLevelTitleLimitAndSilver) {
  struct Case {
    double level, silver, workId;
    bool sign;
    const char* what;
  };
  // Title 1 allows level 3, title 2 level 2.
  file("config/war/wartitle/1", "{[1] = {privatebuildlvlimit = 3}, [2] = {privatebuildlvlimit = 2}}");
  const Case cases[] = {
      {1, 500, 1, true, "silver just covers the cost"},
      {1, 499, 1, false, "one silver short"},
      {2, 1000, 1, true, "level 2 of 3"},
      {3, 99999, 1, false, "the last level"},
      {2, 99999, 2, false, "at the title's limit"},
      {1, 99999, 2, true, "below the title's limit"},
      {7, 99999, 1, false, "a level above the table"},
  };
  for (const Case& c : cases) {
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(1)}, {"workId", Value(c.workId)}}}});
    wallet(c.silver, 100);
    held(c.level);
    auto m = site();
    EXPECT_EQ(signShown(*m), c.sign) << c.what;
    EXPECT_FALSE(app::ColorUtil::isGray(*m)) << c.what;
    if (c.sign) {
      EXPECT_EQ(nodeOf(*m, "imgUpLv")->getPosition(), engine::Vec2(0, 30)) << "upPos";
    }
  }
}

TEST_F(FiefMarkers, SignFollowsSilverAndAReusedMarkerGoesGreyForAnUnheldSite) {
  wallet(400, 100);
  held(1);
  auto m = site();
  EXPECT_FALSE(signShown(*m));
  wallet(600, 100);  // the listener's check alone
  EXPECT_TRUE(signShown(*m));
  hide(*m);
  unheld();
  host_->markers->addChild(core::Ref<engine::Node>(m.get()));
  m->onUpdate(war().GetWarCitySubTmpl(10102));
  frames(2);
  EXPECT_TRUE(app::ColorUtil::isGray(*m));
  EXPECT_FALSE(signShown(*m));
  EXPECT_FALSE(bubbleShown(*m));
}

TEST_F(FiefMarkers, BubbleAppearsAtThePeriodAndTheMarkerRedrawsEveryThirtySeconds) {
  held(1, 590);
  auto m = site();
  ASSERT_TRUE(m->bubble);
  EXPECT_FALSE(bubbleShown(*m));
  advance(9);
  EXPECT_FALSE(bubbleShown(*m));
  advance(2);
  EXPECT_TRUE(bubbleShown(*m));
  // A held site's record goes: the listener redraws only the sign; the
  // grey waits for the marker's own redraw.
  unheld();
  EXPECT_FALSE(app::ColorUtil::isGray(*m));
  advance(20);
  EXPECT_TRUE(app::ColorUtil::isGray(*m));
  EXPECT_FALSE(bubbleShown(*m));
  // At the top centre of the tap area once the icon is in place.
  engine::Node* tap = nodeOf(*m, "lyIcon");
  EXPECT_FLOAT_EQ(m->bubble->getPosition().y,
                  tap->getPosition().y + tap->getContentSize().height * (1 - tap->getAnchorPoint().y));
  EXPECT_GT(tap->getContentSize().height, 0);
}

// The redraw every thirty seconds makes nothing anew while what the marker
// is drawn from stays (no allocation), and draws it again once that changes.
TEST_F(FiefMarkers, ThePeriodicRedrawWaitsForWhatTheMarkerIsDrawnFromToChange) {
  held(1);
  auto m = site();
  advance(31);
  // Two periods, device and server clocks going on together second by
  // second, the bubble's and the sign's checks in them. The server clock
  // moves on at its own request every five seconds, which allocates (a few
  // news, one more or less by the digits): the redraws fall on those
  // seconds and add nothing to them; the other seconds allocate nothing.
  long long quiet = 0, least = -1, most = 0;
  for (int i = 0; i < 61; ++i) {
    const std::size_t sentBefore = wire.trace.size();
    const long long before = testsupport::allocations();
    ++now;
    frames(60);
    const long long made = testsupport::allocations() - before;
    if (wire.trace.size() == sentBefore) {
      quiet += made;
      continue;
    }
    least = least < 0 ? made : std::min(least, made);
    most = std::max(most, made);
  }
  EXPECT_EQ(quiet, 0);
  EXPECT_LE(most, least + 3) << "a redraw's second against the clock's other requests";
  EXPECT_FALSE(app::ColorUtil::isGray(*m));
  unheld();
  advance(31);
  EXPECT_TRUE(app::ColorUtil::isGray(*m));
}

TEST_F(FiefMarkers, FullStorageTurnsTheBubbleRedAndRefusesTheTap) {
  const std::pair<double, bool> cases[] = {{100, false}, {999999, true}};
  for (const auto& [coin, full] : cases) {
    wallet(0, coin);
    held(1, 600);
    auto m = site();
    ASSERT_TRUE(bubbleShown(*m));
    const engine::Color3B bg = app::nodebits::bound(*m->bubble, "collectBg")->getColor();
    EXPECT_EQ(bg.r, full ? 0xC1 : 255) << coin;
    EXPECT_EQ(bg.g, full ? 0x3B : 255) << coin;
    EXPECT_EQ(m->storageFull(), full);
    wire.trace.clear();
    m->onBubbleTap();
    EXPECT_EQ(wire.sent(native::MSG_TAG::War_TakeCityReward).size(), full ? 0u : 1u) << coin;
    app::MessageDelegate::resetAll();
  }
}

TEST_F(FiefMarkers, TakingListsEveryRisenCurrencyAndAnErrorOnlyToasts) {
  struct Case {
    const char* error;
    double coin, silver;
    std::size_t listed;
  };
  const Case cases[] = {{"", 250, 1000, 1}, {"", 250, 1300, 2}, {"", 100, 1000, 0}, {"收益未到", 250, 1000, 0}};
  for (const Case& c : cases) {
    BagStandIn::made.clear();
    toasts.shown.clear();
    wallet(1000, 100);
    held(1, 700);
    auto m = site();
    wire.trace.clear();
    m->onBubbleTap();
    ASSERT_EQ(wire.sent(native::MSG_TAG::War_TakeCityReward),
              std::vector<std::string>{std::to_string(native::MSG_TAG::War_TakeCityReward) + "[501]"});
    // The changed "player" record comes before the reply.
    wallet(c.silver, c.coin);
    wire.serverSends(native::MSG_TAG::War_TakeCityReward, c.error);
    frame();
    if (*c.error) {
      EXPECT_TRUE(BagStandIn::made.empty());
      ASSERT_FALSE(toasts.shown.empty());
      EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string(c.error), false));
      continue;
    }
    ASSERT_EQ(BagStandIn::made.size(), 1u) << c.coin;
    const std::vector<Value>& args = BagStandIn::made.back();
    EXPECT_EQ(args.at(2).textOr(""), "领地收益");
    EXPECT_TRUE(args.at(3).isBool() && args.at(3).asBool());
    EXPECT_EQ(args.at(1).asTable().length(), c.listed);
    if (c.listed) {
      const Value first = args.at(1).asTable().get(Value(1));
      EXPECT_EQ(app::numberField(first, "param"), 2);  // coin first, in code order
      EXPECT_EQ(app::numberField(first, "amount"), c.coin - 100);
    }
  }
}

TEST_F(FiefMarkers, ATapOpensOnePanelAtATime) {
  held(1);
  auto m = site();
  m->onTouch();
  m->onTouch();
  EXPECT_EQ(PanelStandIn::made, 1);
  ASSERT_TRUE(m->panel);
  m->panel->removeFromParent(true);
  m->onTouch();
  EXPECT_EQ(PanelStandIn::made, 2);
  EXPECT_EQ(host_->openId, 0) << "a marker without a ring never opens";
}

TEST_F(FiefMarkers, HintListsTheHighestLevelsLinesCutBeforeTheNextLevel) {
  struct Case {
    double tmplId, level;
    const char* text;
  };
  const Case cases[] = {
      {kSite, 3, "产出资源：铜钱\n每小时产量：180"},  // 30 a period of 600 s
      {kSite, 2, "产出资源：铜钱\n每小时产量：120"},  // cut before " → 180"
      {10150, 3, "人族攻击加成：+12%"},
      {1010001, 3, "守军数量：+3"},
  };
  for (const Case& c : cases) {
    const Value tmpl = war().GetWarCityBuildingTmpl(Value(c.tmplId), 101.0);
    EXPECT_EQ(campaignmap::fiefHintText(tmpl, c.level), c.text) << c.tmplId << " " << c.level;
  }
}

// Markers at twice the map's size: a coin field with a full storage (red
// bubble), a silver mine ready (white bubble), an upgradable field without
// income yet, an unheld site (grey); the hint of the field beside them.
TEST_F(FiefMarkers, PictureOfTheMarkersAndTheHint) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  wallet(5000, 999999);
  const double t = double(now);
  push("warPrivateBuild", {{1, {{"tmplId", Value(kSite)}, {"level", Value(2)}, {"rewardFreshTime", Value(t - 900)}}},
                           {2, {{"tmplId", Value(10140)}, {"level", Value(1)}, {"rewardFreshTime", Value(t - 900)}}},
                           {3, {{"tmplId", Value(10102)}, {"level", Value(1)}, {"rewardFreshTime", Value(t)}}}});
  frame();
  host_->markers->setScale(2);
  const std::pair<double, engine::Vec2> at[] = {
      {kSite, {60, 180}}, {10140, {170, 180}}, {10102, {60, 60}}, {20101, {170, 60}}};
  std::vector<core::Ref<UIWarCityFarm>> shown;
  for (const auto& [id, p] : at) {
    auto config = core::Table::make();
    war().GetWarCitySubTmpl(kSite).asTable().forEach([&](const Value& k, const Value& v) { config->set(k, v); });
    config->set("tmplid", Value(id));
    auto pos = core::Table::make();
    pos->set("x", Value(p.x));
    pos->set("y", Value(p.y));
    config->set("pos", Value(pos));
    auto m = make<UIWarCityFarm>(UIWarCityFarm::kViewName);
    host_->markers->addChild(core::Ref<engine::Node>(m.get()));
    m->onUpdate(Value(config));
    m->setPosition(p);
    shown.push_back(m);
  }
  frames(4);
  // The bubble stands over the tap area once the icon is in place.
  for (auto& m : shown) m->onUpdate(m->cityConfig);
  const Value args[] = {war().GetWarCityBuildingTmpl(Value(kSite)), Value(3)};
  core::Ref<app::ViewBase> hint = app_->createView(campaignmap::HintCityFarm::kViewName, core::Args(args, 2));
  ASSERT_TRUE(hint);
  dynamic_cast<app::HintBase&>(*hint).ShowHint({620, 420}, app::HintBase::RIGHT);
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "fief_markers.png");
  for (const auto& m : shown) EXPECT_TRUE(testsupport::drawnOver(shot, *m));
  EXPECT_TRUE(bubbleShown(*shown[0]) && bubbleShown(*shown[1]));
  EXPECT_FALSE(bubbleShown(*shown[2]));
  EXPECT_TRUE(signShown(*shown[2]));
  EXPECT_TRUE(app::ColorUtil::isGray(*shown[3]));
  EXPECT_TRUE(testsupport::drawnOver(shot, *hint));
  EXPECT_EQ(dynamic_cast<campaignmap::HintCityFarm&>(*hint).text, "产出资源：铜钱\n每小时产量：180");
  app::RichText* desc = app::nodebits::richOn(app::nodebits::bound(*hint, "lbDesc"));
  ASSERT_TRUE(desc);
  EXPECT_EQ(desc->getString(), "产出资源：铜钱\n每小时产量：180");
}

}  // namespace
}  // namespace warcitytest
