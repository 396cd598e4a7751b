// The roadblock road against the local server on "warmap.json", with team
// 702 standing free and fatigued in city 1500: the roadblock 1500-1203's marker
// opens its hint, the hint the attack dispatch; the card's fatigue button
// sends War_TeamTiredClear (a refusal toasts and clears nothing), the
// dispatch War_PathBreakClear, and the timed rule's clearing ends in the
// manager's "攻击{1}成功". Pictures of the roadblock with its hint and of
// the dispatch. With team 702 in city 201
// during its gate battle, an assassination plays its replay and its end
// lands in the city's battle view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/purchasedialog.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiconfirmitem.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/mapscene.hpp"
#include "app/views/campaignmap/registration.hpp"
#include "app/views/campaignmap/uiwarpathbreak.hpp"
#include "app/views/war/dispatchcard.hpp"
#include "app/views/war/uihintwarpathbreak.hpp"
#include "app/views/war/uiwardispatchteambayonet.hpp"
#include "app/views/war/uiwardispatchteamselectone.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/quiet_marker.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/integration/war_screens.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/funcopen_guide.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using app::nodebits::bound;
using campaignmap::CampaignMap;
using campaignmap::MapScene;
namespace tag = native::MSG_TAG;

constexpr double kPlayer = 10001;
// Both city ids are packed into one number, 1203 above the low 12 bits and 1500 within them: 1203
// * 4096 + 1500 = 4928988. The low id has to stay below 4096 or it would spill into the other. A
// double holds this value exactly.
constexpr double kRoad = (1203 << 12) + 1500;

// The fixture runs the real map, hint and dispatch views and replaces the services around them
// with recorders. A test sets up its server, calls loggedIn and then builds its view, so that the
// view finds the records already there.
class PathBreakLoopback : public loopback::ScreenLoopback {
 protected:
  bool holdsDeviceClock() const override { return true; }
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    loopback::registerWarScreens();
    testsupport::registerBattleTeamModels();
    app::registerPurchaseDialogs();
    campaignmap::registerCampaignMapViews();
    for (const char* kind : {CampaignMap::kRaidNode, CampaignMap::kCityFarm})
      standIns.view<loopback::QuietMarker>(kind);
    // The list is static and shared between tests, so it is set again for every one.
    testsupport::FuncOpenGuideStandIn::open = {2};
    standIns.service<app::Tutorial>(testsupport::FuncOpenGuideStandIn::instance())
        .service<app::Toasts>(toasts)
        .service<app::SceneEntry>(entry);
    // The hint opens the dispatch over the running scene through the real service.
    app::installBaseServices();
  }
  // Hints are closed by a call of their own, next to the one for popups. The map's reference goes
  // last, after the views that were opened over it.
  void dropViews() override {
    app::SecondaryView::CloseAll();
    app::HintBase::CloseHint();
    scene = nullptr;
  }
  // teamAt names the scenario variable that places team 702: "pathBreakTeam" by default,
  // "assassinTeam" for the assassination. It is set before the login because the login's rows are
  // made from it. The map's manager is created before the data too, and the 14 "warcity" records
  // tell that the data is in.
  void loggedIn(localserver::LocalServer& server, const char* teamAt = "pathBreakTeam") {
    server.setVar(teamAt, std::int64_t{1});
    data().m_nPlayerID = core::Value(kPlayer);
    (void)app_->manager<campaignmap::CampaignMapMgr>();
    ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warcity") == 14; }));
    app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
    ASSERT_TRUE(loopback::pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));
  }
  // Searches the toasts recorded since the test began, not just the latest. A text that was shown
  // once keeps matching, so a wait on it proves something only if no earlier step could have shown
  // the same text.
  bool toasted(const std::string& text) {
    for (const auto& t : toasts.shown)
      if (t.first == text) return true;
    return false;
  }
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneEntry entry;
  core::Ref<MapScene> scene;
};

