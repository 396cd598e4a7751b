/*
 * Reads and clears the ranking rows held in the player data mirror, and maps a country number to a
 * colour. Clearing and listing both fetch the rows from the mirror on each call, so a list taken
 * earlier does not follow later changes.
 */
#include "app/models/ranking/rankmanager.hpp"

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace ranking {

Rgb countryColour(double countryId) {
  static constexpr Rgb kColours[] = {{255, 255, 255}, {0, 0, 0},     {255, 0, 0},   {0, 255, 0},
                                     {0, 0, 255},     {0, 255, 255}, {255, 0, 255}, {255, 255, 0}};
  // The table starts at country -1, hence the shift by one: -1 reads index 0 and 6 reads index 7,
  // the last.
  const std::optional<int> at = core::wholeIn<int>(countryId, {-1, 6});
  return at ? kColours[*at + 1] : Rgb{};
}

void RankManager::clearCache(std::string_view tag) {
  if (tag != kRankLevel) return;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  data.PauseAutoNotify();
  // Ids are gathered first so that no row is deleted during the walk. Keep the path down to
  // ResumeAutoNotify free of early returns, or notifications stay paused.
  std::vector<double> ids;
  data.GetPlayerDataAll(kRankLevel)->forEach([&](const core::Value& id, const core::Value&) {
    if (id.isNumber()) ids.push_back(id.asNumber());
  });
  for (double id : ids) data.DeletePlayerData(kRankLevel, id);
  data.ResumeAutoNotify();
}

RankList RankManager::GetRankLevelList() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  RankList list;
  data.GetPlayerDataAll(kRankLevel)->forEach([&](const core::Value&, const core::Value& row) {
    if (row.isHost()) list.rows.emplace_back(&row.asHost());
  });
  std::stable_sort(list.rows.begin(), list.rows.end(), [](const auto& a, const auto& b) {
    return app::numberField(a, "rank") < app::numberField(b, "rank");
  });
  const core::Value& own = data.m_nPlayerID;
  if (own.isNumber())
    for (const auto& row : list.rows)
      if (app::numberField(row, "rankPlayerId") == own.asNumber()) {
        // The rows are sorted by now, so the first match is the player's best rank; without one,
        // own stays null.
        list.own = row;
        break;
      }
  return list;
}

void registerRankManager() { app::registerManager<RankManager>(RankManager::kKey); }

}  // namespace ranking
