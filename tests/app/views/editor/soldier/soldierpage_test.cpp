// The soldier page: its tab view, a new soldier's rows, the boolean row,
// the skill choices as they are at each binding, and the id row that
// renumbers through the model.

#include <gtest/gtest.h>

#include "app/controls/common/serialize.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "app/models/editor/soldier/soldiereditor.hpp"
#include "app/views/editor/soldier/soldiereditview.hpp"
#include "core/format.hpp"
#include "tests/app/views/editor/records_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using namespace recordstest;
using editor::MultiSelectPopup;
using editor::soldier::SoldierEditor;

// The order counts: the layout test walks these keys from top to bottom. The number counts too,
// since it is compared with the number of rows on the page.
const char* const kRows[] = {"tmplid", "name",   "desc",    "type",  "resid", "rank",
                             "isfly",  "attack", "defence", "speed", "hp",    "skills"};

class SoldierPage : public RecordPages {
 protected:
  // The skill models are needed because the "skills" row offers the skill editor's ids.
  void registerPage() override {
    editor::skill::registerSkillModels();
    editor::soldier::registerSoldierModels();
    editor::soldier::registerSoldierViews();
  }
  // Both casts are unchecked, so this may be called only while "prop" is the chosen tab. It reads
  // the current view on each call, so it stays right after the tab is chosen again.
  editor::FieldListPanel& panel() {
    return *static_cast<editor::FieldListPanel*>(static_cast<editor::soldier::SoldierTab&>(tabs()).m_curView);
  }
  SoldierEditor& soldiers() { return model<SoldierEditor>(); }
  // A new soldier 1, chosen, on "prop".
  void openOnNew() {
    open("editor.soldier.soldiereditview");
    press("add");
    // The soldier is selected before "prop" is chosen, so the panel binds to record 1 as it opens.
    soldiers().ChangeSelSoldier(Value(1));
    choose("prop");
  }
  // Finds the record by its current id, so after a renumbering the old number no longer leads to
  // it.
  Table& soldier(double id) { return soldiers().records.byId->get(id).asTable(); }
};

// No soldier has been added, so nothing is selected and each row has to fall back to nil.
TEST_F(SoldierPage, UntouchedPropShowsNilOnRowsFixedOneBelowTheOther) {
  open("editor.soldier.soldiereditview");
  EXPECT_EQ(tabs().getPosition(), (engine::Vec2{960, 0}));
  EXPECT_EQ(tabs().m_sCurPage, "soldier");
  choose("prop");
  float y = editor::FieldListPanel::kHeight;
  for (const char* key : kRows) {
    // The step is taken before the check, so the first row sits at kHeight - 30 and the twelfth at
    // kHeight - 360.
    y -= 30;
    EXPECT_EQ(text(panel(), key), "nil") << key;
    EXPECT_EQ(panel().m_tProps.at(key)->getPosition(), (engine::Vec2{0, y})) << key;
  }
  // Together with the lookups above, equal counts prove that the panel has no row beyond those
  // listed.
  EXPECT_EQ(panel().m_tProps.size(), std::size(kRows));
  EXPECT_TRUE(panel().m_tCustom.empty());
}

TEST_F(SoldierPage, ANewSoldierShowsItsValuesFalseForIsflyAndAnEmptySkillList) {
  openOnNew();
  const std::pair<const char*, const char*> shown[] = {{"tmplid", "1"},    {"name", "刀盾骷髅"}, {"resid", "1"},
                                                       {"isfly", "false"}, {"hp", "10"},         {"skills", ""}};
  for (const auto& [key, want] : shown) EXPECT_EQ(text(panel(), key), want) << key;
  // Rows stay in place across bindings.
  const engine::Vec2 before = panel().m_tProps.at("skills")->getPosition();
  // No soldier 9 exists, so the panel is left without a record. The isfly row then reads nil,
  // which keeps "no record" apart from a new soldier's stored false.
  soldiers().ChangeSelSoldier(Value(9));
  EXPECT_EQ(text(panel(), "isfly"), "nil");
  EXPECT_EQ(panel().m_tProps.at("skills")->getPosition(), before);
}

// The cases run in order on one record. The match is exact, so "True" stores false, and the second
// "true" shows that the field can turn back. The empty text comes last so that the save below
// meets a removed field.
TEST_F(SoldierPage, IsflyStoresTrueOnlyForTrueAndGoesWhenEmptied) {
  openOnNew();
  const struct {
    const char* typed;
    Value stored;
    const char* shown;
  } cases[] = {{"true", Value(true), "true"},
               {"yes", Value(false), "false"},
               {"True", Value(false), "false"},
               {"true", Value(true), "true"},
               {"", Value(), "nil"}};
  for (const auto& c : cases) {
    type(*panel().m_tProps.at("isfly"), c.typed);
    EXPECT_EQ(soldier(1).get("isfly"), c.stored) << c.typed;
    EXPECT_EQ(text(panel(), "isfly"), c.shown) << c.typed;
  }
  press("save");
  // An emptied isfly must be missing from the exported table, not written as false.
  EXPECT_FALSE(
      app::Serialize::unserialize(editortest::readAll(work + "export/res/config/soldiers/1")).asTable().has("isfly"));
}

