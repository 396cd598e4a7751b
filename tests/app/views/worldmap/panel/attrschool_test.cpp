// The attribute school's window over the sample map: what stops it unseen,
// its bonus cells and their row, the building's picture with and without a
// skeleton and mirrored, the training request with its reply, a refusal and
// the server's general error; its picture.

#include <gtest/gtest.h>

#include <string>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/views/worldmap/panel/uiattrschool.hpp"
#include "engine/render/scene_renderer.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/worldmap/panel/panel_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using worldmap::UIAttrSchool;
using worldmaptest::shippedText;

// Each case writes its files first, then enters the map and opens the window of a building whose
// param names a school template. The window turns that template into bonus cells and a sentence of
// what is learnt, and a tap on btLearn sends a request with the building's id. The cases then play
// the server through wire and read the outcome from toasts and closed(). Calling sent() hands over
// the requests so far and empties the list, so each check sees what came after the last call.
class SchoolPanelTest : public paneltest::PanelFixture {
 protected:
  void school(const std::string& fields) {
    file(std::string(hero::HeroManager::kAttrSchoolFolder) + "1", "{" + fields + "}");
  }
  // Entering at this spot brings the building into view, which its picture depends on. The
  // requests made on entering are dropped by sent(). This open() hides the fixture's template of
  // the same name, so other calls must write PanelFixture::open.
  UIAttrSchool& open() {
    enterAt(3400, 1700);
    sent();
    return PanelFixture::open<UIAttrSchool>(UIAttrSchool::kViewName, 1090001);
  }
  // The building's picture drawn with a skeleton folder of its name.
  void animatedPicture() {
    // Borrows the files of another skeleton under this building's folder. Call it before open(),
    // as the picture is built while opening.
    for (const char* part : {"skeleton.json", "skeleton.atlas", "skeleton.png"})
      file(std::string("worldmap/building/attrschool/") + part,
           shippedText(std::string("skeleton/ui/capture/") + part));
  }
  void mirrored() {
    std::string map = shippedText("worldmap/tiledmap/1.json");
    const std::string at = "\"1090001\":{";
    // Puts the flag right behind the opening brace, giving "1090001":{"isFlip":1, and then the old
    // fields. If the map text no longer contains the key in this form, find() returns npos and
    // replace() throws, so the case fails instead of testing an unmirrored building.
    map.replace(map.find(at), at.size(), at + "\"isFlip\":1,");
    file("worldmap/tiledmap/1.json", map);
  }
};

TEST_F(SchoolPanelTest, WhatStopsItUnseen) {
  school("attack = 10");
  building(1099002, "monster");
  enterAt(3400, 1700);
  const struct {
    const char* name;
    double id;
    const char* error;
  } cases[] = {
      {"no building template", 1099999, "can't find building template 1099999"},
      {"another kind", 1099002, "building template 1099002 not attrschool"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::clearLog();
    UIAttrSchool& p = PanelFixture::open<UIAttrSchool>(UIAttrSchool::kViewName, c.id);
    EXPECT_FALSE(p.opened());
    EXPECT_TRUE(errorsContain(c.error));
  }
  // Building 1090001 and its school are valid, so the missing scene is the one thing left to stop
  // the window. The pointer is cleared because the scene has been taken down.
  scene_->removeFromParent();
  scene_ = nullptr;
  UIAttrSchool& p = PanelFixture::open<UIAttrSchool>(UIAttrSchool::kViewName, 1090001);
  EXPECT_FALSE(p.opened()) << "no map scene";
  EXPECT_TRUE(testsupport::loggedInfo("can't find map scene"));
}

TEST_F(SchoolPanelTest, BonusCells) {
  const struct {
    const char* name;
    const char* fields;
    std::vector<std::string> texts;
    float scale;
    const char* learnt;
  } cases[] = {
      {"four",
       "attack = 10, defence = 5, magic = 3, soldiers = 20",
       {"攻击+10", "防御+5", "魔法+3", "带兵+20"},
       0.8f,
       "领主攻击+10,防御+5,魔法+3,带兵+20"},
      {"two, zero and absent left out",
       "attack = 0, defence = 7, soldiers = 2",
       {"防御+7", "带兵+2"},
       1,
       "领主防御+7,带兵+2"},
      {"none", "attack = 0", {}, 1, "领主"},
  };
  enterAt(3400, 1700);
  double id = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A school of its own each: the templates are cached.
    ++id;
    // The number links three things: for 101 the school file 101, the building 1090101 and its
    // param = 101.
    file(std::string(hero::HeroManager::kAttrSchoolFolder) + core::formatNumber(id), std::string("{") + c.fields + "}");
    building(1090000 + id, "attrschool", "param = " + core::formatNumber(id));
    UIAttrSchool& p = PanelFixture::open<UIAttrSchool>(UIAttrSchool::kViewName, 1090000 + id);
    ASSERT_TRUE(p.opened());
    engine::Node* row = at("ndAttrs");
    ASSERT_EQ(row->getChildren().size(), c.texts.size());
    // The formula gives x = 120, 200, 280 and 360 for four cells, and 40 and 120 for two. The row
    // is scaled to 0.8 for the four cells and left at 1 for two.
    const float n = static_cast<float>(c.texts.size());
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      engine::Node& cell = *row->getChildren()[i];
      EXPECT_EQ(textOf(at(cell, "lbDesc")), c.texts[i]);
      EXPECT_FLOAT_EQ(cell.getPosition().x, (n - 1) * 40 + static_cast<float>(i) * 80) << "as written";
    }
    EXPECT_FLOAT_EQ(row->getScaleX(), c.scale);
    EXPECT_EQ(p.learntText(), c.learnt);
    EXPECT_TRUE(at("ndBuildIcon")->getChildren().empty()) << "out of sight: no picture";
    // The window must be gone before the next round, because at() looks nodes up by name and could
    // find the old row.
    app::SecondaryView::CloseAll();
    frames(20);
  }
}

