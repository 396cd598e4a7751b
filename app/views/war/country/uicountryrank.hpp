#pragma once
// Tab 6 of the nation panel, "war.country.uicountryrank" (layout
// "ui/campaign_battle/nation/nation_main_ranking"): every country of the
// season side by side, by force (then record id) descending, one
// UICountryRankNode 227 wide per country, and the player's country devote
// with its tooltip. Read once at creation; the panel makes it anew.

#include <string>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::country {

class UICountryRankNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountryranknode";
  static inline const app::ViewClass<UICountryRankNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_ranking_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryRankNode"; }

  // Draws a "warcountry" record at a 1-based rank.
  void onUpdate(const core::Value& country, int rank);

 protected:
  void onCreate(core::Args args) override;

 private:
  std::string levelText_;  // lbNationLv's own, for a level without template
};

class UICountryRank final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountryrank";
  static constexpr float kCellWidth = 227;
  static inline const app::ViewClass<UICountryRank> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_ranking"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryRank"; }

  const std::vector<core::Value>& countries() const { return countries_; }
  // The countries by force as cards of that view, cellWidth wide and as
  // high as the tab's lyList, side by side in it.
  static core::Ref<app::UtilTableView> makeList(app::ViewBase& tab, const char* cardView, float cellWidth);
  app::UtilTableView* table() const { return table_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<core::Value> countries_;
  core::Ref<app::UtilTableView> table_;
};

void registerUICountryRank();

}  // namespace war::country