TEST_F(SoldierPage, SkillsOfferTheSkillEditorsIdsAsAtBindingAndTwoChosenAreExported) {
  model<editor::skill::SkillEditor>().AddSkill();
  model<editor::skill::SkillEditor>().AddSkill();
  openOnNew();
  // Added after the panel was bound, so the open row must go on offering only 1 and 2.
  model<editor::skill::SkillEditor>().AddSkill();
  auto& row = static_cast<editor::PropertyMultySelect&>(*panel().m_tProps.at("skills"));
  EXPECT_EQ(row.list, (std::vector<Value>{1, 2})) << "skill 3 came after the binding";
  choose("prop");
  // The row is fetched afresh, because choosing the tab again may have replaced the one held in
  // `row`.
  auto& again = static_cast<editor::PropertyMultySelect&>(*panel().m_tProps.at("skills"));
  EXPECT_EQ(again.list, (std::vector<Value>{1, 2, 3})) << "the page opened again";
  testsupport::tapMiddle(*again.menuLabel);
  MultiSelectPopup* p = popup<MultiSelectPopup>();
  ASSERT_NE(p, nullptr);
  // Cell 2 holds id 3 and cell 0 holds id 1. Tapping them in this order must store {3, 1}: the
  // order of choice is kept, not sorted, and it survives the export.
  testsupport::tapMiddle(*p->table()->cellAtIndex(2));
  testsupport::tapMiddle(*p->table()->cellAtIndex(0));
  testsupport::tapMiddle(*p->confirm());
  EXPECT_TRUE(core::deepEqual(soldier(1).get("skills"), Value(Table::list({3, 1}))));
  EXPECT_EQ(text(panel(), "skills"), "3,1");
  press("save");
  EXPECT_TRUE(core::deepEqual(
      app::Serialize::unserialize(editortest::readAll(work + "export/res/config/soldiers/1")).asTable().get("skills"),
      Value(Table::list({3, 1}))));
}

// Each case starts from the id the last one left. "2" is refused because the other soldier has it,
// "abc" and the empty text because they give no id, and "1" changes nothing. "7" is free and moves
// the record, "2" is refused again from there, and "8" moves it on.
TEST_F(SoldierPage, TheIdRowRenumbersThroughTheModelAndRefusesWhatWouldLoseOrShareAnId) {
  open("editor.soldier.soldiereditview");
  press("add");
  press("add");
  soldiers().ChangeSelSoldier(Value(1));
  choose("prop");
  const struct {
    const char* typed;
    double id;  // the record's id after
  } cases[] = {{"2", 1}, {"abc", 1}, {"", 1}, {"1", 1}, {"7", 7}, {"2", 7}, {"8", 8}};
  for (const auto& c : cases) {
    type(*panel().m_tProps.at("tmplid"), c.typed);
    EXPECT_EQ(text(panel(), "tmplid"), core::formatNumber(c.id)) << c.typed;
    // The selection has to follow the new id. Were it left on the old number, the page would lose
    // its record after the first accepted change.
    const Value shown = soldiers().records.selected();
    ASSERT_TRUE(shown.isTable()) << c.typed << ": the page keeps its record";
    EXPECT_EQ(shown.asTable().get("tmplid").asNumber(), c.id) << c.typed;
    EXPECT_TRUE(soldiers().records.byId->has(c.id)) << c.typed;
    EXPECT_TRUE(soldiers().records.byId->has(2.0)) << "the other record keeps its id";
  }
  // Renumbering moves the record and does not copy it, so neither earlier id may remain.
  EXPECT_FALSE(soldiers().records.byId->has(1.0));
  EXPECT_FALSE(soldiers().records.byId->has(7.0));
  press("save");
  // The whole folder is compared, so a file left under 1 or 7 would fail the test.
  EXPECT_EQ(editortest::filesIn(work + "export/res/config/soldiers/"), (std::vector<std::string>{"2", "8"}));
}

}  // namespace

namespace {

using SoldierPicture = PictureOf<SoldierPage>;

// A new soldier on "prop": twelve rows down the page's right column.
TEST_F(SoldierPicture, ANewSoldiersRows) {
  openOnNew();
  const engine::render::Image shot = testsupport::shootPicture(screen_, "editor_soldier_prop.png");
  // Each row is looked up by key, so a missing row throws here and a row that is present but not
  // drawn is named in the failure.
  for (const char* key : kRows) EXPECT_TRUE(testsupport::drawnOver(shot, *panel().m_tProps.at(key))) << key;
}

}  // namespace
