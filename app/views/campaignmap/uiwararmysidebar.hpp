#pragma once
// The army list side bar "campaignmap.uiwararmysidebar": the armies one
// open marker holds, the selected one marked, each counting down to its
// final city. It slides in ("pullout") when a marker of several armies
// opens and out ("pushin") when that marker lets go of it.

#include <vector>

#include "app/views/campaignmap/uiwararmy.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace campaignmap {

class UIWarArmySideBar final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uiwararmysidebar";
  static constexpr const char* kCell = "ui/campaign_battle/map_main_heroicon";
  static constexpr float kCellHeight = 80;
  static inline const app::ViewClass<UIWarArmySideBar> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/map_sidehero"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarArmySideBar"; }

  void Show(UIWarArmy* marker, const ArmyGroupRef& group);
  void Hide();
  UIWarArmy* marker() const { return uiWarArmy_; }
  app::UtilTableView* list() const { return list_.get(); }
  void tapRow(const core::Value& row);
  // The animations played, in order (tests).
  std::vector<std::string> played;

 protected:
  void onCreate(core::Args args) override;

 private:
  void play(const char* animation);
  void drawCell(engine::Node& cell, const core::Value& row);
  std::vector<core::Value> rows() const;

  UIWarArmy* uiWarArmy_ = nullptr;
  ArmyGroupRef armyInfo_;
  core::Ref<app::UtilTableView> list_;
};

void registerArmySideBar();

}  // namespace campaignmap