TEST_F(PathBreakLoopback, HintDispatchFatigueAttackAndTheClearingsToast) {
  // Without a graphics context made.context is empty: the picture checks are skipped and the rest
  // of the test runs as usual.
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  loggedIn(server);
  core::Ref<app::ViewBase> v = app_->createView(MapScene::kViewName);
  scene = core::Ref<MapScene>(dynamic_cast<MapScene*>(v.get()));
  scene_->addChild(v);
  CampaignMap& map = *scene->mapView;
  map.MoveCameraToPathBreak(kRoad, false, false);
  // The map files its markers under the kind, an underscore and the road's number. The number goes
  // through long long because to_string on a double would write "4928988.000000" and the key would
  // not be found.
  const std::string key = std::string(CampaignMap::kPathBreak) + "_" + std::to_string(static_cast<long long>(kRoad));
  // The marker is not there at once after the camera's move, so frames are run until the map lists
  // it. The at() further down relies on this wait.
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return map.m_tUsedCity.count(key) > 0;
  }));
  for (int i = 0; i < 30; ++i) frame();
  app::ViewBase& marker = *map.m_tUsedCity.at(key);
  testsupport::tapMiddle(*bound(marker, "lyIcon"));
  for (int i = 0; i < 30; ++i) frame();
  auto* hint = dynamic_cast<war::UIHintWarPathBreak*>(app::ViewUtil::SearchUINode(war::UIHintWarPathBreak::kViewName));
  ASSERT_TRUE(hint);
  if (made.context) {
    const engine::render::Image shot = testsupport::shootPicture(made, "pathbreak_hint_loopback.png");
    EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*hint, "btDispatch")));
    EXPECT_TRUE(testsupport::drawnOver(shot, *bound(marker, "lyIcon")));
  }

  testsupport::tapMiddle(*bound(*hint, "btDispatch"));
  for (int i = 0; i < 40; ++i) frame();
  auto* dialog = dynamic_cast<war::UIWarDispatchTeamSelectOne*>(
      app::ViewUtil::SearchUINode(war::UIWarDispatchTeamSelectOne::kViewName));
  ASSERT_TRUE(dialog);
  // Team 702 is the one team offered, so the dispatch further down needs no choice to be made
  // first.
  ASSERT_EQ(dialog->entries.size(), 1u);
  if (made.context) {
    const engine::render::Image shot = testsupport::shootPicture(made, "pathbreak_dispatch_loopback.png");
    EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*dialog, "btDispatch")));
  }

  // Fatigue: 600 s of 60 a point, 10 points an item: one item.
  war::DispatchCard* card = nullptr;
  // Walks the dialog's tree depth first and keeps the last visible card, which is the one card as
  // there is a single entry. It is a std::function because a plain lambda cannot call itself by
  // name. The pointer stays usable while the dialog is open.
  std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
    for (auto& c : n.getChildren()) {
      if (auto* k = dynamic_cast<war::DispatchCard*>(c.get()); k && k->isVisible()) card = k;
      walk(*c);
    }
  };
  walk(*dialog);
  ASSERT_TRUE(card);
  // Taken once before both attempts: the refusal must leave exactly this value, the success must
  // bring it below.
  const double tiredBefore = app::numberField(data().GetPlayerData("team", 702), "tiredTime");
  // Opens the item dialog from the card and confirms it. The dialog is looked for among the
  // scene's children and not inside the dispatch. The ASSERT leaves just this lambda, which is
  // enough to keep a null dialog from being used.
  auto useOneItem = [&] {
    testsupport::tapMiddle(*bound(*card, "btTiredHint"));
    frame();
    app::UIConfirmItem* items = nullptr;
    for (auto& c : scene_->getChildren())
      if (auto* d = dynamic_cast<app::UIConfirmItem*>(c.get()); d && d->getParent()) items = d;
    ASSERT_TRUE(items);
    EXPECT_EQ(items->maxAmount(), 1);
    items->onOk();
  };
  // A refusal toasts the server's text and leaves the fatigue.
  server.setVar("failTiredClear", std::int64_t{1});
  useOneItem();
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return toasted("道具不足");
  }));
  EXPECT_EQ(app::numberField(data().GetPlayerData("team", 702), "tiredTime"), tiredBefore);
  // Gives the first item dialog time to go, so that the second attempt finds its own dialog in the
  // scene.
  for (int i = 0; i < 40; ++i) frame();
  server.setVar("failTiredClear", std::int64_t{0});
  useOneItem();
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return app::numberField(data().GetPlayerData("team", 702), "tiredTime") < tiredBefore;
  }));
  // The new fatigue's push may come before the reply that toasts.
  ASSERT_TRUE(loopback::settle(server));
  // The refused attempt and the accepted one reach the server with the same arguments: player,
  // team and number of items.
  EXPECT_EQ(requests(server, "War_TeamTiredClear"),
            (std::vector<std::string>{"War_TeamTiredClear(10001, 702, 1)", "War_TeamTiredClear(10001, 702, 1)"}));
  EXPECT_TRUE(toasted("使用成功"));
  for (int i = 0; i < 40; ++i) frame();

  testsupport::tapMiddle(*bound(*dialog, "btDispatch"));
  // The attack shows up as two army records, the same count that must drop to 0 once the roadblock
  // is cleared.
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return data().GetPlayerDataAmount("warpathbreakarmy") == 2;
  }));
  // The armies' push may come before the reply that closes the dialog.
  ASSERT_TRUE(loopback::settle(server));
  EXPECT_EQ(requests(server, "War_PathBreakClear"),
            (std::vector<std::string>{"War_PathBreakClear(10001, 702, " +
                                      std::to_string(static_cast<long long>(kRoad)) + ")"}));
  EXPECT_EQ(app::numberField(data().GetPlayerData("team", 702), "status"), 4);
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_FALSE(app::ViewUtil::SearchUINode(war::UIWarDispatchTeamSelectOne::kViewName));

  // The timed rule clears the roadblock: its record arrives, the attack's goes.
  advance(server, 61);
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    // The toast is the pattern "攻击{1}成功" with the roadblock's name 黑暗关隘 put in for {1}.
    return toasted("攻击黑暗关隘成功");
  }));
  EXPECT_EQ(data().GetPlayerDataAmount("warpathbreakarmy"), 0);
}

