// Player-data pushes and filtered replies as a hostile server may send them:
// records of the shipped schema, in any order, with any field values (NaN,
// infinities, +-1e300, values past int, negatives, huge ids), into the
// mirror of an app whose every model is registered and listening. After the
// messages the models' read paths are asked. Nothing may crash, and a row
// the input never named must be the same row with the same values as
// before; no row may appear that the input did not send.
//
// Input: a stream of steps. A step's first byte picks a push, a filtered
// reply or a look at the read paths (with a frame for queued notices); a
// message's blocks, rows and values come from the bytes after it (see
// Message below). Rows mostly start from a held row of their tag with a few
// fields changed, so the values reach the models through sane neighbours.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/client/modules.hpp"
#include "app/controls/common/app_host.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/forge/forgemanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/fuzz/fuzz_bytes.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

namespace wire = native::playerdata;
using core::Value;
using fuzzing::Bytes;

constexpr double kNow = 1700000000;
constexpr double kPlayerId = 10001;

// ---- the app, made once ----

class QuietSpinner final : public app::WaitSpinner {
 public:
  void start(const std::string&) override { ++open_; }
  void stop(const std::string&) override { open_ = open_ > 0 ? open_ - 1 : 0; }
  bool isWaiting() const override { return open_ > 0; }

 private:
  int open_ = 0;
};

class QuietMusic final : public app::Music {
 public:
  void playEffect(const std::string&) override {}
  void enableBgm(bool) override {}
  void enableSound(bool) override {}
};

// Every manager key the client registers; each is made, so each listens.
const char* const kManagers[] = {
    "playerdata.playerdatamgr",
    "login.loginmanager",
    "skill.skillmanager",
    "currency.currencymanager",
    "cost.costmgr",
    "actpoint.actpointmgr",
    "item.itemmanager",
    "drop.dropmanager",
    "city.citymgr",
    "sdk.facebookmgr",
    "hero.heromanager",
    "tavern.tavernmgr",
    "shop.shopmgr",
    "worldmap.mapmanager",
    "worldmap.buildingmanager",
    "worldmap.respoint",
    "worldmap.bootcamp",
    "worldmap.brushmgr",
    "soldier.soldiermanager",
    "team.teammgr",
    "item.forgemanager",
    "buff.buffmanager",
    "combatteam.combatteammgr",
    "combat.combatmanager",
    "combatmap.combatmapmgr",
    "spell.spellmanager",
    "worldmap.mine",
    "worldmap.monsterlair",
};

struct App {
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneEntry scenes;
  testsupport::RecordingSceneViews views;
  QuietSpinner spinner;
  QuietMusic music;
  testsupport::StandIns standIns;
  core::Ref<app::MyApp> myApp;
  playerdata::PlayerDataMgr* data = nullptr;

  App() {
    core::setConsoleLogging(std::getenv("FUZZ_LOG") != nullptr);
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    app::setServerTimeSource([] { return kNow; });
    client::registerModules();
    standIns.service<app::Alerts>(alerts)
        .service<app::Toasts>(toasts)
        .service<app::SceneEntry>(scenes)
        .service<app::SceneViews>(views)
        .service<app::WaitSpinner>(spinner)
        .service<app::Music>(music);
    myApp = app::MyApp::create();
    for (const char* key : kManagers) myApp->getManager(key);
    data = myApp->manager<playerdata::PlayerDataMgr>().get();
  }

  // What the models showed is not looked at; it must not pile up.
  void forgetShown() {
    alerts.shown.clear();
    toasts.shown.clear();
    scenes.entered.clear();
    views.opened.clear();
    views.hints.clear();
  }

  template <class T>
  T& get() {
    return *myApp->manager<T>();
  }
};

App& theApp() {
  static App* a = new App();  // never destroyed: managers may outlive statics
  return *a;
}

// ---- the rows held before the input ----

struct HeldRow {
  const char* tag;
  double id;
  std::vector<std::pair<const char*, Value>> fields;  // the rest 0 or ""
};

