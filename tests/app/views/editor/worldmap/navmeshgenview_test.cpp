// The "other tools" page: its three buttons, each running its job with the
// settings folder's files, and the converter's settings kept over presses.

#include <gtest/gtest.h>

#include "app/controls/common/globalsettings.hpp"
#include "app/models/editor/registration.hpp"
#include "app/models/editor/templateconvertor.hpp"
#include "app/models/editor/worldmap/navmeshgenerator.hpp"
#include "app/models/editor/worldmap/registration.hpp"
#include "app/views/editor/worldmap/navmeshgenview.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"
#include "tests/app/views/editor/editor_fixture.hpp"

namespace {

using core::Value;

class OtherTools : public editortest::EditorViews {
 protected:
  // The working path is set first because the page and its jobs take their folders from it. The
  // models are registered before the view is created, since the page works with the converter and
  // the generator.
  void SetUp() override {
    EditorViews::SetUp();
    app::setSetting("WORKING_PATH", Value(work));
    editor::registerEditorModels();
    editor::worldmap::registerWorldmapEditorModels();
    editor::registerNavMeshGenView();
    core::Ref<app::ViewBase> v = app::AppStatic->createView(editor::NavMeshGenView::kViewName);
    // The scene keeps the view alive, so the plain pointer page_ stays valid as long as the page
    // is its child.
    scene_->addChild(v);
    page_ = static_cast<editor::NavMeshGenView*>(v.get());
  }
  // The settings are global, so they are reset here; otherwise this test's working path would
  // still be set for the next one.
  void TearDown() override {
    app::resetGlobalSettings();
    EditorViews::TearDown();
  }
  // Returns the converter manager's own table, not a copy, so each call shows the state after the
  // last press. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  const core::Table& config() {
    const Value& c = app::AppStatic->manager<editor::TemplateConvertor>()->config();
    EXPECT_TRUE(c.isTable());
    return c.asTable();
  }
  void settings(const char* name, const std::string& json) {
    editortest::writeFile(work + "EditorConfig/xlsconvert/" + name, json);
  }
  // Ends with a slash, since every path in these tests is made by appending to it directly.
  std::string work = testsupport::tempDir() + "/work/";
  editor::NavMeshGenView* page_ = nullptr;
};

TEST_F(OtherTools, ThreeButtonsTopToBottomEachInAHolderOfItsOwn) {
  const char* titles[] = {"generate nav mesh", "convert xls template", "convert xls template(for tw)"};
  const float ys[] = {625, 595, 565};
  for (int i = 0; i < 3; ++i) {
    engine::ui::Button* b = button(*page_, titles[i]);
    ASSERT_NE(b, nullptr) << titles[i];
    EXPECT_FLOAT_EQ(b->getPosition().x, 480);
    EXPECT_FLOAT_EQ(b->getPosition().y, ys[i]) << titles[i];
    // The button is the only child of its holder and the holder hangs on the page. The page
    // therefore has three children, one per button.
    EXPECT_EQ(b->getParent()->getChildren().size(), 1u);
    EXPECT_EQ(b->getParent()->getParent(), page_);
  }
  EXPECT_EQ(page_->getChildren().size(), 3u) << "nothing else on the page";
  EXPECT_EQ(page_->configPath, work + "EditorConfig/xlsconvert/");
}

TEST_F(OtherTools, TheConverterMergesEveryPressOverTheLast) {
  settings("config.json", R"({"xlsConvertPath": [], "plain": 1, "list": [1, 2]})");
  settings("config_tw.json", R"({"tw": 2, "list": [5, 6, 7]})");
  // The tw file is loaded first, so the second press has earlier values both to replace and to
  // keep.
  press("convert xls template(for tw)");
  EXPECT_EQ(config().get("tw").numberOr(0), 2);
  press("convert xls template");
  const core::Table& c = config();
  EXPECT_EQ(c.get("plain").numberOr(0), 1);
  EXPECT_EQ(c.get("tw").numberOr(0), 2) << "only the tw file gives it";
  // Tables merge key by key, lists included: [5, 6, 7] overlaid with [1, 2] gives [1, 2, 7].
  // Indices count from 1, so entry 2 is the plain file's 2 and entry 3 is the 7 left from the tw
  // file.
  const Value list = c.get("list");
  ASSERT_TRUE(list.isTable());
  EXPECT_EQ(list.asTable().get(2.0).numberOr(0), 2);
  EXPECT_EQ(list.asTable().get(3.0).numberOr(0), 7) << "beyond the plain file's list";
  EXPECT_TRUE(testsupport::loggedInfo("convert complete"));

  std::filesystem::remove(work + "EditorConfig/xlsconvert/config_tw.json");
  // LoadConfig is called directly, so the error for the removed file reaches the test itself. The
  // check after it shows that a failed load leaves the earlier merge as it was.
  EXPECT_THROW(page_->templateconvertor->LoadConfig({page_->configPath + "config_tw.json"}), core::ScriptError);
  EXPECT_EQ(config().get("tw").numberOr(0), 2) << "the merged settings stay";
}

TEST_F(OtherTools, GeneratingWithoutTileMapsWritesNoMesh) {
  auto& gen = *page_->generator;
  // The generator is pointed at a folder that exists but is empty, so the press runs the whole job
  // with no map to work on and must leave no output file.
  gen.mapFolder = work + "tiledmap/";
  std::filesystem::create_directories(gen.mapFolder);
  press("generate nav mesh");
  EXPECT_TRUE(editortest::filesIn(work + "export/res/worldmap/navmesh/").empty());
}

}  // namespace
