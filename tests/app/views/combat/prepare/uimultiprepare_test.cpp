// The several-team preparation: slots from the teams by position, the one
// reason that bars entering and its priority, the war variants, btDel,
// dragging between slots and the held soldier's tooltip, filling an empty
// slot, the comparison, and the order the battle manager uploads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/views/combat/prepare/uimultiprepare.hpp"
#include "app/views/combat/prepare/uiteamselect.hpp"
#include "engine/ui/button.hpp"
#include "tests/app/views/combat/prepare/prepare_fixture.hpp"
#include "tests/support/node_boxes.hpp"

namespace {

using combatprepare::UIMultiPrepare;
using preparetest::enemyTeam;
namespace tag = native::MSG_TAG;

// The stacks drawn in the dialog's slots, own and enemy, that show.
void shownCells(engine::Node& n, std::vector<soldier::UITeamSoldier*>& out) {
  // A hidden node ends the search for everything below it, so a cell whose own flag is on is still
  // left out when its slot is hidden.
  if (!n.isVisible()) return;
  if (auto* cell = dynamic_cast<soldier::UITeamSoldier*>(&n)) out.push_back(cell);
  for (auto& c : n.getChildren()) shownCells(*c, out);
}

class MultiPrepare : public preparetest::PrepareFixture {
 protected:
  // An own stack against two enemy teams: the stacks that show.
  std::vector<soldier::UITeamSoldier*> openWithStacks() {
    // Gives one own cell and two for each enemy team that is drawn. The list is empty when the
    // dialog did not open, so callers check its size before they loop over it.
    ownRow(1, 1101, 1, 1);
    team(11, 1, 320);
    std::vector<soldier::UITeamSoldier*> cells;
    if (UIMultiPrepare* v = openByBattle({1201, 1202})) shownCells(*v, cells);
    return cells;
  }
  // Opened by the battle manager against enemies of those ids.
  UIMultiPrepare* openByBattle(std::vector<double> ids = {1201, 1202, 1203}) {
    // The enemies go into the table first, because the manager asks for them by id once the
    // message has arrived. The result is null when no dialog opened.
    for (double id : ids) preparetest::BattleTeamsStandIn::enemies[id] = enemyTeam(100, {100, 50});
    start(ids);
    return dialog<UIMultiPrepare>();
  }
  // Opened as a war variant (or not), with a recording enter function.
  UIMultiPrepare& openDirect(bool war, std::vector<core::Value> enemies = {}) {
    // Stands in for the battle manager: each call notes how many teams were handed over, so a test
    // sees both that entering happened and with how many.
    core::Value onEnter(core::function([this](core::Args a) {
      entered.push_back(preparetest::rec::listOf(core::arg(a, 0)).size());
      return core::Value();
    }));
    // The war flag is the last argument and is nil, not false, for the plain dialog. The enemy
    // list is empty by default, which also switches the comparison off.
    auto& v =
        make<UIMultiPrepare>(UIMultiPrepare::kViewName,
                             {core::Value(core::Ref<core::HostObject>(scene_.get())), combatprepare::listValue({}),
                              combatprepare::listValue(enemies), combatprepare::listValue({}), onEnter, core::Value(),
                              war ? core::Value(true) : core::Value()});
    frames(30);
    return v;
  }
  static engine::Vec2 middle(const engine::Rect& r) {
    return {r.minX() + r.size.width / 2, r.minY() + r.size.height / 2};
  }

