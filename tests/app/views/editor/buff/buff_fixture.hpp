/*
 * Gives buff page tests a ready application and short ways to drive it. SetUp() points the work
 * folder at a temporary path, registers the models and views, then puts the test panels under the
 * names the page asks for. A test usually fills the model first, calls open(), and then taps rows
 * and reads what the current list and panel show. Those accessors need an open page and look the
 * views up anew on each call, because switching the sub-tab replaces both.
 */
#pragma once
// The buff page on a scene over a temporary work folder, with the real
// model and lists, and test panels for both kinds built on the panel
// framework: a fixed "group" row and parameter rows by the record's "type"
// (kind 0: "ownertype" and the choice "stack"; kind 3: "note"; others none).

#include <string>

#include "app/controls/common/globalsettings.hpp"
#include "app/models/editor/buff/buffeditor.hpp"
#include "app/models/editor/registration.hpp"
#include "app/views/editor/buff/buffeditview.hpp"
#include "app/views/editor/propertypanel.hpp"
#include "core/error.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"
#include "tests/app/views/editor/editor_fixture.hpp"

namespace bufftest {

using core::Table;
using core::Value;
using editor::buff::BuffEditor;

inline Value descriptor(const char* name, const char* type) {
  return Value(Table::map({{"name", Value(name)}, {"type", Value(type)}}));
}

// One panel serves both kinds: the flag picks the notification tags and the record set, and the
// rest is shared.
template <bool Effects>
class TestPanel : public editor::PropertyPanel {
 public:
  using PropertyPanel::PropertyPanel;
  // Each instantiation has its own counter. It outlives a test, so SetUp() sets it back to zero.
  static inline int made = 0;
  void onCreate(core::Args) override {
    ++made;
    dataTag = Value(Effects ? app::NOTIFY_TAG::EDITOR_BUFF_EFFECTDATA_CHANGE
                            : app::NOTIFY_TAG::EDITOR_BUFF_TRIGGERDATA_CHANGE);
    addProperty("group", "group", "number", 320, {0, 580});
    // No list tag is among these, which is why a deleted record stays on the panel.
    listen(
        {Effects ? app::NOTIFY_TAG::EDITOR_BUFF_EFFECT_SELECT_CHANGE
                 : app::NOTIFY_TAG::EDITOR_BUFF_TRIGGER_SELECT_CHANGE,
         Effects ? app::NOTIFY_TAG::EDITOR_BUFF_EFFECTDATA_CHANGE : app::NOTIFY_TAG::EDITOR_BUFF_TRIGGERDATA_CHANGE});
  }
  // Counts calls of fieldList(), so a test can tell a rebuild of the parameter rows from a mere
  // refresh.
  int builds = 0;

 protected:
  editor::RecordSet& set() const {
    BuffEditor& m = *this->getApp().template manager<BuffEditor>();
    return Effects ? m.effects : m.triggers;
  }
  Value record() const override { return set().selected(); }
  Value kindOf(const Table& r) const override { return r.get("type"); }
  // A nil kind or a number other than 0 and 3 falls through to a nil value, which gives no
  // parameter rows.
  Value fieldList(const Value& kind) const override {
    const_cast<TestPanel*>(this)->builds++;
    if (kind.isNumber() && kind.asNumber() == 0) {
      auto stack = Table::map({{"name", Value("stack")}, {"type", Value("number")}, {"issel", Value(true)}});
      // The two lists run in parallel: the stored value 2 is shown as the second label.
      stack->set("list", Value(Table::list({1, 2, 3})));
      stack->set("showList", Value(Table::list({Value("1:叠加"), Value("2:取大"), Value("3:替换")})));
      return Value(Table::list({descriptor("ownertype", "number"), Value(stack)}));
    }
    if (kind.isNumber() && kind.asNumber() == 3) return Value(Table::list({descriptor("note", "string")}));
    return {};
  }
  // Hands out the record's own table and not a copy, so an edited row writes into the record; null
  // when the record has no params table.
  core::Ref<Table> paramsOf(const Table& r) const override {
    const Value p = r.get("params");
    return p.isTable() ? core::Ref<Table>(&p.asTable()) : nullptr;
  }
  // Row 0 stands at y 520, row 1 at 490, and so on downwards.
  engine::Vec2 paramPlace(std::size_t i) const override { return {15, 520 - 30 * static_cast<float>(i)}; }
};
using EffectPanel = TestPanel<true>;
using TriggerPanel = TestPanel<false>;

class BuffPage : public editortest::EditorViews {
 protected:
  void SetUp() override {
    EditorViews::SetUp();
    app::setSetting("WORKING_PATH", Value(work));
    editor::registerEditorModels();
    editor::buff::registerBuffModels();
    editor::buff::registerBuffViews();
    app::registerView<EffectPanel>("editor.buff.effectproperty");
    if (withTriggerPanel)
      app::registerView<TriggerPanel>("editor.buff.triggerproperty");
    else
      app::ModuleCatalog::instance().addView(
          "app.views.editor.buff.triggerproperty",
          [](app::MyApp&, const std::string& n, core::Args) -> core::Ref<app::ViewBase> {
            // The view name is known but its maker throws, which stands for a panel that can not
            // be made.
            core::raise("no panel for " + n);
          });
    EffectPanel::made = TriggerPanel::made = 0;
  }
  void TearDown() override {
    // The settings are global, so the work path would otherwise leak into the next test.
    app::resetGlobalSettings();
    EditorViews::TearDown();
  }
  BuffEditor& model() { return *app::AppStatic->manager<BuffEditor>(); }
  editor::buff::BuffEditView& open() {
    core::Ref<app::ViewBase> v = app::AppStatic->createView("editor.buff.buffeditview");
    scene_->addChild(v);
    page_ = static_cast<editor::buff::BuffEditView*>(v.get());
    return *page_;
  }
  editor::buff::BuffTab& tabs() { return *find<editor::buff::BuffTab>(*scene_); }
  editor::RecordListView& list() { return *static_cast<editor::RecordListView*>(tabs().m_curListView); }
  // Not to be called when the panel could not be made, as m_curView is null then.
  editor::PropertyPanel& panel() { return *static_cast<editor::PropertyPanel*>(tabs().m_curView); }
  std::string shows(editor::PropertyPanel& p, const std::string& key) {
    return static_cast<editor::Property*>(p.m_tProps.at(key))->editID->getText();
  }
  // The assertion leaves this helper only; the calling test runs on after a failure.
  void tapRow(std::size_t i) {
    editor::RecordCell* cell = list().cellAt(i);
    ASSERT_NE(cell, nullptr) << i;
    tap(cell->convertToWorldSpace({30, 15}));
  }
  // A row that has no cell at the moment counts as unmarked.
  std::vector<bool> markers() {
    std::vector<bool> out;
    for (std::size_t i = 0; i < list().tableView->getNumberOfCells(); ++i)
      out.push_back(list().cellAt(i) && list().cellAt(i)->labelSel->isVisible());
    return out;
  }

  std::string work = testsupport::tempDir() + "/work/";
  editor::buff::BuffEditView* page_ = nullptr;
  // Read in SetUp(), so a later change has no effect.
  bool withTriggerPanel = true;
};

}  // namespace bufftest
