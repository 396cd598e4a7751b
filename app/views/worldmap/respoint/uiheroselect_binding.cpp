// What data may call on the gather panel: its estimate and the token row.

#include "app/views/worldmap/respoint/uiheroselect.hpp"

#include "core/host_loose.hpp"

namespace worldmap {

namespace {

const core::MemberTable<UIHeroSelect>& members() {
  static const auto table = [] {
    core::MemberTable<UIHeroSelect> t;
    t.method("CalculateComData", &UIHeroSelect::CalculateComData)
        .field("buildId", &UIHeroSelect::buildId)
        .method("refreshTokens", core::ignoringArgs<&UIHeroSelect::refreshTokens>);
    return t;
  }();
  return table;
}

}  // namespace

core::Value UIHeroSelect::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value UIHeroSelect::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace worldmap