// A small player with one of everything the read paths look at.
const std::vector<HeldRow>& heldRows() {
  static const std::vector<HeldRow> rows = {
      {"player",
       kPlayerId,
       {{"playerId", Value(kPlayerId)},
        {"name", Value("p")},
        {"level", Value(12)},
        {"gold", Value(1000)},
        {"coin", Value(5000)},
        {"wood", Value(5000)},
        {"stone", Value(5000)},
        {"iron", Value(5000)},
        {"crystal", Value(100)},
        {"actionpt", Value(100)},
        {"token", Value(10)},
        {"worker", Value(2)},
        {"trainer", Value(2)},
        {"createTime", Value(kNow - 86400)}}},
      {"map", kPlayerId, {{"mapId", Value(1)}, {"inCity", Value(1)}}},
      {"actPoint", 8, {{"currencyType", Value(8)}, {"freshTime", Value(kNow - 600)}}},
      {"actPoint", 9, {{"currencyType", Value(9)}, {"buyAmt", Value(1)}, {"freshTime", Value(kNow)}}},
      {"actPoint", 6, {{"currencyType", Value(6)}, {"freshTime", Value(kNow)}}},
      {"homebuilding", 101, {{"tmplId", Value(101)}, {"level", Value(3)}, {"posId", Value(1)}}},
      {"homebuilding", 106, {{"tmplId", Value(106)}, {"level", Value(2)}}},
      {"homebuilding", 107, {{"tmplId", Value(107)}, {"level", Value(2)}, {"upgradeTime", Value(kNow + 600)}}},
      {"homebuilding", 114, {{"tmplId", Value(114)}, {"level", Value(2)}, {"refreshTime", Value(kNow)}}},
      {"homebuilding", 201, {{"tmplId", Value(201)}, {"level", Value(1)}, {"refreshTime", Value(kNow)}}},
      {"item", 1, {{"tmplId", Value(101)}, {"stack", Value(20)}}},
      {"item", 2, {{"tmplId", Value(3001)}, {"stack", Value(10)}, {"new", Value(1)}}},
      {"item", 3, {{"tmplId", Value(151)}, {"stack", Value(3)}}},
      {"equip", 11, {{"tmplId", Value(501)}, {"heroId", Value(801)}, {"new", Value(1)}}},
      {"equip", 13, {{"tmplId", Value(501)}, {"forgeEndtime", Value(kNow + 3600)}, {"forgePos", Value(1)}}},
      {"equipExAttr", 1, {{"equipId", Value(11)}, {"tmplId", Value(1)}, {"value", Value(50)}}},
      {"heroequip", 1, {{"heroId", Value(801)}, {"equipId", Value(11)}}},
      {"hero", 801, {{"tmplId", Value(411)}, {"level", Value(9)}, {"star", Value(1)}}},
      {"hero", 802, {{"tmplId", Value(201)}, {"level", Value(3)}, {"star", Value(0)}, {"new", Value(1)}}},
      {"heroskill", 11, {{"heroId", Value(801)}, {"pos", Value(1)}, {"tmplId", Value(32101)}, {"level", Value(1)}}},
      {"herotalent", 12, {{"heroId", Value(801)}, {"pos", Value(1)}, {"tmplId", Value(30011)}}},
      {"herotrain",
       1,
       {{"heroId", Value(802)}, {"endTime", Value(kNow + 3600)}, {"exp", Value(360)}, {"trainLv", Value(3)}}},
      {"herotraincrash", 1, {{"times", Value(2)}, {"refreshTime", Value(kNow)}}},
      {"heroSoul", 1, {{"tmplId", Value(411)}, {"stack", Value(50)}}},
      {"heroselectskill", 1, {{"heroId", Value(801)}, {"tmplId1", Value(33101)}, {"tmplId2", Value(34101)}}},
      {"skill", 33101, {{"tmplId", Value(33101)}, {"exp", Value(100)}}},
      {"skill", 34101, {{"tmplId", Value(34101)}, {"exp", Value(40)}, {"heroId", Value(801)}}},
      {"soldier", 501, {{"tmplId", Value(1101)}, {"level", Value(3)}, {"star", Value(1)}, {"preBuildAmt", Value(4)}}},
      {"soldier", 502, {{"tmplId", Value(1102)}, {"level", Value(1)}}},
      {"soldierUniteSkill", 5011, {{"soldierId", Value(501)}, {"pos", Value(1)}, {"level", Value(1)}}},
      {"homesoldier", 601, {{"tmplId", Value(1101)}, {"level", Value(3)}, {"amount", Value(120)}}},
      {"homesoldier", 602, {{"tmplId", Value(1102)}, {"level", Value(1)}, {"amount", Value(80)}}},
      {"trainsoldier",
       6901,
       {{"tmplId", Value(1101)}, {"level", Value(3)}, {"amount", Value(20)}, {"endTime", Value(kNow + 600)}}},
      {"team", 701, {{"pos", Value(1)}, {"heroId", Value(801)}}},
      {"team", 702, {{"pos", Value(2)}, {"heroId", Value(802)}, {"status", Value(261)}}},
      {"teamsoldier",
       711,
       {{"teamId", Value(701)},
        {"pos", Value(1)},
        {"tmplId", Value(1101)},
        {"level", Value(3)},
        {"amount", Value(50)},
        {"combatpos", Value(1)}}},
      {"wararmy", 901, {{"teamId", Value(702)}, {"armyPlayerId", Value(kPlayerId)}, {"deadTime", Value(kNow + 3700)}}},
      {"raid", kPlayerId, {{"defenceArmyId", Value(950)}, {"wallProtectUseCount", Value(1)}}},
      {"dsArmy", 950, {{"armyPlayerId", Value(kPlayerId)}}},
      {"dsArmyteam",
       951,
       {{"armyId", Value(950)},
        {"teamId", Value(701)},
        {"pos", Value(1)},
        {"heroTmplId", Value(411)},
        {"heroLevel", Value(5)},
        {"heroStar", Value(1)},
        {"soldiers", Value(20)}}},
      {"dsArmyteamsoldier",
       952,
       {{"teamId", Value(951)},
        {"pos", Value(1)},
        {"tmplId", Value(1101)},
        {"level", Value(3)},
        {"amount", Value(50)}}},
      {"shop", 1, {{"tmplId", Value(1)}, {"refreshTime", Value(kNow)}}},
      {"shopitem", 11, {{"shopId", Value(1)}, {"tmplId", Value(1001)}}},
      {"shopitem", 12, {{"shopId", Value(1)}, {"tmplId", Value(1003)}, {"amount", Value(1)}, {"buyAmount", Value(1)}}},
      {"tavern", 1, {{"goldFreeTime", Value(kNow - 1)}, {"refreshTime", Value(kNow)}, {"criticalCount", Value(3)}}},
      {"building", 1030001, {{"tmplId", Value(1030001)}, {"status", Value(1)}}},
      {"building", 1070001, {{"tmplId", Value(1070001)}, {"status", Value(1)}}},
      {"building", 1010001, {{"tmplId", Value(1010001)}}},
      {"respoint", 1, {{"buildId", Value(1030001)}, {"teamId", Value(701)}, {"startTime", Value(kNow - 60)}}},
      {"bootcamp", 1, {{"buildId", Value(1070001)}, {"amount", Value(5)}, {"freshTime", Value(kNow)}}},
      {"mapfog", 1, {{"areaId", Value(1)}, {"fogval", Value(5)}}},
      {"calcore", 2, {{"type", Value(2)}, {"amount", Value(120)}}},
      {"notice",
       1,
       {{"startTime", Value(kNow)},
        {"endTime", Value(kNow + 3600)},
        {"intervalTime", Value(300)},
        {"content", Value("n")}}},
      {"tempdrop", 1, {{"droptype", Value(1)}, {"dropparam", Value(2)}, {"dropamount", Value(3)}}},
  };
  return rows;
}

