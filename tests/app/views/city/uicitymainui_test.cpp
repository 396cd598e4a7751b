// The upper bar: controls of absent features stay hidden, the ranking gate
// and its request, init's lift, the war-activity faces, the mail dot and
// the one-second cycle.

#include <gtest/gtest.h>

#include "app/views/city/uicitymainui.hpp"
#include "native/msgtag.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"

namespace {

using city::UICityMainUi;
using city::WarActivityFace;

constexpr const char* kBarSchema = R"({
  "player": {"fields": [
    {"name": "playerId", "type": "number"}, {"name": "worker", "type": "number"},
    {"name": "trainer", "type": "number"}, {"name": "gold", "type": "number"}, {"name": "coin", "type": "number"},
    {"name": "wood", "type": "number"}, {"name": "level", "type": "number"}]},
  "homebuilding": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"}]},
  "playermail": {"fields": [{"name": "type", "type": "number"}, {"name": "curMailId", "type": "number"},
                            {"name": "lastMailId", "type": "number"}]},
  "rankLevel": {"fields": [{"name": "rank", "type": "number"}]}
})";

// Records that it was opened.
struct Opened final : app::ViewBase {
  static inline int count = 0;
  Opened(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) { ++count; }
};

class UpperBar : public citytest::CitySceneFixture {
 protected:
  void SetUp() override {
    CitySceneFixture::SetUp();
    data().setDataStruct(native::playerdata::parseSchema(kBarSchema, "upper bar schema"));
    data().resetData();
    balances(0, 0, 0);
    city::registerCityMainUi();
    Opened::count = 0;
    views_.view<Opened>("ranking.uirankingmain").view<Opened>("mail.uimail");
  }
  void TearDown() override {
    if (bar_) bar_->removeFromParent();
    bar_ = nullptr;
    CitySceneFixture::TearDown();
  }
  UICityMainUi& open(std::optional<bool> showActive = {}) {
    if (bar_) bar_->removeFromParent();
    const core::Value arg = showActive ? core::Value(*showActive) : core::Value();
    bar_ = app_->createView(UICityMainUi::kViewName, core::Args(&arg, showActive ? 1 : 0));
    if (!bar_->getParent()) root_->addChild(bar_);
    return *dynamic_cast<UICityMainUi*>(bar_.get());
  }
  void mail(double id, double type, double cur, double last) {
    sync("playermail", {{id, {core::Value(type), core::Value(cur), core::Value(last)}}});
  }
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const std::string& t : wire.trace)
      if (t.rfind("sent ", 0) == 0) out.push_back(t.substr(5));
    return out;
  }
  testsupport::StandIns views_;
  core::Ref<app::ViewBase> bar_;
};

TEST_F(UpperBar, ControlsOfAbsentFeaturesStayHidden) {
  UICityMainUi& bar = open();
  for (const char* absent : {"btMail", "btChat", "btTask"})
    EXPECT_FALSE(bar.controlShown(absent)) << absent << ": its feature is not in this build";
  EXPECT_TRUE(bar.controlShown("btnAcitiviy")) << "the fixture has an activity manager";
  EXPECT_TRUE(bar.controlShown("btnRank"));
  EXPECT_FALSE(bar.controlShown("lyWarActivity")) << "no war record";
}

