// The training-ground hint (guards, buttons, update rules, the template
// copy, EnterBuilding, its error reports) and the fort hint.

#include <gtest/gtest.h>

#include "app/controls/common/services/hub.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/worldmap/hint/hintbrush.hpp"
#include "app/views/worldmap/hint/hintcity.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/views/worldmap/hint/hint_fixture.hpp"

namespace {

using hinttest::EnterViewStandIn;
using worldmap::HintBrush;
using worldmap::HintCity;

class BrushHint : public hinttest::HintFixture {
 protected:
  // Training ground 3001 on brush record 1 (three stages), guarded by 902 when guarded.
  void ground(bool guards) {
    // The param value names the brush record written just below, and monsterId names the monster
    // record at the end; the three must be kept in step. Without guards the monsterId field is
    // left out altogether.
    building(3001, "brush", std::string("param = 1, enemyDesc = \"演武场\"") + (guards ? ", monsterId = 902" : ""));
    // The stages are listed with ids 3, 1, 2, out of order. The hint's stage count of 3 comes from
    // the number of entries.
    file("config/worldmap/brush/1",
         "{[1] = {id = 3, enemyDesc = \"c\"}, [2] = {id = 1, enemyDesc = \"a\"}, [3] = {id = 2, enemyDesc = \"b\"}}");
    // The managers are initialised after the files are written, so that they start from these
    // records and not from those of an earlier case.
    buildings().init();
    brushes().init();
    // Team 2 is left out between teams 1 and 3, so the expected team number is 2, a count of the
    // teams present and not the highest team index.
    monster(902, {{"level", core::Value(8)}, {"team1", core::Value(1)}, {"team3", core::Value(2)}});
  }
};

TEST_F(BrushHint, GuardsAndButtonsByRecordAndGoMode) {
  // In the status, bit 0x1 stands for held and 0x2 for discovered. The guard block needs guards
  // and a building not held; go mode swaps both other buttons for btnGo but leaves the guard block
  // as it was.
  struct Case {
    const char* what;
    int status;  // -1: no record
    bool guards, go;
    bool guardBlock, combat, visit, goButton;
    const char* combatTitle;
    const char* progress;
  } cases[] = {
      {"never discovered, guarded", -1, true, false, true, true, false, false, "进 攻", "尚未发现"},
      {"discovered, not held, guarded", 0x2, true, false, false, true, false, false, "进 攻", "已发现，尚未占领"},
      {"unguarded, not held", -1, false, false, false, true, false, false, "占领", "尚未发现"},
      {"held", 0x1, true, false, false, false, true, false, "进 攻", "已占领"},
      {"go mode, not held", -1, true, true, true, false, false, true, "进 攻", "尚未发现"},
      {"go mode, held", 0x1, true, true, false, false, false, true, "进 攻", "已占领"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the occupation record of the case before. Without this the third case, which has no
    // record, would still read as discovered.
    data().resetData();
    ground(c.guards);
    if (c.status >= 0) occupation(1, 3001, c.status);
    // Go mode is chosen by passing a function as the last argument; a nil value gives the ordinary
    // hint.
    auto& h = open(HintBrush::kViewName, 3001, c.go ? core::Value(core::function([](core::Args) {})) : core::Value());
    EXPECT_EQ(shown(h, "ndEnemyDesc"), c.guardBlock);
    EXPECT_EQ(shown(h, "ndEnemyInfo"), c.guardBlock);
    EXPECT_EQ(shown(h, "btnCombat"), c.combat);
    EXPECT_EQ(shown(h, "btnVisit"), c.visit);
    EXPECT_EQ(shown(h, "btnGo"), c.goButton);
    // The title is checked even where the button is hidden. It depends on the guards alone: 占领
    // without them, 进 攻 with them.
    EXPECT_EQ(titleOf(h, "btnCombat"), c.combatTitle);
    EXPECT_EQ(textOf(h, "labelTitle"), "b");
    EXPECT_EQ(textOf(h, "labelDesc"), "演武场");
    EXPECT_EQ(textOf(h, "lbStages"), "关卡：3");
    EXPECT_EQ(textOf(h, "lbProgress"), c.progress);
    app::HintBase::CloseHint();
  }
}

TEST_F(BrushHint, GuardFiguresGoToACopyTheCacheStaysAsFiled) {
  ground(true);
  auto& h = dynamic_cast<HintBrush&>(open(HintBrush::kViewName, 3001));
  EXPECT_EQ(h.shownTmpl.asTable().get("monsterLv").numberOr(0), 8);
  EXPECT_EQ(h.shownTmpl.asTable().get("monsterTeamNum").numberOr(0), 2);
  // The template is fetched again after the hint has filled in its figures. If the hint wrote into
  // the shared table, level 8 and team number 2 would turn up here and stay for later readers.
  const core::Value cached = buildings().GetBuildingTmpl(3001);
  EXPECT_TRUE(cached.asTable().get("monsterLv").isNil());
  EXPECT_TRUE(cached.asTable().get("monsterTeamNum").isNil());
}

TEST_F(BrushHint, VisitAndEnterBuildingOpenTheStagesWithAnyRecord) {
  // The client's own scene views make the popup, over the recording stand-in.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  ground(true);
  auto& none = dynamic_cast<HintBrush&>(open(HintBrush::kViewName, 3001));
  // Without an occupation record the call must do nothing at all: the hint stays open and no stage
  // view appears.
  none.EnterBuilding();
  EXPECT_FALSE(closing(none));
  EXPECT_TRUE(EnterViewStandIn::opened.empty());

  occupation(1, 3001, 0x2);  // discovered, not held: still opens
  auto& found = dynamic_cast<HintBrush&>(open(HintBrush::kViewName, 3001));
  // Called by name this time, the way the method is reached through the view's call interface; the
  // result must match a direct call.
  found.call("EnterBuilding", {});
  EXPECT_TRUE(closing(found));
  EXPECT_EQ(EnterViewStandIn::opened, std::vector<std::string>{"worldmap.ui.uibrush 3001"});

  occupation(1, 3001, 0x1);
  auto& held = open(HintBrush::kViewName, 3001);
  click(held, "btnVisit");
  EXPECT_TRUE(closing(held));
  // The list still holds the opening from the step before, so the visit makes it two.
  EXPECT_EQ(EnterViewStandIn::opened.size(), 2u);
}

TEST_F(BrushHint, OccupyAndGo) {
  ground(false);
  auto& h = open(HintBrush::kViewName, 3001);
  click(h, "btnCombat");
  EXPECT_EQ(testsupport::CombatStandIn::started, std::vector<std::string>{"304(3001)"});
  // Starting the fight does not close the hint; it waits for the reply to Building_Occupy, which
  // is delivered next.
  EXPECT_FALSE(closing(h));
  wire.serverSends(native::MSG_TAG::Building_Occupy, "");
  EXPECT_TRUE(closing(h));

  int went = 0;
  auto& go = open(HintBrush::kViewName, 3001, core::Value(core::function([&](core::Args) { ++went; })));
  click(go, "btnGo");
  EXPECT_TRUE(closing(go));
  EXPECT_EQ(went, 1);
}

TEST_F(BrushHint, ReportsWhatItCannotFill) {
  // Each row lets the hint get one lookup further before it fails: the template, its building
  // type, the brush record for param, then the guard record.
  const struct {
    const char* what;
    const char* file;
    const char* text;
    const char* error;
  } cases[] = {
      {"no template", "", "", "can't find building template 3001"},
      {"not a training ground", "camp", "{id = 3001, buildingtype = \"bootcamp\"}", "building template 3001 not brush"},
      {"no brush record", "brush", "{id = 3001, buildingtype = \"brush\", param = 9}", "can't find brush template 9"},
      {"guard record missing", "brush", "{id = 3001, buildingtype = \"brush\", param = 1, monsterId = 77}",
       "can't find monster template 77"},
  };
  // Brush record 1 exists throughout, so the last row gets past the brush lookup and reaches the
  // guard; the third row misses by asking for record 9.
  file("config/worldmap/brush/1", "{[1] = {id = 1}}");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The row that names no file removes the building's config instead, which undoes whatever was
    // there before.
    if (*c.file)
      file("config/worldmap/building/3001", c.text);
    else
      removeFile("config/worldmap/building/3001");
    buildings().init();
    brushes().init();
    // The log is emptied before opening, so that a message from setting up or from an earlier row
    // cannot satisfy the check.
    testsupport::clearLog();
    open(HintBrush::kViewName, 3001);
    EXPECT_TRUE(errorsContain(c.error));
    app::HintBase::CloseHint();
  }
}

class CityHint : public hinttest::HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    app::registerView<EnterViewStandIn>(HintCity::kCityScene);
  }
};

TEST_F(CityHint, EnterTakesThePlayerHomeGoModeOnlyGoes) {
  building(4001, "playerfort", "enemyDesc = \"我的城池\"");
  int went = 0;
  auto& go = open(HintCity::kViewName, 4001, core::Value(core::function([&](core::Args) { ++went; })));
  EXPECT_FALSE(shown(go, "btnEnter"));
  click(go, "btnGo");
  EXPECT_TRUE(closing(go));
  EXPECT_EQ(went, 1);

  auto& h = open(HintCity::kViewName, 4001);
  EXPECT_EQ(textOf(h, "labelTitle"), "b");
  EXPECT_EQ(textOf(h, "labelDesc"), "我的城池");
  EXPECT_TRUE(shown(h, "btnEnter"));
  EXPECT_FALSE(shown(h, "btnGo"));
  click(h, "btnEnter");
  EXPECT_TRUE(closing(h));
  ASSERT_EQ(EnterViewStandIn::opened.size(), 1u);
  // A search backwards from position 0 can match at the start alone, so this asks whether the
  // entry begins with the scene name and leaves whatever follows it open.
  EXPECT_EQ(EnterViewStandIn::opened[0].rfind(HintCity::kCityScene, 0), 0u);
}

}  // namespace
