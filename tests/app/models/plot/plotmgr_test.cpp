// The plot manager: which queued plot the screen calls for, the records and
// their refusals, and the pass link over a running scene.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/plot/plotmgr.hpp"
#include "app/models/plot/plotrules.hpp"
#include "core/error.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/network.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/scene_app_test.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using plot::PlotCandidate;
using plot::PlotQueue;
using plot::PlotScreen;
using plot::TempHint;

// Flattens candidates to plain numbers and keeps their order. A raid notice is shown by its sign,
// so {-42} means plot 42 opened as a notice.
std::vector<double> ids(const std::vector<PlotCandidate>& cs) {
  std::vector<double> out;
  for (const PlotCandidate& c : cs) out.push_back(c.raidNotice ? -c.id : c.id);
  return out;
}

// The children are listed topmost first. A status left out stays empty, meaning it could not be
// read, which differs from any number.
PlotScreen screen(std::vector<std::string> children, std::optional<double> status = {}, bool miniMap = false,
                  bool holyCity = false, double level = 0, std::vector<TempHint> hints = {}) {
  PlotScreen s;
  s.children = std::move(children);
  s.combatStatus = status;
  s.miniMap = miniMap;
  s.holyCity = holyCity;
  s.playerLevel = level;
  s.hints = std::move(hints);
  return s;
}

