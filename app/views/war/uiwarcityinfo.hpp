#pragma once
// A city held by the player's guild "war.uiwarcityinfo" (layout
// "ui/campaign_battle/map_citymanage"), a secondary popup on its parent:
// the city's name, level and force, the guild members staying there with
// their work, income, name, level and weekly contribution (rows
// "war.uiwarcityinfonode", layout "ui/campaign_battle/map_citymanage_node"),
// and the player's own stay: moving in, or giving it up with the income of
// the work held and the explanation of the city's works. Both send
// War_ImmigrantCity and close on success. Redraws on "dsplayercity".
// Arguments: the parent, the city id.

#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarCityInfoNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcityinfonode";
  static constexpr const char* kDevoteIcon = "other/devote";
  static inline const app::ViewClass<UIWarCityInfoNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/map_citymanage_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityInfoNode"; }

  void onUpdate(const core::Value& cityTmpl, const core::Value& member);

 protected:
  void onCreate(core::Args args) override;
};

class UIWarCityInfo final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcityinfo";
  static constexpr const char* kLeftText = "放弃成功";
  static constexpr const char* kMovedText = "迁移成功";
  static constexpr const char* kHintView = "base.view.uihintstring";
  static constexpr float kRowHeight = 68;
  static constexpr float kHintWidth = 400;
  static inline const app::ViewClass<UIWarCityInfo> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/map_citymanage"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityInfo"; }

  void drawMembers();
  void onDismiss();
  void onTrans();
  void onWorkInfo();

  double cityId = 0;
  core::Value cityTmpl;
  // The members in list order, as last drawn.
  std::vector<core::Value> members;
  core::Ref<app::UtilTableView> list;

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value workTmpl() const;
  void immigrate(double toCity, const char* doneText);
};

// The explanation of a city's works: the "CityWorkHint" text, then one
// "CityWork" line (name, income) per work in list order.
std::string cityWorkText(const core::Value& workTmpl);

void registerCityInfoViews();

}  // namespace war