// The combat scene: it only exists.
struct CombatSceneStandIn final : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "CombatSceneStandIn"; }
};

TEST_F(PathBreakLoopback, AnAssassinationPlaysItsReplayAndLandsInTheCitysBattleView) {
  testsupport::StandIns more;
  more.view<CombatSceneStandIn>(combat::CombatManager::kCombatScene);
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  loggedIn(server, "assassinTeam");
  // Parent, city 201 and target 9001. The city id returns in War_CityBattleEnter and the target as
  // the last argument of War_Assasin.
  const core::Value args[] = {core::Value(core::Ref<engine::Node>(scene_)), core::Value(201), core::Value(9001)};
  core::Ref<app::ViewBase> v = app_->createView(war::UIWarDispatchTeamBayonet::kViewName, core::Args(args, 3));
  for (int i = 0; i < 40; ++i) frame();
  auto& dialog = *dynamic_cast<war::UIWarDispatchTeamBayonet*>(v.get());
  // The dialog has picked the team by itself; without a selection the tap on the dispatch button
  // below would have no team to send.
  ASSERT_EQ(dialog.selTeamId, std::optional<double>(702));
  testsupport::tapMiddle(*bound(dialog, "btDispatch"));
  auto& combats = *app_->manager<combat::CombatManager>();
  // Two things must have happened: the replay has its field, and the client has asked to watch the
  // city's battle. They may come in either order, so both are in one condition.
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return combats.field != nullptr && !requests(server, "War_CityBattleEnter").empty();
  }));
  EXPECT_EQ(requests(server, "War_Assasin"), (std::vector<std::string>{"War_Assasin(10001, 702, 9001)"}));
  EXPECT_EQ(requests(server, "War_CityBattleEnter"), (std::vector<std::string>{"War_CityBattleEnter(201)"}));
  EXPECT_TRUE(combats.field->isCamera);
  // The city's inner battle record arrives with the watch; the replay's end
  // enters its view and stops watching.
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return data().GetPlayerDataAmount("warcitybattle") == 1;
  }));
  // The test calls the manager's end callback itself and does not wait for the replay to play
  // through. The battle record has to be in by then, since the view entered here shows that
  // battle.
  ASSERT_TRUE(combats.callback.isCallable());
  combats.callback.asCallable().call({});
  // The recorder notes the screen's name and the list must hold that one entry, so entering twice
  // would fail as well.
  EXPECT_EQ(entry.entered, (std::vector<std::string>{"war.warbattle.uiwarbattle"}));
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return !requests(server, "War_CityBattleLeave").empty();
  }));
}

}  // namespace
