// Treasure boxes: which bit marks a box, the entries of a record, taking a
// box, streaming boxes in by at most ten a tick, dropping opened ones, and
// what arriving at a box opens, with its rewards in the shape each popup
// reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"

namespace {

using worldmap::MapScene;
using worldmap::Treasure;

// Follows a treasure box from its bit in the mapOpen record to the popup it opens. The
// TreasureBits tests check plain functions and need no scene. The TreasureTest ones push the
// mapOpen record before entering, since without it the layer makes no boxes, and then let frames
// run the streaming passes or call Treasure::arrive directly. A box id joins map and number: 1003
// is box 3 of map 1.
TEST(TreasureBits, BoxNumberToWordAndBit) {
  struct Case {
    std::int64_t n;
    int word;
    std::int64_t mask;
  } cases[] = {{1, 1, 1}, {3, 1, 4}, {31, 1, std::int64_t{1} << 30}, {32, 2, 1}, {62, 2, std::int64_t{1} << 30},
               {63, 3, 1}};
  for (const Case& c : cases) {
    // Box n lies in word (n - 1) / 31 + 1 at bit (n - 1) % 31. Box 31 takes bit 30, the last of
    // word 1, and box 32 starts word 2 with mask 1. With 31 bits a word never reaches the sign bit
    // of a 32-bit integer.
    const worldmap::TreasureBit b = worldmap::treasureBit(c.n);
    EXPECT_EQ(b.word, c.word) << c.n;
    EXPECT_EQ(b.mask, c.mask) << c.n;
  }
}

TEST(TreasureBits, EntriesEndAtTheFirstAbsentOrZeroType) {
  // Reading stops at the first gap, so later entries are lost even when valid: in the first record
  // droptype3 = 0 hides droptype4 and leaves two entries.
  struct Case {
    const char* record;
    std::size_t count;
  } cases[] = {
      {"{droptype1 = 1, dropparam1 = 2, dropamount1 = 100, droptype2 = 3, droptype3 = 0, droptype4 = 1}", 2},
      {"{droptype1 = 0, droptype2 = 1}", 0},
      {"{style = 1}", 0},
      {"{droptype1 = 1, droptype3 = 1}", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(worldmap::treasureItems(app::Serialize::unserialize(c.record)).size(), c.count) << c.record;
  const auto items = worldmap::treasureItems(app::Serialize::unserialize(cases[0].record));
  EXPECT_EQ(items[0].dropparam, 2);
  EXPECT_EQ(items[0].dropamount, 100);
}

class TreasureTest : public worldmaptest::MapSceneFixture {
 protected:
  // The number is a bit mask of the opened boxes 1 to 31: 0 means none, 4 means box 3.
  void mapOpen(double treasure1) {
    push("mapOpen", {{1, {{"mapId", core::Value(1)}, {"treasure1", core::Value(treasure1)}}}});
  }
  std::vector<std::string> takes() {
    std::vector<std::string> out;
    for (const std::string& t : wire.trace)
      if (t.rfind("sent 303[", 0) == 0) out.push_back(t.substr(5));
    return out;
  }
  // The scene over the whole map at the lowest scale, the zoom over.
  MapScene& overTheMap() {
    mapRecord(1, 2048, 1024);
    MapScene& s = enter();
    // The lowest scale brings the whole map into view, so that distance keeps no box out and the
    // counts depend on the record alone.
    s.MoveCameraViewPort({2048, 1024, worldmap::MIN_SCALE}, {}, false);
    return s;
  }
};

TEST_F(TreasureTest, TakingSendsAndMarksOnlyWithTheRecordAndItsWord) {
  EXPECT_FALSE(Treasure::TakeTreasure(*app_, 1003, 0)) << "no mapOpen record";
  push("mapOpen", {{1, {{"mapId", core::Value(1)}}}});
  EXPECT_FALSE(Treasure::TakeTreasure(*app_, 2099, 0)) << "box 99 of map 2: no record for map 2";
  EXPECT_TRUE(takes().empty());
  // Box 1 is open already. Taking box 3 must add its bit and keep that one: 1 | 4 = 5.
  mapOpen(1);
  EXPECT_TRUE(Treasure::TakeTreasure(*app_, 1003, 2));
  EXPECT_EQ(takes(), std::vector<std::string>{"303[1003,2]"});
  // Read without a frame in between: TakeTreasure marks the record itself before it returns.
  EXPECT_EQ(data().GetPlayerDataOne("mapOpen")->member("treasure1"), core::Value(5));
}

TEST_F(TreasureTest, BoxesComeInAtMostTenATick) {
  mapOpen(0);
  MapScene& s = overTheMap();
  std::vector<std::size_t> counts;
  // The first tick makes nothing, the next two make ten boxes each and the fourth the remaining
  // five of 25.
  for (int i = 0; i < 8; ++i) {
    frames(1, 0.15f);
    counts.push_back(s.m_groundLayer()->m_tTreasure.size());
  }
  EXPECT_EQ(counts, (std::vector<std::size_t>{0, 10, 20, 25, 25, 25, 25, 25}));
  EXPECT_FALSE(s.treasurePassRunning()) << "camera at rest, nothing pending: no more passes";
}

TEST_F(TreasureTest, AnOpenedBoxGoesAfterTheNextPassAndBoxesFarAwayAreNotMade) {
  mapOpen(4);  // box 3 opened already
  MapScene& s = overTheMap();
  frames(6, 0.15f);
  // A reference to the layer's live map, so the checks below see boxes come and go without
  // fetching it again.
  auto& boxes = s.m_groundLayer()->m_tTreasure;
  EXPECT_EQ(boxes.size(), 24u);
  EXPECT_EQ(boxes.count("1003"), 0u);
  ASSERT_EQ(boxes.count("1001"), 1u);
  EXPECT_EQ(boxes.at("1001")->getParent(), s.m_groundLayer());
  // The z order falls as y rises, so a box lower on the map is drawn over one further up. Box 1001
  // at y 150 gets 2048 - 182 = 1866.
  EXPECT_EQ(boxes.at("1001")->getLocalZOrder(), 2048 - (150 + 32));
  EXPECT_EQ(boxes.at("1001")->getName(), "worldmap.treasure.1001") << "a box is found by its id";
  Treasure::TakeTreasure(*app_, 1001, 0);
  frames(1, 0.15f);  // the change notice
  frames(6, 0.15f);
  EXPECT_EQ(boxes.count("1001"), 0u) << "gone after the pass that follows the change";
  EXPECT_EQ(boxes.size(), 23u);
  // Far away at the normal scale: the box at (200, 150) goes.
  s.MoveCameraViewPort({3800, 1800, worldmap::MAP_SCALE}, {}, false);
  frames(8, 0.15f);
  EXPECT_EQ(boxes.count("1002"), 0u) << "(933, 539) is more than a screen width away";
  EXPECT_EQ(boxes.count("1005"), 1u) << "(3132, 1706) is near";
}

TEST_F(TreasureTest, NoRecordNoBoxes) {
  MapScene& s = overTheMap();
  frames(8, 0.15f);
  EXPECT_TRUE(s.m_groundLayer()->m_tTreasure.empty());
}

TEST_F(TreasureTest, ArrivingOpensWithin64) {
  // The avatar stands gap px east of the target, and a distance of exactly 64 still opens. Style 3
  // takes the box at once. Style 1 lets the player pick, which is skipped for a single entry; with
  // two entries it needs the choice popup, and as no such view is registered here, nothing is
  // sent.
  struct Case {
    const char* what;
    double gap;        // between the avatar and the target
    const char* file;  // the record, or none
    std::vector<std::string> sent;
  } cases[] = {
      {"at 64", 64, "{style = 3, droptype1 = 1, dropparam1 = 2, dropamount1 = 10}", {"303[1003,0]"}},
      {"beyond 64", 64.5, "{style = 3, droptype1 = 1}", {}},
      {"no record", 0, nullptr, {}},
      {"a pick with one entry opens at once", 0, "{style = 1, droptype1 = 1}", {"303[1003,0]"}},
      {"a pick of two without its view", 0, "{style = 1, droptype1 = 1, droptype2 = 1}", {}},
  };
  for (const Case& c : cases) {
    // Cases that take the box leave its bit set in the record; this starts each case with the box
    // closed.
    mapOpen(0);
    if (c.file)
      file("config/worldmap/maptreasureconst/1003", c.file);
    else
      removeFile("config/worldmap/maptreasureconst/1003");
    mapRecord(1, 1666 + c.gap, 1000);
    MapScene& s = enter();
    // Entering sends messages of its own; only those caused by the arrival count.
    wire.trace.clear();
    Treasure::arrive(*app_, *s.m_groundLayer(), 1003, {1666, 1000});
    EXPECT_EQ(takes(), c.sent) << c.what;
    // Takes the scene down and drops the reference, so that the next enter() starts from a fresh
    // scene at the new avatar position.
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

// A popup the box opens, present for the catalog's look-up.
class BoxPopupStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
};

TEST_F(TreasureTest, ThePopupsGetTheRewardsInTheirOwnShape) {
  // With the views registered, a pick of two entries opens its popup instead of ending without a
  // message.
  app::registerView<BoxPopupStandIn>(Treasure::kChooseView);
  app::registerView<BoxPopupStandIn>(Treasure::kConfirmView);
  // The two popups read different field names for the same reward: the choice popup the short
  // ones, the confirm popup those of the record. Handing one the other's table would leave its
  // fields empty.
  struct Case {
    const char* record;
    const char* view;
    const char* type;  // the field names of the entries handed over
    const char* param;
    const char* amount;
  } cases[] = {
      {"{style = 1, droptype1 = 1, dropparam1 = 2, dropamount1 = 10, droptype2 = 4, dropparam2 = 101, "
       "dropamount2 = 1}",
       Treasure::kChooseView, "type", "param", "amount"},
      {"{style = 2, costType = 1, costValue = 20, droptype1 = 1, dropparam1 = 2, dropamount1 = 10}",
       Treasure::kConfirmView, "droptype", "dropparam", "dropamount"},
  };
  for (const Case& c : cases) {
    mapOpen(0);
    file("config/worldmap/maptreasureconst/1003", c.record);
    mapRecord(1, 1666, 1000);
    MapScene& s = enter();
    views.opened.clear();
    Treasure::arrive(*app_, *s.m_groundLayer(), 1003, {1666, 1000});
    ASSERT_EQ(views.opened.size(), 1u) << c.view;
    const auto& o = views.opened[0];
    EXPECT_EQ(o.name, c.view);
    // The rewards are the first argument of the choice popup but the second of the confirm popup.
    const std::size_t at = std::string(c.view) == Treasure::kChooseView ? 0 : 1;
    ASSERT_GT(o.args.size(), at);
    // Tables count from 1, so this is the first reward. Anything that is not a table becomes an
    // empty value and fails the check below.
    const core::Value first = o.args[at].isTable() ? o.args[at].asTable().get(1) : core::Value();
    ASSERT_TRUE(first.isTable()) << c.view;
    // A missing field reads as -1, so a wrong field name fails here and cannot pass as a zero.
    EXPECT_EQ(first.asTable().get(c.type).numberOr(-1), 1) << c.view;
    EXPECT_EQ(first.asTable().get(c.param).numberOr(-1), 2) << c.view;
    EXPECT_EQ(first.asTable().get(c.amount).numberOr(-1), 10) << c.view;
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

}  // namespace
