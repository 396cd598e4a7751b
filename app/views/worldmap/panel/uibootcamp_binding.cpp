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

const core::MemberTable<UIBootCamp>& UIBootCamp::memberTable() { return members(); }

}  // namespace worldmap
