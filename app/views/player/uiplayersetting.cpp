/*
 * Wires the settings page and redraws the parts that can change while it is open. The switches are
 * redrawn from MusicUtil after each press, and the guest line after a binding success notice. What
 * the channel supports is read once in onCreate and decides which account controls are shown and
 * whether the notice is listened for.
 */
#include "app/views/player/uiplayersetting.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace player {

using namespace app::nodebits;

std::string idText(const core::Value& id) {
  if (!id.isNumber()) return core::toDisplayText(id);
  // An integer prints with all its digits, so 3000000000 stays "3000000000". A number that gives
  // no whole value falls through to the line below.
  if (const std::optional<long long> whole = core::wholeIn<long long>(id.asNumber())) return std::to_string(*whole);
  return core::formatNumber(id.asNumber());
}

namespace {

// The channel's support flags, 0 without a channel SDK.
int channelSupport(app::MyApp& app) {
  auto login = app.managerIfAny<login::LoginManager>();
  if (!login || !login->IsUsePlatform()) return 0;
  // The result is a set of bits: 9 is 0x1 + 0x8 and shows both the account switch and the guest
  // area, while 8 shows the guest area alone.
  return core::wholeOr<int>(login->platformInfo.params->get("platSupport").numberOr(0), 0);
}

}  // namespace

void UIPlayerSetting::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // Each switch is a pair of buttons named for the present state. btMusicEnabled is seen while
  // music is on, so pressing it turns the music off.
  onClick(bound(*this, "btMusicEnabled"), [this] {
    app::MusicUtil::EnableBGM(false);
    drawSwitches();
  });
  onClick(bound(*this, "btMusicDisabled"), [this] {
    app::MusicUtil::EnableBGM(true);
    drawSwitches();
  });
  onClick(bound(*this, "btSoundEnabled"), [this] {
    app::MusicUtil::EnableSound(false);
    drawSwitches();
  });
  onClick(bound(*this, "btSoundDisabled"), [this] {
    app::MusicUtil::EnableSound(true);
    drawSwitches();
  });
  drawSwitches();
  setText(bound(*this, "lbPlayerId"), idText(getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID));

  const int support = channelSupport(getApp());
  show(bound(*this, "btChangeAccount"), (support & kSupportLogout) != 0);
  onClick(bound(*this, "btChangeAccount"), [this] { changeAccount(); });
  const bool guests = (support & kSupportGuest) != 0;
  show(bound(*this, "lyGuest"), guests);
  // Without guest support nothing below is set up, so there is no listener to take off later.
  if (!guests) return;
  onClick(bound(*this, "btBind"), [this] {
    if (auto login = getApp().managerIfAny<login::LoginManager>()) login->DoPlatformOpt(login::PlatOpt::OptTp_Binding);
  });
  drawGuest();
  // The callable is kept because removal has to name the same object that was added.
  bindingListener_ = core::function([this](core::Args) {
    drawGuest();
    return core::Value();
  });
  app::NotifyDispatch::AddNotifyListener(app::NOTIFY_TAG::BINDING_SUCCESS, bindingListener_);
  // The listener captures this, so it must be taken off when the view is cleaned up. The handler
  // holds its own reference to it and does not depend on the member.
  addHandler(engine::Node::Event::Cleanup, [listener = bindingListener_] {
    app::NotifyDispatch::RemoveNotifyListener(app::NOTIFY_TAG::BINDING_SUCCESS, listener);
  });
}

void UIPlayerSetting::drawSwitches() {
  const bool music = app::MusicUtil::bgmEnabled(), sound = app::MusicUtil::soundEnabled();
  show(bound(*this, "btMusicEnabled"), music);
  show(bound(*this, "btMusicDisabled"), !music);
  show(bound(*this, "btSoundEnabled"), sound);
  show(bound(*this, "btSoundDisabled"), !sound);
}

void UIPlayerSetting::drawGuest() {
  auto login = getApp().managerIfAny<login::LoginManager>();
  // Without a login manager the flag is nil, which reads as an ordinary account: the account text
  // is shown and the bind button hidden.
  const core::Value flag = login ? login->platformInfo.params->get("isguest") : core::Value();
  // SDKs report it as a number or as its text.
  const bool guest = flag.numberOr(0) == 1 || (flag.isText() && flag.asText() == "1");
  setText(bound(*this, "lbGuest"), guest ? kGuest : kAccount);
  show(bound(*this, "btBind"), guest);
}

void UIPlayerSetting::changeAccount() {
  app::alerts().confirm(
      kSwitchText,
      [this] {
        if (auto login = getApp().managerIfAny<login::LoginManager>()) login->DoReturnToLoginScene(true);
      },
      {}, std::string(kSwitchTitle));
}

}  // namespace player
