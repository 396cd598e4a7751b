// The record editors of buffs, projectiles, skills and spells over a
// temporary work folder: their kind tables, new records, what save and the
// export keep, and the exported files read back by the game's readers.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "app/models/combat/spell/spellmanager.hpp"
#include "app/models/editor/buff/buffeditor.hpp"
#include "app/models/editor/projectile/projectileeditor.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/skill/prereqtemplate.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "app/models/editor/skill/targettemplate.hpp"
#include "app/models/editor/spell/spelleditor.hpp"
#include "app/models/editor/spell/targettemplate.hpp"
#include "app/models/skill/skilltemplates.hpp"
#include "core/table.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"

namespace {

using core::Table;
using core::Value;
using editortest::filesIn;
using editortest::readAll;
using editortest::writeFile;
namespace eb = editor::buff;

// Follows the record editors from the kind tables they offer to the files the game loads. The
// tests without a fixture read the static templates, and names() reduces a descriptor list to its
// field names for comparison. RecordModels gives the others a work folder: a test writes any
// master it needs, takes an editor through model<T>(), changes records and calls Save, then reads
// the results with master() and exported(). The closing tests put the export on the search path
// and run the game's own readers over it.
std::vector<std::string> names(const Value& define) {
  std::vector<std::string> out;
  for (double i = 1; define.asTable().has(i); ++i)
    out.emplace_back(define.asTable().get(i).asTable().get("name").textOr("?"));
  return out;
}

// Names are relative to the editor folder of the fixtures and include the subfolder, as in
// "buff/triggers".
std::string fixture(const std::string& name) { return readAll(std::string(GAME_FIXTURES_DIR) + "/editor/" + name); }

// ---- the kind tables ----

TEST(EffectTemplates, EveryKindAscendingWithTheCommonParametersFirst) {
  const auto& all = eb::EffectTemplates();
  ASSERT_EQ(all.size(), 46u) << "every kind the battle has a handler for";
  const std::vector<std::string> common = {"ownertype", "lifebase",   "lifegrowth", "triganima",  "triganchor",
                                           "exitanima", "exitanchor", "loopanima",  "loopanchor", "stack"};
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Each kind number equals its index, so the table runs from 0 to 45 without a gap or a repeat.
    EXPECT_EQ(all[i].kind, static_cast<int>(i));
    const std::vector<std::string> n = names(eb::EffectDefine(all[i]));
    ASSERT_GE(n.size(), common.size()) << all[i].kind;
    // The common parameters fill positions 1 to 10 in every kind, and a kind's own parameters
    // follow. That fixed order is why stack can be taken at position 10 in the next test.
    EXPECT_EQ(std::vector<std::string>(n.begin(), n.begin() + 10), common) << all[i].kind;
  }
  const std::vector<std::string> labels = eb::GetTemplateNames();
  ASSERT_EQ(labels.size(), all.size());
  EXPECT_EQ(labels[0], "0:普通伤害");
  for (std::size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(labels[i], std::to_string(all[i].kind) + ":" + all[i].name) << "values and labels in one order";
}

TEST(EffectTemplates, TheDamageKindListsExactlyItsParametersWithStackAChoice) {
  const eb::EffectTemplate* damage = eb::FindEffectTemplate(Value(0));
  ASSERT_NE(damage, nullptr);
  const Value define = eb::EffectDefine(*damage);
  EXPECT_EQ(names(define),
            (std::vector<std::string>{"ownertype", "lifebase", "lifegrowth", "triganima", "triganchor", "exitanima",
                                      "exitanchor", "loopanima", "loopanchor", "stack", "type", "extrafactor"}));
  // Position 10 is stack. Its labels pair with list by position, so both need three entries.
  const Table& stack = define.asTable().get(10.0).asTable();
  EXPECT_TRUE(stack.get("issel").truthy());
  EXPECT_TRUE(core::deepEqual(stack.get("list"), Value(Table::list({1, 2, 3}))));
  EXPECT_TRUE(
      core::deepEqual(stack.get("showList"), Value(Table::list({Value("1:叠加"), Value("2:取大"), Value("3:替换")}))));
  EXPECT_EQ(define.asTable().get(12.0).asTable().get("type").textOr(""), "string") << "a formula stays a text";
  // Kinds end at 45, so 46 finds nothing. The text "0" finds nothing either: it is not converted
  // to the number 0.
  EXPECT_EQ(eb::FindEffectTemplate(Value(46)), nullptr);
  EXPECT_EQ(eb::FindEffectTemplate(Value("0")), nullptr);
}

TEST(EffectTemplates, ANewEffectOwnsItsDefaultParameters) {
  const Value a = eb::EffectDefault(), b = eb::EffectDefault();
  EXPECT_TRUE(core::deepEqual(a, b));
  // The write into a must not reach b, whose ownertype has to stay at the default 1. Were the
  // default params one shared table, b would show 4 and each new effect would inherit earlier
  // edits.
  a.asTable().get("params").asTable().set("ownertype", 4);
  EXPECT_EQ(b.asTable().get("params").asTable().get("ownertype").asNumber(), 1);
  EXPECT_EQ(a.asTable().get("params").asTable().get("extrafactor").textOr(""),
            "function(level) return 10 * math.max(level - 1, 0) end");
}

TEST(TriggerTemplates, EachConditionKindListsWhatTheGameReads) {
  // params and types run in parallel: in kind 1, grouplist is an array and buffnum a number.
  const struct {
    int kind;
    std::vector<std::string> params;
    std::vector<std::string> types;
  } cases[] = {
      {0, {}, {}},
      {1, {"grouplist", "buffnum"}, {"array", "number"}},
      {2, {"skilltype", "subtype"}, {"number", "number"}},
      {3, {"skilltype", "subtype"}, {"number", "number"}},
      {4, {"grouplist", "buffnum"}, {"array", "number"}},
      {5, {"compareFunc"}, {"string"}},
      {6, {}, {}},
      {7, {"racelist"}, {"array"}},
  };
  // Ties the cases to the real table, so a kind added to the templates without a case here fails
  // at once.
  ASSERT_EQ(eb::TriggerTemplates().size(), std::size(cases));
  for (const auto& c : cases) {
    const eb::TriggerTemplate* t = eb::FindTriggerTemplate(Value(c.kind));
    ASSERT_NE(t, nullptr) << c.kind;
    const Value define = eb::TriggerDefine(*t);
    EXPECT_EQ(names(define), c.params) << c.kind;
    std::vector<std::string> types;
    for (double i = 1; define.asTable().has(i); ++i) {
      types.emplace_back(define.asTable().get(i).asTable().get("type").textOr("?"));
      EXPECT_FALSE(define.asTable().get(i).asTable().has("issel")) << "text rows only";
    }
    EXPECT_EQ(types, c.types) << c.kind;
  }
  EXPECT_EQ(eb::FindTriggerTemplate(Value(8)), nullptr);
}

TEST(KindTemplates, PrerequisiteAndTargetKindsOfSkillsAndSpells) {
  // Target kinds start at 1 for skills and at 0 for spells. The same number means different things
  // in the two tables: kind 1 has no parameter for a skill but a range for a spell.
  EXPECT_EQ(editor::kindNumbers(editor::skill::PreReqTemplates()), (std::vector<Value>{Value(0), Value(1)}));
  EXPECT_EQ(editor::kindNumbers(editor::skill::TargetTemplates()), (std::vector<Value>{Value(1), Value(2), Value(3)}));
  EXPECT_EQ(editor::kindNumbers(editor::spell::TargetTemplates()), (std::vector<Value>{Value(0), Value(1)}));
  EXPECT_EQ(editor::spell::GetTemplateNames(), (std::vector<std::string>{"0:单个格子", "1:圆形范围"}));
  const struct {
    const editor::KindTemplates* templates;
    int kind;
    std::vector<std::string> params;
  } cases[] = {
      {&editor::skill::PreReqTemplates(), 0, {}},
      {&editor::skill::PreReqTemplates(), 1, {}},
      {&editor::skill::TargetTemplates(), 1, {}},
      {&editor::skill::TargetTemplates(), 2, {"enemynum", "range"}},
      {&editor::skill::TargetTemplates(), 3, {"enemynum"}},
      {&editor::spell::TargetTemplates(), 0, {}},
      {&editor::spell::TargetTemplates(), 1, {"range"}},
  };
  // Looks each kind up by number and compares the names in order; an empty list means that the
  // kind has no parameters.
  for (const auto& c : cases) {
    const editor::KindTemplate* t = editor::findKind(*c.templates, Value(c.kind));
    ASSERT_NE(t, nullptr) << c.kind;
    EXPECT_EQ(names(editor::kindDefine(*t)), c.params) << c.kind;
  }
  EXPECT_EQ(editor::findKind(editor::skill::PreReqTemplates(), Value(2)), nullptr) << "not offered";
  EXPECT_EQ(editor::findKind(editor::skill::TargetTemplates(), Value(0)), nullptr) << "not offered";
}

// ---- the models on a work folder ----

class RecordModels : public editortest::EditorFixture {
 protected:
  // The base sets up first, then the path is set, then the models are registered. No editor is
  // asked for until this is done, so each one starts on this test's folder.
  void SetUp() override {
    EditorFixture::SetUp();
    app::setSetting("WORKING_PATH", Value(work));
    registerAll();
  }
  static void registerAll() {
    eb::registerBuffModels();
    editor::projectile::registerProjectileModels();
    editor::skill::registerSkillModels();
    editor::spell::registerSpellModels();
  }
  void reopen() {
    restart();
    registerAll();
  }
  template <class T>
  T& model() {
    return *theApp().manager<T>();
  }
  Value exported(const std::string& folder, const std::string& id) {
    // The file is named by the record's id alone, without an extension. A record that was not
    // exported gives nil, so a test can tell absence from an empty table.
    const std::string path = work + "export/res/config/" + folder + "/" + id;
    return std::filesystem::exists(path) ? app::Serialize::unserialize(readAll(path)) : Value();
  }
  // Unlike exported(), this makes no check that the file exists, so call it after a Save or after
  // writing the file.
  Value master(const std::string& folder) {
    return app::Serialize::unserialize(readAll(work + "EditorConfig/" + folder + "/config"));
  }
  // The game reads "config/..." from the export root first.
  void exportOnSearchPaths() { engine::FileUtils::instance().addSearchPath(work + "export/res/", true); }

