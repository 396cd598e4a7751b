// The soldier editor: its field list, a new soldier's twelve fields, the
// resource id a record read without one takes, and hand-typed fields kept.

#include <gtest/gtest.h>

#include "app/models/editor/skill/skilleditor.hpp"
#include "app/models/editor/soldier/soldiereditor.hpp"
#include "tests/app/models/editor/records_fixture.hpp"

namespace {

using namespace recordtest;
using editor::soldier::SoldierEditor;

class SoldierRecords : public RecordModels {
 protected:
  // The skill models are needed as well, because the soldier's skills field asks the skill editor
  // for the ids it offers.
  void registerModels() override {
    editor::skill::registerSkillModels();
    editor::soldier::registerSoldierModels();
  }
};

TEST_F(SoldierRecords, TheFieldListInOrderWithSkillsOfferingTheSkillEditorsIds) {
  const Value& define = SoldierEditor::TemplateDefine();
  EXPECT_EQ(names(define), (std::vector<std::string>{"tmplid", "name", "desc", "type", "resid", "rank", "isfly",
                                                     "attack", "defence", "speed", "hp", "skills"}));
  // Fields are taken by their place, counted from 1: isfly is the seventh and skills the twelfth.
  // A field put in before them shifts these numbers as well as the list of names above.
  const Table& isfly = define.asTable().get(7.0).asTable();
  EXPECT_EQ(isfly.get("type").textOr(""), "boolean");
  const Table& skills = define.asTable().get(12.0).asTable();
  EXPECT_EQ(skills.get("type").textOr(""), "array");
  EXPECT_EQ(skills.get("elementtype").textOr(""), "number");
  theApp();
  auto& skillsModel = model<editor::skill::SkillEditor>();
  // The definition was fetched before any skill existed. The same function gives an empty list now
  // and both ids after the two adds, so it must look them up at each call and not keep a list from
  // when the definition was made.
  EXPECT_TRUE(skills.get("listfunc").asCallable().invoke().asTable().empty());
  skillsModel.AddSkill();
  skillsModel.AddSkill();
  EXPECT_TRUE(core::deepEqual(skills.get("listfunc").asCallable().invoke(), Value(Table::list({1, 2}))))
      << "the ids as they are at the call";
}

TEST_F(SoldierRecords, ANewSoldierHoldsTheTwelveFieldsWithItsIdAsResource) {
  auto& m = model<SoldierEditor>();
  m.AddSoldier();
  m.AddSoldier();
  // The second soldier is the one compared, because its id 2 differs from the fixed 1 of rank and
  // type. With the first, a resid that was always 1 would pass too.
  const Value s = m.records.byId->get(2.0);
  const Value expected = app::Serialize::unserialize(
      "{attack=10, defence=5, desc=\"拿刀和盾的骷髅\", hp=10, isfly=false, name=\"刀盾骷髅\", rank=1, resid=2, "
      "skills={}, speed=5, tmplid=2, type=1}");
  EXPECT_TRUE(core::deepEqual(s, expected));
  EXPECT_NE(&s.asTable().get("skills").asTable(), &m.records.byId->get(1.0).asTable().get("skills").asTable());
}

TEST_F(SoldierRecords, ARecordReadWithoutResourceTakesItsIdOthersKeepTheirs) {
  // The master has to be written before the model is first taken, as the records are read from it
  // at loading.
  editortest::writeFile(work + "EditorConfig/soldier/config", fixture("soldier/handtyped"));
  auto& m = model<SoldierEditor>();
  // This is checked before Save, so the resource id must have been filled in on reading and not
  // while writing. The second record, 21, has a resid of 1 and must keep it.
  EXPECT_EQ(m.records.byId->get(20.0).asTable().get("resid").asNumber(), 20) << "in memory at loading";
  m.Save();
  const Value saved = master("soldier");
  EXPECT_EQ(saved.asTable().get(1.0).asTable().get("resid").asNumber(), 20);
  EXPECT_EQ(saved.asTable().get(2.0).asTable().get("resid").asNumber(), 1);
  EXPECT_EQ(exported("soldiers", "20").asTable().get("resid").asNumber(), 20);
  EXPECT_EQ(exported("soldiers", "21").asTable().get("resid").asNumber(), 1);
  // The fields the list does not name come through unchanged.
  Value read = app::Serialize::unserialize(fixture("soldier/handtyped")).asTable().get(1.0);
  // The expected record is the fixture's first entry with only resid added, so any other field
  // that loading or saving drops or changes shows up in the two comparisons.
  read.asTable().set("resid", 20);
  EXPECT_TRUE(core::deepEqual(exported("soldiers", "20"), read));
  EXPECT_TRUE(core::deepEqual(saved.asTable().get(1.0), read));
}

}  // namespace
