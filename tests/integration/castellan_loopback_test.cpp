// A castellan fight against the local server on "warmap.json", over the real
// war-map, battle and battle-view models: the line-up's request is answered
// by its push, which turns the wait dialog (a stand-in) to its confirm
// style; the confirm's reply carries the key-path items of a sample battle,
// whose replay plays in "combat.combatscene"; leaving it returns to the root.
// Then the whole road on the real screens: the challenge window of the
// garrison's post 301, the multi-team prepare screen, War_CastellanFight
// with the chosen team, the dialog's decision form, the confirm and the
// replay, and the root scene at its end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/combatscene.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "app/views/combat/prepare/registration.hpp"
#include "app/views/combat/registration.hpp"
#include "app/views/combat/result/registration.hpp"
#include "app/views/hero/registration.hpp"
#include "app/views/soldier/registration.hpp"
#include "app/views/war/registration.hpp"
#include "app/views/war/uinationcityinforesponse.hpp"
#include "app/views/war/uiwarcitywar.hpp"
#include "core/callable.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/scenestack.hpp"
#include "tests/app/models/campaignmap/waitdialog_stand_in.hpp"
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
using combatview::CombatScene;
using loopback::NamedStandIn;

using campaignmaptest::WaitDialogStandIn;

class CastellanLoopback : public loopback::ScreenLoopback {
 protected:
  bool onDesignScreen() const override { return true; }
  // The war-map and battle models and the battle's screens.
  static void registerBattles() {
    testsupport::registerBattleTeamModels();
    combat::registerCombatControlModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    combatview::registerCombatViews();
    combatview::registerCombatHudViews();
    combatresult::registerCombatResultViews();
  }
  void registerModules(testsupport::StandIns& standIns) override {
    NamedStandIn::made.clear();
    registerBattles();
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
  const core::Value fields[] = {data().m_nPlayerID, core::Value(1102)};
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_CastellanFight, core::Args(fields, 2));
  dialog_ = core::Ref<WaitDialogStandIn>(
      dynamic_cast<WaitDialogStandIn*>(app_->createView("war.uinationcityinforesponse", core::Args()).get()));
  ASSERT_TRUE(dialog_);
  root->addChild(dialog_);
  war().SetFightWaitView(core::Value(core::Ref<core::HostObject>(dialog_)));
  war().SetFightHero(core::Value(core::Table::map({{core::Value("tmplId"), core::Value(101)}})), core::Value(1102));

  ASSERT_TRUE(until([&] { return !dialog_->updates.empty(); })) << "the push turns the dialog to style 2";
  ASSERT_EQ(dialog_->updates[0].size(), 5u);
  EXPECT_EQ(dialog_->updates[0][2], core::Value(2));
  dialog_->updates[0][4].asCallable().call({});
  ASSERT_TRUE(until([] { return shown<CombatScene>() != nullptr; }));
  EXPECT_EQ(requests(server, "War_CastellanFightConfirm"),
            std::vector<std::string>{"War_CastellanFightConfirm(1102, 1)"});
  ASSERT_TRUE(battles().field);
  EXPECT_TRUE(battles().field->isCamera);
  ASSERT_TRUE(war().battleMailItems());
  EXPECT_EQ(war().battleMailItems()->get("fieldId"), core::Value(1001));
  EXPECT_FALSE(dialog_->getParent()) << "the dialog goes once the replay plays";
  EXPECT_TRUE(war().fightWaitView().isNil());

  // Leaving the battle's result: back to the root scene.
  ASSERT_TRUE(battles().callback.isCallable());
  battles().callback.asCallable().call({});
  ASSERT_TRUE(until([&] { return engine::Director::instance().getRunningScene() == root; }));
  EXPECT_EQ(shown<CombatScene>(), nullptr);
  EXPECT_TRUE(toasts_.shown.empty());
}

