/*
 * Joins goods records of the player data mirror with their shop templates and reads cost and
 * reward from the joined goods. overlaidGoods builds a new list on each call, and its entries are
 * what costEntry and goodsReward can take.
 */
#include "app/models/shop/goodsoverlay.hpp"

#include <algorithm>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "packages/mvc/myapp.hpp"

namespace shop {

using app::numberField;

std::vector<core::Value> overlaidGoods(app::MyApp& app, const char* tag, const core::Table* filter) {
  std::vector<core::Value> out;
  auto shops = app.manager<ShopManager>();
  app.manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll(tag, filter)
      ->forEach([&](const core::Value&, const core::Value& r) {
        // The template is looked up by the record's own tmplId, then merged with that record into
        // one object.
        const core::Value tmpl = shops->GetShopItemTmplate(numberField(r, "tmplId"));
        out.emplace_back(core::Ref<core::HostObject>(app::MergeInfo(r, tmpl)));
      });
  // Equal templates keep the record order, so the list repeats between runs.
  std::sort(out.begin(), out.end(), [](const core::Value& a, const core::Value& b) {
    const double x = numberField(a, "tmplId"), y = numberField(b, "tmplId");
    return x != y ? x < y : numberField(a, "dataId") < numberField(b, "dataId");
  });
  return out;
}

// The index goes to the cost table as its key; goods without a cost table give a null value
// instead of an error.
core::Value costEntry(const core::Value& goods, double i) {
  const core::Value list = app::recordField(goods, "cost");
  return list.isTable() ? list.asTable().get(i) : core::Value();
}

drop::Drop goodsReward(const core::Value& goods) {
  return {numberField(goods, "dropType"), numberField(goods, "dropParam"), numberField(goods, "dropAmount")};
}

}  // namespace shop
