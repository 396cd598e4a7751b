// The guild war against localserver's tests/fixtures/war/guildwar.json
// (the player's guild 7 holds 1102, 1103 and 1203, the last marked to be given
// up, and has declared on 1104; guild 8 holds 201): the city hint of 201
// leads to the declaration, short of force; its give-up button opens the
// retreat dialog, which marks 1102 as well and sends War_RetreatCity; the
// pushed marks raise the given-up force in the declaration at once and it
// declares; the city info of 1103 moves the player in and gives the stay up.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/models/alliance/registration.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/campaignmap/nodecity.hpp"
#include "app/views/war/uihintwarcity.hpp"
#include "app/views/war/uiwarcityinfo.hpp"
#include "app/views/war/uiwardeclare.hpp"
#include "app/views/war/uiwarretreatcity.hpp"
#include "native/msgtag.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/integration/war_screens.hpp"
#include "tests/support/touches.hpp"

namespace {

using app::nodebits::bound;

// Plays the guild's war views against a local server that each test makes for itself. A test logs
// in, opens a city hint, taps one of its buttons and works in the view that comes up. It then
// checks what the server was asked, what the player data now holds and which toasts were shown.
// Toasts pile up over a test, so the checks compare the whole list or its last entry. The server
// must exist before the login, and a view must be looked up again once it has closed.
class GuildWarLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    loopback::registerWarScreens();
    alliance::registerAllianceModels();
    app::registerHintViews();
    campaignmap::registerNodeCity();
    standIns.service<app::Toasts>(toasts);
  }
  // The guild table whose forces weigh like the cities' comes first.
  std::vector<std::string> searchPaths() const override {
    return {GAME_SOURCE_DIR "/tests/fixtures/war", GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"};
  }
  void SetUp() override {
    ScreenLoopback::SetUp();
    app::installBaseServices();
  }
  bool onDesignScreen() const override { return true; }
  // The fixture holds a counted reference to the last hint, which would keep that view alive after
  // the others are dropped.
  void dropViews() override { hint_ = nullptr; }
  // The player id is set before the login. The login counts as done only when four dsplayercity
  // rows are there, so a change to the number of such rows in the fixture must be matched here.
  bool in(localserver::LocalServer& server) {
    data().m_nPlayerID = core::Value(10001);
    return logIn(server, [&] { return data().GetPlayerDataAmount("dsplayercity") == 4; });
  }
  // A failed assertion leaves only this helper, not the test that called it. The 30 frames give
  // whatever the tap opens time to appear before the test looks for it.
  void tap(engine::Node* button) {
    ASSERT_TRUE(button && button->isVisible());
    testsupport::tapMiddle(*button);
    frames(30);
  }
  // The city hint of a city, shown; then one of its buttons tapped.
  void hintButton(double city, const char* button) {
    const core::Value arg(city);
    // Assigning here releases the hint of an earlier call, so a test can open hints one after
    // another.
    hint_ = app_->createView(war::UIHintWarCity::kViewName, core::Args(&arg, 1));
    auto* hint = dynamic_cast<app::HintBase*>(hint_.get());
    ASSERT_NE(hint, nullptr);
    hint->ShowHint({300, 320}, app::HintBase::RIGHT);
    frames(30);
    tap(bound(*hint_, button));
  }
  double retreat(double city) { return app::numberField(data().GetPlayerData("warmap", city), "retreat"); }
  // The sign carries the toast's kind, + for good and - for the rest, so one string comparison
  // checks both kind and wording.
  std::vector<std::string> toastTexts() const {
    std::vector<std::string> out;
    for (const auto& [t, good] : toasts.shown) out.push_back((good ? "+" : "-") + t);
    return out;
  }
  testsupport::RecordingToasts toasts;
  core::Ref<app::ViewBase> hint_;
};

