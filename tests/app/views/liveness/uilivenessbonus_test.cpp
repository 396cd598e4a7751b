// The chests page: the seen value and the pending markers across draws and
// pages, the keys at hand, the chests' limits, shaking and opening, the
// take's reply, the preview, and the dot as the tutorial's data asks it.

#include "app/views/liveness/uilivenessbonus.hpp"

#include <gtest/gtest.h>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/message/services.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/liveness/livenessmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/liveness/registration.hpp"
#include "core/callable.hpp"
#include "core/script/script.hpp"
#include "engine/file_utils.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/liveness/liveness_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

using app::nodebits::bound;
using core::Value;
using liveness::UILivenessBonus;

// The reward float: records its arguments and stands on the running scene.
struct FloatStandIn : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "FloatStandIn"; }
  // Static, so it outlives one test; registerViews empties it before the next. It lists the floats
  // in the order they were made, which lets a test compare a plain reward with a critical one.
  static inline std::vector<std::pair<std::string, double>> made;  // title, touch lock
  // Arguments count from 0, so the title is the second and the touch lock the third; a lock that
  // is no number is recorded as 0. The float puts itself on the running scene, where the take test
  // later counts how many are left.
  void onCreate(core::Args a) override {
    made.emplace_back(core::toDisplayText(core::arg(a, 1)), core::arg(a, 2).numberOr(0));
    engine::Director::instance().getRunningScene()->addChild(core::Ref<engine::Node>(this));
  }
};

// Fixture for the chests page. A test sets the thresholds if it needs its own, pushes the player's
// rows, then draws the page. The seen value and the pending markers are static in UILivenessBonus,
// so the order of pushes, dot queries and draws decides what a test sees.
class Chests : public livenesstest::LivenessViews {
 protected:
  void registerViews(testsupport::StandIns& s) override {
    FloatStandIn::made.clear();
    s.view<FloatStandIn>("bag.uibaggetfloat");
    // Thresholds 60, 120, 180, 300 of 1, 1, 2, 2 keys unless a test gives others.
    files[liveness::LivenessMgr::kThresholds] = thresholds;
  }
  void useThresholds(std::string text) { files[liveness::LivenessMgr::kThresholds] = std::move(text); }
  // Pushes the player's one liveness row and gives the listeners a frame. The default country
  // level 9 is past the levels 3 and 6 from which chests 2 and 3 open, so a test that leaves it
  // out has its chests open.
  void liveness(double value, double countryLv = 9, double worldLv = 30) {
    push("liveness", {{7,
                       {{"livPlayerId", Value(campaignmaptest::kPlayer)},
                        {"liveValue", Value(value)},
                        {"countryLv", Value(countryLv)},
                        {"worldLv", Value(worldLv)}}}});
    frames(1);
  }
  // The row is keyed by the chest's number and amount is how often that chest has been opened.
  // Spent keys follow from it: taken(2, 3) at 2 keys an opening uses up 6.
  void taken(double chest, double amount) {
    push("livenessBonus", {{chest, {{"livenessId", Value(7)}, {"tmplId", Value(chest)}, {"takenAmt", Value(amount)}}}});
    frames(1);
  }
  // page_ holds a reference, so the page can be taken off the scene and still be reached. A second
  // call puts a new page in its place while the static seen state carries on.
  UILivenessBonus& page() {
    core::Ref<app::ViewBase> v = app_->createView(UILivenessBonus::kViewName);
    scene_->addChild(v);
    page_ = v;
    frames(2);
    return *dynamic_cast<UILivenessBonus*>(v.get());
  }
  // Reads the marker numbers from the static state rather than from a page, so it also works
  // between two pages. The tests compare the result in ascending order.
  std::vector<int> pending() const {
    std::vector<int> out;
    for (const auto& [i, t] : UILivenessBonus::seen().pending) out.push_back(i);
    return out;
  }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "<none>";
  }
  static bool shown(engine::Node* n) { return n && n->isVisible(); }
  // A chest shakes when its icon's own timeline is playing. An icon that is no view, or has no
  // timeline, counts as still.
  bool shaking(UILivenessBonus& p, int j) {
    auto* icon = dynamic_cast<app::ViewBase*>(p.chestIcon(j));
    return icon && icon->getResourceTimeline() && icon->getResourceTimeline()->isPlaying();
  }
  // Writes the fields in the order the page reads them: error text, key, multiple. With an error
  // text the two numbers are left out, so a refusal is a message of one field.
  void takeReply(std::string err, double key = 0, double times = 1) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Liveness_Take);
    m->WriteString(err);
    if (err.empty()) {
      m->WriteNumber(key);
      m->WriteNumber(times);
    }
    wire.serverSends(m);
    frames(1);
  }

  std::size_t sent(int number) const { return wire.sent(number).size(); }
  static constexpr const char* thresholds =
      "{ {liveValue = 60, keyAmt = 1}, {liveValue = 120, keyAmt = 1}, "
      "{liveValue = 180, keyAmt = 2}, {liveValue = 300, keyAmt = 2} }";
  core::Ref<app::ViewBase> page_;
};

