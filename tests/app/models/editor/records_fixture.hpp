#pragma once
// A record editor's model over a temporary work folder: the kind's models
// registered by the test, the master and exported files read back as
// tables, and the kind tables' parameter names.

#include <filesystem>
#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "core/table.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"

namespace recordtest {

using core::Table;
using core::Value;

// The names of a field list, in order.
inline std::vector<std::string> names(const Value& define) {
  std::vector<std::string> out;
  for (double i = 1; define.asTable().has(i); ++i)
    out.emplace_back(define.asTable().get(i).asTable().get("name").textOr("?"));
  return out;
}

inline std::string fixture(const std::string& name) {
  return editortest::readAll(std::string(GAME_FIXTURES_DIR) + "/editor/" + name);
}

class RecordModels : public editortest::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    app::setSetting("WORKING_PATH", Value(work));
    registerModels();
  }
  // The models the test's kinds need.
  virtual void registerModels() = 0;
  template <class T>
  T& model() {
    return *theApp().manager<T>();
  }
  Value exported(const std::string& folder, const std::string& id) {
    const std::string path = work + "export/res/config/" + folder + "/" + id;
    return std::filesystem::exists(path) ? app::Serialize::unserialize(editortest::readAll(path)) : Value();
  }
  Value master(const std::string& folder) {
    return app::Serialize::unserialize(editortest::readAll(work + "EditorConfig/" + folder + "/config"));
  }
  // A hand-typed master saved at once: master and export unchanged.
  template <class T>
  void expectSavedUnchanged(const std::string& folder, const std::string& fixtureName, const std::string& exportFolder,
                            const std::string& id) {
    editortest::writeFile(work + "EditorConfig/" + folder + "/config", fixture(fixtureName));
    model<T>().Save();
    const Value before = app::Serialize::unserialize(fixture(fixtureName));
    EXPECT_TRUE(core::deepEqual(master(folder), before));
    EXPECT_TRUE(core::deepEqual(exported(exportFolder, id), before.asTable().get(1.0)));
  }

  std::string work = testsupport::tempDir() + "/work/";
};

}  // namespace recordtest