TEST(PlotCandidates, EachSceneAsksItsOwnSlotOrAHint) {
  // The last two numbers of a hint are its param and its value. All four differ, so the expected
  // id tells which hint and which of its fields was picked: 41 is the raid's param, 32 the holy
  // city's value.
  const TempHint holy{1, 3, 31, 32}, raid{2, 4, 41, 42};
  struct Case {
    const char* what;
    PlotQueue queue;
    PlotScreen screen;
    std::vector<double> want;  // walk order; a raid notice is negative
  };
  // The queue's slots are city, world map, war map and battle, in that order. A filled slot wins
  // over hints, as 9 does on the war map. The holy city hint needs its activity and a level above
  // 5; at level 5 the raid's value is taken as a notice instead. The battle slot counts only at
  // status 1, not at 2 or unread.
  const Case cases[] = {
      {"city slot", {6036, 0, 0, 0}, screen({"city.uicity"}), {6036}},
      {"city without slot, raid hint param", {0, 0, 0, 0}, screen({"city.uicity"}, {}, false, false, 0, {raid}), {41}},
      {"world map slot", {1, 7, 0, 0}, screen({"worldmap.mapscene"}), {7}},
      {"world map, raid hint", {0, 0, 0, 0}, screen({"worldmap.mapscene"}, {}, false, false, 0, {raid}), {41}},
      {"war map slot", {0, 0, 9, 0}, screen({"campaignmap.mapscene"}, {}, false, true, 10, {holy, raid}), {9}},
      {"holy city at level 5: raid instead",
       {0, 0, 0, 0},
       screen({"campaignmap.mapscene"}, {}, false, true, 5, {holy, raid}),
       {-42}},
      {"holy city at 6, no mini-map: param", {}, screen({"campaignmap.mapscene"}, {}, false, true, 6, {holy}), {31}},
      {"holy city at 6 with the mini-map: value",
       {},
       screen({"campaignmap.mapscene"}, {}, true, true, 6, {holy}),
       {32}},
      {"holy hint without the activity", {}, screen({"campaignmap.mapscene"}, {}, true, false, 9, {holy}), {}},
      {"battle placing teams", {0, 0, 0, 5}, screen({"combat.combatscene"}, 1.0), {5}},
      {"battle fighting", {0, 0, 0, 5}, screen({"combat.combatscene"}, 2.0), {}},
      {"battle status unread", {0, 0, 0, 5}, screen({"combat.combatscene"}), {}},
      {"other views are passed; the walk goes top down",
       {6036, 7, 0, 0},
       screen({"task.uitask", "worldmap.mapscene", "city.uicity"}),
       {7, 6036}},
      {"a case that opens nothing goes on", {6036, 0, 0, 0}, screen({"worldmap.mapscene", "city.uicity"}), {6036}},
      {"negative slots are none", {-1, -1, -1, -1}, screen({"city.uicity", "campaignmap.mapscene"}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Order is compared too, since the first candidate that can be opened is the one shown.
    EXPECT_EQ(ids(plot::plotCandidates(c.queue, c.screen)), c.want);
  }
}

TEST(PlotRecord, ASpeakerlessPlotOrALinelessSpeakerIsRefusedByName) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
  };
  // A speaker is a table whose unnamed entries are its lines. Speakers are counted from 1, so the
  // second one without a line is named as speaker 2. An absent speaker list and an empty one get
  // the same refusal.
  const Case cases[] = {
      {"{plot = {{icon = 1, side = \"left\", \"a\"}}}", ""},
      {"{plot = {}}", "plot 8 has no speaker"},
      {"{}", "plot 8 has no speaker"},
      {"{plot = {{icon = 1, side = \"left\", \"a\"}, {icon = 2, side = \"left\"}}}", "plot 8 speaker 2 has no line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const core::Value record = script::readDocument(c.text, false).value();
    if (*c.error == 0) {
      EXPECT_NO_THROW(plot::checkPlotRecord(8, record));
      continue;
    }
    try {
      plot::checkPlotRecord(8, record);
      // Reached only when the check raised nothing, which would otherwise pass unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const core::ScriptError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// A plot view that only records its id and goes on the running scene.
class PlotViewStandIn final : public app::ViewBase {
 public:
  // The first argument is the plot id; a view made without one is recorded as 0.
  PlotViewStandIn(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    made.push_back(core::arg(args, 0).numberOr(0));
  }
  // Static, so the ids outlast the views and can be read after them; SetUp must empty it for each
  // test.
  static inline std::vector<double> made;
};

class PlotMgrTest : public testsupport::SceneAppTest {
 protected:
  void SetUp() override {
    freshStart();
    PlotViewStandIn::made.clear();
    standIns_.view<PlotViewStandIn>(plot::PlotMgr::kViewName)
        .view<app::ViewBase>("city.uicity")
        .view<app::ViewBase>("campaignmap.mapscene")
        .manager(plot::PlotMgr::kKey, [](app::MyApp& app, const std::string& key) {
          // The manager reads its records from the fixture folder, so the small ids used in these
          // tests don't depend on the shipped plots.
          plot::PlotMgr::Options o;
          o.reader = app::configFolderReader(std::string(GAME_FIXTURES_DIR) + "/plot/config");
          return core::Ref<app::ManagerBase>(new plot::PlotMgr(app, key, std::move(o)));
        });
    makeApp();
  }
  plot::PlotMgr& plots() { return *app_->manager<plot::PlotMgr>(); }
  // Adds the view to the running scene; a view shown later lies above the earlier ones.
  void show(const char* name) {
    core::Ref<app::ViewBase> v = app_->createView(name);
    scene_->addChild(core::Ref<engine::Node>(v.get()));
  }
  // Writes only the city and world ids into the single "plot" record. The war map scene takes its
  // plot from worldPlotId.
  void queue(double city, double world) {
    testsupport::syncRecord(data(), "plot", 1,
                            {{"cityPlotId", core::Value(city)}, {"worldPlotId", core::Value(world)}});
  }

  testsupport::StandIns standIns_;
};

TEST_F(PlotMgrTest, RecordsAreKeptWithTheirIdAndAMissingOneRaises) {
  const core::Value one = plots().GetPlotTmpl(1);
  ASSERT_TRUE(one.isTable());
  // The id is put into the record handed out, so a caller holding only the record knows which plot
  // it is.
  EXPECT_EQ(one.asTable().get("id"), core::Value(1));
  EXPECT_EQ(plots().GetPlotTmpl(1), one) << "the same table";
  for (double id : {77.0, 4.0, 5.0}) {
    SCOPED_TRACE(id);
    EXPECT_THROW(plots().GetPlotTmpl(id), core::ScriptError);
  }
  // Looks at the text only. Should nothing be raised, this block would pass silently, but the loop
  // above already demands a raise for 77.
  try {
    plots().GetPlotTmpl(77);
  } catch (const core::ScriptError& e) {
    EXPECT_STREQ(e.what(), "plot no tmpl 77");
  }
}

TEST_F(PlotMgrTest, ForceOpenPlotAddsTheViewAtZThreeAndRaisesBeforeMakingOne) {
  core::Ref<engine::Node> view = plots().ForceOpenPlot(1);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->getParent(), scene_.get());
  EXPECT_EQ(view->getLocalZOrder(), 3);
  // The record is looked up before the view is built, so a missing plot leaves no half-made view:
  // the list still holds just 1.
  EXPECT_THROW(plots().ForceOpenPlot(77), core::ScriptError);
  EXPECT_EQ(PlotViewStandIn::made, std::vector<double>{1});
}

TEST_F(PlotMgrTest, AQueuedPlotWithoutAFileIsLoggedOnceAndTheWalkGoesOn) {
  show("city.uicity");
  show("campaignmap.mapscene");
  EXPECT_FALSE(plots().TriggerPlot()) << "no plot record";
  // City plot 1 exists, plot 77 has no file. The war map was added last and is asked first, so the
  // walk meets 77, logs it and goes on down to the city.
  queue(1, 77);
  core::Ref<engine::Node> first = plots().TriggerPlot();
  ASSERT_TRUE(first);
  EXPECT_EQ(PlotViewStandIn::made, std::vector<double>{1}) << "the city's plot, under the war map's missing one";
  // A second walk meets 77 again without logging it again, and opens plot 1 once more because the
  // queue has not changed.
  plots().TriggerPlot();
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u) << "once per id";
  EXPECT_NE(errors[0].find("plot no tmpl 77"), std::string::npos);
  EXPECT_EQ(PlotViewStandIn::made, (std::vector<double>{1, 1})) << "the pending plot opens again";
}

TEST_F(PlotMgrTest, TheRaidPlotOnTheWarMapTellsTheServerFirst) {
  testsupport::Wire wire;
  show("campaignmap.mapscene");
  // Zero means nothing queued, which leaves the choice to the hint pushed below.
  queue(0, 0);
  // A hint of type 4 with param 2 and value 1. View 1 opening proves that the war map uses the
  // value, as with -42 in the candidate table.
  testsupport::syncRecord(data(), "lsTempData", 9,
                          {{"type", core::Value(4)}, {"param", core::Value(2)}, {"value", core::Value(1)}});
  ASSERT_TRUE(plots().TriggerPlot());
  EXPECT_EQ(PlotViewStandIn::made, std::vector<double>{1}) << "the hint's value";
  EXPECT_EQ(wire.trace, std::vector<std::string>{"sent 12800[]"});
}

TEST_F(PlotMgrTest, EveryShippedPlotLoads) {
  // Built without the fixture reader, so these are the shipped records.
  app::RecordFamily shipped(plot::PlotMgr::kFolder);
  for (double id : {40002.0, 40012.0, 6036.0, 6017.0, 6043.0, 6044.0, 5025.0, 8002.0, 1234567.0}) {
    SCOPED_TRACE(id);
    const core::Value record = shipped.get(id);
    ASSERT_TRUE(record.isTable());
    // The same check the refusal cases above use, so each listed plot must have speakers and each
    // speaker a line.
    EXPECT_NO_THROW(plot::checkPlotRecord(id, record));
    EXPECT_TRUE(record.asTable().get("client").isNil()) << "every shipped plot tells the server";
  }
}

}  // namespace