// 130 reaches the thresholds 60 and 120 but not 180, which gives 1 + 1 = 2 keys. The dot query
// before the page stores 130 as seen, so the draw finds no rise and makes no marker pending.
TEST_F(Chests, TheFirstDotRecordsTheValueAndReachedKeysCountAtOnce) {
  liveness(130);
  EXPECT_FALSE(UILivenessBonus::IsHaveDot());
  UILivenessBonus& p = page();
  EXPECT_TRUE(pending().empty());
  EXPECT_EQ(UILivenessBonus::showKey(), 2);
  EXPECT_EQ(text(bound(p, "lbKeyAmt")), "2");
  EXPECT_TRUE(shown(bound(*bound(p, "lyLivKey", 2), "lbTaken")));
  EXPECT_FALSE(shown(bound(*bound(p, "lyLivKey", 3), "lbTaken")));
  EXPECT_TRUE(app::ColorUtil::isGray(*bound(*bound(p, "lyLivKey", 1), "ndGray")));
  EXPECT_FALSE(shown(bound(p, "lyLivKey", 5))) << "a marker without a threshold";
  EXPECT_EQ(sent(native::MSG_TAG::Liveness_Open), 1u);
}

// From a seen value of 130, 350 passes 180 and 300, so markers 3 and 4 become pending. Their 2
// keys each stay out of showKey, which remains at 2 until marker 3 is collected and then reads 2 +
// 2 = 4.
TEST_F(Chests, ARiseWhileClosedLightsTheDotAndTheDrawMakesThemPending) {
  liveness(130);
  EXPECT_FALSE(UILivenessBonus::IsHaveDot());
  liveness(350);
  EXPECT_TRUE(UILivenessBonus::IsHaveDot());
  UILivenessBonus& p = page();
  EXPECT_EQ(pending(), (std::vector<int>{3, 4}));
  EXPECT_FALSE(UILivenessBonus::IsHaveDot()) << "off once the page has drawn";
  EXPECT_EQ(UILivenessBonus::showKey(), 2) << "pending keys wait for their marker";
  EXPECT_FALSE(app::ColorUtil::isGray(*bound(*bound(p, "lyLivKey", 3), "ndGray")));
  EXPECT_FALSE(shown(bound(*bound(p, "lyLivKey", 3), "lbTaken")));
  p.collect(3);
  EXPECT_EQ(pending(), std::vector<int>{4});
  // The count changes only when the collected key has landed, so the test lets 90 frames pass
  // before it looks.
  frames(90);
  EXPECT_EQ(UILivenessBonus::showKey(), 4) << "the last key's landing draws again";
  p.collect(3);
  EXPECT_EQ(UILivenessBonus::showKey(), 4) << "a marker not pending does nothing";
  // Pending survives a new page; a fall empties it.
  page_->removeFromParent();
  UILivenessBonus& again = page();
  EXPECT_EQ(pending(), std::vector<int>{4});
  // 20 is below the first threshold of 60: no marker is reached any more, so marker 4 leaves the
  // pending list without having been collected and no key counts.
  liveness(20);
  EXPECT_TRUE(pending().empty());
  EXPECT_EQ(UILivenessBonus::showKey(), 0);
  (void)again;
}

