/*
 * Answers the forge's questions about the player's equipment: which pieces can be picked, what a
 * reroll costs and which charts can be upgraded. Most queries go through records, which filters
 * one tag of the player data and fixes the order by id; templates from the item manager then
 * supply the static fields. Costs are read by costList, merged by addMerged for a reroll and
 * checked by costsCovered for a chart. The functions keep no state, so each call works from the
 * player data of that moment.
 */
#include "app/models/forge/equiprules.hpp"

#include <algorithm>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace forge {
namespace {

// The records of a tag, each kept when keep says so, in dataId order.
template <class Keep>
std::vector<core::Value> records(app::MyApp& app, std::string_view tag, Keep keep) {
  // The id is kept beside the record for the sort, so callers do not depend on the order in which
  // the store walks its entries.
  std::vector<std::pair<double, core::Value>> rows;
  app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll(tag)->forEach(
      [&](const core::Value& id, const core::Value& r) {
        // A key that is not a number sorts as 0.
        if (keep(r)) rows.emplace_back(id.numberOr(0), r);
      });
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<core::Value> out;
  for (auto& [id, r] : rows) out.push_back(r);
  return out;
}

void addMerged(std::vector<cost::Cost>& list, const cost::Cost& c) {
  // Merging needs both type and param to agree. The sum stays at the first entry's place, so the
  // display order does not change.
  for (cost::Cost& have : list)
    if (have.type == c.type && have.param == c.param) {
      have.value += c.value;
      return;
    }
  list.push_back(c);
}

// Entries of a list of cost records, in order; unreadable ones left out.
std::vector<cost::Cost> costList(const core::Value& list) {
  std::vector<cost::Cost> out;
  if (!list.isTable()) return out;
  // The first position that holds no table ends the list, while a table that costOf can not read
  // is skipped and the walk goes on.
  for (double i = 1; list.asTable().get(i).isTable(); ++i)
    if (auto c = cost::costOf(list.asTable().get(i))) out.push_back(*c);
  return out;
}

}  // namespace

std::vector<core::Value> exAttrs(app::MyApp& app, double equipId) {
  return records(app, "equipExAttr", [&](const core::Value& r) { return app::numberField(r, "equipId") == equipId; });
}

// One record with a nonzero randTmplId is enough; an empty list gives false.
bool hasPendingRoll(const std::vector<core::Value>& attrs) {
  return std::any_of(attrs.begin(), attrs.end(),
                     [](const core::Value& r) { return app::numberField(r, "randTmplId") != 0; });
}

std::vector<core::Value> equipCandidates(app::MyApp& app, double type, double heroId) {
  item::ItemManager& im = *app.manager<item::ItemManager>();
  std::vector<core::Value> out = records(app, "equip", [&](const core::Value& r) {
    // A nonzero forgeEndtime keeps the piece out of the choice; chartMaterials and chartEntries
    // apply the same test.
    if (app::numberField(r, "forgeEndtime") != 0) return false;
    const double wearer = app::numberField(r, "heroId");
    // Pieces on other heroes are left out. With heroId 0 only unworn pieces remain.
    if (wearer != 0 && wearer != heroId) return false;
    const core::Value tmpl = im.GetEquipTemplate(app::numberField(r, "tmplId"));
    return tmpl.isTable() && app::numberField(tmpl, "type") == type;
  });
  // Worn pieces come first, then lower sortid. The stable sort leaves equal ones in the dataId
  // order that records gave them.
  std::stable_sort(out.begin(), out.end(), [&](const core::Value& a, const core::Value& b) {
    const bool wornA = app::numberField(a, "heroId") > 0, wornB = app::numberField(b, "heroId") > 0;
    if (wornA != wornB) return wornA;
    return app::numberField(im.GetEquipTemplate(app::numberField(a, "tmplId")), "sortid") <
           app::numberField(im.GetEquipTemplate(app::numberField(b, "tmplId")), "sortid");
  });
  return out;
}

int wornSetCount(app::MyApp& app, double heroId, double symp) {
  // Without this, heroequip records whose heroId is 0 would be counted as worn by a hero.
  if (heroId == 0) return 0;
  int n = 0;
  auto& d = *app.manager<playerdata::PlayerDataMgr>();
  for (const core::Value& worn :
       records(app, "heroequip", [&](const core::Value& r) { return app::numberField(r, "heroId") == heroId; })) {
    // The worn record only names the piece by equipId; its template id is in the equip record with
    // that dataId.
    core::Ref<core::HostObject> piece = d.GetPlayerDataOne(
        "equip", core::Table::map({{core::Value("dataId"), app::recordField(worn, "equipId")}}).get());
    // A worn record whose piece is not in the player data is not counted.
    if (!piece) continue;
    const core::Value tmpl = app.manager<item::ItemManager>()->GetEquipTemplate(piece->member("tmplId").numberOr(0));
    if (tmpl.isTable() && app::numberField(tmpl, "symp") == symp) ++n;
  }
  return n;
}

