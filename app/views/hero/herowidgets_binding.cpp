// What data may call on the small hero widgets: a hero cell, a tiny hero
// and a tiny skill book.

#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/uiherohead.hpp"

namespace heroview {
namespace {

bool flag(core::Args a, std::size_t i) { return core::arg(a, i).truthy(); }

// Update(record, three flags) of the hero cell and the tiny hero.
template <class W>
core::Value updateWithFlags(W& w, core::Args a) {
  w.Update(core::arg(a, 0), flag(a, 1), flag(a, 2), flag(a, 3));
  return {};
}

const core::MemberTable<UIHeroNode>& nodeMembers() {
  static const auto table = [] {
    core::MemberTable<UIHeroNode> t;
    t.method("Update", updateWithFlags<UIHeroNode>);
    return t;
  }();
  return table;
}

const core::MemberTable<UITinyHero>& tinyHeroMembers() {
  static const auto table = [] {
    core::MemberTable<UITinyHero> t;
    t.method("Update", updateWithFlags<UITinyHero>);
    return t;
  }();
  return table;
}

const core::MemberTable<UITinySkill>& tinySkillMembers() {
  static const auto table = [] {
    core::MemberTable<UITinySkill> t;
    t.method("Update", [](UITinySkill& w, core::Args a) {
      w.Update(core::arg(a, 0), flag(a, 1));
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

core::Value UIHeroNode::call(std::string_view method, core::Args args) {
  return nodeMembers().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

core::Value UITinyHero::call(std::string_view method, core::Args args) {
  return tinyHeroMembers().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

core::Value UITinySkill::call(std::string_view method, core::Args args) {
  return tinySkillMembers().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace heroview