const wire::StructMap& schema() { return theApp().data->m_tDataStruct; }

// The values of a row in its struct's field order.
std::vector<Value> valuesOf(const wire::DataStruct& st, const HeldRow* held) {
  std::vector<Value> out;
  for (const auto& f : st.fields) {
    Value v = f.type == wire::FieldType::String ? Value("") : Value(0);
    if (held)
      for (const auto& [name, value] : held->fields)
        if (f.name == name) v = value;
    out.push_back(v);
  }
  return out;
}

void syncHeld(playerdata::PlayerDataMgr& data) {
  std::vector<wire::SyncTable> tables;
  for (const HeldRow& r : heldRows()) {
    const auto& st = *schema().at(r.tag);
    tables.push_back({r.tag, static_cast<double>(st.structtag), {{r.id, valuesOf(st, &r)}}, {}});
  }
  data.OnSyncData(*wire::encodeSyncData(tables, {}));
}

// ---- values ----

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Hostile numbers first, then small ones and the held rows' ids, so that
// references between records often point at something.
double pickNumber(Bytes& in) {
  static const double table[] = {kNaN,
                                 kInf,
                                 -kInf,
                                 1e300,
                                 -1e300,
                                 2147483648.0,
                                 -2147483649.0,
                                 4294967296.0,
                                 5e9,
                                 9007199254740993.0,
                                 1e-300,
                                 -1,
                                 0.5,
                                 -0.5,
                                 0,
                                 1,
                                 2,
                                 3,
                                 5,
                                 10,
                                 100,
                                 -100,
                                 255,
                                 101,
                                 411,
                                 801,
                                 1101,
                                 701,
                                 kPlayerId,
                                 kNow,
                                 32101,
                                 1030001};
  constexpr std::uint8_t kTable = sizeof table / sizeof table[0];
  std::uint8_t b = 0;
  if (!in.take(b)) return 0;
  if (b < kTable) return table[b];
  if (b < kTable + 8) return in.takeDouble();
  if (b < 128) return b - kTable - 8;  // small whole numbers
  if (b < 192) {
    const auto& rows = heldRows();
    return rows[b % rows.size()].id;
  }
  return -(b - 191.0);
}

