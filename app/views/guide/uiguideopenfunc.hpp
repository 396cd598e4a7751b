#pragma once
// The unlock of a function, "guide.uiguideopenfunc": the screen darkens
// round the place where the function's button is to show, an unlock effect
// plays there, the function counts as open from 31/60 s on (its button
// shows), and then the hand points at it, or, without a direction, the
// next pass takes over at once.
//
// Arguments: the function id and its unlock template "config/openfuncs/"
// + id (csb, acPot, rect, touchArea, direction).

#include <memory>

#include "app/views/guide/guideplacement.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace guide {

class UIGuideOpenFunc final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "guide.uiguideopenfunc";
  static constexpr int kZOrder = 0;
  static constexpr float kOpenDelay = 25.0f / 60;
  static constexpr const char* kEffectPath = "skeleton/ui/btopen";
  static constexpr const char* kEffectName = "Effect";
  static inline const app::ViewClass<UIGuideOpenFunc> kViewClass{{.RESOURCE_FILENAME = kBackgroundLayout}};

  using ViewBase::ViewBase;
  ~UIGuideOpenFunc() override;
  std::string_view typeName() const override { return "UIGuideOpenFunc"; }

  double funcId() const { return funcId_; }
  bool animaEnd() const { return animaEnd_; }
  bool handSkipped() const { return skipHand_; }
  bool released() const { return released_; }
  // The effect is over (the hand's turn).
  void effectDone();

  CORE_BOUND_MEMBERS(UIGuideOpenFunc, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void afterMask();

  double funcId_ = 0;
  core::Value tmpl_;
  bool custom_ = false;
  bool skipHand_ = false;
  bool animaEnd_ = false;
  bool released_ = false;
  bool effectOver_ = false;
  engine::Vec2 bob_;
  Box rect_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIGuideOpenFunc();

}  // namespace guide
