// The older nation window's member list against
// tests/fixtures/nation/scenario.json, with the country-level records that
// hold noble title lists: two openings within 900 s send one request, one
// after 900 s or at another country level sends another, a refusal keeps
// the cache, and a reply without the player shows the commoners' title.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/builtininits.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/currency/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/nation/noblerules.hpp"
#include "app/models/shop/registration.hpp"
#include "app/views/war/country/uiwarcountryinfo.hpp"
#include "engine/ui/text.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/nation_modules.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace {

using app::nodebits::bound;
using war::country::UIWarCountryMine;

constexpr double kPlayer = 10001;

std::string text(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<none>";
}

class NationOlderLoopback : public loopback::ScreenLoopback {
 protected:
  // The noble title lists of the fixture, then the game's files.
  std::vector<std::string> searchPaths() const override {
    return {GAME_FIXTURES_DIR "/nation", GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"};
  }
  void registerModules(testsupport::StandIns& standIns) override {
    playerdata::registerPlayerDataMgr();
    currency::registerCurrencyModels();
    city::registerCityModels();
    combat::registerCombatControlModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    shop::registerShopModels();
    testsupport::registerNationScreens();
    standIns.service<app::Toasts>(toasts);
  }
  void dropViews() override { made_.clear(); }
  UIWarCountryMine& open() {
    made_.push_back(app_->createView(UIWarCountryMine::kViewName));
    scene_->addChild(made_.back());
    frames(1);
    return dynamic_cast<UIWarCountryMine&>(*made_.back());
  }
  // The server's clock moved on, and the client's with it: the client's
  // server time runs with the frames.
  void later(localserver::LocalServer& server, std::int64_t seconds) {
    const std::int64_t before = app::SyncTimer::GetServerTime().first;
    server.advanceClock(seconds);
    engine::Director::instance().step(static_cast<float>(seconds));
    ASSERT_GE(app::SyncTimer::GetServerTime().first, before + seconds);
  }
  std::size_t asked(localserver::LocalServer& server) {
    return loopback::requests(server, "War_VisitCountryWork").size();
  }

  testsupport::RecordingToasts toasts;

 private:
  std::vector<core::Ref<app::ViewBase>> made_;
};

TEST_F(NationOlderLoopback, TheMemberListIsAskedForOncePer900SecondsAtOneLevel) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("nation/scenario.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warcountry") == 2; }));
  data().m_nPlayerID = core::Value(kPlayer);
  app::ViewUtil::RegisterBuiltinInits();
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Base_TimeSync, {});
  ASSERT_TRUE(loopback::pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));

  UIWarCountryMine& first = open();
  ASSERT_TRUE(replied(native::MSG_TAG::War_VisitCountryWork));
  ASSERT_TRUE(first.memberPartFilled());
  EXPECT_EQ(first.table()->getNumberOfCells(), 3u);
  EXPECT_EQ(text(bound(first, "labelDevoteInfo")), "我的爵位：子爵") << "title 2 of level 3";
  UIWarCountryMine& second = open();
  EXPECT_TRUE(second.memberPartFilled()) << "filled from the cache at once";
  EXPECT_EQ(asked(server), 1u);

  // A refusal after the expiry: the toast, the cache as it was.
  later(server, 901);
  server.setVar("refuseVisitWork", 1);
  UIWarCountryMine& refused = open();
  ASSERT_TRUE(replied(native::MSG_TAG::War_VisitCountryWork));
  EXPECT_EQ(asked(server), 2u);
  EXPECT_FALSE(refused.memberPartFilled());
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().first, "国家成员获取失败");
  ASSERT_TRUE(nation::memberCache().list);
  EXPECT_EQ(nation::memberCache().list->size(), 3u);

  // Accepted again, without the player this time.
  server.setVar("refuseVisitWork", 0);
  server.setVar("playerInMembers", 0);
  UIWarCountryMine& without = open();
  ASSERT_TRUE(replied(native::MSG_TAG::War_VisitCountryWork));
  EXPECT_EQ(asked(server), 3u);
  EXPECT_EQ(without.table()->getNumberOfCells(), 2u);
  EXPECT_EQ(text(bound(without, "labelDevoteInfo")), "我的爵位：平民");
  open();
  EXPECT_EQ(asked(server), 3u);

  // The country's level changes: asked for again.
  testsupport::syncRecords(
      data(), "warcountry",
      {{1, {{"countryId", core::Value(1)}, {"level", core::Value(2)}, {"force", core::Value(100)}}}});
  frames(1);
  open();
  ASSERT_TRUE(replied(native::MSG_TAG::War_VisitCountryWork));
  EXPECT_EQ(asked(server), 4u);
}

}  // namespace
