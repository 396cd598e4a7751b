// The war's configuration tables and the questions over the player's war
// records. Each table is read through the data kit on first use and kept; a
// read that gives nothing (a missing file, or a broken one, logged by name)
// is tried again on the next call. Files named by a map id or a war level
// take the current season's at the time of the read.

#include <algorithm>
#include <optional>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/random.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/random.hpp"
#include "core/whole.hpp"
#include "engine/assets/texture_cache.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {
namespace {

// Serves the war's configuration as rows picked by season, map, city, level or template id, and
// joins them with the player's live records for sums and yes or no questions. GetWarCampaignTmpl
// finds the season's row, GetMapId takes the map from it, and perMap uses that id to pick a table
// from a family. Building templates share the index warCityBuildingTmpls, which fills as city
// files are read, so a city's file has to be loaded before its templates can be found there.
// Building and home-place checks pass city ids through realCity first. Absent data comes back as
// an empty value, an empty list, 0, false or a default row, in some cases with a log line.
const core::LogDomain kLog("campaignmap");
constexpr double kEmbassyFunc = 19;  // BuildingFunc_Embassy

// Accepts a value that is not a table and answers with an empty one, so lookups can be chained
// without a test between them.
core::Value rowOf(const core::Value& table, double key) {
  return table.isTable() ? table.asTable().get(key) : core::Value();
}
void fill(core::Table& t, std::initializer_list<std::pair<const char*, core::Value>> entries) {
  for (const auto& [k, v] : entries) t.set(k, v);
}

}  // namespace

// Without a numeric map id the family is not asked at all, so no table is read before a season is
// known.
core::Value CampaignMapMgr::perMap(app::RecordFamily& family) {
  const core::Value mapId = GetMapId();
  return mapId.isNumber() ? family.get(mapId.asNumber()) : core::Value();
}

// ---- season ----

core::Value CampaignMapMgr::GetWarCampaignTmpl() {
  const core::Ref<core::HostObject> season = wartime();
  // No season means no answer, and the campaign file is not even read.
  if (!season) return {};
  const core::Value byId = files_.get(kCampaignFile, [](const core::Value& read) {
    auto index = core::Table::make();
    read.asTable().forEach([&](const core::Value&, const core::Value& row) {
      // Indexed by the row's own id, because the season refers to its row by that id and not by
      // its position in the file. Rows without a numeric id are left out.
      if (row.isTable() && row.asTable().get("id").isNumber()) index->set(row.asTable().get("id"), row);
    });
    return core::Value(index);
  });
  return rowOf(byId, app::numberField(season, "warTmplId"));
}

core::Value CampaignMapMgr::GetMapId() {
  const core::Value season = GetWarCampaignTmpl();
  return season.isTable() ? season.asTable().get("mapId") : core::Value();
}

std::optional<std::pair<double, double>> CampaignMapMgr::GetSeasonTime() {
  const core::Ref<core::HostObject> season = wartime();
  if (!season) return std::nullopt;
  return std::make_pair(app::numberField(season, "startTime"), app::numberField(season, "endTime"));
}

double CampaignMapMgr::GetCurWarActivityType() {
  const double type =
      app::numberField(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("waractivity"), "activityType");
  // A type of zero or below is reported as 0.
  return type > 0 ? type : 0;
}

double CampaignMapMgr::GetWarBuildOreAddPrecent(double currencyType) {
  const core::Value levels = warBuildOreTmpls.get(currencyType);
  const core::Ref<core::HostObject> season = wartime();
  if (!season) return 0;
  // The bonus comes from the currency's own table, at the row of the season's current oreLevel.
  return app::numberField(rowOf(levels, app::numberField(season, "oreLevel")), "addPercent");
}

core::Value CampaignMapMgr::GetTransArmyTmpl(double count) { return rowOf(files_.get("config/war/transarmy"), count); }

// ---- city buildings ----

