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

const core::MemberTable<UIHeroSelect>& UIHeroSelect::memberTable() { return members(); }

}  // namespace worldmap
