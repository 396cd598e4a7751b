// The record editors' exports read back by the game's readers with the
// export root on the search paths: buff effects and triggers, a skill with
// its projectile, a spell; and a new skill refused by the game's reader.

#include <gtest/gtest.h>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "app/models/combat/spell/spellmanager.hpp"
#include "app/models/editor/buff/buffeditor.hpp"
#include "app/models/editor/projectile/projectileeditor.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "app/models/editor/spell/spelleditor.hpp"
#include "app/models/skill/skilltemplates.hpp"
#include "engine/file_utils.hpp"
#include "tests/app/models/editor/records_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using namespace recordtest;
namespace eb = editor::buff;
using editortest::writeFile;

class EditorRoundTrip : public RecordModels {
 protected:
  void registerModels() override {
    eb::registerBuffModels();
    editor::projectile::registerProjectileModels();
    editor::skill::registerSkillModels();
    editor::spell::registerSpellModels();
  }
  // The game reads "config/..." from the export root first.
  void exportOnSearchPaths() { engine::FileUtils::instance().addSearchPath(work + "export/res/", true); }
};

// A read record equals the editor's where each formula text became a
// function; extra lists the keys the reader adds.
void expectSameRecord(const Value& edited, const Value& read, const std::string& where,
                      const std::vector<std::string>& extra = {}) {
  if (edited.isText() && edited.asText().starts_with("function")) {
    EXPECT_TRUE(read.isCallable()) << where;
    return;
  }
  if (!edited.isTable()) {
    EXPECT_TRUE(core::deepEqual(edited, read)) << where;
    return;
  }
  ASSERT_TRUE(read.isTable()) << where;
  std::size_t keys = 0;
  edited.asTable().forEach([&](const Value& k, const Value& v) {
    ++keys;
    expectSameRecord(v, read.asTable().get(k), where + "." + std::string(app::Serialize::serialize(k).textOr("?")));
  });
  EXPECT_EQ(read.asTable().size(), keys + extra.size()) << where;
  for (const std::string& k : extra) EXPECT_TRUE(read.asTable().has(k)) << where << " " << k;
}

TEST_F(EditorRoundTrip, ExportedRecordsReadBackThroughTheGameReaders) {
  writeFile(work + "EditorConfig/buff/trigger/config", fixture("buff/triggers"));
  writeFile(work + "EditorConfig/skill/config", fixture("skill/handtyped"));
  writeFile(work + "EditorConfig/spell/config", fixture("spell/withstrategy"));
  eb::BuffEditor& buffs = model<eb::BuffEditor>();
  buffs.AddEffect();
  buffs.AddTrigger();
  // A condition with a group list: a list in the file, not a text.
  Value trigger = buffs.triggers.byId->get(3.0);
  trigger.asTable().set("type", 1);
  trigger.asTable().get("params").asTable().set("grouplist", Value(Table::list({1001, 1002})));
  auto& projectiles = model<editor::projectile::ProjectileEditor>();
  for (int i = 0; i < 77; ++i) projectiles.AddProjectile();
  projectiles.records.byId->get(77.0).asTable().set("resid", 101);
  buffs.Save();
  projectiles.Save();
  model<editor::skill::SkillEditor>().Save();
  model<editor::spell::SpellEditor>().Save();
  exportOnSearchPaths();
  const app::FileReader reader = app::gameFileReader();

  expectSameRecord(buffs.effects.byId->get(1.0), buff::readBuffRecord(reader, buff::RecordKind::Effect, 1), "effect 1");
  for (double id : {1.0, 2.0, 3.0})
    expectSameRecord(buffs.triggers.byId->get(id), buff::readBuffRecord(reader, buff::RecordKind::Trigger, id),
                     "trigger " + std::to_string(id), {"tag", "id"});
  const Value read = buff::readBuffRecord(reader, buff::RecordKind::Trigger, 3);
  EXPECT_TRUE(read.asTable().get("params").asTable().get("grouplist").isTable());

  skill::SkillTemplates skills({reader, true});
  const skill::SkillRead s = skills.read(40);
  ASSERT_NE(s.tmpl, nullptr) << (s.errors.empty() ? "" : s.errors[0]);
  const Value skillRecord = model<editor::skill::SkillEditor>().records.byId->get(40.0);
  // The reader puts the projectile record in place of its id.
  Value withProjectile = editor::deepCopy(skillRecord);
  withProjectile.asTable().set("projectile", projectiles.records.byId->get(77.0));
  expectSameRecord(withProjectile, s.tmpl->record, "skill 40");
  ASSERT_TRUE(s.tmpl->projectile.has_value());
  EXPECT_EQ(s.tmpl->projectile->resid, 101);

  spell::SpellManager spells(theApp(), "spell.spellmanager", reader);
  spells.init();
  expectSameRecord(model<editor::spell::SpellEditor>().records.byId->get(9.0), spells.GetSpellTmpl(9), "spell 9");
}

TEST_F(EditorRoundTrip, TheGamesReaderRefusesANewSkillByNameForWantOfRangeAndUsage) {
  auto& m = model<editor::skill::SkillEditor>();
  m.AddSkill();
  m.Save();
  exportOnSearchPaths();
  struct Case {
    const char* name;
    bool editor;
  };
  for (const Case& c : {Case{"the game", false}, Case{"the editor", true}}) {
    skill::SkillTemplates skills({app::gameFileReader(), c.editor});
    skill::SkillRead r = skills.read(1);
    EXPECT_EQ(r.tmpl, nullptr) << c.name;
    EXPECT_FALSE(r.missing) << c.name;
    ASSERT_EQ(r.errors.size(), 1u) << c.name;
    EXPECT_NE(r.errors[0].find("config/skills/1"), std::string::npos) << c.name << ": " << r.errors[0];
    EXPECT_NE(r.errors[0].find("usage"), std::string::npos) << c.name << ": " << r.errors[0];
    // Asked for it, the reader logs the refusal and gives nothing.
    testsupport::clearLog();
    EXPECT_EQ(skills.get(1), nullptr) << c.name;
    const std::vector<std::string> logged = testsupport::takeErrors();
    ASSERT_EQ(logged.size(), 1u) << c.name;
    EXPECT_EQ(logged[0], r.errors[0]) << c.name;
    EXPECT_TRUE(skills.cachedIds().empty()) << c.name << ": nothing kept, so a mended file reads next time";
  }
  // A passive skill needs neither.
  m.records.byId->get(1.0).asTable().set("type", 1);
  m.Save();
  EXPECT_NE(skill::SkillTemplates({app::gameFileReader()}).read(1).tmpl, nullptr);
  // A skill given both after the export reads.
  m.records.byId->get(1.0).asTable().set("type", 0);
  m.records.byId->get(1.0).asTable().set("range", 1);
  m.records.byId->get(1.0).asTable().set(
      "usage", Value(Table::map({{Value("type"), Value(1)}, {Value("params"), Value(Table::make())}})));
  m.Save();
  EXPECT_NE(skill::SkillTemplates({app::gameFileReader()}).read(1).tmpl, nullptr);
}
}  // namespace
