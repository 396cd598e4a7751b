// Property rows on a test panel: text rows store by type and dispatch the
// panel's tag, refused lists leave the record as it was, the choices store
// the list's value and the multiple choice edits a copy until "confirm".

#include "app/views/editor/propfield.hpp"

#include "app/models/editor/propvalue.hpp"
#include "app/views/editor/popupselect.hpp"
#include "engine/ui/table_view.hpp"
#include "tests/app/views/editor/editor_fixture.hpp"

namespace {

using core::Value;
using editor::MultiSelectPopup;
using editor::SelectPopup;

// A panel: one record, rows refreshed from it on each dispatch of the tag.
class Rows : public editortest::EditorViews {
 protected:
  // Stands in for a panel: an edit stores into record_ and dispatches the tag, and this listener
  // counts the dispatch and then updates whichever rows the test has made. The base SetUp runs
  // first.
  void SetUp() override {
    EditorViews::SetUp();
    record_ = core::Table::make();
    refresh_ = core::function([this](core::Args) {
      ++dispatched_;
      for (auto& r : text_) r->Update(record_);
      if (select_) select_->Update(record_, selectList_, selectShown_);
      if (multi_) multi_->Update(record_, multiList_);
    });
    app::NotifyDispatch::AddNotifyListener(editortest::kTag, refresh_);
  }
  // The scene and text_ both hold the row, but the refresh goes through text_ alone. Clearing
  // text_ therefore retires a row from refreshing even though it stays in the scene.
  editor::Property& text(const char* type) {
    auto p = editor::Property::create("f", type, 320, editortest::kTag);
    scene_->addChild(p);
    text_.push_back(p);
    p->Update(record_);
    return *p;
  }
  // Ends an edit with the text in the box.
  static void type(editor::Property& p, const std::string& t) {
    p.editID->setText(t);
    p.editID->pressDone();
  }
  // Returns void because ASSERT_NE needs it. A missing cell ends this helper only, not the test
  // that called it.
  static void tapRow(app::UtilTableView& table, std::size_t i) {
    engine::ui::TableViewCell* cell = table.cellAtIndex(i);
    ASSERT_NE(cell, nullptr) << i;
    testsupport::tapMiddle(*cell);
  }
  // Looks at the scene's direct children and gives the first of type T. Null means no such popup
  // is open, which the tests use to check that one has closed.
  template <class T>
  T* popup() {
    for (const auto& c : scene_->getChildren())
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  core::Ref<core::Table> record_;
  core::Ref<core::Callable> refresh_;
  int dispatched_ = 0;
  std::vector<core::Ref<editor::Property>> text_;
  core::Ref<editor::PropertySelect> select_;
  std::vector<Value> selectList_, selectShown_;
  core::Ref<editor::PropertyMultySelect> multi_;
  std::vector<Value> multiList_;
};

TEST_F(Rows, TextRowsStoreByTypeAndShowTheRefresh) {
  // "stored" is compared for the plain types only; the {} in the array cases is a filler, and
  // there the shown text speaks for the list. Stored and shown differ where the value is
  // normalised: "12.50" becomes 12.5 and "0x10" becomes 16. A number that overflows, like 1e999,
  // counts as no number and clears the field.
  const struct {
    const char* type;
    const char* typed;
    Value stored;
    const char* shown;
  } cases[] = {
      {"number", "12.50", 12.5, "12.5"}, {"number", " 7 ", 7, "7"},         {"number", "0x10", 16, "16"},
      {"number", "abc", {}, "nil"},      {"number", "", {}, "nil"},         {"number", "1e999", {}, "nil"},
      {"number", "-1e999", {}, "nil"},   {"boolean", "true", true, "true"}, {"boolean", "True", false, "false"},
      {"boolean", "1", false, "false"},  {"boolean", "", {}, "nil"},        {"string", "hi", "hi", "hi"},
      {"string", "", {}, "nil"},         {"array", "1, 2,3", {}, "1,2,3"},  {"array", "'a','b'", {}, "a,b"},
      {"array", "nil", {}, ""},          {"array", "  ", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " \"" + c.typed + "\"");
    // A seed that shows another text than the one typed.
    record_->set("f", std::string(c.type) == "array" ? Value(core::Table::list({9})) : Value("seed"));
    // Drops the row of the previous case, so the dispatch refreshes just the one under test.
    text_.clear();
    editor::Property& row = text(c.type);
    dispatched_ = 0;
    type(row, c.typed);
    EXPECT_EQ(dispatched_, 1) << "one dispatch for return and ended together";
    if (std::string(c.type) != "array") {
      EXPECT_EQ(record_->get("f"), c.stored);
    }
    EXPECT_EQ(row.editID->getText(), c.shown);
  }
  record_->set("f", Value());
  text_.clear();
  editor::Property& lists = text("array");
  type(lists, "{1,2},{3}");
  // Commas inside braces do not split the text: "{1,2},{3}" is two elements, each a list itself.
  EXPECT_EQ(editor::listElements(record_->get("f")).size(), 2u);
}

TEST_F(Rows, RefusedListsLeaveTheRecordAndDispatchNothing) {
  record_->set("f", Value(core::Table::list({1})));
  editor::Property& row = text("array");
  // A bare name, an expression, an assignment, a function, an open quote and an overflowing
  // number: the text must consist of plain values, and one bad element refuses the whole list, as
  // "1,1e999" shows.
  for (const char* bad : {"a,b", "1+2", "x=1", "function() end", "'open", "1,1e999"}) {
    dispatched_ = 0;
    row.editID->setText(bad);
    // Called directly, so the ScriptError reaches EXPECT_THROW without passing through the edit
    // box.
    EXPECT_THROW(row.onEditEnded(), core::ScriptError) << bad;
    EXPECT_EQ(dispatched_, 0) << bad;
    EXPECT_EQ(editor::joinedList(record_->get("f")), "1") << bad;
  }
}

TEST_F(Rows, AnUnchangedEditOfAnAbsentFieldStoresNothing) {
  for (const char* t : {"string", "boolean", "number"}) {
    text_.clear();
    editor::Property& row = text(t);
    ASSERT_EQ(row.editID->getText(), "nil");
    dispatched_ = 0;
    // The "nil" in the box is how an absent field is shown, not a value. Taken literally, a string
    // row would store the word "nil" and a boolean row false, as it does for other text that is
    // not "true".
    type(row, "nil");
    EXPECT_FALSE(record_->has(Value("f"))) << t;
    EXPECT_EQ(dispatched_, 0) << t;
  }
}

TEST_F(Rows, UnboundRowsStoreNothing) {
  auto p = editor::Property::create("f", "number", 320, editortest::kTag);
  scene_->addChild(p);
  // This row never had an Update, while the two choices below had one with a null record. In both
  // states an edit must fall back to "nil" without a store or a dispatch.
  type(*p, "5");
  EXPECT_EQ(p->editID->getText(), "nil");
  EXPECT_EQ(dispatched_, 0);

  auto s = editor::PropertySelect::create("f", "number", 320, editortest::kTag);
  scene_->addChild(s);
  s->Update(nullptr, {1, 2});
  s->onChosen(Value(2));
  EXPECT_EQ(s->menuLabel->getTitleText(), "nil");
  auto m = editor::PropertyMultySelect::create("f", "number", 320, editortest::kTag);
  scene_->addChild(m);
  m->Update(nullptr, {1, 2});
  m->onConfirmed({Value(1)});
  EXPECT_EQ(m->menuLabel->getTitleText(), "nil");
  EXPECT_EQ(dispatched_, 0);
  EXPECT_TRUE(record_->empty());
}

TEST_F(Rows, SingleChoiceStoresTheListValue) {
  select_ = editor::PropertySelect::create("overlay", "number", 320, editortest::kTag);
  scene_->addChild(select_);
  // The lists live in the fixture because the listener passes them again at each dispatch; a local
  // list would be replaced by the empty members at the first choice.
  selectList_ = {1, 2, 3};
  selectShown_ = {"1:叠加", "2:取大", "3:替换"};
  select_->Update(record_, selectList_, selectShown_);
  EXPECT_EQ(select_->menuLabel->getTitleText(), "nil");
  testsupport::tapMiddle(*select_->menuLabel);
  SelectPopup* p = popup<SelectPopup>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getLocalZOrder(), 9999);
  EXPECT_EQ(p->texts(), (std::vector<std::string>{"1:叠加", "2:取大", "3:替换"}));
  // Index 1 is the second entry, so the value 2 is stored. The button then shows the bare value,
  // not the chooser's text "2:取大".
  tapRow(*p->table(), 1);
  EXPECT_EQ(record_->get("overlay"), Value(2));
  EXPECT_EQ(select_->menuLabel->getTitleText(), "2");
  EXPECT_EQ(dispatched_, 1);
  EXPECT_TRUE(testsupport::loggedInfo("cell touched at index: 1"));
  // Gone a frame later, after the tap.
  EXPECT_NE(popup<SelectPopup>(), nullptr);
  frames(2);
  EXPECT_EQ(popup<SelectPopup>(), nullptr);

