#pragma once
// What the bag lists on each page and which entry stays selected when the
// list changes. Pages: 0 every item stack and free piece, 1 to 3 the stacks
// whose item template's pag is the page, 4 the free pieces. A free piece is
// neither worn (heroId 0) nor standing in a forge slot (forgeEndtime 0).

#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace playerdata {
class PlayerDataMirror;
}
namespace item {
class ItemManager;
}

namespace bag {

constexpr int kPageCount = 5;
constexpr int kEquipPage = 4;

// One listed record with the keys the bag sorts and selects by.
struct BagEntry {
  core::Value record;
  std::string tag;  // "item" or "equip"
  double dataId = 0;
  double sortid = 0;
};

bool isFreePiece(const core::Value& equipRecord);

// The page's entries by template sortid, smallest first (items and pieces
// together on page 0; equal sortids keep items before pieces, then dataId).
std::vector<BagEntry> BuildPageList(int page, const playerdata::PlayerDataMirror& data, item::ItemManager& items);

// The selection after a rebuild: the entry with the tag and dataId selected
// so far; else the entry at the tapped position (a position past the end is
// reset to 1 first); else the first. Nothing for an empty list. Returns the
// index from 0.
std::optional<std::size_t> ChooseEntry(const std::vector<BagEntry>& list, const std::optional<BagEntry>& selected,
                                       std::optional<int>& selectedPos);

}  // namespace bag