std::string pickText(Bytes& in) {
  static const char* const table[] = {"", "x", "0", "-1", "1e300", "nan", "a|b,c;1", "\xe5\xbc\x80", "\xff\xfe", "{}"};
  std::uint8_t b = 0;
  if (!in.take(b)) return {};
  if (b == 255) return std::string(4096, 'w');
  return table[b % 10];
}

Value pickValue(Bytes& in, wire::FieldType type) {
  std::uint8_t b = 0;
  in.take(b);
  // Now and then the wrong kind, which ends the message as broken.
  const bool wrong = b == 0xff;
  if ((type == wire::FieldType::String) != wrong) return Value(pickText(in));
  return Value(pickNumber(in));
}

// ---- messages, and what they name ----

struct Named {
  // NaN is no record id (the reader refuses it) and has no place in a set.
  void name(const std::string& tag, double id) {
    if (!std::isnan(id)) rows.insert({tag, id});
  }
  std::set<std::pair<std::string, double>> rows;
  std::set<std::string> tags;  // filtered blocks: any row of the tag may go
  bool names(const std::string& tag, double id) const { return tags.count(tag) || rows.count({tag, id}); }
};

const std::vector<std::string>& tags() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out;
    for (const auto& [tag, st] : schema()) out.push_back(tag);
    return out;
  }();
  return all;
}

std::vector<const HeldRow*> heldOf(const std::string& tag) {
  std::vector<const HeldRow*> out;
  for (const HeldRow& r : heldRows())
    if (tag == r.tag) out.push_back(&r);
  return out;
}

