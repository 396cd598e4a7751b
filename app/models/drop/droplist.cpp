/*
 * Reads, sorts and merges reward entries, and decodes the list a server push carries. A type
 * number packs a root kind into its low 16 bits and a sub type into the next eight: the root
 * decides whether entries may merge, while sorting and merging compare the full number. A missing
 * number is held as NaN, so comparisons and map keys handle it explicitly. Merging first makes a
 * plan of kept positions and sums, from which MergeDropAry builds the final list.
 */
#include "app/models/drop/droplist.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/dropflight.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"

namespace drop {
namespace {

// The whole part as a 64-bit number; 0 for NaN, infinities and beyond.
std::int64_t wholeType(double type) { return core::wholeOr<std::int64_t>(std::trunc(type), 0); }

// a before b, with NaN after every number, so sorting never sees an
// inconsistent order.
bool numberLess(double a, double b) {
  // NaN < 5 and 5 < NaN are both false, so a plain < would make NaN equal to 5 and to 6 at once.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

// Equal means that neither sorts first, so two NaNs are the same here, unlike with ==.
bool sameNumber(double a, double b) { return !numberLess(a, b) && !numberLess(b, a); }

// Where a whole type number sorts: 13, then 21, then the rest by number.
int typeRank(double type) {
  // Compares the full number, so a type that also carries a sub type gets rank 2.
  if (type == DROP_TYPE::PlayerXP) return 0;
  if (type == DROP_TYPE::TeamHeroEXP) return 1;
  return 2;
}

}  // namespace

Drop dropOf(const core::Value& record) {
  const auto field = [&](std::string_view name) {
    const core::Value v = app::recordField(record, name);
    // NaN keeps a missing or non-number field apart from a real 0.
    return v.isNumber() ? v.asNumber() : std::nan("");
  };
  return {field("type"), field("param"), field("amount")};
}

const std::vector<DropTypeName>& dropTypeNames() {
  static const std::vector<DropTypeName> names = {
      {"Currency", DROP_TYPE::Currency},       {"Hero", DROP_TYPE::Hero},
      {"Soldier", DROP_TYPE::Soldier},         {"Item", DROP_TYPE::Item},
      {"HomeSoldier", DROP_TYPE::HomeSoldier}, {"Plot", DROP_TYPE::Plot},
      {"TeamSoldier", DROP_TYPE::TeamSoldier}, {"PlayerXP", DROP_TYPE::PlayerXP},
      {"TeamHeroXP", DROP_TYPE::TeamHeroXP},   {"TeamHeroEXP", DROP_TYPE::TeamHeroEXP},
      {"HeroSoul", DROP_TYPE::HeroSoul},       {"WarjoinerDevote", DROP_TYPE::WarjoinerDevote},
      {"WarDevote", DROP_TYPE::WarDevote},     {"SoldierCost", DROP_TYPE::SoldierCost},
  };
  return names;
}

// The reward fly-in below the models numbers the kinds it flies alike.
static_assert(app::AnimationUtil::kDropCurrency == DROP_TYPE::Currency &&
              app::AnimationUtil::kDropItem == DROP_TYPE::Item &&
              app::AnimationUtil::kDropPlayerXP == DROP_TYPE::PlayerXP &&
              app::AnimationUtil::kDropTeamHeroXP == DROP_TYPE::TeamHeroXP);

// 0x20005 has root 5 and sub type 2. A NaN type counts as 0 and so has root 0.
int GetRootDropType(double type) { return static_cast<int>(wholeType(type) & 0xFFFF); }
int GetSubDropType(double type) { return static_cast<int>((wholeType(type) >> 16) & 0xFF); }

// Judged by the root kind alone: neither the sub type nor param changes the answer. A kind not
// listed keeps its entries separate.
bool isDropCanMerge(double type, double /*param*/) {
  switch (GetRootDropType(type)) {
    case DROP_TYPE::Currency:
    case DROP_TYPE::Soldier:
    case DROP_TYPE::Item:
    case DROP_TYPE::HomeSoldier:
    case DROP_TYPE::TeamSoldier:
    case DROP_TYPE::PlayerXP:
    case DROP_TYPE::TeamHeroXP:
    case DROP_TYPE::TeamHeroEXP:
    case DROP_TYPE::HeroSoul:
    case DROP_TYPE::WarDevote: return true;
    default: return false;
  }
}

bool dropComesFirst(const Drop& a, const Drop& b) {
  if (!sameNumber(a.type, b.type)) {
    // The ranks differ only when one of the two leading types is involved; otherwise the plain
    // number decides, with NaN last.
    const int ra = typeRank(a.type), rb = typeRank(b.type);
    if (ra != rb) return ra < rb;
    return numberLess(a.type, b.type);
  }
  if (!sameNumber(a.param, b.param)) return numberLess(a.param, b.param);
  return numberLess(a.amount, b.amount);
}

// std::sort may swap entries that tie, but those agree in type, param and amount.
void SortDropList(std::vector<Drop>& list) { std::sort(list.begin(), list.end(), dropComesFirst); }

// The result holds the entries that cannot merge, in walked order, then the sums in the order
// their type and param first appeared. Two mergeable entries of the same type and param with
// amounts 5 and 7 become one sum of 12.
std::vector<MergedEntry> mergePlan(const std::vector<Drop>& walked) {
  std::vector<MergedEntry> kept;
  std::vector<MergedEntry> sums;
  // (whole type, param) -> position in sums. NaN params never meet again,
  // so each stays its own entry.
  std::map<std::pair<double, double>, std::size_t> where;
  for (std::size_t i = 0; i < walked.size(); ++i) {
    const Drop& d = walked[i];
    if (!isDropCanMerge(d.type, d.param)) {
      // Only the position is stored, so the caller can copy the original entry unchanged.
      kept.push_back({i, {}});
      continue;
    }
    // Must come before the map lookup, since a NaN key would break the ordering std::map relies
    // on.
    if (std::isnan(d.type) || std::isnan(d.param)) {
      sums.push_back({std::nullopt, d});
      continue;
    }
    // sums.size() is the position a new entry is about to take, so a fresh key must be followed by
    // its push_back. The key is the full type, which keeps different sub types apart.
    auto [it, fresh] = where.try_emplace({d.type, d.param}, sums.size());
    if (fresh)
      sums.push_back({std::nullopt, {d.type, d.param, d.amount}});
    else
      sums[it->second].sum.amount += d.amount;
  }
  // Joined only now, because the positions in the map count from the start of sums.
  kept.insert(kept.end(), sums.begin(), sums.end());
  return kept;
}

std::vector<Drop> MergeDropAry(const std::vector<std::vector<Drop>>& lists) {
  std::vector<Drop> walked;
  // The lists become one vector first, so equal drops merge across lists and a kept position has a
  // single meaning.
  for (const auto& list : lists) walked.insert(walked.end(), list.begin(), list.end());
  std::vector<Drop> out;
  for (const MergedEntry& e : mergePlan(walked)) out.push_back(e.kept ? walked[*e.kept] : e.sum);
  return out;
}

// Expects a key, a count, then three numbers for each entry. A problem anywhere returns a
// DataError in place of the list, so a caller never gets a partly filled one.
core::Decoded<RemoteDropList> decodeRemoteDropInfo(const native::QelNetMsg& msg) {
  const auto& fields = msg.fields();
  auto fail = [](std::string message) { return core::DataError{"Remote_DropInfo", 0, "", std::move(message)}; };
  // Field i (0-based) as a finite number, or the reason it is not one.
  std::string why;
  // When it returns false the reason is in why, and out must not be used.
  auto number = [&](std::size_t i, double& out) {
    if (i >= fields.size()) {
      why = core::strprintf("cut short at field %zu of %zu", i + 1, fields.size());
      return false;
    }
    if (const double* d = std::get_if<double>(&fields[i]))
      out = *d;
    else if (const std::int64_t* n = std::get_if<std::int64_t>(&fields[i]))
      out = static_cast<double>(*n);
    else {
      why = core::strprintf("field %zu is a text, not a number", i + 1);
      return false;
    }
    if (!std::isfinite(out)) {
      why = core::strprintf("field %zu is not a finite number", i + 1);
      return false;
    }
    return true;
  };
  RemoteDropList out;
  double count = 0;
  if (!number(0, out.key) || !number(1, count)) return fail(why);
  // NaN and infinities were refused by number, so these two tests are enough to make count a whole
  // number from 0 up.
  if (count < 0 || count != std::floor(count))
    return fail("count " + core::formatNumber(count) + " is not a whole number from 0 up");
  // Checked against the fields there are before anything is reserved.
  const std::size_t have = fields.size() - 2;
  // Dividing the fields at hand keeps a huge count from overflowing a product. With 7 fields left,
  // have / 3 is 2, so a count of 3 stops here.
  if (count > static_cast<double>(have / 3))
    return fail(core::strprintf("count %s needs %s fields, the push has %zu", core::formatNumber(count).c_str(),
                                core::formatNumber(count * 3).c_str(), have));
  // The bound just tested makes this cast exact.
  const auto n = static_cast<std::size_t>(count);
  // Leftover fields are refused too: 7 fields with a count of 2 leave one over.
  if (have != n * 3) return fail(core::strprintf("%zu fields after %zu entries", have - n * 3, n));
  out.drops.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    Drop d;
    // Entry 1 reads fields 5, 6 and 7. They are known to exist by now, so a failure here means a
    // text or a number that is not finite.
    if (!number(2 + 3 * i, d.type) || !number(3 + 3 * i, d.param) || !number(4 + 3 * i, d.amount)) return fail(why);
    out.drops.push_back(d);
  }
  return out;
}

}  // namespace drop
