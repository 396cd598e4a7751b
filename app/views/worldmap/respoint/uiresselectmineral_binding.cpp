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

core::Value UIResSelectMineral::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value UIResSelectMineral::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace worldmap
