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

const core::MemberTable<OlderBootCamp>& OlderBootCamp::memberTable() { return members(); }

}  // namespace worldmap
