// The tavern scene: the free gold draw and its countdown, the daily draws
// left, the critical count, one result popup at a time, the closed
// exchange and the soul shop's next refresh.

#include <gtest/gtest.h>

#include "app/controls/common/services/hub.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/hero/herolistpage.hpp"
#include "app/views/tavern/uitavern.hpp"
#include "tests/app/views/tavern/tavern_fixture.hpp"

namespace {

using core::Value;
using tavern::UITavern;

class TavernScene : public taverntest::TavernFixture {
 protected:
  void SetUp() override {
    TavernFixture::SetUp();
    standIns_.service<app::SceneEntry>(entry);
    holdings(100000, 100000);
  }
  UITavern& scene() { return make<UITavern>(UITavern::kViewName); }
  int popups() {
    int n = 0;
    for (const auto& c : scene_->getChildren()) n += dynamic_cast<tavern::UITavernResult*>(c.get()) != nullptr;
    return n;
  }
  // Declared before standIns_, which is given a reference to it; members are destroyed in reverse
  // order, so it is still alive when standIns_ goes.
  testsupport::RecordingSceneEntry entry;
  testsupport::StandIns standIns_;
};

TEST_F(TavernScene, TheFreeDrawCountsDownAndShowsFreeOnlyAfterTheNextRedraw) {
  tavernRecord(now_ + 2, 4, 0x103);
  UITavern& t = scene();
  EXPECT_FALSE(shown(t, "vvBuyFree"));
  EXPECT_TRUE(shown(t, "vvBuyState"));
  EXPECT_EQ(textOf(t, "vvBuyState"), "00:00:02后免费");
  EXPECT_EQ(textOf(t, "vBuyAmount"), "今日剩余4次");
  EXPECT_EQ(textOf(t, "vvBuyCritical"), "再招募6次必得紫色英雄");
  pass(1);
  EXPECT_EQ(textOf(t, "vvBuyState"), "00:00:01后免费");
  pass(1);
  EXPECT_EQ(textOf(t, "vvBuyState"), "00:00:00后免费");  // ready only once past the time
  pass(3);
  EXPECT_EQ(textOf(t, "vvBuyState"), "00:00:00后免费");
  EXPECT_FALSE(shown(t, "vvBuyFree"));
  // Passing seconds only change the countdown's text. The switch to the free label, with its dot,
  // waits for a redraw.
  t.redraw();
  EXPECT_TRUE(shown(t, "vvBuyFree"));
  EXPECT_FALSE(shown(t, "vvBuyState"));
  EXPECT_TRUE(shown(*app::ViewUtil::BoundNode(t, "btBuy", 2), "sprDot"));
}

TEST_F(TavernScene, ADrawOfAnotherDayLeavesTenDailyDraws) {
  // The stored amount is 0 but a day old, so it no longer counts and the full ten are shown.
  row("tavern", 1, {{"goldFreeTime", Value(now_ + 60)}, {"refreshTime", Value(now_ - 86400)}, {"amount", Value(0)}});
  UITavern& t = scene();
  EXPECT_EQ(textOf(t, "vBuyAmount"), "今日剩余10次");
}

TEST_F(TavernScene, TheButtonsOpenOnePopupAtATime) {
  // The client's own scene views make the popup, over the recording stand-in.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  tavernRecord(now_ + 60, 4);
  UITavern& t = scene();
  t.pressBuy(3);
  // A press for another style must neither add a popup nor send a second draw.
  t.pressBuy(2);
  EXPECT_EQ(popups(), 1);
  EXPECT_EQ(sentDraws(), 1);
}

TEST_F(TavernScene, AClosedExchangeFloatsAndStaysAndDismissalEntersTheListInDismissMode) {
  tavernRecord(now_ + 60, 4);
  UITavern& t = scene();
  t.pressExchange();
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, UITavern::kNotOpen);
  EXPECT_TRUE(entry.entered.empty());
  t.pressDismiss();
  EXPECT_EQ(entry.entered, (std::vector<std::string>{UITavern::kHeroListScene}));
  EXPECT_EQ(heroview::UIHeroListPageHero::initStatus, heroview::UIHeroListPageHero::DISMISS);
  // initStatus is static and would carry the dismiss mode into later tests.
  heroview::UIHeroListPageHero::initStatus.reset();
}

TEST_F(TavernScene, WithoutAShopTheSoulShopRefreshesAtMidnight) {
  // At five in the morning the next refresh is the coming midnight, 19 hours on.
  now_ = heroviewtest::kDay + 5 * 3600;
  tavernRecord(now_ + 60, 4);
  EXPECT_EQ(scene().nextSoulRefresh(), heroviewtest::kDay + 86400);
}

}  // namespace
