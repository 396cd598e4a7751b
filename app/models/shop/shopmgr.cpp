/*
 * Loads the shop tables and answers the price and renewal questions of the shop screens. init
 * fills the shop type rows and the show lists, and the getters read those maps afterwards, so it
 * has to run first. Item and cooldown rows come through record families by id instead. The renewal
 * rules build on GetShopTypeRefreshTime, the price rules on numbers read from the rows and from
 * the records passed in; none of them changes a record.
 */
#include "app/models/shop/shopmgr.hpp"

#include <algorithm>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/hero/herolog.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace shop {

ShopManager::ShopManager(app::MyApp& app, std::string key) : ShopManager(app, std::move(key), Options{}) {}

// Members are initialised in declaration order and reader_ is declared last, so both families read
// options.reader before it is moved out. Moving reader_ up in the class would hand them an emptied
// reader.
ShopManager::ShopManager(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)),
      m_tBarrackShopItem(kItemFolder, options.reader),
      m_cdShopTmpls(kCdFolder, options.reader),
      reader_(app::readerOr(std::move(options.reader))) {}

// Type rows are keyed 1, 2, 3 by their place in the walk, not by a field of the row. They are
// stored before the show file is read, so a missing show file still leaves the shop types usable.
void ShopManager::init() {
  double n = 1;
  hero::forEachRow(app::readTableFile(reader_, kShopTypeFile), [&](const core::Value& row) { m_tShopType[n++] = row; });
  const core::Value show = app::readTableFile(reader_, kShowFile);
  if (!show.isTable()) {
    hero::kLog.printError("%s item tmpl no exist", kShowFile);
    return;
  }
  show.asTable().forEach([&](const core::Value& key, const core::Value& list) {
    if (!key.isNumber()) return;
    shopShowPlylv.push_back(key.asNumber());
    shopDropList[key.asNumber()] = list;
  });
  // GetShowDropAry takes the last level key that fits and therefore needs ascending keys.
  std::sort(shopShowPlylv.begin(), shopShowPlylv.end());
}

core::Value ShopManager::GetShopTmpl(double type) const {
  auto it = m_tShopType.find(type);
  return it == m_tShopType.end() ? core::Value() : it->second;
}

core::Value ShopManager::GetShopTypeRefreshTime(double type) const {
  return app::recordField(GetShopTmpl(type), "refreshHour");
}

std::vector<double> ShopManager::GetShopTypeRefreshTimeAll(double type) const {
  const core::Value hour = GetShopTypeRefreshTime(type);
  std::vector<double> out;
  if (hour.isNumber()) {
    // A lone -1 means no renewal hour and gives an empty list.
    if (hour.asNumber() != -1) out.push_back(hour.asNumber());
  } else {
    hero::forEachRow(hour, [&](const core::Value& h) { out.push_back(h.numberOr(0)); });
  }
  return out;
}

// With level keys 1, 10 and 20, level 15 picks the list of 10.
std::vector<core::Value> ShopManager::GetShowDropAry(double level, double sort) const {
  double key = 0;
  for (double k : shopShowPlylv)
    if (k <= level) key = k;
  std::vector<core::Value> out;
  auto it = shopDropList.find(key);
  if (it == shopDropList.end()) return out;
  double place = 0;
  hero::forEachRow(it->second, [&](const core::Value& entry) {
    // Counted before the sort filter, so keyid is the place in the whole list: if only the third
    // entry matches, its keyid is 3, not 1.
    ++place;
    if (sort != 0 && hero::numberOf(entry, "sort") != sort) return;
    // keyid goes into a new table, which keeps the stored show list unchanged for the next call.
    auto copy = core::Table::make();
    if (entry.isTable()) entry.asTable().forEach([&](const core::Value& k, const core::Value& v) { copy->set(k, v); });
    copy->set("keyid", core::Value(place));
    out.emplace_back(copy);
  });
  return out;
}

// A missing id is logged, yet nil is still returned, so callers have to handle it.
core::Value ShopManager::GetShopItemTmplate(double id) {
  const core::Value row = m_tBarrackShopItem.get(id);
  if (row.isNil()) {
    hero::kLog.info("shop item tmpl %s no exist", core::formatNumber(id).c_str());
    hero::kLog.printInfo("RGB:ff0000can't find shopitem tmpl %s", core::formatNumber(id).c_str());
  }
  return row;
}

core::Value ShopManager::GetCdShopTmplate(double id) { return m_cdShopTmpls.get(id); }

double ShopManager::goodsPrice(const core::Value& costEntry, double bought, double count) {
  const double base = hero::numberOf(costEntry, "cyValue"), grow = hero::numberOf(costEntry, "valueGrow");
  double sum = 0;
  // Each unit is priced by the purchases before it: cyValue 10, valueGrow 5, bought 2 and count 3
  // give 20 + 25 + 30 = 75.
  for (double i = 0; i < count; ++i) sum += base + grow * (bought + i);
  return sum;
}

double ShopManager::refreshPrice(double type, const core::Value& shopRecord, double now) const {
  const core::Value row = GetShopTmpl(type);
  const double last = hero::numberOf(shopRecord, "timeRefresh");
  // Refreshes count only if the last one fell on the server day of now. With refreshCost 20,
  // refreshCostGrow 10 and amount 3 the price is 50, and on a later day 20 again.
  const double made = last != 0 && app::sameServerDay(last, now) ? hero::numberOf(shopRecord, "amount") : 0;
  return hero::numberOf(row, "refreshCost") + made * hero::numberOf(row, "refreshCostGrow");
}

std::optional<double> ShopManager::renewalTime(double type, const core::Value& shopRecord) const {
  const core::Value hour = GetShopTypeRefreshTime(type);
  const core::Value base = app::recordField(shopRecord, "refreshTime");
  // A list of hours ends here too; those shops are answered by nextDailyRenewal.
  if (!hour.isNumber() || hour.asNumber() < 0 || !base.isNumber()) return std::nullopt;
  const double h = hour.asNumber() == 0 ? 24 : hour.asNumber();
  return base.asNumber() + 3600 * h;
}

std::optional<double> ShopManager::nextDailyRenewal(double type, double now) const {
  std::optional<double> best;
  for (double h : GetShopTypeRefreshTimeAll(type)) {
    core::Ref<core::Table> date = app::SyncTimer::GetLocalDate(now);
    date->set("hour", core::Value(h));
    date->set("min", core::Value(0));
    date->set("sec", core::Value(0));
    double at = app::SyncTimer::GetLocalTime(*date);
    // An hour already past moves to the next day, while one equal to now stays. With hours 9 and
    // 18, at 12:00 the answer is 18:00 today, at 20:00 it is 9:00 tomorrow. Without hours the
    // result stays empty.
    if (at < now) at += 86400;
    if (!best || at < *best) best = at;
  }
  return best;
}

void registerShopManager() { app::registerManager<ShopManager>(ShopManager::kKey); }

}  // namespace shop
