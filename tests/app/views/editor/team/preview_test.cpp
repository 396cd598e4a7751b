// The start-position preview: its seventeen tiles where the table puts
// them, the selected tile, figures for stacks with a soldier, taps that
// select, drags that move or exchange, drops that change nothing, touches
// it does not take, a cancelled touch, and the figures of a team chosen
// before the page opened.

#include <gtest/gtest.h>

#include <cmath>

#include "packages/resource/res.hpp"
#include "tests/app/views/editor/team/team_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using namespace teamtest;

// Compares each axis on its own with a tolerance of 0.01, since the tile positions are computed
// floats and need not be equal to the last bit.
bool near(engine::Vec2 a, engine::Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

TEST_F(TeamPages, TilesStandInStartPositionOrderWhereTheBattleGridPutsThem) {
  open("editor.team.teameditview");
  EXPECT_EQ(preview().getPosition(), (engine::Vec2{480, 320}));
  EXPECT_EQ(preview().getScaleX(), 0.5f);
  EXPECT_EQ(preview().getScaleY(), 0.5f);
  const struct {
    int pos;
    // The centre is in the preview's own space and onPage follows from its place and scale. For
    // position 1, x is 480 + 0.5 * -594 = 183 and y is 320 + 0.5 * 177 = 408.5.
    engine::Vec2 centre, onPage;
  } cases[] = {{1, {-594, 177}, {183, 408.5f}},
               {2, {-594, -60}, {183, 290}},
               {3, {-678.87f, 58.5f}, {140.56f, 349.25f}},
               {7, {-594, -297}, {183, 171.5f}},
               {9, {-509.13f, -178.5f}, {225.44f, 230.75f}},
               {14, {-424.26f, 414}, {267.87f, 527}},
               {17, {-339.39f, 295.5f}, {310.31f, 467.75f}}};
  // Tiles of one column stand 237 apart, and the next column is 84.87 to the side and shifted by
  // half a tile, 118.5. So position 3 lies at y 177 - 118.5 = 58.5.
  for (const auto& c : cases) {
    EXPECT_TRUE(near(preview().tile(c.pos)->pos, c.centre)) << c.pos;
    EXPECT_NEAR(centre(c.pos).x, c.onPage.x, 0.01) << c.pos;
    EXPECT_NEAR(centre(c.pos).y, c.onPage.y, 0.01) << c.pos;
  }
  // Positions count from 1 to 17; the numbers just outside that range give null instead of a
  // neighbouring tile.
  EXPECT_EQ(preview().tile(0), nullptr);
  EXPECT_EQ(preview().tile(18), nullptr);
}

TEST_F(TeamPages, NothingBlueAtStartThenTheChosenTeamsFirstPositionAndTapsSelectOneToFive) {
  useStackedMaster();
  open("editor.team.teameditview");
  EXPECT_TRUE(blue().empty());
  EXPECT_TRUE(figures().empty());
  teams().ChangeSelTeam(Value(12));
  // Choosing a team also selects position 1, although no figure stands there: selection and
  // figures are independent of each other.
  EXPECT_EQ(blue(), (std::vector<int>{1}));
  EXPECT_EQ(figures(), (std::vector<int>{2, 3, 12}));
  // Listening starts only after the team is chosen, so the notifications of that choice are not in
  // the counts below.
  hear();
  touches().tap(centre(3));
  EXPECT_EQ(blue(), (std::vector<int>{3}));
  EXPECT_EQ(take(), (Counts{{TAG::EDITOR_TEAM_POS_SELECT_CHANGE, 1}}));
  // Position 9 is a tile, but the model refuses it as a selection: the old one stays, nothing is
  // notified, and the touch still ends with touchIndex cleared.
  touches().tap(centre(9));
  EXPECT_EQ(blue(), (std::vector<int>{3})) << "the model takes 1 to 5";
  EXPECT_EQ(take(), Counts{});
  EXPECT_FALSE(preview().touchIndex);
}

TEST_F(TeamPages, ATouchLogsItsStepsAndThePreviewLoadsTheBattleSheet) {
  openOnStacked();
  EXPECT_TRUE(app::RES().hasRes(PreView::kSheet));
  // Clears what opening the page logged, so the first line collected below belongs to the drag.
  testsupport::clearLog();
  drag(centre(2), centre(9));
  std::vector<std::string> lines;
  for (const std::string& l : testsupport::infoLines())
    if (l.rfind("PreView", 0) == 0 || l == "select hex tile" || l.rfind("offset(", 0) == 0 ||
        l.rfind("touchIndex", 0) == 0)
      lines.push_back(l);
  // Five fixed lines open the touch and at least one more must end it. How many "onTouchMoved"
  // lines come between depends on the steps of the drag, so only the start and the last line are
  // compared.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{"PreView onTouchBegan", "select hex tile", "offset(2, 0)", "touchIndex:2.0",
                                      "PreView onTouchMoved"}));
  EXPECT_EQ(lines.back(), "PreView onTouchEnded");
}

