// The older mines (stock regrown by whole steps, collected once with the
// stock sent) and the lair templates.

#include <gtest/gtest.h>

#include "app/models/worldmap/minemanager.hpp"
#include "app/models/worldmap/registration.hpp"
#include "tests/app/models/worldmap/worldmap_fixture.hpp"

namespace {

using worldmap::MineManager;
using worldmap::MonsterLair;

// Checks how a mine's stock follows from the stored amount, the time since freshTime and the step
// of its ore file, and what collecting sends and writes back. The server clock stands at noon, so
// a record's age is exactly the `ago` given to ore(). mine() writes the ore file before it calls
// init(), which takes the table in; ore() then pushes the player's record.
class Mines : public worldmaptest::WorldMapFixture {
 protected:
  void SetUp() override {
    WorldMapFixture::SetUp();
    // Registered before mines() first asks the app for the manager, as mines() dereferences the
    // result at once.
    worldmap::registerWorldMapOlderModels();
    wire.serverClockAt(worldmaptest::kNoon);
  }
  MineManager& mines() { return *app_->manager<MineManager>(); }
  // Mine building 5001: ore 61 of coin (2), `step` s a step, 10 a step.
  void mine(double step) {
    file("config/worldmap/ore/5001",
         "{{id = 61, buildId = 5001, type = 2, recoverTime = " + core::formatNumber(step) + ", recoverAmount = 10}}");
    mines().init();
  }
  void ore(double amount, double ago) {
    push("ore", {{1,
                  {{"tmplId", core::Value(61)},
                   {"amount", core::Value(amount)},
                   {"freshTime", core::Value(static_cast<double>(worldmaptest::kNoon) - ago)}}}});
  }
  core::Ref<core::HostObject> record() { return data().GetPlayerDataOne("ore"); }
};

TEST_F(Mines, StockRegrowsByWholeStepsAndIsCollectedOnce) {
  mine(60);
  ore(100, 250);
  const auto c = mines().IsMineCollectable(5001);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->field, "coin");
  // 250 s hold four whole steps of 60, so 100 + 4 * 10 = 140; the 10 s left over add nothing yet.
  EXPECT_EQ(c->stock, 140);
  wire.trace.clear();
  mines().OreCollect(5001);
  EXPECT_EQ(wire.trace, std::vector<std::string>{"sent 307[61,140]"});
  // 240 s of the 250 are spent: the next 10 come 50 s later.
  EXPECT_EQ(record()->member("amount").numberOr(-1), 0);
  EXPECT_EQ(record()->member("freshTime").numberOr(0), static_cast<double>(worldmaptest::kNoon) - 10);
  // Stock is 0 and only 10 s of the next step have passed, so a second collect must send nothing.
  EXPECT_FALSE(mines().IsMineCollectable(5001));
  wire.trace.clear();
  mines().OreCollect(5001);
  EXPECT_TRUE(wire.trace.empty());
}

TEST_F(Mines, NothingToCollect) {
  const struct {
    const char* what;
    double step;  // 0: no ore file
    double amount;
    double ago;
    bool record;
  } cases[] = {
      {"stock 0", 60, 0, 30, true},
      {"no ore file", 0, 50, 0, true},
      {"no ore record", 60, 50, 0, false},
      {"step not positive: no regrowth, no division", -1, 0, 500, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the ore record of the case before, which the "no ore record" case relies on.
    data().resetData();
    if (c.step != 0)
      mine(c.step);
    else {
      // The file of the earlier case has to go before init(), or mine 5001 would still be known.
      removeFile("config/worldmap/ore/5001");
      mines().init();
    }
    if (c.record) ore(c.amount, c.ago);
    wire.trace.clear();
    EXPECT_FALSE(mines().IsMineCollectable(5001));
    mines().OreCollect(5001);
    EXPECT_TRUE(wire.trace.empty());
  }
}

TEST_F(Mines, LairTemplatesReadAgainWhileMissing) {
  auto& lairs = *app_->manager<MonsterLair>();
  // The nil result must not be kept, or the file written next would never be found.
  EXPECT_TRUE(lairs.GetLairTemplate(7).isNil());
  file("config/worldmap/construction/monsterlair/7", "{mapid = 3, playerteamid = 11, teamid = 12}");
  const core::Value t = lairs.GetLairTemplate(7);
  ASSERT_TRUE(t.isTable());
  EXPECT_EQ(t.asTable().get("teamid").numberOr(0), 12);
}

}  // namespace
