/*
 * Checks how building templates and the player's records become the list of things drawn in the
 * city. Each test fills the records, calls the layout's build and reads the entries back by kind:
 * buildings, ornaments and carriages. The order of the entries is part of the result, because a
 * later one is drawn over an earlier one. No scene or node takes part.
 */
#include "app/views/city/citylayout.hpp"

#include <gtest/gtest.h>

#include <map>

#include "app/controls/common/serialize.hpp"

namespace {

namespace layout = city::layout;

// A castle open from the start, a house it shows from castle level 2, a
// workshop without a show condition, one without a level-0 row is built.
constexpr const char* kTmpls = R"({
  [101] = {id = 101, tmplId = 101, pos = {x = 500, y = 400},
           ornament = {[1] = {{pos = {x = 520, y = 380}, icon = "flag1"}}, [2] = {{pos = {x = 520, y = 380}, icon = "flag2"}, {pos = {x = 480, y = 380}, icon = "tower2"}}},
           upgrade = {[1] = {buildTime = 10}, [2] = {buildTime = 20}}},
  [102] = {id = 102, tmplId = 102, pos = {x = 300, y = 400},
           upgrade = {[0] = {buildTime = 5, condition = {show = {build = 101, level = 2}}}}},
  [103] = {id = 103, tmplId = 103, pos = {x = 700, y = 200}, upgrade = {[0] = {buildTime = 5}}},
  [104] = {id = 104, tmplId = 104, pos = {x = 900, y = 600}, upgrade = {[0] = {buildTime = 5, condition = {playerLv = 3}}}}
})";

// Holds the parsed templates and a set of records that the tests replace between builds.
class CityLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    tmpls = app::Serialize::unserialize(kTmpls).tableRef();
    // Stops here on text that does not parse, because build() dereferences the table.
    ASSERT_TRUE(tmpls);
  }
  layout::RecordOf records() {
    // The lookup reads recs at the time of each call, so a test can assign new records and build
    // again. An absent record gives nullopt, which is not the same as a record at level 0.
    return [this](double id) -> std::optional<layout::Record> {
      auto it = recs.find(id);
      if (it == recs.end()) return std::nullopt;
      return it->second;
    };
  }
  std::vector<layout::Entry> build(std::vector<int> types = {}) { return layout::Build(*tmpls, records(), types); }
  // Keeps the drawing order while dropping ornaments and carriages, so a case can list plain ids.
  static std::vector<double> buildingIds(const std::vector<layout::Entry>& es) {
    std::vector<double> ids;
    for (const auto& e : es)
      if (e.tp == layout::Kind::Building) ids.push_back(e.id);
    return ids;
  }

  core::Ref<core::Table> tmpls;
  // Each record is a level followed by an upgrade's end, where 0 means no upgrade is running.
  std::map<double, layout::Record> recs;
};

// Heights of 600, 400 and 200 fix the expected order. Building 104 stands in every case, although
// it has a playerLv condition, because that is not a show condition.
TEST_F(CityLayout, ShowConditionsDecideWhatStands) {
  struct Case {
    const char* what;
    std::map<double, layout::Record> recs;
    std::vector<double> shown;  // in drawing order
  } cases[] = {
      {"castle open from the start; the house waits for castle level 2", {}, {104, 101, 103}},
      {"castle level 1 recorded: still no house", {{101, {1, 0}}}, {104, 101, 103}},
      {"castle level 2: the house stands, drawn before the castle at the same height",
       {{101, {2, 0}}},
       {104, 102, 101, 103}},
      {"a castle record at 0 hides the castle and counts as level 1 for the house", {{101, {0, 0}}}, {104, 103}},
  };
  for (const Case& c : cases) {
    recs = c.recs;
    EXPECT_EQ(buildingIds(build()), c.shown) << c.what;
  }
}

TEST_F(CityLayout, LowerPointsDrawLaterAndEqualHeightsByInsertionDescending) {
  recs = {{101, {2, 0}}};
  const auto es = build();
  ASSERT_FALSE(es.empty());
  for (std::size_t i = 1; i < es.size(); ++i) {
    ASSERT_GE(es[i - 1].pos.y, es[i].pos.y);
    if (es[i - 1].pos.y == es[i].pos.y) {
      // The insertion index must differ strictly at equal height, which makes the order of two
      // neighbours unambiguous. Here 102 and 101 share y = 400.
      EXPECT_GT(es[i - 1].idx, es[i].idx);
    }
  }
  EXPECT_EQ(es.front().id, 104) << "the highest point draws first";
  EXPECT_EQ(es.back().id, 103) << "the lowest point draws last, over the others";
}

TEST_F(CityLayout, AnUpgradeShowsTheNextLevelWithTheOldOrnaments) {
  // Level 1 with an end of 5000 is an upgrade under way: the entry already carries level 2, while
  // the single flag1 still comes from ornament row 1.
  recs = {{101, {1, 5000}}};
  const auto es = build();
  int castleLv = 0;
  std::vector<std::string> icons;
  for (const auto& e : es) {
    if (e.tp == layout::Kind::Building && e.id == 101) castleLv = e.lv;
    if (e.tp == layout::Kind::Ornament) icons.push_back(e.icon);
  }
  EXPECT_EQ(castleLv, 2);
  EXPECT_EQ(icons, std::vector<std::string>{"flag1"});
  // With the upgrade done, row 2 applies and brings its two ornaments.
  recs = {{101, {2, 0}}};
  icons.clear();
  for (const auto& e : build())
    if (e.tp == layout::Kind::Ornament) icons.push_back(e.icon);
  EXPECT_EQ(icons.size(), 2u);
}

TEST_F(CityLayout, CarriagesTakeTheSlotsInCurrencyOrder) {
  struct Case {
    const char* what;
    // The marked currencies may repeat and come in any order: {5, 3, 3} gives 3 the first slot and
    // 5 the second. Values of 0 and below are ignored.
    std::vector<int> marked;
    std::map<int, int> slotOf;  // currency -> slot index
  } cases[] = {
      {"wood and iron in slots 1 and 2", {5, 3, 3}, {{3, 0}, {5, 1}}},
      {"none yields nothing", {0, -1}, {}},
      {"a sixth currency gets no carriage", {1, 2, 3, 4, 5, 6}, {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}},
  };
  for (const Case& c : cases) {
    std::map<int, int> got;
    for (const auto& e : build(c.marked))
      if (e.tp == layout::Kind::Carriage)
        for (int s = 0; s < layout::kResPointSlotCount; ++s)
          if (e.pos.x == layout::kResPointSlots[s].x && e.pos.y == layout::kResPointSlots[s].y) got[e.type] = s;
    // A carriage is matched to a slot by its exact position. One standing anywhere else never
    // enters the map, so the comparison fails for it too.
    EXPECT_EQ(got, c.slotOf) << c.what;
  }
}

}  // namespace
