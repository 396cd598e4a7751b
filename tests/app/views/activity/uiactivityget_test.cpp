// The reward list popup: how many entries and at what scale, the stars of
// equipment rewards, the three modes, its three ways to close, and a
// picture of thirteen entries.

#include <gtest/gtest.h>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/activity/uiactivityget.hpp"
#include "tests/app/views/activity/activityviews_fixture.hpp"
#include "tests/support/settle_loads.hpp"

namespace {

using activity::UIActivityGet;
using core::Value;

// Opens the real popup through the app and reads its bound nodes. The helpers below build the
// arguments and answer visibility questions, so the tests never touch the layout directly except
// for the picture.
class ActivityGetTest : public activityviewtest::ActivityViewFixture {
 protected:
  // Passes the scene, the reward list and, only when given, the mode, so leaving it out exercises
  // the popup's own default. The local view reference ends with this call: the result stays valid
  // only while something else, such as the parent, holds the popup. A wrong view type makes the
  // reference cast throw.
  UIActivityGet& open(const Value& drops, std::optional<double> mode = {}) {
    std::vector<Value> argv{Value(core::Ref<core::HostObject>(scene_.get())), drops};
    if (mode) argv.emplace_back(*mode);
    auto view = app_->createView(UIActivityGet::kViewName, core::Args(argv.data(), argv.size()));
    step(0.5f);
    return dynamic_cast<UIActivityGet&>(*view);
  }
  // Each row is {type, param, amount}, kept in the order given; {4, 501, 1} is one piece of number
  // 501 of type 4.
  static Value drops(std::initializer_list<std::array<double, 3>> rows) {
    auto list = core::Table::make();
    for (const auto& r : rows)
      list->push(Value(core::Table::map(
          {{Value("type"), Value(r[0])}, {Value("param"), Value(r[1])}, {Value("amount"), Value(r[2])}})));
    return Value(list);
  }
  // False for a hidden node and also for one that isn't bound, so expecting false doesn't prove
  // the node exists. Expecting true proves both.
  static bool shown(engine::Node& view, const char* name, std::optional<double> i = {}) {
    engine::Node* n = i ? app::ViewUtil::BoundNode(view, name, *i) : app::ViewUtil::BoundNode(view, name);
    return n && n->isVisible();
  }
};

// Up to 6 entries keep full size, then the scale is 6/n until it reaches one half at 12, where it
// stays. 7 gives 6/7, 12 gives 0.5, and 13 still 0.5. At most 24 entries are made, so 30 rewards
// show 24.
TEST_F(ActivityGetTest, EntriesAreCappedAndScaledByTheirCount) {
  struct Case {
    int n;
    std::size_t shown;
    float scale;
  } cases[] = {{0, 0, 1}, {6, 6, 1}, {7, 7, 6.0f / 7}, {12, 12, 0.5f}, {13, 13, 0.5f}, {30, 24, 0.5f}};
  for (const Case& c : cases) {
    auto& popup = open(rewardList(c.n));
    EXPECT_EQ(popup.entries().size(), c.shown) << c.n;
    EXPECT_FLOAT_EQ(app::ViewUtil::BoundNode(popup, "ndItem")->getScale(), c.scale) << c.n;
    if (c.n == 6) {
      // One row centred at full size: -5s/2 .. 5s/2 at s = 130.
      EXPECT_FLOAT_EQ(popup.entries().front()->getPosition().x, -325);
      EXPECT_FLOAT_EQ(popup.entries().back()->getPosition().x, 325);
      // A single row sits on the vertical middle, unlike the rows of the 30 case below.
      EXPECT_FLOAT_EQ(popup.entries().back()->getPosition().y, 0);
    }
    if (c.n == 30) {
      // The first rows stand at -s/2 and +s/2.
      EXPECT_FLOAT_EQ(popup.entries()[0]->getPosition().y, -65);
      // Index 6 already stands in another row than index 0, half a spacing of 130 on the other
      // side of the middle.
      EXPECT_FLOAT_EQ(popup.entries()[6]->getPosition().y, 65);
    }
    // Closing needs time to run, so each case steps a second before the next popup opens.
    popup.CloseView();
    step(1);
  }
}

// The first part checks through whole popups which rewards get a star row, the second calls the
// star rule directly with made-up templates.
TEST_F(ActivityGetTest, StarsOnlyForAnItemWithAStarredEquipmentTemplate) {
  files.clear();
  // 501 is the sword: star 1 of 3.
  struct Case {
    // The first two cases share the number 501 and differ in type, 4 against 1, so a lookup by
    // number alone would fail the second.
    const char* name;
    Value drop;
    std::vector<bool> stars;  // empty: no star row
  } cases[] = {
      {"equipment 501 as an item", drops({{4, 501, 1}}), {true, false, false}},
      {"a currency of the same number", drops({{1, 501, 1}}), {}},
      {"a plain item", drops({{4, 101, 3}}), {}},
  };
  for (const Case& c : cases) {
    auto& popup = open(c.drop);
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(popup.entries().size(), 1u) << c.name;
    engine::Node& entry = *popup.entries()[0];
    EXPECT_EQ(shown(entry, "equipStar"), !c.stars.empty()) << c.name;
    // Star nodes are bound from 1 while the vector counts from 0. An empty vector skips the loop,
    // leaving just the hidden row to check.
    for (std::size_t i = 0; i < c.stars.size(); ++i)
      EXPECT_EQ(shown(entry, "star", static_cast<double>(i + 1)), c.stars[i]) << c.name << " star " << i + 1;
    popup.CloseView();
    step(1);
  }

  // The star rule itself: lit up to both star and maxstar.
  struct Stars {
    // Star k is lit when k is at most star and at most maxstar: 3/2 lights two. 5/5 lights the
    // three that exist, and 0 hides the whole row.
    double star, maxStar;
    bool row;
    std::vector<bool> lit;
  } rules[] = {{2, 3, true, {true, true, false}},
               {0, 3, false, {false, false, false}},
               {3, 2, true, {true, true, false}},
               {5, 5, true, {true, true, true}}};
  // One entry is reused for each rule, so a call must also undo the one before: 0/3 has to put out
  // the two stars that 2/3 lit and hide the row. Number 101 starts without a row.
  auto& popup = open(drops({{4, 101, 1}}));
  engine::Node& entry = *popup.entries()[0];
  for (const Stars& r : rules) {
    activity::showEquipStars(
        entry, Value(core::Table::map({{Value("star"), Value(r.star)}, {Value("maxstar"), Value(r.maxStar)}})));
    EXPECT_EQ(shown(entry, "equipStar"), r.row) << r.star << "/" << r.maxStar;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(shown(entry, "star", i + 1.0), r.lit[i]) << r.star << " " << i;
  }
}

// Mode 0 shows the title, 1 the taken mark on each entry, 2 neither. With no mode given the popup
// reports 2. In the failure messages -1 stands for the missing mode.
TEST_F(ActivityGetTest, TheModesShowTheTitleOrTheTakenMarks) {
  struct Case {
    std::optional<double> mode;
    bool title, taken;
  } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {std::nullopt, false, false}};
  for (const Case& c : cases) {
    auto& popup = open(rewardList(3), c.mode);
    EXPECT_EQ(popup.mode(), c.mode ? static_cast<int>(*c.mode) : 2);
    EXPECT_EQ(shown(popup, "lbSuccessTitle"), c.title) << c.mode.value_or(-1);
    for (const auto& e : popup.entries()) EXPECT_EQ(shown(*e, "getIcon"), c.taken) << c.mode.value_or(-1);
    popup.CloseView();
    step(1);
  }
}