  // Two texts for three values do not match up, so the chooser falls back to the values for all
  // its entries instead of mixing both.
  selectShown_ = {"1:叠加", "2:取大"};
  select_->Update(record_, selectList_, selectShown_);
  testsupport::tapMiddle(*select_->menuLabel);
  ASSERT_NE(popup<SelectPopup>(), nullptr);
  EXPECT_EQ(popup<SelectPopup>()->texts(), (std::vector<std::string>{"1", "2", "3"}));
  // A tap outside the list closes without a choice.
  dispatched_ = 0;
  // Closing this way takes effect at once, while after a choice the popup is still there until
  // later frames have run.
  tap({20, 20});
  EXPECT_EQ(popup<SelectPopup>(), nullptr);
  EXPECT_EQ(record_->get("overlay"), Value(2));
  EXPECT_EQ(dispatched_, 0);
  EXPECT_TRUE(testsupport::loggedInfo("layer touch exit"));
}

TEST_F(Rows, MultipleChoiceEditsACopyUntilConfirm) {
  multi_ = editor::PropertyMultySelect::create("ids", "number", 320, editortest::kTag);
  scene_->addChild(multi_);
  multiList_ = {1, 3, 5, 7};
  // The 9 is not among the offered values. The button still shows it, but the popup starts from
  // {5, 3}, in the record's order.
  record_->set("ids", Value(core::Table::list({5, 3, 9})));
  multi_->Update(record_, multiList_);
  EXPECT_EQ(multi_->menuLabel->getTitleText(), "5,3,9");
  testsupport::tapMiddle(*multi_->menuLabel);
  MultiSelectPopup* p = popup<MultiSelectPopup>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->chosen(), (std::vector<Value>{5, 3}));
  // A cell without its label gives black, so the comparison with white below fails instead of
  // crashing on a null.
  auto colour = [&](std::size_t i) {
    auto* t = dynamic_cast<engine::text::Label*>(p->table()->cellAtIndex(i)->getChildren()[0]->getChildByName("text"));
    return t ? t->getStyle().colour : engine::Color3B{0, 0, 0};
  };
  EXPECT_EQ(colour(1), MultiSelectPopup::kChosen);
  EXPECT_EQ(colour(2), MultiSelectPopup::kChosen);
  EXPECT_EQ(colour(0), (engine::Color3B{255, 255, 255}));
  // Row 0 holds 1, which is not chosen yet and is appended: {5, 3, 1}. Row 2 holds 5, which is
  // chosen and is taken out: {3, 1}.
  tapRow(*p->table(), 0);
  tapRow(*p->table(), 2);
  EXPECT_EQ(p->chosen(), (std::vector<Value>{3, 1}));
  EXPECT_EQ(editor::joinedList(record_->get("ids")), "5,3,9") << "the record waits for confirm";
  testsupport::tapMiddle(*p->confirm());
  // Confirm replaces the whole list, so the 9 the popup could not offer is gone from the record as
  // well.
  EXPECT_EQ(editor::joinedList(record_->get("ids")), "3,1");
  EXPECT_EQ(dispatched_, 1);
  EXPECT_EQ(popup<MultiSelectPopup>(), nullptr);

