#pragma once
// The contribution rankings of a city battle: "war.uiwarbattlerank" (the
// city battle tiers of the city's level) and "war.warrank.uirankingdie"
// (a capital battle, the season's total contribution tiers). One list of
// the player's country's rows at their rank, the player's own row at the
// end when unranked but taking part, each row with its tier's rewards and
// the player's row highlighted at every fill. Built once; sends nothing.
//
// Arguments: the parent node, the battle id, and for the city ranking the
// city level.

#include <map>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/models/citybattle/outcome.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

inline constexpr float kRankRowHeight = 54;

class UIWarBattleRank : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarbattlerank";
  static constexpr const char* kRowLayout = "ui/campaign_battle/campaign_main_ranking_node";
  static inline const app::ViewClass<UIWarBattleRank> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_main_ranking"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarBattleRank"; }

  const std::vector<citybattle::RankRow>& rows() const { return rows_; }
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  void onCreate(core::Args args) override;
  // The tiers of this ranking.
  virtual citybattle::Tiers tiers(core::Args args);
  virtual const char* rowLayout() const { return kRowLayout; }
  virtual const char* qualityName() const { return "imgQuality"; }

 private:
  void fillRow(engine::Node& cell, int idx);

  std::vector<citybattle::RankRow> rows_;
  citybattle::Tiers tiers_;
  core::Ref<app::UtilTableView> list_;
  std::map<const engine::Node*, citybattle::Rgb> firstColours_;
};

class UIRankingDie final : public UIWarBattleRank {
 public:
  static constexpr const char* kViewName = "war.warrank.uirankingdie";
  static inline const app::ViewClass<UIRankingDie> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_main_ranking_die"}};
  using UIWarBattleRank::UIWarBattleRank;
  std::string_view typeName() const override { return "UIRankingDie"; }

 protected:
  citybattle::Tiers tiers(core::Args args) override;
  const char* rowLayout() const override { return "ui/campaign_battle/campaign_main_ranking_die_node"; }
  const char* qualityName() const override { return "itemQuality"; }
};

// The reward table of capital battles "war.warrank.uirankingcity": one row
// per total contribution tier, labelled 1 to T - 1 and then T - 1 "+".
// Argument: the parent node.
class UIRankingCity final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.warrank.uirankingcity";
  static constexpr const char* kRowLayout = "ui/campaign_battle/campaign_main_ranking_city_node";
  static constexpr float kRowHeight = 58;
  static inline const app::ViewClass<UIRankingCity> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_main_ranking_city"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIRankingCity"; }
  const citybattle::Tiers& shownTiers() const { return tiers_; }
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  citybattle::Tiers tiers_;
  core::Ref<app::UtilTableView> list_;
};

void registerRankViews();

}  // namespace war
