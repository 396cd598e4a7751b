#pragma once
// The login-style chooser of the channel with two login services
// ("uiplatmorvantlogin", layout "ui/clogin_hv"): one button per service;
// the first hands 1 (login type "hv") to the callback, the second 2 ("rj"),
// and each closes the chooser. A tap outside only reminds the player to
// choose. Opened as a popup over the running scene.
//
// Creation arguments: the parent node, then the callback (style).

#include "core/callable.hpp"
#include "packages/mvc/viewbase.hpp"

namespace login {

class UIPlatMorvantLogin final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "uiplatmorvantlogin";
  static constexpr const char* kTextChoose = "请选择登录方式";
  static inline const app::ViewClass<UIPlatMorvantLogin> kViewClass{{.RESOURCE_FILENAME = "ui/clogin_hv"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIPlatMorvantLogin"; }

  void onCreate(core::Args args) override;
  // The player picked a style (1 or 2).
  void choose(int style);
  // A tap outside the chooser.
  void touchedOutside();

 private:
  core::Ref<core::Callable> callback_;
  bool chosen_ = false;
};

void registerUIPlatMorvantLogin();

}  // namespace login
