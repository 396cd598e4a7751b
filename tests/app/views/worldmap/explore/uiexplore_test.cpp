// The exploration map over map 1's two regions: what one showing draws for
// a bonus of 0, some bits and -1 with regions held or not (dots, chests
// shaking or grey, monsters behind a taken chest, coloured regions, the big
// chest and its preview, the title), an openBuildId that names an explored
// row, the swap buttons, the close refusal, the chests and the big chest
// opening the confirmation, the monster's hint, what stops it unseen, the
// markers' labels; and its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/views/worldmap/explore/uiexplore.hpp"
#include "app/views/worldmap/explore/uiexploremonster.hpp"
#include "engine/render/scene_renderer.hpp"
#include "tests/app/views/worldmap/explore/explore_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using worldmap::MarkerLabel;
using worldmap::UIExplore;

// What a showing draws comes from the pushed records, so a test sets the map's bonus and the held
// regions before it calls open(). The view then exposes its chests, dots, regions and monsters for
// checking, with rows numbered from 1.
class ExploreMapTest : public exploretest::ExploreFixture {
 protected:
  // Without an id no argument is passed at all, rather than an empty one. This name hides the hint
  // fixture's own open() inside these tests.
  UIExplore& open(std::optional<double> openBuildId = std::nullopt) {
    std::vector<core::Value> args;
    if (openBuildId) args.emplace_back(*openBuildId);
    return dynamic_cast<UIExplore&>(make(UIExplore::kViewName, args));
  }
  // The shake is recognised by its action tag, not by movement, so no frames have to pass. A null
  // node counts as not shaking.
  static bool shaking(engine::Node* n) { return n && n->getActionByTag(UIExplore::kShakeTag) != nullptr; }
};

