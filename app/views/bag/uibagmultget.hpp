#pragma once
// Several titled groups of rewards in one modal popup ("bag.uibagmultget",
// layout "ui/activity/activity_get_city"): the groups centred one above
// another, the background grown by a group spacing per extra group. A tap
// anywhere or 1.5 s closes it, once, with the fly-in when asked for.
//
// Creation arguments: parent node; groups ({title (optional), dropList});
// fly-in flag (optional); quality flag (default on); tap handler
// (optional).

#include "app/views/bag/uibagget.hpp"

namespace bag {

class UIBagMultGet final : public RewardPopup {
 public:
  static constexpr const char* kViewName = "bag.uibagmultget";
  static constexpr const char* kGroupLayout = "ui/activity/activity_get_city_node";
  static constexpr double kCloseTime = 1.5;
  static inline const app::ViewClass<UIBagMultGet> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_get_city"}};

  using RewardPopup::RewardPopup;
  std::string_view typeName() const override { return "UIBagMultGet"; }
  const std::vector<core::Ref<app::ViewBase>>& groups() const { return groups_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<core::Ref<app::ViewBase>> groups_;
};

void registerUIBagMultGet();

}  // namespace bag
