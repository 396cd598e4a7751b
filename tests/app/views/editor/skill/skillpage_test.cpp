// The skill page: the page switcher, the target and prerequisite pages
// and their kinds, the choices read from the other editors, and deletion
// through save.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/controls/common/serialize.hpp"
#include "app/models/editor/buff/buffeditor.hpp"
#include "app/models/editor/projectile/projectileeditor.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "app/views/editor/skill/skilleditview.hpp"
#include "tests/app/views/editor/records_fixture.hpp"

namespace {

using namespace recordstest;
using editor::PropertySelect;
using editor::projectile::ProjectileEditor;
using editor::skill::SkillEditor;
// The skill page with the editors whose ids it offers.
class SkillPages : public RecordPages {
 protected:
  // The buff and projectile models are registered beside the skill's own because the tests reach
  // their editors through model<>() and expect the property page to list their ids.
  void registerPage() override {
    editor::buff::registerBuffModels();
    editor::projectile::registerProjectileModels();
    editor::skill::registerSkillModels();
    editor::skill::registerSkillViews();
  }
};

class SkillPage : public SkillPages {
 protected:
  // The base SetUp comes first because the lines after it already use the models. Skill 1 is
  // selected before the page opens, so each test starts with the page bound to skill 1 and with
  // skill 2 as an untouched neighbour.
  void SetUp() override {
    SkillPages::SetUp();
    model<SkillEditor>().AddSkill();
    model<SkillEditor>().AddSkill();
    model<SkillEditor>().ChangeSelSkill(Value(1));
    open("editor.skill.skilleditview");
    choose("skill prop");
  }
  // Hands out the live record, so a write through it changes the model but not the rows already on
  // show. Tests that write this way refresh, step or reselect before they read the page.
  Table& skill(double id) { return model<SkillEditor>().records.byId->get(id).asTable(); }
  // Looks the row up on each call, because stepping replaces the page and a kept reference would
  // belong to the old one. The cast is unchecked: the shown page's "type" row must be a
  // PropertySelect.
  PropertySelect& kind() { return *static_cast<PropertySelect*>(shown().m_tProps.at("type")); }
};

// The order is property, pre require, target. The first step back from property must wrap to
// target, and the steps forward then go through all three pages and wrap again.
TEST_F(SkillPage, TheSwitcherWrapsOverItsThreePages) {
  EXPECT_EQ(switcher().m_sCurPage, "property");
  EXPECT_EQ(switcher().pageLabel->getString(), "property");
  const struct {
    const char* arrow;
    const char* page;
  } steps[] = {{"<<", "target"}, {">>", "property"}, {">>", "pre require"}, {">>", "target"}, {">>", "property"}};
  for (const auto& s : steps) {
    const core::Ref<app::ViewBase> before(switcher().m_curView);  // kept, so no new page takes its place
    step(s.arrow);
    EXPECT_EQ(switcher().m_sCurPage, s.page) << s.arrow;
    EXPECT_EQ(switcher().pageLabel->getString(), s.page);
    EXPECT_NE(switcher().m_curView, before.get()) << "each step makes the page anew";
    // The old page lives on only through the reference held here. It must have been detached from
    // the switcher, or two pages would lie over each other.
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_EQ(switcher().m_curView->getPosition(), (engine::Vec2{0, editor::PropPage::kStrip}));
  }
  // A step of 0 must leave the page where it is.
  switcher().ChangePage(0);
  EXPECT_EQ(switcher().m_sCurPage, "property");
}

// The rows follow the kind: 1 has none, 2 has enemynum and range, 3 has enemynum alone. The typed
// values live in the skill's target.params, not in the rows.
TEST_F(SkillPage, TargetParametersBelongToTheSkillAndSurviveAChangeOfKind) {
  step("<<");
  EXPECT_EQ(text(shown(), "type"), "1");
  EXPECT_TRUE(shown().m_tParamProps.empty());
  EXPECT_EQ(kind().list, (std::vector<Value>{Value(1), Value(2), Value(3)}));
  EXPECT_EQ(kind().showList, kind().list) << "bare numbers";
  // Calls the row's handler directly, so the kind changes without a popup being opened and tapped.
  kind().onChosen(Value(2));
  EXPECT_EQ(paramNames(shown()), (std::vector<std::string>{"enemynum", "range"}));
  EXPECT_EQ(static_cast<editor::Property*>(shown().m_tParamProps[0].get())->editID->getText(), "nil")
      << "no suggested value";
  type(*shown().m_tParamProps[0], "5");
  type(*shown().m_tParamProps[1], "2");
  EXPECT_EQ(skill(1).get("target").asTable().get("params").asTable().get("enemynum").asNumber(), 5);
  // Skill 2 must stay empty, which shows that new skills do not share one params table.
  EXPECT_TRUE(skill(2).get("target").asTable().get("params").asTable().empty());
  kind().onChosen(Value(3));
  EXPECT_EQ(paramNames(shown()), (std::vector<std::string>{"enemynum"}));
  // Going from kind 2 to kind 3 removes the range row but not the stored 2.
  EXPECT_EQ(skill(1).get("target").asTable().get("params").asTable().get("range").asNumber(), 2) << "kept, unseen";
  kind().onChosen(Value(1));
  EXPECT_TRUE(shown().m_tParamProps.empty());
  EXPECT_EQ(skill(1).get("type").asNumber(), 0) << "the skill's own type is another field";
}

TEST_F(SkillPage, ThePrerequisiteKindChangesOnlyThePrerequisite) {
  step(">>");
  EXPECT_EQ(switcher().m_sCurPage, "pre require");
  EXPECT_EQ(kind().list, (std::vector<Value>{Value(0), Value(1)}));
  // Three fields are named "type": the skill's own, the target's and the prerequisite's. Choosing
  // 0 here may write only prereq.type, so the other two must keep their 0 and 1.
  kind().onChosen(Value(0));
  EXPECT_EQ(skill(1).get("prereq").asTable().get("type").asNumber(), 0);
  EXPECT_EQ(skill(1).get("type").asNumber(), 0);
  EXPECT_EQ(skill(1).get("target").asTable().get("type").asNumber(), 1);
  EXPECT_TRUE(shown().m_tParamProps.empty());
}

TEST_F(SkillPage, AKindWithoutTemplateShowsItsNumberAndNoRows) {
  // Kind 5 lies outside the offered 1 to 3, and the stored enemynum gives the page something it
  // could wrongly show or drop.
  skill(2).get("target").asTable().set("type", 5);
  skill(2).get("target").asTable().get("params").asTable().set("enemynum", 2);
  // A deep copy, so that a later write to the live target could not also change the value it is
  // compared with.
  const Value before = editor::deepCopy(skill(2).get("target"));
  step("<<");
  // Skill 1 gets kind 2 first, so two parameter rows are on show and the switch to skill 2 has
  // something to clear.
  kind().onChosen(Value(2));
  model<SkillEditor>().ChangeSelSkill(Value(2));
  EXPECT_EQ(text(shown(), "type"), "5");
  EXPECT_TRUE(shown().m_tParamProps.empty());
  // Showing an unknown kind must not write to the record: type 5 and enemynum 2 are still there.
  EXPECT_TRUE(core::deepEqual(skill(2).get("target"), before));
  // With the whole target gone, the page must still refresh and show nil for the kind.
  skill(2).set("target", Value());
  shown().Refresh();
  EXPECT_EQ(text(shown(), "type"), "nil");
}

TEST_F(SkillPage, ThePropertyPageOffersTheOtherEditorsIdsAtEachRefresh) {
  EXPECT_EQ(text(shown(), "hitanimate"), "attack");
  type(*shown().m_tProps.at("hitanimate"), "skill_01");
  EXPECT_EQ(skill(1).get("hitanimate").textOr(""), "skill_01");
  skill(1).set("projectile", 77);
  auto& projectiles = model<ProjectileEditor>();
  projectiles.AddProjectile();
  projectiles.AddProjectile();
  model<editor::buff::BuffEditor>().AddEffect();
  shown().Refresh();
  EXPECT_EQ(text(shown(), "projectile"), "77") << "an id the projectile editor lacks still shows";
  // This reference is used again after the next Refresh, which relies on Refresh keeping the row
  // objects and only renewing their choices.
  auto& projectile = *static_cast<PropertySelect*>(shown().m_tProps.at("projectile"));
  EXPECT_EQ(projectile.list, (std::vector<Value>{Value(1), Value(2)}));
  projectiles.AddProjectile();  // not saved: offered at the next refresh
  shown().Refresh();
  EXPECT_EQ(projectile.list.size(), 3u);
  EXPECT_EQ(static_cast<editor::PropertyMultySelect*>(shown().m_tProps.at("bufflist"))->list,
            (std::vector<Value>{Value(1)}));
  // The skill's own type offers 0 and 1, unlike the target page's row of the same key, which
  // offers 1 to 3.
  EXPECT_EQ(static_cast<PropertySelect*>(shown().m_tProps.at("type"))->list, (std::vector<Value>{Value(0), Value(1)}));
}

TEST_F(SkillPage, ADeletedSkillIsGoneFromTheNextSave) {
  choose("skill");
  // Cell 0 is skill 1, so skill 2 is the one left in the list, in the master list and among the
  // exported files.
  testsupport::tapMiddle(*list().cellAt(0)->del);
  EXPECT_EQ(list().tableView->getNumberOfCells(), 1u);
  press("save");
  const Value masterList = app::Serialize::unserialize(editortest::readAll(work + "EditorConfig/skill/config"));
  EXPECT_EQ(masterList.asTable().length(), 1u);
  EXPECT_FALSE(std::filesystem::exists(work + "export/res/config/skills/1"));
  EXPECT_TRUE(std::filesystem::exists(work + "export/res/config/skills/2"));
}

using SkillPicture = PictureOf<SkillPages>;

// This fixture builds on SkillPages, not SkillPage, so no skill exists yet and each picture test
// adds, selects and opens for itself.
TEST_F(SkillPicture, TheSkillTargetPage) {
  model<editor::skill::SkillEditor>().AddSkill();
  model<editor::skill::SkillEditor>().ChangeSelSkill(Value(1));
  open("editor.skill.skilleditview");
  choose("skill prop");
  step("<<");
  static_cast<editor::PropertySelect*>(shown().m_tProps.at("type"))->onChosen(Value(2));
  // Only the first of kind 2's two rows is filled. The second still reads nil, and its text must
  // be drawn as well.
  type(*shown().m_tParamProps[0], "5");
  const engine::render::Image shot = testsupport::shootPicture(screen_, "editor_skill_target.png");
  for (const auto& row : shown().m_tParamProps)
    EXPECT_TRUE(testsupport::drawnOver(shot, *static_cast<editor::Property*>(row.get())->editID)) << row->propname;
  EXPECT_TRUE(testsupport::drawnOver(shot, *switcher().pageLabel));
  for (const char* arrow : {"<<", ">>"}) EXPECT_TRUE(testsupport::drawnOver(shot, *button(switcher(), arrow))) << arrow;
}

TEST_F(SkillPicture, TheSkillPropertyPage) {
  model<editor::skill::SkillEditor>().AddSkill();
  model<editor::skill::SkillEditor>().ChangeSelSkill(Value(1));
  open("editor.skill.skilleditview");
  choose("skill prop");
  const engine::render::Image shot = testsupport::shootPicture(screen_, "editor_skill_property.png");
  // Walks the page's own row map, so a row added to the page later is checked without a change
  // here.
  for (const auto& [key, row] : shown().m_tProps) EXPECT_TRUE(testsupport::drawnOver(shot, *row)) << key;
}

}  // namespace
