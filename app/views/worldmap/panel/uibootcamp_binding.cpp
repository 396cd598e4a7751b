// What data may call on the recruiting camp's window: its stock redraw, the
// suggested amount and the recruit button's step.

#include "app/views/worldmap/panel/uibootcamp.hpp"
#include "core/host_loose.hpp"

namespace worldmap {

namespace {

const core::MemberTable<UIBootCamp>& members() {
  static const auto table = [] {
    core::MemberTable<UIBootCamp> t;
    t.method("suggestedAmount", &UIBootCamp::suggestedAmount)
        .method("showStock", core::ignoringArgs<&UIBootCamp::showStock>)
        .method("recruit", core::ignoringArgs<&UIBootCamp::recruit>);
    return t;
  }();
  return table;
}

}  // namespace

core::Value UIBootCamp::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value UIBootCamp::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace worldmap
