// The country level-change notice: the page of a fall or a rise, the war
// titles a rise opens in title order, the title line's place given to the
// rest of the page when none opens, the tutorial told at close and at the
// scene's end, and queued changes shown one after the other.

#include <gtest/gtest.h>

#include "app/models/guide/guidemgr.hpp"
#include "app/models/guide/tutorialservice.hpp"
#include "app/views/war/country/uiwarcountryupgrade.hpp"
#include "tests/app/views/war/country/older_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UIWarCountryUpgrade;

// Opens country level-change notices and reads their two pages, lyBg 1 for a fall and lyBg 2 for a
// rise, through named layout nodes. Some tests make a notice directly from two levels. The queue
// tests instead push new levels into the "warcountry" record, add a node named "city.uicity" to
// the scene and let a tutorial pass bring up the waiting notice. Closing a notice reports to the
// tutorial service, which then looks for the next one, so the frames run after a tap matter.
class LevelNotice : public OlderViews {
 protected:
  // Bypasses the queue: guide.current stays null, so closing such a notice is recorded in
  // closedViews but starts no further pass.
  UIWarCountryUpgrade& notice(double before, double after) {
    return make<UIWarCountryUpgrade>(UIWarCountryUpgrade::kViewName, {Value(scene_), Value(before), Value(after)});
  }
};

// A title counts as opened when its level is above the old level and not above the new one: 3 to 5
// takes in 4 and 5, while 2 to 3 takes in neither.
TEST_F(LevelNotice, APageForAFallOrARiseWithTheTitlesTheRiseOpens) {
  struct Case {
    double before, after;
    bool fallShown, riseShown;
    // Index of the lyBg page whose labels are read, 1 or 2.
    int filled;
    std::string level;
    bool titleLine;
    std::string titles;
  };
  // Titles open at 4 (将军 level 3, 王侯 level 5) and 5 (元帅 level 4).
  const std::vector<Case> cases = {
      {3, 5, false, true, 2, "国家升为5级", true, "开放爵位：将军,元帅,王侯"},
      {3, 4, false, true, 2, "国家升为4级", true, "开放爵位：将军,王侯"},
      {5, 3, true, false, 1, "国家降为3级", true, "开放爵位：{1}"},
      {2, 3, false, true, 2, "国家升为3级", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " to " + std::to_string(c.after));
    UIWarCountryUpgrade& v = notice(c.before, c.after);
    engine::Node* fall = bound(v, "lyBg", 1);
    engine::Node* rise = bound(v, "lyBg", 2);
    ASSERT_TRUE(fall && rise);
    EXPECT_EQ(shown(fall), c.fallShown);
    EXPECT_EQ(shown(rise), c.riseShown);
    engine::Node* page = c.filled == 1 ? fall : rise;
    EXPECT_EQ(text(bound(*page, "lbCountryLv")), c.level);
    engine::Node* line = bound(*page, "lbOpenWorkName");
    EXPECT_EQ(shown(line), c.titleLine);
    // On a fall the line stays visible with its unfilled {1}; only a rise that opens nothing hides
    // it and shifts ndOther.
    if (c.titleLine) {
      EXPECT_EQ(text(line), c.titles);
      EXPECT_FLOAT_EQ(bound(*page, "ndOther")->getPosition().y, -36) << "the rest of the page stays";
    } else {
      EXPECT_FLOAT_EQ(bound(*page, "ndOther")->getPosition().y, line->getContentSize().height / 2)
          << "the rest of the page moves up to the title line";
    }
  }
}

TEST_F(LevelNotice, AnEqualLevelShowsNoPageAndFillsTheRisePage) {
  UIWarCountryUpgrade& v = notice(3, 3);
  EXPECT_FALSE(shown(bound(v, "lyBg", 1)));
  EXPECT_FALSE(shown(bound(v, "lyBg", 2)));
  // The label can be read although its page is hidden; equal levels take the rise branch for the
  // text.
  EXPECT_EQ(text(bound(*bound(v, "lyBg", 2), "lbCountryLv")), "国家升为3级");
}

TEST_F(LevelNotice, TheTutorialKeepsItAndHearsOfItAtCloseAndAtTheScenesEnd) {
  UIWarCountryUpgrade& closed = notice(1, 2);
  EXPECT_EQ(closed.member("ForceClose"), Value(false));
  EXPECT_TRUE(app::SecondaryView::isHeld(&closed) || closed.getParent() == scene_.get()) << "opened over the parent";
  frames(30);
  tap(bound(closed, "btClose"));
  frames(30);
  EXPECT_FALSE(closed.getParent()) << "closed";
  ASSERT_EQ(guide.closedViews.size(), 1u);
  EXPECT_EQ(guide.closedViews[0], &closed);

  // This one gets no tap: leaving the scene alone must report it, and the count of 2 also shows
  // the first was not reported twice.
  UIWarCountryUpgrade& removed = notice(2, 1);
  frames(30);
  scene_->removeAllChildren();
  frames(1);
  ASSERT_EQ(guide.closedViews.size(), 2u) << "removed with the scene";
  EXPECT_EQ(guide.closedViews[1], &removed);
}

