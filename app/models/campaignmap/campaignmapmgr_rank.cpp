// The season's ranking, reward and goal tables. Each is read through the
// data kit on first use and kept for the manager's life; a read that gives
// nothing is tried again on the next call.

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {
namespace {

// Picks ranking, reward and goal rows out of the war's configuration tables, and works out a
// country's place from the live player records. Tables come through files_ or a keyed member;
// where the layout as read does not suit the question, a function given to files_.get turns it
// into an index or a single row. The devote-rank tables also depend on the season row from
// GetWarCampaignTmpl, and the file picked for a kind is remembered in warDevoteRankFiles_. A
// lookup that finds no table or row answers with an empty value, so a caller has to test the
// result.
core::Value firstRow(const core::Value& table) {
  if (!table.isTable()) return {};
  const core::Value first = table.asTable().get(1.0);
  return first.isTable() ? first : core::Value();
}

}  // namespace

core::Value CampaignMapMgr::GetWarStatusConfig() { return perMap(warStatusConfig); }

core::Value CampaignMapMgr::GetWarDevoteRankTmpls(double kind) {
  if (kind != 1 && kind != 2) return {};
  const core::Value season = GetWarCampaignTmpl();
  // The season is tested before the remembered file, so without a season row even a kind already
  // chosen gives nothing.
  if (!season.isTable()) return {};
  // The war level of the first read chooses the file for good.
  if (auto chosen = warDevoteRankFiles_.find(kind); chosen != warDevoteRankFiles_.end())
    return files_.get(chosen->second);
  const double level = app::numberField(season, "warLevel");
  const std::string file =
      (kind == 1 ? "config/war/wartotaldevoterank/" : "config/war/wardaydevoterank/") + core::formatNumber(level);
  const core::Value tiers = files_.get(file);
  // The name is remembered only after a read that gave a table. After a failed one the next call
  // spells it again from the season's level at that time.
  if (tiers.isTable()) warDevoteRankFiles_.emplace(kind, file);
  return tiers;
}

// A tier's key is the last rank it covers, so the answer is the row with the smallest key not
// below the rank. With keys 1, 3 and 10, rank 2 gets row 3, rank 10 gets row 10 and rank 11 gets
// nothing.
core::Value CampaignMapMgr::GetWarDevoteRankTmpl(double kind, double rank) {
  const core::Value tiers = GetWarDevoteRankTmpls(kind);
  if (!tiers.isTable()) return {};
  std::optional<double> best;
  core::Value found;
  tiers.asTable().forEach([&](const core::Value& key, const core::Value& row) {
    if (!key.isNumber() || key.asNumber() < rank) return;
    // Keeps the smallest fitting key so far, so the result does not depend on the order in which
    // forEach visits the rows.
    if (!best || key.asNumber() < *best) {
      best = key.asNumber();
      found = row;
    }
  });
  return found;
}

core::Value CampaignMapMgr::GetWarBattleRankTmpls(double cityLevel) { return warBattleRankTmpls.get(cityLevel); }

core::Value CampaignMapMgr::GetWarCountryRankTmpl(double place) {
  const core::Value ranks = files_.get("config/war/warcountryrank");
  return ranks.isTable() ? ranks.asTable().get(place) : core::Value();
}

// Places count from 1, strongest force first. With forces 50, 80 and 80 under dataId 1, 2 and 3
// the order is 3, 2, 1, so the country of record 1 is third.
double CampaignMapMgr::GetCountryRank(double countryId) {
  struct Row {
    double force, dataId, countryId;
  };
  std::vector<Row> rows;
  getApp()
      .manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("warcountry")
      ->forEach([&](const core::Value&, const core::Value& r) {
        rows.push_back({app::numberField(r, "force"), app::numberField(r, "dataId"), app::numberField(r, "countryId")});
      });
  // Equal forces are split by the higher dataId. std::sort does not keep the order of equal
  // elements, so without this second key tied countries could swap places between calls.
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.force != b.force ? a.force > b.force : a.dataId > b.dataId; });
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].countryId == countryId) return static_cast<double>(i + 1);
  // A country without a record also answers 1, which a caller cannot tell from the leader's place.
  return 1;
}

core::Value CampaignMapMgr::GetWarPreoverRankTmpls() { return files_.get("config/war/wartargetpreoverrank"); }

core::Value CampaignMapMgr::GetWarTaskTmpl(double taskId) { return warTaskTmpls.get(taskId); }

core::Value CampaignMapMgr::GetWarTreasureConfig() {
  return files_.get("config/war/wartreasure/wartreasureconfig", firstRow);
}

core::Value CampaignMapMgr::GetLostCityReward(double worldLevel) {
  // oreLevel -> the winning rows in place order.
  const core::Value byLevel = files_.get("config/war/warlostcityreward", [](const core::Value& read) {
    std::map<double, std::vector<core::Value>> groups;
    read.asTable().forEach([&](const core::Value&, const core::Value& row) {
      // Losing rows are dropped here, so a level that has only such rows gets no entry at all.
      if (row.isTable() && app::numberField(row, "isWin") == 1)
        groups[app::numberField(row, "oreLevel")].push_back(row);
    });
    auto levels = core::Table::make();
    for (auto& [level, rows] : groups) {
      // Place 0 stands for every other participant: last.
      std::stable_sort(rows.begin(), rows.end(), [](const core::Value& a, const core::Value& b) {
        const double ra = app::numberField(a, "rank"), rb = app::numberField(b, "rank");
        // When exactly one of the two is place 0, the other goes first: places 0, 2, 1 come out as
        // 1, 2, 0.
        if ((ra == 0) != (rb == 0)) return rb == 0;
        return ra < rb;
      });
      auto list = core::Table::make();
      for (const core::Value& r : rows) list->push(r);
      levels->set(core::Value(level), core::Value(list));
    }
    return core::Value(levels);
  });
  // The level must equal an oreLevel exactly; there is no fall back to a nearby one.
  return byLevel.isTable() ? byLevel.asTable().get(worldLevel) : core::Value();
}

core::Value CampaignMapMgr::GetWarCountryFightTmpl() {
  const core::Value fights = files_.get("config/war/warcountryfight");
  if (!fights.isTable()) return {};
  const core::Value mapId = GetMapId();
  // While the season has no numeric map id, the row of map 1 is used.
  return fights.asTable().get(mapId.isNumber() ? mapId.asNumber() : 1.0);
}

core::Value CampaignMapMgr::GetWarRankRewar(const core::Value& cityLv, const core::Value& rank,
                                            const core::Value& isWin) {
  // Joins the three fields into one text key. The underscores keep neighbouring numbers apart: 1
  // and 11 start with 1_11, while 11 and 1 start with 11_1. The index and the lookup must both go
  // through this function, or their keys stop matching.
  auto keyOf = [](const core::Value& a, const core::Value& b, const core::Value& c) {
    return core::toDisplayText(a) + "_" + core::toDisplayText(b) + "_" + core::toDisplayText(c);
  };
  const core::Value byKey = files_.get("config/war/warreward", [&](const core::Value& read) {
    auto index = core::Table::make();
    read.asTable().forEach([&](const core::Value&, const core::Value& row) {
      if (row.isTable())
        index->set(core::Value(keyOf(app::recordField(row, "cityLv"), app::recordField(row, "rank"),
                                     app::recordField(row, "isWin"))),
                   row);
    });
    return core::Value(index);
  });
  return byKey.isTable() ? byKey.asTable().get(core::Value(keyOf(cityLv, rank, isWin))) : core::Value();
}

}  // namespace campaignmap
