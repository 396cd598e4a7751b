// What data may call on the map hero head: binding a team, the check and
// the tap.

#include "app/views/worldmap/respoint/uiherohead.hpp"

#include "core/host_loose.hpp"

namespace worldmap {

namespace {

const core::MemberTable<UIHeroHead>& members() {
  static const auto table = [] {
    core::MemberTable<UIHeroHead> t;
    t.method("Update", &UIHeroHead::Update)
        .method("check", core::ignoringArgs<&UIHeroHead::check>)
        .method("tap", core::ignoringArgs<&UIHeroHead::tap>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIHeroHead>& UIHeroHead::memberTable() { return members(); }

}  // namespace worldmap
