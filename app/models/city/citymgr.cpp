#include "app/models/city/citymgr.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {
namespace {

// The building ids of the table in ascending order.
std::vector<double> sortedIds(const core::Table& buildings) {
  std::vector<double> ids;
  buildings.forEach([&](const core::Value& k, const core::Value& v) {
    if (k.isNumber() && v.isTable()) ids.push_back(k.asNumber());
  });
  std::sort(ids.begin(), ids.end());
  return ids;
}

int recordLevel(core::HostObject& record) { return core::clampWhole(record.member("level"), 0, {.lo = 0}); }

// A building no record names: level 0 where its upgrades start at 0, else 1.
int unbuiltLevel(const core::Value& tmpl) {
  const core::Value up = tmpl.asTable().get("upgrade");
  return up.isTable() && up.asTable().has(core::Value(0)) ? 0 : 1;
}

}  // namespace

CityMgr::CityMgr(app::MyApp& app, std::string key) : CityMgr(app, std::move(key), Options{}) {}

CityMgr::CityMgr(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)), reader_(app::readerOr(std::move(options.reader))) {}

void CityMgr::init() {
  std::weak_ptr<bool> alive = alive_;
  // "player" too: rows that came before it leave no baseline, and without
  // one the first construction finished after the login would pass silently.
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"homebuilding", "player"},
                                        [this, alive](const core::Value&, const core::Value&) {
                                          if (alive.lock()) onBuildingChange();
                                        });
  onBuildingChange();
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"playerReset"},
                                        [this, alive](const core::Value&, const core::Value&) {
                                          if (!alive.lock()) return;
                                          hintBuilding_.clear();
                                          onBuildingChange();
                                        });
  buildFuncViews();
}

const core::Table* CityMgr::optionalTable(std::string_view file) {
  if (auto it = files_.find(file); it != files_.end()) return &it->second.asTable();
  core::Value v = app::readRecord(reader_, file);
  // Missing, empty or unreadable: nothing is kept, the next call reads again.
  if (!v.isTable() || v.asTable().empty()) return nullptr;
  if (file == kBuildingFile) v = app::Localization::DoApplyLanguageObject(v);
  return &files_.insert_or_assign(std::string(file), std::move(v)).first->second.asTable();
}

const core::Table& CityMgr::table(std::string_view file) {
  const core::Table* t = optionalTable(file);
  if (!t) core::raise("city: the table file \"" + std::string(file) + "\" is missing or empty");
  return *t;
}

core::Value CityMgr::row(const std::string& file, int key) { return table(file).get(static_cast<double>(key)); }

core::Ref<core::Table> CityMgr::GetBuildingTmpls() {
  const core::Table& t = table(kBuildingFile);
  return core::Ref<core::Table>(const_cast<core::Table*>(&t));
}

core::Value CityMgr::GetBuildingTmpl(double id) { return table(kBuildingFile).get(id); }

core::Value CityMgr::GetBuildingTmplOne(const core::Table* filter) {
  const core::Table& buildings = table(kBuildingFile);
  for (double id : sortedIds(buildings)) {
    const core::Value b = buildings.get(id);
    bool all = true;
    if (filter)
      filter->forEach([&](const core::Value& k, const core::Value& v) {
        if (all && !(b.asTable().get(k) == v)) all = false;
      });
    if (all) return b;
  }
  return {};
}