TEST_F(ExploreMapTest, OneShowingAsATable) {
  struct Case {
    const char* what;
    // Bits of the chests already taken, row n using bit n - 1: 1 is the first row's chest, 2 the
    // second's, 3 both. -1 stands apart and marks the big chest as taken, with no row chest left
    // either.
    double bonus;
    bool held1, held2;
    // An id that matches an explored row opens the map without the big chest on offer, even with
    // every row held. 99 matches no row, so the offer stands.
    std::optional<double> openBuildId;
    // chests: 0 none, 1 grey, 2 shaking
    int chest1, chest2;
    // Dots mark the rows not held and coloured regions the held ones, so the two counts add up to
    // 2 in each case.
    std::size_t dots;
    bool monster;
    std::size_t regions;
    // The offer needs every row held, but not every row chest taken: a bonus of 0 offers it too.
    // The idle box stands in while there is no offer and disappears with the preview once the
    // bonus is -1.
    bool offer, idle, preview;
    const char* title;
  } cases[] = {
      {"nothing explored", 0, false, false, {}, 1, 1, 2, false, 0, false, true, true, "晨曦平原  探索度：0/2"},
      {"one region held", 0, false, true, {}, 1, 2, 1, false, 1, false, true, true, "晨曦平原  探索度：1/2"},
      {"its chest taken", 2, false, true, {}, 1, 0, 1, false, 1, false, true, true, "晨曦平原  探索度：1/2"},
      {"both held, none taken", 0, true, true, {}, 2, 2, 0, false, 2, true, false, true, "晨曦平原  探索度：2/2"},
      {"both held, first taken", 1, true, true, {}, 0, 2, 0, true, 2, true, false, true, "晨曦平原  探索度：2/2"},
      {"opened for an explored row", 3, true, true, 1030001, 0, 0, 0, true, 2, false, true, true,
       "晨曦平原  探索度：2/2"},
      {"opened for a row elsewhere", 3, true, true, 99, 0, 0, 0, true, 2, true, false, true, "晨曦平原  探索度：2/2"},
      {"the big chest taken", -1, true, true, {}, 0, 0, 0, true, 2, false, false, false, "晨曦平原  探索度：2/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mapOpen(1, c.bonus);
    // Both regions are pushed each time, the one not held with 0, so the holding of the case
    // before does not carry over.
    held(c.held1, c.held2);
    UIExplore& v = open(c.openBuildId);
    ASSERT_TRUE(v.opened());
    const int chests[] = {c.chest1, c.chest2};
    for (int row = 1; row <= 2; ++row) {
      engine::Node* chest = v.chest(row);
      const int want = chests[row - 1];
      EXPECT_EQ(chest != nullptr, want != 0) << row;
      // The null check above does not stop the test, so a chest that is absent has to be skipped
      // before it is dereferenced.
      if (!chest) continue;
      EXPECT_EQ(shaking(chest), want == 2) << row;
      // A grey chest has no touch node; a shaking one gets its own of 100 by 100, as the chest
      // itself is drawn at half scale.
      EXPECT_EQ(v.chestTouch(row) != nullptr, want == 2) << row;
      EXPECT_EQ(app::ColorUtil::isGray(*chest), want == 1) << row;
      EXPECT_FLOAT_EQ(chest->getScale(), 0.5f);
      if (engine::Node* touch = v.chestTouch(row)) {
        EXPECT_EQ(touch->getContentSize(), (engine::Size{100, 100}));
      }
    }
    EXPECT_EQ(v.dots().size(), c.dots);
    for (const auto& d : v.dots())
      EXPECT_EQ(app::PortraitUtil::SkeletonName(d.get()), std::optional<std::string>("effect1"));
    ASSERT_EQ(v.monsters().size(), 1u) << "the first chest row's monster";
    // The marker exists from the start and is merely hidden. It appears when its own row's chest
    // is taken: a bonus of 1 shows it, a bonus of 2 does not.
    EXPECT_EQ(v.monsters()[0]->isVisible(), c.monster);
    std::size_t regions = 0;
    // Hidden regions stay in the list, so the visible ones are counted instead of comparing its
    // size.
    for (const auto& r : v.regions()) regions += r->isVisible() ? 1 : 0;
    EXPECT_EQ(regions, c.regions);
    EXPECT_EQ(v.bigChestOffered(), c.offer);
    EXPECT_EQ(shaking(node(v, "ndBoxBonus")), c.offer);
    EXPECT_EQ(node(v, "ndBoxBonus")->isVisible(), c.offer);
    EXPECT_EQ(node(v, "ndBox")->isVisible(), c.idle);
    EXPECT_EQ(node(v, "ndshow")->isVisible(), c.preview);
    EXPECT_EQ(node(v, "boxtitle")->isVisible(), c.preview);
    // The map underneath stays grey even with both rows held; the colour comes from the region
    // nodes.
    EXPECT_TRUE(app::ColorUtil::isGray(*node(v, "ndMap")));
    EXPECT_EQ(textIn(node(v, "lbDiscovery")), c.title);
    app::SecondaryView::CloseAll();
    steps(20);
  }
}

TEST_F(ExploreMapTest, TheRewardPreviewAndTheRegionsInColour) {
  mapOpen(1, 0);
  held(true, true);
  UIExplore& v = open();
  // Three rewards: three slots, each 30 right of where the layout has it.
  const std::vector<engine::Vec2> homes = {{10, 110}, {96, 110}, {182, 110}};
  for (int k = 1; k <= 6; ++k) {
    engine::Node* slot = node(v, "nditem", k);
    EXPECT_EQ(slot->isVisible(), k <= 3) << k;
    if (k <= 3) {
      EXPECT_EQ(slot->getPosition(), (engine::Vec2{homes[k - 1].x + 30, homes[k - 1].y})) << k;
    }
  }
  EXPECT_EQ(textIn(node(*node(v, "nditem", 2), "lbnum")), "2000");
  ASSERT_EQ(v.regions().size(), 2u);
  EXPECT_EQ(app::PortraitUtil::PortraitName(v.regions()[0].get()), std::optional<std::string>("icon/exploremap/1.jpg"));
  // Both regions are cut from the map's picture by a stencil chosen by the row, mask1 for the
  // first and mask2 for the second.
  EXPECT_EQ(app::PortraitUtil::PortraitStencil(v.regions()[0].get()),
            std::optional<std::string>("icon/exploremap/mask1.png"));
  EXPECT_EQ(app::PortraitUtil::PortraitStencil(v.regions()[1].get()),
            std::optional<std::string>("icon/exploremap/mask2.png"));
  EXPECT_FALSE(app::ColorUtil::isGray(*v.regions()[0]));

  // Without a reward record the slots hide.
  removeFile("config/worldmap/explorereward/1");
  app::SecondaryView::CloseAll();
  steps(20);
  UIExplore& w = open();
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(node(w, "nditem", k)->isVisible()) << k;
}

TEST_F(ExploreMapTest, SwapButtonsAndTheFirstMap) {
  file("config/worldmap/transfer",
       "{{mapId = 1, buildId = 1060001, name = \"晨曦平原\"}, {mapId = 2, buildId = 2060001, name = \"二\"}, "
       "{mapId = 3, buildId = 3060001, name = \"三\"}}");
  // Maps 2 and 3 get a single row each, with the same building as map 1's second row. Holding that
  // one region therefore explores map 2 completely, which the slide below uses.
  for (int m : {2, 3}) file("config/worldmap/explore/" + std::to_string(m), "{{buildId = 1030001, icon = 2}}");
  struct Case {
    const char* what;
    std::vector<int> reached;
    int current;
    // Counted from 0 among the reached maps, not by map id: map 3 of {1, 2, 3} is 2. With {1, 3}
    // reached and map 2 current there is no match, and the showing starts at 0.
    std::size_t shown;
    bool left, right;
  } cases[] = {
      {"a single map", {1}, 1, 0, false, false},
      {"the first of three", {1, 2, 3}, 1, 0, false, true},
      {"the last of three", {1, 2, 3}, 3, 2, true, false},
      {"the middle", {1, 2, 3}, 2, 1, true, true},
      {"the current map not reached", {1, 3}, 2, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Pushing adds records and does not remove old ones, so without this the last case would still
    // find map 2 reached.
    drop("mapOpen", {1, 2, 3});
    for (int m : c.reached) mapOpen(m, 0);
    mapRecord(c.current, 700, 1000);
    UIExplore& v = open();
    EXPECT_EQ(v.maps().size(), c.reached.size());
    EXPECT_EQ(v.shown(), c.shown);
    EXPECT_EQ(node(v, "btSwapLeft")->isVisible(), c.left);
    EXPECT_EQ(node(v, "btSwapRight")->isVisible(), c.right);
    app::SecondaryView::CloseAll();
    steps(20);
  }
  // A step right slides to the next map and redraws its chests.
  drop("mapOpen", {1, 2, 3});
  for (int m : {1, 2}) mapOpen(m, 0);
  held(false, true);
  // The last case left map 2 as the current one; the step right has to start from map 1.
  mapRecord(1, 700, 1000);
  UIExplore& v = open();
  EXPECT_NE(v.chest(1), nullptr);
  testsupport::tapMiddle(*node(v, "btSwapRight"));
  steps(20);
  EXPECT_EQ(v.shown(), 1u);
  EXPECT_EQ(textIn(node(v, "lbDiscovery")), "二  探索度：1/1");
  ASSERT_NE(v.chest(1), nullptr) << "map 2's one row";
  // Its region is held and its bonus is 0, so the chest is ready to open, although map 1's first
  // chest was grey in the same slot.
  EXPECT_TRUE(shaking(v.chest(1)));
  EXPECT_EQ(v.chest(2), nullptr);
  EXPECT_TRUE(v.monsters().empty()) << "map 1's markers gone";
  EXPECT_FALSE(node(v, "btSwapRight")->isVisible());
  EXPECT_TRUE(node(v, "btSwapLeft")->isVisible());
}

TEST_F(ExploreMapTest, CloseRefusesWhileTheBigChestIsOnOffer) {
  // Both rows are held and the first chest is taken, which puts the big chest on offer; the second
  // row's untaken chest does not prevent that.
  mapOpen(1, 1);
  held(true, true);
  UIExplore& v = open();
  testsupport::tapMiddle(*node(v, "btClose"));
  steps(20);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("请先开启宝箱"), false));
  EXPECT_NE(v.getParent(), nullptr) << "it stays";
  // Once the mirror shows the big chest taken the close goes through.
  mapOpen(1, -1);
  testsupport::tapMiddle(*node(v, "btClose"));
  steps(20);
  EXPECT_EQ(v.getParent(), nullptr);

  // Opened for an explored row: nothing on offer, the close closes.
  mapOpen(1, 1);
  UIExplore& w = open(1051001);
  toasts.shown.clear();
  testsupport::tapMiddle(*node(w, "btClose"));
  steps(20);
  EXPECT_TRUE(toasts.shown.empty());
  EXPECT_EQ(w.getParent(), nullptr);
}

