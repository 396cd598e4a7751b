// The aims, prize-wheel, gift-card and gift-code pages against localserver
// (tests/fixtures/activity/scenario.json): a single spin rests on the slot
// the server's variable names and shows that slot's prize, ten spins show
// every drop, a reached chest is claimed and turns taken, an aim reward is
// claimed and its row shows the taken text, the pieces are exchanged, and
// the code the server knows opens its gift while any other is refused.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/activity/registration.hpp"
#include "app/models/task/registration.hpp"
#include "app/views/activity/registration.hpp"
#include "app/views/activity/uiactivityaim.hpp"
#include "app/views/activity/uiactivitybigwheel.hpp"
#include "app/views/activity/uiactivitycode.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/activity/uicardjingdong.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "engine/layout/layout.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

namespace tag = native::MSG_TAG;
using activity::UIActivityBigWheel;

// Plays the activity pages against a local server, with toasts, popups and flying rewards caught
// by recorders in place of the real ones. Each test logs in, waits for the pushed records a page
// needs, builds the page in the scene and calls or taps its controls. It then waits for the reply
// and compares the page, the recorders and the server's request log. Recorded popups are not
// really shown, so a test runs a popup's action itself from the recorded arguments.
class EventPagesOverLoopback : public loopback::ScreenLoopback {
 protected:
  bool holdsDeviceClock() const override { return true; }
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    task::registerTaskModels();
    activity::registerActivityModels();
    app::registerUIEmptyView();
    activity::registerActivityViews();
    standIns.service<app::Toasts>(toasts).service<app::SceneViews>(views);
  }
  void SetUp() override {
    ScreenLoopback::SetUp();
    // Cached layouts from earlier tests are dropped so the pages are built from freshly read ones.
    engine::layout::Layout::clearCache();
    // The chase starts at slot 1 each time, which keeps its length from varying between runs.
    UIActivityBigWheel::startSlot() = [] { return 1; };
    // The hook captures this fixture, so TearDown has to clear it before the fixture goes.
    activity::rewardFlight() = [this](const activity::FlyDrop& d, engine::Node*) { flown.push_back(d.param); };
  }
  void TearDown() override {
    activity::rewardFlight() = nullptr;
    UIActivityBigWheel::startSlot() = nullptr;
    // Static state that would otherwise carry over into the next test.
    activity::UICardJingdong::firstEnter() = false;
    ScreenLoopback::TearDown();
  }
  // Builds a page by its view name and runs one frame. The scene holds the view after the local
  // reference ends, so the returned reference lasts until the page is removed; a view of another
  // type makes the cast throw.
  template <class T>
  T& page() {
    auto view = app_->createView(T::kViewName);
    scene_->addChild(view);
    frame();
    return dynamic_cast<T&>(*view);
  }
  // Frames with the network pumped until done holds.
  template <class F>
  bool until(F done) {
    // A frame runs before each check, so done sees a page that has already taken in the last
    // pumped messages.
    return loopback::pumpUntil([&] {
      frame();
      return done();
    });
  }
  // Sends a touch at the node's centre through the event dispatcher, so it takes the route of a
  // player's tap and not a direct call to the handler.
  static void tap(engine::Node& n) {
    const engine::Size size = n.getContentSize();
    engine::Director::instance().eventDispatcher().tap(n.convertToWorldSpace({size.width / 2, size.height / 2}));
  }
  double wheelField(const char* name) { return app::numberField(data().GetPlayerDataOne("bigwheel"), name); }
  std::vector<std::string> opened() const {
    std::vector<std::string> out;
    for (const auto& o : views.opened) out.push_back(o.name);
    return out;
  }
  // The reward popup gets its reward list as first argument; one row is one drop.
  std::size_t drops(const testsupport::RecordingSceneViews::Opened& o) { return app::listRows(o.args.at(0)).size(); }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  std::vector<double> flown;
};

