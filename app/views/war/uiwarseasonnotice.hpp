#pragma once
// The season gates besides the country choice: the allocation wait
// ("war.uiwarwaitseason"; parent, close function), the new-season notice
// ("war.uiwarnextseason"; parent, country id, close function) and the
// season-over notice ("war.uiwarseasonover"; parent, result code, close
// function). Each opens itself as a popup on the parent.
//
// The wait popup that finds the player placed already calls the close
// function and never shows: it hides at once and leaves the scene on the
// next frame, whoever added it there.

#include <functional>
#include <optional>
#include <vector>

#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarWaitSeason final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarwaitseason";
  static constexpr const char* kLevelFile = "config/war/warcampaignlevel";
  static constexpr float kPollSeconds = 5;
  static inline const app::ViewClass<UIWarWaitSeason> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_select_wait"}};

  // The allocation hours the popup counts to (War_FirstSeasonHour unless a
  // test sets others; reset with the app's statics).
  static std::vector<double>& allocationHours();

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarWaitSeason"; }

  bool allocating() const { return allocating_; }
  bool polling() const { return polling_; }
  double activeCount() const { return active_; }
  std::optional<double> nextAllocation() const { return next_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  // True when the player has a country (the popup is closing then).
  bool update();
  void startPolling();
  void poll();
  void showCount();

  std::function<void()> close_;
  std::optional<double> next_;
  double active_ = 0;
  bool allocating_ = false;
  bool polling_ = false;
  bool opened_ = false;
  bool done_ = false;
  float pollTimer_ = 0;
};

class UIWarNextSeason final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarnextseason";
  static inline const app::ViewClass<UIWarNextSeason> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_select_new"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarNextSeason"; }

 protected:
  void onCreate(core::Args args) override;
};

class UIWarSeasonOver final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarseasonover";
  static constexpr double kDefeat = 3;
  static inline const app::ViewClass<UIWarSeasonOver> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_season_over"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarSeasonOver"; }

 protected:
  void onCreate(core::Args args) override;
};

void registerSeasonNoticeViews();

}  // namespace war