core::Value CityMgr::GetBuildingTmplOne(std::string_view field, double value) {
  // The filtered walk's answer, the match of lowest id. Levels and hints ask
  // it many times a frame; the table is read once and kept, so one walk per
  // field answers every value from then on.
  const core::Table& buildings = table(kBuildingFile);
  auto index = oneBy_.find(field);
  if (index == oneBy_.end()) {
    std::map<double, std::pair<double, core::Value>> byValue;
    buildings.forEach([&](const core::Value& k, const core::Value& b) {
      if (!k.isNumber() || !b.isTable()) return;
      const core::Value v = b.asTable().get(field);
      // No other kind equals a number, and NaN equals nothing.
      if (!v.isNumber() || std::isnan(v.asNumber())) return;
      const double id = k.asNumber();
      auto [e, fresh] = byValue.try_emplace(v.asNumber(), id, b);
      if (!fresh && id < e->second.first) e->second = {id, b};
    });
    index = oneBy_.emplace(std::string(field), std::move(byValue)).first;
  }
  if (std::isnan(value)) return {};
  const auto found = index->second.find(value);
  return found == index->second.end() ? core::Value() : found->second.second;
}

core::Ref<core::HostObject> CityMgr::record(double buildingId) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Levels are asked every frame: the kept filter.
  return data.GetPlayerDataOne("homebuilding", playerdata::fieldFilter("tmplId", core::Value(buildingId)));
}

int CityMgr::GetBuildingLevel(double id) {
  if (core::Ref<core::HostObject> r = record(id)) return recordLevel(*r);
  const core::Value b = GetBuildingTmpl(id);
  if (!b.isTable()) core::raise("can't find building tmpl " + core::formatNumber(id));
  return unbuiltLevel(b);
}

void CityMgr::onBuildingChange() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (!data.GetPlayerDataOne("player")) return;
  const core::Table& buildings = table(kBuildingFile);
  // Every level from one walk of the records, not one walk per building: a
  // building's record is the first of its id in the walk, as record() finds.
  std::vector<std::pair<double, core::Value>> byBuilding;
  data.ForEachPlayerData("homebuilding", nullptr, [&](const core::Value&, const core::Value& row) {
    const core::Value id = row.asHost().member("tmplId");
    // NaN names no building: it equals no id.
    if (id.isNumber() && !std::isnan(id.asNumber())) byBuilding.emplace_back(id.asNumber(), row);
  });
  std::stable_sort(byBuilding.begin(), byBuilding.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (double id : sortedIds(buildings)) {
    const auto r =
        std::lower_bound(byBuilding.begin(), byBuilding.end(), id, [](const auto& e, double v) { return e.first < v; });
    const core::Value tmpl = buildings.get(id);
    const int level = r != byBuilding.end() && r->first == id ? recordLevel(r->second.asHost()) : unbuiltLevel(tmpl);
    auto [it, fresh] = hintBuilding_.try_emplace(id, level);
    if (fresh || level <= it->second) continue;
    it->second = level;
    const core::Value args[] = {tmpl.asTable().get("name"), core::Value(level)};
    app::toasts().show(core::toDisplayText(app::Localization::GetDesc(kToastText, args)), true);
  }
}

void CityMgr::SetCitySceneOptBuilding(const core::Value& tag, std::function<void()> buildingCloseFunc) {
  if (!(tag == optTag_) && !optTag_.isNil() && optClose_) optClose_();
  optTag_ = tag;
  optClose_ = std::move(buildingCloseFunc);
}

bool CityMgr::IsHorseMoved(int type) const {
  auto it = horseMoved_.find(type);
  return it != horseMoved_.end() && it->second;
}

core::Value CityMgr::funcBuilding(int func) { return GetBuildingTmplOne("func", func); }

std::optional<int> CityMgr::funcLevel(int func) {
  const core::Value b = funcBuilding(func);
  if (!b.isTable()) return std::nullopt;
  return GetBuildingLevel(b.asTable().get("id").numberOr(0));
}

int CityMgr::levelOrOwn(std::optional<int> lv, int func) {
  if (lv) return *lv;
  std::optional<int> own = funcLevel(func);
  if (!own) core::raise("city: " + std::string(kBuildingFile) + " has no building of function " + std::to_string(func));
  return *own;
}

void registerCityMgr() { app::registerManager<CityMgr>(CityMgr::kKey); }

}  // namespace city
