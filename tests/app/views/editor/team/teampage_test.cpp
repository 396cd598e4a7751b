// The team page: where its parts stand, the "prop" panel's hero and spell
// choices, the "soldier" panel's stack with "add", the tags each panel
// follows, and a deleted team's panels.

#include <gtest/gtest.h>

#include "tests/app/views/editor/team/team_fixture.hpp"

namespace {

using namespace teamtest;
using editor::PropertyMultySelect;
using editor::PropertySelect;

TEST_F(TeamPages, TheTabViewPreviewAndSaveStandWhereThePageSays) {
  open("editor.team.teameditview");
  EXPECT_EQ(tabs().getPosition(), (engine::Vec2{960, 0}));
  EXPECT_EQ(tabs().m_sCurPage, "team");
  EXPECT_EQ(teamTab().m_tTab.size(), 3u);
  engine::ui::Button* save = button(*scene_, "save");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->getPosition(), (engine::Vec2{480, 625}));
  // Two new teams get the ids 1 and 2, and the save writes each to a file named by its id.
  press("add");
  press("add");
  press("save");
  EXPECT_EQ(editortest::filesIn(work + "export/res/config/combatteam/"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(TeamPages, PropOffersTheHeroAndSpellEditorsIdsForTheChosenTeam) {
  model<editor::hero::HeroEditor>().AddHero();
  model<editor::hero::HeroEditor>().AddHero();
  model<editor::spell::SpellEditor>().AddSpell();
  open("editor.team.teameditview");
  // Adding a team does not select it, so both fields still read "nil" until ChangeSelTeam below.
  press("add");
  choose("prop");
  auto& hero = static_cast<PropertySelect&>(*panel().m_tProps.at("heroid"));
  auto& spells = static_cast<PropertyMultySelect&>(*panel().m_tProps.at("spells"));
  EXPECT_EQ(hero.getPosition(), (engine::Vec2{0, 580}));
  EXPECT_EQ(spells.getPosition(), (engine::Vec2{0, 550}));
  EXPECT_EQ(text(panel(), "heroid"), "nil") << "no team chosen";
  EXPECT_EQ(text(panel(), "spells"), "nil");
  teams().ChangeSelTeam(Value(1));
  // The choices come from the other editors' records: two heroes give {1, 2} and one spell gives
  // {1}.
  EXPECT_EQ(hero.list, (std::vector<Value>{1, 2}));
  EXPECT_EQ(spells.list, (std::vector<Value>{1}));
  // An empty spell list shows as empty text, unlike the "nil" shown when no team is selected.
  EXPECT_EQ(text(panel(), "spells"), "");
  hero.onChosen(Value(2));
  spells.onConfirmed({Value(1)});
  EXPECT_EQ(text(panel(), "heroid"), "2");
  press("save");
  // Both sides are parsed and compared as tables, so the order of keys and the spacing in the
  // saved file do not matter.
  EXPECT_TRUE(core::deepEqual(app::Serialize::unserialize(editortest::readAll(work + "export/res/config/combatteam/1")),
                              app::Serialize::unserialize("{heroid=2, soldiers={}, spells={1}, tmplid=1}")));
  teams().DelTeam(1);
  // The panel is chosen again after the deletion, so it has to build itself with a selected id
  // that no longer has a record.
  choose("prop");
  EXPECT_EQ(text(panel(), "heroid"), "nil") << "the selected team is gone";
  EXPECT_EQ(text(panel(), "spells"), "nil");
}

TEST_F(TeamPages, TheSoldierPanelShowsTheStackOnThePositionAndAddsOneThere) {
  // The soldier editor gets one soldier, id 1, while the stacks use 1, 2 and 3. The field below
  // therefore shows "2" although its list offers only 1: the stored id need not be among the
  // choices.
  model<editor::soldier::SoldierEditor>().AddSoldier();
  openOnStacked();
  choose("soldier");
  auto& id = static_cast<PropertySelect&>(*panel().m_tProps.at("id"));
  EXPECT_EQ(id.getPosition(), (engine::Vec2{0, 580}));
  EXPECT_EQ(panel().m_tProps.at("count")->getPosition(), (engine::Vec2{0, 550}));
  EXPECT_EQ(button(panel(), "add")->getPosition(), (engine::Vec2{160, 30}));
  EXPECT_EQ(text(panel(), "id"), "nil") << "nothing on position 1";
  hear();
  teams().ChangeSelPos(3);
  EXPECT_EQ(text(panel(), "id"), "2");
  EXPECT_EQ(text(panel(), "count"), "8");
  EXPECT_EQ(id.list, (std::vector<Value>{1})) << "the soldier editor's ids";
  // On an occupied position "add" changes nothing. The single count comes from ChangeSelPos(3)
  // above, and no data change is counted.
  press("add");
  EXPECT_EQ(take(), (Counts{{TAG::EDITOR_TEAM_POS_SELECT_CHANGE, 1}})) << "position 3 is taken";
  teams().ChangeSelPos(1);
  press("add");
  // Only the data tag is looked at, because ChangeSelPos(1) has notified as well. The new stack
  // has no id yet and starts with a count of 5.
  EXPECT_EQ(take()[TAG::EDITOR_TEAM_DATA_CHANGE], 1);
  EXPECT_EQ(text(panel(), "id"), "nil");
  EXPECT_EQ(text(panel(), "count"), "5");
  type(*panel().m_tProps.at("count"), "7");
  EXPECT_EQ(teams().GetCurSelectSoldier().asTable().get("count"), Value(7));
}

TEST_F(TeamPages, TheSoldierPanelFollowsPositionAndDataNotTheSelection) {
  openOnStacked();
  choose("soldier");
  teams().ChangeSelPos(2);
  EXPECT_EQ(text(panel(), "count"), "5");
  // Another team chosen from outside the list: the panel keeps its stack
  // until the position or the data changes.
  teams().AddTeam();
  // The added team follows the highest id, 12, so it is 13. It has no stacks.
  teams().ChangeSelTeam(Value(13));
  EXPECT_EQ(text(panel(), "count"), "5");
  // Choosing the team put the selection back on position 1, so choosing 2 is a change again. The
  // panel now reads team 13, finds no stack and shows "nil".
  teams().ChangeSelPos(2);
  EXPECT_EQ(text(panel(), "count"), "nil");
}

}  // namespace

namespace {

using namespace teamtest;

TEST_F(TeamPages, AListRowChoosesItsTeamAndItsIdFieldRefusesAnotherTeamsIdOrItsOwn) {
  useStackedMaster();
  open("editor.team.teameditview");
  editor::RecordCell* row = list().cellAt(0);
  ASSERT_NE(row, nullptr);
  for (const char* typed : {"7", "12", "x"}) {
    // Detaching the field commits what was typed. Team 7 exists, 12 is the row's own id and "x" is
    // no number, so each time the text goes back to "12".
    row->editID->setString(typed);
    row->onDetach();
    EXPECT_EQ(row->editID->getString(), "12") << typed;
  }
  // A touched row chooses the team and its first position.
  teams().m_nSelPos = Value(3);
  // The point is given in the row's own space, away from any assumption about where the list
  // stands on the screen. The selected position was set to 3 before, so the return to 1 is
  // visible.
  tap(row->convertToWorldSpace({30, 15}));
  EXPECT_EQ(teams().records.selId, Value(12));
  EXPECT_EQ(teams().m_nSelPos, Value(1));
  EXPECT_EQ(blue(), (std::vector<int>{1}));
  // No team has the id 20, so this time the commit is accepted and the record moves to the new id.
  row->editID->setString("20");
  row->onDetach();
  EXPECT_TRUE(teams().records.byId->has(20.0));
  teams().AddTeam();
  EXPECT_TRUE(teams().records.byId->has(21.0)) << "the next id follows the new one";
}

}  // namespace
