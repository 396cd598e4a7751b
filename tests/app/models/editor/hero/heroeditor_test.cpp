// The hero editor: its field list and talent descriptor, a new hero's
// thirteen fields, the resource id a record read without one takes, and
// hand-typed fields (a group talent among them) kept.

#include <gtest/gtest.h>

#include "app/models/editor/hero/heroeditor.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "core/format.hpp"
#include "tests/app/models/editor/records_fixture.hpp"

namespace {

using namespace recordtest;
using editor::hero::HeroEditor;

// Runs the hero editor on a work folder of its own and compares its descriptor, its records and
// the files it writes with expected tables. The fixture registers the skill models along with the
// hero models because the talent choices are read from the skill editor's records. Descriptor
// tests take the static template as it is. Record tests go through model<HeroEditor>() and its
// byId table, then Save, and read back both the master and the export.
class HeroRecords : public RecordModels {
 protected:
  void registerModels() override {
    editor::skill::registerSkillModels();
    editor::hero::registerHeroModels();
  }
  // Positions count from 1: 4 is quality and 20 is talent. A field added ahead of either shifts
  // these numbers in the tests below.
  static const Table& descriptor(double i) { return HeroEditor::TemplateDefine().asTable().get(i).asTable(); }
};

TEST_F(HeroRecords, TheFieldListInOrderWithQualityAndTalent) {
  EXPECT_EQ(names(HeroEditor::TemplateDefine()),
            (std::vector<std::string>{"tmplid",   "name",     "resid",        "quality",      "initlv",
                                      "charisma", "mana",     "command",      "race",         "type",
                                      "icon",     "strength", "constitution", "intelligence", "leadership",
                                      "attack",   "defence",  "magic",        "soldiers",     "talent"}));
  const Table& quality = descriptor(4);
  EXPECT_TRUE(quality.get("issel").truthy());
  // list holds the stored values and showList their labels, paired by position, so 2 is shown as
  // "2:绿". A change to one needs the same change to the other.
  EXPECT_TRUE(core::deepEqual(quality.get("list"), Value(Table::list({1, 2, 3}))));
  EXPECT_TRUE(core::deepEqual(quality.get("showList"), Value(Table::list({"1:白", "2:绿", "3:蓝"}))));
  const Table& talent = descriptor(20);
  EXPECT_EQ(talent.get("type").textOr(""), "customAry");
  EXPECT_EQ(talent.get("minAmt").asNumber(), 0);
  EXPECT_EQ(talent.get("maxAmt").asNumber(), 3);
  EXPECT_EQ(names(talent.get("column")), (std::vector<std::string>{"skill", "star"}));
}

TEST_F(HeroRecords, TalentChoicesAreTheSkillEditorsRecordsAtEachCallAndStarsZeroToFive) {
  const Table& columns = descriptor(20).get("column").asTable();
  const Table& skill = columns.get(1.0).asTable();
  const Table& star = columns.get(2.0).asTable();
  EXPECT_EQ(skill.get("data").textOr(""), "id");
  EXPECT_EQ(star.get("data").textOr(""), "star");
  // The application is brought up before the callable runs. With no skill added yet the choices
  // are an empty table, not nil.
  theApp();
  EXPECT_TRUE(skill.get("showList").asCallable().invoke().asTable().empty()) << "the skill master is loaded empty";
  auto& skills = model<editor::skill::SkillEditor>();
  skills.AddSkill();
  skills.records.byId->get(1.0).asTable().set("desc", "砍");
  skills.AddSkill();
  // Setting nil removes the key, which gives the second skill no name for the "(2)" label below.
  skills.records.byId->get(2.0).asTable().set("name", Value());
  // The same callable as before is invoked again and now has to show the two new skills, so the
  // choices can not be fixed when the descriptor is built.
  const Value rows = skill.get("showList").asCallable().invoke();
  ASSERT_EQ(rows.asTable().length(), 2u);
  EXPECT_TRUE(core::deepEqual(rows.asTable().get(1.0),
                              app::Serialize::unserialize("{id=1, name=\"近战普通攻击\", type=0, desc=\"砍\"}")))
      << "id, name, type, quality and desc, the absent ones absent";
  const Value desc = skill.get("desc");
  EXPECT_EQ(desc.asCallable().invoke(rows.asTable().get(1.0)).textOr(""), "近战普通攻击(1)");
  EXPECT_EQ(desc.asCallable().invoke(rows.asTable().get(2.0)).textOr(""), "(2)") << "a skill without name";
  const Value stars = star.get("showList");
  ASSERT_EQ(stars.asTable().length(), 6u);
  // Row s + 1 holds star s, as rows count from 1 and stars from 0: row 1 is star 0, row 6 is star
  // 5.
  for (double s = 0; s <= 5; ++s) {
    const Value row = stars.asTable().get(s + 1);
    EXPECT_EQ(row.asTable().get("star").asNumber(), s);
    EXPECT_EQ(star.get("desc").asCallable().invoke(row).textOr(""), core::formatNumber(s) + "星激活");
  }
}

TEST_F(HeroRecords, ANewHeroHoldsExactlyThirteenFieldsWithItsIdAsResource) {
  auto& m = model<HeroEditor>();
  m.AddHero();
  EXPECT_TRUE(core::deepEqual(
      m.records.byId->get(1.0),
      app::Serialize::unserialize("{tmplid=1, name=\"英雄\", resid=1, quality=1, initlv=1, strength=1, "
                                  "intelligence=1, charisma=1, attack=0, defence=0, magic=1, mana=10, command=0}")));
}

TEST_F(HeroRecords, ARecordReadWithoutResourceTakesItsIdAndUnnamedFieldsComeThrough) {
  editortest::writeFile(work + "EditorConfig/hero/config", fixture("hero/handtyped"));
  auto& m = model<HeroEditor>();
  EXPECT_EQ(m.records.byId->get(30.0).asTable().get("resid").asNumber(), 30);
  m.Save();
  Value read = app::Serialize::unserialize(fixture("hero/handtyped"));
  // The expected table is the fixture with one gap filled: its first record, hero 30, gains resid
  // 30.
  read.asTable().get(1.0).asTable().set("resid", 30);
  EXPECT_TRUE(core::deepEqual(master("hero"), read));
  EXPECT_TRUE(core::deepEqual(exported("heros", "30"), read.asTable().get(1.0)));
  // Hero 31 brings a resid of its own, 9, and the default must not replace it with 31.
  EXPECT_EQ(exported("heros", "31").asTable().get("resid").asNumber(), 9);
}

}  // namespace
