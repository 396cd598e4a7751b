#pragma once
// The social-network rewards ("sdk.facebookmgr"): when the channel SDK
// reports a like or a share, the reward is claimed from the game server,
// but only while the "facebookreward" record says it is still available
// (a like once per account, a share once per server day).

#include <string>

#include "core/bound.hpp"
#include "packages/mvc/managerbase.hpp"

namespace channel {

class FacebookManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "sdk.facebookmgr";
  struct TYPE {
    enum Value : int { LIKE = 1, SHARE = 2, INVITE = 3 };
  };

  using ManagerBase::ManagerBase;

  // Claims one reward kind if the record says it is available; invites are
  // never claimed.
  void GetReward(int type);
  // Whether type is available by the record at server time now.
  bool IsAvailable(int type, double now) const;

  std::string_view typeName() const override { return "FacebookManager"; }
  CORE_BOUND_MEMBERS(FacebookManager, ManagerBase)
};

void registerFacebookManager();

}  // namespace channel
