// The fief panel of 青龙城 (101, the capital of the viewer's country 1, a
// level-3 city asking 300 contribution; four fief sites): the
// site slots, the contribution row, the status by its cases in order, the
// fief button opening a fief or, held, giving it up for its compensation.

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/views/campaignmap/uiwarcitypower.hpp"
#include "core/format.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace warcitytest {
namespace {

using campaignmap::UIWarCityPower;

// Fixture for the fief panel: it sets up the city, pushes the viewer's records and then opens the
// panel, so each test chooses its state with `viewer()` before `open()`. Taps are judged by the
// messages in `wire`, the toasts and the recorded alerts.
class FiefPanel : public WarCityMarkers {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarCityMarkers::registerMore(s);
    // Recording the alerts lets a test read the question and press its answer itself; the
    // giving-up test depends on this.
    s.service<app::Alerts>(alerts);
  }
  void SetUp() override {
    WarCityMarkers::SetUp();
    city(101, {{"countryId", Value(1)}});
  }
  // The viewer's war record; his fiefs by city.
  void viewer(double devote, double coldTime = 0, std::vector<double> fiefs = {}) {
    // The contribution is split over two fields, and the panel shows their sum: `viewer(299)`
    // pushes 199 and 100, and the row reads 299/300.
    push("warjoiner", {{1,
                        {{"warPlayerId", Value(kPlayer)},
                         {"countryId", Value(1)},
                         {"workId", Value(1)},
                         {"devote", Value(devote - 100)},
                         {"totalDevote", Value(100)},
                         {"occupyColdTime", Value(coldTime)}}}});
    std::vector<std::pair<double, Fields>> rows;
    for (double c : fiefs) rows.push_back({c, {{"cityId", Value(c)}}});
    // An empty list pushes nothing, so fiefs from an earlier call stay in the data. A test that
    // loops over cases has to erase them itself.
    if (!rows.empty()) push("warplyPowerCity", rows);
    frame();
  }
  // The returned reference keeps the panel readable after it has closed, which the checks on
  // `getParent()` need. It is null if the view created is of another type.
  core::Ref<UIWarCityPower> open() {
    const Value args[] = {Value(scene_), Value(101.0)};
    core::Ref<app::ViewBase> v = app_->createView(UIWarCityPower::kViewName, core::Args(args, 2));
    frames(30);
    return core::Ref<UIWarCityPower>(dynamic_cast<UIWarCityPower*>(v.get()));
  }
  void tap(UIWarCityPower& p) {
    testsupport::tapMiddle(*nodeOf(p, "btBePower"));
    frame();
  }
  std::vector<std::string> becomes() const { return wire.sent(native::MSG_TAG::War_BeCityPower); }
  testsupport::RecordingAlerts alerts;
};

TEST_F(FiefPanel, SitesAndTheContributionRow) {
  // Both sides of the limit: exactly 300 is enough, 299 is not.
  const std::pair<double, bool> cases[] = {{300, true}, {299, false}};
  for (const auto& [devote, met] : cases) {
    viewer(devote);
    auto p = open();
    ASSERT_TRUE(p);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(app::nodebits::bound(*p, "lyFarm", i)->isVisible()) << i;
    EXPECT_EQ(textOf(nodeOf(*app::nodebits::bound(*p, "lyFarm", 1), "lbName")), "农田");
    EXPECT_EQ(textOf(nodeOf(*app::nodebits::bound(*p, "lyFarm", 4), "lbName")), "神殿");
    engine::Node* row = app::nodebits::bound(*p, "ndCond", 1);
    EXPECT_EQ(textOf(nodeOf(*row, "lbVal")), core::formatNumber(devote) + "/300");
    EXPECT_EQ(shown(*row, "lbMatch"), met);
    EXPECT_EQ(shown(*row, "btHint"), !met);
    EXPECT_TRUE(shown(*app::nodebits::bound(*p, "ndCond", 4), "lbMatch")) << "the capital itself";
    EXPECT_EQ(p->canBePower, met);
    // The trace is not cleared between the passes, so `back()` picks the request sent by this
    // opening.
    EXPECT_EQ(wire.sent(native::MSG_TAG::War_ReqPublicBuild).back(), "1300[101]");
    p->removeFromParent(true);
    app::MessageDelegate::resetAll();
  }
}

