// What data may call on the hero list and its pages.

#include "app/views/hero/herolistpage.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/hero/uiherolistpagesoul.hpp"
#include "core/host_loose.hpp"

namespace heroview {
namespace {

const core::MemberTable<UIHeroListPageHero>& heroPageMembers() {
  static const auto table = [] {
    core::MemberTable<UIHeroListPageHero> t;
    t.method("IsHaveDot", [](UIHeroListPageHero&, core::Args) { return core::Value(false); });
    return t;
  }();
  return table;
}

const core::MemberTable<UIHeroList>& listMembers() {
  static const auto table = [] {
    core::MemberTable<UIHeroList> t;
    t.method("IsHaveDot", [](UIHeroList&, core::Args) { return core::Value(UIHeroList::IsHaveDot()); });
    return t;
  }();
  return table;
}

const core::MemberTable<UIHeroListPageSoul>& soulPageMembers() {
  static const auto table = [] {
    core::MemberTable<UIHeroListPageSoul> t;
    t.method("IsHaveDot",
             [](UIHeroListPageSoul& p, core::Args) { return core::Value(UIHeroListPageSoul::IsHaveDot(p.getApp())); });
    return t;
  }();
  return table;
}

const core::MemberTable<UIHeroSoulNode>& soulNodeMembers() {
  static const auto table = [] {
    core::MemberTable<UIHeroSoulNode> t;
    t.method("Update", core::withFirstArg<&UIHeroSoulNode::Update>);
    return t;
  }();
  return table;
}

}  // namespace

core::Value UIHeroListPageHero::call(std::string_view method, core::Args args) {
  return heroPageMembers().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

core::Value UIHeroList::call(std::string_view method, core::Args args) {
  return listMembers().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

core::Value UIHeroListPageSoul::call(std::string_view method, core::Args args) {
  return soulPageMembers().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

core::Value UIHeroSoulNode::call(std::string_view method, core::Args args) {
  return soulNodeMembers().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace heroview
