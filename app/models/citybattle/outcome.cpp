/*
 * Turns the mirror's records of a city battle into plain values for the result page and the
 * contribution rankings. readResultFacts looks up the player's country, the city's holder, the
 * contribution row, the drops and the rank; the caller adds bigCity and the tier tables before
 * resultPage decides what is shown. For the rankings, readRankingRows fetches the records,
 * rankingRows orders them and rowTier picks a row's rewards. Nothing is kept between calls, but
 * the tier lookups return pointers into the Tiers they are given, so that table has to outlive the
 * answer.
 */
#include "app/models/citybattle/outcome.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace citybattle {

namespace {

// Upper bound rankOf accepts; a larger number reads as no rank at all.
constexpr int kMaxRank = 1 << 20;

// The place is tried before the name, and a value that is not a number counts as absent. With
// neither present the answer is NaN, not 0, so a missing amount stays distinguishable from a real
// zero.
double numberAt(const core::Table& t, int place, const char* name) {
  core::Value v = t.get(core::Value(place));
  if (!v.isNumber()) v = t.get(core::Value(name));
  return v.isNumber() ? v.asNumber() : std::nan("");
}

using Filter = std::vector<std::pair<const char*, core::Value>>;

core::Ref<core::Table> filterOf(const Filter& fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return t;
}

core::Value one(const playerdata::PlayerDataMirror& data, const char* tag, const Filter& fields) {
  // Held in a local because the lookup takes a raw pointer to the filter.
  const auto f = filterOf(fields);
  return core::Value(data.GetPlayerDataOne(tag, f.get()));
}

// The rows of a tag in id order: the mirror's own order is not fixed.
std::vector<core::Value> all(const playerdata::PlayerDataMirror& data, const char* tag, const Filter& fields) {
  const auto f = filterOf(fields);
  std::vector<std::pair<double, core::Value>> rows;
  if (const core::Ref<core::Table> t = data.GetPlayerDataAll(tag, f.get()))
    t->forEach(
        [&](const core::Value& k, const core::Value& v) { rows.emplace_back(k.isNumber() ? k.asNumber() : 0, v); });
  // Keys that are not numbers were given 0 above; the stable sort leaves equal keys in the order
  // the mirror gave them.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<core::Value> out;
  for (auto& r : rows) out.push_back(std::move(r.second));
  return out;
}

double countryOf(const core::Value& record) { return record.isNil() ? 0 : app::numberField(record, "countryId"); }

}  // namespace

Tiers tiersOf(const core::Value& table) {
  Tiers out;
  if (!table.isTable()) return out;
  for (int i = 1;; ++i) {
    const core::Value entry = table.asTable().get(core::Value(i));
    if (entry.isNil()) break;
    const core::Value list = app::recordField(entry, "dropList");
    if (!list.isTable()) {
      // The empty tier keeps its place: dropping it would shift the tiers behind it to the wrong
      // rank.
      out.emplace_back(std::nullopt);
      continue;
    }
    std::vector<drop::Drop> drops;
    for (int k = 1;; ++k) {
      const core::Value d = list.asTable().get(core::Value(k));
      // Anything but a table ends the list, so drops behind a gap are not read.
      if (!d.isTable()) break;
      const core::Table& t = d.asTable();
      drops.push_back({numberAt(t, 1, "type"), numberAt(t, 2, "param"), numberAt(t, 3, "amount")});
    }
    out.emplace_back(std::move(drops));
  }
  return out;
}

// With three tiers, rank 2 gives entry 1, while rank 7 and no rank both give entry 2.
const Tier* tierOrLast(const Tiers& tiers, std::optional<int> rank) {
  if (tiers.empty()) return nullptr;
  if (rank && *rank >= 1 && static_cast<std::size_t>(*rank) <= tiers.size())
    return &tiers[static_cast<std::size_t>(*rank - 1)];
  return &tiers.back();
}

// Differs from tierOrLast just for a rank outside the table: with three tiers, rank 7 gives null
// here, while no rank still gives the last tier.
const Tier* resultTier(const Tiers& tiers, std::optional<int> rank) {
  if (tiers.empty()) return nullptr;
  if (!rank) return &tiers.back();
  if (*rank >= 1 && static_cast<std::size_t>(*rank) <= tiers.size()) return &tiers[static_cast<std::size_t>(*rank - 1)];
  return nullptr;
}

std::optional<int> rankOf(const core::Value& row) {
  return core::wholeIn<int>(app::recordField(row, "rank"), {1, kMaxRank});
}

