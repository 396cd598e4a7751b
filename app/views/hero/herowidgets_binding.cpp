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

const core::MemberTable<UIHeroNode>& UIHeroNode::memberTable() { return nodeMembers(); }
const core::MemberTable<UITinyHero>& UITinyHero::memberTable() { return tinyHeroMembers(); }
const core::MemberTable<UITinySkill>& UITinySkill::memberTable() { return tinySkillMembers(); }

}  // namespace heroview