// The draw at 50 stores a value under the first threshold. With the page still up, the rise to 130
// passes 60 and 120, and the page takes both in without a new draw by the test.
TEST_F(Chests, ARiseWhileOpenIsPendingAtOnce) {
  liveness(50);
  UILivenessBonus& p = page();
  EXPECT_TRUE(pending().empty());
  liveness(130);
  EXPECT_EQ(pending(), (std::vector<int>{1, 2}));
  EXPECT_EQ(text(bound(p, "lbLiveness")), "130");
}

// 300 reaches the four thresholds and gives 6 keys, so the country level is what keeps chest 2
// shut. The tap repeats the slot's own text as a toast and sends nothing.
TEST_F(Chests, AChestClosedAtThisCountryLevelOnlyToastsItsText) {
  liveness(300, 2);  // chests 2 and 3 open from levels 3 and 6
  UILivenessBonus& p = page();
  engine::Node* slot = bound(p, "ndLivBonus", 2);
  EXPECT_TRUE(shown(bound(*slot, "lbEmpty")));
  EXPECT_FALSE(shown(bound(*slot, "lbOpenAmt")));
  EXPECT_FALSE(shaking(p, 2));
  p.open(2);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(text(bound(*slot, "lbEmpty")), false));
  EXPECT_EQ(sent(native::MSG_TAG::Liveness_Take), 0u);
}

TEST_F(Chests, AChestShakesWhileItsPriceIsAtHandAndOneOpeningIsLeft) {
  useThresholds("{ {liveValue = 10, keyAmt = 9} }");
  liveness(10, 3);  // chest 2: 2 keys, 10 a day
  taken(2, 3);      // 9 - 3 x 2 = 3 keys
  UILivenessBonus& p = page();
  EXPECT_EQ(UILivenessBonus::showKey(), 3);
  EXPECT_TRUE(shaking(p, 1));
  EXPECT_TRUE(shaking(p, 2));
  taken(2, 4);  // 1 key left: chest 2's price is out of reach
  EXPECT_EQ(UILivenessBonus::showKey(), 1);
  EXPECT_TRUE(shaking(p, 1));
  EXPECT_FALSE(shaking(p, 2));
  p.open(2);
  EXPECT_EQ(toasts.shown.back().first, UILivenessBonus::kNoKeys);
}

// 99 keys are given so that the day's count, not the price, decides: five openings out of five are
// used, and the toast is the limit's and not the one for missing keys.
TEST_F(Chests, TheLimitTurnsRedAndRefusesTheTap) {
  useThresholds("{ {liveValue = 10, keyAmt = 99} }");
  liveness(10, 6);  // chest 3: 5 a day
  taken(3, 5);
  UILivenessBonus& p = page();
  EXPECT_FALSE(shaking(p, 3));
  p.open(3);
  EXPECT_EQ(toasts.shown.back().first, UILivenessBonus::kLimitReached);
  EXPECT_EQ(sent(native::MSG_TAG::Liveness_Take), 0u);
}

TEST_F(Chests, ATakeShowsTheFloatAndACriticalItsTitleLockAndEffect) {
  useThresholds("{ {liveValue = 10, keyAmt = 20} }");
  liveness(10, 9);
  UILivenessBonus& p = page();
  p.open(1);
  // The whole list is compared, so the tap must have sent exactly one request, with the chest's
  // number as its only field.
  ASSERT_EQ(wire.sent(native::MSG_TAG::Liveness_Take), std::vector<std::string>{"2306[1]"});
  takeReply("", 5, 1);
  ASSERT_EQ(FloatStandIn::made.size(), 1u);
  EXPECT_EQ(FloatStandIn::made[0], std::make_pair(std::string(""), 0.0)) << "no title, no lock";
  p.open(1);
  // A multiple of 5 makes this take a critical: the title names the multiple, the touch lock is
  // 0.5, and an effect joins the icon. The multiple of 1 before it gave an empty title and a lock
  // of 0.
  takeReply("", 6, 5);
  ASSERT_EQ(FloatStandIn::made.size(), 2u);
  EXPECT_EQ(FloatStandIn::made[1], std::make_pair(std::string("5倍暴击"), 0.5));
  int floats = 0;
  for (const auto& c : scene_->getChildren()) floats += dynamic_cast<FloatStandIn*>(c.get()) ? 1 : 0;
  EXPECT_EQ(floats, 1) << "the second float replaces the first";
  EXPECT_EQ(bound(*bound(p, "ndLivBonus", 1), "ndIcon")->getChildren().size(), 2u) << "icon and effect";
  p.open(1);
  // A reply with an error text shows that text as a toast and makes no float, so the count of
  // floats stays at 2.
  takeReply("宝箱已开启");
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("宝箱已开启"), false));
  EXPECT_EQ(FloatStandIn::made.size(), 2u);
}

