#pragma once
// What a city battle's end shows: the result page (winner, wins, rewards
// and, in a big city the player's country now holds, the contribution rank
// with its tier merged in) and the contribution rankings with their reward
// tiers. Pure answers over the records the dialogs read once.

#include <optional>
#include <string>
#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/value.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace citybattle {

inline constexpr const char* kUnranked = "未上榜";

// One reward tier; none when the tier has no dropList.
using Tier = std::optional<std::vector<drop::Drop>>;
// Tiers by rank from 1 (entry 0 is rank 1); empty when there is no table.
using Tiers = std::vector<Tier>;

// The tiers of a table value indexed from 1; each drop of a dropList is
// {type, param, amount} by place or by name. Stops at the first missing index.
Tiers tiersOf(const core::Value& table);

// The result page and the rankings: the tier at a rank, the last for a
// rank beyond the table, none without a table.
const Tier* tierOrLast(const Tiers& tiers, std::optional<int> rank);
// The result page: the tier at the rank, the last without a rank, none for
// a rank beyond the table.
const Tier* resultTier(const Tiers& tiers, std::optional<int> rank);

// A "battledevoterank" row's rank when it is a whole number from 1.
std::optional<int> rankOf(const core::Value& row);

struct ResultFacts {
  double winner = 0;      // "warcity" countryId now; 0 without the record
  double ownCountry = 0;  // "warjoiner" countryId; 0 without the record
  bool bigCity = false;
  bool capital = false;  // the defending country's homeCity is this city
  bool joined = false;   // a "battledevote" row for the battle
  double winTimes = 0;
  std::optional<int> ownRank;
  std::vector<drop::Drop> tempDrops;  // the "wartempdrop" rows in mirror order
  Tiers cityTiers;                    // of the city's level
  Tiers totalTiers;                   // the season's total contribution tiers
};

struct ResultPage {
  bool joinPage = false;
  bool rankCase = false;     // rank label and ranking button shown
  std::string rankText;      // "第{1}" filled, or kUnranked
  bool closeCentred = true;  // the close button moved to x 0
  bool notJoinedNotice = false;
  std::vector<drop::Drop> rewards;
};

ResultPage resultPage(const ResultFacts& facts);

// The facts the mirror holds for the battle of a record ("warcitybattle"
// or "warcitybattlegate": its cityId and dataId) and the defending country
// noted by the scene, if any. A missing "warjoiner" or "warcity" reads as
// country 0. bigCity and the tiers are the caller's.
ResultFacts readResultFacts(const playerdata::PlayerDataMirror& data, const core::Value& battle,
                            std::optional<double> defCountry);

// ---- rankings ----

struct RankRow {
  std::optional<int> rank;  // none for the own row
  std::string rankText;     // the number, or kUnranked
  std::string name;
  double devote = 0;
  double playerId = 0;
  bool own = false;  // the player's row, highlighted
};

// The rows of a contribution ranking: the ranked rows by rank (ties by
// player id), then the own row when the player is not ranked but has a
// "battledevote" row (its name from "warjoiner", the rest from it).
std::vector<RankRow> rankingRows(const std::vector<core::Value>& ranked, const core::Value& ownDevote,
                                 const std::string& joinerName, double playerId);

// The same rows from the mirror for the battle's id.
std::vector<RankRow> readRankingRows(const playerdata::PlayerDataMirror& data, double battleId);

// The tier of a row: the own row always takes the last.
const Tier* rowTier(const Tiers& tiers, const RankRow& row);

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kOwnRowColour{0xF7, 0xF7, 0x67};
// The row's background at every fill: the highlight for the player's own
// row, else the colour the row layout first had.
Rgb rowColour(const RankRow& row, Rgb firstColour);

// The reward table's rank label of row i (from 1) of count: i, the last
// row count - 1 followed by "+".
std::string rewardTableLabel(int i, int count);

}  // namespace citybattle