// A block: tag byte, structure-tag byte (1 in 32 is wrong: the message stops
// there), row count byte, then each row: a mode byte (a held row with a few
// fields changed, or every field picked) and its values.
wire::SyncTable block(Bytes& in, Named& named) {
  std::uint8_t b = 0;
  in.take(b);
  const std::string& tag = tags()[b % tags().size()];
  const auto& st = *schema().at(tag);
  wire::SyncTable t{tag, static_cast<double>(st.structtag), {}, {}};
  in.take(b);
  if (b % 32 == 31) t.structTag = pickNumber(in);
  in.take(b);
  const auto held = heldOf(tag);
  for (int n = b % 5; n > 0; --n) {
    std::uint8_t mode = 0;
    in.take(mode);
    wire::SyncRow row;
    if (mode % 4 != 3 && !held.empty()) {
      const HeldRow* from = held[mode / 4 % held.size()];
      row.dataId = mode % 4 == 0 ? pickNumber(in) : from->id;
      row.values = valuesOf(st, from);
      std::uint8_t edits = 0;
      in.take(edits);
      for (int e = edits % 5; e > 0 && !st.fields.empty(); --e) {
        std::uint8_t f = 0;
        in.take(f);
        row.values[f % st.fields.size()] = pickValue(in, st.fields[f % st.fields.size()].type);
      }
    } else {
      row.dataId = pickNumber(in);
      for (const auto& f : st.fields) row.values.push_back(pickValue(in, f.type));
    }
    named.name(tag, row.dataId);
    t.rows.push_back(std::move(row));
  }
  return t;
}

core::Ref<native::QelNetMsg> push(Bytes& in, Named& named) {
  std::uint8_t b = 0;
  in.take(b);
  std::vector<wire::SyncTable> tables;
  for (int n = 1 + b % 3; n > 0; --n) tables.push_back(block(in, named));
  std::vector<wire::SyncDelete> deletes;
  in.take(b);
  for (int n = b % 3; n > 0; --n) {
    std::uint8_t t = 0, k = 0;
    in.take(t);
    in.take(k);
    const std::string& tag = tags()[t % tags().size()];
    wire::SyncDelete d{tag, static_cast<double>(schema().at(tag)->structtag), {}};
    for (int i = k % 4; i > 0; --i) {
      d.ids.push_back(pickNumber(in));
      named.name(tag, d.ids.back());
    }
    deletes.push_back(std::move(d));
  }
  return wire::encodeSyncData(tables, deletes);
}

core::Ref<native::QelNetMsg> reply(Bytes& in, Named& named) {
  std::uint8_t b = 0;
  in.take(b);
  std::vector<wire::SyncTable> tables;
  for (int n = 1 + b % 2; n > 0; --n) {
    wire::SyncTable t = block(in, named);
    std::uint8_t f = 0;
    in.take(f);
    const auto& st = *schema().at(t.tag);
    if (f % 4 != 3) {
      named.tags.insert(t.tag);
      t.filter.emplace();
      for (int e = f % 4; e > 0; --e) {
        std::uint8_t which = 0;
        in.take(which);
        std::string name = st.fields.empty() || which == 0xff ? "ghost" : st.fields[which % st.fields.size()].name;
        t.filter->push_back({std::move(name), which & 1 ? Value(pickText(in)) : Value(pickNumber(in))});
      }
    }
    tables.push_back(std::move(t));
  }
  return wire::encodeSyncDataByFilter(tables);
}

// ---- the read paths ----

double num(const core::Ref<core::HostObject>& r, const char* field) { return r ? r->member(field).numberOr(0) : 0; }
double num(const Value& v, const char* field) {
  return v.isHost() ? v.asHost().member(field).numberOr(0) : v.isTable() ? v.asTable().get(field).numberOr(0) : 0;
}

std::vector<core::Ref<core::HostObject>> rowsOf(playerdata::PlayerDataMgr& data, const char* tag) {
  std::vector<core::Ref<core::HostObject>> out;
  data.GetPlayerDataAll(tag)->forEach([&](const Value&, const Value& row) { out.push_back(row.hostRef()); });
  return out;
}

