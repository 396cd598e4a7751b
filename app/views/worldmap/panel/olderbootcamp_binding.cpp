// What data may reach on the older recruit window: its fields and its
// amount operations.

#include "app/views/worldmap/panel/olderbootcamp.hpp"
#include "core/host_loose.hpp"

namespace worldmap {

namespace {

const core::MemberTable<OlderBootCamp>& members() {
  static const auto table = [] {
    core::MemberTable<OlderBootCamp> t;
    t.field("m_nRemain", &OlderBootCamp::m_nRemain)
        .field("m_bootCampTmpl", &OlderBootCamp::m_bootCampTmpl)
        .field("m_buildingTmpl", &OlderBootCamp::m_buildingTmpl)
        .method("initWithBuildingTmpl", &OlderBootCamp::initWithBuildingTmpl)
        .method("setAmount", &OlderBootCamp::setAmount)
        .method("changeAmount", &OlderBootCamp::changeAmount);
    return t;
  }();
  return table;
}

}  // namespace

core::Value OlderBootCamp::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value OlderBootCamp::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace worldmap