// Example: cost 100 and lockCost 50 of the same type and param, with locks {11:1, 12:1, 13:0}. Two
// are locked, so 50 * 2 is added and one entry of 200 results; allLocked is false because 2 is not
// 3.
RerollCost rerollCost(const core::Value& row, const std::map<double, int>& locks) {
  RerollCost out;
  if (!row.isTable()) return out;
  for (const cost::Cost& c : costList(app::recordField(row, "cost"))) addMerged(out.costs, c);
  const core::Value lockCost = app::recordField(row, "lockCost");
  // Leaving on empty locks also matters for allLocked, since 0 locked of 0 would otherwise compare
  // as equal.
  if (!lockCost.isTable() || locks.empty()) return out;
  int locked = 0;
  // Only the value 1 counts as locked; an entry with another value still counts towards the size
  // compared below.
  for (const auto& [id, on] : locks) locked += on == 1 ? 1 : 0;
  out.allLocked = locked == static_cast<int>(locks.size());
  // Taken by copy because the value is multiplied in place.
  for (cost::Cost c : costList(lockCost)) {
    c.value *= locked;
    addMerged(out.costs, c);
  }
  return out;
}

// Quality 4, type 1, grade 3 and star 0 give "4_1_3_0"; the order of the four fields is part of
// the name.
std::string kindTableName(const core::Value& t) {
  return core::formatNumber(app::numberField(t, "quality")) + "_" + core::formatNumber(app::numberField(t, "type")) +
         "_" + core::formatNumber(app::numberField(t, "grade")) + "_" + core::formatNumber(app::numberField(t, "star"));
}

std::vector<core::Value> sortedKindEntries(const core::Value& table) {
  std::vector<core::Value> out;
  if (!table.isTable()) return out;
  table.asTable().forEach([&](const core::Value&, const core::Value& e) {
    if (e.isTable()) out.push_back(e);
  });
  // Higher sort first, then higher rarity, then lower id. The id settles ties, because the table
  // walk promises no order and std::sort does not keep one.
  std::sort(out.begin(), out.end(), [](const core::Value& a, const core::Value& b) {
    if (app::numberField(a, "sort") != app::numberField(b, "sort"))
      return app::numberField(a, "sort") > app::numberField(b, "sort");
    if (app::numberField(a, "rarity") != app::numberField(b, "rarity"))
      return app::numberField(a, "rarity") > app::numberField(b, "rarity");
    return app::numberField(a, "id") < app::numberField(b, "id");
  });
  return out;
}

// Does not look at heroId, so pieces a hero is wearing are returned too.
std::vector<core::Value> chartMaterials(app::MyApp& app, double chartKey) {
  item::ItemManager& im = *app.manager<item::ItemManager>();
  return records(app, "equip", [&](const core::Value& r) {
    if (app::numberField(r, "forgeEndtime") != 0) return false;
    const core::Value tmpl = im.GetEquipTemplate(app::numberField(r, "tmplId"));
    // The test above zero keeps a chartKey of 0 from matching every template that has 0 there.
    return tmpl.isTable() && app::numberField(tmpl, "chartKey") > 0 && app::numberField(tmpl, "chartKey") == chartKey;
  });
}

bool costsCovered(app::MyApp& app, const core::Value& costs) {
  auto& cm = *app.manager<cost::CostMgr>();
  // Stops at the first entry that is not covered. A list without readable entries, or a value that
  // is no table, counts as covered.
  for (const cost::Cost& c : costList(costs))
    if (!cm.CheckCost(c.type, c.param, c.value, false).first) return false;
  return true;
}

std::vector<ChartEntry> chartEntries(app::MyApp& app) {
  item::ItemManager& im = *app.manager<item::ItemManager>();
  // Counted once up front, so each chart below needs a lookup instead of another pass over all
  // equipment. It uses the same conditions as chartMaterials.
  std::map<double, int> freeByKey;
  for (const core::Value& piece :
       records(app, "equip", [](const core::Value& r) { return app::numberField(r, "forgeEndtime") == 0; })) {
    const core::Value tmpl = im.GetEquipTemplate(app::numberField(piece, "tmplId"));
    if (tmpl.isTable() && app::numberField(tmpl, "chartKey") > 0) ++freeByKey[app::numberField(tmpl, "chartKey")];
  }
  std::vector<ChartEntry> out;
  for (const core::Value& r : records(app, "item", [](const core::Value&) { return true; })) {
    const core::Value tmpl = im.GetItemTemplate(app::numberField(r, "tmplId"));
    // Only chart items go on; for them param is the id of the chart template.
    if (app::numberField(tmpl, "type") != item::ItemManager::Tp_EquipChart) continue;
    const core::Value chart = im.GetEquipChartTemplate(app::numberField(tmpl, "param"));
    if (!chart.isTable()) continue;
    ChartEntry e{r, tmpl, chart, false};
    // A key with no free piece reads as 0, and the costs are then not checked at all. One free
    // piece is enough for this flag.
    e.canUpgrade =
        freeByKey[app::numberField(chart, "chartKey")] > 0 && costsCovered(app, app::recordField(chart, "cost"));
    out.push_back(std::move(e));
  }
  // Upgradable charts lead, each group by sortid; equal ones stay in dataId order.
  std::stable_sort(out.begin(), out.end(), [](const ChartEntry& a, const ChartEntry& b) {
    if (a.canUpgrade != b.canUpgrade) return a.canUpgrade;
    return app::numberField(a.itemTmpl, "sortid") < app::numberField(b.itemTmpl, "sortid");
  });
  return out;
}

}  // namespace forge
