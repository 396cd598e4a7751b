// What data may reach of the player manager by name: the level table, the
// watch's state and the offer.

#include "app/models/player/playermgr.hpp"
#include "core/table.hpp"

namespace player {
namespace {

using PM = PlayerMgr;

// An empty optional becomes nil, so data can tell a level not seen yet from level 0.
core::Value optionalValue(const std::optional<double>& v) { return v ? core::Value(*v) : core::Value(); }

// Built at the first call and shared by all later ones. The optional members go through converting
// getters, since an empty one has to reach data as nil.
const core::MemberTable<PM>& members() {
  static const auto table = [] {
    core::MemberTable<PM> t;
    t.field("levelTmpls", &PM::levelTmpls)
        .field("playerLv", [](PM& m) { return optionalValue(m.playerLv); })
        .field("playerName", [](PM& m) { return m.playerName ? core::Value(*m.playerName) : core::Value(); })
        .field("popViewType", [](PM& m) { return m.popViewType ? core::Value(*m.popViewType) : core::Value(); })
        .method("GetLevelMaxExp",
                [](PM& m, core::Args a) { return optionalValue(m.GetLevelMaxExp(core::arg(a, 0).numberOr(0))); })
        .method("PopActivityTypeView",
                [](PM& m, core::Args) {
                  // A null view, meaning the offer was not shown, is turned into nil.
                  core::Ref<app::ViewBase> v = m.PopActivityTypeView();
                  return v ? core::Value(core::Ref<core::HostObject>(v)) : core::Value();
                })
        .method("PopCardView", [](PM& m, core::Args a) {
          // Missing or non-numeric arguments read as 0. A call without arguments is then a rise
          // from 0 to 0, which crosses no level and keeps the pending offer.
          m.PopCardView(core::arg(a, 0).numberOr(0), core::arg(a, 1).numberOr(0));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<PlayerMgr>& PlayerMgr::memberTable() { return members(); }

}  // namespace player
