// The offices tab against localserver's tests/fixtures/nation/scenario.json,
// over the real war-map, battle team, battle and battle-view models and the
// real preparation: a member runs against the king through the preparation,
// watches the server's battle in the battle scene and, once it ends, is
// back on the nation panel's offices tab, crowned with the toast; the king
// (the variable kingId set to the player) cancels an officer and appoints
// an applicant from the appointment list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/builtininits.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/nation/officerules.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/combatscene.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "app/views/combat/prepare/registration.hpp"
#include "app/views/combat/prepare/uimultiprepare.hpp"
#include "app/views/combat/registration.hpp"
#include "app/views/combat/result/registration.hpp"
#include "app/views/war/country/uicountry.hpp"
#include "app/views/war/country/uicountryoffice.hpp"
#include "app/views/war/country/uicountryofficeappoint.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/scenestack.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/named_stand_in.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/nation_modules.hpp"
#include "tests/support/touches.hpp"

namespace {

using app::nodebits::bound;
using combat::CombatManager;
using war::country::UICountry;
using war::country::UICountryOffice;
using war::country::UICountryOfficeAppoint;

// Both tests write this id to m_nPlayerID, and the second also sets it as the server's kingId; the
// player is the king there only while the two are the same number.
constexpr double kPlayer = 10001;

std::string text(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<none>";
}

class NationOfficeLoopback : public loopback::ScreenLoopback {
 protected:
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    loopback::NamedStandIn::made.clear();
    testsupport::registerBattleTeamModels();
    combat::registerCombatControlModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    combatview::registerCombatViews();
    combatview::registerCombatHudViews();
    combatresult::registerCombatResultViews();
    combatprepare::registerPrepareViews();
    testsupport::registerNationScreens();
    // The two recorders are members of the fixture, registered as the services the views show
    // their texts through; that is how a test can read the toasts back.
    standIns.view<loopback::NamedStandIn>("hero.uiherohead")
        .view<loopback::NamedStandIn>("soldier.uiteamsoldier")
        .service<app::Toasts>(toasts)
        .service<app::Alerts>(alerts);
  }
  void SetUp() override {
    loopback::ScreenLoopback::SetUp();
    app::installBaseServices();
    app::SceneStack::install();
    // The running scene stands for the home city, the root.
    app::SceneStack::setRootScene("city.uicity");
    // A static reset: what it clears belongs to no single panel and could pass from one test to
    // the next.
    UICountryOffice::Reset();
  }
  // Clears whichever scene is running at the end, which after a battle need not be the one the
  // test began with.
  void dropViews() override {
    app::SecondaryView::Reset();
    if (engine::Node* running = engine::Director::instance().getRunningScene()) running->removeAllChildren();
  }
  CombatManager& battles() { return *app_->manager<CombatManager>(); }
  // Runs a frame before each check, so that scene changes and closing views can progress while
  // messages are pumped. done may be called many times and should only look, not act.
  template <class F>
  bool until(F done) {
    return loopback::pumpUntil([&] {
      frame();
      return done();
    });
  }
  // On null, ASSERT_TRUE fails the test but leaves only this helper; the caller's next lines still
  // run.
  void tap(engine::Node* n) {
    ASSERT_TRUE(n);
    testsupport::tapMiddle(*n);
    frame();
  }
  // Keeps the order of showing, so back() is the latest toast; the flag beside each text is
  // dropped.
  std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    for (const auto& [t, good] : toasts.shown) out.push_back(t);
    return out;
  }
  // v is a local reference, so after the return the panel lives on through the scene. The cast to
  // a reference throws if the view has another type.
  UICountry& openPanel() {
    core::Ref<app::ViewBase> v = app_->createView(UICountry::kViewName, core::Args(&kTab, 1));
    scene_->addChild(v);
    frame();
    return dynamic_cast<UICountry&>(*v);
  }

  // Args is given the address of this value with a count of 1, so it must outlive the call; a
  // static member does.
  static inline const core::Value kTab{7};
  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
};