// A read path may refuse bad data with a script error; anything else
// thrown is a fault.
template <class F>
void ask(F&& f) {
  try {
    f();
  } catch (const core::ScriptError&) {
  }
}

void readPaths(App& a) {
  auto& data = *a.data;
  ask([&] {
    auto& soldiers = a.get<soldier::SoldierManager>();
    soldiers.GetTotalFightPower();
    for (const auto& t : rowsOf(data, "team")) soldiers.GetTeamFightPower(num(t, "dataId"));
    for (const auto& s : soldiers.GetAllSoldiers()) {
      const double tmpl = num(s, "tmplId"), star = num(s, "star"), level = num(s, "level");
      soldiers.GetSoldierAttrs(tmpl, star, level);
      soldiers.GetSoldierActiveSkills(tmpl, star);
      soldiers.GetSoldierFightPower(level, star);
      soldiers.GetSoldierStarPower(star);
      soldiers.GetSoldierPreBuildAmount(tmpl);
      soldiers.GetSoldierLevelTag(tmpl, level);
      soldiers.GetSoldierLvLimit(level);
      soldiers.CanSoldierUpgrade(*s);
      soldiers.CanSoldierUpgradeUniteSkill(*s);
    }
    for (int race = 1; race <= 6; ++race) soldiers.GetRaceSoldiers(race);
    soldiers.HaveSoldierCanUpgrade();
    soldiers.HaveSoldierCanUpgradeUniteSkill();
    soldiers.HaveSoldierUnlockRare();
    soldiers.HaveSoldierTrain();
    soldiers.GetMaxLevel();
  });
  ask([&] {
    auto& teams = a.get<team::TeamManager>();
    auto all = teams.GetAllTeams();
    for (const auto& t : all) teams.CanTeamAddSoldier(*t);
    teams.HaveTeamIdle();
    teams.HaveTeamAddSoldier();
    teams.HavaSoldierCanUpgrade();
    teams.GetAllVeteranSoldiers();
    bool shortOfReserves = false;
    teams.planAutoAdd(all, shortOfReserves);
    for (const auto& w : rowsOf(data, "wararmy")) teams.GetReliveCost(num(w, "deadTime") - kNow);
  });
  ask([&] {
    auto& heroes = a.get<hero::HeroManager>();
    for (const Value& h : heroes.GetHeroList()) {
      const double id = num(h, "dataId"), tmpl = num(h, "tmplId"), star = num(h, "star"), level = num(h, "level");
      heroes.GetHeroAttrs(id, tmpl, star, level, true);
      heroes.CanHeroUpgradeStar(h);
      heroes.CanHeroUpgradeSkill(h);
      const double quality = num(heroes.GetHeroTemplate(tmpl), "quality");
      heroes.growth.GetTalentLv(quality, star);
      heroes.growth.GetStarUpgradeTmpl(quality, star);
      heroes.growth.GetMaxStar(quality);
      heroes.growth.GetLevelMaxExp(quality, level);
      heroes.growth.GetLevelMax(quality);
    }
    heroes.HaveHeroCanUpStar();
    heroes.HaveHeroCanUpSkill();
    heroes.HaveHeroCanTrain();
    heroes.HaveHeroNew();
    heroes.GetHeroSoulList();
    heroes.GetTrainTmpl();
    heroes.GetTrainCrashTimes();
    heroes.GetPlayerAttr("attack");
  });
  ask([&] {
    auto& skills = a.get<skill::SkillManager>();
    skills.GetAvailableHeroSkill();
    skills.GetResearchHeroSkill();
    for (const auto& h : rowsOf(data, "hero")) skills.GetHeroNewSkill(num(h, "dataId"));
  });
  ask([&] {
    auto& city = a.get<city::CityMgr>();
    for (const auto& b : rowsOf(data, "homebuilding")) city.GetBuildingLevel(num(b, "dataId"));
    city.GetWorkingAmount();
    city.GetWorkerAmount();
    city.GetTrainerAmount();
    city.HaveBuildingCanBuild();
    city.GetHeadQuarterAttrs();
    city.GetMaxTeam();
    city.GetWallProtectTmpl();
    city.GetSkillLevelLimit();
    city.GetHeroExp();
    city.GetTeamSoldierTmplLimit();
    for (int c = 1; c <= 6; ++c) {
      city.GetCurrencyIncrease(c);
      city.PreCalcOreAmount(c);
    }
  });
  ask([&] {
    auto& currencies = a.get<currency::CurrencyManager>();
    auto& costs = a.get<cost::CostMgr>();
    auto& points = a.get<actpoint::ActPointMgr>();
    for (int code = 0; code <= 14; ++code) {
      currencies.GetCurrency(code);
      currencies.CheckCurrency(code, 100);
      points.GetCurrentActPoint(code);
      points.GetCurrentActPointBuyTmpl(code);
      costs.CheckCost(1, code, 10);
      costs.GetCanCostAmount(1, code, 10);
    }
    auto& items = a.get<item::ItemManager>();
    items.HaveSkillBook();
    for (const auto& i : rowsOf(data, "item")) {
      items.itemOrEquipTemplate(num(i, "tmplId"));
      for (int type = 2; type <= 4; ++type) {
        costs.CheckCost(type, num(i, "tmplId"), num(i, "stack"));
        costs.GetCanCostAmount(type, num(i, "tmplId"), 1);
      }
    }
  });
  ask([&] {
    auto& shops = a.get<shop::ShopManager>();
    for (const auto& s : rowsOf(data, "shop")) {
      const double type = num(s, "tmplId");
      const Value record{core::Ref<core::HostObject>(s)};
      shops.GetShopTmpl(type);
      shops.refreshPrice(type, record, kNow);
      shops.renewalTime(type, record);
      shops.nextDailyRenewal(type, kNow);
    }
    for (const auto& i : rowsOf(data, "shopitem")) {
      const Value tmpl = shops.GetShopItemTmplate(num(i, "tmplId"));
      shop::ShopManager::soldOut(num(i, "buyAmount"), num(i, "amount"));
      if (tmpl.isTable()) {
        const Value costs = tmpl.asTable().get("cost");
        if (costs.isTable())
          costs.asTable().forEach(
              [&](const Value&, const Value& c) { shop::ShopManager::goodsPrice(c, num(i, "amount"), 1); });
      }
    }
  });
  ask([&] {
    auto& tavern = a.get<tavern::TavernMgr>();
    tavern.HaveFreeTimes();
    const double level = num(data.GetPlayerData("player", kPlayerId), "level");
    tavern.GetTavernLvTmpl(level);
    tavern.GetHeroLv(level);
    auto& forge = a.get<forge::ForgeManager>();
    forge.GetCurSmithLevel();
    for (int tier = 1; tier <= forge.GetTotal(); ++tier) forge.CheckAvailable(tier);
    forge.IsHaveDot();
    forge.getCurrentUp();
    forge.getNextUp(3);
  });
  ask([&] {
    auto& map = a.get<worldmap::MapManager>();
    map.GetMapID();
    map.GetPlayerPos();
    map.IsInCity();
    for (int m = 1; m <= 3; ++m) {
      map.GetDiscoveryInfo(m);
      for (int i = 0; i < 4; ++i) map.IsFogOpen(m, i);
    }
    auto& buildings = a.get<worldmap::BuildingManager>();
    for (const auto& b : rowsOf(data, "building")) {
      buildings.IsBuildingOccupied(num(b, "dataId"));
      buildings.IsBuildingOpened(num(b, "dataId"));
    }
    buildings.GetResLvOccypyNum();
    buildings.GetOccupiedResNum();
    auto& res = a.get<worldmap::ResPoint>();
    for (const auto& r : rowsOf(data, "respoint")) res.GetResPointCdTime(r);
    res.GetGatherRemainTime(nullptr);
    auto& camps = a.get<worldmap::BootCampManager>();
    for (const auto& c : rowsOf(data, "bootcamp")) camps.GetMaxAmount(num(c, "buildId"));
  });
  ask([&] {
    auto& combatTeams = a.get<combatteam::CombatTeamMgr>();
    for (const auto& t : rowsOf(data, "team")) combatTeams.GetTeamInfoByData(num(t, "dataId"));
    for (const auto& d : rowsOf(data, "dsArmy")) combatTeams.GetTeamInfoListByDsarmy(num(d, "dataId"));
  });
}

