#pragma once
// Three small popups of the older nation screens that nothing opens, each
// made by name, filled once and closing itself:
// - "war.uiwarcountryforce" (parent): the war cities by level with the
//   force each is worth and how many the player's country holds;
// - "war.uiwarcountryselect" (parent, starting country id, completion
//   called with the chosen id, whether it has a close button): the country
//   picker;
// - "war.uiwarcountrywork" (parent): holders per noble title and country
//   level, the player's level highlighted.

#include <functional>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::country {

class UIWarCountryForce final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcountryforce";
  static constexpr const char* kRowLayout = "ui/campaign_battle/nation/nation_main_mine_power_node";
  static constexpr float kRowHeight = 50;
  static inline const app::ViewClass<UIWarCountryForce> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_mine_power"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCountryForce"; }
  app::UtilTableView* table() const { return table_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::UtilTableView> table_;
};

class UIWarCountrySelect final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcountryselect";
  static constexpr float kPulse = 0.5f;
  static constexpr unsigned kPulses = 99999999;
  static inline const app::ViewClass<UIWarCountrySelect> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_select"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCountrySelect"; }
  double chosen() const { return chosen_; }
  const std::vector<double>& ids() const { return ids_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void redraw();

  std::vector<double> ids_;
  double chosen_ = 0;
};

class UIWarCountryWork final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcountrywork";
  static constexpr const char* kRowLayout = "ui/campaign_battle/nation/nation_main_mine_title_node";
  static constexpr float kRowHeight = 54;
  static inline const app::ViewClass<UIWarCountryWork> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_mine_title"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCountryWork"; }
  app::UtilTableView* table() const { return table_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::UtilTableView> table_;
};

void registerUIWarCountryPopups();

}  // namespace war::country
