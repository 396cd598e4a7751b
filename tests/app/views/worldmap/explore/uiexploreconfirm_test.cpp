// The exploration reward confirmation: no record never opens, the row of
// entries centred on ndItem with the cost hidden, the big chest refused
// while a small one is untaken (nothing sent), a small chest taken with
// the map reopened when the push came before the reply (and not when it
// came after), the big chest never reopening it, and a refusal that
// changes nothing; its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/views/worldmap/explore/uiexploreconfirm.hpp"
#include "engine/render/scene_renderer.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/worldmap/explore/explore_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using worldmap::UIExploreConfirm;
// Map_TakeDiscoveryBonus has the value 315, since the traces below read "315[map,chest]"; the same
// tag serves for the request and for its reply.
constexpr int kTake = native::MSG_TAG::Map_TakeDiscoveryBonus;

class ExploreConfirmTest : public exploretest::ExploreFixture {
 protected:
  // Opens the view for map 1 with a reward record and a chest number: 1 or 2 for a small chest, -1
  // for the big one. The cast to a reference throws if the registered name ever makes another
  // class, so a wrong view cannot pass unnoticed.
  UIExploreConfirm& open(const core::Value& record, int chest) {
    return dynamic_cast<UIExploreConfirm&>(
        make(UIExploreConfirm::kViewName, {record, core::Value(1), core::Value(chest)}));
  }
  // Small chest records come from the map manager's table for map 1. The index is converted to a
  // double because the table is read with numeric keys of that type.
  core::Value row(int i) { return maps().GetMapExploreCfg(1).asTable().get(static_cast<double>(i)); }
  core::Value bigChest() {
    return app::Serialize::unserialize(worldmaptest::sourceFile("config/worldmap/explorereward/1"));
  }
  // Counts the openings of the map view that carry no arguments. The conditional binds looser than
  // the &&, so an entry adds 1 when both the name and the empty argument list match.
  std::size_t reopened() const {
    std::size_t n = 0;
    for (const auto& o : views.opened) n += o.name == "worldmap.uiexplore" && o.args.empty() ? 1 : 0;
    return n;
  }
};

TEST_F(ExploreConfirmTest, NoRecordNeverOpens) {
  UIExploreConfirm& v = open(core::Value(), 1);
  // The view object can still be asked about its state although it refused to open; after a few
  // frames it must also have no parent.
  EXPECT_FALSE(v.opened());
  steps(3);
  EXPECT_EQ(v.getParent(), nullptr);
}

TEST_F(ExploreConfirmTest, EntriesStandInARowCentredOnTheItemNode) {
  mapOpen(1, 0);
  UIExploreConfirm& one = open(row(1), 1);
  ASSERT_EQ(one.entries().size(), 1u);
  EXPECT_EQ(one.entries()[0]->getPosition().x, 0) << "a single entry stands on ndItem";
  EXPECT_FALSE(node(one, "openCostType")->isVisible());
  EXPECT_FALSE(node(one, "openCostValue")->isVisible());
  EXPECT_TRUE(node(one, "lbFree")->isVisible()) << "left as the layout has it";
  UIExploreConfirm& three = open(bigChest(), -1);
  // The spacing is measured from two nodes of the layout, so the expectation follows the layout if
  // the gap is changed there.
  const float s = node(three, "ndItemSpace")->getPosition().x - node(three, "ndItem")->getPosition().x;
  ASSERT_EQ(three.entries().size(), 3u);
  // With three entries the offsets are -s, 0 and s, which keeps the middle one on ndItem; a single
  // entry gives 0, as checked above.
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(three.entries()[k]->getPosition().x, (k - 1) * s) << k;
  EXPECT_EQ(textIn(node(*three.entries()[1], "lbAmt")), "2000");
}