TEST_F(FiefPanel, StatusCasesInOrderAndWhatTheButtonSends) {
  // The first three cases have one obstacle each: a cooldown of 60 s, a fief held in 201, or a
  // contribution one short of 300. The last has none. The last two show the same status line, so
  // only the grey button and the message tell them apart.
  struct Case {
    double devote, coldAfter;
    std::vector<double> fiefs;
    const char* status;  // the one status line shown, or none when held
    bool grey, sends;
  };
  const Case cases[] = {
      {300, 60, {}, "lbStaCd", true, false},
      {300, 0, {201}, "lbStaFull", true, false},  // the title's one fief is held elsewhere
      {299, 0, {}, "lbStaNor", true, false},
      {300, 0, {}, "lbStaNor", false, true},
  };
  for (const Case& c : cases) {
    // `viewer()` with no fiefs removes none, so without this the fief in 201 would still fill the
    // title's one place in the two cases after it.
    erase("warplyPowerCity", {201});
    // `coldAfter` counts seconds from now while the record holds a point in time; 0 stays 0 and
    // means no cooldown.
    viewer(c.devote, c.coldAfter ? double(now) + c.coldAfter : 0, c.fiefs);
    auto p = open();
    for (const char* name : {"lbStaCd", "lbStaFull", "lbStaNor"})
      EXPECT_EQ(shown(*p, name), std::string(name) == c.status) << c.status << " " << name;
    EXPECT_EQ(textOf(nodeOf(*p, "btBePowerTitle")), "开辟封地");
    EXPECT_EQ(app::ColorUtil::isGray(*nodeOf(*p, "btBePower")), c.grey) << c.status;
    // Drops what was sent before the tap, including the last pass's messages, so `becomes()`
    // reports this tap alone.
    wire.trace.clear();
    tap(*p);
    EXPECT_EQ(becomes(), c.sends ? std::vector<std::string>{"1306[501,101]"} : std::vector<std::string>{}) << c.status;
    p->removeFromParent(true);
    app::MessageDelegate::resetAll();
  }
}

TEST_F(FiefPanel, TheCooldownEndsAtItsTimeAndTheStatusRedraws) {
  viewer(300, double(now) + 3);
  auto p = open();
  EXPECT_TRUE(shown(*p, "lbStaCd"));
  // The clock reaches the end time exactly and no record is pushed, so the panel has to notice the
  // end by itself.
  advance(3);
  EXPECT_TRUE(shown(*p, "lbStaNor"));
  EXPECT_FALSE(app::ColorUtil::isGray(*nodeOf(*p, "btBePower")));
}

TEST_F(FiefPanel, OpeningToastsAndClosesEitherWay) {
  const std::pair<const char*, bool> replies[] = {{"", true}, {"封地已满", false}};
  for (const auto& [error, good] : replies) {
    viewer(300);
    auto p = open();
    // Forgets the previous pass's toast, which could otherwise stand in for a missing one.
    toasts.shown.clear();
    tap(*p);
    wire.serverSends(native::MSG_TAG::War_BeCityPower, error);
    frames(30);
    ASSERT_FALSE(toasts.shown.empty());
    EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string(*error ? error : "成功获得该城封地"), good));
    EXPECT_FALSE(p->getParent()) << error;
  }
}

TEST_F(FiefPanel, GivingUpAsksWithTheCompensationThenSendsAndCloses) {
  // The compensation is half the silver, rounded down: 3001 gives 1500. The -1 is no amount but
  // selects the pass without a silver record, which offers 0.
  const std::pair<double, const char*> cases[] = {{3001, "1500"}, {-1, "0"}};
  for (const auto& [silver, offered] : cases) {
    if (silver >= 0) {
      // The silver record names its city by the `dataId` of the warcity record, not by the city id
      // 101.
      const double record = app::numberField(data().GetPlayerDataOne("warcity"), "dataId");
      push("warDevotePlayer",
           {{1, {{"warcityId", Value(record)}, {"cityPlayerId", Value(kPlayer)}, {"totalSilver", Value(silver)}}}});
    } else {
      erase("warDevotePlayer", {1});
    }
    // The fief is in 101 itself, so the button offers to give it up, even with a contribution of
    // 0.
    viewer(0, 0, {101});
    auto p = open();
    EXPECT_EQ(textOf(nodeOf(*p, "btBePowerTitle")), "放弃领地");
    alerts.shown.clear();
    wire.trace.clear();
    tap(*p);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].text,
              std::string("放弃领地后，该城个人设施将消失，你可获得") + offered + "银币的补偿，是否确认放弃？");
    EXPECT_TRUE(wire.sent(native::MSG_TAG::War_GiveupCityPower).empty()) << "not before the answer";
    alerts.shown[0].press(true);
    frames(30);
    // Comparing the whole list also proves that the confirmation sends the message just once.
    EXPECT_EQ(wire.sent(native::MSG_TAG::War_GiveupCityPower), std::vector<std::string>{"1305[101]"});
    EXPECT_FALSE(p->getParent());
  }
}

TEST_F(FiefPanel, PictureWithAnUnmetCondition) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  viewer(120);
  auto p = open();
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "fief_power_panel.png");
  // Checks only that something was drawn where the button is; the picture is not compared with a
  // stored one.
  EXPECT_TRUE(testsupport::drawnOver(shot, *nodeOf(*p, "btBePower")));
}

}  // namespace
}  // namespace warcitytest
