// What data (the tutorial) may read and call on a tooltip.

#include "app/views/base/hint/hintbase.hpp"
#include "core/callable.hpp"

namespace app {
namespace {

const core::MemberTable<HintBase>& members() {
  static const auto table = [] {
    core::MemberTable<HintBase> t;
    t.field("m_posTop", &HintBase::m_posTop)
        .field("m_posBottom", &HintBase::m_posBottom)
        .field("addWidth", &HintBase::addWidth)
        .field("showDirection", &HintBase::showDirection)
        .method("HideHint", &HintBase::HideHint)
        .method("UpdateContentSize", &HintBase::UpdateContentSize);
    return t;
  }();
  return table;
}

}  // namespace

core::Value HintBase::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value HintBase::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace app
