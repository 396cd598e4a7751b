#include "app/models/citybattle/outcome.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace citybattle {

namespace {

constexpr int kMaxRank = 1 << 20;

double numberAt(const core::Table& t, int place, const char* name) {
  core::Value v = t.get(core::Value(place));
  if (!v.isNumber()) v = t.get(core::Value(name));
  return v.isNumber() ? v.asNumber() : std::nan("");
}

}  // namespace

Tiers tiersOf(const core::Value& table) {
  Tiers out;
  if (!table.isTable()) return out;
  for (int i = 1;; ++i) {
    const core::Value entry = table.asTable().get(core::Value(i));
    if (entry.isNil()) break;
    const core::Value list = app::recordField(entry, "dropList");
    if (!list.isTable()) {
      out.emplace_back(std::nullopt);
      continue;
    }
    std::vector<drop::Drop> drops;
    for (int k = 1;; ++k) {
      const core::Value d = list.asTable().get(core::Value(k));
      if (!d.isTable()) break;
      const core::Table& t = d.asTable();
      drops.push_back({numberAt(t, 1, "type"), numberAt(t, 2, "param"), numberAt(t, 3, "amount")});
    }
    out.emplace_back(std::move(drops));
  }
  return out;
}

const Tier* tierOrLast(const Tiers& tiers, std::optional<int> rank) {
  if (tiers.empty()) return nullptr;
  if (rank && *rank >= 1 && static_cast<std::size_t>(*rank) <= tiers.size())
    return &tiers[static_cast<std::size_t>(*rank - 1)];
  return &tiers.back();
}

const Tier* resultTier(const Tiers& tiers, std::optional<int> rank) {
  if (tiers.empty()) return nullptr;
  if (!rank) return &tiers.back();
  if (*rank >= 1 && static_cast<std::size_t>(*rank) <= tiers.size()) return &tiers[static_cast<std::size_t>(*rank - 1)];
  return nullptr;
}

std::optional<int> rankOf(const core::Value& row) {
  return core::wholeIn<int>(app::recordField(row, "rank"), {1, kMaxRank});
}

ResultPage resultPage(const ResultFacts& facts) {
  ResultPage page;
  // A player without a country (no "warjoiner") never counts as the winner,
  // also when nobody holds the city.
  const bool ownWon = facts.ownCountry != 0 && facts.winner == facts.ownCountry;
  if (!facts.joined) {
    page.notJoinedNotice = ownWon;
    return page;
  }
  page.joinPage = true;
  page.rewards = facts.tempDrops;
  if (facts.bigCity && ownWon) {
    page.rankCase = true;
    page.closeCentred = false;
    page.rankText = facts.ownRank ? "第" + std::to_string(*facts.ownRank) : kUnranked;
    const Tier* tier = resultTier(facts.capital ? facts.totalTiers : facts.cityTiers, facts.ownRank);
    if (tier && *tier) page.rewards = drop::MergeDropAry({facts.tempDrops, **tier});
  }
  return page;
}

std::vector<RankRow> rankingRows(const std::vector<core::Value>& ranked, const core::Value& ownDevote,
                                 const std::string& joinerName, double playerId) {
  std::vector<RankRow> rows;
  bool ownRanked = false;
  for (const core::Value& r : ranked) {
    const std::optional<int> rank = rankOf(r);
    if (!rank) continue;
    RankRow row;
    row.rank = rank;
    row.rankText = std::to_string(*rank);
    row.name = app::textField(r, "name");
    row.devote = app::numberField(r, "devote");
    row.playerId = app::numberField(r, "warPlayerId");
    row.own = row.playerId == playerId;
    ownRanked = ownRanked || row.own;
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const RankRow& a, const RankRow& b) {
    return *a.rank != *b.rank ? *a.rank < *b.rank : a.playerId < b.playerId;
  });
  if (!ownRanked && !ownDevote.isNil()) {
    RankRow own;
    own.rankText = kUnranked;
    own.name = joinerName;
    own.devote = app::numberField(ownDevote, "devote");
    own.playerId = app::numberField(ownDevote, "warPlayerId", playerId);
    own.own = true;
    rows.push_back(std::move(own));
  }
  return rows;
}

const Tier* rowTier(const Tiers& tiers, const RankRow& row) {
  return tierOrLast(tiers, row.rank);
}

Rgb rowColour(const RankRow& row, Rgb firstColour) { return row.own ? kOwnRowColour : firstColour; }

std::string rewardTableLabel(int i, int count) {
  if (i >= count) return std::to_string(count - 1) + "+";
  return std::to_string(i);
}

}  // namespace citybattle
