// Loading the season map and its indexes, and the lookups of cities, fief
// sites, war-city templates and roadblock templates.

#include <ctime>

#include "app/controls/common/recordfields.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/mapdesc/warmapfile.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"

namespace campaignmap {
namespace {

// Loads the season's map file into one table and builds lookup tables inside it, which the city,
// fief-site and roadblock getters then query. loadMapConfig picks the file by the season
// template's mapId and passes the decoded table to indexMap. Indexing writes into the city, site,
// roadblock and cloud records themselves, so one record is reachable through several indexes. The
// war-city and roadblock templates are filled on first use and held apart from the map; the
// roadblock ones need a loaded map, since their barrier flag comes from it.
const core::LogDomain kLog("campaignmap");
const core::LogDomain kProfile("PROFILE");

// A missing entry, or one that is not a table, is replaced by a new table. The reference stays
// usable after v goes out of scope because owner holds the same table.
core::Table& tableAt(core::Table& owner, const char* name) {
  core::Value v = owner.get(name);
  if (!v.isTable()) {
    v = core::Value(core::Table::make());
    owner.set(name, v);
  }
  return v.asTable();
}

void pushUnder(core::Table& index, const core::Value& key, const core::Value& item) {
  core::Value list = index.get(key);
  if (!list.isTable()) {
    list = core::Value(core::Table::make());
    index.set(key, list);
  }
  list.asTable().push(item);
}

std::string areaOf(const core::Value& pos) { return areaKey(app::numberField(pos, "x"), app::numberField(pos, "y")); }

// Empty pieces are skipped, so "3,,7" gives 3 and 7, and an empty text gives no ids. The copy into
// a std::string supplies the terminator strtod needs. After the last piece start becomes size + 1,
// which ends the loop.
std::vector<double> splitIds(std::string_view text) {
  std::vector<double> ids;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string piece(text.substr(start, end - start));
    if (!piece.empty()) ids.push_back(std::strtod(piece.c_str(), nullptr));
    start = end + 1;
  }
  return ids;
}

}  // namespace

void CampaignMapMgr::loadMapConfig() {
  const core::Value season = GetWarCampaignTmpl();
  const core::Value mapId = season.isTable() ? season.asTable().get("mapId") : core::Value();
  if (!mapId.isNumber()) {
    // A season without a known map has none: the last one's is not kept.
    currentMapId.reset();
    m_tMapConfig = core::Value();
    return;
  }
  // The id is recorded before the file is read, so a call with an unchanged id returns here even
  // if the last load failed, and does not read the file again.
  if (currentMapId && *currentMapId == mapId.asNumber()) return;
  currentMapId = mapId.asNumber();
  const std::string file = warMapFile(mapId.asNumber());
  const std::clock_t started = std::clock();
  const std::optional<std::string> text = files_.source()(file);
  // An absent file is given the same error form as a failed decode, so one branch below logs both
  // and clears the map.
  core::Decoded<core::Value> decoded =
      text ? decodeWarMap(*text, file) : core::Decoded<core::Value>(core::DataError{file, 0, {}, "missing"});
  kProfile.info("campaign map config load %.6f", static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC);
  if (!decoded) {
    kLog.error("%s", decoded.errorText().c_str());
    m_tMapConfig = core::Value();
    return;
  }
  // The member must be set before indexing: indexMap asks GetWarPathBreakTmpl for the roadblocks,
  // and that returns nothing to build from while m_tMapConfig is not a table.
  m_tMapConfig = *decoded;
  indexMap(m_tMapConfig.asTable());
}

