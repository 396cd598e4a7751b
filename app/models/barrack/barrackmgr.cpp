/*
 * Loads the academy's item and tier tables and answers lookups from them. init builds both maps
 * and fills the gaps between tiers, so GetLvTmpl needs a single find for the player's level.
 * HaveFreeTimes joins that tier with the pushed "barrack" record and the server time. Lookups made
 * before init find empty maps and give nothing.
 */
#include "app/models/barrack/barrackmgr.hpp"

#include <algorithm>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/barrack/barracklog.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace barrack {

BarrackMgr::BarrackMgr(app::MyApp& app, std::string key) : BarrackMgr(app, std::move(key), Options{}) {}

BarrackMgr::BarrackMgr(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)), reader_(app::readerOr(std::move(options.reader))) {}

void BarrackMgr::init() {
  m_tBarrackItem.clear();
  m_tBarrackLv.clear();
  // -1 marks that no tier has been read; GetLvTmpl tests min for it before using the range.
  min = max = -1;
  const core::Value items = app::readRecord(reader_, kItemFile);
  if (items.isTable()) {
    // Keys run from 1 up; the first missing key ends the list.
    for (double k = 1;; ++k) {
      const core::Value row = items.asTable().get(k);
      if (!row.isTable()) break;
      // Rows sharing an id overwrite each other, so the last one stays.
      m_tBarrackItem[app::numberField(row, "id")] = row;
    }
  }
  const core::Value tiers = app::readRecord(reader_, kLevelFile);
  if (tiers.isTable()) {
    tiers.asTable().forEach([&](const core::Value&, const core::Value& row) {
      if (!row.isTable()) return;
      // Levels are filled one by one between the rows: keep them to a range a
      // player can reach.
      const std::optional<int> level = core::wholeIn<int>(app::recordField(row, "level"), {0, kHighestLevel});
      if (!level) return;
      m_tBarrackLv[*level] = row;
      min = min == -1 ? *level : std::min(min, *level);
      max = max == -1 ? *level : std::max(max, *level);
    });
  }
  // Without a valid tier there is no range to fill, and the loop below would otherwise store an
  // empty row at level -1.
  if (min < 0) return;
  core::Value last;
  // Carries each tier's row up to the next tier. With tiers at 1 and 5, levels 2 to 4 get the row
  // of 1. The walk starts at min, which has a row, so last is set before the first gap.
  for (int lv = min; lv <= max; ++lv) {
    auto it = m_tBarrackLv.find(lv);
    if (it != m_tBarrackLv.end())
      last = it->second;
    else
      m_tBarrackLv[lv] = last;
  }
}

core::Value BarrackMgr::GetLvTmpl(double) const {
  double level = 0;
  if (core::Ref<core::HostObject> player = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player"))
    level = app::numberField(core::Value(player), "level");
  core::Value row;
  if (min >= 0) {
    // The level is brought into min to max, the range init filled without gaps.
    const int at = core::clampWhole<int>(level, min, {min, max});
    if (auto it = m_tBarrackLv.find(at); it != m_tBarrackLv.end()) row = it->second;
  }
  if (!row.isTable()) {
    kLog.printError("%s", kNoTier);
    return {};
  }
  return row;
}

core::Value BarrackMgr::itemRow(double tmplId) const {
  auto it = m_tBarrackItem.find(tmplId);
  return it == m_tBarrackItem.end() ? core::Value() : it->second;
}

bool BarrackMgr::IsCanDecompose(double tmplId) const { return m_tBarrackItem.count(tmplId) > 0; }

bool BarrackMgr::HaveFreeTimes() const {
  core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
  const core::Value building =
      city ? city->GetBuildingTmplOne("func", city::CityMgr::BuildingFunc_Barrack) : core::Value();
  // Without an academy building there is no free draw to offer.
  if (!building.isTable()) return false;
  // This level reaches only the log text below; GetLvTmpl picks the row by the player's level.
  const int buildingLevel = city->GetBuildingLevel(app::numberField(building, "id"));
  core::Ref<core::HostObject> record = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("barrack");
  if (!record) return false;
  const core::Value tier = GetLvTmpl(buildingLevel);
  if (!tier.isTable()) {
    kLog.printError(kNoTierAt, buildingLevel);
    return false;
  }
  const core::Value r(record);
  // The comparison is strict: with freeTime 1000 and freecold 600 the draw is not free at 1600 but
  // is just after it.
  return app::numberField(r, "freeTime") + app::numberField(tier, "freecold") < app::serverTime();
}

void registerBarrackMgr() { app::registerManager<BarrackMgr>(BarrackMgr::kKey); }

}  // namespace barrack