TEST_F(NationOfficeLoopback, AnElectionAgainstTheKingIsWatchedAndCrowned) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("nation/scenario.json"));
  // Waits for both team records, because the check of electionTeams() below expects 701 and 702.
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("dsArmyteam") == 2; }));
  data().m_nPlayerID = core::Value(kPlayer);
  app::ViewUtil::RegisterBuiltinInits();

  UICountry& panel = openPanel();
  ASSERT_EQ(panel.tabIndex(), 7);
  auto* office = dynamic_cast<UICountryOffice*>(panel.tabView());
  ASSERT_TRUE(office);
  EXPECT_EQ(text(bound(*office, "lbKingName")), "青龙王");
  ASSERT_EQ(office->electionTeams(), (std::vector<double>{701, 702})) << "both teams weigh";
  tap(bound(*office, "btJingxuan"));
  auto* prepare = shown<combatprepare::UIMultiPrepare>();
  ASSERT_TRUE(prepare) << "a king: the preparation first";
  // The tap alone sends nothing; the request goes out only with enter().
  EXPECT_TRUE(requests(server, "War_ServantFight").empty());
  prepare->enter();
  ASSERT_TRUE(until([] { return shown<combatview::CombatScene>() != nullptr; }));
  // The whole list is compared, so a request sent twice would fail as well.
  EXPECT_EQ(requests(server, "War_ServantFight"), std::vector<std::string>{"War_ServantFight(2, 701, 702)"});
  ASSERT_TRUE(battles().field);
  EXPECT_TRUE(battles().field->isCamera) << "the server's battle played back";

  // Calling the manager's callback by hand takes the place of playing the battle to its end.
  ASSERT_TRUE(battles().callback.isCallable());
  battles().callback.asCallable().call({});
  // Waits for both conditions, so that the checks below don't run halfway through the scene
  // change.
  ASSERT_TRUE(until([] { return shown<UICountry>() != nullptr && shown<combatview::CombatScene>() == nullptr; }));
  // From here on the test works with the new panel; panel and office belong to the window from
  // before the battle and are not to be read again, only the address is compared.
  UICountry* again = shown<UICountry>();
  EXPECT_EQ(again->tabIndex(), 7);
  EXPECT_NE(again, &panel) << "a new panel";
  ASSERT_TRUE(until([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"恭喜你成为国王"});
  auto* crowned = dynamic_cast<UICountryOffice*>(again->tabView());
  ASSERT_TRUE(crowned);
  EXPECT_EQ(text(bound(*crowned, "lbKingName")), "开发者");
  EXPECT_TRUE(bound(*crowned, "lyKingTime")->isVisible());
}

TEST_F(NationOfficeLoopback, TheKingCancelsAnOfficerAndAppointsAnApplicant) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("nation/scenario.json"));
  // Set before the login, so that the data sent with it can already name the player as king.
  server.setVar("kingId", static_cast<std::int64_t>(kPlayer));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warCountryServantApply") == 3; }));
  data().m_nPlayerID = core::Value(kPlayer);
  app::ViewUtil::RegisterBuiltinInits();

  UICountry& panel = openPanel();
  auto* office = dynamic_cast<UICountryOffice*>(panel.tabView());
  ASSERT_TRUE(office);
  // The block bound under index 1 is that of office 2, as the list's office() confirms.
  tap(bound(*bound(*office, "lyOffice", 1), "btRenming"));
  ASSERT_TRUE(until([] { return shown<UICountryOfficeAppoint>() != nullptr; }));
  UICountryOfficeAppoint* list = shown<UICountryOfficeAppoint>();
  EXPECT_EQ(list->office(), 2);
  ASSERT_EQ(list->entries().size(), 3u);
  EXPECT_EQ(app::numberField(list->entries()[0].apply, "warPlayerId"), 20013) << "office 2's holder first";
  frame();

  // The holder's cancel: the list stays and refills.
  war::country::sendAppoint(*list, 20013, 0, [] { app::toasts().show(UICountryOfficeAppoint::kCancelled, true); });
  ASSERT_TRUE(until([&] { return !toasts.shown.empty(); }));
  // Office 0 stands for the cancel: (20013, 0) here, against (20015, 2) for the appointment below.
  EXPECT_EQ(requests(server, "War_ServantAppoint"), std::vector<std::string>{"War_ServantAppoint(20013, 0)"});
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"已成功取消任命！"});
  // The toast does not prove that the rows are refilled, so this waits until the first entry is no
  // longer an office holder.
  ASSERT_TRUE(until([&] { return !list->entries()[0].servant; }));
  EXPECT_EQ(app::numberField(list->entries()[0].apply, "warPlayerId"), 20015) << "by devote now";
  EXPECT_TRUE(nation::officeDot(*app_)) << "a vacancy";

  // The first row's appoint button: the list closes itself.
  frame();
  // Stays null when no visible row matches, and tap() then fails on it.
  engine::Node* button = nullptr;
  // A std::function, because a plain lambda can't call itself by name. Hidden rows are passed
  // over, and the search goes on after a match, so the last matching row would win.
  std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
    auto* row = dynamic_cast<war::country::UICountryOfficeAppointNode*>(n);
    if (row && row->isVisible() && text(bound(*row, "lbName")) == "铁狼") button = bound(*row, "btRenming");
    for (const auto& c : n->getChildren()) walk(c.get());
  };
  walk(list);
  tap(button);
  // The cancel has left one toast, so the appointment's is the second; waiting for a list that is
  // merely not empty would pass at once.
  ASSERT_TRUE(until([&] { return toasts.shown.size() == 2; }));
  EXPECT_EQ(requests(server, "War_ServantAppoint").back(), "War_ServantAppoint(20015, 2)");
  EXPECT_EQ(toastTexts().back(), "任命成功！");
  // The window may be released once it closes, so list must not be used after this.
  ASSERT_TRUE(until([] { return shown<UICountryOfficeAppoint>() == nullptr; }));
  // Checks the data behind the window too: record 2 now names 20015. A missing field would read as
  // 0 and fail.
  core::Ref<core::HostObject> second = data().GetPlayerData("warCountryServant", 2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->member("warPlayerId").numberOr(0), 20015);
}

}  // namespace