TEST_F(ExploreMapTest, ChestsOpenTheConfirmationAndCloseTheMap) {
  mapOpen(1, 0);
  held(false, true);
  UIExplore& v = open();
  // The grey chest and the map take no taps.
  testsupport::tapMiddle(*v.chest(1));
  // The map layer takes a tap for the big chest when that is on offer. With one row still not held
  // there is no offer, so the tap does nothing.
  testsupport::tapMiddle(*node(v, "lyMap"));
  steps(5);
  EXPECT_TRUE(views.opened.empty());
  testsupport::tapMiddle(*v.chestTouch(2));
  steps(20);
  ASSERT_EQ(views.opened.size(), 1u);
  const auto& o = views.opened[0];
  EXPECT_EQ(o.name, "worldmap.uiexploreconfirm");
  ASSERT_EQ(o.args.size(), 3u);
  EXPECT_EQ(app::numberField(o.args[0], "buildId"), 1030001) << "its exploration row";
  EXPECT_EQ(o.args[1].numberOr(0), 1);
  // The last argument tells the confirmation which chest it is for: the row number, here 2, or -1
  // for the big chest as checked further down.
  EXPECT_EQ(o.args[2].numberOr(0), 2);
  EXPECT_EQ(v.getParent(), nullptr) << "closed at once";

  // With every row held the big chest is a tap on the map away.
  views.opened.clear();
  held(true, true);
  // A bonus of 3 has both row chests taken, so no chest is left on the map to catch the tap meant
  // for the big one.
  mapOpen(1, 3);
  UIExplore& w = open();
  testsupport::tapMiddle(*node(w, "lyMap"));
  steps(20);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].args[2].numberOr(0), -1);
  const core::Value list = app::recordField(views.opened[0].args[0], "dropList");
  ASSERT_TRUE(list.isTable()) << "the big chest's reward, read anew";
  // Three entries, matching the three slots the reward preview fills for this map.
  EXPECT_EQ(list.asTable().length(), 3u);
  EXPECT_EQ(w.getParent(), nullptr);
}

