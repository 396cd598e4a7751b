// What data may call on the hero list and its pages.

#include "app/views/hero/herolistpage.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/hero/uiherolistpagesoul.hpp"
#include "core/host_loose.hpp"

namespace heroview {
namespace {

// The static is initialised by the lambda on the first call and then kept, so each later call
// returns a reference to the same table.
const core::MemberTable<UIHeroListPageHero>& heroPageMembers() {
  static const auto table = [] {
    core::MemberTable<UIHeroListPageHero> t;
    // Neither the page nor the arguments are looked at: the answer is false in every state.
    t.method("IsHaveDot", [](UIHeroListPageHero&, core::Args) { return core::Value(false); });
    return t;
  }();
  return table;
}

const core::MemberTable<UIHeroList>& listMembers() {
  static const auto table = [] {
    core::MemberTable<UIHeroList> t;
    // The answer comes from a static function, so it does not depend on which list instance data
    // calls it on.
    t.method("IsHaveDot", [](UIHeroList&, core::Args) { return core::Value(UIHeroList::IsHaveDot()); });
    return t;
  }();
  return table;
}

const core::MemberTable<UIHeroListPageSoul>& soulPageMembers() {
  static const auto table = [] {
    core::MemberTable<UIHeroListPageSoul> t;
    // The check is static and needs the app, which is taken from the page that data made the call
    // on.
    t.method("IsHaveDot",
             [](UIHeroListPageSoul& p, core::Args) { return core::Value(UIHeroListPageSoul::IsHaveDot(p.getApp())); });
    return t;
  }();
  return table;
}

const core::MemberTable<UIHeroSoulNode>& soulNodeMembers() {
  static const auto table = [] {
    core::MemberTable<UIHeroSoulNode> t;
    // The member function is bound through an adapter, so a change to Update's parameters must
    // still fit withFirstArg.
    t.method("Update", core::withFirstArg<&UIHeroSoulNode::Update>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIHeroListPageHero>& UIHeroListPageHero::memberTable() { return heroPageMembers(); }
const core::MemberTable<UIHeroList>& UIHeroList::memberTable() { return listMembers(); }
const core::MemberTable<UIHeroListPageSoul>& UIHeroListPageSoul::memberTable() { return soulPageMembers(); }
const core::MemberTable<UIHeroSoulNode>& UIHeroSoulNode::memberTable() { return soulNodeMembers(); }

}  // namespace heroview