TEST_F(LevelNotice, AQueuedChangeShowsOnlyAfterTheOneBeforeCloses) {
  auto level = [&](double l) {
    push("warcountry", {{1, {{"countryId", Value(1)}, {"level", Value(l)}}}});
    frames(1);
  };
  // Level 1 is the starting point, not a change, so the two pushes below leave exactly two notices
  // waiting.
  level(1);
  (void)war();
  level(2);
  level(3);
  core::Ref<engine::Node> home = engine::Node::create();
  home->setName("city.uicity");
  scene_->addChild(home);
  guide.pass();
  frames(30);
  // Searches the scene's direct children afresh on each call, since closing and passing change
  // them.
  auto notices = [&] {
    std::vector<UIWarCountryUpgrade*> out;
    for (const auto& child : scene_->getChildren())
      if (auto* n = dynamic_cast<UIWarCountryUpgrade*>(child.get())) out.push_back(n);
    return out;
  };
  ASSERT_EQ(notices().size(), 1u);
  UIWarCountryUpgrade* first = notices()[0];
  EXPECT_EQ(text(bound(*bound(*first, "lyBg", 2), "lbCountryLv")), "国家升为2级");
  // Returns at once because guide.current still holds the first notice, so the queue is not
  // touched.
  guide.pass();
  frames(5);
  EXPECT_EQ(notices().size(), 1u) << "the second waits while the first is shown";
  // The close clears guide.current and schedules pass() through CallLater, which fetches the level
  // 3 notice without a call from here.
  tap(bound(*first, "btClose"));
  frames(30);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_NE(notices()[0], first);
  EXPECT_EQ(text(bound(*bound(*notices()[0], "lyBg", 2), "lbCountryLv")), "国家升为3级");
}

TEST_F(LevelNotice, TheTutorialEngineShowsTheQueuedChangesOneAtATime) {
  // The tutorial's own engine in place of the stand-in.
  app::services().slot<app::Tutorial>() = nullptr;
  // From here the fixture's guide no longer hears of closes, so the checks go through GuideMgr and
  // the scene.
  guide::installTutorialService();
  for (double l : {1, 2, 3}) {
    push("warcountry", {{1, {{"countryId", Value(1)}, {"level", Value(l)}}}});
    (void)war();
    frames(1);
  }
  core::Ref<engine::Node> home = engine::Node::create();
  home->setName("city.uicity");
  scene_->addChild(home);
  auto notices = [&] {
    std::vector<UIWarCountryUpgrade*> out;
    for (const auto& child : scene_->getChildren())
      if (auto* n = dynamic_cast<UIWarCountryUpgrade*>(child.get())) out.push_back(n);
    return out;
  };
  app_->manager<guide::GuideMgr>()->Trigger();
  frames(30);
  ASSERT_EQ(notices().size(), 1u);
  UIWarCountryUpgrade* first = notices()[0];
  EXPECT_EQ(app_->manager<guide::GuideMgr>()->guideView(), first);
  EXPECT_EQ(text(bound(*bound(*first, "lyBg", 2), "lbCountryLv")), "国家升为2级");
  app_->manager<guide::GuideMgr>()->Trigger();
  frames(30);
  ASSERT_EQ(notices().size(), 1u) << "a further pass leaves it to the player";
  EXPECT_EQ(notices()[0], first);
  // No Trigger follows: the close alone must lead to the next notice.
  tap(bound(*first, "btClose"));
  frames(30);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(text(bound(*bound(*notices()[0], "lyBg", 2), "lbCountryLv")), "国家升为3级");
}

TEST_F(LevelNotice, PictureOfARiseWithTitles) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  UIWarCountryUpgrade& v = notice(3, 5);
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "older_notice_rise.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*bound(v, "lyBg", 2), "lbOpenWorkName")));
  // Taken out so that the second picture holds only the notice without titles.
  v.removeFromParent();
  UIWarCountryUpgrade& plain = notice(2, 3);
  frames(30);
  const engine::render::Image moved = testsupport::shootPicture(made, "older_notice_rise_plain.png");
  EXPECT_TRUE(testsupport::drawnOver(moved, *bound(*bound(plain, "lyBg", 2), "ndOther")));
}

}  // namespace
}  // namespace countryviewtest