core::Value CampaignMapMgr::loadCityBuildTmpl(double cityId) {
  // The file is kept under the real id, so a guide city and its original share one entry.
  const double id = realCity(cityId);
  const core::Value file = cityBuilds_.get(id);
  if (!file.isTable()) kLog.error("can't find warcity %s citybuild", core::formatNumber(id).c_str());
  return file;
}

// A city's buildings just read: each learns its city and joins the index
// by template id.
core::Value CampaignMapMgr::cityBuildRead(double cityId, core::Value file) {
  if (!file.isTable()) return {};
  file.asTable().forEach([&](const core::Value&, const core::Value& rec) {
    if (!rec.isTable()) return;
    // The city is written into the record before it is indexed, so a record found by template id
    // alone still tells which city it belongs to.
    rec.asTable().set("cityId", core::Value(cityId));
    // Template ids have to be unique across cities: a later read with the same id replaces the
    // earlier record in the index.
    warCityBuildingTmpls->set(rec.asTable().get("tmplid"), rec);
  });
  return file;
}

// Looks in the shared index first and reads a city's file only when the template is not there yet.
// Without a city from the caller, the map's citySub table tells which city the template belongs
// to.
core::Value CampaignMapMgr::GetWarCityBuildingTmpl(const core::Value& tmplId, std::optional<double> cityId) {
  core::Value key = tmplId;
  if (key.isText()) {
    kLog.error("can't GetWarCityBuildingTmpl by tmplIdStr %s", std::string(key.asText()).c_str());
    // Text is still served after the log line: "1203" becomes 1203, and text that does not start
    // with a number becomes 0.
    key = core::Value(std::strtod(std::string(key.asText()).c_str(), nullptr));
  }
  if (cityId) cityId = realCity(*cityId);
  // A record already in the index is returned as it is; the city passed in is not compared with
  // it.
  core::Value rec = warCityBuildingTmpls->get(key);
  if (!rec.isTable()) {
    if (!cityId && key.isNumber()) {
      const core::Value sub = m_tMapConfig.isTable() ? m_tMapConfig.asTable().get("citySub") : core::Value();
      const core::Value site = rowOf(sub, key.asNumber());
      if (site.isTable()) cityId = app::numberField(site, "cityId");
    }
    if (cityId) {
      // Called for its side effect: reading the file puts the city's records in the index, which
      // is why the lookup is repeated on the next line.
      loadCityBuildTmpl(*cityId);
      rec = warCityBuildingTmpls->get(key);
    }
  }
  if (!rec.isTable()) kLog.error("can't find war city building tmpl %s", core::toDisplayText(key).c_str());
  return rec;
}

// An unset isPublic keeps both kinds, true keeps rows whose ispublic is 1, and false keeps the
// rest. The result is a new list on each call, empty when the city has no file.
core::Ref<core::Table> CampaignMapMgr::GetWarCityBuildingTmpls(double cityId, std::optional<bool> isPublic) {
  const double id = realCity(cityId);
  // loadCityBuildTmpl maps the id once more, so realCity has to leave an id that is already real
  // unchanged.
  const core::Value file = loadCityBuildTmpl(id);
  auto out = core::Table::make();
  if (!file.isTable()) return out;
  // In template id order, so the first entry is the same on every call.
  std::map<double, core::Value> byId;
  file.asTable().forEach([&](const core::Value&, const core::Value& rec) {
    if (!rec.isTable()) return;
    if (isPublic && (app::numberField(rec, "ispublic") == 1) != *isPublic) return;
    // emplace keeps the first record when two share a template id.
    byId.emplace(app::numberField(rec, "tmplid"), rec);
  });
  for (const auto& [tmplid, rec] : byId) out->push(rec);
  return out;
}

