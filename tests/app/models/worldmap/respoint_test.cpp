// The resource-point, camp and training-ground templates: the gathering
// cooldown by sorted counts, the time left of a gathering, the camp's stock
// and its refill request, and the stages in id order; a missing template
// or table gives 0 or is passed over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/worldmap/tables.hpp"
#include "tests/app/models/worldmap/worldmap_fixture.hpp"

namespace worldmaptest {
namespace {

// Supplies templates in which a building's param names its resource-point or camp template. Two of
// those links lead nowhere: 1030002 names respoint 8 and 1070003 names bootcamp 9, which have no
// file, and the tests use them as the cases without a template.
class TemplatesTest : public WorldMapFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because it makes the folder that file() writes to.
    WorldMapFixture::SetUp();
    // The row for 5 stands before the row for 1, so a lookup that relied on the order in the file
    // could pick the wrong row.
    file("config/worldmap/respointcd", "{[5] = {cdtime = 300}, [1] = {cdtime = 60}}");
    building(1030001, "respoint", "param = 1");
    building(1030002, "respoint", "param = 8");
    file("config/worldmap/respoint/1", "{id = 1, yieldType = 2, gatherTime = 600}");
    building(1070001, "bootcamp", "param = 1");
    building(1070002, "bootcamp", "param = 2");
    building(1070003, "bootcamp", "param = 9");
    file("config/worldmap/bootcamp/1", "{id = 1, soldierTmplId = 3, level = 2, amount = 50}");
    // This template gives its own refill time, while camp 1 gives none and falls back to a day.
    file("config/worldmap/bootcamp/2", "{id = 2, soldierTmplId = 4, level = 1, amount = 20, time = 3600}");
  }
  // Uses record id 1 on each call, so successive cases act on one gathering record and differ in
  // its count.
  core::Ref<core::HostObject> gatherRecord(double gatherTimes) {
    push("respoint", {{1, {{"buildId", core::Value(1030001)}, {"gatherTimes", core::Value(gatherTimes)}}}});
    return data().GetPlayerData("respoint", 1);
  }
  // freshTime is the moment the refill wait is counted from, in seconds on the same clock as
  // kNoon; tests pass kNoon minus an age.
  void camp(double recordId, double buildId, double amount, double freshTime) {
    push("bootcamp", {{recordId,
                       {{"buildId", core::Value(buildId)},
                        {"amount", core::Value(amount)},
                        {"freshTime", core::Value(freshTime)}}}});
  }
};

// Between two rows the lower one holds: 4 gatherings still get the 60 of row 1, and 5 is the first
// to get 300. A count of 0 is below the lowest row and gives no cooldown.
TEST_F(TemplatesTest, CooldownFromTheRowOfTheHighestCountReached) {
  struct Case {
    double gatherings, cd;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 60}, Case{4, 60}, Case{5, 300}, Case{12, 300}})
    EXPECT_EQ(respoints().GetResPointCdTime(gatherRecord(c.gatherings)), c.cd) << c.gatherings << " gatherings";
}

// The absent table is expected as an info line and not as an error, so both logs are checked.
TEST_F(TemplatesTest, WithoutTheCooldownTableNoGatheringWaits) {
  removeFile("config/worldmap/respointcd");
  EXPECT_EQ(respoints().GetResPointCdTime(gatherRecord(5)), 0);
  EXPECT_TRUE(testsupport::loggedInfo("[worldmap] config/worldmap/respointcd is missing: gatherings have no cooldown"))
      << testing::PrintToString(testsupport::infoLines());
  EXPECT_TRUE(testsupport::takeErrors().empty()) << "the connection stays";
}

