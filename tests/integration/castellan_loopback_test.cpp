// A castellan fight against the local server on "warmap.json", over the real
// war-map, battle and battle-view models: the line-up's request is answered
// by its push, which turns the wait dialog (a stand-in) to its confirm
// style; the confirm's reply carries the key-path items of a sample battle,
// whose replay plays in "combat.combatscene"; leaving it returns to the root.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/combatscene.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "app/views/combat/registration.hpp"
#include "app/views/combat/result/registration.hpp"
#include "core/callable.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/scenestack.hpp"
#include "tests/app/models/campaignmap/waitdialog_stand_in.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/named_stand_in.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/combat_stand_ins.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using combat::CombatManager;
using combatview::CombatScene;
using loopback::NamedStandIn;

using campaignmaptest::WaitDialogStandIn;

class CastellanLoopback : public loopback::ScreenLoopback {
 protected:
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    NamedStandIn::made.clear();
    testsupport::registerBattleTeamModels();
    combat::registerCombatControlModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    combatview::registerCombatViews();
    combatview::registerCombatHudViews();
    combatresult::registerCombatResultViews();
    standIns.service<app::Session>(session_)
        .view<NamedStandIn>("hero.uiherohead")
        .view<WaitDialogStandIn>("war.uinationcityinforesponse")
        .service<app::Toasts>(toasts_)
        .service<app::Alerts>(alerts_);
  }
  void SetUp() override {
    loopback::ScreenLoopback::SetUp();
    app::SceneStack::install();
    // The running scene stands for the home city, the root.
    app::SceneStack::setRootScene("city.uicity");
  }
  void dropViews() override {
    dialog_ = nullptr;
    app::SecondaryView::Reset();
    if (engine::Node* running = engine::Director::instance().getRunningScene()) running->removeAllChildren();
  }
  campaignmap::CampaignMapMgr& war() { return *app_->manager<campaignmap::CampaignMapMgr>(); }
  CombatManager& battles() { return *app_->manager<CombatManager>(); }
  // The first view of that type on the running scene, however deep.
  template <class V>
  static V* shown() {
    return dynamic_cast<V*>(find(engine::Director::instance().getRunningScene()));
  }
  template <class V = CombatScene>
  static engine::Node* find(engine::Node* n) {
    if (!n) return nullptr;
    if (dynamic_cast<V*>(n)) return n;
    for (const auto& c : n->getChildren())
      if (engine::Node* f = find<V>(c.get())) return f;
    return nullptr;
  }
  template <class F>
  bool until(F done) {
    return loopback::pumpUntil([&] {
      frame();
      return done();
    });
  }

  core::Ref<WaitDialogStandIn> dialog_;
  testsupport::RecordingToasts toasts_;
  testsupport::RecordingAlerts alerts_;
  testsupport::ReportsStandIn session_;
};

TEST_F(CastellanLoopback, AConfirmedFightPlaysItsReplayAndReturnsToTheRoot) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warcity") == 14; }));
  data().m_nPlayerID = core::Value(10001);  // as the login manager sets it
  (void)battles();
  engine::Node* root = engine::Director::instance().getRunningScene();
  // What the line-up does: the request, then the dialog kept by the manager.
  const core::Value fields[] = {data().m_nPlayerID, core::Value(102)};
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_CastellanFight, core::Args(fields, 2));
  dialog_ = core::Ref<WaitDialogStandIn>(
      dynamic_cast<WaitDialogStandIn*>(app_->createView("war.uinationcityinforesponse", core::Args()).get()));
  ASSERT_TRUE(dialog_);
  root->addChild(dialog_);
  war().waitView = core::Value(core::Ref<core::HostObject>(dialog_));
  war().cityId = core::Value(102);
  war().heroData = core::Value(core::Table::map({{core::Value("tmplId"), core::Value(101)}}));

  ASSERT_TRUE(until([&] { return !dialog_->updates.empty(); })) << "the push turns the dialog to style 2";
  ASSERT_EQ(dialog_->updates[0].size(), 5u);
  EXPECT_EQ(dialog_->updates[0][2], core::Value(2));
  dialog_->updates[0][4].asCallable().call({});
  ASSERT_TRUE(until([] { return shown<CombatScene>() != nullptr; }));
  EXPECT_EQ(requests(server, "War_CastellanFightConfirm"),
            std::vector<std::string>{"War_CastellanFightConfirm(102, 1)"});
  ASSERT_TRUE(battles().field);
  EXPECT_TRUE(battles().field->isCamera);
  ASSERT_TRUE(war().mailExItem);
  EXPECT_EQ(war().mailExItem->get("fieldId"), core::Value(1001));
  EXPECT_FALSE(dialog_->getParent()) << "the dialog goes once the replay plays";
  EXPECT_TRUE(war().waitView.isNil());

  // Leaving the battle's result: back to the root scene.
  ASSERT_TRUE(battles().callback.isCallable());
  battles().callback.asCallable().call({});
  ASSERT_TRUE(until([&] { return engine::Director::instance().getRunningScene() == root; }));
  EXPECT_EQ(shown<CombatScene>(), nullptr);
  EXPECT_TRUE(toasts_.shown.empty());
}

}  // namespace
