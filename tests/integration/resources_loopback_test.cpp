// The resource point panels against the local server: a collection (the
// cooldown shown, the figures redrawn), the cooldown cleared for diamonds
// (ready again), a refused collection that leaves the panel as it was, and
// a give-up in the held-mines window (the row back to occupy, the held
// count down), a mine replacement (both ids sent, the wanted point held and
// queued once for its popup) and a gather collected from the map hero head
// (the team freed).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/actpoint/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/worldmap/respoint/registration.hpp"
#include "app/views/worldmap/respoint/uiherohead.hpp"
#include "app/views/worldmap/respoint/uimapcollection.hpp"
#include "app/views/worldmap/respoint/uimapresource.hpp"
#include "app/views/worldmap/respoint/uiresselectmineral.hpp"
#include "app/views/worldmap/scene/buildingtitle.hpp"
#include "app/views/worldmap/scene/herotrain.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/touches.hpp"
#include "tests/support/worldmap_stand_ins.hpp"

namespace {

using loopback::pumpUntil;
namespace tag = native::MSG_TAG;

// Runs the resource point views on a scripted world. Each test logs in through start(), opens one
// view, taps its buttons as a player would, waits for the server's reply, and then compares the
// view, the player data and the server's request log.
class ResourcesLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    actpoint::registerActPointModels();
    city::registerCityModels();
    worldmap::registerWorldMapModels();
    worldmap::registerWorldMapResPointViews();
    worldmap::registerMapScene();
    worldmap::registerBuildingTitle();
    worldmap::registerHeroNode();
    app::registerUIEmptyView();
    testsupport::GuideStandIn::reset();
    standIns.service<app::SceneViews>(views).service<app::Toasts>(toasts).service<app::Alerts>(alerts);
    standIns.service<app::Tutorial>(testsupport::GuideStandIn::instance());
  }
  // A resource point off the sample map beside the game's files.
  std::vector<std::string> searchPaths() const override { return {dir_, GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }
  // The folder and its building file are made before the base SetUp() because searchPaths() lists
  // dir_, which is still empty until this assignment.
  void SetUp() override {
    dir_ = testsupport::tempDir();
    std::filesystem::create_directories(dir_ + "/config/worldmap/building");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the base set-up goes on. The replacement test asks for this id.
    std::ofstream(dir_ + "/config/worldmap/building/1039001")
        << "{id = 1039001, buildingtype = \"respoint\", name = \"新矿\", param = 2}";
    ScreenLoopback::SetUp();
  }
  // The map is taken off its parent and released while the base fixture is still up; the base
  // tear-down comes after that.
  void TearDown() override {
    if (map_) map_->removeFromParent();
    map_ = nullptr;
    ScreenLoopback::TearDown();
    testsupport::GuideStandIn::reset();
  }
  // Keeps a typed reference in map_ for TearDown() and runs thirty frames so the scene can build
  // itself. The entry zoom may still be running when this returns.
  void enterMap() {
    auto v = app_->createView(worldmap::MapScene::kViewName);
    map_ = core::Ref<worldmap::MapScene>(dynamic_cast<worldmap::MapScene*>(v.get()));
    scene_->addChild(v);
    for (int i = 0; i < 30; ++i) frame();
  }
  bool onDesignScreen() const override { return true; }
  bool holdsDeviceClock() const override { return true; }
  // Closes the open panels first and then lets go of panel_. The map is not touched here;
  // TearDown() sees to it.
  void dropViews() override {
    app::SecondaryView::CloseAll();
    panel_ = nullptr;
  }

  // Waits for two things in turn: the login data, up to the table that counts held points, and
  // then the server's base time, which is asked for separately. A failed ASSERT ends start() but
  // not the calling test.
  void start(localserver::LocalServer& server) {
    ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("unoccupytimes") != nullptr; }));
    app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
    ASSERT_TRUE(pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));
  }
  // Puts the scene in front of the caller's arguments, so callers pass just what is particular to
  // the view. The new view replaces panel_, and at() and gate() look into that one from then on.
  app::ViewBase& open(const char* name, std::vector<core::Value> args) {
    args.insert(args.begin(), core::Value(scene_));
    panel_ = app_->createView(name, core::Args(args.data(), args.size()));
    for (int i = 0; i < 10; ++i) frame();
    return *panel_;
  }
  // Index 0 stands for a name without an index, so numbered nodes count from 1. Null if no such
  // node is bound.
  engine::Node* at(const std::string& name, double index = 0) {
    return index ? app::ViewUtil::BoundNode(*panel_, name, index) : app::ViewUtil::BoundNode(*panel_, name);
  }
  // A missing node or one that is not a text gives "?", so a comparison fails with a readable
  // message instead of a crash.
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "?";
  }
  // Looks up the numbered gate first and the yield label inside it, since every gate binds its
  // label under the same name. The gate must exist, as the result of at() is dereferenced.
  std::string gate(int row) { return text(app::ViewUtil::BoundNode(*at("ndgate", row), "lbYield")); }
  // A field that is not a number reads as -1, which keeps it apart from a real 0. The player row
  // itself must already have arrived.
  double player(const char* field) { return data().GetPlayerDataOne("player")->member(field).numberOr(-1); }

  testsupport::RecordingSceneViews views;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  // The view opened last; holding it keeps the references that tests take from open() valid after
  // the view has left the scene.
  core::Ref<app::ViewBase> panel_;
  core::Ref<worldmap::MapScene> map_;
  std::string dir_;
};

