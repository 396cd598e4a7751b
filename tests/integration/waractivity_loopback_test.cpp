// The war activities' windows against the local server: the country fight
// opened from its row of the war activities page after the scores' reply
// (an error reply too), the holy-city ranking asked and drawn with the
// pushed standing, and the lost-city ranking asked per country over 30 s.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/services.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/holyactivitymgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/liveness/livenessmgr.hpp"
#include "app/models/liveness/registration.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/liveness/registration.hpp"
#include "app/views/liveness/uimapactiveinfo.hpp"
#include "app/views/war/lostcity/registration.hpp"
#include "app/views/war/lostcity/uiwarlostcity.hpp"
#include "app/views/war/warcampainfight/registration.hpp"
#include "app/views/war/warcampainfight/uiwarcampaignfight.hpp"
#include "app/views/war/warholyactivity/registration.hpp"
#include "app/views/war/warholyactivity/uiwarholyactivity.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/table_view.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using app::nodebits::bound;
using loopback::pumpUntil;
namespace tag = native::MSG_TAG;

// Logs a client in to a scripted local server and drives three activity windows through their real
// requests, replies and pushes. Each test creates its server, calls loggedIn() to get the player's
// data and the server clock in place, opens a view and then waits with until(), which steps frames
// while messages arrive. Views are looked up among the scene's children and their texts read by
// binding name. The requests the server recorded show how often the client asked.
constexpr double kPlayer = 10001;

class WarActivityLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    app::registerMessageServices();
    testsupport::registerEconomyModels();
    city::registerCityModels();
    combat::registerCombatControlModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    liveness::registerLivenessModels();
    app::registerUIEmptyView();
    app::registerView<alliance::UIFlag>(alliance::UIFlag::kViewName);
    liveness::registerLivenessViews();
    war::campaignfight::registerCampaignFightViews();
    war::holyactivity::registerHolyActivityViews();
    war::lostcity::registerLostCityViews();
    standIns.service<app::Toasts>(toasts);
  }
  bool holdsDeviceClock() const override { return true; }
  // The activity row is held by the fixture itself, so it has to be released here along with the
  // other views.
  void dropViews() override { row_ = nullptr; }
  void loggedIn(localserver::LocalServer& server) {
    // The arrival of a "lostdevote" record is taken as the sign that the player's data is there.
    ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("lostdevote") != nullptr; }));
    data().m_nPlayerID = core::Value(kPlayer);
    app_->manager<campaignmap::HolyActiviryMgr>();
    app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
    // Without a server base time the client can't tell the server's time, which the 30 s limit of
    // the lost-city ranking is measured by.
    ASSERT_TRUE(pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));
  }
  // A frame runs before every check, so views and timers can act on a reply before done() looks at
  // the result.
  template <class P>
  bool until(P done) {
    return pumpUntil([&] {
      frame();
      return done();
    });
  }
  template <class V>
  V* top() const {
    // The loop doesn't stop at the first match, so with several views of the type the last child
    // is returned. Only direct children of the scene are searched; none gives null.
    V* found = nullptr;
    for (const auto& child : scene_->getChildren())
      if (auto* v = dynamic_cast<V*>(child.get())) found = v;
    return found;
  }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : std::string("<none>");
  }
  // The country fight's row of the war activities page, its info tapped.
  void tapFightRow() {
    auto list = app_->manager<liveness::LivenessMgr>()->GetLiveActivityList();
    core::Value entry;
    // The list's keys start at 1 and are numbers held as doubles. If no entry has the type, entry
    // stays unset and the table check below stops the helper.
    for (double i = 1; i <= static_cast<double>(list->size()); ++i)
      if (app::numberField(list->get(core::Value(i)), "acType") == liveness::UILivenessActivity::ACT_TYPE_CampaignFight)
        entry = list->get(core::Value(i));
    ASSERT_TRUE(entry.isTable());
    row_ = app_->createView(liveness::UILivenessActivity::kViewName);
    auto& row = dynamic_cast<liveness::UILivenessActivity&>(*row_);
    row.onUpdate(entry);
    row.tapInfo();
  }

  testsupport::RecordingToasts toasts;

 private:
  core::Ref<app::ViewBase> row_;
};

TEST_F(WarActivityLoopback, TheCountryFightOpensFromItsActivityRowAfterTheScores) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("waractivity/scenario.json"));
  loggedIn(server);
  // The first pass gets a normal reply, the second an error reply.
  for (int refuse : {0, 1}) {
    SCOPED_TRACE(refuse);
    server.setVar("refuseScore", refuse);
    // Clears the ranking rows of the pass before, so the second pass can't draw its numbers from
    // them.
    data().DeletePlayerDataAll("waractivityscorerank");
    tapFightRow();
    ASSERT_TRUE(until([&] { return top<war::campaignfight::UIWarCampaignFight>() != nullptr; }))
        << "an error reply opens the window all the same";
    auto& w = *top<war::campaignfight::UIWarCampaignFight>();
    EXPECT_TRUE(w.running());
    EXPECT_EQ(text(bound(w, "lbOccupyAmt")), "2");
    EXPECT_TRUE(bound(w, "lbIsOk")->isVisible());
    EXPECT_EQ(text(bound(w, "yourScore")), "60") << "the pushed ranking row wins";
    EXPECT_EQ(text(bound(w, "yourRank")), "2");
    EXPECT_EQ(text(bound(*bound(w, "rank", 1), "name")), "甲");
    app::SecondaryView::CloseAll();
    // The old window must be gone before the next pass, or that pass would find it at once and
    // prove nothing about the error reply.
    ASSERT_TRUE(until([&] { return top<war::campaignfight::UIWarCampaignFight>() == nullptr; }));
  }
  // One request per pass, so the refused pass did ask as well.
  EXPECT_EQ(requests(server, "War_ViewActivityScore").size(), 2u);
}

