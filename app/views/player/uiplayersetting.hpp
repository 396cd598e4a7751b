#pragma once
// The settings tab ("player.uiplayersetting"): the music and sound
// switches, the player's id and, in channel builds whose SDK supports
// them, the account switch and the guest account's binding.

#include <string>

#include "core/callable.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace player {

// A whole id in decimal with every digit (ids pass 2^31); anything else as
// the number's own text.
std::string idText(const core::Value& id);

class UIPlayerSetting final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "player.uiplayersetting";
  static constexpr const char* kSwitchText = "你确定要切换账号吗？";
  static constexpr const char* kSwitchTitle = "切换账号";
  static constexpr const char* kGuest = "游客登录";
  static constexpr const char* kAccount = "账号登录";
  static constexpr int kSupportLogout = 0x1;
  static constexpr int kSupportGuest = 0x8;
  static inline const app::ViewClass<UIPlayerSetting> kViewClass{
      {.RESOURCE_FILENAME = "ui/playerinfo/playerinfo_settings"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIPlayerSetting"; }

  // The guest line from the channel's isguest.
  void drawGuest();

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawSwitches();
  void changeAccount();

  core::Ref<core::Callable> bindingListener_;
};

}  // namespace player