// Walks one panel through its states in order: ready, cooling, ready again, refused. Each step
// starts from the figures the one before left behind, so the steps can't be reordered.
TEST_F(ResourcesLoopback, GatherClearTheCooldownAndARefusal) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("worldmap/resources/scenario.json"));
  start(server);
  open(worldmap::UIMapCollection::kViewName, {core::Value(2)});
  // Coin an hour: the mine 600 and the loan 60, the held point 100, the country 360;
  // 1800 s of it is 560, the workshop adds 20 per mille.
  EXPECT_EQ(text(app::ViewUtil::BoundNode(*at("ndmiddle", 1), "currencyBuild")), "总产：1120/时");
  // 600 + 60 + 100 + 360 makes 1120 an hour, and half an hour of that is 560. With 20 per mille on
  // top it is 571.2, shown as 571.
  EXPECT_EQ(gate(1), "可采集：571");
  EXPECT_EQ(text(at("lbToken")), "采集令：5/30");
  ASSERT_TRUE(at("btnShow")->isVisible());

  testsupport::tapMiddle(*at("btget", 1));
  // The checks below need the server's answer, so the reply is awaited before anything is read.
  ASSERT_TRUE(replied(tag::Building_CurrencyGather));
  EXPECT_EQ(requests(server, "Building_CurrencyGather"), std::vector<std::string>{"Building_CurrencyGather(2)"});
  EXPECT_EQ(player("coin"), 800) << "the server credits its own amount";
  ASSERT_FALSE(toasts.shown.empty());
  // rfind with position 0 tests for a prefix: the toast must begin with the 571 the panel
  // promised, whatever text follows.
  EXPECT_EQ(toasts.shown.back().first.rfind("本次采集获得571", 0), 0u) << toasts.shown.back().first;
  EXPECT_TRUE(at("nddAccel")->isVisible()) << "cooling";
  EXPECT_TRUE(at("btAccel")->isVisible());
  EXPECT_FALSE(at("btnShow")->isVisible());
  EXPECT_EQ(text(at("lbToken")), "采集令：4/30") << "redrawn";
  // 600 s divided by 60 gives 10, one diamond for each minute.
  EXPECT_EQ(text(at("lbcost")), "10") << "600 s left: ten started minutes";

  // A second tap while cooling only tells so.
  testsupport::tapMiddle(*at("btget", 1));
  // Checked right after the tap, with no wait for the server, so the panel answers this one by
  // itself.
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("采集冷却中"), false));

  testsupport::tapMiddle(*at("btAccel"));
  ASSERT_TRUE(replied(tag::Building_CurrencyGatherAccel));
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("消除冷却成功"), true));
  EXPECT_EQ(player("gold"), 90);
  EXPECT_FALSE(at("nddAccel")->isVisible()) << "ready again";
  EXPECT_TRUE(at("btnShow")->isVisible());

  // Refused: nothing changes on the panel.
  server.setVar("refuse", 1);
  // Counted before the tap, so that any toast the refused request brought would show as a
  // difference.
  const std::size_t toastsBefore = toasts.shown.size();
  testsupport::tapMiddle(*at("btget", 1));
  // The refusal is also a reply. Waiting for it makes sure the client has had its chance to react
  // before the panel is found unchanged.
  ASSERT_TRUE(replied(tag::Building_CurrencyGather));
  EXPECT_EQ(toasts.shown.size(), toastsBefore);
  EXPECT_TRUE(at("btnShow")->isVisible());
  // Still the 4 left by the first collection, and the coins below are still at 800: the refused
  // attempt cost and earned nothing.
  EXPECT_EQ(text(at("lbToken")), "采集令：4/30");
  EXPECT_EQ(player("coin"), 800);
}

