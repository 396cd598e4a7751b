#pragma once
// A record page on a scene over a temporary work folder, with the real
// models and views the test registers, and the switcher and parameter
// pages of the skill and spell pages.

#include <string>

#include "app/controls/common/globalsettings.hpp"
#include "app/models/editor/registration.hpp"
#include "app/views/editor/popupselect.hpp"
#include "app/views/editor/proppage.hpp"
#include "app/views/editor/recordlist.hpp"
#include "app/views/editor/subtabs.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"
#include "tests/app/views/editor/editor_fixture.hpp"

namespace recordstest {

using core::Table;
using core::Value;

class RecordPages : public editortest::EditorViews {
 protected:
  void SetUp() override {
    EditorViews::SetUp();
    app::setSetting("WORKING_PATH", Value(work));
    editor::registerEditorModels();
    registerPage();
  }
  // The page's models and views, and the models it reads.
  virtual void registerPage() = 0;
  void TearDown() override {
    app::resetGlobalSettings();
    EditorViews::TearDown();
  }
  template <class T>
  T& model() {
    return *app::AppStatic->manager<T>();
  }
  void open(const std::string& page) {
    core::Ref<app::ViewBase> v = app::AppStatic->createView(page);
    scene_->addChild(v);
  }
  // The page's tab view and its shown sub-page.
  editor::SubTabView& tabs() { return *find<editor::SubTabView>(*scene_); }
  void choose(const std::string& tab) { testsupport::tapMiddle(*tabs().m_tTab.at(tab)->button); }
  editor::RecordListView& list() { return *find<editor::RecordListView>(*scene_); }
  editor::PropPage& switcher() { return *find<editor::PropPage>(*scene_); }
  editor::PropertyPanel& shown() { return *static_cast<editor::PropertyPanel*>(switcher().m_curView); }
  static std::string text(editor::PropertyPanel& p, const std::string& key) {
    editor::PropertyRow* row = p.m_tProps.at(key);
    if (auto* t = dynamic_cast<editor::Property*>(row)) return t->editID->getText();
    return static_cast<editor::ChoiceRow*>(row)->menuLabel->getTitleText();
  }
  static void type(editor::PropertyRow& row, const std::string& t) {
    auto& p = static_cast<editor::Property&>(row);
    p.editID->setText(t);
    p.editID->pressDone();
  }
  static std::vector<std::string> paramNames(const editor::PropertyPanel& p) {
    std::vector<std::string> out;
    for (const auto& r : p.m_tParamProps) out.push_back(r->propname);
    return out;
  }
  void step(const char* arrow) { testsupport::tapMiddle(*button(switcher(), arrow)); }

  std::string work = testsupport::tempDir() + "/work/";
};

using editortest::PictureOf;

}  // namespace recordstest
