#pragma once
// The country-fight window ("war.warcampainfight.uiwarcampaignfight";
// parent): the activity's state for the player's country (running with the
// time left, the target and the cities held, or closed with the time to the
// next start), the reward tiers, the share given on failure, and the score
// ranking with the player's own score and rank. It sends nothing; its
// openers ask for the scores first.

#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::campaignfight {

// The activity's tunables (the game's unless a test sets others; reset
// with the app's statics).
struct FightTunables {
  // Daily start times, seconds after midnight, ascending.
  std::vector<double> startTimes;
  // Share of the rewards given when the country misses its target.
  double failRatio = 0;
};
FightTunables& fightTunables();

// Text of a tier's rank range: "{1}+" open-ended above 1000, else "{1}-{2}".
std::string tierLabel(double fromRank, double toRank);
// The next start after now: today's first listed start later than now,
// else tomorrow's first; none without start times.
std::optional<double> nextStart(double now, double midnight, const std::vector<double>& startTimes);

struct FightRankRow {
  double playerId = 0;
  std::string name;
  double score = 0;
  double rank = 0;
};
struct FightRanking {
  std::vector<FightRankRow> rows;  // by rank ascending
  double ownScore = 0;
  double ownRank = 0;  // 0: not ranked
};

class UIWarCampaignFight final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.warcampainfight.uiwarcampaignfight";
  static constexpr const char* kUnranked = "无排名";
  static constexpr const char* kOutOfTop = "11+";
  static inline const app::ViewClass<UIWarCampaignFight> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_season_break"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCampaignFight"; }

  // The state part: running or closed, with its count-down.
  void onUpdate();
  // The ranking part.
  void refreshRank();

  bool running() const { return running_; }
  // Where the closed count-down runs to; none while running or without
  // start times.
  std::optional<double> countDownTarget() const { return next_; }
  const FightRanking& ranking() const { return ranking_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawTiers();
  void showRanking(bool on);
  core::Ref<core::HostObject> ownFight() const;

  bool running_ = false;
  std::optional<double> next_;
  FightRanking ranking_;
};

void registerUIWarCampaignFight();

}  // namespace war::campaignfight
