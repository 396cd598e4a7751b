// The hero page: its tab view, a new hero's rows, the quality choice, the
// talent panel with the skill editor's skills, the rows laid out again as
// the talent summary grows, entries the choices do not name, and the id
// row.

#include <gtest/gtest.h>

#include "app/controls/common/serialize.hpp"
#include "app/models/editor/hero/heroeditor.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "app/views/editor/hero/heroeditview.hpp"
#include "tests/app/models/editor/records_fixture.hpp"
#include "tests/app/views/editor/records_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using namespace recordstest;
using editor::CustomAry;
using editor::CustomSel;
using editor::SelectPopup;
using editor::hero::HeroEditor;

// The tests set up skills and heroes through the two models, work the "prop" sub-page's rows and
// talent panel, then read the hero's record to see what was stored. The talent's choices come from
// the skill model, so a test adds skills before it picks any. The helpers that use panel() need
// "prop" to be chosen first.
class HeroPages : public RecordPages {
 protected:
  void registerPage() override {
    editor::skill::registerSkillModels();
    editor::hero::registerHeroModels();
    editor::hero::registerHeroViews();
  }
  editor::FieldListPanel& panel() {
    // The cast is unchecked: it holds only while the current view is the field list, that is after
    // choose("prop").
    return *static_cast<editor::FieldListPanel*>(static_cast<editor::hero::HeroTab&>(tabs()).m_curView);
  }
  HeroEditor& heroes() { return model<HeroEditor>(); }
  editor::skill::SkillEditor& skills() { return model<editor::skill::SkillEditor>(); }
  CustomAry& talent() { return static_cast<CustomAry&>(*panel().m_tCustom.at("talent")); }
  // A reference to the live record: what is set through it changes the model. The hero must exist.
  Table& hero(double id) { return heroes().records.byId->get(id).asTable(); }
  // The cell of an open talent panel's row (from 1): 0 the skill, 1 the star.
  CustomSel& cell(int row, std::size_t column) {
    // Only the CustomSel children count, so the row's other nodes do not shift the columns; at()
    // throws if the column is not there.
    std::vector<CustomSel*> cells;
    for (const auto& c : talent().editer->resEditerAry.at(row)->getChildren())
      if (auto* s = dynamic_cast<CustomSel*>(c.get())) cells.push_back(s);
    return *cells.at(column);
  }
  // Picks entry i of a cell's choices, as a tap and an accept do.
  static void pick(CustomSel& sel, std::size_t i) {
    // The order matters: choose() and onOk() work on the panel that CreateEditPanel() opens.
    sel.CreateEditPanel();
    sel.choose(i);
    sel.onOk();
  }
  // Adds a talent row in the open panel with the skill and star entries.
  void addTalent(std::size_t skill, std::size_t star) {
    talent().addRow();
    // Rows count from 1 and a new one goes last, so the size after adding is the new row's number.
    const int row = static_cast<int>(talent().editer->resEditerAry.size());
    pick(cell(row, 0), skill);
    pick(cell(row, 1), star);
  }
  // Skills 1 and 2, heroes 1 and 2, hero 1 chosen, on "prop".
  void openOnNew() {
    skills().AddSkill();
    skills().AddSkill();
    // Skill 1 keeps its default name, so a different one here lets the summaries tell the two
    // skills apart.
    skills().records.byId->get(2.0).asTable().set("name", "冲锋");
    open("editor.hero.heroeditview");
    press("add");
    press("add");
    // Selects the first hero by name, so the tests do not depend on which one is selected after
    // two adds.
    heroes().ChangeSelHero(Value(1));
    choose("prop");
  }
};

TEST_F(HeroPages, UntouchedPropShowsNilAndTheTabViewStandsAt640) {
  open("editor.hero.heroeditview");
  EXPECT_EQ(tabs().getPosition(), (engine::Vec2{640, 0}));
  EXPECT_EQ(tabs().m_sCurPage, "hero");
  choose("prop");
  EXPECT_EQ(panel().m_tRows.size(), 20u);
  // No hero exists yet, so every row has to show "nil" and not fail on the absent record.
  for (const auto& [key, row] : panel().m_tProps) EXPECT_EQ(text(panel(), key), "nil") << key;
  EXPECT_EQ(talent().menuLabel->getTitleText(), "nil");
}