TEST_F(GuildWarLoopback, GiveUpACityInTheRetreatDialogAndDeclare) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("war/guildwar.json"));
  ASSERT_TRUE(in(server));
  hintButton(201, "btDeclareWar");
  auto* declaration = shown<war::UIWarDeclare>();
  ASSERT_NE(declaration, nullptr);
  EXPECT_EQ(declaration->freeForce, 0);
  // City 1203 is marked from the start and brings 200, which is not enough. Marking 1102 adds 100,
  // and the 300 checked further down passes.
  EXPECT_EQ(declaration->givenUpForce, 200);
  EXPECT_FALSE(declaration->allPass);
  EXPECT_TRUE(bound(*declaration, "lbSelRetreat")->isVisible());

  tap(bound(*declaration, "btSelRetreat"));
  auto* dialog = shown<war::UIWarRetreatCity>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->entries.size(), 3u);
  EXPECT_EQ(dialog->markedForce, 200);
  dialog->flip(0);  // 东关 (1102)
  tap(bound(*dialog, "btRetreat"));
  ASSERT_TRUE(replied(native::MSG_TAG::War_RetreatCity));
  frames(40);
  // The request carries a count and then every marked city, so 1203 is sent again beside the new
  // 1102. The toasts name both for the same reason.
  EXPECT_EQ(requests(server, "War_RetreatCity"), (std::vector<std::string>{"War_RetreatCity(2, 1102, 1203)"}));
  EXPECT_EQ(retreat(1102), 1);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"+已放弃东关", "+已放弃西林"}));
  EXPECT_EQ(shown<war::UIWarRetreatCity>(), nullptr);

  // the pushed mark counts in the open declaration at once
  EXPECT_EQ(declaration->givenUpForce, 300);
  EXPECT_TRUE(declaration->allPass);
  tap(bound(*declaration, "btDeclare"));
  ASSERT_TRUE(replied(native::MSG_TAG::War_DeclareWar));
  frames(40);
  EXPECT_EQ(requests(server, "War_DeclareWar"), (std::vector<std::string>{"War_DeclareWar(201)"}));
  EXPECT_EQ(toastTexts().back(), "+宣战成功");
  // The guild had already declared on 1104, so 201 makes two.
  EXPECT_EQ(app::numberField(data().GetPlayerData("guild", 7), "warDeclareAmt"), 2);
  EXPECT_NE(data().GetPlayerData("wardeclare", 201), nullptr);
  EXPECT_EQ(shown<war::UIWarDeclare>(), nullptr);
}

TEST_F(GuildWarLoopback, ARefusedDeclarationKeepsTheDialog) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("war/guildwar.json"));
  // Set before the login, so that the refusal is in place when the declaration is sent.
  server.setVar("failDeclare", 1.0);
  ASSERT_TRUE(in(server));
  hintButton(1202, "btDeclareWar");  // level 1: no held-city condition, force 100
  auto* declaration = shown<war::UIWarDeclare>();
  ASSERT_NE(declaration, nullptr);
  // The conditions must pass on the client first, or the tap would not show how a refusal by the
  // server is handled.
  ASSERT_TRUE(declaration->allPass) << declaration->freeForce << "+" << declaration->givenUpForce;
  tap(bound(*declaration, "btDeclare"));
  ASSERT_TRUE(replied(native::MSG_TAG::War_DeclareWar));
  frames(5);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"-今日宣战次数已用完"}));
  // Comparing pointers shows that the same dialog stayed open, not that a new one took its place.
  EXPECT_EQ(shown<war::UIWarDeclare>(), declaration);
}

TEST_F(GuildWarLoopback, CityInfoMovesInAndGivesTheStayUp) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("war/guildwar.json"));
  ASSERT_TRUE(in(server));
  hintButton(1103, "btVisitCity");
  auto* info = shown<war::UIWarCityInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->members.size(), 3u);
  tap(bound(*info, "btTrans"));
  ASSERT_TRUE(replied(native::MSG_TAG::War_ImmigrantCity));
  frames(40);
  EXPECT_EQ(requests(server, "War_ImmigrantCity"), (std::vector<std::string>{"War_ImmigrantCity(10001, 1103)"}));
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"+迁移成功"}));
  EXPECT_EQ(shown<war::UIWarCityInfo>(), nullptr);

  // Success closed the first info view, so the old pointer is not used again and a new hint leads
  // to a new view. Its list has grown from three members to four, the player being the fourth.
  hintButton(1103, "btVisitCity");
  info = shown<war::UIWarCityInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->members.size(), 4u);
  EXPECT_TRUE(bound(*info, "btDismiss")->isVisible());
  tap(bound(*info, "btDismiss"));
  // Giving the stay up is answered under the same message tag as moving in.
  ASSERT_TRUE(replied(native::MSG_TAG::War_ImmigrantCity));
  frames(40);
  EXPECT_EQ(toastTexts().back(), "+放弃成功");
  EXPECT_EQ(data().GetPlayerData("dsplayercity", 50), nullptr);
  EXPECT_EQ(shown<war::UIWarCityInfo>(), nullptr);
}

}  // namespace
