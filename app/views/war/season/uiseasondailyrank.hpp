#pragma once
// Page 4 of the season window ("war.season.uiseasondailyrank"): the day's
// three best contributors with their heroes and rewards, the player's own
// rank, contribution and reward, and the time to the next 22:00. The
// ranking is asked only at a redraw (creation, a "warjoiner" or "wartime"
// change, a fresh reply) while none is held or it is older than 300 s.

#include <optional>

#include "app/models/warseason/seasonrules.hpp"
#include "packages/mvc/viewbase.hpp"

namespace warseason {

class UISeasonDailyRank final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.season.uiseasondailyrank";
  static constexpr int kTopSlots = 3;
  static inline const app::ViewClass<UISeasonDailyRank> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_season_contribution"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISeasonDailyRank"; }

  const std::optional<DevoteList>& ranking() const { return list_; }
  double expiry() const { return expiry_; }
  double countDownTarget() const { return target_; }
  void redraw();

 protected:
  void onCreate(core::Args args) override;

 private:
  void request();
  void fillRewards(engine::Node& holder, double rank);
  void fillTop(engine::Node& slot, const DevoteRow& row);

  std::optional<DevoteList> list_;
  double expiry_ = 0;
  double target_ = 0;
};

void registerSeasonDailyRank();

}  // namespace warseason
