// The training ground's window over the sample map: what stops it unseen,
// the stages' states and the first scroll offset by progress, the reward
// grid, the rows' height animation under an injected process clock, locked
// rows, the portraits, and the battle button with its reply; its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/views/worldmap/panel/uibrush.hpp"
#include "app/views/worldmap/panel/uibrushnode.hpp"
#include "engine/clock.hpp"
#include "engine/render/scene_renderer.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/worldmap/panel/panel_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

using worldmap::UIBrush;
using worldmap::UIBrushNode;
using worldmaptest::shippedText;

// Builds a list literal with n entries whose amounts count up from 100, so rewards(2) holds
// amounts 100 and 101. With n at 0 it gives an empty list, which is how stage 4 comes to have no
// rewards.
std::string rewards(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "{type = 1, param = 2, amount = " + std::to_string(100 + i) + "}, ";
  return "{" + out + "}";
}

// Puts six stages under the training ground 1080001 and drives row movement from the clock member.
// A test sets the progress first, opens the window, then changes clock and runs frames to move
// rows by a known distance.
class BrushPanelTest : public paneltest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // Six stages written out of id order; stage 3 has seven rewards, stage 4 none.
    const int drops[] = {2, 6, 7, 0, 1, 3};
    std::string stages;
    // The counter runs down from 6, so the file lists the highest stage first and the window has
    // to sort. For i = 3 the entry is key 13 with id 3, monster 11013, level 15 and seven rewards,
    // since drops is read at i - 1.
    for (int i = 6; i >= 1; --i)
      stages += "[" + std::to_string(10 + i) + "] = {id = " + std::to_string(i) +
                ", monsterId = " + std::to_string(11010 + i) + ", enemyDesc = \"第" + std::to_string(i) +
                "关\", level = " + std::to_string(i * 5) + ", dropList = " + rewards(drops[i - 1]) + "}, ";
    file("config/worldmap/brush/1", "{" + stages + "}");
    // Stages 1 to 5 lead to hero 101 (a head skeleton "knight"); stage 6's monster is missing.
    for (int i = 1; i <= 5; ++i)
      file("config/worldmap/monster/" + std::to_string(11010 + i),
           "{id = " + std::to_string(11010 + i) + ", level = 1, team1 = 5001, team2 = 5002, team3 = 0}");
    // The two teams lead to different heroes, 5001 to the archer and 5002 to the knight, so a
    // portrait shows which team was picked. Every monster also has team3 = 0, an empty slot after
    // the last real team.
    file("config/combatteam/5001", "{tmplid = 5001, hero = {tmplId = 102}, soldiers = {}}");
    file("config/combatteam/5002", "{tmplid = 5002, hero = {tmplId = 101}, soldiers = {}}");
    file("config/heros/101", "{tmplid = 101, icon = \"knight\", quality = 3, name = \"骑士\"}");
    file("config/heros/102", "{tmplid = 102, icon = \"archer\", quality = 1, name = \"弓手\"}");
    // The knight's head skeleton is filled with the shipped files of soldier 1; the tests look at
    // the path, not at the drawing.
    for (const char* part : {"skeleton.json", "skeleton.atlas", "skeleton.png"})
      file(std::string("skeleton/herohead/knight/") + part, shippedText(std::string("skeleton/soldier/1/") + part));
    // The function reads this fixture's own clock through the captured pointer, so it must be
    // taken out again before the fixture is destroyed.
    engine::setProcessClock([this] { return clock; });
  }
  // The base closes the open windows first, while the injected clock can still be read; after that
  // the clock is reset so that no later test calls into a dead fixture.
  void TearDown() override {
    PanelFixture::TearDown();
    engine::setProcessClock({});
  }
  // Writes the training ground's player record, where passLv is the last stage passed. Called
  // before open, it decides which stage starts expanded and where the list is scrolled.
  void progress(double passLv) {
    push("brush", {{1, {{"buildId", core::Value(1080001)}, {"passLv", core::Value(passLv)}}}});
  }
  // Enters the map, then throws away the messages sent on the way in, so that a later sent()
  // returns just what the window asked for. It hides the base's template of the same name, hence
  // the qualified call.
  UIBrush& open() {
    enterAt(3500, 1200);
    sent();
    return PanelFixture::open<UIBrush>(UIBrush::kViewName, 1080001);
  }
  // Reads a number from a stage's state, with -1 for a field that holds no number, a value no
  // check here expects.
  static double field(const core::Value& state, const char* name) { return state.asTable().get(name).numberOr(-1); }
  // The row drawn for a stage index, when it is in sight.
  UIBrushNode* row(UIBrush& p, int index) {
    // Cells are reused, so a cell in sight may be hidden or carry no state yet; such cells are
    // passed over and the match goes by the index in the state. A stage scrolled out of sight
    // gives null, and tests look the row up again after the list has moved.
    for (const auto& cell : p.list()->getCellsInSight()) {
      auto* c = dynamic_cast<app::ListCell*>(cell.get());
      auto* r = c ? dynamic_cast<UIBrushNode*>(c->cellView()) : nullptr;
      if (r && r->isVisible() && r->state().isTable() && field(r->state(), "index") == index) return r;
    }
    return nullptr;
  }
  // Takes the height from the stage's state instead of the drawn node, so it also works for a row
  // out of sight. The index counts from 1, the vector from 0.
  float rowHeight(UIBrush& p, int index) {
    return static_cast<float>(field(p.stages()[static_cast<std::size_t>(index - 1)], "curContentH"));
  }
  // Runs frames without moving clock, so the rows travel just as far as the time a test added
  // beforehand.
  void settle() { frames(3); }

  // In seconds. It stands still unless a test adds to it.
  double clock = 100;
};

