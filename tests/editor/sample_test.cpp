// The sample work folder (tools/editor/sample/): its master files give
// every record page and the battle-map page the records the folder's export
// holds, record for record, so the pages open on what the README says the
// sample holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/controls/common/serialize.hpp"
#include "app/models/editor/buff/buffeditor.hpp"
#include "app/models/editor/hero/heroeditor.hpp"
#include "app/models/editor/map/mapeditor.hpp"
#include "app/models/editor/map/registration.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "app/models/editor/soldier/soldiereditor.hpp"
#include "app/models/editor/spell/spelleditor.hpp"
#include "app/models/editor/team/teameditor.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using core::Table;
using core::Value;

class SampleFolder : public editortest::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // A copy: a model makes a missing master file, and nothing may touch
    // the shipped folder.
    fs::copy(std::string(GAME_SOURCE_DIR) + "/tools/editor/sample", work, fs::copy_options::recursive);
    app::setSetting("WORKING_PATH", Value(work));
    editor::hero::registerHeroModels();
    editor::skill::registerSkillModels();
    editor::soldier::registerSoldierModels();
    editor::spell::registerSpellModels();
    editor::team::registerTeamModels();
    editor::buff::registerBuffModels();
    editor::map::registerMapModels();
  }
  template <class T>
  T& model() {
    return *theApp().manager<T>();
  }
  std::string work = testsupport::tempDir() + "/sample/";
};

TEST_F(SampleFolder, EveryPageListsTheRecordsTheSampleExports) {
  struct Kind {
    const char* exportFolder;  // below res/config/
    const char* key;
    std::function<const Table&()> list;
  } kinds[] = {
      {"heros", "tmplid", [&]() -> const Table& { return *model<editor::hero::HeroEditor>().records.list; }},
      {"skills", "id", [&]() -> const Table& { return *model<editor::skill::SkillEditor>().records.list; }},
      {"soldiers", "tmplid", [&]() -> const Table& { return *model<editor::soldier::SoldierEditor>().records.list; }},
      {"spells", "id", [&]() -> const Table& { return *model<editor::spell::SpellEditor>().records.list; }},
      {"combatteam", "tmplid", [&]() -> const Table& { return *model<editor::team::TeamEditor>().records.list; }},
      {"buff/effects", "tmplid", [&]() -> const Table& { return *model<editor::buff::BuffEditor>().effects.list; }},
      {"combatmap", "id", [&]() -> const Table& { return *model<editor::map::MapEditor>().m_tMapConfigs; }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.exportFolder);
    const std::vector<std::string> files = editortest::filesIn(work + "res/config/" + k.exportFolder);
    ASSERT_FALSE(files.empty());
    const Table& list = k.list();
    ASSERT_EQ(list.length(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
      const Value record = list.get(double(i + 1));
      ASSERT_TRUE(record.isTable());
      EXPECT_EQ(record.asTable().get(k.key), Value(std::stod(files[i]))) << "in id order";
      const Value exported =
          app::Serialize::unserialize(editortest::readAll(work + "res/config/" + k.exportFolder + "/" + files[i]));
      // The model may fill a field the record lacks (a hero's resid).
      ASSERT_TRUE(exported.isTable());
      exported.asTable().forEach([&](const Value& key, const Value& value) {
        EXPECT_TRUE(core::deepEqual(record.asTable().get(key), value)) << files[i] << "." << core::toDisplayText(key);
      });
    }
  }
  EXPECT_TRUE(testsupport::takeErrors().empty()) << "every master file reads";
}

}  // namespace