TEST_F(UpperBar, TheRankingGateGreysAndItsTapSendsFromLevelNine) {
  const std::string request = std::to_string(native::MSG_TAG::Rank_Request) + "[rankLevel]";
  struct Case {
    double level;
    bool grey;
    bool sends;
  } cases[] = {{1, true, false}, {8, true, false}, {9, false, true}, {30, false, true}};
  UICityMainUi& bar = open();
  for (const Case& c : cases) {
    wire.trace.clear();
    toasts.shown.clear();
    balances(0, 0, 0, c.level);
    EXPECT_EQ(bar.greyed("btnRank"), c.grey) << c.level;
    EXPECT_TRUE(bar.controlShown("btnRank")) << "a grey button still takes taps";
    sync("rankLevel", {{7, {core::Value(3)}}});
    bar.onRank();
    if (!c.sends) {
      EXPECT_TRUE(sent().empty()) << c.level;
      ASSERT_EQ(toasts.shown.size(), 1u) << c.level;
      EXPECT_EQ(toasts.shown[0].first, UICityMainUi::kRankLocked);
      EXPECT_EQ(data().GetPlayerDataAmount("rankLevel"), 1u) << "the cache stays";
      continue;
    }
    EXPECT_EQ(sent(), std::vector<std::string>{request}) << c.level;
    EXPECT_EQ(data().GetPlayerDataAmount("rankLevel"), 0u) << "cached rows go before the request";
    const int before = Opened::count;
    wire.serverSends(native::MSG_TAG::Rank_Request, c.level == 9 ? "" : "排行榜维护中");
    EXPECT_EQ(Opened::count, before + (c.level == 9 ? 1 : 0)) << "only an empty error text opens the ranking";
  }
  EXPECT_TRUE(testsupport::loggedInfo("update rank match true"));
  EXPECT_TRUE(testsupport::loggedInfo("update rank match false"));
}

TEST_F(UpperBar, InitLiftsTheThreeControlsUnlessTheLivenessPanelShows) {
  struct Case {
    std::optional<bool> showActive;
    float lift;
    bool liveness;
  } cases[] = {{true, 0, true}, {std::nullopt, UICityMainUi::kLift, false}, {true, 0, true},
               {false, UICityMainUi::kLift, false}, {false, UICityMainUi::kLift, false}};
  for (const Case& c : cases) {
    UICityMainUi& bar = open(c.showActive);
    for (const char* lifted : {"btTask", "taskQuick", "btnMailBG"})
      EXPECT_FLOAT_EQ(bar.liftOf(lifted), c.lift) << lifted;
    EXPECT_EQ(bar.controlShown("lyActive"), c.liveness);
    EXPECT_FLOAT_EQ(bar.liftOf("btnAcitiviy"), 0);
  }
}

TEST(UpperBarWarActivity, FacesByRecordAndBits) {
  struct Case {
    bool record;
    int bits;
    WarActivityFace face;
  } cases[] = {{true, 9, WarActivityFace::Holy},    {true, 8, WarActivityFace::Fight},
               {true, 1, WarActivityFace::Holy},    {true, 2, WarActivityFace::Hidden},
               {true, 4, WarActivityFace::Hidden},  {true, 0, WarActivityFace::Hidden},
               {false, 9, WarActivityFace::Hidden}, {false, 8, WarActivityFace::Hidden}};
  for (const Case& c : cases) EXPECT_EQ(city::WarActivityFaceFor(c.record, c.bits), c.face) << c.bits;
}

TEST_F(UpperBar, TheMailDotFollowsThePlayersCategoriesAndHidesOnTap) {
  UICityMainUi& bar = open();
  struct Case {
    double type, cur, last;
    bool dot;
  } cases[] = {{1, 5, 4, false}, {2, 5, 4, true}, {3, 6, 6, false}, {4, 9, 2, true}};
  for (const Case& c : cases) {
    data().DeletePlayerDataAll("playermail");
    mail(1, c.type, c.cur, c.last);
    bar.onUpdate();
    EXPECT_EQ(bar.controlShown("dotMail"), c.dot) << c.type;
  }
  bar.onMail();
  EXPECT_FALSE(bar.controlShown("dotMail")) << "hidden at once";
  EXPECT_EQ(Opened::count, 1);
  bar.onUpdate();
  EXPECT_TRUE(bar.controlShown("dotMail")) << "the rows still differ";
}

TEST_F(UpperBar, TheCycleRunsOnceASecondAndDropsTheExcess) {
  UICityMainUi& bar = open();
  const int base = bar.workRefreshes();
  int hooked = 0;
  bar.workRefresh = [&hooked](UICityMainUi&) { ++hooked; };
  struct Step {
    float dt;
    int refreshes;
  } steps[] = {{1.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0.01f, 2}, {1.0f, 2}, {0.01f, 3}};
  for (const Step& s : steps) {
    bar.step(s.dt);
    EXPECT_EQ(bar.workRefreshes() - base, s.refreshes) << s.dt;
  }
  EXPECT_EQ(hooked, 3);
}

}  // namespace
