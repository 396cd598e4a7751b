// The resource point's hint: the yield per hour floored, one gather with
// the workshop bonus while not held, the income estimate of held points
// while held, the cooldown row and its end (row gone, frame shrunk), and
// what a missing template or record leaves; its picture.

#include <gtest/gtest.h>

#include <string>

#include "app/models/worldmap/logicglobaldef.hpp"
#include "app/views/worldmap/hint/hintrespoint.hpp"
#include "engine/render/scene_renderer.hpp"
#include "tests/app/views/worldmap/hint/hint_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

using worldmap::HintResPoint;

// The coin workshop (150 per mille at level 2) and a coin mine of the city
// at level 0, which yields nothing.
constexpr const char* kHome = R"({
  [114] = {id = 114, tmplId = 2001, func = 14, type = 2, param = 2},
  [201] = {id = 201, tmplId = 2001, func = 0, type = 3, param = 2},
})";

// The cases push records that make a point unknown, known or held, open the hint by building id
// and read its labels. A building's param leads to a respoint template, whose yield and drops give
// the hourly figure and the gather amount; the home buildings add the bonus. Records go in before
// open(), because a hint that is already open does not pick up an occupation. Time has two
// sources: now, which the cases move by hand and cooldowns are measured against, and the
// Director's steps, which drive the hint's updates.
class ResPointHint : public hinttest::HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    file("config/home/building", kHome);
    file("config/home/ore", "{[2001] = {[1] = {buildTime = 60, buildAmt = 10}}}");
    file("config/home/currencyincrease2", "{[1] = {value = 0}, [2] = {value = 150}}");
    push("homebuilding", {{114, {{"tmplId", core::Value(114)}, {"level", core::Value(2)}}},
                          {201, {{"tmplId", core::Value(201)}, {"level", core::Value(0)}}}});
    // 3001 and 3002: coin, 1 every 7 s, a gather of 40; 3006: wood without drops; 3009: no template.
    building(3001, "respoint", "name = \"金矿\", param = 11, enemyDesc = \"山中金矿\"");
    // Shares template 11 with 3001, so holding both doubles the yield that the estimate starts
    // from.
    building(3002, "respoint", "name = \"金矿\", param = 11");
    building(3006, "respoint", "name = \"林场\", param = 14, enemyDesc = \"林间伐木场\"");
    building(3009, "respoint", "name = \"废矿\", param = 99");
    // One coin every 7 s is 3600 / 7 = 514.28 an hour, a figure that shows whether the result is
    // floored.
    file("config/worldmap/respoint/11",
         "{id = 11, yieldType = 2, yield = 1, yieldPeriod = 7, dropList = {{type = 1, param = 2, amount = 40}}}");
    file("config/worldmap/respoint/14", "{id = 14, yieldType = 3, yield = 30, yieldPeriod = 60}");
  }
  // Holding a point takes two records: an occupation with state 1 and a respoint record. With
  // occupied false the point is known but not held, and the hint still offers the battle button.
  void held(double recordId, double buildId, bool occupied = true) {
    occupation(recordId, buildId, occupied ? 1 : 0);
    push("respoint", {{recordId, {{"buildId", core::Value(buildId)}}}});
  }
  // The end is given relative to now, so 0 means a cooldown ending at this very moment, which
  // counts as over.
  void cooldownIn(double seconds) {
    push("player", {{501, {{"playerId", core::Value(501)}, {"gatherCdTime", core::Value(now + seconds)}}}});
  }
  // The hint has separate description views for held and free points with the same label names, so
  // the flag must match the state or the labels of the other view are read.
  static engine::Node& desc(app::HintBase& h, bool isHeld) {
    auto& common = dynamic_cast<worldmap::HintCommonBuilding&>(h);
    return isHeld ? *common.descView : *common.descNotOccupyView;
  }
};

