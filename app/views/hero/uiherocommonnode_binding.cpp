// What data may call on a hero cell of the common part.

#include "app/views/hero/uiherocommonnode.hpp"
#include "core/host_loose.hpp"

namespace heroview {
namespace {

const core::MemberTable<UIHeroCommonNode>& members() {
  static const auto table = [] {
    core::MemberTable<UIHeroCommonNode> t;
    t.method("OnUpdae", core::withFirstArg<&UIHeroCommonNode::OnUpdae>);
    return t;
  }();
  return table;
}

}  // namespace

core::Value UIHeroCommonNode::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace heroview