TEST_F(BrushPanelTest, WhatStopsItUnseen) {
  // A building of the right kind whose param names brush template 77, for which no file is
  // written; this reaches the last of the three checks.
  building(1089001, "brush", "param = 77");
  enterAt(3500, 1200);
  const struct {
    const char* name;
    double id;
    const char* error;
  } cases[] = {
      {"no building template", 1089999, "can't find building template 1089999"},
      {"another kind", 1070001, "building template 1070001 not brush"},
      {"no training ground template", 1089001, "can't find brush template 77"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so an error left by the case before cannot satisfy the next one.
    testsupport::clearLog();
    // The base's open is called directly because the map was entered once, above the loop. The
    // view object exists even when the window refuses to open, which is why opened() can be asked.
    UIBrush& p = PanelFixture::open<UIBrush>(UIBrush::kViewName, c.id);
    EXPECT_FALSE(p.opened());
    EXPECT_TRUE(errorsContain(c.error));
  }
}

// The stage equal to the progress starts expanded, and stages up to one past it are open, capped
// at the sixth. Progress 3 expands stage 3 and opens 1 to 4; progress 9 matches no stage, so
// nothing is expanded but all six are open. Without a record just stage 1 is open and nothing is
// expanded.
TEST_F(BrushPanelTest, StagesByProgress) {
  const struct {
    const char* name;
    double progress;  // -1: no record
    int expanded;     // 0: none
    int lastOpen;
    bool atTop, atBottom;
  } cases[] = {
      {"no record", -1, 0, 1, true, false},
      {"progress equal to the stages", 6, 6, 6, false, true},
      {"progress above the stages", 9, 0, 6, false, true},
      {"a middle progress", 3, 3, 4, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.progress >= 0)
      progress(c.progress);
    else
      data().DeletePlayerData("brush", 1);
    UIBrush& p = open();
    ASSERT_TRUE(p.opened());
    ASSERT_EQ(p.stages().size(), 6u);
    for (int i = 1; i <= 6; ++i) {
      // Index and id must both equal i although the file lists the stages backwards.
      const core::Value& s = p.stages()[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(field(s, "index"), i);
      EXPECT_EQ(app::recordField(s.asTable().get("stage"), "id"), core::Value(i)) << "ascending id";
      EXPECT_EQ(field(s, "style"), i == c.expanded ? 1 : 0) << i;
    }
    settle();
    app::HugeListView& list = *p.list();
    const float y = list.getContentOffset().y;
    // The container's least offset shows the top of the list and its greatest shows the bottom.
    if (c.atTop) {
      EXPECT_FLOAT_EQ(y, list.minContainerOffset().y);
    }
    if (c.atBottom) {
      EXPECT_FLOAT_EQ(y, list.maxContainerOffset().y);
    }
    for (int i = 1; i <= 6; ++i)
      if (UIBrushNode* r = row(p, i)) {
        EXPECT_EQ(r->locked(), i > c.lastOpen) << i;
        EXPECT_EQ(r->state().asTable().get("canSpread").truthy(), i <= c.lastOpen) << i;
        EXPECT_EQ(shownIn(*r, "noStyle"), i > c.lastOpen) << i;
      }
    // Stage 3 is expanded with two lines of rewards, so the first four rows measure 130 + 130 +
    // 335 + 130 = 725.
    if (c.progress == 3) {
      // Rows down to stage 4 are taller than the list: stage 4 is the lowest row in sight.
      UIBrushNode* next = row(p, 4);
      ASSERT_NE(next, nullptr);
      const engine::Rect box = testsupport::worldBox(*at(*next, "lyBrush"));
      const engine::Rect area = testsupport::worldBox(list);
      EXPECT_NEAR(box.origin.y, area.origin.y, 1) << "its bottom at the list's bottom";
      EXPECT_EQ(row(p, 5), nullptr);
    }
    // The next case enters the map again through open, so the window is closed, given frames to
    // leave, and the old scene taken down first.
    app::SecondaryView::CloseAll();
    frames(20);
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

// At progress 6 every stage is open and stage 6 is the expanded one, so the three rows tried here
// start closed and one touch expands each. A closed row is 130 high, expanding adds 130 with one
// line of six rewards, and each line more or less changes that by 75.
TEST_F(BrushPanelTest, RewardGrid) {
  progress(6);
  UIBrush& p = open();
  settle();
  // Stage 3: seven rewards, two lines; stage 2: six, one line; stage 4: none.
  const struct {
    int index;
    std::size_t cells;
    float expanded;
  } cases[] = {{3, 7, 130 + 130 + 75}, {2, 6, 130 + 130}, {4, 0, 130 + 130 - 75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // Starts at the bottom of the list and walks up 200 at a time, held at the top, until the
    // wanted row comes into sight.
    p.list()->setContentOffset({0, p.list()->maxContainerOffset().y});
    for (int step = 0; step < 12 && !row(p, c.index); ++step) {
      const auto y = p.list()->getContentOffset().y - 200;
      p.list()->setContentOffset({0, std::max(y, p.list()->minContainerOffset().y)});
    }
    UIBrushNode* r = row(p, c.index);
    ASSERT_NE(r, nullptr);
    r->onTouch();
    // Two seconds at 500 a second is 1000, far beyond the 205 that the tallest row has to grow, so
    // the move is surely over.
    clock += 2;
    settle();
    r = row(p, c.index);
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(rowHeight(p, c.index), c.expanded);
    ASSERT_EQ(r->dropCells().size(), c.cells);
    // Seven rewards are the case that wraps: the seventh starts a second line while the sixth ends
    // the first, five steps of 75 to the right of the first cell.
    if (c.cells == 7) {
      const engine::Vec2 first = r->dropCells()[0]->getPosition();
      const engine::Vec2 seventh = r->dropCells()[6]->getPosition();
      const engine::Vec2 sixth = r->dropCells()[5]->getPosition();
      engine::Node* slot = app::nodebits::bound(*r, "ndDropPos", 1);
      ASSERT_NE(slot, nullptr);
      EXPECT_FLOAT_EQ(seventh.x, slot->getPosition().x) << "alone at the left of the lower line";
      EXPECT_FLOAT_EQ(seventh.y, slot->getPosition().y) << "the lower line at the designed slot";
      EXPECT_FLOAT_EQ(first.y, seventh.y + 75) << "the first line at the top";
      EXPECT_FLOAT_EQ(sixth.x, first.x + 5 * 75);
    }
  }
}

// Stage 2 is open but closed up at 130, and has six rewards, so its target is 260. The taps fall
// while the height is between the two, which shows that the move restarts from the current height
// and not from either end.
TEST_F(BrushPanelTest, ATapMidMoveTurnsBackFromWhereItIs) {
  progress(1);
  UIBrush& p = open();
  settle();
  EXPECT_FLOAT_EQ(rowHeight(p, 1), 260) << "drawn first at its target";
  UIBrushNode* r = row(p, 2);
  ASSERT_NE(r, nullptr);
  // A tap on the row's name reaches the list.
  testsupport::tapMiddle(*at(*r, "brushName"));
  // The style switches at the tap itself; the height follows as the clock advances.
  EXPECT_EQ(field(p.stages()[1], "style"), 1);
  EXPECT_TRUE(shownIn(*row(p, 2), "hideStyle"));
  clock += 0.1;
  settle();
  EXPECT_FLOAT_EQ(rowHeight(p, 2), 130 + 50) << "500 a second";
  row(p, 2)->onTouch();
  EXPECT_EQ(field(p.stages()[1], "style"), 0);
  // 0.06 s at 500 a second takes 30 off the 180 reached so far.
  clock += 0.06;
  settle();
  EXPECT_FLOAT_EQ(rowHeight(p, 2), 180 - 30) << "back from where it was";
  // A whole second would carry the row 500 further down; it stops at the closed height of 130.
  clock += 1;
  settle();
  EXPECT_FLOAT_EQ(rowHeight(p, 2), 130);
  // Once no row is moving the list must stop asking to be measured again.
  EXPECT_FALSE(p.list()->isDirty);
  // Measured again each frame, the list keeps where it was scrolled to.
  const float top = testsupport::worldBox(*at(*row(p, 1), "lyBrush")).maxY();
  row(p, 2)->onTouch();
  clock += 1;
  settle();
  EXPECT_FLOAT_EQ(rowHeight(p, 2), 260);
  // Row 1 lies above the growing row, so its top edge shows whether the scroll position was kept.
  EXPECT_FLOAT_EQ(testsupport::worldBox(*at(*row(p, 1), "lyBrush")).maxY(), top);
}

// Progress 1 opens stages 1 and 2, which makes row 3 the first locked one.
TEST_F(BrushPanelTest, LockedRowsAndTheBattleButton) {
  progress(1);
  UIBrush& p = open();
  settle();
  UIBrushNode* locked = row(p, 3);
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(locked->locked());
  EXPECT_FALSE(shownIn(*locked, "lyBrushDrop"));
  EXPECT_TRUE(app::ColorUtil::isGray(*at(*locked, "lyGray")));
  locked->onTouch();
  EXPECT_EQ(field(p.stages()[2], "style"), 0) << "a locked row does not expand";
  // The battle button asks even for a locked stage and never expands the row.
  testsupport::tapMiddle(*at(*locked, "btBrush"));
  // The request carries the building's id and the stage. Reading it also empties the trace, so the
  // check after the next tap sees that tap alone.
  EXPECT_EQ(sent(), (std::vector<std::string>{"351[1080001,3]"}));
  EXPECT_EQ(field(p.stages()[2], "style"), 0);
  testsupport::tapMiddle(*at(*row(p, 2), "btBrush"));
  // The first request is still waiting for its reply, so the tap on stage 2 is swallowed although
  // that stage is open.
  EXPECT_TRUE(sent().empty()) << "two taps, one request";
  EXPECT_EQ(field(p.stages()[1], "style"), 0);
  // The reply has an empty body; the window must close on its arrival alone.
  wire.serverSends(native::MSG_TAG::Building_BrushCombat, "");
  frames(20);
  EXPECT_TRUE(closed()) << "the reply closes the panel without being read";
}

// Ending the wait without a reply leaves the window open. Afterwards the window is closed by hand
// and the reply comes late, which must find nothing left to do; panel_ still holds the view, so
// closed() can be asked.
TEST_F(BrushPanelTest, TheGeneralErrorKeepsItOpen) {
  progress(1);
  UIBrush& p = open();
  settle();
  testsupport::tapMiddle(*at(*row(p, 1), "btBrush"));
  EXPECT_EQ(sent(), (std::vector<std::string>{"351[1080001,1]"}));
  app::MessageDelegate::UnWaitMsg(native::MSG_TAG::Building_BrushCombat);  // as MsgError does
  frames(20);
  EXPECT_FALSE(closed());
  app::SecondaryView::CloseAll();
  frames(20);
  wire.serverSends(native::MSG_TAG::Building_BrushCombat, "");
  EXPECT_TRUE(closed());
}

// Stage 2 leads to monster 11012, whose teams are 5001, 5002 and 0. Taking the first team would
// show the archer, and taking the third would find no team.
TEST_F(BrushPanelTest, PortraitsFromTheLastTeamOfTheStagesMonster) {
  progress(1);
  UIBrush& p = open();
  settle();
  // The last team above 0 is 5002, hero 101 with the knight's head skeleton.
  UIBrushNode* open = row(p, 2);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(app::PortraitUtil::SkeletonPath(at(*open, "heroIcon")),
            std::optional<std::string>("skeleton/herohead/knight"));
  // Stage 3 has the same teams as stage 2, so the still icon comes from the lock and not from
  // another hero.
  UIBrushNode* locked = row(p, 3);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(app::PortraitUtil::SkeletonPath(at(*locked, "heroIcon")), std::nullopt) << "a locked stage: still icon";
  EXPECT_EQ(app::PortraitUtil::PortraitName(at(*locked, "heroIcon")),
            std::optional<std::string>("icon/head/knight.png"));
  // A reused row drawn for an open stage plays the skeleton again.
  locked->onUpdate(p.stages()[1], 1);
  EXPECT_EQ(app::PortraitUtil::SkeletonPath(at(*locked, "heroIcon")),
            std::optional<std::string>("skeleton/herohead/knight"));
}

TEST_F(BrushPanelTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  // A machine that cannot make a GL context skips the picture instead of failing.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  progress(3);
  UIBrush& p = open();
  loadsDone();
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "map_brush.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *p.list()));
}

}  // namespace
