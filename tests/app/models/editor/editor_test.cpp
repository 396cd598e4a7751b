// The editor's folders: where they lie by the settings, what init makes
// and the search paths it appends.

#include "app/models/editor/editor.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/error.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using editortest::writeFile;

// Checks where the editor's work, export and config folders lie and how they join the search
// paths. The free function editorPaths is tried on mixes of set and unset paths, while the
// fixture's method of the same name makes the manager, whose init creates folders and appends
// search paths. Settings therefore have to be in place before that method is first called.
class EditorPathsTest : public editortest::EditorFixture {};

TEST_F(EditorPathsTest, TheFoldersFollowTheSettings) {
  const std::string w = "/data/work/", e = "/data/export/", base = "/writable/";
  struct Case {
    core::Value working, exporting;
    std::string work, exportRoot;
  } cases[] = {
      {{}, {}, base + "KV771Editor/", base + "KV771Editor/export/"},
      {core::Value(w), {}, w, w + "export/"},
      {{}, core::Value(e), base + "KV771Editor/", e},
      {core::Value(w), core::Value(e), w, e},
  };
  // An export path that is not set follows the work folder: with work at /data/work/ it is
  // /data/work/export/.
  for (const Case& c : cases) {
    // The namespace is needed, as the fixture's own editorPaths would hide this function.
    const editor::EditorPaths p = editor::editorPaths(c.working, c.exporting, base);
    EXPECT_EQ(p.work, c.work);
    EXPECT_EQ(p.exportRoot, c.exportRoot);
    EXPECT_EQ(p.config, c.work + "EditorConfig/") << "always below the work folder";
  }
  // A path must be text ending in a separator, because subfolder names are appended to it
  // directly.
  EXPECT_THROW(app::setSetting("WORKING_PATH", core::Value("/no/separator")), core::ScriptError);
  EXPECT_THROW(app::setSetting("EXPORT_PATH", core::Value(3)), core::ScriptError);
}

TEST_F(EditorPathsTest, InitMakesTheWorkAndExportFoldersButNotTheConfigFolder) {
  editor::Editor& ed = editorPaths();
  EXPECT_EQ(ed.m_sWorkPath, writable + "KV771Editor/");
  EXPECT_TRUE(fs::is_directory(ed.m_sWorkPath));
  EXPECT_TRUE(fs::is_directory(ed.m_sExportPath));
  EXPECT_FALSE(fs::exists(ed.m_sConfigPath));
  EXPECT_EQ(theApp().getManager(editor::Editor::kKey)->member("m_sExportPath").textOr(""), ed.m_sExportPath);
}

TEST_F(EditorPathsTest, TheWorkFolderIsSearchedAfterThePathsAlreadySet) {
  const std::string shipped = testsupport::tempDir() + "/shipped/";
  const std::string work = testsupport::tempDir() + "/mywork/";
  engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, shipped});
  // Read back from the engine, so the comparison holds in whatever form it keeps the path.
  const std::string game = engine::FileUtils::instance().searchPaths().front();
  app::setSetting("WORKING_PATH", core::Value(work));
  editor::Editor& ed = editorPaths();
  EXPECT_EQ(engine::FileUtils::instance().searchPaths(),
            (std::vector<std::string>{game, shipped, work, work + "res/"}));
  EXPECT_EQ(ed.m_sExportPath, work + "export/");

  writeFile(shipped + "config/both/1", "shipped");
  writeFile(work + "config/both/1", "work");
  writeFile(work + "res/config/only/1", "work res");
  // Both folders hold this file, and the path set earlier wins.
  EXPECT_EQ(engine::FileUtils::instance().getStringFromFile("config/both/1").value_or(""), "shipped");
  EXPECT_EQ(engine::FileUtils::instance().getStringFromFile("config/only/1").value_or(""), "work res");
}

}  // namespace
