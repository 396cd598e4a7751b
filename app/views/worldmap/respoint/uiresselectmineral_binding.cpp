// What data may reach on the replacement popup: the wanted point and the
// replace action of a slot.

#include "app/views/worldmap/respoint/uiresselectmineral.hpp"

namespace worldmap {

namespace {

const core::MemberTable<UIResSelectMineral>& members() {
  static const auto table = [] {
    core::MemberTable<UIResSelectMineral> t;
    t.method("Replace", &UIResSelectMineral::Replace).field("buildId", &UIResSelectMineral::buildId);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIResSelectMineral>& UIResSelectMineral::memberTable() { return members(); }

}  // namespace worldmap
