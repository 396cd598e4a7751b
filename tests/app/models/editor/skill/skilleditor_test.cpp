// The skill editor: its prerequisite and target kinds, a new skill's
// values and parameter tables, deletion through save, and hand-typed
// fields kept.

#include <gtest/gtest.h>

#include "app/models/editor/skill/prereqtemplate.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "app/models/editor/skill/targettemplate.hpp"
#include "tests/app/models/editor/records_fixture.hpp"

namespace {

using namespace recordtest;

// Prerequisite kinds count from 0 and target kinds from 1, so a number valid in one table may be
// unknown in the other. An unknown number must give null and not some default kind.
TEST(SkillKinds, PrerequisiteAndTargetKindsWithTheirParameters) {
  EXPECT_EQ(editor::kindNumbers(editor::skill::PreReqTemplates()), (std::vector<Value>{Value(0), Value(1)}));
  EXPECT_EQ(editor::kindNumbers(editor::skill::TargetTemplates()), (std::vector<Value>{Value(1), Value(2), Value(3)}));
  const struct {
    // The rows keep the addresses of the tables, so both functions have to go on returning
    // references to objects that outlive the loop.
    const editor::KindTemplates* templates;
    int kind;
    std::vector<std::string> params;
  } cases[] = {
      {&editor::skill::PreReqTemplates(), 0, {}},
      {&editor::skill::PreReqTemplates(), 1, {}},
      {&editor::skill::TargetTemplates(), 1, {}},
      {&editor::skill::TargetTemplates(), 2, {"enemynum", "range"}},
      {&editor::skill::TargetTemplates(), 3, {"enemynum"}},
  };
  for (const auto& c : cases) {
    const editor::KindTemplate* t = editor::findKind(*c.templates, Value(c.kind));
    ASSERT_NE(t, nullptr) << c.kind;
    EXPECT_EQ(names(editor::kindDefine(*t)), c.params) << c.kind;
  }
  EXPECT_EQ(editor::findKind(editor::skill::PreReqTemplates(), Value(2)), nullptr) << "not offered";
  EXPECT_EQ(editor::findKind(editor::skill::TargetTemplates(), Value(0)), nullptr) << "not offered";
}

class SkillRecords : public RecordModels {
 protected:
  void registerModels() override { editor::skill::registerSkillModels(); }
};

// Two skills are added so that the second can show whether they share any parameter table.
TEST_F(SkillRecords, ANewSkillHasTheTableValuesAndParametersOfItsOwn) {
  auto& m = model<editor::skill::SkillEditor>();
  m.AddSkill();
  m.AddSkill();
  const Table& s = m.records.byId->get(1.0).asTable();
  EXPECT_EQ(s.get("id").asNumber(), 1);
  EXPECT_EQ(s.get("name").textOr(""), "近战普通攻击");
  EXPECT_EQ(s.get("hitanimate").textOr(""), "attack");
  EXPECT_EQ(s.get("hitdelay").asNumber(), 0.5);
  for (const char* absent : {"projectile", "range", "usage"}) EXPECT_FALSE(s.has(absent)) << absent;
  EXPECT_EQ(s.get("prereq").asTable().get("type").asNumber(), 1);
  EXPECT_EQ(s.get("target").asTable().get("type").asNumber(), 1);
  const Table& other = m.records.byId->get(2.0).asTable();
  // A table reached through a Value is shared, not copied, so this write changes the first skill
  // itself. Had both skills been given one params table, the second would now hold enemynum too.
  s.get("target").asTable().get("params").asTable().set("enemynum", 5);
  EXPECT_TRUE(other.get("target").asTable().get("params").asTable().empty());
  // Neither prerequisite has been written to, so their contents could not tell one shared table
  // from two; the addresses can.
  EXPECT_NE(&s.get("prereq").asTable().get("params").asTable(), &other.get("prereq").asTable().get("params").asTable());
  EXPECT_TRUE(s.get("bufflist").asTable().empty());
}

TEST_F(SkillRecords, ADeletedSkillLeavesNoMasterEntryAndNoFile) {
  auto& m = model<editor::skill::SkillEditor>();
  m.AddSkill();
  m.AddSkill();
  // The first save puts both skills on disk. Without it there would be no file of skill 1 for the
  // later save to remove.
  m.Save();
  m.call("DelSkill", std::vector<Value>{Value(1)});
  m.Save();
  EXPECT_EQ(master("skill").asTable().length(), 1u);
  // The master is a list by place, not by id, so skill 2 moves up to place 1. The export has one
  // file for each skill, named by its id.
  EXPECT_EQ(master("skill").asTable().get(1.0).asTable().get("id").asNumber(), 2);
  EXPECT_EQ(editortest::filesIn(work + "export/res/config/skills/"), (std::vector<std::string>{"2"}));
}

TEST_F(SkillRecords, HandTypedFieldsComeThroughSaveUnchanged) {
  // The helper compares the export file with the first entry of the fixture, so the record with id
  // 40 has to stay first in it.
  expectSavedUnchanged<editor::skill::SkillEditor>("skill", "skill/handtyped", "skills", "40");
}

}  // namespace
