// The spell page: two pages, the target kinds listed with their names and
// stored as numbers, parameters of each spell's own, deletion through
// save.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/controls/common/serialize.hpp"
#include "app/models/editor/buff/buffeditor.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/spell/spelleditor.hpp"
#include "app/views/editor/spell/spelleditview.hpp"
#include "tests/app/views/editor/records_fixture.hpp"

namespace {

using namespace recordstest;
using editor::PropertySelect;
using editor::spell::SpellEditor;
// The spell page with the buff editor whose ids it offers.
class SpellPages : public RecordPages {
 protected:
  void registerPage() override {
    editor::buff::registerBuffModels();
    editor::spell::registerSpellModels();
    editor::spell::registerSpellViews();
  }
};

class SpellPage : public SpellPages {
 protected:
  // Both spells exist and spell 1 is selected before the page opens, so the "spell prop" panel has
  // a record to show at once. Spell 2 stays unselected, and the tests use it to see that edits
  // reach only the selected record.
  void SetUp() override {
    SpellPages::SetUp();
    model<SpellEditor>().AddSpell();
    model<SpellEditor>().AddSpell();
    model<SpellEditor>().ChangeSelSpell(Value(1));
    open("editor.spell.spelleditview");
    choose("spell prop");
  }
  // Reads through to the live record, so a call after an edit sees the new value. The ids follow
  // the order of adding: 1 and 2.
  Table& spell(double id) { return model<SpellEditor>().records.byId->get(id).asTable(); }
};

TEST_F(SpellPage, TwoPagesAndTheTargetKindsListedWithTheirNames) {
  EXPECT_EQ(text(shown(), "bufflist"), "1002");
  step(">>");
  EXPECT_EQ(switcher().m_sCurPage, "target");
  EXPECT_EQ(text(shown(), "type"), "0");
  // Kind 0 takes no parameters, so there are no parameter rows until another kind is chosen.
  EXPECT_TRUE(shown().m_tParamProps.empty());
  testsupport::tapMiddle(*static_cast<PropertySelect*>(shown().m_tProps.at("type"))->menuLabel);
  editor::SelectPopup* chooser = popup<editor::SelectPopup>();
  ASSERT_NE(chooser, nullptr);
  // The chooser shows "number:name", while the field and the record hold the number alone:
  // "1:圆形范围" is stored as 1.
  EXPECT_EQ(chooser->texts(), (std::vector<std::string>{"0:单个格子", "1:圆形范围"}));
  // The choice goes straight to the field's callback instead of through a tap on a row, so the
  // popup is closed by hand afterwards.
  static_cast<PropertySelect*>(shown().m_tProps.at("type"))->onChosen(Value(1));
  chooser->close();
  EXPECT_EQ(spell(1).get("target").asTable().get("type").asNumber(), 1) << "the bare number";
  EXPECT_EQ(text(shown(), "type"), "1");
  // Choosing a kind rebuilds the parameter rows from that kind; kind 1 has the single parameter
  // "range".
  ASSERT_EQ(paramNames(shown()), (std::vector<std::string>{"range"}));
  type(*shown().m_tParamProps[0], "2");
  EXPECT_EQ(spell(1).get("target").asTable().get("params").asTable().get("range").asNumber(), 2);
  // Spell 2 keeps an empty params table and kind 0, which would not hold if the two records shared
  // one target table.
  EXPECT_TRUE(spell(2).get("target").asTable().get("params").asTable().empty());
  EXPECT_EQ(spell(2).get("target").asTable().get("type").asNumber(), 0);
  // With two pages the steps wrap round: ">>" on the last page, "target", leads to "property", and
  // "<<" from there leads back to "target".
  step(">>");
  EXPECT_EQ(switcher().m_sCurPage, "property");
  step("<<");
  EXPECT_EQ(switcher().m_sCurPage, "target");
}

TEST_F(SpellPage, ADeletedSpellIsGoneFromTheNextSave) {
  choose("spell");
  // Rows count from 0, so cell 1 is the row of spell 2. The save then writes one file per
  // remaining spell, named by its id, which leaves "1".
  testsupport::tapMiddle(*list().cellAt(1)->del);
  press("save");
  EXPECT_EQ(editortest::filesIn(work + "export/res/config/spells/"), (std::vector<std::string>{"1"}));
}

using SpellPicture = PictureOf<SpellPages>;

// The picture fixture builds on SpellPages and not on SpellPage, so the spell, the selection and
// the panel are set up here again.
TEST_F(SpellPicture, TheSpellTargetChooser) {
  model<editor::spell::SpellEditor>().AddSpell();
  model<editor::spell::SpellEditor>().ChangeSelSpell(Value(1));
  open("editor.spell.spelleditview");
  choose("spell prop");
  step(">>");
  testsupport::tapMiddle(*static_cast<editor::PropertySelect*>(shown().m_tProps.at("type"))->menuLabel);
  editor::SelectPopup* chooser = popup<editor::SelectPopup>();
  ASSERT_NE(chooser, nullptr);
  const engine::render::Image shot = testsupport::shootPicture(screen_, "editor_spell_chooser.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *chooser->table()));
}

}  // namespace
