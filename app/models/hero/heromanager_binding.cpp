// What data may reach of the hero model by name: every query of the
// templates, attributes, growth tables, roster, dots and training, and the
// two announcement triggers. Lists go out as new tables.

#include "app/models/hero/heromanager.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace hero {
namespace {

using HM = HeroManager;

// Keeps the vector's order. The table is built anew on each call, so adding or removing entries in
// it does not change the model's vector.
template <class T>
core::Value listValue(const std::vector<T>& items) {
  auto t = core::Table::make();
  for (const auto& v : items) t->push(core::Value(v));
  return core::Value(t);
}

// Shortens the binding lambdas below; name is the method's name as callers know it, handed on to
// argAs.
double num(core::Args a, std::size_t i, const char* name) { return core::argAs<double>(a, i, name); }
// An empty optional goes out as nil, so a caller can tell no answer from a real 0.
core::Value optional(std::optional<double> v) { return v ? core::Value(*v) : core::Value(); }

// Growth lookups of (quality, key) that give a row.
template <core::Value (GrowthTables::*F)(double, double) const>
core::Value growthRow(HM& m, core::Args a) {
  // The lookup is a template argument, so each one becomes a function of its own with the
  // signature the table takes, and no lambda is needed per lookup. Both arguments carry the shared
  // label growth, since the function does not know the name it was bound under.
  return (m.growth.*F)(core::argAs<double>(a, 0, "growth"), core::argAs<double>(a, 1, "growth"));
}

// The table is built on the first call and shared by all later ones. It holds only member pointers
// and functions that receive the HeroManager as an argument, so one table serves any instance.
const core::MemberTable<HM>& members() {
  static const auto table = [] {
    core::MemberTable<HM> t;
    // Members that can go out as they are get bound by pointer. A lambda is used where the result
    // must be converted, where the value lives in growth, or where arguments need handling of
    // their own. The names are what data uses for lookup, so renaming one breaks the data that
    // asks for it.
    t.field("STRENGTH", &HM::STRENGTH)
        .field("CONSTITUTION", &HM::CONSTITUTION)
        .field("INTELLIGENCE", &HM::INTELLIGENCE)
        .field("LEADERSHIP", &HM::LEADERSHIP)
        .field("MAX_HERO", &HM::MAX_HERO)
        .field("playerUpgradeViewOpening", &HM::playerUpgradeViewOpening)
        .field("oldLevel", &HM::oldLevel)
        .field("upgradeHeroData", [](HM& m) { return listValue(m.upgradeHeroData); })
        .field("heroExpAddItem", [](HM& m) { return core::Value(m.growth.heroExpAddItem); })
        .method("GetHeroTemplate", &HM::GetHeroTemplate)
        .method(
            "GetHeroAttrs",
            [](HM& m, core::Args a) {
              // The fifth argument has three states: nil leaves the optional empty, and
              // GetHeroAttrs then counts the extras; a false value turns them off; any other turns
              // them on. Testing truthiness alone would make nil mean off.
              return core::Value(m.GetHeroAttrs(
                  core::argAs<std::optional<double>>(a, 0, "GetHeroAttrs"), core::argAs<double>(a, 1, "GetHeroAttrs"),
                  core::argAs<double>(a, 2, "GetHeroAttrs"), core::argAs<double>(a, 3, "GetHeroAttrs"),
                  core::arg(a, 4).isNil() ? std::optional<bool>() : std::optional<bool>(core::arg(a, 4).truthy())));
            })
        .method("GetHeroSkillExLevel", &HM::GetHeroSkillExLevel)
        .method("GetHeroSkillHasMatch",
                [](HM& m, core::Args a) {
                  // The tuple goes out as one table in the order match, name, type. The type is
                  // nil when the skill has no template, and being last it leaves the places of the
                  // other two unchanged.
                  auto [match, name, type] =
                      m.GetHeroSkillHasMatch(core::argAs<double>(a, 0, "GetHeroSkillHasMatch"),
                                             core::argAs<double>(a, 1, "GetHeroSkillHasMatch"),
                                             core::argAs<double>(a, 2, "GetHeroSkillHasMatch"),
                                             core::argAs<std::optional<double>>(a, 3, "GetHeroSkillHasMatch"));
                  auto out = core::Table::make();
                  out->push(core::Value(match));
                  out->push(core::Value(name));
                  out->push(type);
                  return core::Value(out);
                })
        .method("GetSchoolAttrTmpl", &HM::GetSchoolAttrTmpl)
        .method("HasVisitAttrSchool", &HM::HasVisitAttrSchool)
        .method("GetPlayerAttr", &HM::GetPlayerAttr)
        .method("GetSkillPosOpenTmpl", growthRow<&GrowthTables::GetSkillPosOpenTmpl>)
        .method("GetSkillPosStarOpenTmpl", growthRow<&GrowthTables::GetSkillPosStarOpenTmpl>)
        .method("GetStarUpgradeTmpl", growthRow<&GrowthTables::GetStarUpgradeTmpl>)
        .method("GetSkillUpgradeTmpl", growthRow<&GrowthTables::GetSkillUpgradeTmpl>)
        .method("GetExSkillUpgradeTmpl", growthRow<&GrowthTables::GetExSkillUpgradeTmpl>)
        .method("GetTalentLv",
                [](HM& m, core::Args a) {
                  return core::Value(m.growth.GetTalentLv(num(a, 0, "GetTalentLv"), num(a, 1, "GetTalentLv")));
                })
        .method("GetMaxStar",
                [](HM& m, core::Args a) { return optional(m.growth.GetMaxStar(num(a, 0, "GetMaxStar"))); })
        .method("GetLevelMaxExp",
                [](HM& m, core::Args a) {
                  // Goes through optional, so a quality and level without an answer give nil
                  // instead of a number.
                  return optional(m.growth.GetLevelMaxExp(num(a, 0, "GetLevelMaxExp"), num(a, 1, "GetLevelMaxExp")));
                })
        .method("GetLevelMax",
                [](HM& m, core::Args a) { return core::Value(m.growth.GetLevelMax(num(a, 0, "GetLevelMax"))); })
        .method("CheckSkillUpgradeCost",
                [](HM& m, core::Args a) {
                  // The first argument is passed on as it came, without a type check here, and the
                  // third is taken by its truthiness, so callers need not pass a strict boolean.
                  return core::Value(m.CheckSkillUpgradeCost(
                      core::arg(a, 0), core::argAs<double>(a, 1, "CheckSkillUpgradeCost"), core::arg(a, 2).truthy()));
                })
        .method("GetSkillUpgradeCost",
                [](HM& m, core::Args a) {
                  return core::Value(
                      m.GetSkillUpgradeCost(core::arg(a, 0), core::argAs<double>(a, 1, "GetSkillUpgradeCost")));
                })
        .method("GetSkillUpgradeRevertCost",
                [](HM& m, core::Args a) {
                  return core::Value(m.GetSkillUpgradeRevertCost(
                      core::arg(a, 0), core::argAs<double>(a, 1, "GetSkillUpgradeRevertCost")));
                })
        .method("SortHeroAry",
                [](HM& m, core::Args a) {
                  // Sorts the caller's own table: the entries are copied to a vector, ordered
                  // there and written back, and the same table is returned.
                  core::Ref<core::Table> list = core::argAs<core::Ref<core::Table>>(a, 0, "SortHeroAry");
                  std::vector<core::Value> heroes;
                  // Reading stops at the first nil. In a list with entries 1, 2 and 4 only the
                  // first two are sorted, and entry 4 stays where it is.
                  for (double i = 1; !list->get(i).isNil(); ++i) heroes.push_back(list->get(i));
                  m.SortHeroAry(heroes);
                  // The table counts from 1 and the vector from 0. As many entries are written as
                  // were read, so no old entry is left among the sorted ones.
                  for (std::size_t i = 0; i < heroes.size(); ++i) list->set(static_cast<double>(i + 1), heroes[i]);
                  return core::Value(list);
                })
        .method("GetHeroList", [](HM& m, core::Args) { return listValue(m.GetHeroList()); })
        .method("GetHeroSoulList", [](HM& m, core::Args) { return listValue(m.GetHeroSoulList()); })
        .method("CanHeroUpgradeStar",
                [](HM& m, core::Args a) { return core::Value(m.CanHeroUpgradeStar(core::arg(a, 0))); })
        .method("CanHeroUpgradeSkill",
                [](HM& m, core::Args a) { return core::Value(m.CanHeroUpgradeSkill(core::arg(a, 0))); })
        .method("HaveHeroCanUpStar", &HM::HaveHeroCanUpStar)
        .method("HaveHeroCanUpSkill", &HM::HaveHeroCanUpSkill)
        .method("HaveHeroCanTrain", &HM::HaveHeroCanTrain)
        .method("HaveHeroNew", &HM::HaveHeroNew)
        .method("GetTrainTmpl", &HM::GetTrainTmpl)
        .method("GetHallLvByTrainQueue", &HM::GetHallLvByTrainQueue)
        .method("GetTrainCrashTimes", &HM::GetTrainCrashTimes)
        .method("GetTrainCrashTmpl", &HM::GetTrainCrashTmpl)
        .method("TriggerPlayerUpgrade", &HM::TriggerPlayerUpgrade)
        .method("TriggerHeroUpgrade", &HM::TriggerHeroUpgrade);
    return t;
  }();
  return table;
}

}  // namespace

// Makes the table, which is local to this file, available through the class.
const core::MemberTable<HeroManager>& HeroManager::memberTable() { return members(); }

}  // namespace hero
