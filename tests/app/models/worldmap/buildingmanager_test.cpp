// The building manager: templates cached per id (a missing building
// template reported every time, never kept; the quiet lookup reports
// nothing), the occupation questions, the
// quota by the hall's level, the held resource points by kind, and the
// occupy road in its order: held already, over quota, the condition, the
// transfer point's own request, else the battle start.

#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "app/models/worldmap/tables.hpp"
#include "core/callable.hpp"
#include "native/msgtag.hpp"
#include "tests/app/models/worldmap/worldmap_fixture.hpp"

namespace worldmaptest {
namespace {

using testsupport::CombatStandIn;
using testsupport::TaskStandIn;

class BuildingManagerTest : public WorldMapFixture {
 protected:
  void SetUp() override {
    WorldMapFixture::SetUp();
    // One entry for each hall level, starting at level 1. The 0 in the middle makes level 2 fall
    // back to the last entry.
    file("config/worldmap/occupyresnum", "{3, 0, 4}");
    building(1051001, "outpost", "monsterId = 11001, param = 0, occupyCondition = 0");
    // The condition 501 is the one OccupyRoad puts into TaskStandIn::fires, so this outpost is
    // stopped by its condition and 1051001 is not.
    building(1051002, "outpost", "occupyCondition = 501");
    building(1060001, "transfer");
    // param names the file under respoint that describes the yield, so 1030003 leads to
    // respoint/3.
    for (int i = 1; i <= 5; ++i) building(1030000 + i, "respoint", "param = " + std::to_string(i));
    // No respoint/9 is written: this building has a template but no resource-point template behind
    // it.
    building(1030009, "respoint", "param = 9");
    file("config/worldmap/respoint/1", "{id = 1, yieldType = 2, yield = 10, yieldPeriod = 60, gatherTime = 600}");
    file("config/worldmap/respoint/2", "{id = 2, yieldType = 3, gatherTime = 600}");
    file("config/worldmap/respoint/3", "{id = 3, yieldType = 5, gatherTime = 600}");
    file("config/worldmap/respoint/4", "{id = 4, yieldType = 4, gatherTime = 600}");
    file("config/worldmap/respoint/5", "{id = 5, yieldType = 6, gatherTime = 600}");
  }
  void hallLevel(double level) {
    // The record key stays 101, so a later call changes the hall's level instead of adding a
    // second hall.
    push("homebuilding", {{101, {{"tmplId", core::Value(101)}, {"level", core::Value(level)}}}});
  }
  // Resource points held or known: (record id, building id, status).
  void respoint(double recordId, double buildId, double status) {
    // A resource point needs both records: this one names the building, and the occupation below
    // carries the status that says whether it is held.
    push("respoint", {{recordId, {{"buildId", core::Value(buildId)}}}});
    occupation(recordId, buildId, status);
  }
};

TEST_F(BuildingManagerTest, TemplatesAndOccupation) {
  EXPECT_EQ(worldmap::numberField(buildings().GetBuildingTmpl(1051001), "monsterId"), 11001);
  // The quiet lookup goes first, while the log is still empty; after GetBuildingTmpl has reported
  // a miss, the check below could not hold.
  EXPECT_TRUE(buildings().FindBuildingTmpl(1051003).isNil());
  EXPECT_TRUE(testsupport::loggedLines().empty()) << "the quiet lookup names nothing";
  EXPECT_TRUE(buildings().GetBuildingTmpl(1051003).isNil());
  EXPECT_TRUE(testsupport::loggedInfo("RGB:ff0000can't find building tmpl 1051003"));
  EXPECT_TRUE(errorsContain("can't find building tmpl 1051003"));
  EXPECT_EQ(worldmap::numberField(buildings().FindBuildingTmpl(1051001), "monsterId"), 11001);
  building(1051003, "outpost");
  EXPECT_FALSE(buildings().GetBuildingTmpl(1051003).isNil()) << "a missing template is not remembered";
  // With its file gone the template can only come from the cache, filled by the lookup just
  // before.
  removeFile("config/worldmap/building/1051003");
  EXPECT_FALSE(buildings().GetBuildingTmpl(1051003).isNil()) << "a found one is kept";
  EXPECT_TRUE(buildings().GetOutpostTmpl(4).isNil());
  EXPECT_TRUE(buildings().GetMapMonsterLimitTmpl(4).isNil());
  EXPECT_TRUE(testsupport::takeErrors().empty()) << "those two report nothing";

  struct Case {
    double status;
    bool discovered, occupied, opened;
  };
  // Status is a set of bits: 1 is occupied and 2 is opened, so 3 is both. Discovered needs no bit,
  // just a record, which is why status 0 counts.
  for (const Case& c : {Case{0, true, false, false}, Case{1, true, true, false}, Case{3, true, true, true}}) {
    occupation(5, 1051001, c.status);
    EXPECT_EQ(buildings().IsBuildingDiscovered(1051001), c.discovered) << c.status;
    EXPECT_EQ(buildings().IsBuildingOccupied(1051001), c.occupied) << c.status;
    EXPECT_EQ(buildings().IsBuildingOpened(1051001), c.opened) << c.status;
  }
  // No occupation record was pushed for this one, though its template exists.
  EXPECT_FALSE(buildings().IsBuildingDiscovered(1051002));
  // The map number is the id divided by a million with the rest dropped: 17051054 lies on map 17.
  EXPECT_EQ(worldmap::BuildingManager::GetBuildingMapId(17051054), 17);
  EXPECT_EQ(worldmap::BuildingManager::GetBuildingMapId(1040000), 1);
}

// A status no int holds has no bits of ours, and an id past any map's
// number names map 0, not the lowest int a raw cast gave.
TEST_F(BuildingManagerTest, StatusesAndIdsBeyondAnIntNameNothing) {
  building(1051001, "outpost");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Cut to 32 bits, 4294967297 would leave 1 and 2147483651 would leave the low bits of 3, and 3.5
  // would round down to 3; all of them would then read as occupied.
  for (double status : {4294967297.0, 2147483651.0, 1e300, -1e300, nan, 3.5}) {
    SCOPED_TRACE(status);
    occupation(5, 1051001, status);
    // The record is there whatever its status holds, so the building stays discovered.
    EXPECT_TRUE(buildings().IsBuildingDiscovered(1051001));
    EXPECT_FALSE(buildings().IsBuildingOccupied(1051001));
    EXPECT_FALSE(buildings().IsBuildingOpened(1051001));
  }
  // The first pair is the highest id whose map number still fits an int; one map further gives 0.
  // Negative ids in range keep their sign, so -1e6 is map -1.
  const std::pair<double, int> ids[] = {{2147483647e6, 2147483647}, {2147483648e6, 0}, {1e300, 0}, {nan, 0}, {-1e6, -1},
                                        {-2147483649e6, 0}};
  for (const auto& [id, map] : ids) EXPECT_EQ(worldmap::BuildingManager::GetBuildingMapId(id), map) << id;
}

TEST_F(BuildingManagerTest, QuotaByTheHallsLevel) {
  struct Case {
    double level;
    // Level 1 shows the difference between the two: 3 are allowed now, and the next entry is given
    // as 0 with no fallback. Level 2 reads that 0 for itself and is allowed 4.
    double allowed, next;
  };
  // Quota {3, 0, 4}: a 0 entry and a level past the list take the last for
  // the level itself; the next level's entry is read as it stands. A level
  // read as the highest int has no next level either (the sanitizer build
  // sees the step past it).
  for (const Case& c :
       {Case{1, 3, 0}, Case{2, 4, 4}, Case{3, 4, 4}, Case{9, 4, 4}, Case{2147483647, 4, 4}, Case{1e300, 4, 4}}) {
    hallLevel(c.level);
    auto q = buildings().GetResLvOccypyNum();
    ASSERT_TRUE(q) << c.level;
    EXPECT_EQ(q->first, c.allowed) << "level " << c.level;
    EXPECT_EQ(q->second, c.next) << "level " << c.level;
  }
}

TEST_F(BuildingManagerTest, HeldResourcePointsByKind) {
  respoint(1, 1030001, 1);  // coin
  respoint(2, 1030002, 0);  // wood, known only
  respoint(3, 1030003, 3);  // iron
  respoint(4, 1030005, 1);  // crystal: none of the four kinds
  respoint(5, 1030009, 1);  // no resource-point template
  respoint(6, 1039999, 1);  // no building template
  struct Case {
    int kind;
    std::size_t count;
  };
  // The list by kind also holds points that are merely known: the wood point at status 0 is in it,
  // though GetOccupiedResNum below leaves it out and counts coin and iron.
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 0}, Case{4, 1}})
    EXPECT_EQ(buildings().GetResBuildingTmplList(c.kind).size(), c.count) << "kind " << c.kind;
  EXPECT_EQ(buildings().GetOccupiedResNum(), 2);
  // The point without a building template is skipped with a report and does not break the count.
  EXPECT_TRUE(errorsContain("can't find building tmpl 1039999"));
}