TEST_F(ExploreMapTest, AMonsterMarkerShowsItsHintAtItsTop) {
  mapOpen(1, 1);
  // The monster stands behind the first row's chest, so that row is held and its bit set; the
  // second row plays no part.
  held(true, false);
  UIExplore& v = open();
  ASSERT_EQ(v.monsters().size(), 1u);
  auto* marker = dynamic_cast<worldmap::UIExploreMonster*>(v.monsters()[0].get());
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->isVisible());
  EXPECT_FLOAT_EQ(marker->getScale(), 0.75f);
  EXPECT_EQ(marker->getPosition(), (engine::Vec2{-330, 120}));
  testsupport::tapMiddle(*marker->touchPanel());
  ASSERT_EQ(views.hints.size(), 1u);
  const auto& h = views.hints[0];
  EXPECT_EQ(h.name, "worldmap.ui.hintmonster");
  ASSERT_EQ(h.args.size(), 1u) << "the id alone";
  EXPECT_EQ(h.args[0].numberOr(0), 1010001);
  EXPECT_EQ(h.direction, std::optional<int>(app::HintBase::RIGHT));
  const engine::Node& panel = *marker->touchPanel();
  // The middle of the panel's upper edge in its own coordinates, turned into world space. The
  // conversion takes in the marker's 0.75 scale and its place on the map.
  const engine::Vec2 top = panel.convertToWorldSpace({panel.getContentSize().width / 2, panel.getContentSize().height});
  EXPECT_FLOAT_EQ(h.x, top.x);
  EXPECT_FLOAT_EQ(h.y, top.y);
}