// Gives up the one held point and occupies it again from the same row, so the held count goes 1,
// 0, 1 out of 2.
TEST_F(ResourcesLoopback, AGiveUpPutsTheRowBackToOccupy) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("worldmap/resources/scenario.json"));
  start(server);
  auto& window = dynamic_cast<worldmap::UIMapResouce&>(open(worldmap::UIMapResouce::kViewName, {}));
  // With exactly one entry, the search below has a single row to find and can't pick the wrong
  // one.
  ASSERT_EQ(window.entries().size(), 1u);
  EXPECT_EQ(text(at("lbcanGet")), "已占领：1/2");
  EXPECT_EQ(gate(1), "100/时");
  engine::Node* row = nullptr;
  // A std::function rather than a plain auto lambda, because the search calls itself by name. It
  // goes down the tree and stops at a resource row without looking inside it.
  std::function<void(engine::Node&)> find = [&](engine::Node& n) {
    for (const auto& c : n.getChildren())
      if (dynamic_cast<worldmap::UIMapResourceNode*>(c.get()))
        row = c.get();
      else
        find(*c);
  };
  find(*at("scrollViewTab"));
  ASSERT_NE(row, nullptr);
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*row, "btnGiveup"));
  // Waits for the pushed count rather than the reply, since the labels below are drawn from player
  // data. A missing amount reads as 0 and simply keeps the wait going.
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return data().GetPlayerDataOne("unoccupytimes")->member("amount").numberOr(0) == 1;
  }));
  EXPECT_EQ(requests(server, "Building_GiveUpOccupy"), std::vector<std::string>{"Building_GiveUpOccupy(1030001)"});
  EXPECT_EQ(text(at("lbcanGet")), "已占领：0/2");
  EXPECT_EQ(gate(1), "0/时");
  // row is a plain pointer kept across the redraw, so these lines rely on the window updating its
  // row node in place.
  EXPECT_TRUE(app::ViewUtil::BoundNode(*row, "btnGet")->isVisible());
  EXPECT_FALSE(app::ViewUtil::BoundNode(*row, "btnGiveup")->isVisible());

  // Occupied again from the row.
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*row, "btnGet"));
  ASSERT_TRUE(replied(tag::Building_Occupy));
  EXPECT_EQ(text(at("lbcanGet")), "已占领：1/2");
}