TEST_F(ActivityGetTest, EitherButtonOrATapAnywhereClosesIt) {
  for (const char* what : {"btClose", "btok", "lyTouch", "empty list"}) {
    // The empty list is closed with btok, which shows that a popup with no entries still has a
    // working button.
    auto& popup = open(rewardList(std::string(what) == "empty list" ? 0 : 2));
    // Closing takes the popup from its parent, so this reference keeps it alive for the checks
    // after the step.
    core::Ref<UIActivityGet> keep(&popup);
    engine::Node* target = app::ViewUtil::BoundNode(popup, std::string(what) == "empty list" ? "btok" : what);
    ASSERT_TRUE(target) << what;
    // Taps a point near the screen corner through the dispatcher, not the lyTouch node itself, to
    // prove that a touch away from the buttons closes too.
    if (std::string(what) == "lyTouch") {
      engine::Director::instance().eventDispatcher().tap({20, 20});
    } else {
      tap(*target);
    }
    step(1);
    EXPECT_TRUE(keep->isClosing()) << what;
    EXPECT_FALSE(keep->getParent()) << what << ": removed";
  }
  EXPECT_TRUE(flights.empty()) << "nothing flies from this popup";
}

TEST_F(ActivityGetTest, ThirteenEntriesPicture) {
  // Without a GL context there are no pixels to read, so the test is skipped, not failed.
  if (!startPicture({70, 110, 80})) GTEST_SKIP() << "no GL context: " << error();
  // Thirteen is the first count past the 12 at which the scale stops shrinking, so the entries
  // must still fit the panel at one half. Mode 0 brings the title whose pixels are counted at the
  // end.
  const Value argv[] = {Value(core::Ref<core::HostObject>(scene_.get())),
                        drops({{1, 1, 120},
                               {1, 2, 15000},
                               {4, 101, 5},
                               {4, 102, 1},
                               {4, 501, 1},
                               {4, 151, 12},
                               {4, 201, 2},
                               {4, 202, 3},
                               {4, 301, 1},
                               {4, 166, 1},
                               {4, 167, 1},
                               {4, 100, 1},
                               {4, 164, 2}}),
                        Value(0)};
  auto view = app_->createView(UIActivityGet::kViewName, core::Args(argv, 3));
  // Loads are settled before the step and the shot, so the picture doesn't depend on how fast they
  // finish.
  testsupport::settleLoads();
  step(0.5f);
  shoot("activity_get_thirteen.png");
  auto& popup = dynamic_cast<UIActivityGet&>(*view);
  ASSERT_EQ(popup.entries().size(), 13u);
  // The boxes are compared in world coordinates because panel, bar and entries have different
  // parents and scales.
  const engine::Rect panel = testsupport::worldBox(*popup.getResourceNode()->getChildByName("bg"));
  const engine::Rect bar = testsupport::worldBox(*popup.getResourceNode()->getChildByName("titleBar"));
  const engine::Rect screen(0, 0, visible().width, visible().height);
  EXPECT_TRUE(testsupport::insideWithMargin(panel, screen, 0));
  for (const auto& e : popup.entries()) {
    const engine::Rect box = testsupport::worldBox(*app::ViewUtil::BoundNode(*e, "lyBg"));
    EXPECT_TRUE(testsupport::insideWithMargin(box, panel, 0)) << "an entry outside the panel";
    // Y grows upward, so an entry's top must stay below the bar's bottom edge.
    EXPECT_LT(box.maxY(), bar.minY()) << "an entry under the title bar";
  }
  // Bright title pixels on the title bar.
  int bright = 0;
  for (float y = bar.minY(); y < bar.maxY(); y += 1)
    for (float x = bar.minX(); x < bar.maxX(); x += 1) {
      const auto p = pixel(x, y);
      // Adds 1 for each pixel strong in red and green. Blue is ignored, so white and yellow both
      // count.
      bright += p.r > 200 && p.g > 180;
    }
  EXPECT_GT(bright, 20);
}

}  // namespace
