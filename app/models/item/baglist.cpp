/*
 * Builds the sorted entries of one bag page and decides which of them stays selected.
 * BuildPageList joins each player record with its template's sortid; ChooseEntry then looks for
 * the former selection in the new list by tag and dataId. Neither keeps state: the caller holds
 * the list, the selection and the tapped position, and ChooseEntry may rewrite that position.
 */
#include "app/models/item/baglist.hpp"

#include <algorithm>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/table.hpp"

namespace bag {

namespace {

// The record's own dataId wins; without a numeric one the table key stands in, and a key that is
// not a number gives 0.
double dataIdOf(const core::Value& key, const core::Value& record) {
  const core::Value id = app::recordField(record, "dataId");
  return id.isNumber() ? id.asNumber() : key.numberOr(0);
}

}  // namespace

bool isFreePiece(const core::Value& equipRecord) {
  return app::numberField(equipRecord, "heroId") == 0 && app::numberField(equipRecord, "forgeEndtime") == 0;
}

std::vector<BagEntry> BuildPageList(int page, const playerdata::PlayerDataMirror& data, item::ItemManager& items) {
  std::vector<BagEntry> list;
  // A page outside 0 to 4 enters neither this block nor the next and yields an empty list.
  if (page >= 0 && page <= 3) {
    data.GetPlayerDataAll("item")->forEach([&](const core::Value& key, const core::Value& record) {
      const core::Value tmpl = items.GetItemTemplate(app::numberField(record, "tmplId"));
      if (page != 0 && app::numberField(tmpl, "pag") != page) return;
      list.push_back({record, "item", dataIdOf(key, record), app::numberField(tmpl, "sortid")});
    });
  }
  if (page == 0 || page == kEquipPage) {
    data.GetPlayerDataAll("equip")->forEach([&](const core::Value& key, const core::Value& record) {
      if (!isFreePiece(record)) return;
      const core::Value tmpl = items.GetEquipTemplate(app::numberField(record, "tmplId"));
      list.push_back({record, "equip", dataIdOf(key, record), app::numberField(tmpl, "sortid")});
    });
  }
  std::stable_sort(list.begin(), list.end(), [](const BagEntry& a, const BagEntry& b) {
    if (a.sortid != b.sortid) return a.sortid < b.sortid;
    if (a.tag != b.tag) return a.tag == "item";
    return a.dataId < b.dataId;
  });
  return list;
}

std::optional<std::size_t> ChooseEntry(const std::vector<BagEntry>& list, const std::optional<BagEntry>& selected,
                                       std::optional<int>& selectedPos) {
  if (selected) {
    // Both parts must match, so a piece with dataId 12 is never taken for an item stack with
    // dataId 12.
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].tag == selected->tag && list[i].dataId == selected->dataId) return i;
  }
  if (list.empty()) return std::nullopt;
  if (selectedPos) {
    // Positions count from 1. In a list of four, position 4 returns index 3, while position 5 is
    // written back to the caller as 1 and returns index 0.
    if (*selectedPos < 1 || static_cast<std::size_t>(*selectedPos) > list.size()) selectedPos = 1;
    return static_cast<std::size_t>(*selectedPos - 1);
  }
  return 0;
}

}  // namespace bag