TEST_F(ResPointHint, StatesAsThePlayerSeesThem) {
  // The held amounts in the table are worked out from half an hour. If this constant changes, 257,
  // 295 and 591 must be worked out again.
  ASSERT_EQ(worldmap::LogicGlobalDef::BuildingCurrencyGatherTime, 1800);
  struct Case {
    const char* what;
    double id;
    int records;  // 0 none, 1 the point known, 2 it held, 3 it and 3002 held, 4 held without its respoint record
    double cdIn;  // seconds to the cooldown's end
    const char *perHour, *gather;
    bool cdRow;
    const char* visitTitle;  // "" when the visit button is hidden
    const char* error;
  } cases[] = {
      // floor(1 / 7 x 3600) = 514; 40 + floor(40 x 150 / 1000) = 46.
      {"not held, no record", 3001, 0, 0, "514", "46", false, "", nullptr},
      {"not held, known", 3001, 1, 0, "514", "46", false, "", nullptr},
      {"not held, no drops: yield currency and 0", 3006, 0, 0, "1800", "0", false, "", nullptr},
      // floor(1800 / 7) = 257, plus floor(257 x 0.15) = 38.
      {"held", 3001, 2, 0, "514", "295", false, "采集", nullptr},
      // Two held points: 257 + 257 = 514, + floor(77.1).
      {"held with another point", 3001, 3, 0, "514", "591", false, "采集", nullptr},
      {"held, cooling", 3001, 2, 65, "514", "295", true, "采集", nullptr},
      {"held, the cooldown ends now", 3001, 2, 0, "514", "295", false, "采集", nullptr},
      {"no template", 3009, 2, 0, "{1}", "{1}", true, "", "can't find respoint template 99"},
      {"held without a respoint record", 3001, 4, 65, "514", "{1}", true, "", "occupied respoint 3001 no data!!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the records of the row before, and with them what SetUp pushed. The player and home
    // buildings are therefore pushed again; without building 114 there would be no bonus and 46
    // would not come out.
    data().resetData();
    push("player", {{501, {{"playerId", core::Value(501)}}}});
    push("homebuilding", {{114, {{"tmplId", core::Value(114)}, {"level", core::Value(2)}}},
                          {201, {{"tmplId", core::Value(201)}, {"level", core::Value(0)}}}});
    if (c.records == 1) held(1, c.id, false);
    if (c.records == 2 || c.records == 3) held(1, c.id);
    // The yields are added before the bonus is floored: 514 + floor(77.1) = 591. Flooring for each
    // point would give 295 + 295 = 590.
    if (c.records == 3) held(2, 3002);
    if (c.records == 4) occupation(1, c.id, 1);
    cooldownIn(c.cdIn);
    // Cleared after the pushes, so that the error checks below see what opening the hint reports.
    testsupport::clearLog();
    auto& h = open(HintResPoint::kViewName, c.id);
    const bool isHeld = c.records >= 2;
    engine::Node& d = desc(h, isHeld);
    // An expected "{1}" is the placeholder of a label that was not filled in, as when template 99
    // is missing.
    EXPECT_EQ(textOf(d, "lbAmount"), c.perHour);
    if (c.records != 4) {
      EXPECT_EQ(textOf(d, "lbGatherAmount"), c.gather);
    }
    EXPECT_EQ(shown(d, "ndGatherCd"), c.cdRow);
    EXPECT_EQ(shown(h, "btnVisit"), isHeld);
    EXPECT_EQ(shown(h, "btnCombat"), !isHeld);
    // An empty title means no comparison. The row without a template has one too, although its
    // visit button is shown.
    if (*c.visitTitle) {
      EXPECT_EQ(titleOf(h, "btnVisit"), c.visitTitle);
    }
    if (c.records == 4) {
      EXPECT_NE(titleOf(h, "btnVisit"), "采集") << "keeps its layout title";
    }
    // Rows without an expected error must log none at all.
    if (c.error)
      EXPECT_TRUE(errorsContain(c.error));
    else
      EXPECT_TRUE(testsupport::takeErrors().empty());
    // Half a second of frames lets the hint go before the next row opens its own; h and d are not
    // to be used after this.
    app::HintBase::CloseHint();
    for (int i = 0; i < 10; ++i) engine::Director::instance().step(0.05f);
  }
}

TEST_F(ResPointHint, TheCooldownsEndRemovesItsRowAndShrinksTheFrame) {
  held(1, 3001);
  cooldownIn(10);
  auto& h = open(HintResPoint::kViewName, 3001);
  engine::Node& d = desc(h, true);
  for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  // A second of frames has passed but now has not moved, so the full ten seconds are still shown.
  EXPECT_EQ(textOf(d, "lbCdTime"), "00:00:10");
  engine::Node* holder = at(h, "nodeDesc");
  const float tall = holder->getContentSize().height;
  const float frame = h.m_panelHint->getContentSize().height;
  now += 10;
  for (int i = 0; i < 40; ++i) engine::Director::instance().step(0.05f);
  EXPECT_FALSE(shown(d, "ndGatherCd"));
  EXPECT_LT(holder->getContentSize().height, tall);
  // The frame loses exactly what the description lost: if the holder goes from 200 to 170, the
  // frame is 30 lower.
  EXPECT_FLOAT_EQ(h.m_panelHint->getContentSize().height, frame - (tall - holder->getContentSize().height));
  EXPECT_TRUE(shown(h, "btnVisit")) << "the visit button stays";
  EXPECT_EQ(textOf(d, "lbGatherAmount"), "295");
}

TEST_F(ResPointHint, AnOccupationWhileOpenShowsAtTheNextOpening) {
  auto& h = open(HintResPoint::kViewName, 3001);
  // Pushed after opening on purpose: the open hint keeps its battle button and free description
  // until it is closed and opened again.
  held(1, 3001);
  EXPECT_TRUE(shown(h, "btnCombat"));
  EXPECT_TRUE(shown(desc(h, false), "lbGatherAmount"));
  app::HintBase::CloseHint();
  for (int i = 0; i < 10; ++i) engine::Director::instance().step(0.05f);
  auto& again = open(HintResPoint::kViewName, 3001);
  EXPECT_TRUE(shown(again, "btnVisit"));
  click(again, "btnVisit");
  // Must stop here on failure, since the next lines index the first entry.
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "worldmap.ui.uiheroselect");
  EXPECT_EQ(views.opened[0].args.at(0), core::Value(3001));
}

