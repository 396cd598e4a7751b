// The force-bonus page and the older hub: when the bonus is available and
// at which force, the take, the count-down to the next hour (none without
// hours), the tier list and the hub's tabs and dots.

#include "app/views/liveness/uiliveness.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/services.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/liveness/livenessmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/liveness/registration.hpp"
#include "engine/ui/table_view.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/liveness/liveness_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

using app::nodebits::bound;
using campaignmaptest::kNoon;
using campaignmaptest::kPlayer;
using core::Value;
using liveness::UILiveness;
using liveness::UILivenessForceBonus;

// Checks the force-bonus page and its hub by pushing the player's and the country's rows, opening
// the view and reading tiers, labels, messages and toasts. The rows decide which force counts.
// Once a bonus hour has passed since the refresh, the force now is used; if none has passed but
// the player has not taken since the refresh, the recorded force is used; otherwise there is
// nothing to take. The records are pushed before the page opens, and the clock stands at 12:00:00,
// itself a bonus hour, unless a test moves it.
class ForceBonus : public livenesstest::LivenessViews {
 protected:
  // The player's country 2 at force, its bonus refreshed at refresh with
  // bonusForce; the player took a bonus at taken.
  void records(double force, double bonusForce, double refresh, double taken) {
    push("warjoiner",
         {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"bonusForceTakedTime", Value(taken)}}}});
    // The row's key and its country id are both 2, matching the country in the player's row,
    // through which the page finds its country.
    push("warcountry", {{2,
                         {{"countryId", Value(2)},
                          {"force", Value(force)},
                          {"bonusForce", Value(bonusForce)},
                          {"bonusForceRefreshTime", Value(refresh)}}}});
    frames(1);
  }
  UILivenessForceBonus& page() {
    core::Ref<app::ViewBase> v = app_->createView(UILivenessForceBonus::kViewName);
    scene_->addChild(v);
    frames(2);
    return *dynamic_cast<UILivenessForceBonus*>(v.get());
  }
  static double forceOf(const Value& tier) { return app::numberField(tier, "force"); }
  static bool shown(engine::Node* n) { return n && n->isVisible(); }
};

TEST_F(ForceBonus, TakenThisRefreshAndNoHourSinceShowsNoBonus) {
  // Now is 12:00:00, the bonus hour itself: refreshed now and taken.
  records(25000, 1000, kNoon, kNoon);
  UILivenessForceBonus& p = page();
  EXPECT_FALSE(UILivenessForceBonus::IsHaveDot());
  EXPECT_TRUE(shown(bound(p, "lbNoBonus")));
  EXPECT_FALSE(shown(bound(p, "ndBonus")));
  // A tap without an available bonus must stay silent, so no request reaches the server.
  p.tapTake();
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_ForceBonusTake).empty());
  // The current tier is separate from the bonus on offer: a force of 25000 lies in the 20000 tier
  // even when there is nothing to take.
  EXPECT_EQ(forceOf(p.current()), 20000) << "the current tier by the force now";
}

TEST_F(ForceBonus, AnHourSinceTheRefreshBringsItBackAtTheForceNow) {
  // Refreshed and taken at 11:00. The bonus hour at 12:00 came after both, so a new bonus is due
  // although the last one was taken.
  records(25000, 1000, kNoon - 3600, kNoon - 3600);
  UILivenessForceBonus& p = page();
  EXPECT_TRUE(UILivenessForceBonus::IsHaveDot());
  EXPECT_EQ(forceOf(p.onShow()), 20000) << "not the recorded bonus force's tier";
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(bound(p, "lbBonusForce"))->getString(), "结算国力：25000");
  p.tapTake();
  ASSERT_EQ(wire.sent(native::MSG_TAG::War_ForceBonusTake).size(), 1u);
  auto ok = native::QelNetMsg::create();
  ok->WriteType(native::MSG_TAG::War_ForceBonusTake);
  // An empty error text means the take was accepted, and the tier's drops then float as toasts.
  ok->WriteString("");
  wire.serverSends(ok);
  frames(1);
  EXPECT_EQ(toasts.shown.size(), 2u) << "one toast a drop of the tier";
  EXPECT_TRUE(toasts.shown[0].second);
}

TEST_F(ForceBonus, NotTakenSinceTheRefreshUsesTheRecordedForce) {
  // Refreshed at 12:00 but last taken at 10:00, so the recorded 6000 counts and gives the 5000
  // tier. The force now, 25000, would give 20000.
  records(25000, 6000, kNoon, kNoon - 7200);
  UILivenessForceBonus& p = page();
  EXPECT_EQ(forceOf(p.onShow()), 5000);
  p.tapTake();
  auto refused = native::QelNetMsg::create();
  refused->WriteType(native::MSG_TAG::War_ForceBonusTake);
  refused->WriteString("已领取");
  wire.serverSends(refused);
  frames(1);
  EXPECT_TRUE(toasts.shown.empty()) << "an error shows nothing";
}

TEST_F(ForceBonus, ATakeReplyThatDoesNotReadIsLoggedAndFloatsNoDrop) {
  const auto& cases = testsupport::unreadableErrorTexts();
  records(25000, 1000, kNoon - 3600, kNoon - 3600);
  UILivenessForceBonus& p = page();
  for (const testsupport::UnreadableReply& c : cases) {
    // The tap can be repeated in each round because a reply that cannot be read changes no record,
    // so the bonus stays on offer.
    p.tapTake();
    ASSERT_EQ(wire.sent(native::MSG_TAG::War_ForceBonusTake).size(), 1u) << c.what;
    wire.serverSends(testsupport::replyMessage(native::MSG_TAG::War_ForceBonusTake, c.fields));
    frames(1);
    // The trace is cleared so that the count of one request above holds for each round by itself.
    wire.trace.clear();
    EXPECT_TRUE(toasts.shown.empty()) << c.what << ": no drop floats";
    EXPECT_EQ(testsupport::takeErrors(),
              std::vector<std::string>{"[liveness] War_ForceBonusTake reply not read: message " +
                                       std::to_string(native::MSG_TAG::War_ForceBonusTake) + ": " + c.error})
        << c.what;
  }
}

