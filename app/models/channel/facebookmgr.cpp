/*
 * Decides whether a social reward can still be claimed and sends the claim to the game server.
 * GetReward asks IsAvailable first, which reads the reward record from the player data manager,
 * and the server's reply is only logged. Nothing is marked as claimed locally, so availability
 * changes only with the record.
 */
#include "app/models/channel/facebookmgr.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace channel {

using core::Value;

namespace {

const core::LogDomain kLog("channel");

}  // namespace

bool FacebookManager::IsAvailable(int type, double now) const {
  auto pd = getApp().manager<playerdata::PlayerDataMgr>();
  auto rec = pd ? pd->GetPlayerDataOne("facebookreward") : core::Ref<core::HostObject>();
  // Without a record nothing counts as claimed yet, so a like and a share are both open.
  if (!rec) return type == TYPE::LIKE || type == TYPE::SHARE;
  const double refresh = rec->member("refreshTime").numberOr(0);
  const bool today = app::sameServerDay(now, refresh);
  switch (type) {
    case TYPE::LIKE: return rec->member("recommond").numberOr(0) == 0;
    // A share count from an earlier server day reads as 0, which reopens the share without a reset
    // of the record.
    case TYPE::SHARE: return (today ? rec->member("share").numberOr(0) : 0) == 0;
    default: return false;
  }
}

void FacebookManager::GetReward(int type) {
  if (!IsAvailable(type, app::serverTime())) return;
  // The callback captures nothing, so it does not depend on this manager when the reply arrives.
  auto reply = core::function([](core::Args a) {
    std::string err;
    if (!a.empty() && a[0].isHost()) core::guarded([&] { err = a[0].asHost().invoke("ReadString").textOr(""); });
    if (err.empty())
      kLog.printInfo("facebook 领取成功");
    else
      kLog.printInfo("facebook 领取失败 %s", err.c_str());
  });
  const Value fields[] = {Value(type)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Activity_FaceBookReward, fields, true, Value(reply));
}

void registerFacebookManager() { app::registerManager<FacebookManager>(FacebookManager::kKey); }

}  // namespace channel
