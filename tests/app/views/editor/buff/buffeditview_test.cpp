// The buff page: its lists, sub-tabs and the property panel framework, with
// the real model and test panels.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/app/views/editor/buff/buff_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using namespace bufftest;

TEST_F(BuffPage, TheTabsStandAt960WithTheListBelowAndThePanelAtTheOrigin) {
  open();
  EXPECT_EQ(tabs().m_tTab.at("effects")->getPosition(), (engine::Vec2{960, 610}));
  EXPECT_EQ(tabs().m_tTab.at("triggers")->getPosition(), (engine::Vec2{1060, 610}));
  EXPECT_EQ(tabs().m_curListView->getPosition(), (engine::Vec2{960, 0}));
  EXPECT_EQ(tabs().m_curView->getPosition(), (engine::Vec2{0, 0}));
  // The effects tab is lit without a tap: the page opens on it.
  EXPECT_TRUE(tabs().m_tTab.at("effects")->isLight());
  EXPECT_EQ(tabs().m_tTab.at("effects")->button->getTitleFontSize(), 16);
}

TEST_F(BuffPage, AddAppendsARowWithoutMovingTheScroll) {
  // Enough rows to give the table something to scroll.
  for (int i = 0; i < 30; ++i) model().AddEffect();
  open();
  engine::ui::TableView& table = *list().tableView;
  // Moved away from the opening offset, so a reload that jumps back there would shift row 10 and
  // be noticed.
  table.setContentOffset({0, table.getContentOffset().y + 200});
  const float before = list().cellAt(10)->convertToWorldSpace({0, 0}).y;
  testsupport::tapMiddle(*button(*list().getParent(), "add"));
  EXPECT_EQ(table.getNumberOfCells(), 31u);
  ASSERT_NE(list().cellAt(10), nullptr);
  EXPECT_EQ(list().cellAt(10)->convertToWorldSpace({0, 0}).y, before) << "the rows in sight stay where they were";
  // Adding a record does not select it.
  EXPECT_TRUE(model().effects.selId.isNil());
}

TEST_F(BuffPage, ATouchedRowTakesTheMarkerAndItsRecordIsShown) {
  model().AddEffect();
  model().AddEffect();
  // The other record keeps the group 1001 it was made with, so 77 on the panel can only come from
  // record 2.
  model().effects.byId->get(2.0).asTable().set("group", 77);
  open();
  EXPECT_EQ(shows(panel(), "group"), "nil");
  EXPECT_TRUE(panel().m_tParamProps.empty()) << "nothing selected: no parameter rows";
  tapRow(1);
  EXPECT_EQ(markers(), (std::vector<bool>{false, true}));
  EXPECT_EQ(shows(panel(), "group"), "77");
  ASSERT_EQ(panel().m_tParamProps.size(), 2u);
  // The second field of kind 0 is described with "issel" and a list, and so becomes a choice row.
  EXPECT_NE(dynamic_cast<editor::PropertySelect*>(panel().m_tParamProps[1].get()), nullptr);
}