// An empty error text means success, so the page goes on to read the key and the multiple, and the
// later cases fail there. Fields count from 1 in the messages, and a 64-bit 5 is not accepted for
// a plain number 5.
TEST_F(Chests, ATakeReplyThatCannotBeReadShowsNothing) {
  using Case = testsupport::UnreadableReply;
  const Case cases[] = {
      {"empty", {}, "read of field 1 as a string past the end (0 fields)"},
      {"a number for the error text", {5.0, 1.0}, "field 1 is a number, read as a string"},
      {"no multiple", {std::string(), 5.0}, "read of field 3 as a number past the end (2 fields)"},
      {"a text for the key", {std::string(), std::string("5"), 1.0}, "field 2 is a string, read as a number"},
      {"a 64-bit multiple", {std::string(), 5.0, std::int64_t{5}}, "field 3 is a 64-bit number, read as a number"},
  };
  useThresholds("{ {liveValue = 10, keyAmt = 20} }");
  liveness(10, 9);
  UILivenessBonus& p = page();
  for (const Case& c : cases) {
    p.open(1);
    ASSERT_EQ(wire.sent(native::MSG_TAG::Liveness_Take).size(), 1u) << c.what;
    wire.serverSends(testsupport::replyMessage(native::MSG_TAG::Liveness_Take, c.fields));
    frames(1);
    // Empties the record of sent messages, so the next round again expects exactly one request.
    // That request also proves that an unreadable reply doesn't block the following tap.
    wire.trace.clear();
    EXPECT_TRUE(FloatStandIn::made.empty()) << c.what;
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
    EXPECT_EQ(bound(*bound(p, "ndLivBonus", 1), "ndIcon")->getChildren().size(), 1u) << c.what << ": no effect";
    EXPECT_EQ(testsupport::takeErrors(),
              std::vector<std::string>{"[liveness] Liveness_Take reply not read: message " +
                                       std::to_string(native::MSG_TAG::Liveness_Take) + ": " + c.error})
        << c.what;
  }
}

TEST_F(Chests, ThePreviewListsTheChestsDropsOfTheWorldLevel) {
  liveness(10, 9, 61);
  core::Ref<core::HostObject> record = data().GetPlayerDataOne("liveness");
  // The preview takes its parent, the chest's number and the liveness record, in that order. The
  // record carries the world level 61 that picks the row of drops.
  const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(2), Value(record)};
  core::Ref<app::ViewBase> v = app_->createView(liveness::UILivenessBonusTaken::kViewName, core::Args(args, 3));
  frames(20);
  auto* preview = dynamic_cast<liveness::UILivenessBonusTaken*>(v.get());
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->shown(), 3u) << "row 85104";
}

TEST_F(Chests, TheTutorialsRequireAgreesWithTheModule) {
  liveness(130);
  // Compiled script code asks for the dot through require, as the tutorial's data does. Its first
  // call stores 130 as seen; 200 then passes 180, and as no page draws, the dot stays on for both
  // the script and the C++ call.
  core::Ref<core::Callable> trigger =
      script::compileFunction("function() return require(\"app.views.liveness.uilivenessbonus\").IsHaveDot() end");
  EXPECT_FALSE(trigger->invoke().truthy());
  liveness(200);
  EXPECT_TRUE(trigger->invoke().truthy());
  EXPECT_EQ(trigger->invoke().truthy(), UILivenessBonus::IsHaveDot());
}

// Storing 130 first and then rising to 200 leaves marker 3 pending, while the 2 keys already
// counted pay for chest 1, which therefore shakes in the picture.
TEST_F(Chests, APictureOfAPendingMarkerAndAShakingChest) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  liveness(130, 9);
  EXPECT_FALSE(UILivenessBonus::IsHaveDot());
  liveness(200, 9);
  UILivenessBonus& p = page();
  p.setPosition({183, 68});
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "season_chests.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(p, "ndLivBonus", 1)));
}

}  // namespace
