// What data may read and call on the hero screen and its holder.

#include "app/views/hero/uihero.hpp"

namespace heroview {
namespace {

// Built on first use and then shared by the instances, which works because the handlers receive
// the view as an argument and capture nothing.
const core::MemberTable<UIHeroMain>& mainMembers() {
  static const auto table = [] {
    core::MemberTable<UIHeroMain> t;
    t.field("m_tabView",
            [](UIHeroMain& v) {
              // The panel may be missing when its view is not in the catalog, and a reader then
              // gets nil.
              app::ViewBase* panel = v.panel();
              return panel ? core::Value(core::Ref<engine::Node>(panel)) : core::Value();
            })
        .field("m_currentHero", &UIHeroMain::currentHero)
        .method("onUpdateData",
                [](UIHeroMain& v, core::Args a) {
                  v.onUpdateData(core::arg(a, 0).truthy(), core::arg(a, 1).truthy());
                  return core::Value();
                })
        .method("onUpdate", [](UIHeroMain& v, core::Args a) {
          v.onUpdate(core::arg(a, 0).truthy());
          return core::Value();
        });
    return t;
  }();
  return table;
}

// Gives access to the main view as a node, through which its own members can be reached.
const core::MemberTable<UIHero>& heroMembers() {
  static const auto table = [] {
    core::MemberTable<UIHero> t;
    t.field("m_mainView", [](UIHero& v) { return core::Value(core::Ref<engine::Node>(v.mainView())); });
    return t;
  }();
  return table;
}

}  // namespace

// The tables stay private to this unit, and these two functions are the way to reach them.
const core::MemberTable<UIHeroMain>& UIHeroMain::memberTable() { return mainMembers(); }
const core::MemberTable<UIHero>& UIHero::memberTable() { return heroMembers(); }

}  // namespace heroview
