#pragma once
// The choice of the guild's cities to give up before a declaration
// "war.uiwarretreatcity" (layout "ui/campaign_battle/campaign_giveupcity"),
// a secondary popup on its parent: one row per held city with a template
// ("war.uiwarretreatcitynode", layout
// "ui/campaign_battle/campaign_giveupcity_node"), in the mirror's order,
// marked as the "warmap" record's retreat says when the dialog opens and
// flipped by taps afterwards; the force the marks free against the force
// needed; the button sends War_RetreatCity with the marked cities and
// closes. Arguments: the parent, the city to be declared on.

#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarRetreatCityNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarretreatcitynode";
  static constexpr const char* kCityIconView = "campaignmap.nodecity";
  static inline const app::ViewClass<UIWarRetreatCityNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_giveupcity_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarRetreatCityNode"; }

  // entry: {tmpl, retreat}.
  void onUpdate(const core::Value& entry);

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::ViewBase> icon_;
};

class UIWarRetreatCity final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarretreatcity";
  static constexpr const char* kGivenUpText = "已放弃{1}";
  static constexpr float kCellWidth = 148;
  static inline const app::ViewClass<UIWarRetreatCity> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_giveupcity"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarRetreatCity"; }

  void refresh();
  // Flips the mark of the entry at that place (from 0).
  void flip(std::size_t index);
  void onRetreat();

  double cityId = 0;
  // {tmpl, retreat} per held city, built once.
  std::vector<core::Value> entries;
  double neededForce = 0, markedForce = 0;
  core::Ref<app::UtilTableView> list;

 protected:
  void onCreate(core::Args args) override;
};

void registerRetreatViews();

}  // namespace war
