// Player-data pushes and filtered replies as a hostile server may send them:
// records of the shipped schema, in any order, with any field values (NaN,
// infinities, +-1e300, values past int, negatives, huge ids), into the
// mirror of an app whose every registered manager is made and listening.
// After the messages the models' read paths are asked. Nothing may crash,
// and a row the input never named must be the same row with the same values
// as before; no row may appear that the input did not send. The mirror
// counts every write into a row and every change to a tag's rows
// (PlayerDataRow::writes, DataSet::changes), so an unchanged count proves a
// row or a whole tag untouched without comparing records.
//
// The app is made once. Between inputs only what an input touched goes
// back: the rows it changed, dropped or added are pushed back to the held
// ones, as a server would correct them; a full reset (the login's) happens
// only when that does not bring the held rows back. FUZZ_FULL_RESET=1 resets
// fully before every input, as after a login. FUZZ_ERROR_LINES=<file> lists
// the error lines the inputs reach (docs/errorlines.md).
//
// Input: a stream of steps. A step's first byte picks a push, a filtered
// reply or a frame for queued notices, whose next byte picks the group of
// read paths asked after the last step (the last such byte wins; without
// one the input's size picks; FUZZ_EVERY_GROUP=1 asks every group); a
// message's blocks, rows and values come from the bytes after it (see
// Message below). Rows mostly start from a held row of their tag with a few
// fields changed, so the values reach the models through sane neighbours.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "app/client/modules.hpp"
#include "app/controls/common/app_host.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/alliance/alliancerules.hpp"
#include "app/models/barrack/barrackmgr.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/castellanrules.hpp"
#include "app/models/campaignmap/guildwar.hpp"
#include "app/models/campaignmap/holyactivitymgr.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/campaignmap/pathbreakrules.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/campaignmap/warteams.hpp"
#include "app/models/chat/chatmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/forge/forgemanager.hpp"
#include "app/models/guide/funcopen.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/liveness/livenessbonus.hpp"
#include "app/models/liveness/livenessmgr.hpp"
#include "app/models/mail/inbox.hpp"
#include "app/models/mail/mailrecords.hpp"
#include "app/models/nation/nationrules.hpp"
#include "app/models/nation/noblerules.hpp"
#include "app/models/nation/officerules.hpp"
#include "app/models/nation/warshoprules.hpp"
#include "app/models/player/playermgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/raid/raidrecords.hpp"
#include "app/models/ranking/rankmanager.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/models/warseason/seasonrules.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/fuzz/fuzz_bytes.hpp"
#include "tests/fuzz/quiet_services.hpp"
#include "tests/support/every_manager.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/scenario.hpp"

namespace {

namespace wire = native::playerdata;
using core::Value;
using fuzzing::Bytes;

constexpr double kNow = 1700000000;
constexpr double kPlayerId = 10001;

// ---- the app, made once ----

struct App {
  fuzzing::ErrorLines errorLines;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneEntry scenes;
  testsupport::RecordingSceneViews views;
  fuzzing::QuietSpinner spinner;
  fuzzing::QuietMusic music;
  testsupport::StandIns standIns;
  core::Ref<app::MyApp> myApp;
  playerdata::PlayerDataMgr* data = nullptr;

