// The season's ranking, reward and goal tables. Each is read by path on
// first use and kept for the manager's life; a read that gives nothing is
// tried again on the next call.

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {
namespace {

core::Value firstRow(const core::Value& table) {
  if (!table.isTable()) return {};
  const core::Value first = table.asTable().get(1.0);
  return first.isTable() ? first : core::Value();
}

}  // namespace

core::Value CampaignMapMgr::GetWarStatusConfig() {
  const core::Value mapId = GetMapId();
  if (!mapId.isNumber()) return {};
  core::Value& slot = warStatusConfig[mapId.asNumber()];
  if (!slot.isTable()) slot = firstRow(readTable("config/war/wartargetconfig/" + core::formatNumber(mapId.asNumber())));
  return slot;
}

core::Value CampaignMapMgr::GetWarDevoteRankTmpls(double kind) {
  if (kind != 1 && kind != 2) return {};
  const core::Value season = GetWarCampaignTmpl();
  if (!season.isTable()) return {};
  // The war level of the first read chooses the file for good.
  core::Value& slot = warDevoteRankTmpls[kind];
  if (slot.isTable()) return slot;
  const double level = app::numberField(season, "warLevel");
  slot = readTable((kind == 1 ? "config/war/wartotaldevoterank/" : "config/war/wardaydevoterank/") +
                   core::formatNumber(level));
  return slot;
}

core::Value CampaignMapMgr::GetWarDevoteRankTmpl(double kind, double rank) {
  const core::Value tiers = GetWarDevoteRankTmpls(kind);
  if (!tiers.isTable()) return {};
  std::optional<double> best;
  core::Value found;
  tiers.asTable().forEach([&](const core::Value& key, const core::Value& row) {
    if (!key.isNumber() || key.asNumber() < rank) return;
    if (!best || key.asNumber() < *best) {
      best = key.asNumber();
      found = row;
    }
  });
  return found;
}

core::Value CampaignMapMgr::GetWarBattleRankTmpls(double cityLevel) {
  core::Value& slot = warBattleRankTmpls[cityLevel];
  if (!slot.isTable()) slot = readTable("config/war/warbattledevotereward/" + core::formatNumber(cityLevel));
  return slot;
}

core::Value CampaignMapMgr::GetWarCountryRankTmpl(double place) {
  if (!warCountryRankTmpls.isTable()) warCountryRankTmpls = readTable("config/war/warcountryrank");
  return warCountryRankTmpls.isTable() ? warCountryRankTmpls.asTable().get(place) : core::Value();
}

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
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.force != b.force ? a.force > b.force : a.dataId > b.dataId; });
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].countryId == countryId) return static_cast<double>(i + 1);
  return 1;
}

core::Value CampaignMapMgr::GetWarPreoverRankTmpls() {
  if (!warPreoverRankTmpls.isTable()) warPreoverRankTmpls = readTable("config/war/wartargetpreoverrank");
  return warPreoverRankTmpls;
}

core::Value CampaignMapMgr::GetWarTaskTmpl(double taskId) {
  core::Value& slot = warTaskTmpls[taskId];
  if (!slot.isTable()) slot = readTable("config/war/wartask/" + core::formatNumber(taskId));
  return slot;
}

core::Value CampaignMapMgr::GetWarTreasureConfig() {
  if (!warTreasureConfig.isTable()) warTreasureConfig = firstRow(readTable("config/war/wartreasure/wartreasureconfig"));
  return warTreasureConfig;
}

core::Value CampaignMapMgr::GetLostCityReward(double worldLevel) {
  if (!lostCityRewardTmpls.isTable()) {
    const core::Value read = readTable("config/war/warlostcityreward");
    if (!read.isTable()) return {};
    std::map<double, std::vector<core::Value>> groups;
    read.asTable().forEach([&](const core::Value&, const core::Value& row) {
      if (row.isTable() && app::numberField(row, "isWin") == 1)
        groups[app::numberField(row, "oreLevel")].push_back(row);
    });
    auto byLevel = core::Table::make();
    for (auto& [level, rows] : groups) {
      // Place 0 stands for every other participant: last.
      std::stable_sort(rows.begin(), rows.end(), [](const core::Value& a, const core::Value& b) {
        const double ra = app::numberField(a, "rank"), rb = app::numberField(b, "rank");
        if ((ra == 0) != (rb == 0)) return rb == 0;
        return ra < rb;
      });
      auto list = core::Table::make();
      for (const core::Value& r : rows) list->push(r);
      byLevel->set(core::Value(level), core::Value(list));
    }
    lostCityRewardTmpls = core::Value(byLevel);
  }
  return lostCityRewardTmpls.asTable().get(worldLevel);
}

core::Value CampaignMapMgr::GetWarCountryFightTmpl() {
  if (!warCountryFightFileTmpl.isTable()) warCountryFightFileTmpl = readTable("config/war/warcountryfight");
  if (!warCountryFightFileTmpl.isTable()) return {};
  const core::Value mapId = GetMapId();
  return warCountryFightFileTmpl.asTable().get(mapId.isNumber() ? mapId.asNumber() : 1.0);
}

core::Value CampaignMapMgr::GetWarRankRewar(const core::Value& cityLv, const core::Value& rank,
                                            const core::Value& isWin) {
  auto keyOf = [](const core::Value& a, const core::Value& b, const core::Value& c) {
    return core::toDisplayText(a) + "_" + core::toDisplayText(b) + "_" + core::toDisplayText(c);
  };
  if (!warrewardRead_) {
    const core::Value read = readTable("config/war/warreward");
    if (read.isTable()) {
      warrewardRead_ = true;
      read.asTable().forEach([&](const core::Value&, const core::Value& row) {
        if (row.isTable())
          warrewardtmpl[keyOf(app::recordField(row, "cityLv"), app::recordField(row, "rank"),
                              app::recordField(row, "isWin"))] = row;
      });
    }
  }
  const auto it = warrewardtmpl.find(keyOf(cityLv, rank, isWin));
  return it == warrewardtmpl.end() ? core::Value() : it->second;
}

}  // namespace campaignmap