TEST_F(WarActivityLoopback, TheHolyCityRankingIsAskedAndDrawnWithThePushedStanding) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("waractivity/scenario.json"));
  loggedIn(server);
  auto push = native::QelNetMsg::create();
  push->WriteType(tag::War_WarHoly_SelfScoreRank);
  // The order of the writes matters: the second value, 2, is the rank that the reward band check
  // below depends on.
  push->Write(core::Value(30));
  push->Write(core::Value(2));
  server.push(*push);
  // The standing has to be in the manager before the window opens, so that the first drawing can
  // use it.
  ASSERT_TRUE(until([&] { return app_->manager<campaignmap::HolyActiviryMgr>()->standing().has_value(); }));

  app_->createView(war::holyactivity::UIWarholyActivity::kViewName);
  auto* w = top<war::holyactivity::UIWarholyActivity>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->running());
  ASSERT_TRUE(until([&] { return w->list()->cellDataAry.size() == 4; })) << "three rows and the own 11+";
  EXPECT_EQ(core::toDisplayText(w->list()->cellDataAry.back().asTable().get("rank")), "11+");
  // The reward bands are bound by index. Rank 2 falls into the second, 2-10, whose background has
  // no blue when lit.
  auto* bg = dynamic_cast<engine::ui::Layout*>(bound(*bound(*w, "rewardDesc", 2), "bg"));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->getBackGroundColor().b, 0) << "rank 2 lights the band 2-10";
  EXPECT_EQ(requests(server, "War_WarHoly_ReqPlyScore").size(), 1u);

  // From here the server answers with an error, and onUpdate() makes the window ask again.
  server.setVar("holyError", 1);
  w->onUpdate();
  ASSERT_TRUE(until([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(toasts.shown.back().first, "排行榜未开启");
  // The refused reply only shows a toast; the four rows drawn before stay.
  EXPECT_EQ(w->list()->cellDataAry.size(), 4u);
}

TEST_F(WarActivityLoopback, TheLostCityRankingIsAskedPerCountryOnceIn30s) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("waractivity/scenario.json"));
  loggedIn(server);
  app_->createView(war::lostcity::UIWarLostCity::kViewName);
  auto* w = top<war::lostcity::UIWarLostCity>();
  ASSERT_NE(w, nullptr);
  auto& tab = dynamic_cast<war::lostcity::UIWarLostCityRank&>(*w->tabView());
  ASSERT_TRUE(until([&] { return tab.list()->cellDataAry.size() == 2; })) << "country 1's rows arrive";
  EXPECT_EQ(text(bound(tab, "lbRank")), "2");
  // Waits for the reply itself, so the next choice isn't made while this request is still open.
  ASSERT_TRUE(replied(tag::War_LostCityRank));
  tab.choose(2);
  ASSERT_TRUE(until([&] { return tab.list()->cellDataAry.size() == 1; }));
  ASSERT_TRUE(replied(tag::War_LostCityRank));
  // Back to country 1 within its 30 s: the rows already received are shown again, and the rank
  // label returns to "2".
  tab.choose(1);
  // A few frames give an unwanted third request the chance to go out before the list is compared.
  frames(5);
  EXPECT_EQ(requests(server, "War_LostCityRank"),
            (std::vector<std::string>{"War_LostCityRank(1)", "War_LostCityRank(2)"}));
  EXPECT_EQ(text(bound(tab, "lbRank")), "2");
  // Well past the 30 s: the client's clock runs with the frames the waits
  // above stepped, which a loaded machine leaves some seconds off the
  // server's until the sync.
  advance(server, 45);
  // Read before the sync is asked for, so the jump can be measured. Of the 45 s, 15 are slack: a
  // client clock 10 s ahead of the server's would still jump by 35.
  const double before = static_cast<double>(app::SyncTimer::GetServerTime().first);
  app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
  ASSERT_TRUE(until([&] { return app::SyncTimer::GetServerTime().first >= before + 30; })) << "the clock moved on";
  tab.choose(1);
  ASSERT_TRUE(replied(tag::War_LostCityRank));
  // Countries 1, 2 and 1 again make three. The repeated choice above added none.
  EXPECT_EQ(requests(server, "War_LostCityRank").size(), 3u) << "asked again once its 30 s ran out";
}

}  // namespace
