// The building panels against the local server. On "worldmap.json": a camp
// purchase (the success toast, the emptied stock pushed and counted down,
// the restock asked for once due and pushed back) and the school's training
// (the window closed, the lord's bonus toasted, the "attrschool" record
// pushed). On "battle.json": a training ground stage's battle button sends
// Building_BrushCombat through the battle start, whose reply closes the
// panel while the battle-start push opens the prepare screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/base/uihugeliststatus.hpp"
#include "app/views/combat/prepare/registration.hpp"
#include "app/views/combat/prepare/uimultiprepare.hpp"
#include "app/views/soldier/registration.hpp"
#include "app/views/worldmap/panel/registration.hpp"
#include "app/views/worldmap/panel/uiattrschool.hpp"
#include "app/views/worldmap/panel/uibootcamp.hpp"
#include "app/views/worldmap/panel/uibrush.hpp"
#include "app/views/worldmap/panel/uibrushnode.hpp"
#include "app/views/worldmap/scene/buildingtitle.hpp"
#include "app/views/worldmap/scene/herotrain.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/named_stand_in.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"
#include "tests/support/worldmap_stand_ins.hpp"

namespace {

using loopback::pumpUntil;
namespace tag = native::MSG_TAG;

// The fixture keeps the open panel and the map in counted references, so a test can still ask a
// closed panel for its parent. A test calls start first, since the panels are built from the
// pushed records and the server's time, and then open, on which tap and text depend.
class PanelsLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerBattleTeamModels();
    worldmap::registerWorldMapModels();
    worldmap::registerWorldMapPanelViews();
    worldmap::registerMapScene();
    worldmap::registerBuildingTitle();
    worldmap::registerHeroNode();
    app::registerUIEmptyView();
    app::registerUIHugeListStatus();
    testsupport::GuideStandIn::reset();
    standIns.service<app::SceneViews>(views).service<app::Toasts>(toasts);
    standIns.service<app::Tutorial>(testsupport::GuideStandIn::instance());
  }
  bool onDesignScreen() const override { return true; }
  bool holdsDeviceClock() const override { return true; }
  // Popups are closed while the panel's reference still holds, then the references are dropped.
  // The map is also a child of the scene, so clearing map_ alone would leave it there. Tests that
  // skip enterMap leave map_ null, hence the check.
  void dropViews() override {
    app::SecondaryView::CloseAll();
    panel_ = nullptr;
    if (map_) map_->removeFromParent();
    map_ = nullptr;
  }
  // The "brush" record serves as the sign that the login's data has arrived. The time sync is then
  // asked for and waited on, because m_nServerBaseTime is empty until a reply has set it and the
  // camp's count-down needs the server's time.
  void start(localserver::LocalServer& server) {
    ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("brush") != nullptr; }));
    app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
    ASSERT_TRUE(pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));
  }
  void enterMap() {
    auto v = app_->createView(worldmap::MapScene::kViewName);
    map_ = core::Ref<worldmap::MapScene>(dynamic_cast<worldmap::MapScene*>(v.get()));
    scene_->addChild(v);
    for (int i = 0; i < 30; ++i) frame();
  }
  // Creates the panel with the running scene and the building's id as its arguments, then runs 20
  // frames so that its opening can finish before a tap. The returned reference lives as long as
  // panel_ holds the view, so a second call can end the first one's life.
  app::ViewBase& open(const char* name, double id) {
    const core::Value a[] = {core::Value(scene_), core::Value(id)};
    panel_ = app_->createView(name, core::Args(a, 2));
    for (int i = 0; i < 20; ++i) frame();
    return *panel_;
  }
  // A failed ASSERT returns from this helper alone; the test itself goes on and fails again at its
  // next wait.
  void tap(const char* name) {
    engine::Node* n = app::ViewUtil::BoundNode(*panel_, name);
    ASSERT_NE(n, nullptr) << name;
    testsupport::tapMiddle(*n);
  }
  // Gives "?" for a node that is missing or is not a text, so a comparison with an expected text
  // fails without a crash.
  std::string text(const char* name) {
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*panel_, name));
    return t ? t->getString() : "?";
  }
  // The client's server clock taken again from the server.
  void resync(std::int64_t at) {
    // Builds the sync message by hand, in the order the client reads it, and delivers it within
    // this call: injectReceived queues it and poll hands it out. No request goes to the server, so
    // its log stays as it was.
    auto sync = loopback::message(tag::Base_TimeSync);
    sync->WriteLLong(at);
    sync->WriteLLong(28800);
    native::NetWork::instance().injectReceived(sync);
    native::NetWork::instance().poll();
  }
  double campLeft() { return app::numberField(data().GetPlayerData("bootcamp", 1070001), "amount"); }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  core::Ref<app::ViewBase> panel_;
  core::Ref<worldmap::MapScene> map_;
};