// Gives the table of all levels for a building, not a single row. The file is named by two fields
// of the template: buildtype 4 with paramtype 2 reads config/war/warbuild/4_2.
core::Value CampaignMapMgr::GetWarCityBuildingUpgradeTmpl(const core::Value& tmplId, std::optional<double> cityId) {
  const core::Value rec = GetWarCityBuildingTmpl(tmplId, cityId);
  core::Value levels;
  if (rec.isTable()) {
    // Asked every second by the fiefs: the name is spelled into kept room.
    warBuildName_.assign("config/war/warbuild/")
        .append(core::formatNumber(app::numberField(rec, "buildtype")))
        .append("_")
        .append(core::formatNumber(app::numberField(rec, "paramtype")));
    levels = files_.get(warBuildName_);
  }
  if (!levels.isTable()) kLog.error("can't find war city build %s upgradeTmpl", core::toDisplayText(tmplId).c_str());
  return levels;
}

// Adds up one column over a city's public buildings of one type. The way leads from the city's
// record to its building records, from each one's tmplId to the template and its level table, and
// from there to the row of the building's level. Two matching buildings with 5 and 10 in the
// column give 15.
double CampaignMapMgr::SumWarCityPublicBuild(double cityId, double buildType, const std::string& column) {
  const double id = realCity(cityId);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Table byCity;
  fill(byCity, {{"cityId", core::Value(id)}});
  const core::Ref<core::HostObject> city = data.GetPlayerDataOne("warcity", &byCity);
  if (!city) return 0;
  core::Table byRecord;
  // Building records point at the city by the dataId of its record, not by the city id, so the
  // city record has to be fetched first.
  fill(byRecord, {{"warcityId", city->member("dataId")}});
  double sum = 0;
  data.GetPlayerDataAll("warPublicBuild", &byRecord)->forEach([&](const core::Value&, const core::Value& b) {
    if (!b.isHost()) return;
    const core::Value tmplId = b.asHost().member("tmplId");
    const core::Value rec = GetWarCityBuildingTmpl(tmplId, id);
    if (app::numberField(rec, "buildtype") != buildType) return;
    const core::Value levels = GetWarCityBuildingUpgradeTmpl(tmplId, id);
    const core::Value row = rowOf(levels, b.asHost().member("level").numberOr(0));
    // A level without a row adds nothing, and the other buildings still count.
    if (!row.isTable()) return;
    const core::Value v = row.asTable().get(std::string_view(column));
    // A column that is missing or not a number is logged and skipped, which leaves the rest of the
    // sum intact.
    if (!v.isNumber()) {
      kLog.error("find war city build %s upgrade tmpl column %s not exist", core::toDisplayText(tmplId).c_str(),
                 column.c_str());
      return;
    }
    sum += v.asNumber();
  });
  return sum;
}

core::Value CampaignMapMgr::GetWarCityBuildingPowerTmpl(double cityId) {
  const core::Value levels = perMap(warCityPowerTmpls);
  const core::Value tmpl = GetWarMapTmpl(cityId);
  // A city without a map template is treated as level 1.
  return rowOf(levels, tmpl.isTable() ? app::numberField(tmpl, "level") : 1);
}

core::Value CampaignMapMgr::GetWarCityArmyTmpl(double cityId) {
  const core::Value tmpl = GetWarMapTmpl(cityId);
  if (!tmpl.isTable()) return {};
  // The city's template names its army file, so cities with the same army value share one table.
  return files_.get("config/war/warcityarmy/" + core::toDisplayText(tmpl.asTable().get("army")));
}

double CampaignMapMgr::GetCityNpcLv(double cityId) {
  if (!GetWarMapTmpl(cityId).isTable()) return 0;
  const core::Ref<core::HostObject> season = wartime();
  const core::Value list = GetWarCityArmyTmpl(cityId);
  if (!season || !list.isTable()) return 0;
  const core::Value first = list.asTable().get(1.0);
  if (!first.isTable()) return 0;
  // Only the first army entry sets the level: its team is weighed against the season's oreLevel,
  // and later entries have no influence.
  return getApp().manager<combat::CombatManager>()->PlayerLvMonsterHeroLv(app::numberField(first, "teamId"),
                                                                          app::numberField(season, "oreLevel"));
}