TEST_F(HeroPages, ANewHerosRowsAndTheQualityChoice) {
  openOnNew();
  // The first five fields are filled in for a new hero; the others have no value yet and show
  // "nil".
  const std::pair<const char*, const char*> shown[] = {
      {"tmplid", "1"},         {"name", "英雄"},      {"resid", "1"},     {"quality", "1"},
      {"mana", "10"},          {"race", "nil"},       {"type", "nil"},    {"icon", "nil"},
      {"constitution", "nil"}, {"leadership", "nil"}, {"soldiers", "nil"}};
  for (const auto& [key, want] : shown) EXPECT_EQ(text(panel(), key), want) << key;
  EXPECT_EQ(talent().menuLabel->getTitleText(), "nil");
  testsupport::tapMiddle(*static_cast<editor::ChoiceRow*>(panel().m_tProps.at("quality"))->menuLabel);
  SelectPopup* p = popup<SelectPopup>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->texts(), (std::vector<std::string>{"1:白", "2:绿", "3:蓝"}));
  // Cell 2 is the third entry, "3:蓝". The record gets the number 3, and the row then shows that
  // value without its name.
  testsupport::tapMiddle(*p->table()->cellAtIndex(2));
  EXPECT_EQ(hero(1).get("quality"), Value(3));
  EXPECT_EQ(text(panel(), "quality"), "3");
}

TEST_F(HeroPages, TwoConfirmedTalentsAreStoredShownOnTwoLinesAndTheRowGrows) {
  openOnNew();
  // Cleared so that the "set herocfg data" line found below can come only from this accept.
  testsupport::clearLog();
  testsupport::tapMiddle(*talent().menuLabel);
  ASSERT_TRUE(talent().editer);
  // Arguments are positions, not ids: skill entry 0 is skill 1, while star entry 3 is star 3
  // because stars start at 0.
  addTalent(0, 3);
  addTalent(1, 5);
  talent().onOk();
  EXPECT_FALSE(talent().editer);
  EXPECT_TRUE(
      core::deepEqual(hero(1).get("talent"), app::Serialize::unserialize("{{skill=1, star=3}, {skill=2, star=5}}")));
  EXPECT_TRUE(testsupport::loggedInfo("set herocfg data"));
  EXPECT_EQ(talent().menuLabel->getTitleText(), "skill=近战普通攻击(1),star=3星激活\nskill=冲锋(2),star=5星激活");
  EXPECT_EQ(talent().GetHeight(), 60);
  // Two lines do not fit under the nineteen rows: the row above the
  // talent starts the second column and the talent keeps the page's width.
  EXPECT_EQ(panel().m_tProps.at("magic")->getPosition(), (engine::Vec2{0, 70}));
  // Rows stand 30 apart. A one-line talent fits at 10 under "soldiers" at 40; a second line needs
  // 30 more, so the talent takes the place at 40 and "soldiers" moves out.
  EXPECT_EQ(talent().getPosition(), (engine::Vec2{0, 40}));
  // 580 is the top place: nineteen rows going down from it in steps of 30 end at 40.
  EXPECT_EQ(panel().m_tProps.at("soldiers")->getPosition(), (engine::Vec2{320, 580}));
  // Hero 2 has no talent, so its summary is one line and the layout has to go back to a single
  // column.
  heroes().ChangeSelHero(Value(2));
  EXPECT_EQ(panel().m_tProps.at("soldiers")->getPosition(), (engine::Vec2{0, 40})) << "one line fits under the others";
  EXPECT_EQ(talent().getPosition(), (engine::Vec2{0, 10}));
}

TEST_F(HeroPages, AFourthTalentIsRefusedUntilARowGoes) {
  openOnNew();
  testsupport::tapMiddle(*talent().menuLabel);
  // Skills alternate 1, 2, 1, 2 with stars 0 to 3. The repeated skills are no obstacle; only the
  // number of rows is refused.
  for (std::size_t i = 0; i < 4; ++i) addTalent(i % 2, i);
  talent().onOk();
  ASSERT_TRUE(talent().editer) << "four rows";
  EXPECT_EQ(talent().editer->errorLb->getString(), "数组数量4超出限定数量0/3");
  EXPECT_TRUE(hero(1).get("talent").isNil());
  // One row fewer makes three, the most that is allowed, and the same panel can then be accepted.
  talent().removeRow(2);
  talent().onOk();
  EXPECT_FALSE(talent().editer);
  EXPECT_EQ(hero(1).get("talent").asTable().length(), 3u);
}

TEST_F(HeroPages, ASkillAddedInTheSkillEditorIsOfferedAtTheNextOpening) {
  openOnNew();
  testsupport::tapMiddle(*talent().menuLabel);
  talent().addRow();
  cell(1, 0).CreateEditPanel();
  EXPECT_EQ(cell(1, 0).editer->showList.size(), 2u);
  // The choices are fetched at opening, so the cell's panel has to close and open again to offer
  // the new skill. The talent panel stays open throughout.
  cell(1, 0).onCancel();
  skills().AddSkill();
  cell(1, 0).CreateEditPanel();
  EXPECT_EQ(cell(1, 0).editer->showList.size(), 3u);
  cell(1, 0).choose(2);
  cell(1, 0).onOk();
  // Star entry 0 stores the number 0, which counts as chosen and not as an unset cell.
  pick(cell(1, 1), 0);
  talent().onOk();
  EXPECT_TRUE(core::deepEqual(hero(1).get("talent"), app::Serialize::unserialize("{{skill=3, star=0}}")));
}

