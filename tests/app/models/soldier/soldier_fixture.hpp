#pragma once
// The soldier and team tests' app: the economy fixture's managers (items
// for unlock and level-up prices), the cost and skill managers, the soldier
// model over table files given as texts (a default small world, changed
// with file() before the first call to soldiers()), the real city model
// over small files (cityBuildings() before its first use), the hero model over the same files (hero templates written
// by heroTmpl) and a schema with the soldier, team and hero records.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"

namespace soldiertest {

// Schema rows the soldier model, soldier screen and troops tests share:
// items, the soldier records and queues, teams with their stacks, and the
// war joiner. Each fixture adds its own "player" and "hero" rows.
inline const std::string kItemRow =
    R"("item": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "stack", "type": "number"}]})";
inline const std::string kSoldierRows = R"(
  "soldier": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                         {"name": "star", "type": "number"}, {"name": "new", "type": "number"},
                         {"name": "preBuildAmt", "type": "number"}, {"name": "preBuildTime", "type": "number"}]},
  "soldierUniteSkill": {"fields": [{"name": "soldierId", "type": "number"}, {"name": "pos", "type": "number"},
                                   {"name": "level", "type": "number"}]},
  "trainsoldier": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "endTime", "type": "number"}]},
  "homesoldier": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                             {"name": "amount", "type": "number"}]},
  "team": {"fields": [{"name": "pos", "type": "number"}, {"name": "heroId", "type": "number"},
                      {"name": "status", "type": "number"}, {"name": "tiredTime", "type": "number"}],
           "subtable": {"teamsoldier": {"bind": "teamId", "fields": [
             {"name": "teamId", "type": "number"}, {"name": "pos", "type": "number"},
             {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
             {"name": "amount", "type": "number"}, {"name": "combatpos", "type": "number"}]}}})";
inline const std::string kWarjoinerRow =
    R"("warjoiner": {"fields": [{"name": "warPlayerId", "type": "number"}, {"name": "reviveArmyAmt", "type": "number"},
                           {"name": "transArmyRefreshTime", "type": "number"}]})";

inline const std::string kSchema = "{" + kItemRow + "," + kSoldierRows + "," + kWarjoinerRow + R"(,
  "player": {"fields": [{"name": "playerId", "type": "number"}, {"name": "trainer", "type": "number"},
                        {"name": "gold", "type": "number"}]},
  "homebuilding": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                              {"name": "refreshTime", "type": "number"}]},
  "hero": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                      {"name": "star", "type": "number"}, {"name": "exSkillTmplId", "type": "number"},
                      {"name": "exSkillLv", "type": "number"}],
           "subtable": {"heroskill": {"bind": "heroId", "fields": [
             {"name": "heroId", "type": "number"}, {"name": "pos", "type": "number"},
             {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"}]},
             "herotalent": {"bind": "heroId", "fields": [
             {"name": "heroId", "type": "number"}, {"name": "pos", "type": "number"},
             {"name": "tmplId", "type": "number"}]}}}
})";

// A view that records the id it was made with.
class RecordingView final : public app::ViewBase {
 public:
  RecordingView(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    if (!args.empty()) madeWith.push_back(args[0].numberOr(0));
  }
  static inline std::vector<double> madeWith;
};

// A soldier template file: the base skill 100 at key -1 and whatever the
// rest adds (written in the table-file language).
inline std::string soldierFile(int id, int race, const std::string& rest = "", int type = 1) {
  return "{tmplid = " + std::to_string(id) + ", race = " + std::to_string(race) + ", type = " + std::to_string(type) +
         ", name = \"s" + std::to_string(id) + "\", attrId = 1, skills = {[-1] = {skId = 100}}" +
         (rest.empty() ? "" : ", " + rest) + "}";
}