TEST_F(PanelsLoopback, ACampPurchaseEmptiesTheStockAndTheRestockComesBack) {
  localserver::LocalServer server(loopback::scenarioOptions("worldmap.json"));
  start(server);
  auto& camp = dynamic_cast<worldmap::UIBootCamp&>(open(worldmap::UIBootCamp::kViewName, 1070001));
  ASSERT_TRUE(camp.opened());
  ASSERT_NE(camp.picker(), nullptr);
  EXPECT_EQ(camp.picker()->curAmount, 12) << "the stock, which coin and wood both cover";
  tap("btnTrain");
  ASSERT_TRUE(replied(tag::Building_BootCampBuy));
  // The reply and the push that empties the stock are separate messages, so the amount is waited
  // for after the reply. Drawing a frame inside the condition lets the panel take in the new
  // record while the test waits.
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return campLeft() == 0;
  }));
  EXPECT_EQ(requests(server, "Building_BootCampBuy"), (std::vector<std::string>{"Building_BootCampBuy(1070001, 12)"}));
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().second, true);
  EXPECT_NE(toasts.shown.back().first.find("x12"), std::string::npos) << toasts.shown.back().first;
  EXPECT_TRUE(camp.soldOut());
  // Two seconds before the day is over, and a second of frames: the count-down asks for nothing.
  advance(server, 86400 - 3600 - 2);
  resync(loopback::kNow + 86400 - 3600 - 2);
  for (int i = 0; i < 70; ++i) frame();
  // The one request is still the purchase. A count-down that asked too early would make it two.
  EXPECT_EQ(requests(server, "Building_BootCampBuy").size(), 1u);
  EXPECT_NE(text("labelRemainTime"), "00:00:00");
  // The prefix check goes with the one above: a missing label reads "?", which differs from
  // "00:00:00" too, but fails here.
  EXPECT_EQ(text("labelRemainTime").substr(0, 6), "00:00:");
  // Due: the restock is asked for and its push brings the recruit state back.
  advance(server, 2);
  resync(loopback::kNow + 86400 - 3600);
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return !camp.soldOut();
  }));
  // The restock goes out as the same message as a purchase, with amount 0 in place of a count.
  EXPECT_EQ(requests(server, "Building_BootCampBuy").back(), "Building_BootCampBuy(1070001, 0)");
  // The new stock is 50 where it was 12 before the purchase, and the picker's limit must follow
  // the pushed record and not keep the old value.
  EXPECT_EQ(campLeft(), 50);
  EXPECT_EQ(camp.picker()->maxAmount, 50);
}

