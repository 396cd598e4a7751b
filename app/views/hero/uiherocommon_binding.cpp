// What data may read and call on the hero page's common part.

#include "app/views/hero/herostar.hpp"
#include "app/views/hero/uiherocommon.hpp"
#include "core/host_loose.hpp"
#include "core/table.hpp"

namespace heroview {

const core::MemberTable<UIHeroCommon>& UIHeroCommon::memberTable() {
  static const auto table = [] {
    core::MemberTable<UIHeroCommon> t;
    t.field("m_currentHero", &UIHeroCommon::m_currentHero)
        // A missing star is false, so the row keeps its length.
        .field("m_starAry",
               [](UIHeroCommon& v) {
                 auto stars = core::Table::make();
                 for (engine::Node* n : v.m_star->m_starAry)
                   stars->push(n ? core::Value(core::Ref<engine::Node>(n)) : core::Value(false));
                 return core::Value(stars);
               })
        .method("onUpdate", core::withFirstArg<&UIHeroCommon::onUpdate>)
        .method("_onUpdate", core::ignoringArgs<&UIHeroCommon::redraw>);
    return t;
  }();
  return table;
}

}  // namespace heroview
