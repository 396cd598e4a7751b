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

const core::MemberTable<UIHeroCommonNode>& UIHeroCommonNode::memberTable() { return members(); }

}  // namespace heroview
