// Armies into war cities against localserver's "warmap.json" (country 1,
// capital 101, assembly city 1102): the war-city popup's first button opens
// the dispatch dialog, whose march sends War_MoveArmy with the free teams'
// pairs and the server's pushed armies march; a teleport into the own big
// city takes its silver; a phantom is placed from the capital's popup
// phantom button and removed from its head; the base city moves with
// War_MoveCity, and stays where the server refuses.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/team/registration.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/hero/registration.hpp"
#include "app/views/soldier/registration.hpp"
#include "app/views/war/registration.hpp"
#include "app/views/war/uicityshadow.hpp"
#include "app/views/war/uihintcitywar.hpp"
#include "app/views/war/uiwarcitytrans.hpp"
#include "app/views/war/uiwardispatcharmy.hpp"
#include "app/views/war/uiwardispatchteamnode.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/touches.hpp"

namespace {

using app::nodebits::bound;

// Each test starts its own localserver on the scenario, logs in through in(), opens a view and
// calls its handlers. It then compares both ends: the request strings the server recorded and the
// player data the client holds after the reply.
class ArmiesLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    combat::registerCombatControlModels();
    guide::registerGuideModels();
    hero::registerHeroModels();
    skill::registerSkillModels();
    soldier::registerSoldierModels();
    team::registerTeamModels();
    campaignmap::registerCampaignMapModels();
    app::registerUIEmptyView();
    heroview::registerHeroViews();
    soldier::registerSoldierViews();
    war::registerWarViews();
    // The recorders are members of the fixture, so a test can read back the texts the views
    // showed, as the phantom test does with toasts.shown.
    standIns.service<app::Toasts>(toasts).service<app::Alerts>(alerts);
  }
  void SetUp() override {
    ScreenLoopback::SetUp();
    app::installBaseServices();
  }
  bool onDesignScreen() const override { return true; }
  // popup_ is the one view the fixture owns a reference to. Dialogs found with shownView are raw
  // pointers kept alive elsewhere, so there is nothing to release for them.
  void dropViews() override { popup_ = nullptr; }
  // Logged in as the scenario's player (no login manager sets the id here).
  bool in(localserver::LocalServer& server) {
    data().m_nPlayerID = core::Value(10001);
    // Login counts as finished once all 14 warcity records have arrived. A scenario with another
    // number of cities needs this figure changed, or the wait never succeeds.
    return logIn(server, [&] { return data().GetPlayerDataAmount("warcity") == 14; });
  }
  campaignmap::CampaignMapMgr& war() { return *app_->manager<campaignmap::CampaignMapMgr>(); }
  // The war-city popup of a city, shown; then its button i tapped.
  void popupButton(double city, int i) {
    const core::Value arg(city);
    popup_ = app_->createView(war::UIHintCityWar::kViewName, core::Args(&arg, 1));
    auto* hint = dynamic_cast<app::HintBase*>(popup_.get());
    // A failed ASSERT returns from this helper only, and the test goes on. The callers' own check
    // that the dialog is not null then stops them.
    ASSERT_NE(hint, nullptr);
    hint->ShowHint({300, 320}, app::HintBase::RIGHT);
    frames(30);
    engine::Node* button = bound(*popup_, "Button", i);
    ASSERT_TRUE(button && button->isVisible());
    testsupport::tapMiddle(*button);
    frames(30);
  }
  template <class View>
  View* shownView() {
    // Walks the whole tree below the scene, parents before children, without stopping at a match:
    // with several views of the type open, the last one visited is returned, and with none,
    // nullptr. The pointer is not owning, so look the view up again after anything that may close
    // it.
    View* found = nullptr;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      for (auto& c : n.getChildren()) {
        if (auto* v = dynamic_cast<View*>(c.get())) found = v;
        walk(*c);
      }
    };
    walk(*scene_);
    return found;
  }
  // The rows' reasons, for a failure's message.
  static std::string reasons(war::UIWarDispatchArmy& d) {
    std::string out;
    for (auto* row : d.rows) out += row->verdict.reason + (row->verdict.gray ? "(grey) " : " ");
    return out;
  }
  // Looks the record up anew at each call, so a check made after a reply sees the current data.
  core::Ref<core::HostObject> army(double team) { return data().GetPlayerData("wararmy", team); }
  double silver() { return app::numberField(data().GetPlayerDataOne("player"), "silver"); }
  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  core::Ref<app::ViewBase> popup_;
};

TEST_F(ArmiesLoopback, PopupMarchSendsTheFreeTeamsAndTheirArmiesMarch) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  ASSERT_TRUE(in(server));
  popupButton(1103, 1);
  auto* dialog = shownView<war::UIWarDispatchTeam>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->rows.size(), 4u);
  // 701 is on its way to 1103, 703 has no soldiers: only 702 and 704 go.
  EXPECT_EQ(dialog->chosen().size(), 2u) << reasons(*dialog);
  dialog->onDispatch();
  ASSERT_TRUE(replied(native::MSG_TAG::War_MoveArmy));
  frames(30);
  // After the 2, which counts the teams, come pairs of team and target city: 702 to 1103 and 704
  // to 1103.
  EXPECT_EQ(loopback::requests(server, "War_MoveArmy"),
            std::vector<std::string>{"War_MoveArmy(10001, 1, 2, 702, 1103, 704, 1103)"});
  for (double team : {702.0, 704.0}) {
    EXPECT_EQ(app::numberField(army(team), "cityId"), 1103) << team;
    EXPECT_GT(app::numberField(army(team), "moveEndTime"), 0) << team;
  }
  // Searches the scene again instead of using dialog, which may no longer point to a live view
  // once closed.
  EXPECT_EQ(shownView<war::UIWarDispatchTeam>(), nullptr) << "closed on the server's yes";
}

