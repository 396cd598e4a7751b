// The nation panel against localserver's "nation.json": the king of country
// 1 opens the panel, edits the announcement and sees it come back in the
// country's record, loads the feed's history to its end, sends a chat line
// and sees it pushed into the feed, and raises a war chariot; a picture of
// every tab.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/unbuilt.hpp"
#include "app/controls/component/builtininits.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/shop/registration.hpp"
#include "app/views/war/country/uicountry.hpp"
#include "app/views/war/country/uicountrycar.hpp"
#include "app/views/war/country/uicountrycommunicate.hpp"
#include "app/views/war/country/uicountrymine.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/funcopen_guide.hpp"
#include "tests/support/nation_modules.hpp"
#include "tests/support/pictures.hpp"

namespace {

using app::nodebits::bound;
using loopback::pumpUntil;
using war::country::UICountry;
namespace tag = native::MSG_TAG;

constexpr double kPlayer = 10001;

std::string text(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<none>";
}

class NationLoopback : public loopback::ScreenLoopback {
 protected:
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    // The office tab weighs the teams and draws the king's hero.
    testsupport::registerBattleTeamModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    shop::registerShopModels();
    testsupport::registerNationScreens();
    testsupport::FuncOpenGuideStandIn::open = {nation::FuncDef_CountryShop, nation::FuncDef_CountryWarShop};
    standIns.service<app::Tutorial>(testsupport::FuncOpenGuideStandIn::instance())
        .service<app::Toasts>(toasts)
        .service<app::Alerts>(alerts)
        .service<app::SceneViews>(views);
  }
  void TearDown() override {
    testsupport::FuncOpenGuideStandIn::open.clear();
    ScreenLoopback::TearDown();
  }
  void dropViews() override { made_.clear(); }
  template <class V>
  V& make(const char* name, std::vector<core::Value> args = {}) {
    made_.push_back(app_->createView(name, core::Args(args.data(), args.size())));
    if (!made_.back()->getParent()) scene_->addChild(made_.back());
    return *dynamic_cast<V*>(made_.back().get());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      native::NetWork::instance().poll();
      frame();
    }
  }
  bool until(const std::function<bool()>& done) {
    return pumpUntil([&] {
      frame();
      return done();
    });
  }
  double joinerField(const char* name) {
    core::Ref<core::HostObject> j = data().GetPlayerData("warjoiner", kPlayer);
    return j ? j->member(name).numberOr(-1) : -1;
  }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingSceneViews views;

 private:
  std::vector<core::Ref<app::ViewBase>> made_;
};