TEST_F(TeamPages, TouchesOffTheHexesOrWithoutATeamAreNotTaken) {
  useStackedMaster();
  open("editor.team.teameditview");
  // Sends a touch straight to the preview and tells whether it was taken. A taken touch is also
  // ended, so that its state does not carry over into the next probe.
  auto taken = [&](engine::Vec2 inPreview) {
    engine::Touch t;
    t.location = t.start = t.previous = screen(inPreview);
    const bool took = preview().onTouchBegan(t);
    if (took) preview().onTouchEnded(t);
    return took;
  };
  // The same point is refused here and taken once team 12 is chosen, so the lack of a team is the
  // only reason for the refusal.
  EXPECT_FALSE(taken(preview().tile(1)->pos)) << "no team";
  teams().ChangeSelTeam(Value(12));
  EXPECT_TRUE(taken(preview().tile(1)->pos));
  EXPECT_FALSE(taken({0, 0})) << "the middle of the page, off the seventeen";
  EXPECT_FALSE(taken({-254.52f, -60})) << "column 2 of row 2: a grid hex that is no start position";
  // At the height of position 1 but far left of the leftmost column, whose centre is at x -678.87.
  EXPECT_FALSE(taken({-1000, 177}));
  teams().DelTeam(12);
  EXPECT_FALSE(taken(preview().tile(1)->pos)) << "the selected team deleted";
}

TEST_F(TeamPages, ADragMovesAStackToAFreePositionOrExchangesAndRedrawsThere) {
  openOnStacked();
  hear();
  drag(centre(2), centre(9));
  // The argument of initpos() is the stack's place in the list, not a position. Stack 1 started on
  // 2 and now stands on 9.
  EXPECT_EQ(initpos(1), Value(9));
  EXPECT_EQ(take(), (Counts{{TAG::EDITOR_TEAM_DATA_CHANGE, 1}}));
  EXPECT_EQ(figures(), (std::vector<int>{3, 9, 12}));
  EXPECT_TRUE(near(figureAt(9), preview().tile(9)->pos));
  // Position 3 is held by stack 2, so the two change places: stack 1 goes from 9 to 3 and stack 2
  // from 3 to 9. The set of figures stays {3, 9, 12}, so only the initpos values show the
  // exchange.
  drag(centre(9), centre(3));
  EXPECT_EQ(initpos(1), Value(3));
  EXPECT_EQ(initpos(2), Value(9));
  EXPECT_EQ(figures(), (std::vector<int>{3, 9, 12}));
  EXPECT_TRUE(near(figureAt(3), preview().tile(3)->pos));
  EXPECT_TRUE(near(figureAt(9), preview().tile(9)->pos));
  EXPECT_FALSE(preview().touchIndex);
  EXPECT_FALSE(preview().isDraging);
}

TEST_F(TeamPages, ADropOffThePositionsOrOnItsOwnTileChangesNothingAndTheFigureReturns) {
  openOnStacked();
  hear();
  // One drop on the preview's middle where no position lies, one left of all tiles, and one 10
  // units off the centre of position 2, which is still the stack's own tile.
  const engine::Vec2 drops[] = {screen({0, 0}), screen({-1000, 0}), centre(2) + engine::Vec2{10, 10}};
  for (const engine::Vec2 to : drops) {
    // The touch is sent phase by phase instead of through drag(), because the checks in the middle
    // need the finger still down.
    touches().touchesBegan({{0, centre(2)}});
    touches().touchesMoved({{0, to}});
    EXPECT_TRUE(preview().isDraging);
    EXPECT_FALSE(near(figureAt(2), preview().tile(2)->pos)) << "the figure follows the finger";
    touches().touchesEnded({{0, to}});
    EXPECT_EQ(initpos(1), Value(2));
    EXPECT_TRUE(near(figureAt(2), preview().tile(2)->pos));
    EXPECT_FALSE(preview().touchIndex);
  }
  // Taken once after the loop, so it covers all three drops: none of them may notify anything.
  EXPECT_EQ(take(), Counts{});
  EXPECT_EQ(blue(), (std::vector<int>{1})) << "a drag selects nothing";
}