double CampaignMapMgr::GetCityNpcAmount(double cityId) {
  if (!GetWarMapTmpl(cityId).isTable()) return 0;
  const core::Ref<core::HostObject> season = wartime();
  const core::Value list = GetWarCityArmyTmpl(cityId);
  if (!season || !list.isTable()) return 0;
  double sum = 0;
  // Unlike the level, the amount counts the whole army: entries of 100 and 250 give 350.
  list.asTable().forEach([&](const core::Value&, const core::Value& e) { sum += app::numberField(e, "amount"); });
  return sum;
}

core::Value CampaignMapMgr::GetWarCityCofig() {
  // The settings sit in row 1 of the file, so that row is kept in place of the table.
  return files_.get("config/war/warcitycofig", [](const core::Value& read) { return read.asTable().get(1.0); });
}

core::Value CampaignMapMgr::GetWarCityNpcDropCofig(const core::Value& keyId) {
  // Entries lie three tables deep: a level, its worldlvgroup, and each group's droplist. They are
  // flattened once into an index by keyId, so later calls need a single lookup. Levels or groups
  // without the expected table are passed over.
  const core::Value drops = files_.get("config/war/warnpcdrop", [](const core::Value& read) {
    auto byKey = core::Table::make();
    read.asTable().forEach([&](const core::Value&, const core::Value& level) {
      if (!level.isTable() || !level.asTable().get("worldlvgroup").isTable()) return;
      level.asTable().get("worldlvgroup").asTable().forEach([&](const core::Value&, const core::Value& group) {
        if (!group.isTable() || !group.asTable().get("droplist").isTable()) return;
        group.asTable().get("droplist").asTable().forEach([&](const core::Value&, const core::Value& e) {
          // If a keyId occurs more than once, the entry visited last is the one kept.
          if (e.isTable() && !e.asTable().get("keyId").isNil()) byKey->set(e.asTable().get("keyId"), e);
        });
      });
    });
    return core::Value(byKey);
  });
  if (!drops.isTable()) {
    kLog.error("can't find the war npc drop table");
    return {};
  }
  return keyId.isNil() ? core::Value() : drops.asTable().get(keyId);
}

core::Value CampaignMapMgr::GetWarDeclareTmpl(double cityLevel) {
  return rowOf(files_.get("config/war/wardeclare"), cityLevel);
}

void CampaignMapMgr::SetWarCityIconScale(double cityId, engine::Node& node) {
  const core::Value city = GetCityConfig(cityId);
  const std::string icon = city.isTable() ? core::toDisplayText(city.asTable().get("icon")) : "";
  auto& frames = engine::assets::SpriteFrameCache::instance();
  const auto reference = frames.getSpriteFrame("campaign/500.png");
  // An empty name skips the lookup, and the null frame then makes the function return with the
  // node's scale untouched.
  const auto own = icon.empty() ? nullptr : frames.getSpriteFrame(icon);
  // A frame without width would make the scale infinite: leave it as it is.
  if (!reference || !own || !(own->originalSize.width > 0)) return;
  // Brings the icon to the width of the reference frame: with a reference 200 wide, an icon 100
  // wide gets scale 2 and one 400 wide gets 0.5. Height follows by the same factor.
  const float scale = reference->originalSize.width / own->originalSize.width;
  node.setScale(scale);
}

// ---- countries and places ----

namespace {

// The city a home-place row stands for: its `city`, else its own id.
std::optional<double> homePlaceCityOf(const core::Value& id, const core::Value& row) {
  // Without a row there is no city, even if the id is a number; the id stands in only for a row
  // that lacks a city.
  if (!row.isTable()) return std::nullopt;
  const core::Value city = row.asTable().get("city");
  if (city.isNumber()) return city.asNumber();
  if (id.isNumber()) return id.asNumber();
  return std::nullopt;
}

}  // namespace