TEST_F(PanelsLoopback, TheSchoolsTrainingIsTakenAndToasted) {
  localserver::LocalServer server(loopback::scenarioOptions("worldmap.json"));
  start(server);
  enterMap();
  // A cast to a reference throws on a view of another type, so the test stops here and does not go
  // on with a null pointer.
  auto& school = dynamic_cast<worldmap::UIAttrSchool&>(open(worldmap::UIAttrSchool::kViewName, 1090001));
  ASSERT_TRUE(school.opened());
  // Touches stay locked while the map's entry zoom runs.
  ASSERT_TRUE(pumpUntil([this] {
    frame();
    return engine::Director::instance().eventDispatcher().isEnabled();
  }));
  tap("btLearn");
  ASSERT_TRUE(replied(tag::Building_AttrSchoolCombat));
  // Closing takes some frames, so the parent is looked at after 30 of them. panel_ keeps the view
  // alive once the scene has let go of it.
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(panel_->getParent(), nullptr) << "closed on the reply";
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"领主攻击+10", true}));
  EXPECT_NE(data().GetPlayerDataOne("attrschool"), nullptr);
  EXPECT_EQ(requests(server, "Building_AttrSchoolCombat"),
            (std::vector<std::string>{"Building_AttrSchoolCombat(1090001)"}));
}

// Here the battle-start push opens a screen that the test did not create, so the combat and
// prepare modules are registered too and the clean-up works on the running scene and not on held
// references.
class BrushBattleLoopback : public loopback::ScreenLoopback {
 protected:
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    loopback::NamedStandIn::made.clear();
    testsupport::registerBattleTeamModels();
    worldmap::registerWorldMapModels();
    combat::registerCombatControlModels();
    soldier::registerSoldierViews();
    combatprepare::registerPrepareViews();
    worldmap::registerWorldMapPanelViews();
    app::registerUIHugeListStatus();
    standIns.view<loopback::NamedStandIn>("hero.uiherohead")
        .service<app::Toasts>(toasts)
        .service<app::SceneViews>(views)
        .service<app::Tutorial>(testsupport::GuideStandIn::instance());
  }
  // The prepare screen is opened by the push and no member holds it, so the running scene is
  // emptied of its children. There may be no running scene, hence the check.
  void dropViews() override {
    app::SecondaryView::Reset();
    if (engine::Node* running = engine::Director::instance().getRunningScene()) running->removeAllChildren();
  }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
};

TEST_F(BrushBattleLoopback, AStageBattleOpensThePrepareScreenAndClosesThePanel) {
  localserver::LocalServer server(loopback::scenarioOptions("battle.json"));
  // The manager is asked for before the login so that it is in place when the battle-start push
  // arrives; its return value is not needed.
  app_->manager<combat::CombatManager>();
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("teamsoldier") != nullptr; }));
  const core::Value a[] = {core::Value(scene_), core::Value(1080001)};
  core::Ref<app::ViewBase> panel = app_->createView(worldmap::UIBrush::kViewName, core::Args(a, 2));
  for (int i = 0; i < 20; ++i) frame();
  auto& brush = dynamic_cast<worldmap::UIBrush&>(*panel);
  ASSERT_TRUE(brush.opened());
  EXPECT_EQ(brush.progress(), 0) << "no record: stage 1 alone open";
  worldmap::UIBrushNode* first = nullptr;
  // Looks through the cells in sight for a visible, unlocked stage. The loop has no break, so the
  // last match would win; with progress 0 stage 1 is the one open stage, and the request checked
  // below confirms it with its second argument, 1.
  for (const auto& cell : brush.list()->getCellsInSight())
    if (auto* c = dynamic_cast<app::ListCell*>(cell.get()))
      if (auto* r = dynamic_cast<worldmap::UIBrushNode*>(c->cellView()); r && r->isVisible() && !r->locked()) first = r;
  ASSERT_NE(first, nullptr);
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*first, "btBrush"));
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return shown<combatprepare::UIMultiPrepare>() != nullptr;
  }));
  EXPECT_EQ(requests(server, "Building_BrushCombat"), (std::vector<std::string>{"Building_BrushCombat(1080001, 1)"}));
  // The panel may still be closing when the prepare screen appears, so its parent is checked 30
  // frames later.
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(panel->getParent(), nullptr) << "the reply closed the panel";
}

}  // namespace
