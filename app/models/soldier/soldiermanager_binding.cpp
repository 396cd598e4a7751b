// What data may reach of the soldier model by name: templates and tables,
// the player's kinds, the red-dot questions, attributes, skills and power.

#include "app/models/soldier/soldiermanager.hpp"
#include "core/callable.hpp"
#include "core/host_convert.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/node.hpp"

namespace soldier {

namespace {

using SM = SoldierManager;

// Turns a vector into a data list, keeping its order. An empty vector gives an empty table, not
// nil, so data can walk the result without a test.
template <class T>
core::Value listOf(const std::vector<T>& items) {
  auto out = core::Table::make();
  for (const T& i : items) out->push(core::Value(i));
  return core::Value(out);
}

// Anything but a number counts as no level, which lets the manager fall back to the city's own
// barracks level. A number is clamped into int range instead of raising an error.
std::optional<int> optLevel(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isNumber() ? std::optional<int>(core::clampWhole(v, 0)) : std::nullopt;
}

// The methods behind this take a reference, so a value that is no host object has to be refused
// before the call. The error names argument 1 and the kind that was passed.
core::HostObject& recordArg(core::Args a, const char* method) {
  const core::Value& v = core::arg(a, 0);
  if (!v.isHost()) core::raiseBadArgument(1, method, "record", v.kindName());
  return v.asHost();
}

const core::MemberTable<SM>& members() {
  // Built once, on the first call, and shared by every manager; that is why the lambdas take the
  // instance as a parameter and capture nothing from outside. Methods with default arguments go
  // through lambdas, since a pointer to member does not carry the defaults and each missing
  // argument must be filled in by hand.
  static const auto table = [] {
    core::MemberTable<SM> t;
    t.writable("openIdx", &SM::openIdx)
        .field("SpRace", [](SM&) { return core::Value(SM::SpRace); })
        .method("GetSoldierTemplate", &SM::GetSoldierTemplate)
        .method("GetAllBarrackTmpl", &SM::GetAllBarrackTmpl)
        .method("GetBarrackTmpl", [](SM& m, core::Args a) { return m.GetBarrackTmpl(optLevel(a, 0)); })
        .method("GetSoldierBuildLimit",
                [](SM& m, core::Args a) { return core::Value(m.GetSoldierBuildLimit(optLevel(a, 0))); })
        .method("GetSoldierBuildQueue",
                [](SM& m, core::Args a) { return core::Value(m.GetSoldierBuildQueue(optLevel(a, 0))); })
        .method("GetSoldierNeedBarrack", &SM::GetSoldierNeedBarrack)
        .method("GetSoldierBuildNeedBarrack", &SM::GetSoldierBuildNeedBarrack)
        .method("GetSoldierUpLvTmpl", &SM::GetSoldierUpLvTmpl)
        .method("GetSoldierLevelTag", &SM::GetSoldierLevelTag)
        .method("SetSoldierLevelTag",
                [](SM& m, core::Args a) {
                  // A label that is nil or some other kind of object becomes null, which
                  // SetSoldierLevelTag skips. Data can thus fill only the whole tag by passing nil
                  // for the first two labels.
                  const auto node = [&](std::size_t i) {
                    const core::Value& v = core::arg(a, i);
                    return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
                  };
                  m.SetSoldierLevelTag(core::argAs<double>(a, 0, "SetSoldierLevelTag"),
                                       core::argAs<double>(a, 1, "SetSoldierLevelTag"), node(2), node(3), node(4));
                  return core::Value();
                })
        .method("GetSoldierLvLimit", &SM::GetSoldierLvLimit)
        .method("GetFastTrainCostGold",
                [](SM&, core::Args a) {
                  // The method is static, so the instance is left unnamed.
                  return core::Value(SM::GetFastTrainCostGold(core::argAs<double>(a, 0, "GetFastTrainCostGold")));
                })
        .method("GetSoldierPreBuildAmount", &SM::GetSoldierPreBuildAmount)
        .method("GetAllSoldiers", [](SM& m, core::Args) { return listOf(m.GetAllSoldiers()); })
        .method(
            "GetRaceSoldiers",
            [](SM& m, core::Args a) { return listOf(m.GetRaceSoldiers(core::argAs<int>(a, 0, "GetRaceSoldiers"))); })
        .method("GetSoldierDataByTmplId", &SM::GetSoldierDataByTmplId)
        .method("GetMaxLevel", &SM::GetMaxLevel)
        .method("CanSoldierUpgrade",
                [](SM& m, core::Args a) { return core::Value(m.CanSoldierUpgrade(recordArg(a, "CanSoldierUpgrade"))); })
        .method("HaveSoldierCanUpgrade", &SM::HaveSoldierCanUpgrade)
        .method("checkUniteSkillCondition",
                [](SM& m, core::Args a) {
                  // Data receives one table in place of the tuple: the verdict under 1, the
                  // partner under 2 and the star under 3. Setting fixed keys keeps the star under
                  // 3 even when the partner is nil; pushing the values in turn would not guarantee
                  // that.
                  auto [ok, partner, star] = m.checkUniteSkillCondition(core::arg(a, 0));
                  auto out = core::Table::make();
                  out->set(core::Value(1), core::Value(ok));
                  out->set(core::Value(2), partner);
                  out->set(core::Value(3), star);
                  return core::Value(out);
                })
        .method("CanSoldierUpgradeUniteSkill",
                [](SM& m, core::Args a) {
                  return core::Value(m.CanSoldierUpgradeUniteSkill(recordArg(a, "CanSoldierUpgradeUniteSkill")));
                })
        .method("HaveSoldierCanUpgradeUniteSkill", &SM::HaveSoldierCanUpgradeUniteSkill)
        .method("CanSoldierUnlock", &SM::CanSoldierUnlock)
        .method("HaveSoldierUnlockRare", &SM::HaveSoldierUnlockRare)
        .method("GetRaceHaveNewSoldiers", &SM::GetRaceHaveNewSoldiers)
        .method("HaveSoldierNew", &SM::HaveSoldierNew)
        .method("HaveSoldierTrain", &SM::HaveSoldierTrain)
        .method("TriggerNewSoldier", &SM::TriggerNewSoldier)
        .method("GetSoldierAttrs",
                [](SM& m, core::Args a) {
                  // A missing flag has to mean true, as in the C++ default, so nil is tested apart
                  // from truthiness. Three arguments include the school bonus; an explicit false
                  // as the fourth leaves it out.
                  const core::Value& flag = core::arg(a, 3);
                  return core::Value(m.GetSoldierAttrs(
                      core::argAs<double>(a, 0, "GetSoldierAttrs"), core::argAs<double>(a, 1, "GetSoldierAttrs"),
                      core::argAs<double>(a, 2, "GetSoldierAttrs"), flag.isNil() || flag.truthy()));
                })
        .method("GetSoldierActiveSkills",
                [](SM& m, core::Args a) {
                  // Here the default is false, so plain truthiness is enough: a missing third
                  // argument leaves the conditions in force.
                  return listOf(m.GetSoldierActiveSkills(core::argAs<double>(a, 0, "GetSoldierActiveSkills"),
                                                         core::argAs<double>(a, 1, "GetSoldierActiveSkills"),
                                                         core::arg(a, 2).truthy()));
                })
        .method("GetSoldierFightPower", &SM::GetSoldierFightPower)
        .method("GetSoldierStarPower", &SM::GetSoldierStarPower)
        .method("GetTeamFightPower", &SM::GetTeamFightPower)
        .method("GetTeamInfoFightPower", &SM::GetTeamInfoFightPower)
        .method("GetTotalFightPower", &SM::GetTotalFightPower);
    return t;
  }();
  return table;
}

}  // namespace

// Gives the class access to the table, which is otherwise private to this source. A method added
// to SoldierManager cannot be called by name from data until it has an entry in members().
const core::MemberTable<SoldierManager>& SoldierManager::memberTable() { return members(); }

}  // namespace soldier
