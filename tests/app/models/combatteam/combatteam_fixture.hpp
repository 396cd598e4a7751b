#pragma once
// The battle team tests' app: the player-data manager over a small schema,
// the skill manager over tests/fixtures/combat/config, and the hero, soldier
// and item models with the queries the battle teams make faked, each
// marking what it was asked.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/roster_tables.hpp"
#include "tests/support/stand_ins.hpp"

namespace combatteamtest {

// The two parts are joined by the compiler, so GAME_FIXTURES_DIR has to be defined as a string
// literal.
inline const std::string kConfig = GAME_FIXTURES_DIR "/combat/config";

// A name the reader cannot find is parsed as empty text instead of being reported here. The file
// is read and parsed again on each call.
inline core::Value fixture(const std::string& name) {
  return app::Serialize::unserialize(app::configFolderReader(kConfig)(name).value_or(""));
}

// Gives an empty value for anything that is not a table, so lookups can be nested without checking
// each level.
inline core::Value get(const core::Value& v, std::string_view key) {
  return v.isTable() ? v.asTable().get(key) : core::Value();
}

// The hero model's growth tables: every quality opens its one skill
// position at star 0, so the talent level is 1 + star up to star 5.
inline std::optional<std::string> heroGrowthFile(std::string_view name) {
  if (name == "config/hero/skillposopen") {
    std::string rows = "{";
    for (int quality = 1; quality <= 6; ++quality)
      rows += "{quality = " + std::to_string(quality) + ", pos = 1, star = 0}, ";
    return rows + "}";
  }
  // These tables exist but have no rows, which differs from the nullopt below for a name that has
  // no file.
  for (const char* table : {"config/hero/herostarupgrade", "config/heroexp/exp", "config/hero/skillupgrade",
                            "config/hero/exskillupgrade", "config/hero/heroaddexp"})
    if (name == table) return std::string("{}");
  return std::nullopt;
}

// Hero templates from the fixture tree; attributes from the template's
// quality, level and star, with a mark of the call's kind: extras add 1000
// to attack, a record id adds 1 to soldierlimit; no skill extra levels.
class HeroStandIn final : public hero::HeroManager {
 public:
  HeroStandIn(app::MyApp& app, std::string key) : HeroManager(app, std::move(key), {heroGrowthFile, false}) {}
  core::Value GetHeroTemplate(double id) override { return fixture("config/heros/" + core::formatNumber(id)); }
  // The template id is ignored. Level 10 and star 2 with withExtras left out give attack 10 * 10 +
  // 1000 = 1100 and defence 102, since a missing flag counts as true. A missing, zero or negative
  // dataId gives soldierlimit 0. A test can thus read from the numbers which arguments the caller
  // passed.
  core::Ref<core::Table> GetHeroAttrs(std::optional<double> dataId, double, double star, double level,
                                      std::optional<bool> withExtras) override {
    const bool extras = withExtras.value_or(true);
    return core::Table::map({{core::Value("attack"), core::Value(10 * level + (extras ? 1000 : 0))},
                             {core::Value("defence"), core::Value(100 + star)},
                             {core::Value("magic"), core::Value(5)},
                             {core::Value("magicgrow"), core::Value(1)},
                             {core::Value("soldiers"), core::Value(50)},
                             {core::Value("soldierlimit"), core::Value(dataId.value_or(0) > 0 ? 1 : 0)}});
  }
  double GetHeroSkillExLevel(double, double, double, std::optional<double>) override { return 0; }
};

// Soldier templates and attribute rows from the fixture tree; every kind
// has the fixture's magic skill at star + 1; power = 100 per stack.
class SoldierStandIn final : public soldier::SoldierManager {
 public:
  SoldierStandIn(app::MyApp& app, std::string key)
      : SoldierManager(app, std::move(key), {testsupport::soldierStartTables, false}) {}
  static std::string templateFile(double tmplId) { return "config/soldiers/" + core::formatNumber(tmplId); }
  core::Value GetSoldierTemplate(double tmplId) override { return fixture(templateFile(tmplId)); }
  // The template id and the flag play no part: star 2 gives skill 40001 at level 3 for any
  // soldier.
  std::vector<core::Ref<core::Table>> GetSoldierActiveSkills(double, double star, bool) override {
    return {
        core::Table::map({{core::Value("skId"), core::Value(40001)}, {core::Value("skLv"), core::Value(star + 1)}})};
  }
  // Takes two lookups: the template's attrId names the attribute file, and level is the key of the
  // row in it. A template without attrId leads to the file for 0, and a level without a row gives
  // a null reference that the caller has to expect.
  core::Ref<core::Table> GetSoldierAttrs(double tmplId, double, double level, bool) override {
    const core::Value rows =
        fixture("config/soldierattrs/" + core::formatNumber(get(fixture(templateFile(tmplId)), "attrId").numberOr(0)));
    const core::Value row = rows.isTable() ? rows.asTable().get(level) : core::Value();
    // The reference takes its own hold on the row's table, which has to last after the local
    // values are gone.
    return row.isTable() ? core::Ref<core::Table>(&row.asTable()) : nullptr;
  }
  // Counts the entries of soldiers and ignores their amounts: two stacks give 200, and a team
  // without a soldiers table gives 0.
  double GetTeamInfoFightPower(const core::Value& teamInfo) override {
    const core::Value stacks = get(teamInfo, "soldiers");
    return 100.0 * static_cast<double>(stacks.isTable() ? stacks.asTable().size() : 0);
  }
};

// Equipment 501 and 502 both grant the magic skill (levels 2 and 3) and
// belong to set 9, whose two-piece tier grants 32101 at level 1; extra
// attribute 61 grants 30011.
class ItemStandIn final : public item::ItemManager {
 public:
  ItemStandIn(app::MyApp& app, std::string key) : ItemManager(app, std::move(key), {sources, {}}) {}
  // Answers one name with a single row; any other file counts as absent.
  static std::optional<std::string> sources(std::string_view name) {
    if (name == item::ItemManager::kSourceFile) return std::string("{{id = 1}}");
    return std::nullopt;
  }
  static core::Value read(const char* text) { return app::Serialize::unserialize(text); }
  // In a type 10 row, param is the skill id and value its level. 501 also has a type 1 row, so
  // code that skipped the type check would take param 0 for a skill. Other ids give an empty
  // value.
  core::Value GetEquipTemplate(double id) override {
    if (id == 501)
      return read("{baseAttr = {{type = 10, param = 40001, value = 2}, {type = 1, param = 0, value = 5}}, symp = 9}");
    if (id == 502) return read("{baseAttr = {{type = 10, param = 40001, value = 3}}, symp = 9}");
    return {};
  }
  core::Value GetEquipExAttrTemplate(double id) override {
    // Unlike the equipment rows, this template carries no level; the schema's equipExAttr rows
    // have a value field of their own.
    return id == 61 ? read("{attrType = 10, attrParam = 30011}") : core::Value();
  }
  // The keys of attr are piece counts. 501 and 502 together make two pieces, so tier 2 applies and
  // tier 3 does not; skill 30011 at level 9 in a result would mean the wrong tier was taken. Tier
  // 3 is written first, so taking the first entry in the text would also go wrong.
  core::Value GetEquipSympTemplate(double id) override {
    return id == 9 ? read(
                         "{attr = {[3] = {{type = 10, param = 30011, value = 9}}, [2] = {{type = 10, param = 32101, "
                         "value = 1}}}}")
                   : core::Value();
  }
};

// The order of the fields matters, because sync() passes values by position: a hero row {7, {1001,
// 2, 10, 0, 0}} means record 7 with tmplId 1001, star 2 and level 10. A field inserted in the
// middle would shift the values of existing tests without an error from the compiler. The record
// id is not a field; child rows point to it through fields such as heroId or teamId.
inline constexpr const char* kSchema = R"({
  "player": {"fields": [{"name": "playerId", "type": "number"}]},
  "hero": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "star", "type": "number"},
                      {"name": "level", "type": "number"}, {"name": "exSkillTmplId", "type": "number"},
                      {"name": "exSkillLv", "type": "number"}]},
  "heroskill": {"fields": [{"name": "heroId", "type": "number"}, {"name": "tmplId", "type": "number"},
                           {"name": "level", "type": "number"}, {"name": "pos", "type": "number"}]},
  "herotalent": {"fields": [{"name": "heroId", "type": "number"}, {"name": "tmplId", "type": "number"},
                            {"name": "hTmplId", "type": "number"}]},
  "heroequip": {"fields": [{"name": "heroId", "type": "number"}, {"name": "equipId", "type": "number"}]},
  "equip": {"fields": [{"name": "tmplId", "type": "number"}]},
  "equipExAttr": {"fields": [{"name": "equipId", "type": "number"}, {"name": "tmplId", "type": "number"},
                             {"name": "value", "type": "number"}]},
  "team": {"fields": [{"name": "heroId", "type": "number"}, {"name": "status", "type": "number"},
                      {"name": "pos", "type": "number"}]},
  "teamsoldier": {"fields": [{"name": "teamId", "type": "number"}, {"name": "tmplId", "type": "number"},
                             {"name": "level", "type": "number"}, {"name": "amount", "type": "number"},
                             {"name": "pos", "type": "number"}, {"name": "combatpos", "type": "number"}]},
  "soldier": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "star", "type": "number"}]},
  "dsArmy": {"fields": [{"name": "armyPlayerId", "type": "number"}]},
  "dsArmyteam": {"fields": [{"name": "armyId", "type": "number"}, {"name": "pos", "type": "number"},
                            {"name": "heroTmplId", "type": "number"}, {"name": "heroStar", "type": "number"},
                            {"name": "heroLevel", "type": "number"}, {"name": "attack", "type": "number"},
                            {"name": "defence", "type": "number"}, {"name": "magic", "type": "number"},
                            {"name": "soldiers", "type": "number"}]},
  "dsArmyteamsoldier": {"fields": [{"name": "teamId", "type": "number"}, {"name": "pos", "type": "number"},
                                   {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                                   {"name": "star", "type": "number"}, {"name": "amount", "type": "number"}]},
  "dsArmyteamheroskill": {"fields": [{"name": "teamId", "type": "number"}, {"name": "tmplId", "type": "number"},
                                     {"name": "level", "type": "number"}, {"name": "pos", "type": "number"}]},
  "warcastellan": {"fields": [{"name": "cityId", "type": "number"}, {"name": "armyPlayerId", "type": "number"}]},
  "warcastellanteam": {"fields": [{"name": "castellanId", "type": "number"}, {"name": "teamPos", "type": "number"},
                                  {"name": "heroTmplId", "type": "number"}, {"name": "heroStar", "type": "number"},
                                  {"name": "heroLevel", "type": "number"}, {"name": "attack", "type": "number"},
                                  {"name": "defence", "type": "number"}, {"name": "magic", "type": "number"},
                                  {"name": "soldiers", "type": "number"}]},
  "warcastellanteamsoldier": {"fields": [{"name": "teamId", "type": "number"}, {"name": "pos", "type": "number"},
                                         {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                                         {"name": "star", "type": "number"}, {"name": "amount", "type": "number"}]},
  "warcastellanteamsoldierskill": {"fields": [{"name": "teamId", "type": "number"}, {"name": "tmplId", "type": "number"},
                                              {"name": "level", "type": "number"}, {"name": "pos", "type": "number"}]}
})";

