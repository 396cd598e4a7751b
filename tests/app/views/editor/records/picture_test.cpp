// Pictures of the record pages at the editor's page size: the skill's
// target page with its parameter rows, and the spell's target chooser.

#include "tests/app/views/editor/records/records_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using namespace recordstest;

// Draws two record pages into an image and checks that the nodes a user needs are visible in it.
// The picture screen is made first, then the usual page fixture on top of it, and each test brings
// its page into the wanted state before taking the shot.
class RecordPicture : public RecordPages {
 protected:
  // Without a GL context the skip returns before the models and the scene are set up, and gtest
  // does not run the test body.
  void SetUp() override {
    screen_ = engine::render::testing::makePictureScreen(1280, 640);
    if (!screen_.context) GTEST_SKIP() << "no GL context: " << screen_.error;
    RecordPages::SetUp();
    // The editor's screen: the record pages are 1280 wide.
    engine::Director::instance().setFrameSize({1280, 640});
    // The frame was resized after the base SetUp, so the scene has to take over the new visible
    // size.
    scene_->setContentSize(engine::Director::instance().getVisibleSize());
  }
  engine::render::testing::PictureScreen screen_;
};

TEST_F(RecordPicture, TheSkillTargetPage) {
  model<editor::skill::SkillEditor>().AddSkill();
  model<editor::skill::SkillEditor>().ChangeSelSkill(Value(1));
  open("editor.skill.skilleditview");
  choose("skill prop");
  step("<<");
  static_cast<editor::PropertySelect*>(shown().m_tProps.at("type"))->onChosen(Value(2));
  // The first of the two parameter rows gets a 5 and the second keeps its "nil", so both boxes
  // have text to draw.
  type(*shown().m_tParamProps[0], "5");
  const engine::render::Image shot = testsupport::shootPicture(screen_, "editor_skill_target.png");
  for (const auto& row : shown().m_tParamProps)
    EXPECT_TRUE(testsupport::drawnOver(shot, *static_cast<editor::Property*>(row.get())->editID)) << row->propname;
  EXPECT_TRUE(testsupport::drawnOver(shot, *switcher().pageLabel));
  for (const char* arrow : {"<<", ">>"}) EXPECT_TRUE(testsupport::drawnOver(shot, *button(switcher(), arrow))) << arrow;
}

TEST_F(RecordPicture, TheSpellTargetChooser) {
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