// A frame long enough for the timers the error road starts (the
// disconnect after a reported error), so none piles up; it also delivers
// the notices rows queued.
void frame() {
  engine::Director::instance().step(2.0f);
  app::NotifyDispatch::DispatchNotifications();
}

// ---- the held rows, before and after ----

struct Snapshot {
  std::string tag;
  double id;
  core::Ref<core::HostObject> row;
  std::vector<std::pair<Value, Value>> record;
};

std::vector<std::pair<Value, Value>> recordOf(const core::Ref<core::HostObject>& row) {
  std::vector<std::pair<Value, Value>> out;
  static_cast<playerdata::PlayerDataRow&>(*row).record().forEach(
      [&](const Value& k, const Value& v) { out.emplace_back(k, v); });
  return out;
}

core::Ref<core::HostObject> storedRow(playerdata::PlayerDataMgr& data, const std::string& tag, double id) {
  const core::Table* rows = data.m_tPlayerData->find(tag);
  const Value* v = rows ? rows->find(Value(id)) : nullptr;
  return v ? v->hostRef() : core::Ref<core::HostObject>();
}

std::vector<Snapshot> snapshot(playerdata::PlayerDataMgr& data) {
  std::vector<Snapshot> out;
  for (const auto& [name, rows] : data.m_tPlayerData->tags()) {
    const std::string& tag = name;
    rows->forEach([&](const Value& id, const Value& row) {
      out.push_back({tag, id.asNumber(), row.hostRef(), recordOf(row.hostRef())});
    });
  }
  return out;
}