TEST_F(TeamPages, ACancelledTouchPutsTheFigureBackAndChangesNothing) {
  openOnStacked();
  hear();
  touches().touchesBegan({{0, centre(3)}});
  // No stack stands on position 5, so a normal release there would have moved stack 2. That it
  // keeps 3 is therefore the work of the cancel.
  touches().touchesMoved({{0, centre(5)}});
  touches().touchesCancelled({{0, centre(5)}});
  EXPECT_EQ(initpos(2), Value(3));
  EXPECT_TRUE(near(figureAt(3), preview().tile(3)->pos));
  EXPECT_FALSE(preview().touchIndex);
  EXPECT_FALSE(preview().isDraging);
  EXPECT_EQ(take(), Counts{});
}

TEST_F(TeamPages, AStackWithoutSoldierHasNoFigureAndItsDragSelectsItsPosition) {
  openOnStacked();
  // The new stack lands on the selected position 4 as the fourth in the list, with no soldier id
  // yet, so the preview has nothing to draw for it.
  teams().ChangeSelPos(4);
  teams().AddSoldier();
  // Moves the selection away from 4, so that the drag below has a selection to change.
  teams().ChangeSelPos(1);
  EXPECT_EQ(figures(), (std::vector<int>{2, 3, 12}));
  // Without a figure there is nothing to carry, so the touch counts as a tap on the tile where it
  // began: 4 is selected, not 1, and the stack stays.
  drag(centre(4), centre(1));
  EXPECT_EQ(teams().m_nSelPos, Value(4)) << "wherever the release";
  EXPECT_EQ(initpos(4), Value(4));
  // This writes to the record directly, past the editor. Choosing another position afterwards
  // gives the preview a notification before the figures are counted.
  stack(4).set("id", 0);
  teams().ChangeSelPos(5);
  EXPECT_EQ(figures(), (std::vector<int>{2, 3, 12})) << "id 0 is not drawn";
}

TEST_F(TeamPages, ASoldierChosenOnTheSoldierPanelAppearsAtOnce) {
  openOnStacked();
  choose("soldier");
  EXPECT_EQ(panel().typeName(), "SoldierProperty");
  // Position 1 is selected and free, so "add" puts a stack there, but without an id it shows no
  // figure. Only the id chosen below makes position 1 appear in the list.
  press("add");
  EXPECT_EQ(figures(), (std::vector<int>{2, 3, 12}));
  auto& id = static_cast<editor::PropertySelect&>(*panel().m_tProps.at("id"));
  id.onChosen(Value(1));
  EXPECT_EQ(figures(), (std::vector<int>{1, 2, 3, 12}));
}

TEST_F(TeamPages, AChosenTeamsFiguresShowWhenThePageOpensAndOnesOffThePositionsNever) {
  openOnStacked();
  EXPECT_EQ(figures(), (std::vector<int>{2, 3, 12}));
  EXPECT_EQ(blue(), (std::vector<int>{1}));
  const combatview::SoldierSprite& figure = *preview().tile(12)->sprSoldier;
  EXPECT_EQ(figure.m_nStatus, combatview::SoldierSprite::SKELETON);
  // The figure is a child of the preview, so its position is in the same space as the tile centres
  // and can be compared with them directly.
  EXPECT_EQ(figure.getParent(), &preview());
  teams().ChangeSelTeam(Value(7));
  // Position 40 is beyond the seventeen tiles, so the stack is skipped. The figures of team 12
  // must also be gone after the switch.
  EXPECT_TRUE(figures().empty()) << "its one stack stands on 40";
  EXPECT_EQ(initpos(1), Value(40)) << "kept";
}

}  // namespace

namespace {

using TeamPicture = teamtest::PictureOf<TeamPages>;

// The team page on the stacked team with position 3 selected: figures on
// 2, 3 and 12, the "soldier" panel showing the stack on 3.
TEST_F(TeamPicture, TheTeamPageWithFiguresAndATileSelected) {
  openOnStacked();
  choose("soldier");
  // The tap comes after the panel is opened, so the picture also shows the panel following the new
  // selection to the stack on 3.
  touches().tap(centre(3));
  const engine::render::Image shot = testsupport::shootPicture(screen_, "editor_team_preview.png");
  for (int pos : {2, 3, 12}) EXPECT_TRUE(testsupport::drawnOver(shot, *preview().tile(pos)->sprSoldier)) << pos;
  EXPECT_TRUE(testsupport::drawnOver(shot, *panel().m_tProps.at("id")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *button(*scene_, "save")));
}

}  // namespace