 public:
  // A point on the first soldier cell of slot i, in the space of ndRoot.
  engine::Vec2 onSoldier(UIMultiPrepare& v, int slot) {
    // The touch methods take points in the space of ndRoot, so the middle of the cell's touch node
    // goes through world space to get there. The slot must hold a team with a stack that is drawn,
    // since the cell is used without a check.
    engine::Node* holder = at(*at(*v.slotNode(slot), "teamNode", 1), "nodeSoldier", 1);
    soldier::UITeamSoldier* cell = nullptr;
    for (auto& c : holder->getChildren())
      if ((cell = dynamic_cast<soldier::UITeamSoldier*>(c.get()))) break;
    engine::Node* area = cell->GetTouchNode();
    const engine::Size s = area->getContentSize();
    return at(v, "ndRoot")->convertToNodeSpace(area->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  // Moves first straight up or down to half the height and then to the goal. When both points are
  // the same, the finger stays where it is, which is a plain hold. The frames at the end let the
  // drop play out.
  void drag(UIMultiPrepare& v, engine::Vec2 from, engine::Vec2 to) {
    v.touchBegan(from);
    v.touchMoved({from.x, (from.y + to.y) / 2});
    v.touchMoved(to);
    v.touchEnded(to);
    frames(12);
  }
  // One entry for each call of the enter function, holding the number of teams it was given.
  std::vector<std::size_t> entered;
};

// The reasons are 1 for a team without soldiers, 2 for a busy team and 3 for fewer than two teams.
// Busy wins over empty: with status 0x101 the low byte is 1, so team 11 is busy, and the dialog
// gives 2 although team 12 has no soldiers. A war variant lets the busy team through.
TEST_F(MultiPrepare, OneReasonByPriorityAndTheWarVariants) {
  struct Case {
    const char* name;
    std::function<void(MultiPrepare&)> arrange;
    bool war;
    int reason;
  } cases[] = {
      {"one team", [](MultiPrepare& f) { f.team(11, 1, 10); }, false, 3},
      {"two usable teams", [](MultiPrepare& f) { f.team(11, 1, 10), f.team(12, 2, 10); }, false, 0},
      {"a team without soldiers", [](MultiPrepare& f) { f.team(11, 1, 10), f.team(12, 2, 0), f.team(13, 3, 5); }, false,
       1},
      {"busy outranks empty stacks",
       [](MultiPrepare& f) { f.team(11, 1, 10, 0x101), f.team(12, 2, 0), f.team(13, 3, 5); }, false, 2},
      {"the war variants take busy teams", [](MultiPrepare& f) { f.team(11, 1, 10, 1), f.team(12, 2, 10); }, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows of one case would still be there in the next, so the whole world is built anew
    // before each.
    TearDown();
    SetUp();
    c.arrange(*this);
    UIMultiPrepare& v = openDirect(c.war);
    EXPECT_EQ(v.barReason(), c.reason);
    // Just the label of the reason in force shows, and none at all for 0.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(visible(at(v, "lbGray", i)), i == c.reason) << i;
    auto* combat = dynamic_cast<engine::ui::Button*>(at(v, "btnCombat"));
    EXPECT_EQ(combat->isEnabled(), c.reason == 0);
    EXPECT_EQ(app::ColorUtil::isGray(*combat), c.reason != 0);
    EXPECT_EQ(visible(at(v, "lbClone")), c.war);
    // The cost is shown only where entering is open, and not at all in a war variant.
    EXPECT_EQ(visible(at(v, "nodeCost")), c.reason == 0 && !c.war);
  }
}

TEST_F(MultiPrepare, BtDelLiftsABusyBarAndTheFirstThreeByPosAreSlotted) {
  // By position the teams are 12, 11, 14, 13. The first three take the slots, and 13 is left for
  // the picker.
  team(11, 2, 10, 1);
  team(12, 1, 10);
  team(13, 4, 10);
  team(14, 3, 10);
  UIMultiPrepare& v = openDirect(false);
  EXPECT_EQ(v.selList()[1], 12);
  EXPECT_EQ(v.selList()[2], 11);
  EXPECT_EQ(v.selList()[3], 14);
  EXPECT_EQ(v.barReason(), 2);
  EXPECT_TRUE(visible(at(*v.slotNode(2), "lyDisableReason", 2)));
  // Face 2 of ndHaveTeam is the filled slot and face 1 the empty one. Taking out the busy team
  // leaves 12 and 14, and two teams are enough to enter.
  tap(at(*at(*v.slotNode(2), "ndHaveTeam", 2), "btDel"));
  EXPECT_FALSE(v.selList()[2]);
  EXPECT_EQ(v.barReason(), 0);
  EXPECT_TRUE(visible(at(*v.slotNode(2), "ndHaveTeam", 1)));
  // The empty slot takes the one idle team left out, through the picker.
  v.touchBegan(middle(v.slotRect(2)));
  // A touch that ends without moving is a tap, and on an empty slot it opens the picker.
  v.touchEnded(middle(v.slotRect(2)));
  frames(30);
  combatprepare::UITeamSelect* picker = nullptr;
  for (auto& c : v.getChildren())
    if ((picker = dynamic_cast<combatprepare::UITeamSelect*>(c.get()))) break;
  ASSERT_NE(picker, nullptr);
  // Team 11 is free of its slot again but still busy, so it is not offered, and 12 and 14 are
  // slotted already.
  ASSERT_EQ(picker->cards().size(), 1u);
  picker->pick(13);
  EXPECT_EQ(v.selList()[2], 13);
  v.enter();
  // The three slotted teams reach the enter function in a single call.
  EXPECT_EQ(entered, std::vector<std::size_t>{3});
}

TEST_F(MultiPrepare, AHeldSoldierOpensItsTooltipUnlessDroppedOnAnotherSlot) {
  team(11, 1, 10);
  team(12, 2, 20);
  UIMultiPrepare& v = openDirect(false);
  struct Case {
    const char* name;
    std::function<engine::Vec2(MultiPrepare&, UIMultiPrepare&)> to;
    std::size_t hints;
    double slot1;
  } cases[] = {
      {"released on its slot", [](MultiPrepare& f, UIMultiPrepare& w) { return f.onSoldier(w, 1); }, 1, 11},
      {"released outside every slot",
       [](MultiPrepare&, UIMultiPrepare&) {
         return engine::Vec2{500, 40};
       },
       1, 11},
      {"released on another slot", [](MultiPrepare&, UIMultiPrepare& w) { return middle(w.slotRect(2)); }, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    views.hints.clear();
    // The cases share one dialog and a swap carries over to the next, so the result is compared
    // with what slot 1 held just before.
    const double before = *v.selList()[1];
    drag(v, onSoldier(v, 1), c.to(*this, v));
    EXPECT_EQ(views.hints.size(), c.hints);
    // The slot1 value of a case says whether the team stays, 11, or trades places, 12. With only
    // two teams a trade means the other one: slot 1 goes from 11 to 12.
    EXPECT_EQ(*v.selList()[1], c.slot1 == 11 ? before : (before == 11 ? 12 : 11));
    // No slot may stay marked as the target once the finger is up, wherever it was released.
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(visible(at(*v.slotNode(i), "imgSel"))) << i;
  }
}

TEST_F(MultiPrepare, NoEnemiesNoComparison) {
  team(11, 1, 10);
  team(12, 2, 10);
  UIMultiPrepare& v = openDirect(false);
  EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(at(v, "btnContrast"))->isEnabled());
  EXPECT_FALSE(visible(at(*at(v, "rightNode", 1), "heroHead")));
  // One enemy is enough to make the comparison available.
  UIMultiPrepare& w = openDirect(false, {enemyTeam(10, {5})});
  EXPECT_TRUE(dynamic_cast<engine::ui::Button*>(at(w, "btnContrast"))->isEnabled());
}

TEST_F(MultiPrepare, EachLevelTagStandsClearOfItsIconWithTheSubLevelRightAfterIt) {
  const std::vector<soldier::UITeamSoldier*> cells = openWithStacks();
  ASSERT_GE(cells.size(), 3u) << "an own stack and two enemy stacks";
  int subLevels = 0;
  for (soldier::UITeamSoldier* cell : cells) {
    // The helper's result tells which cells have a sub level, so they are counted while the
    // placing is checked.
    if (testsupport::levelTagClear(*at(*cell, "bgContainer")->getChildByName("iconBg"), *at(*cell, "labelLevel"),
                                   at(*cell, "lbSubLevel")))
      ++subLevels;
  }
  // With no such cell the rule for the sub level would not have been tried at all.
  EXPECT_GT(subLevels, 0) << "the enemy's level 2 is tagged 5 + 2";
}

// The talent match badge sits on the icon's corner, its skill icon inside
// it, and keeps off the level tag above.
TEST_F(MultiPrepare, TheTalentBadgeKeepsOffTheLevelTag) {
  const std::vector<soldier::UITeamSoldier*> cells = openWithStacks();
  ASSERT_FALSE(cells.empty());
  for (soldier::UITeamSoldier* cell : cells) {
    engine::Node* badge = at(*cell, "imgSkillMatch");
    // The badge is switched on by hand with an icon of its own, so the placing is tested whether
    // or not the hero's talent matches the stack.
    badge->setVisible(true);
    app::PortraitUtil::SetIcon(at(*cell, "ndSkillIcon"), core::Value("skill/30011b"));
  }
  // The new icons need a frame before their boxes can be measured.
  frames(2);
  for (soldier::UITeamSoldier* cell : cells) {
    engine::Node* badge = at(*cell, "imgSkillMatch");
    const engine::Rect icon = testsupport::drawnBox(*at(*cell, "ndSkillIcon"));
    // An icon that failed to load would have an empty box, and the check that it lies inside the
    // badge would prove nothing.
    ASSERT_GT(icon.size.width, 0) << "the skill icon drew nothing";
    EXPECT_TRUE(testsupport::insideWithMargin(icon, testsupport::worldBox(*badge)));
    // The badge's box is taken with all its children, so a skill icon reaching out of it would
    // count as well.
    EXPECT_TRUE(testsupport::apart(badge->getCascadeBoundingBox(), testsupport::worldBox(*at(*cell, "labelLevel"))));
  }
}

TEST_F(MultiPrepare, SlotOneDraggedToTheEmptyThirdGoesUpLast) {
  team(11, 1, 10);
  team(12, 2, 20);
  UIMultiPrepare* v = openByBattle();
  ASSERT_NE(v, nullptr);
  // The third slot is empty, so team 11 simply moves there and leaves slot 1 empty, with no trade.
  drag(*v, middle(v->slotRect(1)), middle(v->slotRect(3)));
  EXPECT_FALSE(v->selList()[1]);
  EXPECT_EQ(v->selList()[3], 11);
  EXPECT_EQ(v->slotNode(3)->getPosition(), at(*v, "leftNode", 1)->getPosition());
  // Drops what opening the battle put on the wire, so that only the messages of the tap are looked
  // at.
  clearTrace();
  tap(at(*v, "btnCombat"));
  const std::vector<std::string> up = sent(tag::Combat_TeamInfo);
  ASSERT_EQ(up.size(), 1u);
  // The upload follows the slots and passes over the empty first one: two teams, 12 from slot 2
  // and then 11 from slot 3.
  EXPECT_TRUE(up[0].starts_with("211[2,12,")) << up[0];
  EXPECT_NE(up[0].find(",11,"), std::string::npos);
  auto* combat = dynamic_cast<engine::ui::Button*>(at(*v, "btnCombat"));
  ASSERT_NE(combat, nullptr);
  EXPECT_FALSE(combat->isEnabled()) << "held while the teams upload";
  // An answer with a text under the same tag is the server's refusal, and the player must be able
  // to try again.
  wire.serverSends(tag::Combat_TeamInfo, "队伍已出征");
  EXPECT_TRUE(combat->isEnabled()) << "a refusal gives it back";
}

TEST_F(MultiPrepare, ClosingGivesUpWithoutEnteringAScene) {
  team(11, 1, 10);
  team(12, 2, 20);
  UIMultiPrepare* v = openByBattle();
  ASSERT_NE(v, nullptr);
  clearTrace();
  tap(at(*v, "btClose"));
  // The server is told once that the battle is over, no teams go up, and the manager lets go of
  // its field.
  EXPECT_EQ(sent(tag::Combat_End).size(), 1u);
  EXPECT_TRUE(sent(tag::Combat_TeamInfo).empty());
  EXPECT_FALSE(battles().field);
}

TEST_F(MultiPrepare, TheTutorialFindsTheDialogByItsViewName) {
  team(11, 1, 10);
  UIMultiPrepare* v = openByBattle();
  ASSERT_NE(v, nullptr);
  // The name is set when the view is opened, and a lookup by name depends on this exact string.
  EXPECT_EQ(v->getName(), "combat.uimultiprepare");
}

}  // namespace