TEST_F(EventPagesOverLoopback, SpinsRestOnTheServersSlotTenSpinsAndAChestClaim) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("activity/scenario.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("bigwheel") != nullptr; }));
  auto& wheel = page<UIActivityBigWheel>();
  // Remembers the last slot seen lit, since the light may already be off in the frame where
  // wheeling ends.
  std::optional<int> lastLit;
  for (int pos : {7, 12}) {
    // Must be set before the request goes out, as the server picks the prize slot when it answers.
    server.setVar("wheelPos", pos);
    // Forgets the previous spin's popup, so the check for exactly one popup holds for both rounds.
    views.opened.clear();
    wheel.spinOne();
    // The reply first, network only: the chase's own frame limit must not
    // run out on a slow machine before the server has answered.
    ASSERT_TRUE(loopback::pumpUntil([] { return !app::MessageDelegate::isWaiting(tag::Activity_BigWheel_ReqWheel); }))
        << pos;
    ASSERT_TRUE(until([&] {
      if (wheel.litSlot()) lastLit = wheel.litSlot();
      return !wheel.wheeling();
    })) << pos;
    EXPECT_EQ(lastLit, pos) << "the chase rests on the slot the server named";
    ASSERT_EQ(opened(), (std::vector<std::string>{"bag.uibagget"})) << pos;
    const core::Value prize = app::listRows(views.opened[0].args.at(0)).at(0);
    // The wheel's reward table is keyed by slot number; slot 7's amount must equal the amount
    // shown in the popup, and then slot 12's.
    const core::Value ring = wheel.getUpRewards().asTable().get(static_cast<double>(pos));
    EXPECT_EQ(app::numberField(prize, "amount"), app::numberField(ring, "amount")) << "slot " << pos << "'s prize";
  }
  EXPECT_EQ(loopback::requests(server, "Activity_BigWheel_ReqWheel").size(), 2u);
  // The two single spins bring the count to 50, just enough for chest 1; the ten spins further
  // down take it to 60.
  ASSERT_TRUE(until([&] { return wheelField("sumWheelTimes") == 50; }));

  views.opened.clear();
  // The premium currency for ten spins, as a top-up would bring it.
  data().GetPlayerDataOne("player")->setMember("gold", core::Value(1000));
  wheel.spinTen();
  // With no chase to follow, the popup itself is the sign that the reply was handled.
  ASSERT_TRUE(until([&] { return !views.opened.empty(); }));
  EXPECT_EQ(opened(), (std::vector<std::string>{"bag.uibagget"}));
  EXPECT_EQ(drops(views.opened[0]), 10u);
  EXPECT_FALSE(wheel.wheeling()) << "ten spins run no chase";
  ASSERT_TRUE(until([&] { return wheelField("sumWheelTimes") == 60; }));

  // Chest 1 (50 spins) is reached: its popup's action claims it.
  views.opened.clear();
  tap(*app::ViewUtil::BoundNode(*wheel.box(1), "box"));
  ASSERT_EQ(opened(), (std::vector<std::string>{"activity.uichest"}));
  // The third argument is the popup's claim action, called here because the recorded popup has no
  // button to tap.
  views.opened[0].args.at(2).asCallable().call({});
  ASSERT_TRUE(replied(tag::Activity_BigWheel_GetTimesReward));
  EXPECT_EQ(wheelField("bitreward"), 1) << "the push comes before the reply";
  // The row repaints in a frame, so the taken label is looked at only after one.
  frame();
  EXPECT_TRUE(app::ViewUtil::BoundNode(*wheel.box(1), "lbTaken")->isVisible());
  // The list was not cleared after the chest popup, so the rewards are the last entry and not the
  // sole one.
  EXPECT_EQ(opened().back(), "bag.uibagget") << "the chest's rewards";
}

TEST_F(EventPagesOverLoopback, AnAimClaimAGiftCodeAndThePieceExchange) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("activity/scenario.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("item") != nullptr; }));
  // Tasks are waited for apart from the items: the aim page is built next and needs both task
  // records.
  ASSERT_TRUE(until([&] { return data().GetPlayerDataAmount("task") == 2; }));

  auto& aims = page<activity::UIActivityAim>();
  activity::UIActivityAimNode* first = nullptr;
  // Searches the node tree depth first for the row of task 1101. A std::function is used because
  // the lambda calls itself.
  std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
    if (auto* r = dynamic_cast<activity::UIActivityAimNode*>(&n); r && app::numberField(r->info(), "tmplId") == 1101)
      first = r;
    for (const auto& c : n.getChildren()) walk(*c);
  };
  walk(*aims.list());
  ASSERT_TRUE(first);
  first->take();
  ASSERT_TRUE(replied(tag::Task_Complete));
  frame();
  EXPECT_EQ(flown, (std::vector<double>{1, 174})) << "the row's currency and item rewards fly";
  // The claim may rebuild the rows, so the old pointer is dropped and the row is searched for
  // again.
  first = nullptr;
  walk(*aims.list());
  ASSERT_TRUE(first);
  EXPECT_TRUE(app::ViewUtil::BoundNode(*first, "text4")->isVisible()) << "taken";
  // The page's reference must not be used past this point.
  aims.removeFromParent();

  auto& code = page<activity::UIActivityCode>();
  code.setCode("nothing");
  code.redeem();
  ASSERT_TRUE(replied(tag::Activity_GiftCode));
  EXPECT_EQ(toasts.shown.back().first, "请输入正确的兑换码");
  // A refused code stays in the field for the player to correct, while an accepted one is cleared,
  // as checked further down.
  EXPECT_EQ(code.code(), "nothing");
  code.setCode("Fb7kQ2mXa");
  code.redeem();
  ASSERT_TRUE(replied(tag::Activity_GiftCode));
  ASSERT_EQ(opened(), (std::vector<std::string>{"activity.uiactivityget"}));
  EXPECT_EQ(drops(views.opened[0]), 2u) << "gift 1004";
  EXPECT_EQ(code.code(), "");
  EXPECT_EQ(loopback::requests(server, "Activity_GiftCode"),
            (std::vector<std::string>{"Activity_GiftCode(\"nothing\")", "Activity_GiftCode(\"Fb7kQ2mXa\")"}));
  code.removeFromParent();

  auto& card = page<activity::UICardJingdong>();
  // The exchange needs this to hold first; after it, possible() turning false shows that the
  // pieces were spent.
  ASSERT_TRUE(card.possible()) << "the shipped stamp row runs and every piece is held";
  card.exchange();
  ASSERT_TRUE(replied(tag::Activity_JingDongCard));
  ASSERT_TRUE(until([&] { return !card.possible(); }));
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"兑换成功", true}));
  EXPECT_TRUE(app::ViewUtil::BoundNode(card, "mask", 1)->isVisible());
}

}  // namespace