// The same fight on the real screens, from the challenge window on.
class CastellanScreensLoopback : public CastellanLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    registerBattles();
    combatprepare::registerPrepareViews();
    heroview::registerHeroViews();
    soldier::registerSoldierViews();
    war::registerWarViews();
    standIns.service<app::Session>(session_).service<app::Toasts>(toasts_).service<app::Alerts>(alerts_);
  }
  void dropViews() override {
    window_ = nullptr;
    CastellanLoopback::dropViews();
  }
  engine::Node* prepareScreen() { return app::ViewUtil::SearchUINode("combat.uimultiprepare"); }
  // Stacks for teams 701 and 703 too, as the server pushes them: the
  // prepare screen fights with its three slots full.
  void stacksForAll(localserver::LocalServer& server) {
    const auto& st = *data().m_tDataStruct.at("teamsoldier");
    std::vector<native::playerdata::SyncRow> rows;
    for (double team : {701.0, 703.0}) {
      native::playerdata::SyncRow row{team + 10, {}};
      for (const auto& f : st.fields) {
        core::Value v = f.type == native::playerdata::FieldType::String ? core::Value("") : core::Value(0);
        if (f.name == "teamId") v = core::Value(team);
        if (f.name == "pos" || f.name == "level") v = core::Value(1);
        if (f.name == "tmplId") v = core::Value(1101);
        if (f.name == "amount") v = core::Value(30);
        row.values.push_back(v);
      }
      rows.push_back(row);
    }
    native::playerdata::SyncTable t{"teamsoldier", static_cast<double>(st.structtag), rows, {}};
    server.push(*native::playerdata::encodeSyncData({t}, {}));
    ASSERT_TRUE(until([&] { return data().GetPlayerData("teamsoldier", 713) != nullptr; }));
  }
  core::Ref<war::UIWarCityWar> window_;
};

TEST_F(CastellanScreensLoopback, ChallengeToTheReplayAndBackToTheRoot) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warcity") == 14; }));
  data().m_nPlayerID = core::Value(10001);
  (void)battles();
  stacksForAll(server);
  engine::Node* root = engine::Director::instance().getRunningScene();
  const core::Value args[] = {core::Value(core::Ref<core::HostObject>(root)), core::Value(301)};
  window_ = core::Ref<war::UIWarCityWar>(
      dynamic_cast<war::UIWarCityWar*>(app_->createView(war::UIWarCityWar::kViewName, core::Args(args, 2)).get()));
  ASSERT_TRUE(window_);
  ASSERT_TRUE(until([&] { return requests(server, "War_VisitCity").size() == 1; }));
  EXPECT_EQ(requests(server, "War_VisitCity"), std::vector<std::string>{"War_VisitCity(301)"});
  frames(10);
  auto* name = dynamic_cast<engine::ui::Text*>(app::nodebits::bound(*window_, "lbCastellanName"));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->getString(), "守城将领");

  // The garrison's post: no check, the prepare screen at once.
  window_->challenge();
  frames(30);
  engine::Node* prepare = prepareScreen();
  ASSERT_TRUE(prepare) << "the multi-team prepare screen";
  testsupport::tapMiddle(*app::nodebits::bound(*dynamic_cast<app::ViewBase*>(prepare), "btnCombat"));
  ASSERT_TRUE(until([&] { return requests(server, "War_CastellanFight").size() == 1; }))
      << (toasts_.shown.empty() ? std::string("no toast") : toasts_.shown.back().first);
  // The three teams in their slots' order.
  EXPECT_EQ(requests(server, "War_CastellanFight"),
            std::vector<std::string>{"War_CastellanFight(10001, 301, 3, 701, 702, 703)"});
  ASSERT_TRUE(war().fightWaitView().isHost());
  core::Ref<war::UINationCityInfoResponse> dialog(
      dynamic_cast<war::UINationCityInfoResponse*>(&war().fightWaitView().asHost()));
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(until([&] { return dialog->form == war::UINationCityInfoResponse::kDecision; }))
      << "the server's answer turns the dialog to its decision form";
  frames(30);
  EXPECT_FALSE(window_->getParent()) << "the window closed";
  EXPECT_FALSE(prepareScreen()) << "the prepare screen closed";

  testsupport::tapMiddle(*app::nodebits::bound(*dialog, "btnRight"));
  ASSERT_TRUE(until([] { return shown<CombatScene>() != nullptr; }));
  EXPECT_EQ(requests(server, "War_CastellanFightConfirm"),
            std::vector<std::string>{"War_CastellanFightConfirm(301, 1)"});
  ASSERT_TRUE(battles().field);
  EXPECT_TRUE(battles().field->isCamera);
  EXPECT_TRUE(war().fightWaitView().isNil());
  EXPECT_FALSE(dialog->isOpen());

  ASSERT_TRUE(battles().callback.isCallable());
  battles().callback.asCallable().call({});
  ASSERT_TRUE(until([&] { return engine::Director::instance().getRunningScene() == root; }));
  EXPECT_EQ(shown<CombatScene>(), nullptr);
  EXPECT_TRUE(toasts_.shown.empty());
}

}  // namespace
