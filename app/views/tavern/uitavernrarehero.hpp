#pragma once
// The full-screen reveal of a gained hero ("tavern.uitavernrarehero",
// layout "ui/tavern/tavern_result_rarehero"): portrait, quality, level and
// name over the recruit effect. Taps count only after the layout's "show"
// reaches its "playEnd" event; the first one closes it: the effect plays
// "end", the background fades and the portrait flies to the target while
// shrinking to 0.3, then the view removes itself and calls back once.
//
// Arguments: hero template, hero level, target (world point {x, y}),
// callback (optional, no arguments). A missing effect skeleton plays no
// effect.

#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class TimeLineUtil;
}

namespace tavern {

class UITavernRareHero final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "tavern.uitavernrarehero";
  static constexpr const char* kEffect = "skeleton/ui/recruit";
  static constexpr const char* kRareEffect = "skeleton/ui/recruit2";
  static constexpr float kCloseTime = 12.0f / 60;
  static constexpr float kEndScale = 0.3f;
  static inline const app::ViewClass<UITavernRareHero> kViewClass{
      {.RESOURCE_FILENAME = "ui/tavern/tavern_result_rarehero"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITavernRareHero"; }
  bool armed() const { return armed_; }
  bool closing() const { return closing_; }
  const std::string& effectPath() const { return effect_; }
  void tapBackground();

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::TimeLineUtil> timeline_;
  engine::Vec2 target_;
  core::Value callback_;
  std::string effect_;
  bool armed_ = false, closing_ = false;
};

void registerUITavernRareHero();

}  // namespace tavern
