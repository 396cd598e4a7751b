// The buff page's real panels: the effect kind choice and its parameter
// columns, and the trigger panel's rows and effect choices.

#include <gtest/gtest.h>

#include "app/models/editor/propvalue.hpp"
#include "app/views/editor/buff/effectproperty.hpp"
#include "app/views/editor/popupselect.hpp"
#include "tests/app/views/editor/buff/buff_fixture.hpp"

namespace {

using namespace bufftest;
using editor::Property;
using editor::PropertySelect;

// The same page with the real panels. Rows are reached through the base panel type, since the
// counters of the test panels do not apply here.
class BuffPanels : public BuffPage {
 protected:
  void SetUp() override {
    BuffPage::SetUp();
    // Runs after the base SetUp(), so the real panels take over the names given to the test panels
    // there.
    editor::buff::registerBuffPanels();
  }
  // Enters the text and presses the done key, which commits the edit.
  static void type(Property& p, const std::string& t) {
    p.editID->setText(t);
    p.editID->pressDone();
  }
  PropertySelect& kindRow() { return *static_cast<PropertySelect*>(panel().m_tProps.at("type")); }
  // Counted from 0, and at() throws past the end. The reference is good until the next rebuild, as
  // a change of kind replaces the rows.
  Property& param(std::size_t i) { return *static_cast<Property*>(panel().m_tParamProps.at(i).get()); }
  std::vector<std::string> paramNames() {
    std::vector<std::string> out;
    for (const auto& p : panel().m_tParamProps) out.push_back(p->propname);
    return out;
  }
  Table& effect(double id) { return model().effects.byId->get(id).asTable(); }
  // The record's own table, so a write here changes the record without any notification. The
  // record must have params.
  Table& params(double id) { return effect(id).get("params").asTable(); }
  // Puts the trigger fixture in place as the master file. The tests call it before they first
  // touch the model, so the model finds the file when it loads.
  void triggerMaster() {
    editortest::writeFile(work + "EditorConfig/buff/trigger/config",
                          editortest::readAll(std::string(GAME_FIXTURES_DIR) + "/editor/buff/triggers"));
  }
  void openTriggers() { testsupport::tapMiddle(*tabs().m_tTab.at("triggers")->button); }
};

TEST_F(BuffPanels, TheKindChoiceShowsTheNumberAndListsTheLabels) {
  model().AddEffect();
  open();
  EXPECT_EQ(kindRow().menuLabel->getTitleText(), "nil");
  EXPECT_TRUE(panel().m_tParamProps.empty());
  tapRow(0);
  EXPECT_EQ(kindRow().menuLabel->getTitleText(), "0");
  testsupport::tapMiddle(*kindRow().menuLabel);
  editor::SelectPopup* chooser = popup<editor::SelectPopup>();
  ASSERT_NE(chooser, nullptr);
  const std::vector<std::string> labels = editor::buff::GetTemplateNames();
  EXPECT_EQ(chooser->texts(), labels);
  EXPECT_EQ(chooser->texts().front(), "0:普通伤害");
  EXPECT_EQ(kindRow().list.size(), labels.size());
  EXPECT_EQ(paramNames().size(), 12u);
  EXPECT_EQ(param(0).getPosition(), (engine::Vec2{15, 520}));
  // Twelve rows, 30 apart: the last one stands at 520 - 330 = 190.
  EXPECT_EQ(param(11).getPosition(), (engine::Vec2{15, 520 - 11 * 30}));
  EXPECT_NE(dynamic_cast<PropertySelect*>(panel().m_tParamProps[9].get()), nullptr) << "stack is a choice";
}

// The 22 rows split into 18 in the first column and 4 in the second.
TEST_F(BuffPanels, AKindWithManyParametersFillsASecondColumnFromTheKindRow) {
  model().AddEffect();
  model().ChangeSelEffect(Value(1));
  open();
  kindRow().onChosen(Value(2));
  EXPECT_EQ(effect(1).get("type").asNumber(), 2);
  ASSERT_EQ(paramNames().size(), 22u);
  // 520 - 17 * 30 = 10. One row further would be at -20, below the edge, so row 18 opens the
  // second column.
  EXPECT_EQ(param(17).getPosition(), (engine::Vec2{15, 10})) << "the last row that fits";
  EXPECT_EQ(param(18).getPosition(), (engine::Vec2{335, 580})) << "a new column at the kind row's height";
  // Third below the head of the second column: 580 - 3 * 30 = 490.
  EXPECT_EQ(param(21).getPosition(), (engine::Vec2{335, 490}));
  EXPECT_EQ(params(1).get("type").asNumber(), 1) << "the kind's own type bits are another field";
}

TEST_F(BuffPanels, ChangingTheKindAndBackKeepsTheParametersAndAddsNoDefaults) {
  model().AddEffect();
  params(1).set("reducepercent", 50);  // a key the kind does not list, as shipped records have
  model().ChangeSelEffect(Value(1));
  open();
  // A deep copy, because the params table is shared by reference and a plain value would change
  // along with the record.
  const Value before = editor::deepCopy(effect(1).get("params"));
  kindRow().onChosen(Value(12));
  EXPECT_EQ(paramNames().back(), "type");
  EXPECT_EQ(param(paramNames().size() - 2).editID->getText(), "nil") << "the new kind's value is not filled in";
  EXPECT_TRUE(core::deepEqual(effect(1).get("params"), before));
  // Going back shows the old values again because the change of kind never touched the params
  // table.
  kindRow().onChosen(Value(0));
  EXPECT_EQ(param(10).editID->getText(), "1");
  EXPECT_EQ(param(11).editID->getText(), "function(level) return 10 * math.max(level - 1, 0) end");
  type(param(0), "");
  EXPECT_FALSE(params(1).has("ownertype")) << "an emptied parameter is removed";
  // Removing one key leaves the key unknown to the kind in place.
  EXPECT_EQ(params(1).get("reducepercent").asNumber(), 50);
  EXPECT_EQ(param(0).editID->getText(), "nil");
}

TEST_F(BuffPanels, AKindWithoutTemplateShowsItsNumberAndNoRows) {
  model().AddEffect();
  effect(1).set("type", 99);
  model().ChangeSelEffect(Value(1));
  open();
  EXPECT_EQ(kindRow().menuLabel->getTitleText(), "99");
  EXPECT_TRUE(panel().m_tParamProps.empty());
  // The three parameters the record was made with stay, even though no row shows them.
  EXPECT_EQ(params(1).size(), 3u);
}

TEST_F(BuffPanels, TheTriggerPanelOffersTheEffectIdsAscending) {
  triggerMaster();
  for (int i = 0; i < 3; ++i) model().AddEffect();
  // The renumbered record keeps its first place in the list, giving 40, 2, 3. The choices reading
  // 2, 3, 40 therefore show that they are sorted by id.
  ASSERT_TRUE(model().ChangeEffectID(1, 40));
  model().ChangeSelTrigger(Value(1));
  open();
  openTriggers();
  auto& effects = *static_cast<editor::PropertyMultySelect*>(panel().m_tProps.at("effectlist"));
  EXPECT_EQ(effects.list, (std::vector<Value>{Value(2), Value(3), Value(40)}));
  testsupport::tapMiddle(*effects.menuLabel);
  auto* chooser = popup<editor::MultiSelectPopup>();
  ASSERT_NE(chooser, nullptr);
  // The trigger's stored list names 3 and 99, and only ids with an effect behind them count as
  // chosen.
  EXPECT_EQ(chooser->chosen(), (std::vector<Value>{Value(3)})) << "99 names no effect and is not offered";
  chooser->close();
  // An effect added on the other tab is offered when the triggers come back.
  testsupport::tapMiddle(*tabs().m_tTab.at("effects")->button);
  // The new effect gets 41, the number after the largest id, 40.
  testsupport::tapMiddle(*button(*list().getParent(), "add"));
  openTriggers();
  // The panel is looked up again here, because the one that effects refers to went away with its
  // tab.
  EXPECT_EQ(static_cast<editor::PropertyMultySelect*>(panel().m_tProps.at("effectlist"))->list,
            (std::vector<Value>{Value(2), Value(3), Value(40), Value(41)}));
}

TEST_F(BuffPanels, TheTriggerPanelsRowsAndATriggerWithoutParams) {
  triggerMaster();
  // Trigger 1 of the fixture has no params table, while trigger 2, used further down, has one.
  model().ChangeSelTrigger(Value(1));
  open();
  openTriggers();
  const std::pair<const char*, float> rows[] = {{"type", 580},     {"lasttimefunc", 550}, {"delay", 520},
                                                {"inverval", 490}, {"maxtimes", 460},     {"effectlist", 430}};
  for (const auto& [key, y] : rows) EXPECT_EQ(panel().m_tProps.at(key)->getPosition(), (engine::Vec2{0, y})) << key;
  EXPECT_EQ(kindRow().list.size(), 8u);
  // Values and labels are the same list, so the choices carry no descriptions.
  EXPECT_EQ(kindRow().showList, kindRow().list) << "bare numbers";
  EXPECT_EQ(paramNames(), (std::vector<std::string>{"grouplist", "buffnum"}));
  // Parameter rows stand to the right of the fixed rows here, at x 340, while the effect panel
  // starts its own at x 15.
  EXPECT_EQ(param(0).getPosition(), (engine::Vec2{340, 520}));
  EXPECT_EQ(param(0).proptype, "array");
  EXPECT_EQ(param(0).editID->getText(), "nil");
  // The typed 2 has no table to go into, so the row falls back to "nil" and no params table is
  // made for it.
  type(param(1), "2");
  EXPECT_EQ(param(1).editID->getText(), "nil");
  EXPECT_FALSE(model().triggers.byId->get(1.0).asTable().has("params")) << "nothing to store into";
  // With params, a group list is typed as a list.
  model().ChangeSelTrigger(Value(2));
  kindRow().onChosen(Value(4));
  // The row's type is "array", so the text is read as a list of two numbers and not stored as a
  // string.
  type(param(0), "1001, 1002");
  const Table& p = model().triggers.byId->get(2.0).asTable().get("params").asTable();
  EXPECT_TRUE(core::deepEqual(p.get("grouplist"), Value(Table::list({1001, 1002}))));
  EXPECT_EQ(model().triggers.byId->get(2.0).asTable().get("timing").asNumber(), 6);
}

}  // namespace
