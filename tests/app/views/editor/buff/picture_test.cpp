// A picture of the buff page at the editor's screen: a list of effects
// with one selected, the test panel at the left.

#include "app/views/editor/buff/effectproperty.hpp"
#include "tests/app/views/editor/buff/buff_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using namespace bufftest;

using BuffPicture = editortest::PictureOf<BuffPage>;

TEST_F(BuffPicture, AListOfEffectsWithOneSelected) {
  for (int i = 0; i < 6; ++i) model().AddEffect();
  open();
  tapRow(2);
  const engine::render::Image shot = testsupport::shootPicture(screen_, "editor_buff_page.png");
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(testsupport::drawnOver(shot, *list().cellAt(i)->editID)) << i;
  EXPECT_TRUE(testsupport::drawnOver(shot, *list().cellAt(2)->labelSel));
  EXPECT_TRUE(testsupport::drawnOver(shot, *button(*scene_, "save")));
}

// The real effect panel on a kind whose parameters fill two columns.
TEST_F(BuffPicture, TheEffectPanelInTwoColumns) {
  editor::buff::registerBuffPanels();
  model().AddEffect();
  model().ChangeSelEffect(Value(1));
  open();
  static_cast<editor::PropertySelect*>(panel().m_tProps.at("type"))->onChosen(Value(2));
  ASSERT_EQ(panel().m_tParamProps.size(), 22u);
  const engine::render::Image shot = testsupport::shootPicture(screen_, "editor_buff_effect_columns.png");
  // A row's value is an edit box or, for a choice, its menu button.
  for (const auto& row : panel().m_tParamProps) {
    engine::Node* value = nullptr;
    if (auto* edit = dynamic_cast<editor::Property*>(row.get())) value = edit->editID;
    if (auto* choice = dynamic_cast<editor::ChoiceRow*>(row.get())) value = choice->menuLabel;
    ASSERT_NE(value, nullptr) << row->propname;
    EXPECT_TRUE(testsupport::drawnOver(shot, *value)) << row->propname;
  }
}

}  // namespace
