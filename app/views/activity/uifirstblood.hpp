#pragma once
// The first payment page ("activity.uiactivityfirstblood", layout
// "ui/activity/activity_firstblood"): the first top-up's rewards in their
// slots; a payer claims them once, a player who has not paid is sent to
// the top-up store.

#include <vector>

#include "app/views/activity/uiactivitymain.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIFirstBlood final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivityfirstblood";
  static constexpr const char* kTableFile = "config/activity/firstpay/firstpay";
  static constexpr int kSlots = 4;
  static inline const app::ViewClass<UIFirstBlood> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_firstblood"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIFirstBlood"; }

  void onUpdate();
  void touch();
  const std::vector<FlyDrop>& itemViewAry() const { return items_; }

 protected:
  void onCreate(core::Args) override;

 private:
  void claimed();
  std::vector<FlyDrop> items_;
};

void registerUIFirstBlood();

}  // namespace activity
