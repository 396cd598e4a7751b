// The exploration map against the local server on "worldmap.json": the
// sample player's held gold mine gives chest 2, taken from the map through
// its confirmation; the outpost 1051001 taken, chest 1 follows and the map
// reopens with the big chest on offer, which a tap on the map takes; the
// server got Map_TakeDiscoveryBonus (1, 2), (1, 1) and (1, -1) and pushed
// the bonus each time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/explore/registration.hpp"
#include "app/views/worldmap/explore/uiexplore.hpp"
#include "app/views/worldmap/explore/uiexploreconfirm.hpp"
#include "native/msgtag.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/touches.hpp"
#include "tests/support/worldmap_stand_ins.hpp"

namespace {

namespace tag = native::MSG_TAG;
using worldmap::UIExplore;
using worldmap::UIExploreConfirm;

// Plays the exploration map and its confirmation popup against a local server, with the client's
// own scene views opening them. A test opens the map, taps a chest, finds the confirmation in the
// scene and takes the chest there. The effect is then read from the pushed mapOpen record and from
// which popups are left. Opening and closing take several frames, so a test runs some before it
// looks a popup up again.
class ExploreLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    worldmap::registerWorldMapModels();
    worldmap::registerWorldMapExploreViews();
    testsupport::GuideStandIn::reset();
    standIns.service<app::Toasts>(toasts).service<app::Tutorial>(testsupport::GuideStandIn::instance());
  }
  bool onDesignScreen() const override { return true; }
  // Secondary views are closed through their own class, which also tracks the ones still closing.
  void dropViews() override { app::SecondaryView::CloseAll(); }
  void TearDown() override {
    ScreenLoopback::TearDown();
    testsupport::GuideStandIn::reset();
  }

  // The open popup of that kind over the scene, or null.
  template <class T>
  T* shown() {
    // A popup on its way out is still a child of the scene; skipping it lets a test treat it as
    // gone and find a newly opened one of the same kind.
    for (const auto& c : scene_->getChildren())
      if (auto* v = dynamic_cast<T*>(c.get()); v && !app::SecondaryView::isClosing(v)) return v;
    return nullptr;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // The bonus of map 1. The fallback -99 lies outside the values tested (0, 2, 3 and -1), so a
  // missing record cannot pass for one of them.
  double bonus() { return worldmap::numberField(worldmap::recordWhere(*app_, "mapOpen", "mapId", 1), "bonus", -99); }
  // A chest taken from its confirmation.
  void take(UIExploreConfirm& confirm) {
    // The assertion below ends only this helper, not the calling test. The 30 frames after the
    // reply let the popup close and the map reopen if it is going to.
    testsupport::tapMiddle(*app::ViewUtil::BoundNode(confirm, "btOpen"));
    ASSERT_TRUE(replied(tag::Map_TakeDiscoveryBonus));
    frames(30);
  }

  testsupport::RecordingToasts toasts;
};

TEST_F(ExploreLoopback, TheSmallChestsThenTheBigOne) {
  localserver::LocalServer server(loopback::scenarioOptions("worldmap.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("mapOpen") != nullptr; }));
  // The client's own scene views open the popups over the running scene.
  app::services().sceneViews = nullptr;
  // The slot was emptied just before, so the installed service takes it and popups become real
  // nodes that shown() can find.
  app::installBaseServices();

  ASSERT_TRUE(app::sceneViews().open(UIExplore::kViewName));
  frames(20);
  UIExplore* map = shown<UIExplore>();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->chestTouch(2), nullptr) << "the held gold mine's chest shakes";
  EXPECT_EQ(map->chestTouch(1), nullptr) << "the outpost is not taken yet";
  EXPECT_FALSE(map->bigChestOffered());
  // The tap both closes the map and opens the confirmation, so the map pointer is stale from here
  // until it is looked up again.
  testsupport::tapMiddle(*map->chestTouch(2));
  frames(30);
  EXPECT_EQ(shown<UIExplore>(), nullptr) << "the map closed";
  UIExploreConfirm* confirm = shown<UIExploreConfirm>();
  ASSERT_NE(confirm, nullptr);
  take(*confirm);
  // Chest 2 counts as 2. Chest 1 later adds 1 to make 3, and the big chest sets the value to -1.
  EXPECT_EQ(bonus(), 2);
  EXPECT_EQ(shown<UIExploreConfirm>(), nullptr);
  EXPECT_EQ(shown<UIExplore>(), nullptr) << "a region is left: nothing reopens";

  // The outpost taken, its chest follows, and the map comes back for the big chest.
  const core::Value outpost(1051001);
  // The occupation is sent as a bare message, since the building's own screen plays no part here.
  app::MessageDelegate::SendSimpleWaitingMsg(tag::Building_Occupy, core::Args(&outpost, 1), true, core::Value());
  ASSERT_TRUE(replied(tag::Building_Occupy));
  ASSERT_TRUE(app::sceneViews().open(UIExplore::kViewName));
  frames(20);
  // A new view was opened, so the pointer is fetched anew.
  map = shown<UIExplore>();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->chestTouch(1), nullptr);
  EXPECT_EQ(map->chest(2), nullptr) << "taken";
  EXPECT_TRUE(map->bigChestOffered()) << "every region explored";
  testsupport::tapMiddle(*map->chestTouch(1));
  frames(30);
  confirm = shown<UIExploreConfirm>();
  ASSERT_NE(confirm, nullptr);
  take(*confirm);
  EXPECT_EQ(bonus(), 3);
  map = shown<UIExplore>();
  ASSERT_NE(map, nullptr) << "reopened with the big chest due";
  EXPECT_TRUE(map->bigChestOffered());
  // Monsters are indexed from 0 while chests are numbered from 1, so index 0 belongs to chest 1.
  EXPECT_TRUE(map->monsters().at(0)->isVisible()) << "chest 1's monster revealed";

  // With the big chest on offer, a tap in the middle of the map layer is enough to bring up its
  // confirmation.
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*map, "lyMap"));
  frames(30);
  confirm = shown<UIExploreConfirm>();
  ASSERT_NE(confirm, nullptr);
  take(*confirm);
  EXPECT_EQ(bonus(), -1);
  EXPECT_EQ(shown<UIExplore>(), nullptr) << "the big chest taken: nothing reopens";
  EXPECT_EQ(requests(server, "Map_TakeDiscoveryBonus"),
            (std::vector<std::string>{"Map_TakeDiscoveryBonus(1, 2)", "Map_TakeDiscoveryBonus(1, 1)",
                                      "Map_TakeDiscoveryBonus(1, -1)"}));
}

TEST_F(ExploreLoopback, ARefusalLeavesTheChest) {
  localserver::LocalServer server(loopback::scenarioOptions("worldmap.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("mapOpen") != nullptr; }));
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  // With this variable set the server answers the request with an error text instead of granting
  // the chest.
  server.setVar("discoveryError", std::string("领取失败"));
  ASSERT_TRUE(app::sceneViews().open(UIExplore::kViewName));
  frames(20);
  UIExplore* map = shown<UIExplore>();
  ASSERT_NE(map, nullptr);
  testsupport::tapMiddle(*map->chestTouch(2));
  frames(30);
  UIExploreConfirm* confirm = shown<UIExploreConfirm>();
  ASSERT_NE(confirm, nullptr);
  // A refusal counts as a reply too, so the same helper serves here.
  take(*confirm);
  EXPECT_EQ(bonus(), 0);
  // Compares pointers: the same popup must still be there, not a second one opened in its place.
  EXPECT_EQ(shown<UIExploreConfirm>(), confirm) << "it stays open";
}

}  // namespace