// The hero growth tables of qualities 2 and 3. Quality 2 opens skill
// position p at star p; quality 3 opens its three positions at stars 0, 2
// and 4, so its talent level is 1 at star 0, 2 at stars 1 and 2, 3 at
// stars 3 and 4, 4 at star 5. Every star row grows talents by 1000 and adds
// no attribute.
inline void heroGrowthFiles(std::map<std::string, std::string>& files) {
  std::string positions = "{", stars = "{";
  for (int quality : {2, 3}) {
    const std::string q = "{quality = " + std::to_string(quality);
    for (int pos = 1; pos <= 3; ++pos)
      positions +=
          q + ", pos = " + std::to_string(pos) + ", star = " + std::to_string(quality == 2 ? pos : 2 * pos - 2) + "}, ";
    for (int star = 0; star <= 5; ++star)
      stars += q + ", star = " + std::to_string(star) + ", talentGrow = 1000, amount = 2, costValue = 1}, ";
  }
  files["config/hero/skillposopen"] = positions + "}";
  files["config/hero/herostarupgrade"] = stars + "}";
  files["config/heroexp/exp"] = "{[2] = {100, 200, 300}, [3] = {100, 200, 300}}";
  files["config/hero/skillupgrade"] = "{}";
  files["config/hero/exskillupgrade"] = "{}";
  files["config/hero/heroaddexp"] = "{}";
}

inline std::map<std::string, std::string> defaultFiles() {
  std::map<std::string, std::string> files = {
      {"config/soldier/barracklv", "{{1101, 1102}, {2101}, {3101}, {4101}, {5101, 5102}, {1101, 1102, 2101, 5101}}"},
      {"config/soldier/soldiercarry", "{{level = 1, carry = 5}, {level = 2, carry = 7}, {level = 2, carry = 8}}"},
      {"config/home/barracks",
       "{[1] = {buildAmount = 10, soldierLv = 2, soldierBuildLv = 1}, [2] = {buildAmount = 20, soldierLv = 4, "
       "soldierBuildLv = 3}, [3] = {buildAmount = 30, soldierLv = 6, soldierBuildLv = 5}}"},
      {"config/soldier/upgradelevel",
       "{[0] = {[1] = {{type = 4, param = 9001, value = 1}, lvTag = 1}, [2] = {{type = 4, param = 9001, value = 1}, "
       "lvTag = 5, lvSubTag = 2}, [3] = {lvTag = 5, lvSubTag = 0}}, [7] = {[1] = {lvTag = 9}}}"},
      {"config/soldier/fightpower",
       "{[1] = {[0] = 10, [1] = 12, [2] = 14, [3] = 16}, [2] = {[0] = 20, [1] = 22, [2] = 24, [3] = 26}, "
       "[3] = {[0] = 30, [1] = 32, [2] = 34, [3] = 36}, [4] = {[0] = 40, [1] = 42, [2] = 44, [3] = 46}}"},
      {"config/soldier/starpower", "{[0] = 1, [1] = 1.1, [2] = 1.25}"},
      {"config/soldierattrs/1",
       "{[1] = {hp = 100, attack = 200, defence = 50, speed = 3, dmgMin = 10, dmgMax = 15}, [2] = {hp = 120, "
       "attack = 220, defence = 60, speed = 3, dmgMin = 12, dmgMax = 18}}"},
      {"config/soldiers/1101", soldierFile(1101, 1,
                                           "barracklv = 0, upgradeStar = {[0] = {{type = 4, param = 9002, "
                                           "value = 1}}}")},
      {"config/soldiers/1102", soldierFile(1102, 1, "barracklv = 2")},
      {"config/soldiers/2101", soldierFile(2101, 2, "barracklv = 0")},
      {"config/soldiers/3101", soldierFile(3101, 3, "barracklv = 0")},
      {"config/soldiers/4101", soldierFile(4101, 4, "barracklv = 0")},
      {"config/soldiers/5101", soldierFile(5101, 5, "barracklv = 0, itemid = 9003, amount = 2")},
      {"config/soldiers/5102", soldierFile(5102, 5, "barracklv = 5, itemid = 9003, amount = 1")},
      {"config/soldiers/1199", soldierFile(1199, 1, "barracklv = 0")},
      {"config/skills/100",
       "{id = 100, type = 0, name = \"base\", range = 2, usage = {type = 1, params = {}}, quality = 1, bufflist = "
       "{1}}"},
      {"config/skills/101", "{id = 101, type = 1, name = \"s101\", quality = 1, bufflist = {1}}"},
      {"config/skills/102", "{id = 102, type = 1, name = \"s102\", quality = 1, bufflist = {}}"},
      {"config/skills/103", "{id = 103, type = 1, name = \"s103\", quality = 1, bufflist = {1}}"},
      {"config/skills/104", "{id = 104, type = 1, name = \"s104\", quality = 1, bufflist = {1}}"},
      {"config/skills/110", "{id = 110, type = 1, name = \"unite\", quality = 1, bufflist = {}}"},
      {"config/skills/111", "{id = 111, type = 1, name = \"unite2\", quality = 1, bufflist = {}}"},
      {"config/skills/500",
       "{id = 500, type = 0, name = \"magic\", range = 1, usage = {type = 1, params = {}}, quality = 5, bufflist = "
       "{1}}"},
      {"config/skills/501", "{id = 501, type = 1, name = \"strike\", quality = 5, bufflist = {1}}"},
      {"config/skills/900",
       "{id = 900, type = 1, name = \"humans\", quality = 1, soldierMatch = function(s, level, star) return "
       "s.race == 1 end, soldierMatchMax = 2}"},
      {"config/skills/901",
       "{id = 901, type = 1, name = \"levels\", quality = 1, soldierMatch = function(s, level, star) return level "
       "end, soldierMatchMax = function(lv) return lv end}"},
  };
  heroGrowthFiles(files);
  return files;
}

