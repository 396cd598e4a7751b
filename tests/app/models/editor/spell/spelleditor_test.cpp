// The spell editor: its target kinds, a new spell's values and
// parameter tables, and hand-typed fields kept.

#include <gtest/gtest.h>

#include "app/models/editor/spell/spelleditor.hpp"
#include "app/models/editor/spell/targettemplate.hpp"
#include "tests/app/models/editor/records_fixture.hpp"

namespace {

using namespace recordtest;

// Each display name is the kind's number, a colon and its label, in the order of the kinds. Kind 0
// takes no parameter and kind 1 only range.
TEST(SpellKinds, EveryTargetKindWithItsNameAndParameters) {
  EXPECT_EQ(editor::kindNumbers(editor::spell::TargetTemplates()), (std::vector<Value>{Value(0), Value(1)}));
  EXPECT_EQ(editor::spell::GetTemplateNames(), (std::vector<std::string>{"0:单个格子", "1:圆形范围"}));
  EXPECT_TRUE(names(editor::kindDefine(*editor::findKind(editor::spell::TargetTemplates(), Value(0)))).empty());
  EXPECT_EQ(names(editor::kindDefine(*editor::findKind(editor::spell::TargetTemplates(), Value(1)))),
            (std::vector<std::string>{"range"}));
}

// These tests register the spell models alone; the buff id in a new spell's list is compared as a
// plain number, with no buff looked up.
class SpellRecords : public RecordModels {
 protected:
  void registerModels() override { editor::spell::registerSpellModels(); }
};

TEST_F(SpellRecords, ANewSpellStrikesOneTileWithEffect1002) {
  auto& m = model<editor::spell::SpellEditor>();
  m.AddSpell();
  m.AddSpell();
  const Table& s = m.records.byId->get(1.0).asTable();
  EXPECT_EQ(s.get("name").textOr(""), "伤害魔法");
  EXPECT_TRUE(core::deepEqual(s.get("bufflist"), Value(Table::list({1002}))));
  EXPECT_EQ(s.get("target").asTable().get("type").asNumber(), 0);
  EXPECT_EQ(s.get("aistrategy").asTable().get("type").asNumber(), 1);
  const Table& other = m.records.byId->get(2.0).asTable();
  // Two new spells start with the same values, so comparing contents could not reveal a shared
  // table. The addresses must differ for target, strategy and buff list alike, or an edit to one
  // spell would change the other.
  EXPECT_NE(&s.get("target").asTable().get("params").asTable(), &other.get("target").asTable().get("params").asTable());
  EXPECT_NE(&s.get("aistrategy").asTable().get("params").asTable(),
            &other.get("aistrategy").asTable().get("params").asTable());
  EXPECT_NE(&s.get("bufflist").asTable(), &other.get("bufflist").asTable());
}

TEST_F(SpellRecords, HandTypedFieldsComeThroughSaveUnchanged) {
  // The record with id 9 has to be the fixture's first entry, since that is the one the helper
  // holds against the exported file.
  expectSavedUnchanged<editor::spell::SpellEditor>("spell", "spell/withstrategy", "spells", "9");
}

}  // namespace