TEST_F(HeroPages, EntriesTheChoicesDoNotNameShowTheirRawValuesAndStay) {
  // The file has to be written before heroes() is first used here, because hero 30 comes from it.
  editortest::writeFile(work + "EditorConfig/hero/config", recordtest::fixture("hero/handtyped"));
  skills().AddSkill();
  heroes().ChangeSelHero(Value(30));
  // Neither skill 99 nor star 9 is among the choices; together with the file's own skillGrp entry
  // this covers unknown values and an unknown field.
  hero(30).get("talent").asTable().push(app::Serialize::unserialize("{skill=99, star=9}"));
  open("editor.hero.heroeditview");
  choose("prop");
  EXPECT_EQ(talent().menuLabel->getTitleText(), "skillGrp=7\nskill=99,star=9");
  EXPECT_EQ(talent().GetHeight(), 60);
  press("save");
  Value read = app::Serialize::unserialize(recordtest::fixture("hero/handtyped")).asTable().get(1.0);
  // Compares the exported file, read back, with the record in memory: saving must not drop or
  // rewrite entries that the choices do not know.
  EXPECT_TRUE(core::deepEqual(
      app::Serialize::unserialize(editortest::readAll(work + "export/res/config/heros/30")).asTable().get("talent"),
      hero(30).get("talent")));
  EXPECT_EQ(hero(30).get("walkid"), read.asTable().get("walkid"));
}

TEST_F(HeroPages, WithNoHeroATalentIsStoredNowhereButStillAnnounced) {
  open("editor.hero.heroeditview");
  choose("prop");
  int heard = 0;
  auto fn = core::function([&](core::Args) { ++heard; });
  // The listener is kept in fn because removal needs the same callable, and it must be removed
  // before the test ends since it refers to the local heard.
  app::NotifyDispatch::AddNotifyListener(Value(app::NOTIFY_TAG::EDITOR_HERO_DATA_CHANGE), fn);
  testsupport::clearLog();
  testsupport::tapMiddle(*talent().menuLabel);
  // Accepting no rows is valid as the minimum is 0, so the accept goes through and is announced
  // although there is no record to store it in.
  talent().onOk();
  app::NotifyDispatch::RemoveNotifyListener(Value(app::NOTIFY_TAG::EDITOR_HERO_DATA_CHANGE), fn);
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(testsupport::loggedInfo("set herocfg data"));
}

TEST_F(HeroPages, TheIdRowRefusesATakenIdAndKeepsTheRecordUnderANewOne) {
  openOnNew();
  // Id 2 belongs to the other hero, so the row goes back to 1; an empty id is refused in the same
  // way.
  type(*panel().m_tProps.at("tmplid"), "2");
  EXPECT_EQ(text(panel(), "tmplid"), "1");
  type(*panel().m_tProps.at("tmplid"), "");
  EXPECT_EQ(text(panel(), "tmplid"), "1");
  type(*panel().m_tProps.at("tmplid"), "5");
  EXPECT_EQ(text(panel(), "tmplid"), "5");
  // The record moves from key 1 to key 5 and stays selected, so the other rows keep showing it.
  EXPECT_TRUE(heroes().records.byId->has(5.0));
  EXPECT_FALSE(heroes().records.byId->has(1.0));
  EXPECT_EQ(text(panel(), "name"), "英雄") << "still shown";
}

}  // namespace

namespace {

using HeroPicture = PictureOf<HeroPages>;

// The hero page with two talents: the talent's two lines at the bottom of
// the first column, the row they pushed out at the top of the second.
TEST_F(HeroPicture, TheHeroPageWithTwoTalents) {
  openOnNew();
  testsupport::tapMiddle(*talent().menuLabel);
  addTalent(0, 3);
  addTalent(1, 5);
  talent().onOk();
  const engine::render::Image shot = testsupport::shootPicture(screen_, "editor_hero_talents.png");
  // "soldiers" is the row that the second talent line pushes into the second column, so seeing it
  // drawn covers the changed layout.
  for (const char* key : {"tmplid", "quality", "soldiers"})
    EXPECT_TRUE(testsupport::drawnOver(shot, *panel().m_tProps.at(key))) << key;
  EXPECT_TRUE(testsupport::drawnOver(shot, *talent().menuLabel));
  EXPECT_TRUE(testsupport::drawnOver(shot, *button(*scene_, "save")));
}

}  // namespace