// The id field covers most of a row: a tap on it selects the row as a tap
// beside it does, and "del" stands apart from it inside the row.
TEST_F(BuffPage, ATapAnywhereOnARowButItsDelSelectsIt) {
  for (int i = 0; i < 3; ++i) model().AddEffect();
  model().effects.byId->get(2.0).asTable().set("group", 77);
  open();
  const struct {
    float x;
    const char* where;
  } taps[] = {{30, "the marker's place"}, {140, "the middle of the id field"}, {215, "the field's right end"}};
  for (const auto& t : taps) {
    SCOPED_TRACE(t.where);
    // Each pass starts from row 0, so a tap that selects nothing can not pass on the selection
    // left by the pass before.
    tapRow(0);
    ASSERT_EQ(markers(), (std::vector<bool>{true, false, false}));
    tap(list().cellAt(1)->convertToWorldSpace({t.x, 15}));
    EXPECT_EQ(markers(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(shows(panel(), "group"), "77");
  }
  const editor::RecordCell& row = *list().cellAt(1);
  // Both boxes are measured in the row's own space. The check lets "del" stand on either side of
  // the field and lets the edges touch.
  const engine::Rect field = row.editID->getBoundingBox(), del = row.del->getBoundingBox();
  EXPECT_TRUE(del.minX() >= field.maxX() || del.maxX() <= field.minX()) << "del stands beside the field";
  EXPECT_GE(del.minX(), 0);
  EXPECT_LE(del.maxX(), 284) << "inside the row, also on the battle-map page's narrower panel";
}

TEST_F(BuffPage, ARenumberedRecordKeepsItsPlace) {
  model().AddEffect();
  model().AddEffect();
  open();
  editor::RecordCell& cell = *list().cellAt(0);
  // These three calls act out a typed edit: the new id is taken when the field lets go of the
  // keyboard.
  cell.editID->attachWithIME();
  cell.editID->setString("50");
  cell.editID->detachWithIME();
  EXPECT_EQ(list().cellAt(0)->editID->getString(), "50");
  // Adding another record refreshes the list, which keeps the order of adding and does not sort by
  // id, so 50 stays in front of 2.
  model().AddEffect();
  EXPECT_EQ(list().cellAt(0)->editID->getString(), "50");
  // The next id follows the largest one in use: 51 after 50, not 3.
  EXPECT_EQ(list().cellAt(2)->editID->getString(), "51");
}

TEST_F(BuffPage, AnIdThatDoesNotReadShowsTheOldIdAgain) {
  model().AddEffect();
  model().AddEffect();
  open();
  // Past 10^14 a table text would write the id rounded, with an exponent;
  // an id is a whole number.
  const std::string cases[] = {
      "abc", "", "1e999", "-1e999", "0x" + std::string(300, 'f'), "99999999999999999", "100000000000000", "1.5"};
  // The texts fail in different ways: not a number, empty, beyond the range of a double in decimal
  // or in hexadecimal (300 digits f are far above 1.8e308), at or above 10^14, or not whole.
  for (const std::string& typed : cases) {
    // Cut to eight characters because the hexadecimal case is 302 long.
    SCOPED_TRACE('"' + typed.substr(0, 8) + '"');
    editor::RecordCell& cell = *list().cellAt(0);
    cell.editID->attachWithIME();
    cell.editID->setString(typed);
    cell.editID->detachWithIME();
    EXPECT_EQ(list().cellAt(0)->editID->getString(), "1");
    EXPECT_TRUE(model().effects.byId->has(1.0));
  }
  // The model is asked directly too, so the refusal does not rest on the text field alone.
  EXPECT_FALSE(model().ChangeEffectID(1, std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(model().ChangeEffectID(1, std::numeric_limits<double>::quiet_NaN()));
  // The refused ids must not have moved the counter: the next two records are 3 and 4, not numbers
  // that follow a huge id.
  model().AddEffect();
  model().AddEffect();
  EXPECT_EQ(list().cellAt(2)->editID->getString(), "3");
  EXPECT_EQ(list().cellAt(3)->editID->getString(), "4");
  press("save");
  EXPECT_EQ(editortest::filesIn(work + "export/res/config/buff/effects/"),
            (std::vector<std::string>{"1", "2", "3", "4"}));
  // The largest id taken is written whole, as its file's name too.
  editor::RecordCell& last = *list().cellAt(3);
  last.editID->attachWithIME();
  // Fourteen nines, one below the 100000000000000 refused above.
  last.editID->setString("99999999999999");
  last.editID->detachWithIME();
  EXPECT_EQ(list().cellAt(3)->editID->getString(), "99999999999999");
  press("save");
  // The file "4" is gone: a save also removes what was exported under an id no longer in use.
  EXPECT_EQ(editortest::filesIn(work + "export/res/config/buff/effects/"),
            (std::vector<std::string>{"1", "2", "3", "99999999999999"}));
}

TEST_F(BuffPage, ASaveThatMeetsANumberNotFiniteNamesTheRecordAndTheFieldAndWritesNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  // Each case spoils record 2 and gives the part of the message that must name the spot.
  const struct {
    const char* what;
    std::function<void(Table&)> spoil;
    const char* named;
  } cases[] = {
      {"a field", [&](Table& r) { r.set("group", inf); }, "the buff effect record 2: its field \"group\" holds inf"},
      {"a list's element",
       [&](Table& r) {
         // Elements are counted from 1 in the message, so the second one is params[2].
         r.set("params", Value(Table::list({1, -inf})));
       },
       "the buff effect record 2: its field \"params[2]\" holds -inf"},
      {"the id", [&](Table& r) { r.set("tmplid", inf); },
       "the buff effect record at 2: its field \"tmplid\" holds inf"},
  };
  // With the id itself spoiled the record can not be named by it, so that message gives its
  // position instead: "record at 2" and not "record 2".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The list, the index and the counter are reset together, so every case works on fresh records
    // 1 and 2 without what the last case spoiled.
    model().effects.list->clear();
    model().effects.byId->clear();
    model().effects.nextId = 1;
    model().AddEffect();
    model().AddEffect();
    // The page is opened in the first pass and serves the later ones.
    if (!page_) open();
    c.spoil(model().effects.byId->get(2.0).asTable());
    // Clears what was logged earlier, so errors[0] below comes from the save.
    testsupport::takeErrors();
    press("save");
    const std::vector<std::string> errors = testsupport::takeErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(std::string("can not save ") + c.named + ", a number that is not finite"),
              std::string::npos)
        << errors[0];
    // Record 1 is sound and still not exported: the numbers are checked before the first file is
    // written.
    EXPECT_FALSE(std::filesystem::exists(work + "export/res/config/buff/effects/")) << "nothing exported";
    EXPECT_EQ(editortest::readAll(model().effects.masterPath), "{}") << "the master kept";
  }
}

TEST_F(BuffPage, DeletingTheSelectedRecordLeavesThePanel) {
  model().AddEffect();
  model().AddEffect();
  open();
  tapRow(0);
  testsupport::tapMiddle(*list().cellAt(0)->del);
  EXPECT_EQ(list().tableView->getNumberOfCells(), 1u);
  // The panel keeps the deleted record's group, 1001.
  EXPECT_EQ(shows(panel(), "group"), "1001") << "the panel hears no list tag";
}

TEST_F(BuffPage, SubTabsMakeBothViewsAnewAndTheSelectionStays) {
  model().AddEffect();
  model().AddTrigger();
  open();
  tapRow(0);
  // Holding a reference keeps the old list alive after the switch, so its parent can be asked for
  // without touching a freed view.
  core::Ref<app::ViewBase> firstList(tabs().m_curListView);
  testsupport::tapMiddle(*tabs().m_tTab.at("triggers")->button);
  EXPECT_EQ(TriggerPanel::made, 1);
  EXPECT_EQ(firstList->getParent(), nullptr) << "the effect list is gone";
  // A trigger exists but none is selected: each kind keeps its own selection.
  EXPECT_EQ(shows(panel(), "group"), "nil");
  EXPECT_TRUE(tabs().m_tTab.at("triggers")->isLight());
  EXPECT_FALSE(tabs().m_tTab.at("effects")->isLight());
  testsupport::tapMiddle(*tabs().m_tTab.at("effects")->button);
  // Made once when the page opened and once more on the way back.
  EXPECT_EQ(EffectPanel::made, 2);
  // The selection lives in the model and not in the views, so the new panel and list pick it up
  // again.
  EXPECT_EQ(shows(panel(), "group"), "1001");
  EXPECT_EQ(markers(), std::vector<bool>{true});
  EXPECT_EQ(onScene<editor::buff::BuffTab>(), 0) << "the tab view stands in the page";
}

TEST_F(BuffPage, ParameterRowsAreRebuiltOnlyForAnotherKind) {
  model().AddEffect();
  model().AddEffect();
  // The records now differ in kind, so going from row 0 to row 1 calls for other parameter rows.
  model().effects.byId->get(2.0).asTable().set("type", 3);
  open();
  auto& p = static_cast<EffectPanel&>(panel());
  tapRow(0);
  ASSERT_EQ(p.m_tParamProps.size(), 2u);
  // Kept for comparing addresses only. A new row could land at the same address, so the count of
  // builds is checked along with it.
  const editor::PropertyRow* first = p.m_tParamProps[0].get();
  const int builds = p.builds;
  // An edit of the same kind refreshes without rebuilding.
  auto* owner = static_cast<editor::Property*>(p.m_tParamProps[0].get());
  owner->editID->setText("4");
  owner->onEditEnded();
  EXPECT_EQ(p.builds, builds);
  EXPECT_EQ(p.m_tParamProps[0].get(), first);
  EXPECT_EQ(model().effects.byId->get(1.0).asTable().get("params").asTable().get("ownertype").asNumber(), 4);
  tapRow(1);
  ASSERT_EQ(p.m_tParamProps.size(), 1u);
  EXPECT_EQ(p.m_tParamProps[0]->propname, "note");
  EXPECT_EQ(p.curType.asNumber(), 3);
  // Nothing selected: rows unbound, parameters gone, the kind forgotten.
  model().ChangeSelEffect(Value(99));
  EXPECT_TRUE(p.m_tParamProps.empty());
  EXPECT_TRUE(p.curType.isNil());
  EXPECT_EQ(shows(p, "group"), "nil");
  // The kind last built for is built anew.
  model().ChangeSelEffect(Value(2));
  // This works because the kind was forgotten above. Had curType stayed at 3, record 2 would have
  // looked like no change and its row would have stayed missing.
  EXPECT_EQ(p.m_tParamProps.size(), 1u);
  // A change of type through the fixed rows' tag rebuilds at once.
  model().effects.byId->get(2.0).asTable().set("type", 0);
  // Writing into the table tells nobody, so the notification is sent by hand.
  app::NotifyDispatch::DispatchNotification(Value(app::NOTIFY_TAG::EDITOR_BUFF_EFFECTDATA_CHANGE));
  EXPECT_EQ(p.m_tParamProps.size(), 2u);
  // A kind without a field list has no parameter rows.
  model().effects.byId->get(2.0).asTable().set("type", 8);
  app::NotifyDispatch::DispatchNotification(Value(app::NOTIFY_TAG::EDITOR_BUFF_EFFECTDATA_CHANGE));
  EXPECT_TRUE(p.m_tParamProps.empty());
}

// Editing a row sends the data tag, and the panel may answer by dropping that very row while its
// onEditEnded() is still running. The row has to survive until the call returns.
TEST_F(BuffPage, AnEditThatChangesTheKindRebuildsFromInsideTheEdit) {
  model().AddEffect();
  open();
  tapRow(0);
  auto& p = static_cast<EffectPanel&>(panel());
  // The row being edited is the one the rebuild drops.
  auto* row = static_cast<editor::Property*>(p.m_tParamProps[0].get());
  // The parameter starts without a value, so typing 2 and then 5 are both real changes.
  model().effects.byId->get(1.0).asTable().get("params").asTable().set("ownertype", Value());
  app::NotifyDispatch::AddNotifyListener(
      Value(app::NOTIFY_TAG::EDITOR_BUFF_EFFECTDATA_CHANGE),
      core::function([this](core::Args) { model().effects.byId->get(1.0).asTable().set("type", 3); }));
  // During this edit the listener sets the type to 3, so the second edit is made on a record that
  // already has the other kind.
  row->editID->setText("2");
  row->onEditEnded();
  row->editID->setText("5");
  row->onEditEnded();
  // From here on row must not be used, since the rebuild has dropped it.
  EXPECT_EQ(p.m_tParamProps.size(), 1u);
  EXPECT_EQ(p.m_tParamProps[0]->propname, "note");
}

class BuffPageWithoutTriggerPanel : public BuffPage {
 protected:
  // Set in the constructor because the test framework runs SetUp() after construction, and SetUp()
  // is where the flag is read.
  BuffPageWithoutTriggerPanel() { withTriggerPanel = false; }
};

TEST_F(BuffPageWithoutTriggerPanel, APanelThatCanNotBeMadeIsReportedAndTheListStillComes) {
  open();
  testsupport::tapMiddle(*tabs().m_tTab.at("triggers")->button);
  const std::vector<std::string> errors = testsupport::takeErrors();
  // The failure to make the panel is caught and logged once, with the view's name, and does not
  // stop the tab switch.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("editor.buff.triggerproperty"), std::string::npos);
  EXPECT_NE(tabs().m_curListView, nullptr);
  EXPECT_EQ(tabs().m_curView, nullptr) << "the effect panel went with its tab";
}

TEST_F(BuffPage, SaveWritesBothKinds) {
  model().AddEffect();
  open();
  press("save");
  EXPECT_EQ(editortest::filesIn(work + "export/res/config/buff/effects/"), std::vector<std::string>{"1"});
  // With no trigger in the model, not even the folder for triggers is made.
  EXPECT_FALSE(std::filesystem::exists(work + "export/res/config/buff/triggers/"));
}

}  // namespace
