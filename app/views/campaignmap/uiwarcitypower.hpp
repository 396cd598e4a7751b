#pragma once
// The fief panel of a big war city "campaignmap.uiwarcitypower" (layout
// "ui/campaign_battle/nation/holycity_leader"), a secondary popup on its
// parent: the city's fief sites (lyFarm_1 ...; a tap shows a site's hint),
// the conditions of opening a fief (contribution in ndCond_1, the route
// from the capital in ndCond_4), the viewer's status and the button that
// opens a fief or gives it up. Creation arguments: the parent, the city id.

#include "app/models/campaignmap/fiefrules.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace campaignmap {

class UIWarCityPower final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uiwarcitypower";
  static constexpr const char* kGiveUpText = "放弃领地后，该城个人设施将消失，你可获得{1}银币的补偿，是否确认放弃？";
  static constexpr const char* kOpenedText = "成功获得该城封地";
  static inline const app::ViewClass<UIWarCityPower> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/holycity_leader"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityPower"; }

  void drawConditions();
  void drawStatus();
  void onBePower();
  // The silver offered back for giving the fief up.
  double compensation() const;

  double cityId = 0;
  bool canBePower = false;
  FiefStanding standing;

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawFarms();
  void drawCondition(int row, bool met, const char* hint);
  FiefStanding standingNow() const;
  engine::Node* parent_ = nullptr;
};

void registerUIWarCityPower();

}  // namespace campaignmap