// The sections cities, cityFarms, paths, area and cloud are used as tables without a check, so the
// decoded map has to supply them. Cities come first because the path and roadblock steps look
// their end points up by id.
void CampaignMapMgr::indexMap(core::Table& map) {
  // The list from the file is kept here because the next lines put a table keyed by tmplid in its
  // place under the same name.
  const core::Value fileCities = map.get("cities");
  auto cities = core::Table::make();
  map.set("cities", core::Value(cities));
  core::Table& cityByArea = tableAt(map, "cityByArea");
  fileCities.asTable().forEach([&](const core::Value&, const core::Value& city) {
    core::Table& c = city.asTable();
    pushUnder(cityByArea, core::Value(areaOf(c.get("pos"))), city);
    const double id = c.get("tmplid").asNumber();
    cities->set(core::Value(id), city);
    // A city whose type is neither 0 nor absent is still indexed by area and id, but gets no war
    // template.
    if (c.get("type").numberOr(0) != 0) return;
    const core::Value tmpl = GetWarMapTmpl(id);
    if (!tmpl.isTable()) {
      kLog.error("can't find warmap tmpl %s", core::formatNumber(id).c_str());
      return;
    }
    core::Table& t = tmpl.asTable();
    // The position and isLost go onto the template held by the manager, so callers of
    // GetWarMapTmpl can read them without the map's city record.
    t.set("pos", c.get("pos"));
    t.set("x", c.get("pos").asTable().get("x"));
    t.set("y", c.get("pos").asTable().get("y"));
    t.set("isLost", c.get("isLost"));
    c.set("warMapTmpl", tmpl);
  });

  core::Table& citySub = tableAt(map, "citySub");
  core::Table& citySubByArea = tableAt(map, "citySubByArea");
  map.get("cityFarms").asTable().forEach([&](const core::Value& key, const core::Value& list) {
    list.asTable().forEach([&](const core::Value&, const core::Value& site) {
      core::Table& s = site.asTable();
      pushUnder(citySubByArea, core::Value(areaOf(s.get("pos"))), site);
      std::string owner(key.asText());
      // Sites under an empty key get their city from their own id by dropping its last two digits:
      // 1203 belongs to city 12. An id of one or two digits, such as 45, falls to city 0.
      if (owner.empty()) {
        const std::string id = core::formatNumber(s.get("tmplid").asNumber());
        owner = id.size() > 2 ? id.substr(0, id.size() - 2) : "0";
      }
      s.set("cityId", core::Value(std::strtod(owner.c_str(), nullptr)));
      citySub.set(s.get("tmplid"), site);
    });
  });

  map.get("paths").asTable().forEach([&](const core::Value&, const core::Value& chain) {
    // Each neighbouring pair in a chain is linked both ways: "1,2,3" links 1 with 2 and 2 with 3,
    // but not 1 with 3. A pair with a city that is not on the map is skipped and the rest of the
    // chain still counts. Links are not checked for duplicates.
    const std::vector<double> ids = splitIds(chain.asText());
    for (std::size_t i = 1; i < ids.size(); ++i) {
      const core::Value a = cities->get(ids[i - 1]);
      const core::Value b = cities->get(ids[i]);
      if (!a.isTable() || !b.isTable()) continue;
      tableAt(a.asTable(), "neibour").push(core::Value(ids[i]));
      tableAt(b.asTable(), "neibour").push(core::Value(ids[i - 1]));
    }
  });

  core::Table& cloudMap = tableAt(map, "cityCloudMap");
  map.get("area").asTable().forEach([&](const core::Value& key, const core::Value& list) {
    const double areaId = std::strtod(std::string(key.asText()).c_str(), nullptr);
    list.asTable().forEach([&](const core::Value&, const core::Value& id) { cloudMap.set(id, core::Value(areaId)); });
  });

  core::Table& pathBreakByArea = tableAt(map, "pathBreakByArea");
  if (const core::Value index = GetWarPathBreakTmpl(); index.isTable())
    index.asTable().forEach([&](const core::Value&, const core::Value& tmpl) {
      core::Table& t = tmpl.asTable();
      const core::Value a = cities->get(t.get("cityA"));
      const core::Value b = cities->get(t.get("cityB"));
      if (!a.isTable() || !b.isTable()) {
        // The templates do not belong to the map, so a position written for an earlier map is
        // cleared when either end city is absent from this one.
        for (const char* f : {"x", "y", "pos"}) t.set(f, core::Value());
        return;
      }
      // A roadblock sits halfway between its two cities: ends at (100, 40) and (300, 80) put it at
      // (200, 60).
      const double x =
          (app::numberField(a.asTable().get("pos"), "x") + app::numberField(b.asTable().get("pos"), "x")) / 2;
      const double y =
          (app::numberField(a.asTable().get("pos"), "y") + app::numberField(b.asTable().get("pos"), "y")) / 2;
      t.set("x", core::Value(x));
      t.set("y", core::Value(y));
      t.set("pos",
            core::Value(core::Table::map({{core::Value("x"), core::Value(x)}, {core::Value("y"), core::Value(y)}})));
      pushUnder(pathBreakByArea, core::Value(areaKey(x, y)), tmpl);
    });

  core::Table& cloudByArea = tableAt(map, "cloudByArea");
  map.get("cloud").asTable().forEach([&](const core::Value& key, const core::Value& list) {
    const double areaId = std::strtod(std::string(key.asText()).c_str(), nullptr);
    std::size_t place = 0;
    list.asTable().forEach([&](const core::Value&, const core::Value& rect) {
      core::Table& r = rect.asTable();
      // The key joins the area key and the rectangle's place counted from 1, so the second
      // rectangle of area 7 becomes "7_2".
      r.set("tmplKey", core::Value(std::string(key.asText()) + "_" + std::to_string(++place)));
      r.set("areaId", core::Value(areaId));
      const double x = app::numberField(rect, "x"), y = app::numberField(rect, "y");
      // The rectangle is listed under every grid cell from its near edge to its far edge, both
      // included, so a lookup by any one of those cells finds it.
      for (std::int64_t col = areaIndex(x); col <= areaIndex(x + app::numberField(rect, "width")); ++col)
        for (std::int64_t row = areaIndex(y); row <= areaIndex(y + app::numberField(rect, "height")); ++row)
          pushUnder(cloudByArea, core::Value(areaKeyOf(col, row)), rect);
    });
  });
}