void checkUnnamedRows(playerdata::PlayerDataMgr& data, const std::vector<Snapshot>& before, const Named& named) {
  std::set<std::pair<std::string, double>> held;
  for (const Snapshot& s : before) {
    held.insert({s.tag, s.id});
    if (named.names(s.tag, s.id)) continue;
    auto now = storedRow(data, s.tag, s.id);
    if (now.get() != s.row.get() || recordOf(now) != s.record) std::abort();
  }
  // No row the input did not send.
  for (const auto& [name, rows] : data.m_tPlayerData->tags()) {
    const std::string& tag = name;
    rows->forEach([&](const Value& id, const Value&) {
      if (!id.isNumber() || (!held.count({tag, id.asNumber()}) && !named.rows.count({tag, id.asNumber()})))
        std::abort();
    });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  App& a = theApp();
  auto& data = *a.data;
  // A fresh player, as after a login: the models drop what they derived.
  data.resetData();
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  syncHeld(data);
  app::NotifyDispatch::DispatchNotifications();
  const std::vector<Snapshot> before = snapshot(data);

  Bytes in{bytes, size};
  Named named;
  std::uint8_t op = 0;
  for (int steps = 0; steps < 64 && in.take(op); ++steps) {
    switch (op % 4) {
      case 0:
      case 1: {
        auto m = push(in, named);
        ask([&] { data.OnSyncData(*m); });
        break;
      }
      case 2: {
        auto m = reply(in, named);
        ask([&] { data.OnSyncDataByFilter(*m); });
        break;
      }
      default:
        ask([] { frame(); });
        readPaths(a);
        break;
    }
    if (!data.autoNotifyChange()) std::abort();
  }
  ask([] { frame(); });
  readPaths(a);
  checkUnnamedRows(data, before, named);
  a.forgetShown();
  return 0;
}