TEST_F(SchoolPanelTest, PictureWithoutASkeletonIsTheSpriteAlone) {
  school("attack = 10");
  open();
  // No skeleton files were written, so the sprite is the single child.
  ASSERT_EQ(at("ndBuildIcon")->getChildren().size(), 1u);
  EXPECT_FLOAT_EQ(at("ndBuildIcon")->getChildren()[0]->getScaleX(), 1);
}

TEST_F(SchoolPanelTest, AMirroredBuildingMirrorsTheSpriteNotTheSkeleton) {
  school("attack = 10");
  // Both changes to the files must come before open(), which enters the map and builds the
  // picture.
  animatedPicture();
  mirrored();
  open();
  const auto& shown = at("ndBuildIcon")->getChildren();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FLOAT_EQ(shown[0]->getScaleX(), -1);
  EXPECT_FLOAT_EQ(shown[1]->getScaleX(), 1);
  const engine::Size s = shown[0]->getContentSize();
  // The skeleton is moved back by half the sprite's size: for a sprite of 200 x 100 it stands at
  // (-100, -50). The content size does not take in the scale, so mirroring leaves the sign alone.
  EXPECT_FLOAT_EQ(shown[1]->getPosition().x, -s.width / 2);
  EXPECT_FLOAT_EQ(shown[1]->getPosition().y, -s.height / 2);
}

TEST_F(SchoolPanelTest, TrainingClosesAndToastsWhatWasLearnt) {
  school("attack = 10, magic = 4");
  open();
  tap("btLearn");
  // Reading the list also empties it, so the check after the second tap sees that tap alone.
  EXPECT_EQ(sent(), (std::vector<std::string>{"314[1090001]"}));
  tap("btLearn");
  EXPECT_TRUE(sent().empty()) << "one request while awaited";
  // An empty text is success and toasts with true; any text from the server, as in the refusal
  // case, is a refusal and toasts with false.
  wire.serverSends(native::MSG_TAG::Building_AttrSchoolCombat, "");
  frames(20);
  EXPECT_TRUE(closed());
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"领主攻击+10,魔法+4", true}));
}

TEST_F(SchoolPanelTest, ARefusalClosesAndToastsTheServersText) {
  school("attack = 10");
  open();
  tap("btLearn");
  wire.serverSends(native::MSG_TAG::Building_AttrSchoolCombat, "已经特训过了");
  frames(20);
  EXPECT_TRUE(closed());
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"已经特训过了", false}));
}

TEST_F(SchoolPanelTest, TheGeneralErrorKeepsItOpenAndAReplyAfterClosingShowsNothing) {
  school("attack = 10");
  open();
  tap("btLearn");
  sent();
  // Ends the wait without a reply, so the window neither closes nor toasts, and the button works
  // again.
  app::MessageDelegate::UnWaitMsg(native::MSG_TAG::Building_AttrSchoolCombat);  // as MsgError does
  frames(20);
  EXPECT_FALSE(closed());
  EXPECT_TRUE(toasts.shown.empty());
  tap("btLearn");
  EXPECT_EQ(sent(), (std::vector<std::string>{"314[1090001]"})) << "may be tapped again";
  // Closed while the second request is still awaited, so the reply below reaches a window that is
  // gone.
  tap("btClose");
  frames(20);
  EXPECT_TRUE(closed());
  wire.serverSends(native::MSG_TAG::Building_AttrSchoolCombat, "");
  EXPECT_TRUE(toasts.shown.empty());
}

TEST_F(SchoolPanelTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  school("attack = 10, defence = 5, magic = 3, soldiers = 20");
  open();
  // Waits for the loads first, or the shot could be taken before the building's picture is there.
  loadsDone();
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "map_attrschool.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *at("ndBuildIcon")));
}

}  // namespace
