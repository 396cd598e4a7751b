/*
 * Turns raw player records and templates into the values the shop screens work with. A shop type
 * leads to its "shop" record, that record's dataId leads to its "shopitem" records, and each of
 * those becomes a list entry with its template attached. The remaining helpers read a template's
 * first cost and handle the contents of chests.
 */
#include "app/views/shop/shopgoods.hpp"

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace shop {

using app::numberField;

namespace {

constexpr long long kDropItem = 4;
constexpr long long kRootTypes = 65536;

}  // namespace

// Only the remainder of the type by kRootTypes counts, so 4 and 65540 (65536 + 4) both pass while
// 65541 leaves 5 and fails. A type that is not a whole number is rejected before the item template
// is looked up by param.
bool isChestDrop(app::MyApp& app, double type, double param) {
  const std::optional<long long> whole = core::wholeIn<long long>(type);
  if (!whole || *whole % kRootTypes != kDropItem) return false;
  const core::Value item = app.manager<item::ItemManager>()->GetItemTemplate(param);
  return numberField(item, "type") == item::ItemManager::Tp_Treasure;
}

// Copies the records into a new list and drops their original keys.
core::Value tempDrops(app::MyApp& app) {
  auto list = core::Table::make();
  app.manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("tempdrop", nullptr)
      ->forEach([&](const core::Value&, const core::Value& r) { list->push(r); });
  return core::Value(list);
}

// Script lists count from 1, so key 1.0 is the first entry; a template without a cost table gives
// nil.
core::Value firstCost(const core::Value& shopItemTmpl) {
  const core::Value list = app::recordField(shopItemTmpl, "cost");
  return list.isTable() ? list.asTable().get(1.0) : core::Value();
}

core::Value shopRecord(app::MyApp& app, int shopType) {
  auto f = core::Table::map({{core::Value("tmplId"), core::Value(shopType)}});
  core::Ref<core::HostObject> r = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("shop", f.get());
  return r ? core::Value(r) : core::Value();
}

std::vector<core::Value> goodsEntries(app::MyApp& app, int shopType) {
  std::vector<core::Value> out;
  const core::Value record = shopRecord(app, shopType);
  if (record.isNil()) return out;
  // Goods are linked by the shop record's dataId, not by the shop type that found the record.
  auto byShop = core::Table::map({{core::Value("shopId"), core::Value(numberField(record, "dataId"))}});
  app.manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("shopitem", byShop.get())
      ->forEach([&](const core::Value&, const core::Value& r) {
        const double tmpl = numberField(r, "tmplId");
        auto item = core::Table::make();
        item->set("dataId", core::Value(numberField(r, "dataId")));
        item->set("shopid", core::Value(shopType));
        item->set("id", core::Value(tmpl));
        // The record's amount is the number already bought, and it is what the next price is
        // worked out from.
        item->set("buyAmount", core::Value(numberField(r, "amount")));
        item->set("shopitemTmpl", app.manager<shop::ShopManager>()->GetShopItemTmplate(tmpl));
        out.emplace_back(item);
      });
  // Equal templates keep the record order, so the list repeats between runs.
  std::sort(out.begin(), out.end(), [](const core::Value& a, const core::Value& b) {
    // The dataId breaks ties, since std::sort alone does not keep equal elements in order: (id 7,
    // dataId 30), (5, 41), (5, 40) becomes (5, 40), (5, 41), (7, 30).
    const double x = numberField(a, "id"), y = numberField(b, "id");
    return x != y ? x < y : numberField(a, "dataId") < numberField(b, "dataId");
  });
  return out;
}

}  // namespace shop