  // Initialised with the fixture object and so ready when SetUp passes it on as the working path.
  std::string work = testsupport::tempDir() + "/work/";
};

TEST_F(RecordModels, ANewEffectSavedAsSevenExportsLineByLine) {
  eb::BuffEditor& m = model<eb::BuffEditor>();
  m.AddEffect();
  // The first effect gets id 1. The change has to show in two places: the export's file name and
  // the tmplid inside it.
  ASSERT_TRUE(m.ChangeEffectID(1, 7));
  m.Save();
  // The whole text is compared because the form matters too: keys in sorted order, four spaces for
  // each level, a comma after each entry and nothing after the last brace.
  EXPECT_EQ(readAll(work + "export/res/config/buff/effects/7"),
            "{\n"
            "    [\"group\"]=1001,\n"
            "    [\"params\"]={\n"
            "        [\"extrafactor\"]=\"function(level) return 10 * math.max(level - 1, 0) end\",\n"
            "        [\"ownertype\"]=1,\n"
            "        [\"type\"]=1,\n"
            "    },\n"
            "    [\"tmplid\"]=7,\n"
            "    [\"type\"]=0,\n"
            "}");
}

TEST_F(RecordModels, TriggerFieldsNoPanelShowsPassThroughSaveAndExport) {
  // The master is in place before the editor is first asked for, so the editor starts from these
  // triggers.
  writeFile(work + "EditorConfig/buff/trigger/config", fixture("buff/triggers"));
  eb::BuffEditor& m = model<eb::BuffEditor>();
  const Value before = app::Serialize::unserialize(fixture("buff/triggers"));
  m.DelEffect(3);  // the first trigger names effect 3
  m.Save();
  EXPECT_TRUE(core::deepEqual(master("buff/trigger"), before));
  // Trigger 2 is also the second entry of the fixture, so its id and its position agree here.
  EXPECT_TRUE(core::deepEqual(exported("buff/triggers", "2"), before.asTable().get(2.0)));
  EXPECT_FALSE(exported("buff/triggers", "1").asTable().has("params")) << "a trigger without params stays so";
  // Effect 3 was deleted, yet the list still names it: deleting an effect does not reach into the
  // triggers that use it.
  EXPECT_TRUE(core::deepEqual(exported("buff/triggers", "1").asTable().get("effectlist"), Value(Table::list({3, 99}))));
}

TEST_F(RecordModels, ANewProjectileHasItsOwnPointsAndNoPicture) {
  auto& m = model<editor::projectile::ProjectileEditor>();
  m.AddProjectile();
  m.AddProjectile();
  const Table& first = m.records.byId->get(1.0).asTable();
  const Table& second = m.records.byId->get(2.0).asTable();
  // Builds a table at each call, so the expected record does not itself share points between
  // fields.
  auto point = [] { return Value(Table::map({{"x", 0}, {"y", 0}})); };
  const Value expected(Table::map({{"tmplid", 1},
                                   {"id", 0},
                                   {"startoffset", point()},
                                   {"endoffset", point()},
                                   {"controloffset1", point()},
                                   {"controloffset2", point()},
                                   {"startangle", 0},
                                   {"endangle", 0}}));
  // deepEqual compares whole tables, so a resid or any further default field would fail here as
  // well.
  EXPECT_TRUE(core::deepEqual(Value(core::Ref<Table>(const_cast<Table*>(&first))), expected));
  // The contents are equal zeros everywhere, so the addresses are compared to prove that the two
  // records share no point.
  for (const char* p : {"startoffset", "endoffset", "controloffset1", "controloffset2"})
    EXPECT_NE(&first.get(p).asTable(), &second.get(p).asTable()) << p;
  // Removes y from one point. The export must carry the gap through instead of filling in a zero.
  first.get("endoffset").asTable().set("y", Value());
  m.Save();
  const Value out = exported("projectiles", "1");
  EXPECT_EQ(out.asTable().get("id").asNumber(), 0);
  EXPECT_FALSE(out.asTable().has("resid"));
  EXPECT_FALSE(out.asTable().get("endoffset").asTable().has("y"));
  // The editor's members can also be read by name, and the list found that way holds both
  // projectiles.
  EXPECT_EQ(m.member("m_tProjectiles").asTable().length(), 2u);
  EXPECT_EQ(m.member("projectileConfigFile").textOr(""), work + "EditorConfig/projectile/config");
}

TEST_F(RecordModels, ANewSkillHasTheTableValuesAndParametersOfItsOwn) {
  auto& m = model<editor::skill::SkillEditor>();
  m.AddSkill();
  m.AddSkill();
  const Table& s = m.records.byId->get(1.0).asTable();
  EXPECT_EQ(s.get("id").asNumber(), 1);
  EXPECT_EQ(s.get("name").textOr(""), "近战普通攻击");
  EXPECT_EQ(s.get("hitanimate").textOr(""), "attack");
  EXPECT_EQ(s.get("hitdelay").asNumber(), 0.5);
  // These keys are missing altogether, not set to a default. The reader test at the end relies on
  // this for its refusal.
  for (const char* absent : {"projectile", "range", "usage"}) EXPECT_FALSE(s.has(absent)) << absent;
  EXPECT_EQ(s.get("prereq").asTable().get("type").asNumber(), 1);
  EXPECT_EQ(s.get("target").asTable().get("type").asNumber(), 1);
  const Table& other = m.records.byId->get(2.0).asTable();
  // Writing enemynum into the first skill's target must leave the second skill's params empty.
  // With a shared default table it would show up there.
  s.get("target").asTable().get("params").asTable().set("enemynum", 5);
  EXPECT_TRUE(other.get("target").asTable().get("params").asTable().empty());
  EXPECT_NE(&s.get("prereq").asTable().get("params").asTable(), &other.get("prereq").asTable().get("params").asTable());
  EXPECT_TRUE(s.get("bufflist").asTable().empty());
}

TEST_F(RecordModels, ADeletedSkillLeavesNoMasterEntryAndNoFile) {
  auto& m = model<editor::skill::SkillEditor>();
  m.AddSkill();
  m.AddSkill();
  m.Save();
  // The method is called by its name with its arguments in a vector, not as a direct C++ call.
  m.call("DelSkill", std::vector<Value>{Value(1)});
  m.Save();
  EXPECT_EQ(master("skill").asTable().length(), 1u);
  // The list closes up after the delete: position 1 now holds skill 2, which keeps its id.
  EXPECT_EQ(master("skill").asTable().get(1.0).asTable().get("id").asNumber(), 2);
  // The first Save had written a file 1 as well. It is gone because Save replaces the export
  // folder and does not add to it.
  EXPECT_EQ(filesIn(work + "export/res/config/skills/"), (std::vector<std::string>{"2"}));
}

TEST_F(RecordModels, HandTypedFieldsOfSkillsAndSpellsComeThroughSaveUnchanged) {
  // id names the first record of each fixture, which is why the export is compared with position 1
  // below.
  const struct {
    const char* folder;
    const char* fixtureName;
    const char* exportFolder;
    const char* id;
  } cases[] = {{"skill", "skill/handtyped", "skills", "40"}, {"spell", "spell/withstrategy", "spells", "9"}};
  // Both masters are written before either editor is asked for, so neither starts from an empty
  // file.
  for (const auto& c : cases) writeFile(work + "EditorConfig/" + c.folder + "/config", fixture(c.fixtureName));
  model<editor::skill::SkillEditor>().Save();
  model<editor::spell::SpellEditor>().Save();
  for (const auto& c : cases) {
    const Value before = app::Serialize::unserialize(fixture(c.fixtureName));
    EXPECT_TRUE(core::deepEqual(master(c.folder), before)) << c.folder;
    EXPECT_TRUE(core::deepEqual(exported(c.exportFolder, c.id), before.asTable().get(1.0))) << c.folder;
  }
}

TEST_F(RecordModels, ANewSpellStrikesOneTileWithEffect1002) {
  auto& m = model<editor::spell::SpellEditor>();
  m.AddSpell();
  m.AddSpell();
  const Table& s = m.records.byId->get(1.0).asTable();
  EXPECT_EQ(s.get("name").textOr(""), "伤害魔法");
  // The list holds the effect's number, not the effect's record.
  EXPECT_TRUE(core::deepEqual(s.get("bufflist"), Value(Table::list({1002}))));
  EXPECT_EQ(s.get("target").asTable().get("type").asNumber(), 0);
  EXPECT_EQ(s.get("aistrategy").asTable().get("type").asNumber(), 1);
  const Table& other = m.records.byId->get(2.0).asTable();
  // Two new spells are equal in content, so addresses show that params and bufflist are tables of
  // their own. A shared one would carry an edit from one spell to the other.
  EXPECT_NE(&s.get("target").asTable().get("params").asTable(), &other.get("target").asTable().get("params").asTable());
  EXPECT_NE(&s.get("aistrategy").asTable().get("params").asTable(),
            &other.get("aistrategy").asTable().get("params").asTable());
  EXPECT_NE(&s.get("bufflist").asTable(), &other.get("bufflist").asTable());
}

// A read record equals the editor's where each formula text became a
// function; extra lists the keys the reader adds.
void expectSameRecord(const Value& edited, const Value& read, const std::string& where,
                      const std::vector<std::string>& extra = {}) {
  // A text that starts with "function" is a formula. The reader turns it into a callable, which
  // can not be compared with its text, so being callable is enough here.
  if (edited.isText() && edited.asText().starts_with("function")) {
    EXPECT_TRUE(read.isCallable()) << where;
    return;
  }
  // Numbers, other texts and booleans end the descent and must be equal.
  if (!edited.isTable()) {
    EXPECT_TRUE(core::deepEqual(edited, read)) << where;
    return;
  }
  // A failed assertion leaves only this call, before read is used as a table; the caller goes on
  // with its next key.
  ASSERT_TRUE(read.isTable()) << where;
  std::size_t keys = 0;
  edited.asTable().forEach([&](const Value& k, const Value& v) {
    ++keys;
    // where grows by the key at each level, so a failure tells which nested field differs. extra
    // is not handed down: below the top level the reader may add no key.
    expectSameRecord(v, read.asTable().get(k), where + "." + std::string(app::Serialize::serialize(k).textOr("?")));
  });
  // The walk above finds keys that are missing or changed, and this count finds keys that were
  // added. With 5 edited keys and 2 extra ones the read record must hold exactly 7, so extra may
  // name only keys the edited record lacks.
  EXPECT_EQ(read.asTable().size(), keys + extra.size()) << where;
  for (const std::string& k : extra) EXPECT_TRUE(read.asTable().has(k)) << where << " " << k;
}

TEST_F(RecordModels, ExportedRecordsReadBackThroughTheGameReaders) {
  writeFile(work + "EditorConfig/buff/trigger/config", fixture("buff/triggers"));
  writeFile(work + "EditorConfig/skill/config", fixture("skill/handtyped"));
  writeFile(work + "EditorConfig/spell/config", fixture("spell/withstrategy"));
  // The fixture brings triggers 1 and 2, so the one added next becomes trigger 3.
  eb::BuffEditor& buffs = model<eb::BuffEditor>();
  buffs.AddEffect();
  buffs.AddTrigger();
  // A condition with a group list: a list in the file, not a text.
  Value trigger = buffs.triggers.byId->get(3.0);
  // Kind 1 is a condition that takes grouplist and buffnum. trigger refers to the editor's live
  // record, so these changes are part of the Save below.
  trigger.asTable().set("type", 1);
  trigger.asTable().get("params").asTable().set("grouplist", Value(Table::list({1001, 1002})));
  auto& projectiles = model<editor::projectile::ProjectileEditor>();
  // Ids are given in order from 1, so 77 additions are needed for a projectile 77, the one that
  // skill 40 names.
  for (int i = 0; i < 77; ++i) projectiles.AddProjectile();
  // A new projectile has no resid. It gets one here so that the value can be followed into the
  // skill template below.
  projectiles.records.byId->get(77.0).asTable().set("resid", 101);
  // All four editors save before anything is read, because the skill reader also needs the
  // projectile files.
  buffs.Save();
  projectiles.Save();
  model<editor::skill::SkillEditor>().Save();
  model<editor::spell::SpellEditor>().Save();
  exportOnSearchPaths();
  const app::FileReader reader = app::gameFileReader();

  expectSameRecord(buffs.effects.byId->get(1.0), buff::readBuffRecord(reader, buff::RecordKind::Effect, 1), "effect 1");
  // The reader adds tag and id to each trigger, and the comparison has to be told so; an effect
  // gets no such additions.
  for (double id : {1.0, 2.0, 3.0})
    expectSameRecord(buffs.triggers.byId->get(id), buff::readBuffRecord(reader, buff::RecordKind::Trigger, id),
                     "trigger " + std::to_string(id), {"tag", "id"});
  const Value read = buff::readBuffRecord(reader, buff::RecordKind::Trigger, 3);
  // The comparison above has covered the contents; this pins down that the group list comes back
  // as a list.
  EXPECT_TRUE(read.asTable().get("params").asTable().get("grouplist").isTable());

  skill::SkillTemplates skills({reader, true});
  const skill::SkillRead s = skills.read(40);
  // Without a template the checks below would read through null, so the test stops here and shows
  // the first error if there is one.
  ASSERT_NE(s.tmpl, nullptr) << (s.errors.empty() ? "" : s.errors[0]);
  const Value skillRecord = model<editor::skill::SkillEditor>().records.byId->get(40.0);
  // The reader puts the projectile record in place of its id.
  Value withProjectile = editor::deepCopy(skillRecord);
  // The change goes into a deep copy, so the editor's own record keeps the number.
  withProjectile.asTable().set("projectile", projectiles.records.byId->get(77.0));
  expectSameRecord(withProjectile, s.tmpl->record, "skill 40");
  ASSERT_TRUE(s.tmpl->projectile.has_value());
  // 101 was set on projectile 77 above, so it has passed through the projectile's export into the
  // skill template.
  EXPECT_EQ(s.tmpl->projectile->resid, 101);

  spell::SpellManager spells(theApp(), "spell.spellmanager", reader);
  // The manager gets the same reader as the other checks and is initialised before a template is
  // asked of it.
  spells.init();
  expectSameRecord(model<editor::spell::SpellEditor>().records.byId->get(9.0), spells.GetSpellTmpl(9), "spell 9");
}

TEST_F(RecordModels, TheReaderRefusesANewSkillByNameForWantOfRangeAndUsage) {
  auto& m = model<editor::skill::SkillEditor>();
  m.AddSkill();
  m.Save();
  exportOnSearchPaths();
  // The last true turns on the check that refuses the skill. The same file is read again below
  // without it and gives a template.
  skill::SkillRead r = skill::SkillTemplates({app::gameFileReader(), true, true}).read(1);
  EXPECT_EQ(r.tmpl, nullptr);
  // The file was found: a refused record is told apart from one that does not exist.
  EXPECT_FALSE(r.missing);
  // Everything wrong with the skill arrives as one message, which has to name both the file and
  // the missing usage.
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("config/skills/1"), std::string::npos) << r.errors[0];
  EXPECT_NE(r.errors[0].find("usage"), std::string::npos) << r.errors[0];
  EXPECT_NE(skill::SkillTemplates({app::gameFileReader(), true}).read(1).tmpl, nullptr)
      << "the game's other readers take it as before";
  // A passive skill needs neither.
  m.records.byId->get(1.0).asTable().set("type", 1);
  // The reader sees the exported file and not the editor's record, so the new type has to be saved
  // first. A new SkillTemplates is built for each read, so no earlier answer is used again.
  m.Save();
  EXPECT_NE(skill::SkillTemplates({app::gameFileReader(), true, true}).read(1).tmpl, nullptr);
}

}  // namespace