TEST_F(BuildingManagerTest, OccupyRoad) {
  hallLevel(1);  // 3 allowed
  TaskStandIn::fires = {501};
  struct Case {
    const char* what;
    double id;
    std::function<void()> setup;
    // Three answers: true when the road goes through, false when the building is held already or a
    // condition stops it, and empty when the quota is full.
    std::optional<bool> result;
    std::vector<std::string> started;  // battle requests
    std::vector<std::string> opened;   // views
    std::vector<std::string> toasts;
  };
  // Three held points meet the quota of 3 at hall level 1, so a fourth is refused.
  auto threeHeld = [this] {
    respoint(1, 1030001, 1);
    respoint(2, 1030002, 1);
    respoint(3, 1030004, 1);
  };
  // With a full quota the view depends on whether the point is known: without an occupation record
  // the selection view opens with the building's id, and with one at status 0 the resource view
  // opens and a toast asks to give up a mine. A pending battle still answers true but starts no
  // second one.
  const std::vector<Case> cases = {
      {"held already", 1051001, [this] { occupation(9, 1051001, 1); }, false, {}, {}, {}},
      {"guarded outpost, no condition", 1051001, {}, true, {"304(1051001)"}, {}, {}},
      {"a condition that fires", 1051002, {}, false, {}, {}, {}},
      {"resource point under the quota", 1030003, {}, true, {"304(1030003)"}, {}, {}},
      {"full quota, never seen", 1030003, threeHeld, std::nullopt, {}, {"worldmap.ui.uiresselectmineral 1030003"}, {}},
      {"full quota, known",
       1030003,
       [this, threeHeld] {
         threeHeld();
         occupation(4, 1030003, 0);
       },
       std::nullopt,
       {},
       {"worldmap.ui.uimapresource"},
       {"你的矿场已满，请先放弃已占领的矿场"}},
      {"missing template", 1059999, {}, true, {"304(1059999)"}, {}, {}},
      {"pending battle", 1051001, [] { CombatStandIn::pending = true; }, true, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest runs these once for a test, so the loop calls them itself to give the case a new
    // fixture. What was set before the loop has to be set again below.
    TearDown();
    SetUp();
    views.opened.clear();
    toasts.shown.clear();
    hallLevel(1);
    TaskStandIn::fires = {501};
    // Last of the preparations, because SetUp() and the lines above would undo or overwrite what a
    // case sets up.
    if (c.setup) c.setup();
    EXPECT_EQ(buildings().OccupyBuilding(c.id), c.result);
    EXPECT_EQ(CombatStandIn::started, c.started);
    std::vector<std::string> opened;
    // A view is compared by its name and first argument; further arguments are not looked at.
    for (const auto& o : views.opened)
      opened.push_back(o.name + (o.args.empty() ? "" : " " + core::toDisplayText(o.args[0])));
    EXPECT_EQ(opened, c.opened);
    std::vector<std::string> shown;
    for (const auto& t : toasts.shown) shown.push_back(t.first);
    EXPECT_EQ(shown, c.toasts);
    testsupport::takeErrors();
  }
}

TEST_F(BuildingManagerTest, TransferPointsActivateOnTheReply) {
  int called = 0;
  // The callback holds `called` by reference, so it counts how often the manager runs it.
  core::Value callback(core::function([&](core::Args) { ++called; }));
  EXPECT_EQ(buildings().OccupyBuilding(1060001, callback), true);
  EXPECT_TRUE(CombatStandIn::started.empty()) << "no battle for a transfer point";
  EXPECT_EQ(wire.trace, (std::vector<std::string>{"StartWait", "sent 304[1060001]"}));
  EXPECT_TRUE(toasts.shown.empty()) << "nothing before the reply";
  // The call still answers true while the first request waits, but nothing goes out: the trace
  // keeps its two entries.
  EXPECT_EQ(buildings().OccupyBuilding(1060001, callback), true) << "the delegate refuses the second wait";
  EXPECT_EQ(wire.trace.size(), 2u);
  wire.serverSends(native::MSG_TAG::Building_Occupy, "");
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], (std::pair<std::string, bool>{"已成功激活该传送阵", true}));
  // Once, although the callback was handed over twice: the refused second call did not add it.
  EXPECT_EQ(called, 1);

  // A general error instead of the reply: no toast, no callback.
  EXPECT_EQ(buildings().OccupyBuilding(1060001, callback), true);
  // The error carries its own type, a text and then the tag of the request it answers, written in
  // that order. The tag ties it to the waiting occupy request.
  auto error = native::QelNetMsg::create();
  error->WriteType(native::MSG_TAG::MsgError);
  error->WriteString("refused");
  error->WriteLLong(native::MSG_TAG::Building_Occupy);
  wire.serverSends(error);
  // Still the one toast and the one call from the successful reply.
  EXPECT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(called, 1);
  testsupport::takeErrors();
}

TEST_F(BuildingManagerTest, WithoutAQuotaTableEveryResourcePointIsOverQuota) {
  removeFile("config/worldmap/occupyresnum");
  hallLevel(1);
  EXPECT_FALSE(buildings().GetResLvOccypyNum());
  EXPECT_TRUE(errorsContain("respoint template not exist"));
  // No point is held here at all, yet the answer is the one for a full quota: a missing table
  // allows nothing. As 1030001 has no occupation record, the selection view opens.
  EXPECT_EQ(buildings().OccupyBuilding(1030001), std::nullopt);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "worldmap.ui.uiresselectmineral");
  EXPECT_TRUE(CombatStandIn::started.empty());
}

}  // namespace
}  // namespace worldmaptest
