// The rules of a map monster's hint over the player's records: killed,
// first kill, kills left today under a shared limit, fight and sweep; the
// reward list shown, an item's range and the flow of reward boxes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/monster.hpp"
#include "tests/app/models/worldmap/worldmap_fixture.hpp"

namespace worldmaptest {
namespace {

// Builds a monster template and player records for each case, computes the hint's rules from them
// at a fixed noon, and compares every flag. A "mapMonster" record decides killed and sweep for one
// building, while a "mapMonsterLimit" record counts the day's kills for all monsters whose param
// names the same limit. The reward tests at the end call plain functions with no fixture, as these
// work only on the values passed in.
constexpr double kDay = 86400;
// The two lists differ in type, 4 against 1, so a test can tell from the first entry which list
// was chosen.
constexpr const char* kDrops = "firstDropList = {{type = 4, param = 101, amount = 1}}, dropList = {{type = 1}}";

class MonsterRulesTest : public WorldMapFixture {
 public:
  using WorldMapFixture::push;
  // The rules are worked out anew at each call, so a test sees records pushed since the last one.
  worldmap::MonsterRules rulesOf(double id) {
    return worldmap::monsterRulesOf(*app_, app_->manager<worldmap::BuildingManager>()->GetBuildingTmpl(id),
                                    static_cast<double>(kNoon));
  }
  void killed(double recordId, double buildId, double sweep) {
    push("mapMonster", {{recordId, {{"tmplId", core::Value(buildId)}, {"isCanSaoDang", core::Value(sweep)}}}});
  }
  // The record is keyed by the limit template's id, not by a building; refresh is the time of the
  // last count, on the same clock as kNoon.
  void limitCount(double tmplId, double dead, double refresh) {
    push(
        "mapMonsterLimit",
        {{tmplId,
          {{"tmplId", core::Value(tmplId)}, {"deadCount", core::Value(dead)}, {"refreshTime", core::Value(refresh)}}}});
  }
};

TEST_F(MonsterRulesTest, KillsFightsAndSweeps) {
  struct Case {
    const char* what;
    std::string more;                        // the building template's fields
    std::optional<double> sweep;             // a mapMonster record with this isCanSaoDang
    std::optional<double> dead, refreshAgo;  // a mapMonsterLimit record of template 300
    bool limitFile;                          // config/worldmap/mapmonsterlimit/300 with countLimit 3
    bool killed, firstKill, hasEnemy, limited;
    double left;
    bool fight, sweepable;
  };
  // Left is countLimit minus today's dead count, never below 0: 3 - 1 = 2, and 3 - 5 shows 0. A
  // count from an earlier calendar day is ignored: noon less 12 h 1 s is 23:59:59 of the day
  // before, so all 3 are back after little more than half a day. With param 0 left is 0 too, yet
  // fighting is allowed, so left means something only when limited is true. A used-up limit stops
  // the fight but not a granted sweep.
  const Case cases[] = {
      {"never killed, first-kill list",
       std::string("monsterId = 7, param = 0, ") + kDrops,
       {},
       {},
       {},
       false,
       false,
       true,
       true,
       false,
       0,
       true,
       false},
      {"never killed, no first-kill list",
       "monsterId = 7, param = 0, dropList = {}",
       {},
       {},
       {},
       false,
       false,
       false,
       true,
       false,
       0,
       true,
       false},
      {"killed, sweep not granted",
       std::string("monsterId = 7, param = 0, ") + kDrops,
       0.0,
       {},
       {},
       false,
       true,
       false,
       true,
       false,
       0,
       true,
       false},
      {"killed, sweep granted",
       "monsterId = 7, param = 0",
       1.0,
       {},
       {},
       false,
       true,
       false,
       true,
       false,
       0,
       true,
       true},
      {"limit untouched", "monsterId = 7, param = 300", {}, {}, {}, true, false, false, true, true, 3, true, false},
      {"one kill today", "monsterId = 7, param = 300", {}, 1.0, 3600.0, true, false, false, true, true, 2, true, false},
      {"used up today", "monsterId = 7, param = 300", 1.0, 3.0, 0.0, true, true, false, true, true, 0, false, true},
      {"over the limit shows none left",
       "monsterId = 7, param = 300",
       {},
       5.0,
       0.0,
       true,
       false,
       false,
       true,
       true,
       0,
       false,
       false},
      {"counted yesterday",
       "monsterId = 7, param = 300",
       {},
       3.0,
       kDay,
       true,
       false,
       false,
       true,
       true,
       3,
       true,
       false},
      {"counted just before midnight",
       "monsterId = 7, param = 300",
       {},
       3.0,
       12 * 3600 + 1,
       true,
       false,
       false,
       true,
       true,
       3,
       true,
       false},
      {"no limit template", "monsterId = 7, param = 300", {}, {}, {}, false, false, false, true, true, 0, false, false},
      {"no monster", "monsterId = 0, param = 300", {}, {}, {}, true, false, false, false, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh fixture, so no record or limit file reaches the next one.
    // gtest runs its own SetUp and TearDown around the whole test as well, so both must bear being
    // run repeatedly.
    SetUp();
    building(1010001, "monster", c.more);
    if (c.limitFile) file("config/worldmap/mapmonsterlimit/300", "{countLimit = 3}");
    // This asks whether a value is present, not whether it is nonzero: 0.0 still pushes a record,
    // which makes the monster killed but not sweepable.
    if (c.sweep) killed(1, 1010001, *c.sweep);
    // dead and refreshAgo have to be set together in a case, as refreshAgo is read without a check
    // of its own.
    if (c.dead) limitCount(300, *c.dead, static_cast<double>(kNoon) - *c.refreshAgo);
    const worldmap::MonsterRules r = rulesOf(1010001);
    EXPECT_EQ(r.killed, c.killed);
    EXPECT_EQ(r.firstKill, c.firstKill);
    EXPECT_EQ(r.hasEnemy, c.hasEnemy);
    EXPECT_EQ(r.limited, c.limited);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.fightAllowed, c.fight);
    EXPECT_EQ(r.canSweep, c.sweepable);
    TearDown();
  }
}

TEST_F(MonsterRulesTest, TwoMonstersShareOneLimit) {
  building(1010001, "monster", "monsterId = 7, param = 300");
  building(1010002, "monster", "monsterId = 8, param = 300");
  file("config/worldmap/mapmonsterlimit/300", "{countLimit = 3}");
  killed(1, 1010001, 0);
  // Both buildings have param 300, so two kills leave 3 - 2 = 1 for the second monster as well,
  // though it has no kill record.
  limitCount(300, 2, static_cast<double>(kNoon));
  EXPECT_EQ(rulesOf(1010002).left, 1) << "a kill at one lowers the other";
  EXPECT_FALSE(rulesOf(1010002).killed) << "the kill itself is the first one's";
}

TEST(MonsterDrops, ShownListAndRange) {
  const core::Value both = app::Serialize::unserialize(std::string("{") + kDrops + "}");
  const core::Value none = app::Serialize::unserialize("{}");
  worldmap::MonsterRules first, later;
  first.firstKill = true;
  EXPECT_EQ(app::numberField(worldmap::shownDrops(both, first).asTable().get(1), "type"), 4);
  // Once firstKill is false the ordinary list is shown, even though the first-kill list is still
  // in the template.
  EXPECT_EQ(app::numberField(worldmap::shownDrops(both, later).asTable().get(1), "type"), 1);
  EXPECT_TRUE(worldmap::shownDrops(none, later).isNil());

  // A range needs type 4 and a randamount above 0, and its upper end is the sum: 5 + 3 = 8. Any
  // other entry here gives no text at all.
  struct Case {
    const char* entry;
    std::optional<std::string> text;
  } cases[] = {
      {"{type = 4, amount = 5, randamount = 3}", "5 ~ 8"},
      {"{type = 4, amount = 5, randamount = 0}", std::nullopt},
      {"{type = 4, amount = 5}", std::nullopt},
      {"{type = 1, amount = 5, randamount = 3}", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(worldmap::dropRangeText(app::Serialize::unserialize(c.entry)), c.text) << c.entry;
}

TEST(MonsterDrops, BoxesFlowAndWrap) {
  using Boxes = std::vector<worldmap::FlowBox>;
  // Places are offsets from the first box, with y falling row by row. Each box takes its width
  // plus a gap of 12, and a new row starts 5 below the tallest box: 60 + 5 puts the second row at
  // -65, and 90 + 5 more puts the third at -160. A box wider than the panel does not wrap when it
  // opens a row, so no empty row comes before it.
  struct Case {
    const char* what;
    Boxes boxes;
    double width;
    std::vector<std::pair<double, double>> places;
  } cases[] = {
      {"one row", {{50, 40}, {50, 40}}, 200, {{0, 0}, {62, 0}}},
      // 62 + 50 + 12 = 124 fits in 124, the third (124 + 62) does not.
      {"exactly full", {{50, 40}, {50, 40}, {50, 40}}, 124, {{0, 0}, {62, 0}, {0, -45}}},
      {"lower by the tallest so far",
       {{50, 60}, {50, 40}, {50, 30}, {50, 90}, {50, 10}},
       124,
       {{0, 0}, {62, 0}, {0, -65}, {62, -65}, {0, -160}}},
      {"a box wider than the panel stays in its row", {{300, 40}, {50, 40}}, 124, {{0, 0}, {0, -45}}},
      {"nothing", {}, 124, {}},
  };
  // Comparing whole lists also checks the number of places: one per box, in the order given, and
  // none for an empty list.
  for (const Case& c : cases) {
    std::vector<std::pair<double, double>> got;
    for (const worldmap::FlowPlace& p : worldmap::flowDrops(c.boxes, c.width)) got.push_back({p.x, p.y});
    EXPECT_EQ(got, c.places) << c.what;
  }
}

}  // namespace
}  // namespace worldmaptest
