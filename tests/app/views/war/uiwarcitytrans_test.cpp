// The base-city transfer dialog: the two cards, the cooldown's count-down
// that gives way to the title when it ends while the dialog is open, the
// transfer refused with one second left, War_MoveCity sent unwaited and
// the dialog closed.

#include "app/views/war/uiwarcitytrans.hpp"

#include "app/views/war/seasonkit.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/war_fixture.hpp"

namespace {

using namespace wartest;

// A joiner record sets the player's base city and the time at which the next transfer is allowed,
// and the dialog is then opened on a target city. The tests call its transfer handler directly and
// look at the toasts, the recorded requests and whether the dialog still has a parent. The clock
// is moved by hand, so a cooldown can run out while the dialog is open.
class CityTrans : public WarViews {
 protected:
  void joiner(double cdTime) {
    push("warjoiner", {{1,
                        {{"warPlayerId", Value(kPlayer)},
                         {"countryId", Value(2)},
                         {"cityId", Value(201)},
                         {"moveCdTime", Value(cdTime)}}}});
  }
  war::UIWarCityTrans& open(double city) {
    const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(city), Value()};
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarCityTrans::kViewName, core::Args(args, 3));
    frames(2);
    return *dynamic_cast<war::UIWarCityTrans*>(v.get());
  }
  std::vector<std::string> moves() const { return wire.sent(native::MSG_TAG::War_MoveCity); }
};

TEST_F(CityTrans, CardsShowBothCitiesWithoutTheResourceLine) {
  joiner(0);
  war::UIWarCityTrans& d = open(1202);
  // Card 1 is the base city 201 from the joiner record, card 2 the target 1202.
  EXPECT_EQ(text(bound(*bound(d, "city", 1), "cityName")), "白虎城 Lv.3");
  EXPECT_EQ(text(bound(*bound(d, "city", 2), "cityName")), "西关 Lv.1");
  EXPECT_FALSE(shown(bound(*bound(d, "city", 1), "lyRes")));
  EXPECT_FALSE(shown(bound(d, "lbTime")));
  EXPECT_TRUE(shown(bound(d, "lbTitle")));
}

TEST_F(CityTrans, OneSecondLeftOnlyToasts) {
  // The smallest whole cooldown: one remaining second must still refuse the transfer.
  joiner(war::serverNow() + 1);
  war::UIWarCityTrans& d = open(1202);
  EXPECT_TRUE(shown(bound(d, "lbTime")));
  EXPECT_FALSE(shown(bound(d, "lbTitle")));
  d.onTrans();
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().first, "转移冷却中");
  EXPECT_TRUE(moves().empty());
  EXPECT_NE(d.getParent(), nullptr);
}

TEST_F(CityTrans, CooldownEndingWhileOpenShowsTheTitleAndThenSends) {
  const double t = war::serverNow();
  joiner(t + 3);
  war::UIWarCityTrans& d = open(1202);
  // The dialog leaves the scene at the end of the test; this reference keeps it alive for the last
  // check of its parent.
  core::Ref<war::UIWarCityTrans> keep(&d);
  EXPECT_TRUE(shown(bound(d, "lbTime")));
  now += 4;
  // The clock has passed the end by a second; the 270 frames let the count-down notice it.
  frames(4 * 60 + 30);
  EXPECT_FALSE(shown(bound(d, "lbTime")));
  EXPECT_TRUE(shown(bound(d, "lbTitle")));
  // Leaves just the entries of the transfer for the check on StartWait below.
  wire.trace.clear();
  d.onTrans();
  EXPECT_EQ(moves(), (std::vector<std::string>{std::to_string(native::MSG_TAG::War_MoveCity) + "[1202]"}));
  // Not waited on.
  for (const std::string& t : wire.trace) EXPECT_NE(t, "StartWait");
  frames(30);
  EXPECT_EQ(d.getParent(), nullptr);
}

}  // namespace