core::Value CampaignMapMgr::GetCityConfig(double cityId) {
  if (!m_tMapConfig.isTable()) return {};
  const core::Value cities = m_tMapConfig.asTable().get("cities");
  return cities.isTable() ? cities.asTable().get(realCity(cityId)) : core::Value();
}

core::Value CampaignMapMgr::GetWarMapTmpl(double cityId) {
  const double id = realCity(cityId);
  // A failed read leaves an empty table that is kept, so the file is not read again on later
  // calls. The guide cities are added after the file's entries and replace one with the same id.
  if (!warMapTmpls) {
    const core::Value read = files_.read(kWarMapFile);
    warMapTmpls = read.isTable() ? read.tableRef() : core::Table::make();
    team::LogicGlobalDef::War_Guide_citys()->forEach(
        [&](const core::Value& k, const core::Value& v) { warMapTmpls->set(k, v); });
  }
  const core::Value tmpl = warMapTmpls->get(id);
  static const core::Value kId("id");  // asked every second by the ticker
  if (tmpl.isTable()) tmpl.asTable().set(kId, core::Value(id));
  return tmpl;
}

core::Value CampaignMapMgr::GetWarPathBreakTmpl(std::optional<double> tmplKey) {
  if (!warPathBreakTmpls) {
    // Returning before the cache is created lets a later call, made once a map is loaded, build it
    // with the right barrier flags.
    if (!m_tMapConfig.isTable()) return {};
    std::set<std::int64_t> barriers;
    m_tMapConfig.asTable().get("barrier").asTable().forEach([&](const core::Value&, const core::Value& k) {
      if (auto key = core::wholeIn<std::int64_t>(k)) barriers.insert(*key);
    });
    warPathBreakTmpls = core::Table::make();
    const core::Value read = files_.read(kPathBreakFile);
    if (read.isTable())
      read.asTable().forEach([&](const core::Value&, const core::Value& tmpl) {
        if (!tmpl.isTable()) return;
        core::Table& t = tmpl.asTable();
        const auto a = core::wholeIn<std::int64_t>(t.get("cityA"));
        const auto b = core::wholeIn<std::int64_t>(t.get("cityB"));
        if (!a || !b) return;
        const std::int64_t key = templateKey(*a, *b);
        // The reverse key always takes the larger city id first: cities 3 and 8 give
        // BuildPathKey(8, 3) whichever of them is cityA.
        const std::int64_t rv = *a <= *b ? BuildPathKey(*b, *a) : BuildPathKey(*a, *b);
        t.set("tmplKey", core::Value(static_cast<double>(key)));
        t.set("rvTmplKey", core::Value(static_cast<double>(rv)));
        t.set("tmplid", core::Value(static_cast<double>(key)));
        t.set("isBarrier", core::Value(barriers.count(key) != 0));
        warPathBreakTmpls->set(core::Value(static_cast<double>(key)), tmpl);
      });
  }
  // Without a key the caller gets the shared table itself, so changes to it reach later lookups;
  // indexMap relies on this to place the roadblocks.
  if (!tmplKey) return core::Value(warPathBreakTmpls);
  return warPathBreakTmpls->get(*tmplKey);
}

bool CampaignMapMgr::IsWarBigCity(double cityId) {
  if (!m_tMapConfig.isTable()) return false;
  const core::Value farms = m_tMapConfig.asTable().get("cityFarms");
  // The keys of cityFarms are texts, so the id has to be formatted before the lookup; a number
  // would not match.
  return farms.isTable() && farms.asTable().has(core::Value(core::formatNumber(realCity(cityId))));
}

core::Value CampaignMapMgr::GetWarCitySubTmpl(double tmplId) {
  const core::Value sub = m_tMapConfig.isTable() ? m_tMapConfig.asTable().get("citySub") : core::Value();
  const core::Value site = sub.isTable() ? sub.asTable().get(tmplId) : core::Value();
  // This is logged for an unknown site and also when no map is loaded.
  if (!site.isTable()) kLog.error("can't find war city sub config tmpl %s", core::formatNumber(tmplId).c_str());
  return site;
}

}  // namespace campaignmap
