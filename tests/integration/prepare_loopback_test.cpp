// The preparation dialogs over the local server on "battle.json", with the
// real battle, hero, soldier, team and battle team models over the shipped
// tables and the real dialogs: the one-team road from the start request to
// the exit callback, three enemies with slot 1 dragged onto the emptied
// slot 3, and a dialog closed, which gives the battle up. The battle scene
// and the world map are stand-ins by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/prepare/registration.hpp"
#include "app/views/combat/prepare/uimultiprepare.hpp"
#include "app/views/combat/prepare/uisingleprepare.hpp"
#include "app/views/soldier/registration.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/named_stand_in.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/combat_stand_ins.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using combat::CombatManager;
using combatprepare::UIMultiPrepare;
using combatprepare::UISinglePrepare;
using loopback::NamedStandIn;
using loopback::pumpUntil;

class PrepareLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    // Both lists are static and outlive a test. Uncleared, a battle scene made by an earlier test
    // would satisfy madeView() at once.
    testsupport::ReportsStandIn::reports.clear();
    NamedStandIn::made.clear();
    testsupport::registerBattleTeamModels();
    combat::registerCombatControlModels();
    soldier::registerSoldierViews();
    combatprepare::registerPrepareViews();
    // Also static: a team left by an earlier test could make the check on the last team pass
    // without this test's upload.
    UISinglePrepare::lastTeamId.reset();
    standIns.manager<testsupport::ReportsStandIn>(CombatManager::kLoginKey)
        .view<NamedStandIn>("hero.uiherohead")
        .view<NamedStandIn>(CombatManager::kCombatScene)
        .view<NamedStandIn>(CombatManager::kMapScene)
        .service<app::Toasts>(toasts)
        .service<app::Alerts>(alerts)
        .service<app::SceneViews>(views);
  }
  void dropViews() override {
    app::SecondaryView::Reset();
    scene_->removeAllChildren();
  }

  CombatManager& mgr() { return *app_->manager<CombatManager>(); }
  static localserver::LocalServer::Options options() { return loopback::scenarioOptions("battle.json"); }
  // Hides the base method of the same name, hence the qualified call below. Both managers are
  // asked for before the login, ahead of the records it brings; the wait ends once "teamsoldier"
  // is there.
  bool logIn(localserver::LocalServer& server) {
    data();
    mgr();
    return ModelLoopback::logIn(server, [&] { return data().GetPlayerDataOne("teamsoldier") != nullptr; });
  }
  std::vector<std::string> requests(localserver::LocalServer& server, const std::string& name) {
    return loopback::requests(server, name);
  }
  // Looks at the scene's direct children only and returns the first of type V, or null when there
  // is none.
  template <class V>
  V* dialog() {
    for (auto& c : scene_->getChildren())
      if (auto* v = dynamic_cast<V*>(c.get())) return v;
    return nullptr;
  }
  // The message number decides which dialog opens: in these tests Map_Monster brings the single
  // one and Building_BrushCombat the multiple one. Null when no dialog of type V appears in time,
  // so callers assert on the result before using it.
  template <class V>
  V* start(int number) {
    const std::vector<core::Value> building{core::Value(12051001)};
    mgr().DoStartCombat(number, building, {});
    if (!until([this] { return dialog<V>() != nullptr; })) return nullptr;
    // The pop-in ends before the first tap.
    for (int i = 0; i < 30; ++i) engine::Director::instance().step(1.0f / 60);
    // Looked up again after the 30 frames instead of keeping a pointer from before them.
    return dialog<V>();
  }
  // Pumps the network and steps the frames until done.
  template <class F>
  static bool until(F done) {
    // Every check of the condition first steps one frame of 1/60 s, so waiting also moves
    // animations on.
    return pumpUntil([&] {
      engine::Director::instance().step(1.0f / 60);
      return done();
    });
  }
  static bool madeView(const char* name) { return NamedStandIn::wasMade(name); }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingSceneViews views;
};