// The result is gatherTime less the time since the start: 600 - 100 = 500. It is not cut off at 0,
// so a gathering started 700 s ago gives -100, and callers must expect a negative number. Team 0
// gives 0 although a record with that teamId exists.
TEST_F(TemplatesTest, TimeLeftOfAGathering) {
  struct Case {
    const char* what;
    double buildId, teamId, startTime;
    double left;
  };
  const double t = static_cast<double>(kNoon);
  for (const Case& c : {Case{"running", 1030001, 7, t - 100, 500}, Case{"over", 1030001, 7, t - 700, -100},
                        Case{"no team", 1030001, 0, t - 100, 0}, Case{"no template", 1030002, 7, t - 100, 0}}) {
    push("respoint", {{1,
                       {{"buildId", core::Value(c.buildId)},
                        {"teamId", core::Value(c.teamId)},
                        {"startTime", core::Value(c.startTime)}}}});
    auto filter = worldmap::filterOf("teamId", c.teamId);
    EXPECT_EQ(respoints().GetGatherRemainTime(filter.get()), c.left) << c.what;
  }
  auto none = worldmap::filterOf("teamId", 99);
  EXPECT_EQ(respoints().GetGatherRemainTime(none.get()), 0) << "no such gathering";
}

// A building's resource-point template, each way of having none reported.
TEST_F(TemplatesTest, TheResourcePointOfABuildingOrWhyThereIsNone) {
  struct Case {
    const char* what;
    double buildId;
    double gatherTime;  // 0: none
    std::vector<std::string> errors;
  };
  // Each failing case breaks the chain at a different link: the building has another type, its
  // param names no template, or the building itself has no template.
  const Case cases[] = {
      {"a resource point", 1030001, 600, {}},
      {"a camp", 1070001, 0, {"building template 1070001 not respoint"}},
      {"a point without its template", 1030002, 0, {"can't find respoint template 8"}},
      {"no building", 1039999, 0, {"can't find building tmpl 1039999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const core::Value p = respoints().GetBuildingResPointTmpl(c.buildId);
    EXPECT_EQ(worldmap::numberField(p, "gatherTime"), c.gatherTime);
    EXPECT_EQ(p.isNil(), c.gatherTime == 0);
    // The full list is compared, so an extra message fails the case just as a lacking one does.
    EXPECT_EQ(testsupport::takeErrors(), c.errors);
  }
}

TEST_F(TemplatesTest, CampStockAndItsRefill) {
  // Has to come before the first camp() call, as it needs the player to have no camp record.
  EXPECT_EQ(camps().GetMaxAmount(1070001), 0) << "no record";
  struct Case {
    double buildId, age, stock;
  };
  // Camp 1 refills after 86400 s (no time given), camp 2 after 3600 s.
  for (const Case& c : {Case{1070001, 86399, 7}, Case{1070001, 86400, 50}, Case{1070002, 3599, 7},
                        Case{1070002, 3600, 20}, Case{1070003, 999999, 0}}) {
    camp(1, c.buildId, 7, static_cast<double>(kNoon) - c.age);
    EXPECT_EQ(camps().GetMaxAmount(c.buildId), c.stock) << c.buildId << " after " << c.age << " s";
  }
}

// A request with count 0 asks for the refill. Records 3 and 4 are both due (90000 s against 86400,
// 4000 s against 3600), yet one call sends one message. Either camp is accepted, so the test does
// not depend on the order in which records are visited.
TEST_F(TemplatesTest, RefreshSendsOnePlainRequestForOneDueCamp) {
  const double t = static_cast<double>(kNoon);
  camp(1, 1070003, 0, 0);       // no camp template: passed over
  camp(2, 1070001, 0, t - 10);  // not due
  camps().RefreshSoldier();
  EXPECT_TRUE(wire.trace.empty());
  camp(3, 1070001, 0, t - 90000);
  camp(4, 1070002, 0, t - 4000);
  camps().RefreshSoldier();
  ASSERT_EQ(wire.trace.size(), 1u) << "two due, one message, no wait";
  EXPECT_TRUE(wire.trace[0] == "sent 306[1070001,0]" || wire.trace[0] == "sent 306[1070002,0]") << wire.trace[0];
}

TEST_F(TemplatesTest, TheOlderWindowsViewOfACamp) {
  // Replaces the camp template with one that has prices. The camp is level 2, so row 2 applies,
  // and in it the entry with param 2 gives 30; the 9 belongs to param 3 and the 5 to level 1.
  file("config/worldmap/bootcamp/1",
       "{id = 1, soldierTmplId = 3, level = 2, amount = 50, price = {[1] = {{type = 1, param = 2, value = 5}}, "
       "[2] = {{type = 1, param = 3, value = 9}, {type = 1, param = 2, value = 30}}}}");
  camp(1, 1070001, 7, static_cast<double>(kNoon) - 10);
  const struct {
    const char* name;
    double buildId, amount;
    bool have;
    double left, price;
    bool tmpl;
  } cases[] = {
      {"the coin entry of the camp's own level", 1070001, 7, true, 7, 30, true},
      {"none left, the template all the same", 1070001, 0, false, 0, 30, true},
      {"no price row at its level: price 0", 1070002, 3, true, 3, 0, true},
      {"no camp template", 1070003, 3, false, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    camp(1, c.buildId, c.amount, static_cast<double>(kNoon) - 10);
    const worldmap::BootCampManager::OlderCamp older = camps().HaveSoldierToBuy(c.buildId);
    EXPECT_EQ(older.have, c.have);
    EXPECT_EQ(older.left, c.left);
    ASSERT_EQ(older.tmpl.isTable(), c.tmpl);
    // Without a template there are no fields to compare, and the remaining checks would not apply.
    if (!c.tmpl) continue;
    // The id in this view is the building's, such as 1070001, and not the camp template's own id
    // 1.
    EXPECT_EQ(worldmap::numberField(older.tmpl, "id"), c.buildId) << "the camp building, for the purchase";
    EXPECT_EQ(worldmap::numberField(older.tmpl, "price"), c.price);
  }
}

// The table maps a camp building to the number wanted. Sending the 0 would turn a purchase line
// into a refill request, so it has to be dropped.
TEST_F(TemplatesTest, ThePurchaseSendsEachCountAboveZeroAndNothingForZero) {
  auto counts = core::Table::make();
  counts->set(core::Value(1070001), core::Value(4));
  counts->set(core::Value(1070002), core::Value(0));
  counts->set(core::Value(1070003), core::Value(2.5));
  camps().BootCampBuy(core::Value(counts));
  std::vector<std::string> sent;
  // Keeps the messages and leaves out other kinds of trace lines; rfind with position 0 matches at
  // the start of the line.
  for (const std::string& line : wire.trace)
    if (line.rfind("sent ", 0) == 0) sent.push_back(line);
  EXPECT_EQ(sent, (std::vector<std::string>{"sent 306[1070001,4]"})) << "0 would ask for the refill; 2.5 is no count";
}

TEST_F(TemplatesTest, TrainingStagesInIdOrderAndShared) {
  file("config/worldmap/brush/1",
       "{[1] = {id = 30, level = 3}, [2] = {id = 10, level = 1}, [3] = {id = 20, level = 2}}");
  const core::Value stages = brushes().GetBrushTmpl(1);
  ASSERT_TRUE(stages.isTable());
  std::vector<double> ids;
  // The list is a table with keys from 1, so the loop runs 1 to 3 and not from 0.
  for (double i = 1; i <= 3; ++i) ids.push_back(worldmap::numberField(stages.asTable().get(core::Value(i)), "id"));
  EXPECT_EQ(ids, (std::vector<double>{10, 20, 30}));
  // Writes into the first stage and asks for the stages again. The mark is found because both
  // calls lead to the same table; returning a copy from GetBrushTmpl would lose it.
  stages.asTable().get(core::Value(1)).asTable().set(core::Value("passLv"), core::Value(1));
  EXPECT_EQ(worldmap::numberField(brushes().GetBrushTmpl(1).asTable().get(core::Value(1)), "passLv"), 1)
      << "the panel's display state is seen by every reader";
  EXPECT_TRUE(brushes().GetBrushTmpl(2).isNil());
  EXPECT_TRUE(camps().GetBootCampTmpl(9).isNil());
  EXPECT_TRUE(respoints().GetResPointTmpl(8).isNil());
}

}  // namespace
}  // namespace worldmaptest