// A player who did not join gets at most the notice. One who joined gets the temporary drops, and
// the rank case comes on top when the city is big and now held by the player's country.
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
    // Two tests are needed: the pointer is null without a matching tier, and the tier itself is
    // empty when it has no dropList. In both cases the temporary drops stand alone.
    if (tier && *tier) page.rewards = drop::MergeDropAry({facts.tempDrops, **tier});
  }
  return page;
}

ResultFacts readResultFacts(const playerdata::PlayerDataMirror& data, const core::Value& battle,
                            std::optional<double> defCountry) {
  ResultFacts f;
  const core::Value me = data.m_nPlayerID;
  const core::Value city(app::numberField(battle, "cityId"));
  const core::Value battleId(app::numberField(battle, "dataId"));
  f.ownCountry = playerdata::warCountry(data).id;
  f.winner = countryOf(one(data, "warcity", {{"cityId", city}}));
  const core::Value joiner = one(data, "warcitybattlejoiner", {{"cityId", city}, {"joinPlayerId", me}});
  f.winTimes = joiner.isNil() ? 0 : app::numberField(joiner, "winTimes");
  const core::Value devote = one(data, "battledevote", {{"battleId", battleId}, {"warPlayerId", me}});
  f.joined = !devote.isNil();
  // The drops hang on the contribution row's own dataId, so without that row there is nothing to
  // look up.
  if (f.joined)
    for (const core::Value& d : all(data, "wartempdrop", {{"battledevoteId", app::recordField(devote, "dataId")}}))
      f.tempDrops.push_back(
          {app::numberField(d, "droptype"), app::numberField(d, "dropparam"), app::numberField(d, "dropamount")});
  for (const core::Value& r :
       all(data, "battledevoterank", {{"battleId", battleId}, {"countryId", core::Value(f.ownCountry)}}))
    if (app::recordField(r, "warPlayerId") == me) f.ownRank = rankOf(r);
  // Without a noted defending country capital stays false, and resultPage then uses the city's
  // tiers.
  if (defCountry) {
    const core::Value country = one(data, "warcountry", {{"countryId", core::Value(*defCountry)}});
    f.capital = !country.isNil() && app::numberField(country, "homeCity") == city.asNumber();
  }
  return f;
}

std::vector<RankRow> readRankingRows(const playerdata::PlayerDataMirror& data, double battleId) {
  const core::Value me = data.m_nPlayerID;
  const playerdata::WarCountry side = playerdata::warCountry(data);
  const std::vector<core::Value> ranked =
      all(data, "battledevoterank", {{"battleId", core::Value(battleId)}, {"countryId", core::Value(side.id)}});
  const core::Value devote = one(data, "battledevote", {{"battleId", core::Value(battleId)}, {"warPlayerId", me}});
  return rankingRows(ranked, devote, side.joiner ? app::textField(core::Value(side.joiner), "name") : std::string(),
                     me.isNumber() ? me.asNumber() : 0);
}

std::vector<RankRow> rankingRows(const std::vector<core::Value>& ranked, const core::Value& ownDevote,
                                 const std::string& joinerName, double playerId) {
  std::vector<RankRow> rows;
  bool ownRanked = false;
  for (const core::Value& r : ranked) {
    const std::optional<int> rank = rankOf(r);
    // Skipped before ownRanked is set, so a player whose ranked row has no usable rank can still
    // get the unranked row below.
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
    // The dereferences rely on the loop above having left out rows without a rank; the unranked
    // row is added after the sort for the same reason.
    return *a.rank != *b.rank ? *a.rank < *b.rank : a.playerId < b.playerId;
  });
  if (!ownRanked && !ownDevote.isNil()) {
    RankRow own;
    own.rankText = kUnranked;
    own.name = joinerName;
    own.devote = app::numberField(ownDevote, "devote");
    // The given player id stands in when the contribution row has none.
    own.playerId = app::numberField(ownDevote, "warPlayerId", playerId);
    own.own = true;
    rows.push_back(std::move(own));
  }
  return rows;
}

// A row with a rank, the player's included, gets the tier at that rank; the appended row without
// one gets the last.
const Tier* rowTier(const Tiers& tiers, const RankRow& row) { return tierOrLast(tiers, row.rank); }

Rgb rowColour(const RankRow& row, Rgb firstColour) { return row.own ? kOwnRowColour : firstColour; }

std::string rewardTableLabel(int i, int count) {
  // With a count of 5, rows 1 to 4 read "1" to "4" and row 5 reads "4+", meaning every rank past
  // 4.
  if (i >= count) return std::to_string(count - 1) + "+";
  return std::to_string(i);
}

}  // namespace citybattle
