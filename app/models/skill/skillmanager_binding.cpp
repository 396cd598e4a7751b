// What data may reach of the skill manager by name: its tables and the
// academy's questions. Templates go out as read-only objects, academy rows
// and lists as copies.

#include <string>

#include "app/models/skill/skillmanager.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace skill {

namespace {

using SM = SkillManager;

// Each row is copied, so data that writes to the result cannot alter the rows the manager looks
// up.
core::Value rowsValue(const AcademyRows& rows) {
  auto t = core::Table::make();
  for (const auto& [key, row] : rows) t->set(key, copyValue(row));
  return core::Value(t);
}

// Only the list is new; its entries are the merged records themselves, in the order given.
core::Value listValue(const std::vector<core::Ref<app::MergedRecord>>& records) {
  auto t = core::Table::make();
  for (const auto& r : records) t->push(core::Value(r));
  return core::Value(t);
}

// An order function of data: (a, b) -> true when a goes first.
SM::Order orderOf(core::Callable* fn) {
  // Without a function the order is empty, and GetAvailableHeroSkill then keeps its order by
  // record id.
  if (!fn) return {};
  // The returned order holds its own reference, so the function lives as long as the order does.
  core::Ref<core::Callable> keep(fn);
  return [keep](app::MergedRecord& a, app::MergedRecord& b) {
    // Any truthy result puts a first. The function has to be a strict order, since it drives a
    // std::stable_sort.
    return keep->invoke(core::Ref<core::HostObject>(&a), core::Ref<core::HostObject>(&b)).truthy();
  };
}

// Built once at the first call and shared by all managers. Entries that convert a result or
// argument are lambdas; the rest bind the member function directly.
const core::MemberTable<SM>& members() {
  static const auto table = [] {
    core::MemberTable<SM> t;
    t.field("m_tSkillTemplate",
            [](SM& m) {
              // A snapshot made at each read, holding only the ids cached so far. A skill absent
              // here may still have a template, which GetSkillTmpl would load.
              auto cached = core::Table::make();
              for (int id : m.m_tSkillTemplate.cachedIds())
                cached->set(core::Value(id), templateValue(m.m_tSkillTemplate.get(id)));
              return core::Value(cached);
            })
        .field("m_tHeroToSkillExp", [](SM& m) { return rowsValue(m.m_tHeroToSkillExp); })
        .field("m_tHeroToSkillResearch", [](SM& m) { return rowsValue(m.m_tHeroToSkillResearch); })
        .method(
            "GetSkillTmpl",
            [](SM& m, core::Args a) { return templateValue(m.GetSkillTmpl(core::argAs<int>(a, 0, "GetSkillTmpl"))); })
        .method("GetHeroSkillExpTmpl",
                [](SM& m, core::Args a) {
                  // Handed out as a copy for the same reason as in rowsValue: the stored row
                  // serves later lookups.
                  return copyValue(m.GetHeroSkillExpTmpl(core::argAs<double>(a, 0, "GetHeroSkillExpTmpl"),
                                                         core::argAs<double>(a, 1, "GetHeroSkillExpTmpl")));
                })
        .method("GetHeroSkillResearch", &SM::GetHeroSkillResearch)
        .method("GetHeroNewSkill", &SM::GetHeroNewSkill)
        .method("GetSchoolName", &SM::GetSchoolName)
        .method("GetAvailableHeroSkill",
                [](SM& m, core::Args a) {
                  // orderOf turns the optional function argument into the Order that the manager's
                  // sort expects.
                  return listValue(
                      m.GetAvailableHeroSkill(orderOf(core::argAs<core::Callable*>(a, 0, "GetAvailableHeroSkill"))));
                })
        .method("GetResearchHeroSkill", [](SM& m, core::Args) { return listValue(m.GetResearchHeroSkill()); })
        .method("IsHeroLearnSkill", &SM::IsHeroLearnSkill);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<SkillManager>& SkillManager::memberTable() { return members(); }

}  // namespace skill
