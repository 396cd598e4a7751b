// The gather panel of a resource point over the sample map's scene: what
// stops it unseen, the unrounded yield and the estimate that counts every
// known point with the workshop bonus, the building's picture from its map
// entry, the token row following the records, and where its buttons lead;
// its picture.

#include <gtest/gtest.h>

#include <string>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/actpoint/registration.hpp"
#include "app/models/cost/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/respoint/registration.hpp"
#include "app/views/worldmap/respoint/uiheroselect.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/worldmap/respoint/unseen_cases.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using worldmap::UIHeroSelect;

// The coin workshop at level 2 (150 per mille) and nothing that produces.
constexpr const char* kHome = R"({
  [114] = {id = 114, tmplId = 2001, func = 14, type = 2, param = 2},
})";

// Opens the gather panel over the map scene and reads its rows back. Two coin points are known
// from the start: 1030001, held and on the map, and 1039001, free and off it. Both use the same
// yield row, so each adds the same share to the estimate. Tests enter the scene, call open() and
// then push records to see which rows follow them.
class GatherPanelTest : public worldmaptest::MapSceneFixture {
 protected:
  void SetUp() override {
    MapSceneFixture::SetUp();
    file("config/home/building", kHome);
    file("config/home/ore", "{}");
    // Level 1 has a row worth 0 and level 2 one worth 150, so raising the level alone switches the
    // bonus on.
    file("config/home/currencyincrease2", "{[1] = {value = 0}, [2] = {value = 150}}");
    // Starts at level 1, so no bonus applies until a test pushes level 2.
    push("homebuilding", {{114, {{"tmplId", core::Value(114)}, {"level", core::Value(1)}}}});
    file("config/actpoint/actpointrecover",
         "{{currencyType = 9, recoverTime = 3600, recoverPoint = 1, maxPoint = 30}}");
    file("config/actpoint/actpointbuy", "{}");
    for (const char* l : {"ui/worldmap/hero_select.json", "ui/worldmap/map_hanging.json"})
      file(std::string("res/") + l, worldmaptest::shippedText(l));
    for (const char* p : {"ui/city/btn_blue.png", "ui/city/btn_red.png", "ui/city/btn_green.png"})
      file(p, worldmaptest::shippedText(p));
    // The sample's gold mine yields 10 every 7 s here; 1039001, off the map, is a known coin point too.
    file("config/worldmap/respoint/1", "{id = 1, yieldType = 2, yield = 10, yieldPeriod = 7}");
    // param = 1 gives this building the same yield row as the gold mine.
    building(1039001, "respoint", "param = 1");
    cost::registerCostModels();
    actpoint::registerActPointModels();
    worldmap::registerWorldMapResPointViews();
    push("player", {{501, {{"playerId", core::Value(501)}, {"token", core::Value(5)}}}});
    // The recovery time starts at now, so no time has passed towards another point when a test
    // begins.
    push("actPoint", {{1, {{"currencyType", core::Value(9)}, {"freshTime", core::Value(static_cast<double>(now))}}}});
    occupation(1, 1030001, 1);
    occupation(2, 1039001, 0);
    push("respoint", {{1, {{"buildId", core::Value(1030001)}}}, {2, {{"buildId", core::Value(1039001)}}}});
  }
  void TearDown() override {
    // Closes the panel while panel_ still holds it, then drops that last reference before the
    // scene fixture goes down.
    app::SecondaryView::CloseAll();
    panel_ = nullptr;
    MapSceneFixture::TearDown();
  }
  void enterAt(double x, double y) {
    mapRecord(1, x, y);
    enter();
    frames(60);
  }
  // Passes the root as the parent to open over. A panel that refuses to open is returned all the
  // same, so callers check opened(); the reference lasts until the next open().
  UIHeroSelect& open(double id) {
    const core::Value a[] = {core::Value(root_), core::Value(id)};
    panel_ = app_->createView(UIHeroSelect::kViewName, core::Args(a, 2));
    frames(10);
    return dynamic_cast<UIHeroSelect&>(*panel_);
  }
  std::string text(const std::string& name) {
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*panel_, name));
    return t ? t->getString() : "?";
  }
  engine::Node* at(const std::string& name) { return app::ViewUtil::BoundNode(*panel_, name); }

  core::Ref<app::ViewBase> panel_;
};

TEST_F(GatherPanelTest, WhatStopsItUnseen) {
  // Row 77 is not laid by SetUp, so this building stands for a point without configuration.
  building(1039002, "respoint", "param = 77");
  respointtest::expectStopsUnseen(1030001,
                                  {.withScene =
                                       [this](bool on) {
                                         // Enters only when no scene stands, so asking twice for a
                                         // scene does not build a second one.
                                         if (on && !scene_) enterAt(2600, 1500);
                                         if (!on && scene_) {
                                           scene_->removeFromParent();
                                           // Has to be cleared with the removal: the test for a
                                           // standing scene is this member, and a later request
                                           // would otherwise enter nothing.
                                           scene_ = nullptr;
                                         }
                                       },
                                   .openShows =
                                       [this](double id) {
                                         UIHeroSelect& p = open(id);
                                         // Any one sign counts as shown, so a refused panel must
                                         // be unopened, invisible and without a parent at once.
                                         return p.opened() || p.isVisible() || p.getParent() != nullptr;
                                       },
                                   .errorLogged = [this](const std::string& line) { return errorsContain(line); }});
}

