// The automatic fill: top-ups first, then the strongest suitable reserves
// into the empty slots, for several teams from one shared pool, sent as one
// request.

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/teammgr.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {
namespace {

// Reserves of one template and level, summed over their records. The amount shrinks as moves are
// planned; power depends on a team's cap, so it is worked out anew for each team.
struct PoolEntry {
  double tmplId = 0;
  double level = 0;
  double amount = 0;
  double power = 0;
};

}  // namespace

// Teams are served in the order given, and all of them draw on one local pool, so an earlier team
// can use up what a later one needs. With a cap of 100, a stack of 70 and 50 matching reserves,
// the top-up claims 30 and leaves 20 for the rest. The mirror's records are only read; the
// deductions live in the pool.
std::vector<PlanEntry> TeamManager::planAutoAdd(const std::vector<core::Ref<core::HostObject>>& teamAry,
                                                bool& shortOfReserves) {
  auto& soldiers = *getApp().manager<soldier::SoldierManager>();
  // Keyed by template and level; a map keeps the walk in one order.
  std::map<std::pair<double, double>, PoolEntry> pool;
  for (const auto& r : records("homesoldier")) {
    const double tmplId = r->member("tmplId").numberOr(0), level = r->member("level").numberOr(0);
    PoolEntry& e = pool[{tmplId, level}];
    e.tmplId = tmplId;
    e.level = level;
    e.amount += r->member("amount").numberOr(0);
  }
  // Claims at most what the group holds and erases a group that runs out, so a failed find later
  // means none are left. The iterator must not be used after the call.
  const auto take = [&](std::map<std::pair<double, double>, PoolEntry>::iterator it, double amount) {
    it->second.amount -= std::min(it->second.amount, amount);
    if (it->second.amount <= 0) pool.erase(it);
  };
  shortOfReserves = false;
  std::vector<PlanEntry> plan;
  const double slotLimit = kindLimit();
  const double rareLimit = rareKindLimit();
  for (const auto& team : teamAry) {
    const double teamId = team->member("dataId").numberOr(0);
    const double cap = soldierCap(*team);
    std::set<double> occupied, present;
    double rare = 0;
    for (const auto& s : records("teamsoldier", "teamId", teamId)) {
      const double tmplId = s->member("tmplId").numberOr(0), level = s->member("level").numberOr(0);
      const double amount = s->member("amount").numberOr(0), slot = s->member("pos").numberOr(0);
      occupied.insert(slot);
      if (isRare(tmplId)) ++rare;
      present.insert(tmplId);
      if (!(amount < cap)) continue;
      auto it = pool.find({tmplId, level});
      // Only a complete lack of this template at this exact level counts as short; a partial
      // top-up does not set the flag.
      if (it == pool.end()) {
        shortOfReserves = true;
        continue;
      }
      plan.push_back({teamId, tmplId, level, slot});
      take(it, cap - amount);
    }
    std::vector<double> empty;
    // Slots count from 1: with a limit of 4 and slots 1 and 3 occupied, 2 and 4 are empty. A limit
    // of 0 leaves only top-ups.
    for (double slot = 1; slot <= slotLimit; ++slot)
      if (!occupied.count(slot)) empty.push_back(slot);
    if (empty.empty()) continue;

    // Copies, taken after this team's top-ups, so that take can erase from the pool while the loop
    // below walks the candidates.
    std::vector<PoolEntry> candidates;
    for (auto& [key, e] : pool) {
      core::Ref<core::HostObject> own = soldiers.GetSoldierDataByTmplId(e.tmplId);
      const double star = own ? own->member("star").numberOr(0) : 0;
      // Only soldiers that fit count: with a cap of 100, 250 reserves of unit power 3 weigh 300,
      // not 750.
      e.power = soldiers.GetSoldierFightPower(e.level, star) * std::min(cap, e.amount);
      candidates.push_back(e);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const PoolEntry& a, const PoolEntry& b) {
      if (a.power != b.power) return a.power > b.power;
      return a.tmplId > b.tmplId;
    });
    std::size_t next = 0;
    for (const PoolEntry& c : candidates) {
      if (next >= empty.size()) break;
      const bool rareKind = isRare(c.tmplId);
      // A candidate passed over here uses up no slot, because next moves on only below. The
      // present set also keeps out a second level of a kind the team already has.
      if ((rareKind && rare >= rareLimit) || present.count(c.tmplId)) continue;
      const double slot = empty[next++];
      // The find cannot miss: candidates have distinct keys, and nothing else has touched this
      // one's group since it was copied.
      take(pool.find({c.tmplId, c.level}), std::min(cap, c.amount));
      plan.push_back({teamId, c.tmplId, c.level, slot});
      present.insert(c.tmplId);
      if (rareKind) ++rare;
    }
  }
  return plan;
}

void TeamManager::DoTeamAutoAdd(const std::vector<core::Ref<core::HostObject>>& teamAry, core::Value callBack) {
  bool shortOfReserves = false;
  const std::vector<PlanEntry> plan = planAutoAdd(teamAry, shortOfReserves);
  // The text needs an empty plan as well as a shortage; when some move can be sent, the shortage
  // goes unmentioned.
  if (plan.empty()) {
    if (shortOfReserves) app::toasts().show(app::Localization::GetDescText(kNoReserves), true);
    return;
  }
  std::vector<core::Value> fields;
  fields.reserve(1 + plan.size() * 4);
  // One flat argument list: the number of moves, then four values for each. Two moves make nine
  // values, the first being 2.
  fields.emplace_back(static_cast<double>(plan.size()));
  for (const PlanEntry& e : plan) {
    fields.emplace_back(e.teamId);
    fields.emplace_back(e.tmplId);
    fields.emplace_back(e.level);
    fields.emplace_back(e.slot);
  }
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Team_AddMultSoldier,
                                             core::Args(fields.data(), fields.size()), true, std::move(callBack));
}

}  // namespace team
