// The power comparison: heads of both lists, the chosen pair's values,
// marks and powers, the bars growing over 0.8 s, and the way to the advice.

#include <gtest/gtest.h>

#include "app/controls/common/services/hub.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/combat/result/uicombatcontrast.hpp"
#include "engine/ui/loading_bar.hpp"
#include "tests/app/views/combat/result/result_fixture.hpp"

namespace {

using combatresult::UICombatContrast;
namespace ft = combat::fieldtest;

// A TeamInfo of one stack per (count, level, star), a hero and its power.
core::Value info(std::vector<std::array<double, 3>> stacks, double power = 100, double attack = 30) {
  std::vector<core::Value> items;
  for (const auto& s : stacks)
    items.push_back(ft::parse("{count = " + core::formatNumber(s[0]) + ", info = {level = " + core::formatNumber(s[1]) +
                              ", star = " + core::formatNumber(s[2]) + ", template = {tmplid = 101}}}"));
  // Attack has a default, so two teams built without it have equal heroes and tie in the hero
  // comparison.
  core::Value hero = ft::heroInfo({}, attack, 0);
  hero.asTable().set("template", ft::parse("{tmplid = 101, icon = 101, quality = 2, name = \"阿尔文\"}"));
  return core::Table::map({{core::Value("heroInfo"), hero},
                           {core::Value("soldiers"), ft::list(items)},
                           {core::Value("fightPower"), core::Value(power)}});
}

class Contrast : public resulttest::ResultFixture {
 protected:
  // The own list is side 1 and the enemy list side 2 in the helpers and in selectIndex. The
  // returned reference outlives the local v, so it relies on the view being held elsewhere.
  UICombatContrast& open(std::vector<core::Value> own, std::vector<core::Value> enemy) {
    const core::Value args[] = {core::Value(core::Ref<core::HostObject>(scene_)), ft::list(own), ft::list(enemy)};
    core::Ref<app::ViewBase> v = app_->createView(UICombatContrast::kViewName, core::Args(args, 3));
    return *dynamic_cast<UICombatContrast*>(v.get());
  }
  // The row's node for that side is looked up first and the bar inside it second. The first lookup
  // is dereferenced, so key and side must exist; a missing bar gives -1, which no real percentage
  // equals.
  static float barOf(engine::Node& v, const char* key, int side) {
    auto* b = dynamic_cast<engine::ui::LoadingBar*>(at(*at(v, key, side), "bar"));
    return b ? b->getPercent() : -1;
  }
  static std::string lbOf(engine::Node& v, const char* key, int side) { return textOf(at(*at(v, key, side), "lb")); }
};

TEST_F(Contrast, ValuesMarksAndPowersOfTheChosenPair) {
  // Own: 300 soldiers at level 2 star 1; enemy: 600 at level 2 star 1.
  UICombatContrast& c = open({info({{300, 2, 1}}, 900)}, {info({{600, 2, 1}}, 1200)});
  // 300 against 600 soldiers gives shares of 50 and 100.
  EXPECT_EQ(lbOf(c, "soldierNum", 1), "50");
  EXPECT_EQ(lbOf(c, "soldierNum", 2), "100");
  EXPECT_EQ(lbOf(c, "soldierDeng", 1), "100") << "one term per stack whatever its count";
  EXPECT_EQ(lbOf(c, "heroTianfu", 1), "0") << "both 0";
  EXPECT_EQ(textOf(at(c, "lbPower", 1)), "900");
  // 250 matches the sum of the soldier shares, 50 for the count and 100 each for the equal level
  // and star; the enemy's three full shares make 300.
  EXPECT_EQ(textOf(at(c, "soldierPower", 1)), "250");
  EXPECT_EQ(textOf(at(c, "soldierPower", 2)), "300");
  // The leading side alone carries the soldierSheng mark, and soldierPing appears only on a tie,
  // so one of the three is shown at a time.
  EXPECT_TRUE(visible(at(c, "soldierSheng", 2)));
  EXPECT_FALSE(visible(at(c, "soldierSheng", 1)));
  EXPECT_FALSE(visible(at(c, "soldierPing")));
  EXPECT_TRUE(visible(at(c, "heroPing"))) << "equal heroes";
  EXPECT_FALSE(visible(at(c, "heroSheng", 1)));
  EXPECT_FALSE(visible(at(c, "heroSheng", 2)));
  // Slot 3 holds the soldierNum shares; the advice receives these arrays.
  EXPECT_EQ(c.value1Ary[3], 50);
  EXPECT_EQ(c.value2Ary[3], 100);

  UICombatContrast& same = open({info({{450, 2, 1}})}, {info({{450, 2, 1}})});
  EXPECT_EQ(lbOf(same, "soldierNum", 1), "100");
  EXPECT_EQ(lbOf(same, "soldierNum", 2), "100");
  EXPECT_TRUE(visible(at(same, "soldierPing")));
  EXPECT_FALSE(visible(at(same, "soldierSheng", 1)));
  EXPECT_FALSE(visible(at(same, "soldierSheng", 2)));
}

TEST_F(Contrast, HeadsStandRightToLeftAndTheChosenOneGrows) {
  // Own teams 1 and 2 take heads 3 and 2, leaving head 1 hidden. The single enemy takes head 4, so
  // head 5 stays hidden too.
  UICombatContrast& c = open({info({{10, 1, 0}}), info({{20, 1, 0}})}, {info({{10, 1, 0}})});
  EXPECT_FALSE(visible(at(c, "nodeHead", 1)));
  EXPECT_TRUE(visible(at(c, "nodeHead", 2)));
  EXPECT_TRUE(visible(at(c, "nodeHead", 3)));
  // The view opens with the first team of each side chosen, and the chosen head is drawn at 0.75
  // against 0.55 for the others.
  EXPECT_FLOAT_EQ(at(c, "nodeHead", 3)->getScale(), 0.75f) << "own team 1";
  EXPECT_FLOAT_EQ(at(c, "nodeHead", 2)->getScale(), 0.55f);
  EXPECT_TRUE(visible(at(*at(c, "nodeHead", 3), "selected")));
  EXPECT_FALSE(visible(at(c, "nodeHead", 5)));
  EXPECT_EQ(textOf(at(*at(c, "nodeHead", 4), "lbName")), "阿尔文lv.1");

  UICombatContrast& one = open({info({{10, 1, 0}})}, {info({{10, 1, 0}})});
  // The head is still enlarged; only the selected mark is dropped, as there is no other team to
  // choose.
  EXPECT_FLOAT_EQ(at(one, "nodeHead", 4)->getScale(), 0.75f);
  EXPECT_FALSE(visible(at(*at(one, "nodeHead", 4), "selected"))) << "one against one shows no mark";
}

TEST_F(Contrast, BarsGrowLinearlyAndTheChosenHeadKeepsThem) {
  UICombatContrast& c = open({info({{300, 1, 0}}), info({{600, 1, 0}})}, {info({{600, 1, 0}})});
  EXPECT_EQ(barOf(c, "soldierNum", 1), 0);
  // The steps are driven by hand, without frames, so exactly 0.4 s of growth has passed when the
  // bars are read.
  for (int i = 0; i < 24; ++i) c.updateProgressBar(1.0 / 60);
  EXPECT_NEAR(barOf(c, "soldierNum", 1), 25, 1e-3) << "half of 50 at 0.4 s";
  EXPECT_NEAR(barOf(c, "soldierNum", 2), 50, 1e-3);
  // Choosing the current team returns false and must not restart the bars, hence the same 25
  // afterwards.
  EXPECT_FALSE(c.selectIndex(1, 1, true)) << "the chosen head again";
  EXPECT_NEAR(barOf(c, "soldierNum", 1), 25, 1e-3);
  // One second of frames is more than the 0.4 s still to grow, so the view's own schedule fills
  // the bars and ends.
  frames(60);
  EXPECT_FLOAT_EQ(barOf(c, "soldierNum", 1), 50);
  EXPECT_FALSE(c.animating()) << "stopped when full";
  ASSERT_TRUE(c.selectIndex(1, 2, true));
  // The new choice takes effect on the values with this call. Own team 2 has 600 against 600, so
  // its label reads 100 at once while its bar starts from 0.
  c.refreshCompare();
  EXPECT_EQ(barOf(c, "soldierNum", 1), 0) << "a new pair grows anew";
  EXPECT_EQ(lbOf(c, "soldierNum", 1), "100");
  // The sizes are read a third of a second later: team 2 in head 2 is now the large one and team 1
  // in head 3 the small one.
  frames(20);
  EXPECT_FLOAT_EQ(at(c, "nodeHead", 2)->getScale(), 0.75f);
  EXPECT_FLOAT_EQ(at(c, "nodeHead", 3)->getScale(), 0.55f);
}

TEST_F(Contrast, TheAdviceGetsTheValuesOfTheCurrentPair) {
  // The client's own scene views make the popup, over the recording stand-in.
  app::services().sceneViews = nullptr;
  // Must run before the press: the popup has to be really created for OpenedView, registered under
  // its name, to record the arguments.
  app::installBaseServices();
  UICombatContrast& c = open({info({{300, 1, 0}})}, {info({{600, 1, 0}}), info({{150, 1, 0}})});
  // Moves to the enemy's second team, 300 against 150. Values left from the first pair, 300
  // against 600, would arrive as 50 and 100 instead of 100 and 50.
  ASSERT_TRUE(c.selectIndex(2, 2, false));
  c.refreshCompare();
  c.pressUp(1);
  ASSERT_EQ(resulttest::OpenedView::args.size(), 1u);
  const auto& a = resulttest::OpenedView::args[0];
  ASSERT_EQ(a.size(), 4u);
  // The pressed number comes second, then the own values and the enemy's, both keyed by item.
  EXPECT_EQ(a[1], core::Value(1));
  EXPECT_EQ(a[2].asTable().get(3.0), core::Value(100));
  EXPECT_EQ(a[3].asTable().get(3.0), core::Value(50));
}

}  // namespace
