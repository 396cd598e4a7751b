// What data may call on the social-network reward manager.

#include "app/models/channel/facebookmgr.hpp"
#include "core/whole.hpp"

namespace channel {
namespace {

const core::MemberTable<FacebookManager>& members() {
  static const auto table = [] {
    core::MemberTable<FacebookManager> t;
    t.method("GetReward", [](FacebookManager& m, core::Args a) {
      m.GetReward(a.empty() ? 0 : core::wholeOr(a[0], 0));
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<FacebookManager>& FacebookManager::memberTable() { return members(); }

}  // namespace channel