class SoldierFixture : public economytest::EconomyFixture {
 protected:
  void SetUp() override {
    files_ = defaultFiles();
    cityFiles();
    RecordingView::madeWith.clear();
    EconomyFixture::SetUp();
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "soldier schema"));
    data().resetData();
    data().m_nPlayerID = core::Value(501);
    cityRows();
  }
  void TearDown() override {
    EconomyFixture::TearDown();
    app::SyncTimer::resetState();
  }
  void registerMore() override {
    app::SyncTimer::resetState();
    cost::registerCostMgr();
    // The academy tables the skill manager reads at start are the game's.
    const auto reader = [this, game = app::configFolderReader(GAME_SOURCE_DIR "/config")](
                            std::string_view name) -> std::optional<std::string> {
      if (shipped_) return game(name);
      auto it = files_.find(std::string(name));
      if (it != files_.end()) return it->second;
      if (name.starts_with("config/academy/")) return game(name);
      return std::nullopt;
    };
    standIns_
        .manager(city::CityMgr::kKey,
                 [this](app::MyApp& app, const std::string& key) {
                   city::CityMgr::Options o;
                   o.reader = [this](std::string_view name) -> std::optional<std::string> {
                     auto it = files_.find(std::string(name));
                     return it == files_.end() ? std::nullopt : std::optional<std::string>(it->second);
                   };
                   return core::Ref<app::ManagerBase>(new city::CityMgr(app, key, std::move(o)));
                 })
        .manager(hero::HeroManager::kKey,
                 [reader](app::MyApp& app, const std::string& key) {
                   hero::HeroManager::Options o;
                   o.reader = reader;
                   return core::Ref<app::ManagerBase>(new hero::HeroManager(app, key, std::move(o)));
                 })
        .view<RecordingView>(soldier::SoldierManager::kNewSoldierView)
        .manager(skill::SkillManager::kKey,
                 [reader](app::MyApp& app, const std::string& key) {
                   skill::SkillManager::Options o;
                   o.reader = reader;
                   return core::Ref<app::ManagerBase>(new skill::SkillManager(app, key, std::move(o)));
                 })
        .manager(soldier::SoldierManager::kKey, [this, reader](app::MyApp& app, const std::string& key) {
          soldier::SoldierManager::Options o;
          o.reader = reader;
          o.editor = editor_;
          return core::Ref<app::ManagerBase>(new soldier::SoldierManager(app, key, std::move(o)));
        });
  }

  // The city model's files: the barracks 60, the team building 70, whose
  // level is the teams' soldier-kind limit (one rare kind at every level),
  // the recruit office 230 (no recruit row below level 99) and no school.
  void cityFiles() {
    cityBuildings(
        "[60] = {id = 60, func = 6, name = \"barracks\"}, [70] = {id = 70, func = 7, name = \"troops\"}, "
        "[230] = {id = 230, func = 23, name = \"office\"}");
    std::string troops = "{";
    for (int level = 1; level <= 6; ++level)
      troops +=
          "[" + std::to_string(level) + "] = {tSoldierTmplLimit = " + std::to_string(level) + ", spRaceLimit = 1}, ";
    files_["config/home/troops"] = troops + "}";
    files_["config/home/recruit"] = "{[99] = {buildTime = 0, buildAmt = 0, totalAmt = 0}}";
  }
  // The city's building templates (the entries of the table file); the
  // city reads them once, so call before the first city query. A building
  // without a record stands at level 1.
  void cityBuildings(const std::string& entries) { files_[city::CityMgr::kBuildingFile] = "{" + entries + "}"; }
  // The building's level record.
  void buildingLevel(double id, double level, double refreshTime = 0) {
    sync("homebuilding", {{id, {core::Value(id), core::Value(level), core::Value(refreshTime)}}});
  }
  // The city's building records: the barracks at level 2, slotLimit 3.
  void cityRows() {
    buildingLevel(60, 2);
    slotLimit(3);
  }
  // The team building's level: the soldier kinds a team may hold.
  void slotLimit(double kinds) { sync("homebuilding", {{70, {core::Value(70), core::Value(kinds), core::Value(0)}}}); }

  void file(const std::string& name, std::string text) { files_[name] = std::move(text); }
  void editor() { editor_ = true; }
  // The game's own table files in place of the small world.
  void shipped() { shipped_ = true; }
  soldier::SoldierManager& soldiers() { return *app_->manager<soldier::SoldierManager>(); }

  void player(double trainer) { sync("player", {{1, {core::Value(501), core::Value(trainer), core::Value(0)}}}); }
  void soldierRow(double dataId, double tmplId, double level = 1, double star = 0, double preBuildAmt = 0,
                  double preBuildTime = 0) {
    sync("soldier", {{dataId,
                      {core::Value(tmplId), core::Value(level), core::Value(star), core::Value(0),
                       core::Value(preBuildAmt), core::Value(preBuildTime)}}});
  }
  void uniteRow(double dataId, double soldierId, double pos, double level) {
    sync("soldierUniteSkill", {{dataId, {core::Value(soldierId), core::Value(pos), core::Value(level)}}});
  }
  void reserveRow(double dataId, double tmplId, double level, double amount) {
    sync("homesoldier", {{dataId, {core::Value(tmplId), core::Value(level), core::Value(amount)}}});
  }
  void teamRow(double dataId, double pos, double heroId, double status = 0) {
    sync("team", {{dataId, {core::Value(pos), core::Value(heroId), core::Value(status), core::Value(0)}}});
  }
  void stackRow(double dataId, double teamId, double slot, double tmplId, double level, double amount) {
    sync("teamsoldier", {{dataId,
                          {core::Value(teamId), core::Value(slot), core::Value(tmplId), core::Value(level),
                           core::Value(amount), core::Value(slot)}}});
  }
  void heroRow(double dataId, double tmplId, double star = 1, double level = 1, double exSkill = 0, double exLv = 0) {
    sync("hero",
         {{dataId,
           {core::Value(tmplId), core::Value(level), core::Value(star), core::Value(exSkill), core::Value(exLv)}}});
  }
  void heroSkillRow(double dataId, double heroId, double pos, double tmplId, double level) {
    sync("heroskill", {{dataId, {core::Value(heroId), core::Value(pos), core::Value(tmplId), core::Value(level)}}});
  }
  void heroTalentRow(double dataId, double heroId, double pos, double tmplId) {
    sync("herotalent", {{dataId, {core::Value(heroId), core::Value(pos), core::Value(tmplId)}}});
  }
  // A hero template of quality 3 with its attributes (soldiers is the
  // soldier cap): no aptitudes, so the hero model gives the same
  // attributes at every level and star.
  void heroTmpl(double tmplId, double attack, double defence, double magic, double soldiers,
                const std::string& extra = "") {
    file(std::string(hero::HeroManager::kTemplateFolder) + core::formatNumber(tmplId),
         "{tmplid = " + core::formatNumber(tmplId) + ", quality = 3, attack = " + core::formatNumber(attack) +
             ", defence = " + core::formatNumber(defence) + ", magic = " + core::formatNumber(magic) +
             ", soldiers = " + core::formatNumber(soldiers) + (extra.empty() ? "" : ", " + extra) + "}");
  }
  hero::HeroManager& heroes() { return *app_->manager<hero::HeroManager>(); }
  testsupport::Wire wire;

 private:
  std::map<std::string, std::string> files_;
  bool editor_ = false;
  bool shipped_ = false;
  testsupport::StandIns standIns_;
};

}  // namespace soldiertest
