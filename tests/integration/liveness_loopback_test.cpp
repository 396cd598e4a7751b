// The liveness pages against the local server: the chests page asks for
// the records, a take shows the pushed rewards with the critical title and
// the new count, a refused take toasts; the force bonus is taken once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/liveness/registration.hpp"
#include "app/views/bag/registration.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/liveness/registration.hpp"
#include "app/views/liveness/uiliveness.hpp"
#include "app/views/liveness/uilivenessbonus.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using loopback::pumpUntil;
namespace tag = native::MSG_TAG;

constexpr double kPlayer = 10001;

// Logs a player in with the liveness modules registered and keeps the pages a test makes alive
// until the fixture drops its views.
class LivenessLoopback : public loopback::ScreenLoopback {
 protected:
  // The toast service is replaced by the recorder below, so a test reads toasts as text and flag
  // pairs instead of looking for them on screen.
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    combat::registerCombatControlModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    liveness::registerLivenessModels();
    app::registerUIEmptyView();
    bag::registerBagViews();
    liveness::registerLivenessViews();
    standIns.service<app::Toasts>(toasts);
  }
  // Releases the references that make() stored; a page reference a test still holds is not to be
  // used after this.
  void dropViews() override { made_.clear(); }
  // Returns nothing because ASSERT_TRUE needs a void function. The time sync comes last and is
  // waited for, since the force bonus depends on the server's hour.
  void loggedIn(localserver::LocalServer& server) {
    ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("warjoiner") != nullptr; }));
    data().m_nPlayerID = core::Value(kPlayer);
    app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
    ASSERT_TRUE(pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));
  }
  // The view is kept in made_, so the returned reference stays good until dropViews(). V has to be
  // the class registered under that name, as the cast's result is used unchecked.
  template <class V>
  V& make(const char* name) {
    made_.push_back(app_->createView(name));
    scene_->addChild(made_.back());
    return *dynamic_cast<V*>(made_.back().get());
  }
  // Looks the chest's record up by its template id, e.g. takenOf(1) filters on tmplId 1 and reads
  // that record's takenAmt.
  double takenOf(double chest) {
    auto f = core::Table::map({{core::Value("tmplId"), core::Value(chest)}});
    return app::numberField(data().GetPlayerDataOne("livenessBonus", f.get()), "takenAmt");
  }
  // Draws a frame after each poll, because a pushed record reaches a page's nodes only when frames
  // run; pumpUntil() alone would just deliver messages.
  template <class P>
  bool until(P done) {
    return pumpUntil([&] {
      frame();
      return done();
    });
  }

  testsupport::RecordingToasts toasts;

 private:
  std::vector<core::Ref<app::ViewBase>> made_;
};

TEST_F(LivenessLoopback, ATakeShowsThePushedRewardsAndTheNewCount) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("liveness/scenario.json"));
  loggedIn(server);
  // The bar saw the value before (its dot's first look): the keys are at hand.
  app::MessageDelegate::SendSimpleMsg(tag::Liveness_Open, {});
  ASSERT_TRUE(until([&] { return data().GetPlayerDataOne("liveness") != nullptr; })) << "Liveness_Open syncs";
  // Asked before any page exists, so the answer rests on the synced records alone.
  EXPECT_FALSE(liveness::UILivenessBonus::IsHaveDot());
  auto& page = make<liveness::UILivenessBonus>(liveness::UILivenessBonus::kViewName);
  EXPECT_EQ(liveness::UILivenessBonus::showKey(), 9);
  // The size is tested first, so the first chest is not read while the list is still empty. On
  // failure the message gives the chest count, the first limit (-1 for none) and the number of
  // draws.
  ASSERT_TRUE(until([&] { return page.chests().size() == 3 && page.chests()[0].limit == 99; }))
      << page.chests().size() << " " << (page.chests().empty() ? -1 : page.chests()[0].limit) << " " << page.draws();
  // The argument is the chest's id, while chests() counts from 0: chest 1 is chests()[0].
  page.open(1);
  // The record, the reward float and the redrawn page are waited for one by one, so a failure
  // tells which of the three did not come.
  ASSERT_TRUE(until([&] { return takenOf(1) == 1; }));
  ASSERT_TRUE(until([&] { return scene_->getChildByName("bag.uibaggetfloat") != nullptr; }));
  EXPECT_EQ(requests(server, "Liveness_Take"), std::vector<std::string>{"Liveness_Take(1)"});
  ASSERT_TRUE(until([&] { return page.chests()[0].taken == 1; })) << "the pushed count redraws the page";

  // From here the scenario refuses a take, which the request for chest 2 then meets.
  server.setVar("refuseTake", 1);
  page.open(2);
  // Ends on the first toast ever recorded, so nothing before this point may have shown one; the
  // accepted take above must stay without a toast.
  ASSERT_TRUE(until([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("今日开启次数已满"), false));
  // A refusal must leave the count alone.
  EXPECT_EQ(takenOf(2), 0);
}

// onShow() serves as the probe: it gives a value while the bonus can be taken and nil once it has
// been.
TEST_F(LivenessLoopback, TheForceBonusIsTakenOnce) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("liveness/scenario.json"));
  loggedIn(server);
  auto& page = make<liveness::UILivenessForceBonus>(liveness::UILivenessForceBonus::kViewName);
  // One frame lets the new page run its first update before it is asked.
  frame();
  ASSERT_FALSE(page.onShow().isNil()) << "refreshed at this bonus hour, not taken";
  page.tapTake();
  // tapTake() does not end the bonus by itself here; the wait pumps until the server's push has
  // changed the record.
  ASSERT_TRUE(until([&] { return page.onShow().isNil(); })) << "the pushed take time ends the bonus";
  EXPECT_TRUE(until([&] { return toasts.shown.size() == 2; })) << "one toast a drop of the 20000 tier";
}

}  // namespace
