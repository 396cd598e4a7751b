#pragma once
// The team model ("team.teammgr"): questions about the player's teams and
// reserve stacks, answered afresh from the player-data mirror on every call
// (whether a team could take reserves, which stacks are veterans, what a
// revival costs), and the automatic fill that plans reserve moves for
// several teams and sends them as one request. It keeps no state.

#include <functional>
#include <string_view>
#include <vector>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace playerdata {
class PlayerDataMgr;
}

namespace team {

// A stack whose level lags behind its kind's current level.
struct Veteran {
  double tmplId = 0;
  double level = 0;
  double soldierLv = 0;
  double amount = 0;
  double teamId = 0;  // 0 for a reserve stack
};

// One planned move of an automatic fill.
struct PlanEntry {
  double teamId = 0;
  double tmplId = 0;
  double level = 0;
  double slot = 0;
};

class TeamManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "team.teammgr";
  static constexpr const char* kNoReserves = "当前没有后备兵力，请去兵营造兵";

  using ManagerBase::ManagerBase;

  // By pos upward (ties by record id).
  std::vector<core::Ref<core::HostObject>> GetAllTeams();
  bool HaveTeamIdle();
  bool CanTeamAddSoldier(core::HostObject& team);
  bool HaveTeamAddSoldier();
  bool HavaSoldierCanUpgrade();
  std::vector<Veteran> GetAllVeteranSoldiers();
  double GetReliveCost(double remainTime);
  // Plans and sends one waiting Team_AddMultSoldier, floats the no-reserve
  // text, or does nothing.
  void DoTeamAutoAdd(const std::vector<core::Ref<core::HostObject>>& teamAry, core::Value callBack = {});
  // The plan DoTeamAutoAdd would send, and whether some stack stays short.
  std::vector<PlanEntry> planAutoAdd(const std::vector<core::Ref<core::HostObject>>& teamAry, bool& shortOfReserves);

  std::string_view typeName() const override { return "TeamManager"; }
  // The members data may use: teammgr_binding.cpp.
  CORE_BOUND_MEMBERS(TeamManager, ManagerBase)

 private:
  std::vector<core::Ref<core::HostObject>> records(std::string_view tag, const char* field = nullptr, double value = 0);
  // The soldier cap of the team's hero; 0 without the hero.
  double soldierCap(core::HostObject& team);
  // The city's limits of soldier kinds and of rare kinds in a team; 0
  // without the city model.
  double kindLimit();
  double rareKindLimit();
  bool isRare(double tmplId);
};

// The one line that makes getManager("team.teammgr") find it.
void registerTeamMgr();

}  // namespace team