TEST_F(ForceBonus, AForceBelowEveryTierShowsNothingToTake) {
  // The player has not taken since the refresh, so a bonus would be due; only the force of 500,
  // below the lowest tier, leaves nothing to show.
  records(500, 500, kNoon, kNoon - 7200);
  UILivenessForceBonus& p = page();
  EXPECT_TRUE(p.onShow().isNil());
  EXPECT_TRUE(shown(bound(p, "lbNoBonus")));
  p.tapTake();
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_ForceBonusTake).empty());
}

TEST_F(ForceBonus, TheCountDownRunsToTheNextHourAndDrawsAgainThere) {
  records(25000, 1000, kNoon, kNoon);
  UILivenessForceBonus& p = page();
  EXPECT_TRUE(app::TimeUtil::IsCountingDown(*bound(p, "lbNextTime")));
  const int before = p.draws();
  // The clock is set to 19:59:59, one second before the next bonus hour, and the frames after it
  // carry the count-down across 20:00.
  wire.serverClockAt(kNoon + 8 * 3600 - 1);
  frames(150);
  EXPECT_GT(p.draws(), before);
  // Passing the hour makes the force now count again, so the tier is 20000 although the noon bonus
  // was taken.
  EXPECT_EQ(forceOf(p.onShow()), 20000) << "the 20:00 bonus";
}

TEST_F(ForceBonus, WithoutHoursThereIsNoCountDownAndNoEndlessDraws) {
  // The manager's reader looks in this map before the game's files. The empty hours table is set
  // before the page opens, so the page sees no hours from the start.
  files[liveness::LivenessMgr::kForceHours] = "{}";
  records(25000, 1000, kNoon, kNoon);
  UILivenessForceBonus& p = page();
  EXPECT_FALSE(app::TimeUtil::IsCountingDown(*bound(p, "lbNextTime")));
  const int before = p.draws();
  frames(200);
  // With no next hour to wait for, a page that drew again whenever its count-down ended would
  // raise this number over the 200 frames.
  EXPECT_EQ(p.draws(), before);
}

TEST_F(ForceBonus, TheCurrentTierIsMarkedInTheList) {
  records(25000, 1000, kNoon, kNoon);
  UILivenessForceBonus& p = page();
  ASSERT_TRUE(p.list());
  EXPECT_EQ(p.list()->cellDataAry.size(), 4u);
  int current = 0;
  // The walk covers the nodes of the list's cells and counts the visible highlights; exactly one
  // tier may carry it.
  p.list()->visit([&](engine::Node& n, const engine::AffineTransform&) {
    if (n.getName() == "#lyBg_2" && n.isVisible()) ++current;
  });
  EXPECT_EQ(current, 1);
  // The smallest offset is the one at which the list shows its top.
  EXPECT_FLOAT_EQ(p.list()->getContentOffset().y, p.list()->minContainerOffset().y)
      << "second from the top: at the top";
}

TEST_F(ForceBonus, TheHubsThirdDotFollowsOnlyItsTwoTables) {
  records(25000, 1000, kNoon, kNoon);
  // The hub takes its host scene and the number of the tab to open first; tab 3 holds the
  // force-bonus page.
  const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(3)};
  core::Ref<app::ViewBase> v = app_->createView(UILiveness::kViewName, core::Args(args, 2));
  frames(20);
  auto* hub = dynamic_cast<UILiveness*>(v.get());
  ASSERT_TRUE(hub);
  EXPECT_EQ(hub->selected(), 3);
  EXPECT_TRUE(dynamic_cast<UILivenessForceBonus*>(hub->page()));
  engine::Node* dot = bound(*bound(*hub, "btTab", 3), "imgDot");
  EXPECT_FALSE(shown(dot));
  // The 20:00 bonus hour passes with no record change: the dot stays.
  wire.serverClockAt(kNoon + 8 * 3600 + 5);
  // By 20:00:05 a bonus is due, but a change to the "liveness" table is not one the third dot
  // listens to, so it keeps its old state.
  app::ViewUtil::DispatchPlayerDataChange("liveness");
  frames(2);
  EXPECT_FALSE(shown(dot));
  // A change to the country table makes the dot work out its state again, and only then does the
  // passed hour show.
  app::ViewUtil::DispatchPlayerDataChange("warcountry");
  frames(2);
  EXPECT_TRUE(shown(dot));
}

}  // namespace

namespace {

TEST_F(ForceBonus, APictureOfTheForceBonusPage) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  // Without a GL context the test is skipped before any record or page is made.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // This is the state with a bonus on offer, so the picture shows the page with something to take.
  records(25000, 1000, kNoon - 3600, kNoon - 3600);
  UILivenessForceBonus& p = page();
  p.setPosition({183, 68});
  frames(10);
  const engine::render::Image shot = testsupport::shootPicture(made, "liveness_force.png");
  // The picture is not compared with a stored one; the check is that something was drawn in the
  // area of the tier list.
  EXPECT_TRUE(testsupport::drawnOver(shot, *p.list()));
}

}  // namespace
