#pragma once
// The wall's durability float "war.uiwarbattledurable" (layout
// "ui/campaign_battle/campaign_main_durable"): one loss of durability and
// the contribution that goes with it, risen over the wall by the layout's
// "keepWin" animation. One float a wall, reused; a new loss restarts the
// animation with its values.

#include "engine/layout/timeline.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarbattleDurable final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarbattledurable";
  static constexpr const char* kLayout = "ui/campaign_battle/campaign_main_durable";
  static inline const app::ViewClass<UIWarbattleDurable> kViewClass{{.RESOURCE_FILENAME = kLayout}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarbattleDurable"; }

  void Show(double loss, double contribution);
  engine::layout::Timeline* timeline() const { return timeline_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<engine::layout::Timeline> timeline_;
};

void registerUIWarbattleDurable();

}  // namespace war