TEST_F(ResPointHint, DataCallsItsSumsByName) {
  held(1, 3001);
  auto& h = open(HintResPoint::kViewName, 3001);
  EXPECT_EQ(h.invoke("CalculateComData", 2.0), core::Value(257));
  // 16 plus floor(16 x 150 / 1000) = 2 gives 18. The method is looked up by this string, so its
  // spelling has to match the hint's own name for it.
  EXPECT_EQ(h.invoke("CaculateIncrease", 2.0, 16.0), core::Value(18));
  EXPECT_EQ(h.member("buildId"), core::Value(3001)) << "the frame's members stay";
}

TEST_F(ResPointHint, Pictures) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::Director::instance().setFrameSize({1136, 640});
  held(1, 3001);
  cooldownIn(125);
  // One point held and cooling, one free, so both description views are drawn.
  for (auto [id, name] : {std::pair{3001.0, "hint_respoint_held.png"}, {3006.0, "hint_respoint_free.png"}}) {
    const core::Value a[] = {core::Value(id), core::Value()};
    auto v = app_->createView(HintResPoint::kViewName, core::Args(a, 2));
    auto& h = dynamic_cast<app::HintBase&>(*v);
    h.ShowHint({300, 320}, app::HintBase::RIGHT);
    for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
    // The same colour is given to the shot and to the checks, which tell drawn pixels from the
    // ground by it.
    const engine::render::Rgba ground{40, 70, 50, 255};
    const engine::render::Image shot = testsupport::shootPicture(made, name, ground);
    EXPECT_TRUE(testsupport::drawnOver(shot, *h.m_panelHint, 0.5, ground));
    // The test for 3001 repeats which point was held above; change both together.
    EXPECT_TRUE(testsupport::drawnOver(shot, *at(desc(h, id == 3001), "lbAmount"), 0.05, ground));
    app::HintBase::CloseHint();
    for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  }
}

}  // namespace
