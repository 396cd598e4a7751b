// The public-building panel of 青龙城 (101: barracks, wall and lord's
// mansion, 100, 200 and 300 points a level): the list and the selection,
// the detail's effect lines, the cooldown colour at its ceiling, the build's
// refusals, request and three toasts, and the clearing price.

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/views/campaignmap/uiwarcitybuilding.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace warcitytest {
namespace {

using campaignmap::UIWarCityBuilding;
namespace G = campaignmap::LogicGlobalDef;

// Feeds server records for city 101 to the real panel and checks its nodes, toasts, alerts and
// outgoing requests. SetUp gives the city a country, one building record and a wallet; the tests
// then set a cooldown, open the panel, and read it or call its handlers directly. A cooldown is
// stored as a server time, and opening the panel runs frames that move that clock, so tests that
// depend on exact seconds set the cooldown again once the panel is open. The recorders live as
// long as a test, so looping tests clear them before the action they check.
class PublicBuildings : public WarCityMarkers {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarCityMarkers::registerMore(s);
    cost::registerCostModels();
    item::registerItemModels();
    // Recording alerts take the place of real ones, so a test can read the question asked and
    // press its answer.
    s.service<app::Alerts>(alerts);
  }
  void SetUp() override {
    WarCityMarkers::SetUp();
    city(101, {{"countryId", Value(1)}});
    // Only building 1010001 has a record, which leaves the wall to show what the panel does
    // without one.
    push("warPublicBuild",
         {{1, {{"warcityId", Value(101)}, {"tmplId", Value(1010001)}, {"level", Value(2)}, {"exp", Value(50)}}}});
    wallet(5000, 100);
  }
  void wallet(double silver, double gold) {
    push("player",
         {{kPlayer,
           {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}, {"silver", Value(silver)}, {"gold", Value(gold)}}}});
    frame();
  }
  // Takes the seconds left and stores the server time at which they run out; zero or less stores
  // 0, which means no cooldown.
  void cooldown(double left) {
    push("warjoiner", {{1,
                        {{"warPlayerId", Value(kPlayer)},
                         {"countryId", Value(1)},
                         {"buildColdTime", Value(left > 0 ? serverNow() + left : 0.0)}}}});
    frame();
  }
  // The server clock moves on with the frames.
  static double serverNow() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }
  // Gives a null Ref when the created view is not this panel, hence the ASSERT_TRUE(p) in tests
  // before they use it.
  core::Ref<UIWarCityBuilding> open() {
    const Value args[] = {Value(scene_), Value(101.0)};
    core::Ref<app::ViewBase> v = app_->createView(UIWarCityBuilding::kViewName, core::Args(args, 2));
    frames(30);
    return core::Ref<UIWarCityBuilding>(dynamic_cast<UIWarCityBuilding*>(v.get()));
  }
  // An empty result also covers a node that carries no rich text, so comparing with "" would not
  // prove that a line was drawn.
  std::string rich(engine::Node& p, const char* name) {
    app::RichText* r = app::nodebits::richOn(nodeOf(p, name));
    return r ? r->getString() : "";
  }
  testsupport::RecordingAlerts alerts;
};

TEST_F(PublicBuildings, ListAndDetailOfTheSelectedBuilding) {
  cooldown(0);
  auto p = open();
  ASSERT_TRUE(p);
  ASSERT_EQ(p->builds.size(), 3u);
  EXPECT_EQ(p->selected, 1);
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_ReqPublicBuild).back(), "1300[101]");
  EXPECT_EQ(textOf(nodeOf(*p, "lbBuildName")), "兵营 Lv.2");
  EXPECT_EQ(textOf(nodeOf(*p, "lbExp")), "建设度 50/200");
  // 50 of the 200 points that level 2 needs is 25 percent.
  EXPECT_EQ(percentOf(nodeOf(*p, "pgExp")), 25);
  EXPECT_EQ(rich(*p, "lbDesc"), "守军数量：+2<font color='#23EC39'> → +3</font>");
  EXPECT_TRUE(nodeOf(*p, "lyNextDesc")->isVisible());
  EXPECT_EQ(rich(*p, "lbNextDesc"), "守军数量：+3");
  EXPECT_FALSE(nodeOf(*p, "cdTimeBg")->isVisible());
  // The wall, without a record: level 1 and no points.
  p->select(2);
  EXPECT_EQ(textOf(nodeOf(*p, "lbBuildName")), "城墙 Lv.1");
  EXPECT_EQ(textOf(nodeOf(*p, "lbExp")), "建设度 0/100");
  // At the last level the next line goes.
  push("warPublicBuild", {{1, {{"warcityId", Value(101)}, {"tmplId", Value(1010001)}, {"level", Value(3)}}}});
  frame();
  p->select(1);
  EXPECT_FALSE(nodeOf(*p, "lyNextDesc")->isVisible());
  EXPECT_EQ(textOf(nodeOf(*p, "lbBuildName")), "兵营 Lv.3");
}

