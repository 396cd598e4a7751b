#pragma once
// Reward records {type, param, amount} and what every feature does with a
// list of them: the type codes, the root and sub type of a type number, the
// display order, the merge of like entries, and the decoder of the keyed
// push Remote_DropInfo. No player state and no views here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data_error.hpp"
#include "core/value.hpp"
#include "native/qelnetmsg.hpp"

namespace drop {

// The root type codes (bits 0 to 15 of a type number).
namespace DROP_TYPE {
inline constexpr int Currency = 1;
inline constexpr int Hero = 2;
inline constexpr int Soldier = 3;
inline constexpr int Item = 4;
inline constexpr int HomeSoldier = 5;
inline constexpr int Plot = 6;
inline constexpr int TeamSoldier = 11;
inline constexpr int PlayerXP = 13;
inline constexpr int TeamHeroXP = 20;
inline constexpr int TeamHeroEXP = 21;
inline constexpr int HeroSoul = 23;
inline constexpr int WarjoinerDevote = 26;
inline constexpr int WarDevote = 1001;
inline constexpr int SoldierCost = 1002;
}  // namespace DROP_TYPE

struct DropTypeName {
  const char* name;
  int code;
};
// Every code above by its name, in code order.
const std::vector<DropTypeName>& dropTypeNames();

struct Drop {
  double type = 0;
  double param = 0;
  double amount = 0;
  bool operator==(const Drop&) const = default;
};

// A drop of a record (a table or a host object): type, param and amount;
// a field absent or not a number is NaN.
Drop dropOf(const core::Value& record);

// type AND 0xFFFF, and (type >> 16) AND 0xFF, of the type's whole part; a
// type that is not a finite number within the 64-bit range gives 0.
int GetRootDropType(double type);
int GetSubDropType(double type);
// Whether entries of this type add up when merged; param is not read.
bool isDropCanMerge(double type, double param = 0);

// The display order: player experience first, then hero experience (whole
// type numbers 13 and 21), then by type, param and amount, all ascending.
// A strict order even for NaN fields (they go last), so any list sorts.
bool dropComesFirst(const Drop& a, const Drop& b);
void SortDropList(std::vector<Drop>& list);

// What one merged list holds at one position: an input record kept as it
// is (index into the walked records) or a new summed record.
struct MergedEntry {
  std::optional<std::size_t> kept;
  Drop sum;
};
// Walks the records in order: each mergeable one adds its amount to the
// sum of its (whole type, param); each other one is kept. The kept records
// come first in input order, then one sum per pair in the order the pairs
// were first met.
std::vector<MergedEntry> mergePlan(const std::vector<Drop>& walked);
// MergeDropAry over typed lists.
std::vector<Drop> MergeDropAry(const std::vector<std::vector<Drop>>& lists);

// One Remote_DropInfo push: key, count, then count triples.
struct RemoteDropList {
  double key = 0;
  std::vector<Drop> drops;
};
// Reads the whole push without touching the message's read position. A
// push that is cut short, carries more fields than its count, has a field
// that is not a finite number, or a count that is not a whole number from
// 0 up is refused with the reason.
core::Decoded<RemoteDropList> decodeRemoteDropInfo(const native::QelNetMsg& msg);

}  // namespace drop
