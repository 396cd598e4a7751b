#pragma once
// The base-city transfer dialog "war.uiwarcitytrans" (layout
// "ui/campaign_battle/nation/holycity_transfer"), a secondary popup on its
// parent: the current base city and the target as two cards, the transfer's
// cooldown, and the button that sends War_MoveCity and closes. Creation
// arguments: the parent, the target city id and the path found (unused).
// The war map's MOVECITY operation has made its refusals before.

#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarCityTrans final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcitytrans";
  static constexpr const char* kCooldownText = "转移冷却中";
  static constexpr const char* kCooldownIcon = "other/sandglass";
  static inline const app::ViewClass<UIWarCityTrans> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/holycity_transfer"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityTrans"; }

  void drawCooldown();
  void onTrans();
  void close();

  double cityId = 0;

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawCard(int card, double city);
  double moveCdTime() const;
  engine::Node* parent_ = nullptr;
};

void registerUIWarCityTrans();

}  // namespace war
