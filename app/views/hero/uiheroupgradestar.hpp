#pragma once
// Star-up ("hero.uiheroupgradestar", layout "ui/hero/hero_upgratestar"):
// spare heroes of the same template fill slots 1 to the star row's amount,
// each worth the costValue of its own star; their worth and the row's
// crystals raise the hero one star through Hero_UpgradeStar. Success opens
// the skill choice ("hero.uiheroselectskill") and closes the popup.
//
// The candidates are fixed when the view opens; team and training states
// are read at each redraw and tap.

#include <optional>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class UIHeroUpgradeStar final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiheroupgradestar";
  static constexpr const char* kSelectSkillView = "hero.uiheroselectskill";
  static constexpr const char* kBadgeLayout = "ui/hero/hero_upgradestar_node";
  static constexpr const char* kInTeam = "该英雄在队伍中";
  static constexpr const char* kInTraining = "该英雄在训练中";
  static constexpr const char* kPickMore = "请先在界面下方点选足够的英雄卡";
  static constexpr int kCrystal = 6;
  static constexpr float kCellWidth = 150;
  static inline const app::ViewClass<UIHeroUpgradeStar> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_upgratestar"}};

  using ViewBase::ViewBase;
  ~UIHeroUpgradeStar() override;
  std::string_view typeName() const override { return "UIHeroUpgradeStar"; }

  void redraw();
  void tapCandidate(std::size_t index);
  void tapSlot(int slot);
  void pressUpgrade();
  void close();

  // The candidate record ids in strip order.
  std::vector<double> candidates() const;
  // Slots 1 to amount: a record id or nothing.
  const std::vector<std::optional<double>>& slots() const { return slots_; }
  double chosenWorth() const;
  double amount() const { return amount_; }
  double worth(double dataId) const;
  bool buttonGrey() const { return grey_; }

 protected:
  void onCreate(core::Args) override;

 private:
  bool leads(double dataId) const;
  bool training(double dataId) const;
  bool chosen(double dataId) const;

  core::Ref<engine::Node> parent_;
  core::Value heroInfo_;
  double quality_ = 0, star_ = 0, amount_ = 0, crystals_ = 0;
  std::vector<core::Value> candidates_;
  std::vector<std::optional<double>> slots_;
  std::vector<core::Ref<app::ViewBase>> cells_;
  bool grey_ = false;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

void registerUpgradeStarView();

}  // namespace heroview