// Swaps the held point 1030001 for the wanted 1039001, then checks that the request, the building
// state, the player data and the popup queue all agree on the swap.
TEST_F(ResourcesLoopback, AReplacementHoldsTheWantedPointAndQueuesItOnce) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("worldmap/resources/scenario.json"));
  // The result is dropped; the call stands here to have the map manager at hand before the login
  // starts data flowing.
  app_->manager<worldmap::MapManager>();
  start(server);
  enterMap();
  auto& popup = dynamic_cast<worldmap::UIResSelectMineral&>(
      open(worldmap::UIResSelectMineral::kViewName, {core::Value(1039001)}));
  ASSERT_TRUE(popup.opened());
  ASSERT_TRUE(popup.candidate(1).has_value()) << "the held coin point";
  // One point is held, so the second slot has nothing to offer for exchange.
  EXPECT_FALSE(popup.candidate(2).has_value());
  // Touches stay locked while the map's entry zoom runs.
  ASSERT_TRUE(pumpUntil([this] {
    // The zoom moves on with frames, so each poll has to run one or the touches would never be
    // unlocked. A tap sent earlier would be lost.
    frame();
    return engine::Director::instance().eventDispatcher().isEnabled();
  }));
  // The button is looked up inside slot 1, the slot whose candidate was checked above.
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(popup, "resNode", 1), "btnReplace"));
  ASSERT_TRUE(replied(tag::Building_ReplaceOccupy));
  // The order of the ids matters: the wanted point comes first, the one given up second.
  EXPECT_EQ(requests(server, "Building_ReplaceOccupy"),
            std::vector<std::string>{"Building_ReplaceOccupy(1039001, 1030001)"});
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("替换成功"), true));
  auto& buildings = *app_->manager<worldmap::BuildingManager>();
  EXPECT_TRUE(buildings.IsBuildingOccupied(1039001));
  EXPECT_FALSE(buildings.IsBuildingOccupied(1030001));
  EXPECT_EQ(data().GetPlayerDataOne("respoint", worldmap::filterOf("buildId", 1030001).get()), nullptr)
      << "its row dropped";
  const auto& queue = app_->manager<worldmap::MapManager>()->newOccupations();
  // Copied into a vector so that the whole content is compared; a second entry for the same point
  // would fail the test.
  EXPECT_EQ(std::vector<double>(queue.begin(), queue.end()), std::vector<double>{1039001}) << "queued once";
  for (int i = 0; i < 30; ++i) frame();
  // popup can still be asked after it closed because panel_ holds a reference to it.
  EXPECT_EQ(popup.getParent(), nullptr) << "closed";
}

// Collects a finished gather from the head on the map. The request names the point, and the
// server's data then frees both sides of the link: the team's status and the point's teamId.
TEST_F(ResourcesLoopback, CollectingAtTheHeroHeadFreesTheTeam) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("worldmap/resources/scenario.json"));
  start(server);
  const core::Value unused[] = {core::Value(0)};
  core::Ref<app::ViewBase> v = app_->createView(worldmap::UIHeroHead::kViewName, core::Args(unused, 1));
  scene_->addChild(v);
  auto& head = dynamic_cast<worldmap::UIHeroHead&>(*v);
  head.setPosition(300, 300);
  // Called by hand so that the head works out its state now instead of waiting for its own timing.
  head.Update(1);
  frame();
  ASSERT_EQ(head.state(), worldmap::GatherState::Complete) << "gathering since half an hour";
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(head, "btnHero"));
  ASSERT_TRUE(replied(tag::Building_ResPointCollect));
  EXPECT_EQ(requests(server, "Building_ResPointCollect"),
            std::vector<std::string>{"Building_ResPointCollect(1030001)"});
  // The fallback of -1 makes sure that the 0 is a value really present in the row and not a
  // missing field.
  EXPECT_EQ(data().GetPlayerData("team", 1)->member("status").numberOr(-1), 0);
  EXPECT_EQ(data().GetPlayerData("respoint", 1030001)->member("teamId").numberOr(-1), 0);
  EXPECT_EQ(player("coin"), 550);
  // The head follows the changed data some frames later, so its state is polled rather than read
  // at once.
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return head.state() == worldmap::GatherState::None;
  }));
  EXPECT_EQ(head.chest(), nullptr);
  // This view was added without open(), so dropViews() has no hold on it and the test takes it off
  // the scene itself.
  v->removeFromParent();
}

}  // namespace