// Base class for the tests. Its managers belong to the app, so data() and mgr() may be used from
// the end of SetUp until TearDown. The factories capture this, which ties them to the life of the
// fixture object.
class CombatTeamFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first so that nothing kept by an earlier test's app reaches this one.
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    playerdata::registerPlayerDataMgr();
    standIns_.manager("skill.skillmanager", [](app::MyApp& a, const std::string& key) {
      return core::Ref<app::ManagerBase>(new skill::SkillManager(a, key, {app::configFolderReader(kConfig), false}));
    });
    // The reader looks into over at each read, so a test can change entries after SetUp. editor is
    // copied when the manager is made and has no effect on it later.
    standIns_.manager("combatteam.combatteammgr", [this](app::MyApp& a, const std::string& key) {
      combatteam::CombatTeamMgr::Options o{[this](std::string_view name) -> std::optional<std::string> {
                                             // Counted before the lookup, so replaced and absent
                                             // files are counted too.
                                             ++reads[std::string(name)];
                                             // An entry holding nullopt makes the file look
                                             // absent, while one holding text takes the place of
                                             // the fixture file.
                                             if (auto it = over.find(std::string(name)); it != over.end())
                                               return it->second;
                                             return app::configFolderReader(kConfig)(name);
                                           },
                                           editor};
      return core::Ref<app::ManagerBase>(new combatteam::CombatTeamMgr(a, key, o));
    });
    standIns_.manager<HeroStandIn>(hero::HeroManager::kKey);
    standIns_.manager<SoldierStandIn>(soldier::SoldierManager::kKey);
    standIns_.manager<ItemStandIn>(item::ItemManager::kKey);
    app_ = app::MyApp::create();
    // The schema has to be set before any sync(), since rows are laid out by its fields.
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "battle team schema"));
    data().resetData();
    // Drops what the start-up logged, so a test sees just the messages it caused.
    testsupport::clearLog();
  }
  // Drops the app while reads and over still exist, as the battle team manager's reader refers to
  // them through this.
  void TearDown() override { testsupport::dropApp(app_); }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  combatteam::CombatTeamMgr& mgr() { return *app_->manager<combatteam::CombatTeamMgr>(); }
  // Rows of a tag: {record id, values in the schema's field order}.
  void sync(const std::string& tag, std::vector<std::pair<double, std::vector<double>>> rows) {
    // For example, sync("equip", {{7, {501}}}) stores record 7 with tmplId 501. The doubles are
    // turned into core::Value one by one, and all rows of the tag go out in one call.
    std::vector<native::playerdata::SyncRow> out;
    for (auto& [id, values] : rows) out.push_back({id, std::vector<core::Value>(values.begin(), values.end())});
    testsupport::syncRows(data(), tag, std::move(out));
  }

  // Handed to CombatTeamMgr through its options, so a test that needs true must set it before the
  // manager is made.
  bool editor = false;
  std::map<std::string, std::optional<std::string>> over;
  std::map<std::string, int> reads;
  core::Ref<app::MyApp> app_;

 private:
  testsupport::StandIns standIns_;
};

}  // namespace combatteamtest