TEST_F(ExploreConfirmTest, TheBigChestIsRefusedWhileASmallOneIsLeft) {
  struct Case {
    const char* what;
    double bonus;
    bool held2;
  } cases[] = {{"a chest untaken", 1, true}, {"a region unexplored", 3, false}};
  // The second argument of mapOpen acts as a set of bits for the small chests taken: 1 means chest
  // 1, and 3 means chests 1 and 2. The first case has chest 2 left to take. The second has both
  // taken but region 2 not held, and must be refused with the same message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mapOpen(1, c.bonus);
    held(true, c.held2);
    wire.trace.clear();
    UIExploreConfirm& v = open(bigChest(), -1);
    testsupport::tapMiddle(*node(v, "btOpen"));
    ASSERT_FALSE(toasts.shown.empty());
    EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("有小宝箱还未领取"), false));
    EXPECT_TRUE(sent(kTake).empty());
    EXPECT_NE(v.getParent(), nullptr);
  }
}

TEST_F(ExploreConfirmTest, TheLastSmallChestReopensTheMapWhenThePushCameFirst) {
  for (bool pushFirst : {true, false}) {
    SCOPED_TRACE(pushFirst ? "push before the reply" : "push after the reply");
    mapOpen(1, 1);
    held(true, true);
    // The list of openings is emptied for each pass because reopened() counts all of it; the
    // reopening of the first pass would otherwise make the second count 1 instead of 0.
    views.opened.clear();
    wire.trace.clear();
    // Chest 1 is taken already (bonus 1), so chest 2 is the last small one, and the push that
    // records it turns the bonus into 3.
    UIExploreConfirm& v = open(row(2), 2);
    testsupport::tapMiddle(*node(v, "btOpen"));
    EXPECT_EQ(sent(kTake), std::vector<std::string>{"315[1,2]"});
    testsupport::tapMiddle(*node(v, "btOpen"));
    EXPECT_EQ(sent(kTake).size(), 1u) << "a second press while waiting sends nothing";
    // The order of push and reply decides the outcome. When the reply is handled, the view finds
    // either bonus 3 already in the data and reopens the map, or the old bonus 1 and just closes.
    if (pushFirst) mapOpen(1, 3);
    wire.serverSends(kTake, "");
    if (!pushFirst) mapOpen(1, 3);
    steps(20);
    EXPECT_EQ(reopened(), pushFirst ? 1u : 0u);
    EXPECT_EQ(v.getParent(), nullptr) << "closed";
  }
}

TEST_F(ExploreConfirmTest, TheBigChestNeverReopensTheMap) {
  // Both small chests are taken and both regions held, the state in which neither refusal of the
  // earlier test applies.
  mapOpen(1, 3);
  held(true, true);
  UIExploreConfirm& v = open(bigChest(), -1);
  testsupport::tapMiddle(*node(v, "btOpen"));
  EXPECT_EQ(sent(kTake), std::vector<std::string>{"315[1,-1]"});
  // The push is sent ahead of the reply on purpose: that is the order which reopens the map for a
  // small chest, so a count of 0 here shows that the big chest is treated differently.
  mapOpen(1, -1);
  wire.serverSends(kTake, "");
  steps(20);
  EXPECT_EQ(reopened(), 0u);
  EXPECT_EQ(v.getParent(), nullptr);
}

TEST_F(ExploreConfirmTest, ARefusalLeavesItAsItWas) {
  mapOpen(1, 0);
  held(true, true);
  UIExploreConfirm& v = open(row(1), 1);
  testsupport::tapMiddle(*node(v, "btOpen"));
  // Emptied after the press, so that the check below sees just what the refusal itself shows.
  toasts.shown.clear();
  wire.serverSends(kTake, "宝箱不存在");
  steps(20);
  EXPECT_NE(v.getParent(), nullptr);
  EXPECT_TRUE(toasts.shown.empty()) << "it shows nothing";
  EXPECT_TRUE(views.opened.empty());
  // The close button closes without reopening the map.
  testsupport::tapMiddle(*node(v, "btClose"));
  steps(20);
  EXPECT_EQ(v.getParent(), nullptr);
  EXPECT_TRUE(views.opened.empty());
}

TEST_F(ExploreConfirmTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  // Without a GL context the picture cannot be drawn, so the test is skipped rather than failed.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  UIExploreConfirm& v = open(bigChest(), -1);
  steps(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "exploreconfirm.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *v.entries()[0]));
}

}  // namespace