// The contribution comes through the "warDevotePlayer" schema: a field it
// lacked never reached the label.
TEST_F(PublicBuildings, ContributionFollowsTheCitysDevoteRecord) {
  cooldown(0);
  auto p = open();
  ASSERT_TRUE(p);
  EXPECT_EQ(textOf(nodeOf(*p, "lbCityDevote")), "本城贡献：0") << "no record";
  push("warDevotePlayer",
       {{7, {{"warcityId", Value(101)}, {"cityPlayerId", Value(kPlayer)}, {"cityDevote", Value(120)}}}});
  frame();
  EXPECT_EQ(textOf(nodeOf(*p, "lbCityDevote")), "本城贡献：120");
  // The same record id 7 as before, so this is a change to a known record while the panel stays
  // open.
  push("warDevotePlayer",
       {{7, {{"warcityId", Value(101)}, {"cityPlayerId", Value(kPlayer)}, {"cityDevote", Value(135)}}}});
  frame();
  EXPECT_EQ(textOf(nodeOf(*p, "lbCityDevote")), "本城贡献：135");
}

TEST_F(PublicBuildings, BuildRefusalsRequestAndItsToasts) {
  struct Case {
    double cooldown, silver;
    const char* toast;  // the refusal's, or none when it sends
    bool red;
  };
  // The first two rows sit on both sides of the cooldown ceiling: exactly at it the build is
  // refused, one second below it still goes out. The last two do the same for the price, where 999
  // silver falls short and 1000 is enough.
  const Case cases[] = {
      {G::War_Citybuild_MaxColdTime, 5000, "建造冷却中", true},
      {G::War_Citybuild_MaxColdTime - 1, 5000, nullptr, false},
      {0, 999, nullptr, false},  // the silver's shortfall feedback, nothing sent
      {0, 1000, nullptr, false},
  };
  for (const Case& c : cases) {
    // The panel opens without a cooldown; the case's own one follows after open(), as a value set
    // before would have lost time and the row exactly at the ceiling would fall below it.
    cooldown(0);
    wallet(c.silver, 100);
    auto p = open();
    cooldown(c.cooldown);  // after the popup's frames: the clock stands
    auto* label = dynamic_cast<engine::ui::Text*>(nodeOf(*p, "lbCdTime"));
    ASSERT_TRUE(label);
    if (c.cooldown > 0) {
      // Red at the ceiling, else the layout's grey.
      EXPECT_EQ(label->getTextColor().r, c.red ? 255 : 200) << c.cooldown;
      EXPECT_EQ(label->getTextColor().g, c.red ? 0 : 200) << c.cooldown;
    }
    wire.trace.clear();
    toasts.shown.clear();
    p->onBuild();
    // A row without a toast need not send: the 999 silver row has neither a refusal toast nor a
    // request, so the silver is compared as well.
    const bool sends = !c.toast && c.silver >= G::War_Upgradebuild_CostSilver;
    EXPECT_EQ(
        wire.sent(native::MSG_TAG::War_UpgradeCityBuilding),
        sends ? std::vector<std::string>{std::to_string(native::MSG_TAG::War_UpgradeCityBuilding) + "[501,101,1010001]"}
              : std::vector<std::string>{})
        << c.cooldown << " " << c.silver;
    if (c.toast) {
      ASSERT_FALSE(toasts.shown.empty());
      EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string(c.toast), false));
    }
    if (sends) {
      // Handled after the panel closed too.
      p->removeFromParent(true);
      toasts.shown.clear();
      // An empty text is the reply for success. The toasts must come although the panel has left
      // the scene, so they can't depend on its nodes.
      wire.serverSends(native::MSG_TAG::War_UpgradeCityBuilding, "");
      frame();
      // Exactly three, in this order: building points, city contribution, country contribution.
      ASSERT_EQ(toasts.shown.size(), 3u);
      EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("建设度+10"), true));
      EXPECT_EQ(toasts.shown[1], std::make_pair(std::string("本城贡献+10"), true));
      EXPECT_EQ(toasts.shown[2], std::make_pair(std::string("国家贡献+5"), true));
    }
    app::MessageDelegate::resetAll();
  }
}