TEST_F(PrepareLoopback, OneEnemyFromTheStartToTheExitCallback) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));
  UISinglePrepare* v = start<UISinglePrepare>(native::MSG_TAG::Map_Monster);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->selectTeamId, 701);
  // A warning the forecast may raise is confirmed once.
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*v, "btnCombat"));
  if (!alerts.shown.empty()) alerts.shown.back().ok();
  ASSERT_TRUE(until([] { return madeView(CombatManager::kCombatScene); }));
  const std::vector<std::string> uploads = requests(server, "Combat_TeamInfo");
  ASSERT_EQ(uploads.size(), 1u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The closing comma and space keep a team such as 7010 from passing as 701.
  EXPECT_EQ(uploads[0].rfind("Combat_TeamInfo(1, 701, ", 0), 0u) << uploads[0];
  EXPECT_EQ(UISinglePrepare::lastTeamId, 701);
  // The lines below write through this field, so the test must stop here if it is null.
  ASSERT_TRUE(mgr().field && mgr().field->m_tAtkArmy);

  // The result screen's second close: the reward, then the exit callback.
  bool rewarded = false;
  mgr().field->m_nResult = combat::RESULT_WIN;
  mgr().BattleEnd(core::Value(core::function([&](core::Args) {
    rewarded = true;
    return core::Value();
  })));
  // The result is closed only after the callback has run. The lambda writes to a local by
  // reference, and that local lives until the test returns.
  ASSERT_TRUE(pumpUntil([&] { return rewarded; }));
  mgr().CombatResult();
  ASSERT_TRUE(until([] { return madeView(CombatManager::kMapScene); }));
}

TEST_F(PrepareLoopback, ThreeEnemiesGoUpInTheSlotOrderLeftByADrag) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));
  UIMultiPrepare* v = start<UIMultiPrepare>(native::MSG_TAG::Building_BrushCombat);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->barReason(), 1);  // team 703 has no soldiers
  // Slot 3 held the team without soldiers; emptying it lifts the bar and frees the slot for the
  // drag.
  v->removeFromSlot(3);
  EXPECT_EQ(v->barReason(), 0);
  auto middle = [](const engine::Rect& r) {
    return engine::Vec2{r.minX() + r.size.width / 2, r.minY() + r.size.height / 2};
  };
  // The drag starts in slot 1, passes over slot 2 and is released in slot 3. Slot 2 keeps its team
  // on the way, as the upload below shows.
  v->touchBegan(middle(v->slotRect(1)));
  v->touchMoved(middle(v->slotRect(2)));
  v->touchMoved(middle(v->slotRect(3)));
  v->touchEnded(middle(v->slotRect(3)));
  // The list is indexed by slot number, so index 1 is the slot the drag left empty.
  EXPECT_FALSE(v->selList()[1]);
  EXPECT_EQ(v->selList()[3], 701);
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*v, "btnCombat"));
  ASSERT_TRUE(until([] { return madeView(CombatManager::kCombatScene); }));
  const std::vector<std::string> uploads = requests(server, "Combat_TeamInfo");
  ASSERT_EQ(uploads.size(), 1u);
  // With slot 1 empty, slot 2 holding 702 and slot 3 holding 701, the upload counts 2 teams and
  // names 702 first. Before the drag 701 stood ahead of it.
  EXPECT_EQ(uploads[0].rfind("Combat_TeamInfo(2, 702, ", 0), 0u) << uploads[0];
  EXPECT_NE(uploads[0].find(", 701, "), std::string::npos) << uploads[0];
}

TEST_F(PrepareLoopback, ClosingGivesUpAndEntersNoScene) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));
  UISinglePrepare* v = start<UISinglePrepare>(native::MSG_TAG::Map_Monster);
  ASSERT_NE(v, nullptr);
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*v, "btnClose"));
  // The tap alone must bring the request, so only the network is pumped here.
  ASSERT_TRUE(pumpUntil([&] { return !requests(server, "Combat_End").empty(); }));
  EXPECT_EQ(requests(server, "Combat_End")[0].rfind("Combat_End(3, 0", 0), 0u) << requests(server, "Combat_End")[0];
  // Giving up must not upload a team first: the server hears of the end and of no line-up.
  EXPECT_TRUE(requests(server, "Combat_TeamInfo").empty());
  EXPECT_FALSE(madeView(CombatManager::kCombatScene));
  // The guard goes with the dialog, once its closing has played.
  EXPECT_TRUE(until([this] { return !mgr().waitStartField; }));
}

}  // namespace
