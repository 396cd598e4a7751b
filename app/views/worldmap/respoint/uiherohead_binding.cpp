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

core::Value UIHeroHead::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value UIHeroHead::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace worldmap