TEST_F(GatherPanelTest, YieldEstimatePictureAndTokens) {
  enterAt(2600, 1500);
  UIHeroSelect& p = open(1030001);
  ASSERT_TRUE(p.opened());
  // 10 x 3600 / 7 an hour, written with 14 significant digits. A period of 7 is used because it
  // does not divide evenly, so any rounding would show.
  EXPECT_EQ(text("lbYield"), "5142.8571428571") << "unrounded";
  // floor(10 x 1800 / 7) = 2571 for each point, the known one too; no bonus at level 1.
  EXPECT_EQ(text("lbGatherAmt"), "5142");
  push("homebuilding", {{114, {{"tmplId", core::Value(114)}, {"level", core::Value(2)}}}});
  // The bonus is taken on the total: 5142 x 150 / 1000 = 771.3, cut to 771. Cutting it for each
  // point would give 385 twice, which is 770. The argument 2 is the coin's yieldType.
  EXPECT_EQ(p.CalculateComData(2), 5142 + 771);
  EXPECT_EQ(text("lbYield"), "5142.8571428571") << "the yield rows stay as opened";
  EXPECT_FALSE(at("ndBuildIcon")->getChildren().empty()) << "the building as the map draws it";
  EXPECT_EQ(text("lbToken"), "5/30");
  EXPECT_EQ(text("lbGatherCostAmt"), "1");
  push("player", {{501, {{"playerId", core::Value(501)}, {"token", core::Value(7)}}}});
  EXPECT_EQ(text("lbToken"), "7/30") << "the token row follows the records";
  EXPECT_FALSE(at("lyGatherCd")->isVisible());
}

TEST_F(GatherPanelTest, AnUnseenBuildingLeavesThePictureEmpty) {
  enterAt(2600, 1500);
  // 1039001 is on no area of the map.
  push("respoint", {{2, {{"buildId", core::Value(1039001)}}}});
  // SetUp left this point free; it is made held here, so that being off the map is what sets it
  // apart from 1030001.
  occupation(2, 1039001, 1);
  UIHeroSelect& p = open(1039001);
  ASSERT_TRUE(p.opened());
  EXPECT_TRUE(at("ndBuildIcon")->getChildren().empty());
  // A building out of sight is logged as information, and the panel opens with the rest of its
  // rows.
  EXPECT_TRUE(testsupport::loggedInfo("[worldmap] building 1039001 not in sight"));
}

TEST_F(GatherPanelTest, GatherOpensTheCollectionAndCloses) {
  enterAt(2600, 1500);
  open(1030001);
  testsupport::tapMiddle(*at("btnShow"));
  // The assertion ends the test if nothing was opened, so the index on the next line is not read
  // from an empty list.
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "worldmap.ui.uimapresource");
  EXPECT_NE(panel_->getParent(), nullptr) << "stays beneath";
  testsupport::tapMiddle(*at("btGather"));
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[1].name, "worldmap.ui.uimapcollection");
  EXPECT_EQ(views.opened[1].args.at(0), core::Value(2));
  // The panel is allowed 30 frames to close after the collection opens; the button before it left
  // the panel in place.
  frames(30);
  EXPECT_EQ(panel_->getParent(), nullptr);
}

TEST_F(GatherPanelTest, WithoutItsRecordTheTokenRowIsReported) {
  enterAt(2600, 1500);
  // Only the record goes; the occupation from SetUp still says held, and that combination is what
  // gets reported.
  data().DeletePlayerData("respoint", 1);
  testsupport::clearLog();
  open(1030001);
  EXPECT_TRUE(errorsContain("occupied respoint 1030001 no data!!!"));
  // The label keeps its unfilled marks, since the row stops before it writes any numbers.
  EXPECT_EQ(text("lbToken"), "{1}/{2}");
}

// A point given up while its panel is open: its record goes with it, and
// that is no fault; a point still held without one is.
TEST_F(GatherPanelTest, APointGivenUpWhileItsPanelIsOpenIsNoFault) {
  enterAt(2600, 1500);
  UIHeroSelect& panel = open(1030001);
  occupation(1, 1030001, 0);
  data().DeletePlayerData("respoint", 1);
  // Forgets whatever the two changes logged by themselves, so that only the direct refresh is
  // judged.
  testsupport::clearLog();
  panel.refreshTokens();
  EXPECT_FALSE(errorsContain("occupied respoint 1030001 no data!!!"));
}

TEST_F(GatherPanelTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  enterAt(2600, 1500);
  open(1030001);
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "hero_select.png");
  // The building's picture depends on the map entry, so this also shows that it was found and
  // drawn.
  EXPECT_TRUE(testsupport::drawnOver(shot, *at("ndBuildIcon")));
}

}  // namespace