TEST_F(ArmiesLoopback, TeleportIntoTheOwnBigCityTakesItsSilver) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  ASSERT_TRUE(in(server));
  // Goes straight to the manager instead of through the popup, with 101 as the target city.
  war().triggerWarCityOpt(campaignmap::CampaignMapMgr::CityOpt::CITYTRANS, 101);
  frames(30);
  auto* dialog = shownView<war::UIWarDispatchTeam>();
  ASSERT_NE(dialog, nullptr);
  // One team: the silver held pays for one.
  for (std::size_t i = 0; i < dialog->rows.size(); ++i)
    if (app::numberField(app::recordField(dialog->teamAry[i], "data"), "dataId") == 704) dialog->rows[i]->onTouch();
  // Rows and teamAry share their index, which is how the loop finds 704's row. Touching it must
  // leave a single team chosen, and the request below shows that it is 702.
  ASSERT_EQ(dialog->chosen().size(), 1u) << reasons(*dialog);
  // Read before onTrans, because the reply changes the stored silver: the check below expects
  // exactly 5000 less for the one team.
  const double before = silver();
  dialog->onTrans();
  ASSERT_TRUE(replied(native::MSG_TAG::War_TransArmy));
  frames(10);
  EXPECT_EQ(loopback::requests(server, "War_TransArmy"), std::vector<std::string>{"War_TransArmy(10001, 101, 1, 702)"});
  EXPECT_EQ(silver(), before - 5000);
  EXPECT_EQ(app::numberField(army(702), "cityId"), 101);
  // A teleported army is in the city at once, so no arrival time remains, unlike the march, where
  // moveEndTime is above 0.
  EXPECT_EQ(app::numberField(army(702), "moveEndTime"), 0);
}

TEST_F(ArmiesLoopback, APhantomIsPlacedThenRemoved) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  ASSERT_TRUE(in(server));
  popupButton(101, 4);
  auto* window = shownView<war::UICityShadow>();
  ASSERT_NE(window, nullptr);
  // Team 703 stands in 101 at position 3.
  window->onShadow(2);
  ASSERT_TRUE(replied(native::MSG_TAG::War_CityShadowCreate))
      << (toasts.shown.empty() ? "" : toasts.shown.back().first);
  frames(10);
  EXPECT_EQ(loopback::requests(server, "War_CityShadowCreate"),
            std::vector<std::string>{"War_CityShadowCreate(10001, 101, 3, 703)"});
  ASSERT_EQ(window->entries.size(), 1u);
  // The node for the empty list must give way as soon as there is one entry.
  EXPECT_FALSE(bound(*window, "noShadow")->isVisible());
  // Calling back() on an empty vector is undefined, so the test has to stop here if no toast was
  // shown.
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("获得30国家贡献"), true));
  window->onRemove(0);
  ASSERT_TRUE(replied(native::MSG_TAG::War_CityShadowDestroy));
  frames(10);
  // onRemove takes the index in the window's list, 0, while the request names the city and the
  // phantom's position, 3, and no team.
  EXPECT_EQ(loopback::requests(server, "War_CityShadowDestroy"),
            std::vector<std::string>{"War_CityShadowDestroy(101, 3)"});
  EXPECT_TRUE(window->entries.empty());
  // Without a new toast, back() would still be the contribution text from the placement, and this
  // comparison would fail.
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("删除成功"), true));
}

TEST_F(ArmiesLoopback, TheBaseCityMovesUnlessTheServerRefuses) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  ASSERT_TRUE(in(server));
  const double before = app::numberField(data().GetPlayerDataOne("warjoiner"), "cityId");
  // Opens the move dialog for city 1102 and confirms it, without waiting for an outcome, since the
  // two calls below need different waits. The lambda returns void, as ASSERT_NE requires.
  auto moveTo102 = [&] {
    war().triggerWarCityOpt(campaignmap::CampaignMapMgr::CityOpt::MOVECITY, 1102);
    frames(30);
    auto* dialog = shownView<war::UIWarCityTrans>();
    ASSERT_NE(dialog, nullptr);
    dialog->onTrans();
    frames(30);
  };
  // Refused: nothing is answered and the base stays.
  server.setVar("failMoveCity", std::int64_t{1});
  moveTo102();
  // With no answer to wait for, the arrival of the request at the server is the signal. The
  // predicate runs a frame itself so that the client keeps working while it waits.
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return loopback::requests(server, "War_MoveCity").size() == 1;
  }));
  // Gives a wrongly applied move time to show before the base city is compared.
  frames(10);
  EXPECT_EQ(app::numberField(data().GetPlayerDataOne("warjoiner"), "cityId"), before);
  server.setVar("failMoveCity", std::int64_t{0});
  moveTo102();
  // This time the wait is on the outcome itself, the base city becoming 1102 in the client's data.
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return app::numberField(data().GetPlayerDataOne("warjoiner"), "cityId") == 1102;
  }));
  // The list also holds the refused attempt, so two equal entries show that the refusal did not
  // keep the client from asking again.
  EXPECT_EQ(loopback::requests(server, "War_MoveCity"),
            (std::vector<std::string>{"War_MoveCity(1102)", "War_MoveCity(1102)"}));
  EXPECT_GT(app::numberField(data().GetPlayerDataOne("warjoiner"), "moveCdTime"), 0);
}

}  // namespace