bool CampaignMapMgr::IsCityHomePlace(double cityId) {
  const core::Value places = files_.get("config/place/pkplace");
  if (!places.isTable()) return false;
  const double city = realCity(cityId);
  bool found = false;
  // A row that yields no city is an empty optional, which equals no number. The walk has no early
  // exit, so found has to hold on to a match.
  places.asTable().forEach(
      [&](const core::Value& id, const core::Value& row) { found = found || homePlaceCityOf(id, row) == city; });
  return found;
}

double CampaignMapMgr::GetHomePlaceCity(double homePlaceId) {
  // A home place without a row is taken to be its own city, so the id passed in comes back.
  return homePlaceCityOf(core::Value(homePlaceId), rowOf(files_.get("config/place/pkplace"), homePlaceId))
      .value_or(homePlaceId);
}

core::Value CampaignMapMgr::GetHomePlaceName(const core::Value& countryId) {
  const core::Value row =
      countryId.isNumber() ? rowOf(files_.get("config/place/pkplace"), countryId.asNumber()) : core::Value();
  if (row.isTable() && !row.asTable().get("name").isNil()) return row.asTable().get("name");
  // Reached when the id is not a number, when it has no row, or when the row has no name.
  return app::Localization::GetDesc(kDarkLegionText);
}

// Without a level the map's whole title table is returned; with one, a single row. The two results
// differ in shape, so callers must know which form they asked for.
core::Value CampaignMapMgr::GetWarTitleTmpl(std::optional<double> level) {
  const core::Value titles = perMap(warTitleTmpls);
  if (!level) return titles;
  const core::Value row = rowOf(titles, *level);
  // A level the table does not list gets the title of level 1.
  return row.isTable() ? row : rowOf(titles, 1);
}

std::string CampaignMapMgr::GetCountryWorkName(double level) {
  // The level is always passed on here, so this yields a single row, and an unlisted level shows
  // the name of level 1.
  const core::Value title = GetWarTitleTmpl(level);
  return title.isTable() ? core::toDisplayText(title.asTable().get("name")) : "";
}

core::Value CampaignMapMgr::GetCountryWorkTmpl(double countryLevel) {
  return rowOf(perMap(countryWorkTmpls), countryLevel);
}

core::Value CampaignMapMgr::GetCityWorkTmpl(double cityLevel) { return rowOf(perMap(cityWorkTmpls), cityLevel); }

core::Value CampaignMapMgr::GetWarCarTmpl(double type) { return rowOf(files_.get("config/war/warchariotlevel"), type); }

core::Value CampaignMapMgr::GetPlayerHomeCityId() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Table mine;
  fill(mine, {{"warPlayerId", data.m_nPlayerID}});
  const core::Ref<core::HostObject> joiner = data.GetPlayerDataOne("warjoiner", &mine);
  // This is the city in the player's own joiner record. GetPlayerHomeCityIdNew answers with the
  // homeCity of the player's country instead, so the two can differ.
  return joiner ? joiner->member("cityId") : core::Value();
}

core::Value CampaignMapMgr::GetPlayerHomeCityIdNew() {
  // Asked every second (the home pointer).
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const playerdata::WarCountry side = playerdata::warCountry(data);
  // A player who has not joined a side has no country to ask about.
  if (!side.joiner) return {};
  const core::Ref<core::HostObject> country = playerdata::countryRecord(data, core::Value(side.id));
  return country ? country->member("homeCity") : core::Value();
}