TEST_F(PublicBuildings, ClearingAsksThePriceExceptWithoutCooldown) {
  struct Case {
    double cooldown;
    const char* asked;  // the price asked, or none when it sends at once
  };
  // The price goes up by one with each started span of War_Upgradebuild_ClearColdtime seconds: 1
  // second left costs 1, a full span and one second costs 2.
  const Case cases[] = {{1, "1"}, {G::War_Upgradebuild_ClearColdtime + 1, "2"}, {0, nullptr}};
  for (const Case& c : cases) {
    cooldown(0);
    auto p = open();
    cooldown(c.cooldown);  // after the popup's frames: the clock stands
    alerts.shown.clear();
    wire.trace.clear();
    p->onClearCd();
    if (!c.asked) {
      EXPECT_TRUE(alerts.shown.empty());
      // With no cooldown left the request still goes out, just without a question first.
      EXPECT_EQ(wire.sent(native::MSG_TAG::War_ClearBuildCd), std::vector<std::string>{"1304[501]"});
    } else {
      ASSERT_EQ(alerts.shown.size(), 1u) << c.cooldown;
      EXPECT_EQ(alerts.shown[0].text, std::string("您确定要花费") + c.asked + "钻石来清除冷却吗？");
      // Nothing may be sent while the question is open; the request follows only from the
      // confirming press below.
      EXPECT_TRUE(wire.sent(native::MSG_TAG::War_ClearBuildCd).empty());
      alerts.shown[0].press(true);
      EXPECT_EQ(wire.sent(native::MSG_TAG::War_ClearBuildCd), std::vector<std::string>{"1304[501]"});
    }
    // No case here gets a reply to its request, so the delegate is reset before the next one opens
    // its panel.
    app::MessageDelegate::resetAll();
    p->removeFromParent(true);
  }
}

TEST_F(PublicBuildings, ACityWithoutPublicBuildingsSelectsNothingAndSendsNothing) {
  // The only building left has ispublic = 0, so the list comes out empty. The table must be
  // replaced before open() reads it.
  file("config/war/citybuild/101", "{{tmplid = 10101, buildtype = 3, paramtype = 1, ispublic = 0, name = \"农田\"}}");
  // With a cooldown running, onClearCd would normally ask for a price, so the empty alerts below
  // show that having no selection stops it earlier.
  cooldown(100);
  auto p = open();
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->builds.empty());
  EXPECT_EQ(p->selected, 0);
  EXPECT_FALSE(nodeOf(*p, "ndDetail")->isVisible());
  wire.trace.clear();
  p->onBuild();
  p->onClearCd();
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_UpgradeCityBuilding).empty());
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_ClearBuildCd).empty());
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(PublicBuildings, PictureInCooldown) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Thirty seconds above the ceiling leave room for the frames run before the shot, so the picture
  // still shows the blocked state.
  cooldown(G::War_Citybuild_MaxColdTime + 30);
  auto p = open();
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "public_buildings_cooldown.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *nodeOf(*p, "cdTimeBg")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *nodeOf(*p, "lyList")));
}

}  // namespace
}  // namespace warcitytest