  App() {
    core::setConsoleLogging(std::getenv("FUZZ_LOG") != nullptr);
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    app::setServerTimeSource([] { return kNow; });
    // Every manager the client registers, without the views: their code
    // is then not linked in, and libFuzzer walks half the counters.
    client::registerModels();
    standIns.service<app::Alerts>(alerts)
        .service<app::Toasts>(toasts)
        .service<app::SceneEntry>(scenes)
        .service<app::SceneViews>(views)
        .service<app::WaitSpinner>(spinner)
        .service<app::Music>(music);
    myApp = app::MyApp::create();
    // Every manager the client registers, so each listens.
    testsupport::makeEveryManager(*myApp);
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

  // Made once and never replaced, so looked up once.
  template <class T>
  T& get() {
    static T& m = *myApp->manager<T>();
    return m;
  }
};

App& theApp() {
  static App* a = new App();  // never destroyed: managers may outlive statics
  return *a;
}

// ---- the rows held before the input ----

const wire::StructMap& schema() { return theApp().data->m_tDataStruct; }

struct HeldRow {
  std::string tag;
  double id;
  std::vector<std::pair<std::string, Value>> fields;  // the rest 0 or ""
};

// A small player with one of everything the read paths look at.
const std::vector<HeldRow>& handRows() {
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
      // The war: the season, the player's country and a few cities, armies,
      // a road, a fief, offices and holy-city scores.
      {"dsplayerinfo",
       kPlayerId,
       {{"infoPlayerId", Value(kPlayerId)},
        {"name", Value("p")},
        {"countryId", Value(1)},
        {"worldLevel", Value(1)},
        {"warLevel", Value(1)},
        {"level", Value(12)}}},
      {"warplayer", kPlayerId, {{"warPlayerId", Value(kPlayerId)}}},
      {"warjoiner",
       kPlayerId,
       {{"warPlayerId", Value(kPlayerId)},
        {"countryId", Value(1)},
        {"cityId", Value(101)},
        {"workId", Value(2)},
        {"devote", Value(100)},
        {"totalDevote", Value(200)},
        {"name", Value("p")},
        {"castellanCityId", Value(1102)},
        {"crossbowChariotLv", Value(1)},
        {"attackCityChariotLv", Value(2)},
        {"workRefreshTime", Value(kNow - 86400)}}},
      {"wartime",
       1,
       {{"warCamId", Value(1)},
        {"warTmplId", Value(1)},
        {"season", Value(1)},
        {"startTime", Value(kNow - 86400)},
        {"endTime", Value(kNow + 7 * 86400)},
        {"warStatus", Value(1)},
        {"warTargetEndTime", Value(kNow + 600)}}},
      {"warcountry",
       1,
       {{"countryId", Value(1)},
        {"homeCity", Value(101)},
        {"level", Value(2)},
        {"force", Value(500)},
        {"signCityId", Value(1102)},
        {"assembleCityId", Value(1102)},
        {"assembleEndTime", Value(kNow + 300)},
        {"desc", Value("d")}}},
      {"warcountry",
       2,
       {{"countryId", Value(2)}, {"homeCity", Value(201)}, {"level", Value(1)}, {"force", Value(300)}}},
      {"warcity", 101, {{"cityId", Value(101)}, {"countryId", Value(1)}, {"durable", Value(100)}}},
      {"warcity",
       1102,
       {{"cityId", Value(1102)}, {"countryId", Value(1)}, {"status", Value(1)}, {"teamAmt", Value(2)}}},
      {"warcity",
       1103,
       {{"cityId", Value(1103)}, {"countryId", Value(2)}, {"attackCountry", Value(1)}, {"castellanName", Value("c")}}},
      {"wararmy",
       902,
       {{"teamId", Value(701)},
        {"armyPlayerId", Value(kPlayerId)},
        {"cityId", Value(1102)},
        {"status", Value(1)},
        {"moveEndTime", Value(kNow + 60)},
        {"movePath", Value("101,1102")},
        {"heroTmplId", Value(411)},
        {"name", Value("h")}}},
      {"warpathbreak", 1, {{"pathKey", Value(4519388)}, {"newOpen", Value(1)}}},
      {"warpathbreakarmy", 1, {{"teamId", Value(701)}, {"moveEndTime", Value(kNow + 60)}, {"pathKey", Value(4519388)}}},
      {"warplyPowerCity", 1, {{"cityId", Value(1102)}, {"warjoinerId", Value(kPlayerId)}}},
      {"warPrivateBuild",
       1,
       {{"warcityId", Value(1102)},
        {"tmplId", Value(10101)},
        {"level", Value(1)},
        {"rewardFreshTime", Value(kNow - 3600)}}},
      {"warPublicBuild", 1, {{"warcityId", Value(101)}, {"tmplId", Value(1)}, {"level", Value(1)}, {"exp", Value(5)}}},
      {"warcastellan", 1, {{"cityId", Value(1102)}, {"armyPlayerId", Value(kPlayerId)}, {"name", Value("p")}}},
      {"warCountryServant",
       1,
       {{"warPlayerId", Value(kPlayerId)},
        {"tmplId", Value(1)},
        {"playerName", Value("p")},
        {"heroTmplId", Value(411)}}},
      {"warCountryServantApply",
       1,
       {{"warPlayerId", Value(10002)}, {"playerName", Value("q")}, {"totalDevote", Value(50)}}},
      {"holycity",
       1,
       {{"cityId", Value(1500)}, {"rwdParam", Value(1)}, {"rwdAmount", Value(10)}, {"endTime", Value(kNow + 3600)}}},
      {"holyActivity", 1, {{"warPlayerId", Value(kPlayerId)}, {"warPlayerName", Value("p")}, {"score", Value(10)}}},
      {"camCountryInfo", 1, {{"countryId", Value(1)}, {"amount", Value(5)}}},
      {"lostcity", 1, {{"cityId", Value(1400)}, {"startTime", Value(kNow - 60)}, {"endTime", Value(kNow + 3600)}}},
      {"warshop", 1, {{"buyCdTime", Value(kNow + 60)}, {"specialCount", Value(3)}, {"refreshTime", Value(kNow)}}},
      {"raidtarget",
       1,
       {{"targetPlayerId", Value(10004)},
        {"targetPlayerSite", Value(1)},
        {"targetPlayerName", Value("t")},
        {"targetPlayerLevel", Value(10)},
        {"endTime", Value(kNow + 600)}}},
      {"raidgroup",
       1,
       {{"playerIdA", Value(kPlayerId)},
        {"playerSiteA", Value(10000001)},
        {"playerNameA", Value("p")},
        {"playerIdB", Value(10004)},
        {"playerSiteB", Value(1)},
        {"playerNameB", Value("t")}}},
      {"raidarmy",
       1,
       {{"raidPlayerId", Value(kPlayerId)},
        {"dsArmyId", Value(950)},
        {"endTime", Value(kNow + 600)},
        {"targetPlayerId", Value(10004)}}},
      // Liveness, events and payments.
      {"liveness",
       kPlayerId,
       {{"livPlayerId", Value(kPlayerId)}, {"liveValue", Value(30)}, {"countryLv", Value(2)}, {"worldLv", Value(1)}}},
      {"payinfo", 1, {{"firstPay", Value(0)}, {"dailyFirstPayTime", Value(kNow - 86400)}}},
      {"sign", 1, {{"amount", Value(3)}, {"lastSignTime", Value(kNow - 86400)}}},
      {"recharge",
       1,
       {{"actId", Value(1)},
        {"gropId", Value(1)},
        {"beginTime", Value(kNow - 3600)},
        {"endTime", Value(kNow + 3600)},
        {"rechargeParam", Value(100)}}},
      {"dailysell", 1, {{"amount", Value(1)}, {"refreshTime", Value(kNow)}}},
      // The alliance, its members and feed.
      {"guild",
       1,
       {{"name", Value("g")},
        {"tinyName", Value("G")},
        {"presName", Value("p")},
        {"level", Value(2)},
        {"exp", Value(10)},
        {"memberAmt", Value(2)},
        {"countryId", Value(1)}}},
      {"guildmember",
       1,
       {{"memPlayerId", Value(kPlayerId)},
        {"guildId", Value(1)},
        {"name", Value("p")},
        {"level", Value(12)},
        {"authority", Value(1)},
        {"devote", Value(10)},
        {"chest", Value(1)}}},
      {"guildmember",
       2,
       {{"memPlayerId", Value(10002)},
        {"guildId", Value(1)},
        {"name", Value("q")},
        {"authority", Value(4)},
        {"lastOnline", Value(kNow - 7200)}}},
      {"guildapply",
       1,
       {{"guildId", Value(1)}, {"applyPlayerId", Value(10003)}, {"name", Value("r")}, {"time", Value(kNow - 60)}}},
      {"guildnote", 1, {{"guildId", Value(1)}, {"time", Value(kNow - 60)}, {"note", Value("n")}}},
      {"guildtalk",
       1,
       {{"guildId", Value(1)}, {"time", Value(kNow - 30)}, {"talkPlayerId", Value(10002)}, {"content", Value("hi")}}},
      {"warmap", 1, {{"cityId", Value(1102)}, {"guildId", Value(1)}, {"level", Value(1)}}},
      // The inbox, chat, quests and the tutorial.
      {"mail",
       1,
       {{"type", Value(1)},
        {"time", Value(kNow - 600)},
        {"sortId", Value(1)},
        {"name", Value("m")},
        {"desc", Value("d")}}},
      {"mail",
       2,
       {{"type", Value(21)},
        {"status", Value(1)},
        {"time", Value(kNow - 60)},
        {"sortId", Value(2)},
        {"exTag", Value("1")}}},
      {"mailitem", 1, {{"mailId", Value(1)}, {"type", Value(1)}, {"param", Value(2)}, {"value", Value(10)}}},
      {"playermail", 1, {{"type", Value(1)}, {"curMailId", Value(1)}, {"lastMailId", Value(2)}}},
      {"talk",
       1,
       {{"type", Value(1)},
        {"time", Value(kNow - 10)},
        {"talkPlayerId", Value(10002)},
        {"talkPlayerName", Value("q")},
        {"content", Value("hi")},
        {"countryId", Value(1)}}},
      {"task", 1, {{"tmplId", Value(1)}, {"value", Value(1)}}},
      {"guide", 1, {{"tmplId", Value(1)}}},
      {"openfunc", 1, {{"index", Value(0)}, {"value0", Value(7)}}},
      // The rankings and the academy's draw.
      {"rankLevel",
       1,
       {{"rank", Value(1)},
        {"rankPlayerId", Value(kPlayerId)},
        {"rankPlayerName", Value("p")},
        {"rankPlayerLevel", Value(12)},
        {"countryId", Value(1)}}},
      {"barrack", 1, {{"freeTime", Value(kNow - 1)}}},
      {"barrackItem", 1, {{"shopId", Value(1)}, {"itemIdx", Value(1)}, {"tmplId", Value(101)}, {"amount", Value(1)}}},
  };
  return rows;
}

// The starting rows of the shipped scenarios of the war, the alliance, the
// events and the inbox, as localserver builds them for the same player: the
// edits then start from the data a player is really sent.
std::vector<HeldRow> scenarioRows() {
  std::vector<HeldRow> out;
  for (const char* file :
       {"warmap.json", "warsiege.json", "alliance.json", "events.json", "mail.json", "nation.json"}) {
    const auto scenario =
        localserver::Scenario::load(std::string(GAME_SOURCE_DIR) + "/tools/localserver/scenarios/" + file);
    localserver::World world = scenario.start();
    world.vars["playerId"] = static_cast<std::int64_t>(kPlayerId);
    world.vars["now"] = static_cast<std::int64_t>(kNow);
    scenario.buildTables(world, localserver::Clock{static_cast<std::int64_t>(kNow), 1});
    for (const auto& [tag, table] : world.tables)
      for (const auto& [id, row] : table.rows) {
        HeldRow held{tag, id, {}};
        for (std::size_t f = 0; f < row.values.size() && f < table.st->fields.size(); ++f)
          held.fields.emplace_back(table.st->fields[f].name,
                                   std::visit([](const auto& v) { return Value(v); }, row.values[f]));
        out.push_back(std::move(held));
      }
  }
  return out;
}

// The hand-made rows, then the scenarios' rows of the tags the schema has
// that no earlier row holds (a tag and id once).
const std::vector<HeldRow>& heldRows() {
  static const std::vector<HeldRow> rows = [] {
    std::vector<HeldRow> all = handRows();
    std::set<std::pair<std::string, double>> taken;
    for (const HeldRow& r : all) taken.insert({r.tag, r.id});
    for (HeldRow& r : scenarioRows())
      if (schema().count(r.tag) && taken.insert({r.tag, r.id}).second) all.push_back(std::move(r));
    return all;
  }();
  return rows;
}

// The values of a held row in its struct's field order, made once for
// every held row (by its place in heldRows()).
const std::vector<Value>& valuesOf(const HeldRow& held) {
  static const std::vector<std::vector<Value>> made = [] {
    std::vector<std::vector<Value>> out;
    for (const HeldRow& r : heldRows()) {
      std::vector<Value>& values = out.emplace_back();
      for (const auto& f : schema().at(r.tag)->fields) {
        Value v = f.type == wire::FieldType::String ? Value("") : Value(0);
        for (const auto& [name, value] : r.fields)
          if (f.name == name) v = value;
        values.push_back(v);
      }
    }
    return out;
  }();
  return made[static_cast<std::size_t>(&held - heldRows().data())];
}

void syncHeld(playerdata::PlayerDataMgr& data) {
  std::vector<wire::SyncTable> tables;
  for (const HeldRow& r : heldRows()) {
    const auto& st = *schema().at(r.tag);
    tables.push_back({r.tag, static_cast<double>(st.structtag), {{r.id, valuesOf(r)}}, {}});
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

// A tag of the schema, its struct and its held rows: a byte of the input
// picks one by its place, with no lookup by name.
struct TagInfo {
  std::string tag;
  const wire::DataStruct* st = nullptr;
  std::vector<const HeldRow*> held;
};

const std::vector<TagInfo>& tags() {
  static const std::vector<TagInfo> all = [] {
    std::vector<TagInfo> out;
    for (const auto& [tag, st] : schema()) out.push_back({tag, st.get(), {}});
    for (const HeldRow& r : heldRows())
      for (TagInfo& t : out)
        if (t.tag == r.tag) t.held.push_back(&r);
    return out;
  }();
  return all;
}

// What an input named, by tag: found by the tag once, then by id.
struct NamedTag {
  bool named = false;       // the input named the tag at all
  bool all = false;         // a filtered block: any row of the tag may go
  std::vector<double> ids;  // rows sent or deleted: ascending and distinct once finished
  bool has(double id) const { return std::binary_search(ids.begin(), ids.end(), id); }
};

// A tag by its place in tags() (the schema's order): every tag an input
// names is one of them, so what it named is found without comparing names.
// Kept from input to input (clear() keeps the room), so naming allocates
// only where an input names more than any before it.
struct Named {
  // NaN is no record id (the reader refuses it) and has no place in an
  // order. The tag's entry is kept by the caller (null until made): a block
  // names its rows without a lookup each.
  void name(std::size_t tag, double id, NamedTag*& entry) {
    if (std::isnan(id)) return;
    if (!entry) entry = &touch(tag);
    entry->ids.push_back(id);
  }
  void nameAll(std::size_t tag) { touch(tag).all = true; }
  // Once the input has sent everything: the tags in order, and each tag's
  // ids in order, once each.
  void finish() {
    std::sort(touched.begin(), touched.end());
    for (std::size_t tag : touched) {
      std::vector<double>& ids = byPlace[tag].ids;
      std::sort(ids.begin(), ids.end());
      ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
  }
  // What the input named of a tag: nothing when it named none of its rows.
  const NamedTag& of(std::size_t tag) const {
    static const NamedTag none;
    return tag < byPlace.size() && byPlace[tag].named ? byPlace[tag] : none;
  }
  void clear() {
    for (std::size_t tag : touched) {
      NamedTag& n = byPlace[tag];
      n.named = n.all = false;
      n.ids.clear();
    }
    touched.clear();
  }
  std::vector<std::size_t> touched;  // the tags named, ascending once finished
  std::vector<NamedTag> byPlace;     // every tag's, made at the first name

 private:
  NamedTag& touch(std::size_t tag) {
    if (byPlace.empty()) byPlace.resize(tags().size());  // never again, so entries stay put
    NamedTag& n = byPlace[tag];
    if (!n.named) {
      n.named = true;
      touched.push_back(tag);
    }
    return n;
  }
};

constexpr std::size_t kNoTag = static_cast<std::size_t>(-1);

// A tag's place in tags(), or kNoTag for a name the schema lacks.
std::size_t placeOf(std::string_view tag) {
  const auto& all = tags();
  const auto it = std::lower_bound(all.begin(), all.end(), tag,
                                   [](const TagInfo& t, std::string_view name) { return t.tag < name; });
  return it == all.end() || it->tag != tag ? kNoTag : static_cast<std::size_t>(it - all.begin());
}

std::size_t placeOf(const TagInfo& info) { return static_cast<std::size_t>(&info - tags().data()); }

// A block: tag byte, structure-tag byte (1 in 32 is wrong: the message stops
// there), row count byte, then each row: a mode byte (a held row with a few
// fields changed, or every field picked) and its values.
wire::SyncTable block(Bytes& in, Named& named, const TagInfo** picked = nullptr) {
  std::uint8_t b = 0;
  in.take(b);
  const TagInfo& info = tags()[b % tags().size()];
  if (picked) *picked = &info;
  const std::string& tag = info.tag;
  const auto& st = *info.st;
  wire::SyncTable t{tag, static_cast<double>(st.structtag), {}, {}};
  in.take(b);
  if (b % 32 == 31) t.structTag = pickNumber(in);
  in.take(b);
  const auto& held = info.held;
  NamedTag* names = nullptr;
  t.rows.reserve(b % 5);
  for (int n = b % 5; n > 0; --n) {
    std::uint8_t mode = 0;
    in.take(mode);
    wire::SyncRow row;
    if (mode % 4 != 3 && !held.empty()) {
      const HeldRow* from = held[mode / 4 % held.size()];
      row.dataId = mode % 4 == 0 ? pickNumber(in) : from->id;
      row.values = valuesOf(*from);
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
    named.name(placeOf(info), row.dataId, names);
    t.rows.push_back(std::move(row));
  }
  return t;
}

core::Ref<native::QelNetMsg> push(Bytes& in, Named& named) {
  std::uint8_t b = 0;
  in.take(b);
  std::vector<wire::SyncTable> tables;
  tables.reserve(1 + b % 3);
  for (int n = 1 + b % 3; n > 0; --n) tables.push_back(block(in, named));
  std::vector<wire::SyncDelete> deletes;
  in.take(b);
  deletes.reserve(b % 3);
  for (int n = b % 3; n > 0; --n) {
    std::uint8_t t = 0, k = 0;
    in.take(t);
    in.take(k);
    const TagInfo& info = tags()[t % tags().size()];
    wire::SyncDelete d{info.tag, static_cast<double>(info.st->structtag), {}};
    NamedTag* names = nullptr;
    for (int i = k % 4; i > 0; --i) {
      d.ids.push_back(pickNumber(in));
      named.name(placeOf(info), d.ids.back(), names);
    }
    deletes.push_back(std::move(d));
  }
  return wire::encodeSyncData(tables, deletes);
}

core::Ref<native::QelNetMsg> reply(Bytes& in, Named& named) {
  std::uint8_t b = 0;
  in.take(b);
  std::vector<wire::SyncTable> tables;
  tables.reserve(1 + b % 2);
  for (int n = 1 + b % 2; n > 0; --n) {
    const TagInfo* info = nullptr;
    wire::SyncTable t = block(in, named, &info);
    std::uint8_t f = 0;
    in.take(f);
    const auto& st = *info->st;
    if (f % 4 != 3) {
      named.nameAll(placeOf(*info));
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

// The read paths come in groups, one asked an input: asking every group
// after every message cost most of an input's time. A byte of the input
// picks the group, so coverage steers which are asked. No byte asks them
// all: coverage kept such inputs for their reach, and at every group each
// they took most of the run's time. FUZZ_EVERY_GROUP=1 asks every group
// after every input (a corpus rerun).
struct Looks {
  int only = -1;  // the group to ask; -1 asks all, -2 none
  int at = 0;     // the groups met so far in this look
};
Looks looks;

template <class F>
void group(F&& f) {
  if (looks.only == -1 || looks.at == looks.only) ask(std::forward<F>(f));
  ++looks.at;
}

Value valueOf(const core::Ref<core::HostObject>& r) { return r ? Value(r) : Value(); }

bool sameDay(double x, double y) { return std::floor(x / 86400) == std::floor(y / 86400); }

// The war: cities, armies, roads, fiefs and raids; offices, holy-city
// scores and country levels; the season.
void readWarPaths(App& a) {
  auto& data = *a.data;
  app::MyApp& app = *a.myApp;
  group([&] {
    auto& war = a.get<campaignmap::CampaignMapMgr>();
    war.GetMapId();
    war.GetSeasonTime();
    war.GetWarStatusConfig();
    war.GetPlayerHomeCityId();
    war.GetPlayerHomeCityIdNew();
    war.GetCurWarActivityType();
    war.IsCommunicateDot();
    war.GetRaidStatus();
    war.GetWarTitleTmpl();
  });
  group([&] {
    auto& war = a.get<campaignmap::CampaignMapMgr>();
    const double country = num(data.GetPlayerDataOne("warjoiner"), "countryId");
    for (const auto& c : rowsOf(data, "warcity")) {
      const double city = num(c, "cityId");
      war.GetCityConfig(city);
      war.GetWarMapTmpl(city);
      war.IsWarBigCity(city);
      war.IsCityCanMove(country, city);
      war.IsCityHomePlace(city);
      war.GetCityNpcLv(city);
      war.GetCityNpcAmount(city);
      war.IsFiefCity(city);
      war.GetWarCityBuildingTmpls(city);
      war.GetWarCityBuildingPowerTmpl(city);
      war.GetWarCityArmyTmpl(city);
      war.IsCityCantReachByBarrier(101, city);
      campaignmap::warCityRecord(data, city);
      campaignmap::guildHoldRecord(data, city);
      campaignmap::guildwar::garrison(data, city);
      campaignmap::guildwar::cityMembers(data, city);
      campaignmap::castellanFaceTeam(data, campaignmap::castellanOf(data, city));
    }
  });
  group([&] {
    auto& war = a.get<campaignmap::CampaignMapMgr>();
    const double country = num(data.GetPlayerDataOne("warjoiner"), "countryId");
    for (const auto& w : rowsOf(data, "wararmy")) {
      war.armyInfo(w);
      war.GetMovePath(num(w, "cityId"), 1500, country);
    }
  });
  group([&] {
    auto& war = a.get<campaignmap::CampaignMapMgr>();
    for (int type = 1; type <= 3; ++type) war.GetCountryRank(type);
    war.GetHighestLevelBigCity();
    war.GetNotPowerHighestLevelBigCity();
    war.GetNotPowerNearestBigCity();
    war.GetNearestEnemySmallCity();
    war.GetPowerHighestLevelBigCity();
    war.GetPowerNearestBigCity();
    war.GetUpgradablePowerHighestLevelBigCity();
    war.GetUpgradableGoldHighestLevelBigCity();
  });
  group([&] {
    auto& war = a.get<campaignmap::CampaignMapMgr>();
    for (const auto& p : rowsOf(data, "warPrivateBuild"))
      war.IsFarmUpgradable(num(p, "tmplId"), num(p, "warcityId"), false);
    for (const auto& b : rowsOf(data, "warpathbreak")) {
      const Value tmpl = war.GetWarPathBreakTmpl(num(b, "pathKey"));
      campaignmap::pathBreakUnderAttack(data, Value(num(b, "pathKey")));
      campaignmap::firstArmyForPathBreak(data, kPlayerId, tmpl);
      campaignmap::teamsForPathBreak(data, kPlayerId, rowsOf(data, "team"), tmpl);
    }
    campaignmap::warTeams(data);
  });
  group([&] {
    raid::ownSite(data);
    raid::raidRecord(data);
    raid::wallProtectEnd(data);
    raid::wallProtected(data, kNow);
    raid::defenceArmy(data);
    raid::wallProtectUseCount(data, kNow, sameDay);
    raid::hasAnyTarget(data);
    for (const auto& t : rowsOf(data, "raidtarget")) {
      raid::targetAt(data, num(t, "targetPlayerSite"));
      if (auto pairing = raid::pairingAt(data, num(t, "targetPlayerSite"))) pairing->text("playerName");
    }
    for (const auto& t : rowsOf(data, "team")) raid::teamState(data, t);
    for (const auto& d : rowsOf(data, "dsArmy")) raid::defenceTeams(data, num(d, "dataId"));
  });
  group([&] {
    auto& offices = a.get<campaignmap::OfficeMgr>();
    offices.getOfficerMap();
    offices.getSelfOffice();
    offices.SelfInApplyList();
    for (int office = 1; office <= 4; ++office) {
      offices.getOfficeTmpl(Value(office));
      offices.getAppointList(office);
    }
    offices.getAssembleCost();
    for (const auto& c : rowsOf(data, "warcity")) offices.isAssembleCity(num(c, "cityId"));
    offices.getKingArmy();
  });
  group([&] {
    auto& holy = a.get<campaignmap::HolyActiviryMgr>();
    holy.GetRewardList();
    holy.GetPlayerRank();
    holy.GetRankList();
  });
  group([&] {
    const Value joiner = nation::myJoiner(app);
    nation::embassyBuilt(app);
    nation::chariotsOpen(app);
    nation::chariotLockText(app);
    const double cap = nation::chariotCap(app, joiner);
    for (int type = 1; type <= 2; ++type) nation::chariot(app, joiner, type, cap);
    nation::chariotDot(app);
  });
  group([&] {
    for (const auto& c : rowsOf(data, "warcountry")) {
      const double id = num(c, "countryId");
      nation::nextLevel(app, num(c, "level"), num(c, "force"), id);
      nation::highestBigCityLevel(app, id);
      nation::countryRank(app, id);
      nation::citiesOf(app, id);
      nation::forceBreakdown(app, id);
    }
  });
  group([&] {
    const Value joiner = nation::myJoiner(app);
    const auto fiefs = nation::fiefs(app);
    nation::raceBonuses(app, fiefs);
    nation::hourlyIncome(app, fiefs, num(joiner, "castellanCityId"));
    for (const auto& p : rowsOf(data, "warPrivateBuild"))
      nation::privateBuildLevel(app, num(p, "warcityId"), num(p, "tmplId"));
    nation::canEditAnnouncement(app);
    nation::buildFeed(app, kNow, true);
    nation::canHelpAll(app, kNow);
    nation::chatBadge(app);
    nation::myCountryId(app);
    nation::myCountryRecord(app);
    nation::titleRows(app, 5);
    nation::pickerIds(app, 4);
  });
  group([&] {
    nation::kingRecord(app);
    nation::selfIsKing(app);
    nation::applyButton(app);
  });
  group([&] { nation::electionTeams(app); });
  group([&] { nation::freeBattleTeams(app); });
  group([&] {
    nation::officeDot(app);
    for (const auto& c : rowsOf(data, "warcity")) nation::cityOrders(app, num(c, "cityId"), kNow);
    nation::titleState(app, kNow);
    nation::titleDot(app, kNow);
  });
  group([&] {
    nation::countriesByForce(app);
    nation::countryShopDot(app);
    nation::refreshHidden(app, nation::kCountryShopType);
    nation::warShop(app);
    for (const Value& goods : nation::warShopGoods(app)) nation::warShopPrice(goods, 1);
    nation::warShopDot(app, kNow);
    for (const auto& row : nation::specialtyRows(app)) nation::specialtyAvailable(app, row);
    nation::fiefsAtLeast(app, 1);
  });
  group([&] {
    const auto wartime = data.GetPlayerDataOne("wartime");
    nation::seasonShown(valueOf(wartime));
    nation::endTimeText(num(wartime, "endTime"));
    const double held = warseason::heldSeconds(kNow, num(wartime, "warTargetEndTime"));
    warseason::trucePattern(warseason::kHoldSeconds - held);
    std::vector<warseason::CountryEntry> countries;
    for (const auto& c : rowsOf(data, "warcountry"))
      countries.push_back({num(c, "countryId"), num(c, "force"), num(c, "dataId"), false, 0});
    warseason::sortCountries(countries);
    for (const auto& c : countries) warseason::countryRank(countries, c.countryId);
    warseason::nextTreasureRefresh(kNow);
  });
}

// The liveness, events and payments, the alliance, the inbox, chat, quests
// and the tutorial, the profile, the rankings and the academy.
void readSocialPaths(App& a) {
  auto& data = *a.data;
  group([&] {
    auto& liveness = a.get<liveness::LivenessMgr>();
    const auto value = liveness.GetLivenessValue();
    liveness.GetLiveBonusTmpls();
    liveness.GetLiveActivityList();
    liveness.GetForceBonusDropTmpl();
    liveness.GetForceBonusTime();
    liveness.GetForceNextBonusTime();
    liveness::SeenLiveness seen;
    const auto thresholds = liveness::thresholdsOf(liveness.GetLivenessTmpls());
    liveness::livenessDot(seen, value.first, thresholds);
    liveness::livenessDot(seen, value.first, thresholds);
  });
  group([&] {
    auto& events = a.get<activity::ActivityManager>();
    events.GetActivityList();
    events.HaveMonthlyCard();
    events.ReturnHasDinnerTime();
    events.rebateSums();
    for (int day = 1; day <= 7; ++day) events.GetTaskList(day);
    events.GetDailySellTemplate(num(data.GetPlayerDataOne("dsplayerinfo"), "worldLevel"), 1);
    for (const Value& tmpl : events.GetPaymentAry())
      if (auto price = events.GetPaymentCost(tmpl)) events.buildPayInfo(tmpl, *price);
    for (const auto& r : rowsOf(data, "recharge")) {
      events.rechargeType(num(r, "actId"));
      const auto list = events.GetRechargeList(num(r, "gropId"), num(r, "dataId"));
      for (const Value& tier : list.tiers) events.JudgeSingleRewardCanget(r, tier);
      events.HaveRechargeRewardGet(r, &list.tiers);
    }
  });
  group([&] {
    auto& alliance = a.get<alliance::AllianceManager>();
    const auto own = alliance.ownMember();
    const auto guild = alliance.ownGuild();
    alliance.memberOf(kPlayerId);
    alliance.GetMaxMember(num(guild, "level"));
    alliance.GetMaxExp(num(guild, "level"));
    alliance.GetDevoteRewardTmpl(num(guild, "level"));
    for (const auto& m : alliance.GetMemberDataByDevote(num(guild, "dataId"))) {
      alliance.GetTitle(valueOf(m));
      alliance.HaveAuthority(valueOf(m), alliance::AllianceManager::Authority::Kick);
      alliance::chestOf(num(m, "chest"));
    }
  });
  group([&] {
    auto& alliance = a.get<alliance::AllianceManager>();
    for (int currency = 1; currency <= 5; ++currency) {
      alliance.GetLoanLimit(currency);
      alliance.GetRefundRate(currency, 100);
    }
    alliance.IsHaveNewCommunicate();
    alliance.IsHaveDevoteReward();
    alliance.IsHaveApply();
    alliance.IsHaveNews();
  });
  group([&] {
    const auto mine = campaignmap::guildwar::ownGuild(data);
    campaignmap::guildwar::heldCities(data, mine.id());
    campaignmap::guildwar::declaredCities(data, mine.id());
  });
  group([&] {
    mail::scanInbox(data);
    mail::scanOlderList(data);
  });
  group([&] {
    for (int tab = 1; tab <= mail::kTabs; ++tab) {
      double largest = 0;
      for (const Value& entry : mail::inboxEntries(data, tab, {}, largest)) {
        mail::inboxRowKind(tab, entry);
        mail::inboxRowHeight(data, tab, entry, std::nullopt);
      }
      mail::olderEntries(data, tab, {}, largest);
    }
  });
  group([&] {
    for (const auto& m : rowsOf(data, "mail")) {
      const double id = num(m, "dataId");
      mail::mailExItem(data, id);
      mail::reportAttachments(data, "mail", id, [](double) { return true; });
      mail::alreadyTaken(data, valueOf(m));
    }
  });
  group([&] { mail::contactMembers(data); });
  group([&] {
    auto& chat = a.get<chat::ChatMgr>();
    chat.queue();
    chat.maxTalkTime();
    auto& tasks = a.get<task::TaskMgr>();
    for (const auto& row : tasks.rows()) tasks.GetTaskTmpl(row.tmplId);
    tasks.windowRows();
    tasks.isHaveReward();
    tasks.checkHighlight();
    auto& guides = a.get<guide::GuideMgr>();
    for (int func = 0; func <= 40; ++func) guides.IsFuncOpen(func);
    for (const auto& g : rowsOf(data, "guide")) guides.GetGuideTmpl(num(g, "tmplId"));
    for (const auto& f : rowsOf(data, "openfunc")) guide::openIdsOf(*f);
    auto& warGuide = a.get<guide::GuideWarMgr>();
    warGuide.isEnterByGuide();
    warGuide.getGuideArmyTmpl();
    for (const auto& c : rowsOf(data, "warcity")) {
      warGuide.getGuideCity(num(c, "cityId"));
      warGuide.checkCityOwnCountry(num(c, "cityId"));
    }
  });
  group([&] {
    auto& players = a.get<player::PlayerMgr>();
    players.GetLevelMaxExp(num(data.GetPlayerData("player", kPlayerId), "level"));
    players.topLevel();
    a.get<ranking::RankManager>().GetRankLevelList();
    for (const auto& c : rowsOf(data, "warcountry")) ranking::countryColour(num(c, "countryId"));
    auto& skills = a.get<skill::SkillManager>();
    for (const auto& h : rowsOf(data, "hero")) {
      const double quality = num(a.get<hero::HeroManager>().GetHeroTemplate(num(h, "tmplId")), "quality");
      skills.GetHeroSkillExpTmpl(quality, num(h, "star"));
      for (const auto& k : rowsOf(data, "heroskill")) {
        const int skill = core::wholeOr<int>(num(k, "tmplId"), 0);
        skills.GetHeroSkillResearch(skill, num(h, "tmplId"));
        skills.IsHeroLearnSkill(num(h, "dataId"), skill);
      }
    }
    auto& barrack = a.get<barrack::BarrackMgr>();
    barrack.GetLvTmpl(num(data.GetPlayerData("player", kPlayerId), "level"));
    barrack.HaveFreeTimes();
    for (const auto& i : rowsOf(data, "barrackItem")) {
      barrack.itemRow(num(i, "tmplId"));
      barrack.IsCanDecompose(num(i, "tmplId"));
    }
  });
}

void readEveryGroup(App& a) {
  auto& data = *a.data;
  group([&] {
    auto& soldiers = a.get<soldier::SoldierManager>();
    soldiers.GetTotalFightPower();
  });
  group([&] {
    auto& soldiers = a.get<soldier::SoldierManager>();
    for (const auto& t : rowsOf(data, "team")) soldiers.GetTeamFightPower(num(t, "dataId"));
  });
  group([&] {
    auto& soldiers = a.get<soldier::SoldierManager>();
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
  });
  group([&] {
    auto& soldiers = a.get<soldier::SoldierManager>();
    for (int race = 1; race <= 6; ++race) soldiers.GetRaceSoldiers(race);
    soldiers.HaveSoldierCanUpgrade();
    soldiers.HaveSoldierCanUpgradeUniteSkill();
    soldiers.HaveSoldierUnlockRare();
    soldiers.HaveSoldierTrain();
    soldiers.GetMaxLevel();
  });
  group([&] {
    auto& teams = a.get<team::TeamManager>();
    auto all = teams.GetAllTeams();
    for (const auto& t : all) teams.CanTeamAddSoldier(*t);
    teams.HaveTeamIdle();
    teams.HaveTeamAddSoldier();
    teams.HavaSoldierCanUpgrade();
  });
  group([&] {
    auto& teams = a.get<team::TeamManager>();
    auto all = teams.GetAllTeams();
    teams.GetAllVeteranSoldiers();
    bool shortOfReserves = false;
    teams.planAutoAdd(all, shortOfReserves);
    for (const auto& w : rowsOf(data, "wararmy")) teams.GetReliveCost(num(w, "deadTime") - kNow);
  });
  group([&] {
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
  });
  group([&] {
    auto& heroes = a.get<hero::HeroManager>();
    heroes.HaveHeroCanUpStar();
    heroes.HaveHeroCanUpSkill();
    heroes.HaveHeroCanTrain();
    heroes.HaveHeroNew();
    heroes.GetHeroSoulList();
    heroes.GetTrainTmpl();
    heroes.GetTrainCrashTimes();
    heroes.GetPlayerAttr("attack");
  });
  group([&] {
    auto& skills = a.get<skill::SkillManager>();
    skills.GetAvailableHeroSkill();
    skills.GetResearchHeroSkill();
    for (const auto& h : rowsOf(data, "hero")) skills.GetHeroNewSkill(num(h, "dataId"));
  });
  group([&] {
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
  group([&] {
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
  group([&] {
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
  group([&] {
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
  group([&] {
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
  group([&] {
    auto& combatTeams = a.get<combatteam::CombatTeamMgr>();
    for (const auto& t : rowsOf(data, "team")) combatTeams.GetTeamInfoByData(num(t, "dataId"));
  });
  group([&] {
    auto& combatTeams = a.get<combatteam::CombatTeamMgr>();
    for (const auto& d : rowsOf(data, "dsArmy")) combatTeams.GetTeamInfoListByDsarmy(num(d, "dataId"));
  });
  readWarPaths(a);
  readSocialPaths(a);
}

// The number of groups, counted by a look that asks none.
int groupCount(App& a) {
  static const int count = [&] {
    looks = {-2, 0};
    readEveryGroup(a);
    return looks.at;
  }();
  return count;
}

// Asks the group pick names.
void readPaths(App& a, std::uint8_t pick) {
  static const bool every = std::getenv("FUZZ_EVERY_GROUP") != nullptr;
  const int count = groupCount(a);
  looks = {every ? -1 : pick % count, 0};
  readEveryGroup(a);
}

// A frame long enough for the timers the error road starts (the
// disconnect after a reported error), so none piles up; it also delivers
// the notices rows queued.
void frame() {
  engine::Director::instance().step(2.0f);
  app::NotifyDispatch::DispatchNotifications();
}

// ---- the held rows, before and after ----

using Record = std::vector<std::pair<Value, Value>>;

// A held row: the record the first login left, and the row object and its
// write count as stored before the input. A row that is the same object
// with the same count holds the same record: every write into a record
// counts (PlayerDataRow::writes), so the record needs no comparing.
struct Kept {
  Record record;
  core::Ref<core::HostObject> row;  // kept alive, so no other row can take its address
  std::uint64_t writes = 0;
};
// A tag's held rows, and its count of changes (DataSet::changes) as held:
// a tag whose count has not moved needs no walk.
struct KeptTag {
  std::string tag;
  // The data set's own name value of the tag, kept alive: while the tag's
  // entry lives it holds this very object, so a walk of the data set finds
  // an entry's held tag without comparing names.
  Value name;
  std::size_t place = kNoTag;  // in tags()
  std::unordered_map<double, Kept> rows;
  std::uint64_t changes = 0;
};
// The held tags in the data set's order (by name), and each by its place
// in tags(), where an input's names are.
struct KeptRows {
  std::vector<KeptTag> tags;
  std::vector<std::size_t> byPlace;  // index into tags, or kNoTag
  const KeptTag* of(std::size_t place) const {
    return place < byPlace.size() && byPlace[place] != kNoTag ? &tags[byPlace[place]] : nullptr;
  }
};

// The held tag of a data set's entry, found from h in a walk of both in
// their (same) order; gone sees each held tag passed over, which the data
// set no longer has. Null when the entry's tag is not held.
template <class It, class Gone>
auto heldTagOf(It& h, It end, const std::string& tag, const playerdata::DataSet::TagRows& entry, Gone&& gone)
    -> decltype(&*h) {
  if (h != end && h->name.identity() == entry.name.identity()) return &*h++;
  for (; h != end && h->tag < tag; ++h) gone(*h);
  if (h != end && h->tag == tag) return &*h++;
  return nullptr;
}

playerdata::PlayerDataRow& rowOf(const Value& v) { return playerdata::rowOf(v); }

Record recordOf(const playerdata::PlayerDataRow& row) {
  Record out;
  row.record().forEach([&](const Value& k, const Value& v) { out.emplace_back(k, v); });
  return out;
}

// Whether the row holds rec, key by key in the same order, compared in place.
bool holds(const playerdata::PlayerDataRow& row, const Record& rec) {
  std::size_t i = 0;
  bool same = true;
  row.record().forEach([&](const Value& k, const Value& v) {
    same = same && i < rec.size() && rec[i].first == k && rec[i].second == v;
    ++i;
  });
  return same && i == rec.size();
}

// Whether v is the kept row, unwritten since.
bool unwritten(const Kept& k, const Value& v) {
  return v.isHost() && &v.asHost() == k.row.get() && rowOf(v).writes() == k.writes;
}

// Every stored row; a key that is no number aborts (no input may make one).
KeptRows snapshot(playerdata::PlayerDataMgr& data, std::size_t& count) {
  KeptRows out;
  out.byPlace.assign(tags().size(), kNoTag);
  count = 0;
  for (const auto& [tag, entry] : data.m_tPlayerData->tags()) {
    KeptTag& kept = out.tags.emplace_back();
    kept.tag = tag;
    kept.name = entry.name;
    kept.place = placeOf(tag);
    if (kept.place != kNoTag) out.byPlace[kept.place] = out.tags.size() - 1;
    kept.changes = entry.changes;
    entry.rows->forEach([&](const Value& id, const Value& row) {
      if (!id.isNumber()) std::abort();
      kept.rows[id.asNumber()] = {recordOf(rowOf(row)), row.hostRef(), rowOf(row).writes()};
      ++count;
    });
  }
  return out;
}

// One walk of the stored rows beside the held ones, tag by tag in the same
// (sorted) order: a held row the input never named is the same object,
// unwritten, and still there; a row not held was sent by the input.
void checkUnnamedRows(playerdata::PlayerDataMgr& data, const KeptRows& before, const Named& named) {
  static const KeptTag noRows;
  // Held rows of a tag that are gone: each must have been named.
  auto allNamed = [&](const KeptTag& kept) {
    const NamedTag& n = named.of(kept.place);
    if (n.all) return;
    for (const auto& [id, k] : kept.rows)
      if (!n.has(id)) std::abort();
  };
  auto h = before.tags.begin();
  for (const auto& [tag, entry] : data.m_tPlayerData->tags()) {
    const core::Table* rows = entry.rows.get();
    const KeptTag* held = heldTagOf(h, before.tags.end(), tag, entry, allNamed);
    const KeptTag& kept = held ? *held : noRows;
    // Unchanged: its rows are the held ones, named or not (the size is
    // looked at too, a second witness that costs nothing).
    if (held && entry.changes == kept.changes && rows->size() == kept.rows.size()) continue;
    // A tag first met after the held rows were taken (a read path may make
    // its entry) holds nothing to look at while it has no rows.
    if (!held && rows->empty()) continue;
    const NamedTag& n = named.of(held ? held->place : placeOf(tag));
    std::size_t seen = 0;
    rows->forEach([&](const Value& id, const Value& row) {
      if (!id.isNumber()) std::abort();
      const double key = id.asNumber();
      if (n.has(key)) return;
      const auto k = kept.rows.find(key);
      if (k == kept.rows.end()) std::abort();  // a row the input did not send
      if (n.all) return;
      if (!unwritten(k->second, row)) std::abort();
      ++seen;
    });
    if (n.all) continue;
    std::size_t namedHeld = 0;
    for (double id : n.ids) namedHeld += kept.rows.count(id);
    if (seen != kept.rows.size() - namedHeld) std::abort();  // an unnamed held row is gone
  }
  for (; h != before.tags.end(); ++h) allNamed(*h);
}

bool sameRecords(const KeptRows& a, const KeptRows& b) {
  return a.tags.size() == b.tags.size() &&
         std::equal(a.tags.begin(), a.tags.end(), b.tags.begin(), [](const KeptTag& x, const KeptTag& y) {
           if (x.tag != y.tag || x.rows.size() != y.rows.size()) return false;
           for (const auto& [id, k] : x.rows) {
             const auto it = y.rows.find(id);
             if (it == y.rows.end() || it->second.record != k.record) return false;
           }
           return true;
         });
}

// ---- between inputs ----

// A fresh player, as after a login: the models drop what they derived and
// hear every held row again.
void fullReset(App& a) {
  auto& data = *a.data;
  data.resetData();
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  syncHeld(data);
  app::NotifyDispatch::DispatchNotifications();
}

// The held rows: the records the first full reset left, which every input
// starts from, and the row objects that hold them now.
struct Held {
  KeptRows rows;
  std::size_t count = 0;
  bool made = false;
};

// Pushes back what the input changed: its new rows dropped, the held rows
// it wrote or dropped sent again with their held values. The models hear it
// as they hear any push. False when a tag is not the schema's.
bool restore(App& a, const Named& named, const Held& held) {
  auto& data = *a.data;
  std::vector<wire::SyncTable> tables;
  std::vector<wire::SyncDelete> deletes;
  static const KeptTag noRows;
  for (std::size_t place : named.touched) {
    const TagInfo& info = tags()[place];
    const KeptTag* k = held.rows.of(place);
    const KeptTag& kept = k ? *k : noRows;
    const playerdata::DataSet::TagRows* entry = data.m_tPlayerData->findEntry(info.tag);
    const core::Table* rows = entry ? entry->rows.get() : nullptr;
    if (k && rows && entry->changes == kept.changes) continue;
    wire::SyncDelete gone{info.tag, static_cast<double>(info.st->structtag), {}};
    if (rows)
      rows->forEach([&](const Value& id, const Value&) {
        if (id.isNumber() && !kept.rows.count(id.asNumber())) gone.ids.push_back(id.asNumber());
      });
    wire::SyncTable back{info.tag, static_cast<double>(info.st->structtag), {}, {}};
    for (const HeldRow* r : info.held) {
      const Value* now = rows ? rows->find(Value(r->id)) : nullptr;
      const auto was = kept.rows.find(r->id);
      if (!now || was == kept.rows.end() || !unwritten(was->second, *now)) back.rows.push_back({r->id, valuesOf(*r)});
    }
    if (!gone.ids.empty()) deletes.push_back(std::move(gone));
    if (!back.rows.empty()) tables.push_back(std::move(back));
  }
  if (!tables.empty() || !deletes.empty()) {
    try {
      data.OnSyncData(*wire::encodeSyncData(tables, deletes));
    } catch (const core::ScriptError&) {
      return false;
    }
    app::NotifyDispatch::DispatchNotifications();
  }
  return true;
}

// After a restore: every stored row is a held one and holds its held
// record. A tag whose count of changes has not moved holds them already, as
// does a row unwritten since it was last seen; a row written (or a new
// object) is compared, and is what held keeps from now.
bool restored(playerdata::PlayerDataMgr& data, Held& held) {
  const playerdata::DataSet& set = *data.m_tPlayerData;
  std::size_t count = 0;
  bool same = true;
  auto h = held.rows.tags.begin();
  const auto end = held.rows.tags.end();
  for (const auto& [tag, entry] : set.tags()) {
    const core::Table* rows = entry.rows.get();
    if (!same) break;
    bool lost = false;  // a held tag with rows that the data set lacks
    KeptTag* kept = heldTagOf(h, end, tag, entry, [&](const KeptTag& k) { lost = lost || !k.rows.empty(); });
    if (lost) return false;
    if (!kept) {
      if (!rows->empty()) return false;
      continue;
    }
    kept->name = entry.name;  // a remade entry is found by its object again
    const std::uint64_t changes = entry.changes;
    if (changes == kept->changes && rows->size() == kept->rows.size()) {
      count += kept->rows.size();
      continue;
    }
    rows->forEach([&](const Value& id, const Value& row) {
      if (!same) return;
      ++count;
      const auto k = id.isNumber() ? kept->rows.find(id.asNumber()) : kept->rows.end();
      if (k == kept->rows.end() || !row.isHost()) {
        same = false;
      } else if (!unwritten(k->second, row)) {
        same = holds(rowOf(row), k->second.record);
        k->second.row = row.hostRef();
        k->second.writes = rowOf(row).writes();
      }
    });
    kept->changes = changes;
  }
  for (; same && h != end; ++h) same = h->rows.empty();
  return same && count == held.count;
}

// The rows each input starts from: restored after the last one, or reset
// fully when that fails, the first time, or when asked for every input.
const KeptRows& startInput(App& a, Held& held, const Named* last) {
  static const bool alwaysFull = std::getenv("FUZZ_FULL_RESET") != nullptr;
  bool ok = held.made && last && !alwaysFull && restore(a, *last, held);
  if (ok) ok = restored(*a.data, held);
  if (ok) return held.rows;
  fullReset(a);
  std::size_t count = 0;
  KeptRows now = snapshot(*a.data, count);
  if (held.made && !sameRecords(now, held.rows)) std::abort();  // a login's rows differ from the first login's
  held.rows = std::move(now);
  held.count = count;
  held.made = true;
  return held.rows;
}

}  // namespace

// A heap fault is still caught where it happens; only its report goes
// without the allocation's and the free's call stacks, whose recording on
// every allocation took an eighth of an input's time (run a finding again
// with ASAN_OPTIONS=malloc_context_size=30 for them).
extern "C" const char* __asan_default_options() { return "malloc_context_size=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  App& a = theApp();
  auto& data = *a.data;
  static Held held;
  static Named names[2];
  static std::size_t lastAt = 0;
  static bool any = false;
  const KeptRows& before = startInput(a, held, any ? &names[lastAt] : nullptr);

  Bytes in{bytes, size};
  Named& named = names[1 - lastAt];
  named.clear();
  std::uint8_t op = 0;
  // The read paths are asked once, after every message: one group costs
  // more than all the messages, and asking after each changed little of
  // what the input reaches. The last look's byte picks the group.
  std::uint8_t pick = static_cast<std::uint8_t>(size % 255);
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
        in.take(pick);
        ask([] { frame(); });
        break;
    }
    if (!data.autoNotifyChange()) std::abort();
  }
  ask([] { frame(); });
  readPaths(a, pick);
  named.finish();
  checkUnnamedRows(data, before, named);
  a.forgetShown();
  lastAt = 1 - lastAt;
  any = true;
  return 0;
}