  // Closed from outside: the record keeps what it held.
  testsupport::tapMiddle(*multi_->menuLabel);
  p = popup<MultiSelectPopup>();
  ASSERT_NE(p, nullptr);
  // Row 3 adds 7 to the popup's copy; the tap outside throws the copy away, so the count of
  // dispatches also stays at 1.
  tapRow(*p->table(), 3);
  tap({20, 20});
  EXPECT_EQ(popup<MultiSelectPopup>(), nullptr);
  EXPECT_EQ(editor::joinedList(record_->get("ids")), "3,1");
  EXPECT_EQ(dispatched_, 1);
}

TEST_F(Rows, MultipleChoiceButtonShowsFourteenBytes) {
  multi_ = editor::PropertyMultySelect::create("ids", "number", 320, editortest::kTag);
  scene_->addChild(multi_);
  record_->set("ids", Value(core::Table::list({101, 102, 103, 104})));
  multi_->Update(record_, {});
  // The joined text "101,102,103,104" has 15 bytes, one too many. Its first 11 bytes and three
  // dots make 14 again.
  EXPECT_EQ(multi_->menuLabel->getTitleText(), "101,102,103...");
  record_->set("ids", Value(core::Table::list({10, 20, 30, 40, 50})));
  multi_->Update(record_, {});
  // Exactly 14 bytes still fit and are shown uncut.
  EXPECT_EQ(multi_->menuLabel->getTitleText(), "10,20,30,40,50");
  // A field that holds a single number is not a list and shows as "nil".
  record_->set("ids", Value(4));
  multi_->Update(record_, {});
  EXPECT_EQ(multi_->menuLabel->getTitleText(), "nil");
}

}  // namespace