// The dot shows for either of two reasons: a countryRed row of the player's country that can still
// be taken, or a building help that can still be joined. The embassy and country tests come first,
// so without them no records are walked.
bool CampaignMapMgr::IsCommunicateDot() {
  auto city = getApp().manager<city::CityMgr>();
  const core::Value embassy = city->GetBuildingTmplOne("func", kEmbassyFunc);
  if (!embassy.isTable() || !embassy.asTable().get("id").isNumber()) return false;
  // An embassy known to the configuration but still at level 0 gives no dot.
  if (city->GetBuildingLevel(embassy.asTable().get("id").asNumber()) == 0) return false;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  if (!mine.info) return false;
  const core::Value me = data.m_nPlayerID;
  const core::Value country = mine.info->member("countryId");
  // Asked every second (the country's red dot): the rows are walked in place
  // with kept filters. Each walk only asks, so its order changes no answer.
  bool dot = false;
  data.ForEachPlayerData(
      "countryRed", playerdata::fieldFilter("countryId", country), [&](const core::Value&, const core::Value& red) {
        // The walk cannot be stopped, so once the dot is set the remaining rows are passed over
        // without counting anything.
        if (dot || !red.isHost()) return;
        const core::Value id = red.asHost().member("dataId");
        // The row counts if this player has not taken from it and the number of takers is below
        // Country_RedTotleRobTime. The total is counted only when the first test holds.
        if (data.GetPlayerDataAmount("countryRedTaken",
                                     playerdata::fieldFilter("countryRedId", id, "takePlayerId", me)) == 0 &&
            static_cast<double>(
                data.GetPlayerDataAmount("countryRedTaken", playerdata::fieldFilter("countryRedId", id))) <
                team::LogicGlobalDef::Country_RedTotleRobTime)
          dot = true;
      });
  // One reason is enough, so the help records are not walked when the first walk has set the dot.
  if (dot) return true;
  const double t = now();
  data.ForEachPlayerData("countryBuildingHelp", nullptr, [&](const core::Value&, const core::Value& help) {
    if (dot || !help.isHost()) return;
    core::HostObject& h = help.asHost();
    // A help is out once its endTime is reached, when it belongs to another country, or when the
    // player asked for it himself.
    if (!(h.member("endTime").numberOr(0) > t) || !(h.member("countryId") == country) || h.member("helpPlayerId") == me)
      return;
    const core::Value id = h.member("dataId");
    // There must be room left and the player must not be among the helpers yet. With
    // helpTotleAmount 5, four helpers still leave the dot on and a fifth takes it away.
    if (static_cast<double>(data.GetPlayerDataAmount("countryBuildingHelpmember",
                                                     playerdata::fieldFilter("countryBuildingHelpId", id))) <
            h.member("helpTotleAmount").numberOr(0) &&
        data.GetPlayerDataAmount("countryBuildingHelpmember",
                                 playerdata::fieldFilter("countryBuildingHelpId", id, "helpPlayerId", me)) == 0)
      dot = true;
  });
  return dot;
}

// ---- raids and heroes ----

core::Value CampaignMapMgr::GetInvestigateCost(double playerLevel) {
  // Highest level first.
  const core::Value costs = files_.get("config/raid/investigatecost", [](const core::Value& read) {
    std::vector<core::Value> rows;
    read.asTable().forEach([&](const core::Value&, const core::Value& r) {
      if (r.isTable()) rows.push_back(r);
    });
    // GetInvestigateCost takes the first row that fits, so its result rests on this descending
    // order. The sort is stable, so rows with equal playerLv stay as visited.
    std::stable_sort(rows.begin(), rows.end(), [](const core::Value& a, const core::Value& b) {
      return app::numberField(a, "playerLv") > app::numberField(b, "playerLv");
    });
    auto sorted = core::Table::make();
    for (const core::Value& r : rows) sorted->push(r);
    return core::Value(sorted);
  });
  if (!costs.isTable()) return {};
  // The first row at or below the level is the highest one reached: with rows 30, 20 and 10, level
  // 25 pays the cost of row 20. A level below the lowest row gets an empty value.
  for (const core::Value& r : costs.asTable().arrayPart())
    if (app::numberField(r, "playerLv") <= playerLevel) return r.asTable().get("cost");
  return {};
}

