#pragma once
// The lost-city window ("war.lostcity.uiwarlostcity"; parent) with two tabs
// made afresh at each switch: the devote ranking of a chosen country with
// the player's own devote and rank ("war.lostcity.uiwarlostcityrank"), and
// the winners' rewards by rank for the season's ore level
// ("war.lostcity.uiwarlostcityreward"). The ranking is asked at most once
// per 30 s of server time per country and per ranking tab.

#include <map>
#include <optional>
#include <vector>

#include "app/controls/component/tab.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace war::lostcity {

inline constexpr const char* kPlaceCell = "ui/campaign_battle/campaign_shengyou_paiming_node";
inline constexpr const char* kRewardCell = "ui/campaign_battle/campaign_shengyou_jiangli_node";
inline constexpr const char* kFlagHolder = "ui/campaign_battle/nation/nation_select_node";

// The chosen country's records by rank from 1 to the highest: a rank no
// record holds is an empty row (a table without fields), and of two records of one rank the
// one with the lower dataId stands.
std::vector<core::Value> rowsByRank(const std::vector<core::Value>& records);
// Shows only the rank image of that index among the cell's "imgRank"
// images, or only the plain badge 0 when the cell has none for it; gives
// whether a medal showed.
bool showRankImage(engine::Node& cell, double rank);

class UIWarLostCityRank final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.lostcity.uiwarlostcityrank";
  static constexpr double kAskSeconds = 30;
  static constexpr float kRowHeight = 55;
  static constexpr const char* kNotRanked = "未进入排名";
  static inline const app::ViewClass<UIWarLostCityRank> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_shengyou_paiming"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarLostCityRank"; }

  void onUpdate();
  void choose(double country);

  double chosen() const { return chosen_; }
  double ownCountry() const { return own_; }
  double myRank() const { return myRank_; }
  app::UtilTableView* list() const { return list_.get(); }
  engine::Node* flagHolder(int country) const;

 protected:
  void onCreate(core::Args args) override;

 private:
  void ask();

  double own_ = 1;
  double chosen_ = 1;
  double myRank_ = 0;
  // Country -> the earliest server time of its next request.
  std::map<double, double> nextAsk_;
  std::map<int, core::Ref<engine::Node>> holders_;
  core::Ref<app::UtilTableView> list_;
};

class UIWarLostCityReward final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.lostcity.uiwarlostcityreward";
  static constexpr float kRowHeight = 68;
  static inline const app::ViewClass<UIWarLostCityReward> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_shengyou_jiangli"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarLostCityReward"; }
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::UtilTableView> list_;
};

class UIWarLostCity final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.lostcity.uiwarlostcity";
  static inline const app::ViewClass<UIWarLostCity> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_shengyou"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarLostCity"; }
  engine::Node* tabView() const { return tabView_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::Tab> tab_;
  core::Ref<engine::Node> tabView_;
};

void registerUIWarLostCity();

}  // namespace war::lostcity
