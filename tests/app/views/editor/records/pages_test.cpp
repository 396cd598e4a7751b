// The projectile, skill and spell pages: their lists, the projectile's
// point rows, the page switcher and the parameter pages of the skill's
// prerequisite and target and the spell's target.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/controls/common/serialize.hpp"
#include "app/models/editor/propvalue.hpp"
#include "tests/app/views/editor/records/records_fixture.hpp"

namespace {

using namespace recordstest;
using editor::PropertySelect;
using editor::projectile::ProjectileEditor;
using editor::skill::SkillEditor;
using editor::spell::SpellEditor;

// Checks three places against each other: the rows a page shows, the record tables in the model
// and the files "save" writes. The skill and spell fixtures add two records and select the first
// before opening the page, so record 2 can prove that an edit stays in the selected record. Their
// tests then move through the page switcher, which makes its sub-page anew at each step, so
// shown() has to be asked again after a step rather than kept. Choosing a "type" there rebuilds
// the parameter rows below it.
const char* const kProjectileRows[] = {"resid",           "startoffsetx",    "startoffsety",    "endoffsetx",
                                       "endoffsety",      "controloffset1x", "controloffset1y", "controloffset2x",
                                       "controloffset2y", "startangle",      "endangle"};

class ProjectilePage : public RecordPages {
 protected:
  // Both casts are unchecked, so this may be called only while the "prop" tab is the current one;
  // on the list tab m_curView is another kind of view.
  editor::PropertyPanel& panel() {
    return *static_cast<editor::PropertyPanel*>(static_cast<editor::projectile::ProjectileTab&>(tabs()).m_curView);
  }
  // Gives the live table, not a copy. A change made through it reaches the model directly, and a
  // page already open has to be refreshed to show it.
  Table& record(double id) { return model<ProjectileEditor>().records.byId->get(id).asTable(); }
};

TEST_F(ProjectilePage, ANewRecordShowsNilForItsPictureAndZeroElsewhere) {
  open("editor.projectile.projectileeditview");
  EXPECT_EQ(tabs().getPosition(), (engine::Vec2{960, 0}));
  press("add");
  EXPECT_EQ(list().tableView->getNumberOfCells(), 1u);
  model<ProjectileEditor>().ChangeSelProjectile(Value(1));
  choose("prop");
  ASSERT_EQ(panel().m_tProps.size(), std::size(kProjectileRows));
  for (const char* key : kProjectileRows)
    EXPECT_EQ(text(panel(), key), key == std::string("resid") ? "nil" : "0") << key;
  EXPECT_EQ(panel().m_tProps.at("startoffsetx")->getPosition(), (engine::Vec2{0, 520}));
  EXPECT_EQ(panel().m_tProps.at("startoffsety")->getPosition(), (engine::Vec2{160, 520}));
  EXPECT_EQ(panel().m_tProps.at("endangle")->getPosition(), (engine::Vec2{0, 280}));
  press("save");
  const Value out = app::Serialize::unserialize(editortest::readAll(work + "export/res/config/projectiles/1"));
  EXPECT_EQ(out.asTable().get("id").asNumber(), 0);
  // The picture has no default, and an absent field is left out of the file instead of being
  // written as some value.
  EXPECT_FALSE(out.asTable().has("resid"));
}

TEST_F(ProjectilePage, APointRowEditsOnlyItsOwnRecordsPoint) {
  open("editor.projectile.projectileeditview");
  press("add");
  press("add");
  model<ProjectileEditor>().ChangeSelProjectile(Value(1));
  choose("prop");
  type(*panel().m_tProps.at("startoffsetx"), "12");
  EXPECT_EQ(record(1).get("startoffset").asTable().get("x").asNumber(), 12);
  EXPECT_EQ(record(2).get("startoffset").asTable().get("x").asNumber(), 0);
  EXPECT_FALSE(record(1).has("x")) << "stored in the point, not the record";
  // Emptying a row differs from typing 0: the key leaves the point, and a save and a read back
  // must keep it absent.
  type(*panel().m_tProps.at("endoffsety"), "");
  EXPECT_FALSE(record(1).get("endoffset").asTable().has("y"));
  EXPECT_EQ(text(panel(), "endoffsety"), "nil");
  press("save");
  const Value out = app::Serialize::unserialize(editortest::readAll(work + "export/res/config/projectiles/1"));
  EXPECT_FALSE(out.asTable().get("endoffset").asTable().has("y"));
  EXPECT_EQ(out.asTable().get("endoffset").asTable().get("x").asNumber(), 0);
}

TEST_F(ProjectilePage, DeletingTheSelectedRecordLeavesAPanelOfNils) {
  open("editor.projectile.projectileeditview");
  press("add");
  model<ProjectileEditor>().ChangeSelProjectile(Value(1));
  // Storing a nil removes the key. It is done before the tab is opened, so the panel is built over
  // a record without this point.
  record(1).set("startoffset", Value());  // as a hand-typed record might lack it
  choose("prop");
  EXPECT_EQ(text(panel(), "startoffsetx"), "nil");
  EXPECT_EQ(text(panel(), "endoffsetx"), "0");
  type(*panel().m_tProps.at("startoffsetx"), "5");
  EXPECT_EQ(text(panel(), "startoffsetx"), "nil");
  EXPECT_FALSE(record(1).has("startoffset"));
  choose("projectile");
  testsupport::tapMiddle(*list().cellAt(0)->del);
  EXPECT_EQ(list().tableView->getNumberOfCells(), 0u);
  // Nothing is selected any more, yet the panel must open with its rows in place and "nil" in
  // each.
  choose("prop");
  for (const char* key : kProjectileRows) EXPECT_EQ(text(panel(), key), "nil") << key;
}

class SkillPage : public RecordPages {
 protected:
  void SetUp() override {
    RecordPages::SetUp();
    model<SkillEditor>().AddSkill();
    model<SkillEditor>().AddSkill();
    model<SkillEditor>().ChangeSelSkill(Value(1));
    open("editor.skill.skilleditview");
    choose("skill prop");
  }
  Table& skill(double id) { return model<SkillEditor>().records.byId->get(id).asTable(); }
  // Which "type" this is depends on the page shown: the skill's own on "property", the
  // prerequisite's or the target's on the other two. All three are single choices, which makes the
  // cast valid.
  PropertySelect& kind() { return *static_cast<PropertySelect*>(shown().m_tProps.at("type")); }
};

TEST_F(SkillPage, TheSwitcherWrapsOverItsThreePages) {
  EXPECT_EQ(switcher().m_sCurPage, "property");
  EXPECT_EQ(switcher().pageLabel->getString(), "property");
  const struct {
    const char* arrow;
    // Going on, the order is property, "pre require", target and round again, so "<<" from the
    // first page lands on the last, and ">>" from the last returns to the first.
    const char* page;
  } steps[] = {{"<<", "target"}, {">>", "property"}, {">>", "pre require"}, {">>", "target"}, {">>", "property"}};
  for (const auto& s : steps) {
    const core::Ref<app::ViewBase> before(switcher().m_curView);  // kept, so no new page takes its place
    step(s.arrow);
    EXPECT_EQ(switcher().m_sCurPage, s.page) << s.arrow;
    EXPECT_EQ(switcher().pageLabel->getString(), s.page);
    EXPECT_NE(switcher().m_curView, before.get()) << "each step makes the page anew";
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_EQ(switcher().m_curView->getPosition(), (engine::Vec2{0, editor::PropPage::kStrip}));
  }
  switcher().ChangePage(0);
  EXPECT_EQ(switcher().m_sCurPage, "property");
}

TEST_F(SkillPage, TargetParametersBelongToTheSkillAndSurviveAChangeOfKind) {
  step("<<");
  EXPECT_EQ(text(shown(), "type"), "1");
  EXPECT_TRUE(shown().m_tParamProps.empty());
  EXPECT_EQ(kind().list, (std::vector<Value>{Value(1), Value(2), Value(3)}));
  EXPECT_EQ(kind().showList, kind().list) << "bare numbers";
  // Kind 1 has no parameters, kind 2 has enemynum and range, kind 3 enemynum alone. The rows
  // follow the kind at once, without leaving the page.
  kind().onChosen(Value(2));
  EXPECT_EQ(paramNames(shown()), (std::vector<std::string>{"enemynum", "range"}));
  EXPECT_EQ(static_cast<editor::Property*>(shown().m_tParamProps[0].get())->editID->getText(), "nil")
      << "no suggested value";
  type(*shown().m_tParamProps[0], "5");
  type(*shown().m_tParamProps[1], "2");
  EXPECT_EQ(skill(1).get("target").asTable().get("params").asTable().get("enemynum").asNumber(), 5);
  // Record 2 still has an empty params table, so the records do not share the one their defaults
  // came with.
  EXPECT_TRUE(skill(2).get("target").asTable().get("params").asTable().empty());
  kind().onChosen(Value(3));
  EXPECT_EQ(paramNames(shown()), (std::vector<std::string>{"enemynum"}));
  // A change of kind changes the rows, not the stored parameters, so going back to kind 2 finds
  // the old range again.
  EXPECT_EQ(skill(1).get("target").asTable().get("params").asTable().get("range").asNumber(), 2) << "kept, unseen";
  kind().onChosen(Value(1));
  EXPECT_TRUE(shown().m_tParamProps.empty());
  EXPECT_EQ(skill(1).get("type").asNumber(), 0) << "the skill's own type is another field";
}

TEST_F(SkillPage, ThePrerequisiteKindChangesOnlyThePrerequisite) {
  step(">>");
  EXPECT_EQ(switcher().m_sCurPage, "pre require");
  EXPECT_EQ(kind().list, (std::vector<Value>{Value(0), Value(1)}));
  kind().onChosen(Value(0));
  EXPECT_EQ(skill(1).get("prereq").asTable().get("type").asNumber(), 0);
  EXPECT_EQ(skill(1).get("type").asNumber(), 0);
  EXPECT_EQ(skill(1).get("target").asTable().get("type").asNumber(), 1);
  EXPECT_TRUE(shown().m_tParamProps.empty());
}

TEST_F(SkillPage, AKindWithoutTemplateShowsItsNumberAndNoRows) {
  // Written straight into the model, as the chooser offers just 1 to 3 and could not produce a 5.
  skill(2).get("target").asTable().set("type", 5);
  skill(2).get("target").asTable().get("params").asTable().set("enemynum", 2);
  // A deep copy, because a plain Value would refer to the same table and the comparison below
  // could never fail.
  const Value before = editor::deepCopy(skill(2).get("target"));
  step("<<");
  // Kind 2 on skill 1 first puts two parameter rows on the page, so the change to skill 2 has rows
  // to clear.
  kind().onChosen(Value(2));
  model<SkillEditor>().ChangeSelSkill(Value(2));
  EXPECT_EQ(text(shown(), "type"), "5");
  EXPECT_TRUE(shown().m_tParamProps.empty());
  EXPECT_TRUE(core::deepEqual(skill(2).get("target"), before));
  skill(2).set("target", Value());
  // The table was changed without a dispatch, so the page learns of it only through this call.
  shown().Refresh();
  EXPECT_EQ(text(shown(), "type"), "nil");
}

TEST_F(SkillPage, ThePropertyPageOffersTheOtherEditorsIdsAtEachRefresh) {
  EXPECT_EQ(text(shown(), "hitanimate"), "attack");
  type(*shown().m_tProps.at("hitanimate"), "skill_01");
  EXPECT_EQ(skill(1).get("hitanimate").textOr(""), "skill_01");
  // No projectile of this id exists. The row must show the stored number even though its list
  // cannot offer it.
  skill(1).set("projectile", 77);
  auto& projectiles = model<ProjectileEditor>();
  projectiles.AddProjectile();
  projectiles.AddProjectile();
  model<editor::buff::BuffEditor>().AddEffect();
  shown().Refresh();
  EXPECT_EQ(text(shown(), "projectile"), "77") << "an id the projectile editor lacks still shows";
  // Taken once and read again after the next Refresh: the row object stays, and its list is filled
  // anew.
  auto& projectile = *static_cast<PropertySelect*>(shown().m_tProps.at("projectile"));
  EXPECT_EQ(projectile.list, (std::vector<Value>{Value(1), Value(2)}));
  projectiles.AddProjectile();  // not saved: offered at the next refresh
  shown().Refresh();
  EXPECT_EQ(projectile.list.size(), 3u);
  EXPECT_EQ(static_cast<editor::PropertyMultySelect*>(shown().m_tProps.at("bufflist"))->list,
            (std::vector<Value>{Value(1)}));
  EXPECT_EQ(static_cast<PropertySelect*>(shown().m_tProps.at("type"))->list, (std::vector<Value>{Value(0), Value(1)}));
}

TEST_F(SkillPage, ADeletedSkillIsGoneFromTheNextSave) {
  choose("skill");
  testsupport::tapMiddle(*list().cellAt(0)->del);
  EXPECT_EQ(list().tableView->getNumberOfCells(), 1u);
  press("save");
  const Value masterList = app::Serialize::unserialize(editortest::readAll(work + "EditorConfig/skill/config"));
  EXPECT_EQ(masterList.asTable().length(), 1u);
  EXPECT_FALSE(std::filesystem::exists(work + "export/res/config/skills/1"));
  // The ids are not renumbered; the remaining skill is still 2 and so is its file.
  EXPECT_TRUE(std::filesystem::exists(work + "export/res/config/skills/2"));
}

class SpellPage : public RecordPages {
 protected:
  void SetUp() override {
    RecordPages::SetUp();
    model<SpellEditor>().AddSpell();
    model<SpellEditor>().AddSpell();
    model<SpellEditor>().ChangeSelSpell(Value(1));
    open("editor.spell.spelleditview");
    choose("spell prop");
  }
  Table& spell(double id) { return model<SpellEditor>().records.byId->get(id).asTable(); }
};

TEST_F(SpellPage, TwoPagesAndTheTargetKindsListedWithTheirNames) {
  EXPECT_EQ(text(shown(), "bufflist"), "1002");
  step(">>");
  EXPECT_EQ(switcher().m_sCurPage, "target");
  EXPECT_EQ(text(shown(), "type"), "0");
  EXPECT_TRUE(shown().m_tParamProps.empty());
  testsupport::tapMiddle(*static_cast<PropertySelect*>(shown().m_tProps.at("type"))->menuLabel);
  editor::SelectPopup* chooser = popup<editor::SelectPopup>();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->texts(), (std::vector<std::string>{"0:单个格子", "1:圆形范围"}));
  static_cast<PropertySelect*>(shown().m_tProps.at("type"))->onChosen(Value(1));
  // The choice was made on the row itself and not by a tap in the popup, so the popup does not
  // close on its own and would stay over the page.
  chooser->close();
  EXPECT_EQ(spell(1).get("target").asTable().get("type").asNumber(), 1) << "the bare number";
  EXPECT_EQ(text(shown(), "type"), "1");
  ASSERT_EQ(paramNames(shown()), (std::vector<std::string>{"range"}));
  type(*shown().m_tParamProps[0], "2");
  EXPECT_EQ(spell(1).get("target").asTable().get("params").asTable().get("range").asNumber(), 2);
  EXPECT_TRUE(spell(2).get("target").asTable().get("params").asTable().empty());
  EXPECT_EQ(spell(2).get("target").asTable().get("type").asNumber(), 0);
  // With two pages, both arrows lead to the other one: ">>" wraps from target to property and "<<"
  // wraps back.
  step(">>");
  EXPECT_EQ(switcher().m_sCurPage, "property");
  step("<<");
  EXPECT_EQ(switcher().m_sCurPage, "target");
}

TEST_F(SpellPage, ADeletedSpellIsGoneFromTheNextSave) {
  choose("spell");
  // The second cell is spell 2, so the export folder may hold the file of spell 1 alone.
  testsupport::tapMiddle(*list().cellAt(1)->del);
  press("save");
  EXPECT_EQ(editortest::filesIn(work + "export/res/config/spells/"), (std::vector<std::string>{"1"}));
}

}  // namespace