TEST_F(ExploreMapTest, ARowPast31HasNoChest) {
  // 31 rows of their own, then the gold mine as row 32: no bit is left for its chest.
  std::string rows = "{";
  // These rows use up bits 0 to 30, the last being 1073741824. Their buildings are not held, so
  // the one held region sits in row 32, where it would otherwise get a shaking chest.
  for (int i = 1; i <= 31; ++i) {
    building(2000000 + i, "simple");
    rows += "{buildId = " + std::to_string(2000000 + i) + ", icon = 1}, ";
  }
  file("config/worldmap/explore/1", rows + "{buildId = 1030001, icon = 2}}");
  mapOpen(1, 0);
  held(false, true);
  UIExplore& v = open();
  // The row without a bit costs just its chest; the map itself still opens and the problem goes to
  // the error log.
  ASSERT_TRUE(v.opened());
  EXPECT_EQ(v.chest(32), nullptr);
  bool logged = false;
  for (const std::string& e : testsupport::takeErrors())
    logged = logged || e.find("row 32 has no chest bit") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(ExploreMapTest, NothingToListOpensNothing) {
  // No map reached: nothing opens, and the line says why.
  UIExplore& v = open();
  EXPECT_FALSE(v.opened());
  steps(3);
  EXPECT_EQ(v.getParent(), nullptr);
  bool said = false;
  for (const std::string& l : testsupport::infoLines())
    said = said || l.find("no reached map has an exploration") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(ExploreMapTest, MarkerLabelsAndTheRevival) {
  const double now = static_cast<double>(worldmaptest::kNoon);
  struct Case {
    const char* what;
    // Measured against the limit of 2: one kill leaves one, two leave none. The count applies to
    // its own day, so two kills from two days ago no longer block the monster.
    double kills;    // today's kills, -1 for no record
    double refresh;  // of the count
    double revive;   // the marker's revive end
    // The badge goes with a monster that has no record at all. Killable needs both a kill left and
    // no revival running, which is why one kill with the revival 5 seconds away gives false.
    bool badge, canKill, reviving;
  } cases[] = {
      {"never fought", -1, 0, 0, true, true, false},
      {"one left, reviving", 1, now - 60, now + 5, false, false, true},
      {"none left", 2, now - 60, 0, false, false, false},
      {"an old count", 2, now - 2 * 86400, 0, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the case before pushed, so that a case depends on its own records alone.
    drop("mapMonster", {7});
    drop("mapMonsterLimit", {300});
    if (c.kills >= 0) {
      push("mapMonster", {{7, {{"tmplId", core::Value(1010001)}, {"deadTime", core::Value(c.revive)}}}});
      push("mapMonsterLimit", {{300,
                                {{"tmplId", core::Value(300)},
                                 {"deadCount", core::Value(c.kills)},
                                 {"refreshTime", core::Value(c.refresh)}}}});
    }
    const core::Value a[] = {core::Value(1010001), core::Value(101), core::Value(c.revive)};
    core::Ref<app::ViewBase> m = app_->createView(worldmap::UIExploreMonster::kViewName, core::Args(a, 3));
    // The marker has to be on the scene for the frames to reach it and its countdown to move. The
    // counted reference keeps it alive after it is taken off again.
    root_->addChild(m);
    steps(2);
    EXPECT_EQ(node(*m, "lyFirstBlood")->isVisible(), c.badge);
    EXPECT_EQ(node(*m, "lbcankill")->isVisible(), c.canKill);
    EXPECT_EQ(node(*m, "lbdeaddesc")->isVisible(), c.reviving);
    EXPECT_EQ(node(*m, "lbdeadtime")->isVisible(), c.reviving);
    if (c.reviving) {
      // The fixture's clock, not the local constant of the same name. One second on, 4 of the 5
      // are left; five more pass the end and the marker turns killable by itself. Taking off 6
      // restores noon for the next case.
      this->now += 1;
      steps(3);
      EXPECT_EQ(textIn(node(*m, "lbdeadtime")), "00:00:04");
      this->now += 5;
      steps(10);
      EXPECT_TRUE(node(*m, "lbcankill")->isVisible()) << "revived";
      EXPECT_FALSE(node(*m, "lbdeadtime")->isVisible());
      this->now -= 6;
    }
    m->removeFromParent();
  }
  // A marker of a building without a template shows nothing.
  const core::Value a[] = {core::Value(1019999), core::Value(101), core::Value(0)};
  core::Ref<app::ViewBase> m = app_->createView(worldmap::UIExploreMonster::kViewName, core::Args(a, 3));
  for (const char* n : {"lyFirstBlood", "lbcankill", "lbdeaddesc", "lbdeadtime"})
    EXPECT_FALSE(node(*m, n)->isVisible()) << n;
  // Takes out the errors logged so far, so they are not left for a later reader of the log.
  testsupport::takeErrors();
}

TEST_F(ExploreMapTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  mapOpen(1, 0);
  held(false, true);
  UIExplore& v = open();
  steps(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "exploremap.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *node(v, "ndMap")));
  // The held region in colour: the respoint's side of the picture shows green.
  const engine::Vec2 region = node(v, "ndMap")->convertToWorldSpace({140, -30});
  const engine::render::Rgba p = testsupport::pictureAt(shot, region.x, region.y);
  EXPECT_GT(p.g, p.r + 20) << "coloured, not grey";
  const engine::Vec2 grey = node(v, "ndMap")->convertToWorldSpace({-250, 150});
  const engine::render::Rgba q = testsupport::pictureAt(shot, grey.x, grey.y);
  // Grey pixels have nearly equal channels. The bounds leave a gap, under 12 for grey and over 20
  // for coloured, so small rendering differences do not tip the result.
  EXPECT_LT(std::abs(int(q.g) - int(q.r)), 12) << "the rest grey";
}

}  // namespace
