// What data may call on the city's main controls.

#include "app/views/city/uicitymainui.hpp"
#include "core/host_loose.hpp"

namespace city {
namespace {

// (tag, on): the tag as text, on by truthiness.
template <void (UICityMainUi::*F)(const std::string&, bool)>
core::Value lightTag(UICityMainUi& ui, core::Args a) {
  (ui.*F)(core::toDisplayText(core::arg(a, 0)), core::arg(a, 1).truthy());
  return {};
}

const core::MemberTable<UICityMainUi>& members() {
  static const auto table = [] {
    core::MemberTable<UICityMainUi> t;
    t.method("init",
             [](UICityMainUi& ui, core::Args a) {
               ui.init(core::arg(a, 0).truthy());
               return core::Value();
             })
        .method("setBtTaskLightTag", lightTag<&UICityMainUi::setBtTaskLightTag>)
        .method("setTaskQuickLightTag", lightTag<&UICityMainUi::setTaskQuickLightTag>)
        .method("onUpdateTask", core::ignoringArgs<&UICityMainUi::onUpdateTask>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UICityMainUi>& UICityMainUi::memberTable() { return members(); }

}  // namespace city