namespace {
// Used only to reserve room. A tip may return more texts than this; the list then simply grows.
constexpr std::size_t kHeroTipTextsEach = 4;
}  // namespace

// Asks the showDesc function of every tip which texts fit this entry and hero, gathers them with
// their show and pause times, and draws one at random. No answer means the file is missing or no
// tip had a text.
std::optional<CampaignMapMgr::HeroTip> CampaignMapMgr::GetHeroTips(const core::Value& entry, const core::Value& hero) {
  const core::Value tips = files_.get("config/hero/herotips");
  if (!tips.isTable()) return std::nullopt;
  // Template ids in ascending order: the same visiting order on every call.
  // A kept file stays as read, so its order is made once.
  if (heroTipsFile_.identity() != tips.identity()) {
    // A different identity means another table was read, so rows indexed from the earlier one have
    // to go first.
    heroTipsById_.clear();
    tips.asTable().forEach([&](const core::Value& k, const core::Value& t) {
      if (k.isNumber() && t.isTable()) heroTipsById_.emplace(k.asNumber(), t);
    });
    heroTipsFile_ = tips;
    // Room for a few texts from every tip, made with the file: the list
    // asked for ten times a second then never grows when more tips apply.
    heroTipsScratch_.reserve(kHeroTipTextsEach * heroTipsById_.size());
  }
  core::Random& random = core::scriptRandom();
  // The key depends on which tips answered with a table, not on the text drawn, so a caller can
  // compare keys to notice that the set of fitting tips has changed.
  std::int64_t key = 1;
  // Taken while in use, so a tip script asking for tips gets a list of its own.
  std::vector<HeroTip> candidates = std::move(heroTipsScratch_);
  candidates.clear();
  for (const auto& [id, t] : heroTipsById_) {
    const core::Value fn = t.asTable().get("showDesc");
    // A tip without a function is skipped and leaves the key as it was, as does one whose function
    // returns no table.
    if (!fn.isCallable()) continue;
    const core::Value args[] = {entry, hero};
    const core::Value texts = fn.asCallable().call(core::Args(args, 2));
    if (!texts.isTable()) continue;
    for (const core::Value& text : texts.asTable().arrayPart()) {
      double pause = app::numberField(t, "hideTime");
      // The random part is added per text. With hideTime 2 and hideTimeRand 3, a draw of 0.5 gives
      // a pause of 3.5. Without a numeric hideTimeRand no random number is used up.
      if (t.asTable().get("hideTimeRand").isNumber())
        pause += random.nextDouble() * app::numberField(t, "hideTimeRand");
      candidates.push_back({0, text, app::numberField(t, "showTime"), pause});
    }
    // Each answering tip mixes its id into the running key, so the visiting order matters: the
    // same tips taken in another order could give another key.
    key = static_cast<std::int64_t>(combat::Random::NextSeed(key)) + core::wholeOr(id, std::int64_t{0});
  }
  std::optional<HeroTip> chosen;
  if (!candidates.empty()) {
    // The draw is over texts, not tips: a tip that returned three texts holds three places in the
    // list, one with a single text holds one. The list is not empty here, so the upper bound is at
    // least 0.
    chosen = candidates[static_cast<std::size_t>(random.range(0, static_cast<std::int64_t>(candidates.size()) - 1))];
    chosen->key = static_cast<double>(key);
    // Only the drawn text goes through localization; until here it is still what the script
    // returned.
    chosen->text = app::Localization::GetDescOf(chosen->text);
  }
  candidates.clear();
  // Hands the emptied list back with its room for the next call. If a tip script asked for tips
  // meanwhile, the list that inner call left here is replaced.
  heroTipsScratch_ = std::move(candidates);
  return chosen;
}

}  // namespace campaignmap