TEST_F(NationLoopback, TheKingsRoundOfTheNationPanel) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  localserver::LocalServer server(loopback::scenarioOptions("nation.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("talk") == 2; }));
  data().m_nPlayerID = core::Value(kPlayer);
  app::ViewUtil::RegisterBuiltinInits();

  UICountry& panel = make<UICountry>(UICountry::kViewName, {core::Value(1)});
  frames(3);
  auto shoot = [&](const std::string& name, engine::Node* drawn) {
    if (!made.context) return;
    const engine::render::Image shot = testsupport::shootPicture(made, name);
    if (drawn) {
      EXPECT_TRUE(testsupport::drawnOver(shot, *drawn)) << name;
    }
  };
  ASSERT_EQ(panel.tabIndex(), 1);
  engine::Node* mine = panel.tabView();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(text(bound(*mine, "lbDesc")), "本周六晚八点集合攻打白虎城，请准时上线。");
  EXPECT_EQ(text(bound(*mine, "lbCountryLv")), "大公国(3级)");
  shoot("nation_loopback_1.png", bound(*mine, "lyDescBg"));

  // The king edits the announcement; the server's push redraws it.
  auto& editor = make<war::country::UICountryEditDesc>(war::country::UICountryEditDesc::kViewName,
                                                       {core::Value(scene_), core::Value("")});
  frames(20);
  editor.box()->setText("明日午时集合，目标白虎城");
  editor.sure();
  ASSERT_TRUE(replied(tag::Country_ChangeDesc));
  frames(20);
  EXPECT_EQ(requests(server, "Country_ChangeDesc"),
            (std::vector<std::string>{"Country_ChangeDesc(\"明日午时集合，目标白虎城\")"}));
  EXPECT_EQ(text(bound(*mine, "lbDesc")), "明日午时集合，目标白虎城");
  EXPECT_TRUE(toasts.shown.empty());

  // The feed: history asked from its oldest entry, loaded to its end.
  panel.selectTab(core::Value(3));
  ASSERT_EQ(panel.tabIndex(), 3);
  auto* feed = dynamic_cast<war::country::UICountryCommunicate*>(panel.tabView());
  ASSERT_NE(feed, nullptr);
  ASSERT_TRUE(until([&] { return feed->loadComplete() == std::optional<bool>(true); }));
  frames(3);
  const std::vector<std::string> asked = requests(server, "Country_Request");
  ASSERT_EQ(asked.size(), 1u) << "complete after one answer of 0";
  EXPECT_NE(asked[0], "Country_Request(0)") << "asked from the oldest record held";
  auto kinds = [&] {
    std::vector<std::string> out;
    for (const core::Value& e : feed->entries()) {
      const core::Value d = app::recordField(e, "data");
      out.push_back(app::textField(d, "tag") + ":" + core::toDisplayText(app::recordField(d, "dataId")));
    }
    return out;
  };
  // Country 2's packet, the expired and full help, the stale loan and the
  // world chat stay out; the old line came with the history.
  const std::vector<std::string> before = kinds();
  EXPECT_EQ(std::count(before.begin(), before.end(), "talk:3"), 1) << "the old line loaded";
  EXPECT_EQ(std::count(before.begin(), before.end(), "talk:2"), 0) << "world chat";
  EXPECT_EQ(std::count(before.begin(), before.end(), "countryRed:2"), 0) << "another country's packet";
  EXPECT_EQ(std::count(before.begin(), before.end(), "countryBorrow:2"), 0) << "a stale loan";
  EXPECT_EQ(std::count(before.begin(), before.end(), "countryBuildingHelp:2"), 0) << "an expired request";
  EXPECT_EQ(std::count(before.begin(), before.end(), "talk:1"), 2) << "the taken loan's line and the chat line";
  shoot("nation_loopback_3.png", bound(*feed, "btChat"));

  // A chat line with the king's badge, pushed back into the feed.
  feed->box()->setText("大家好[3]");
  feed->send();
  ASSERT_TRUE(replied(tag::Talk_Send));
  frames(3);
  EXPECT_EQ(requests(server, "Talk_Send"), (std::vector<std::string>{"Talk_Send(3, \"1\", \"大家好[3]\")"}));
  EXPECT_EQ(feed->box()->getText(), "");
  EXPECT_EQ(kinds().front(), "talk:100") << "the newest at the bottom of the feed";

  // A chariot raised: the war record's push redraws the tab.
  panel.selectTab(core::Value(5));
  auto* car = dynamic_cast<war::country::UICountryCar*>(panel.tabView());
  ASSERT_NE(car, nullptr);
  frames(2);
  EXPECT_EQ(text(bound(*bound(*car, "lyCar", 1), "lbLevel")), "等级：1/3");
  car->tapUpgrade(1);
  ASSERT_TRUE(until([&] { return joinerField("crossbowChariotLv") == 2; }));
  frames(2);
  EXPECT_EQ(requests(server, "War_UpgradeChariot"), (std::vector<std::string>{"War_UpgradeChariot(10001, 1)"}));
  EXPECT_EQ(text(bound(*bound(*car, "lyCar", 1), "lbLevel")), "等级：2/3");
  shoot("nation_loopback_5.png", bound(*bound(*car, "lyCar", 1), "btUpgrade"));

  // The other tabs: their views are not in this build; the area stays empty.
  for (int tab : {2, 4, 6, 7, 8}) {
    panel.selectTab(core::Value(tab));
    frames(2);
    EXPECT_EQ(panel.tabIndex(), tab);
    shoot("nation_loopback_" + std::to_string(tab) + ".png", bound(panel, tab == 8 ? "resourceExchange" : "resource"));
  }
  EXPECT_TRUE(toasts.shown.empty());
}

}  // namespace
