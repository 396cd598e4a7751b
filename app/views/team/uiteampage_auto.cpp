// The team page's one-tap fills: automatic add (top-ups and the strongest
// new kinds for the free places) and automatic recover (top-ups only),
// each step an ordinary add on the working copy; and the not-full pulse.

#include <algorithm>
#include <map>
#include <set>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/team/uiteampage.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

using soldier::num;

namespace {

constexpr const char* kNoHero = "尚未添加英雄";
constexpr const char* kFull = "部队已满";

// Names just the kind and level. addSoldier works out the amount from the copy at the moment of
// the add, so the amounts in a plan serve for comparing and are never sent.
core::Value entryOf(const ReserveEntry& e) {
  return core::Value(
      core::Table::map({{core::Value("tmplId"), core::Value(e.tmplId)}, {core::Value("level"), core::Value(e.level)}}));
}

}  // namespace

// Works out what an automatic add would do without touching the copy: top-ups of the present
// stacks first, then new kinds for the free places. IsCanAutoAdd uses it as a mere test, AutoAdd
// carries it out.
UITeamPage::Plan UITeamPage::planAutoAdd(const core::Value& t) {
  Plan plan;
  const double cap = soldierCap(t);
  soldier::SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const auto starOf = [&data](double tmplId) {
    auto filter = core::Table::make();
    filter->set("tmplId", core::Value(tmplId));
    return num(core::Value(data.GetPlayerDataOne("soldier", filter.get())), "star");
  };
  const auto isRare = [&sm](double id) {
    return num(sm.GetSoldierTemplate(id), "race") == soldier::SoldierManager::SpRace;
  };
  struct Candidate {
    ReserveEntry e;
    double power = 0;
  };
  std::map<std::string, Candidate> candidates;
  // Amounts are cut to what one slot can hold, so that the power computed later counts the
  // soldiers that could be placed. The power stays 0 until it is known that there are free places.
  for (const auto& [key, r] : tempHomeSoldiers_) candidates[key] = {{r.tmplId, r.level, std::min(cap, r.amount)}, 0};

  std::set<double> present;
  std::set<int> used;
  int rare = 0;
  const auto copy = tempTeamSoldiers_.find(m_nTeamIdx);
  if (copy != tempTeamSoldiers_.end())
    for (const auto& [slot, s] : copy->second) {
      used.insert(slot);
      present.insert(s.tmplId);
      if (isRare(s.tmplId)) ++rare;
      auto c = candidates.find(reserveKey(s.tmplId, s.level));
      // With a cap of 100, a stack of 80 and 50 in reserve, min(100, 130) = 100 is above 80 and a
      // top-up is planned. A stack already at 100 gives 100 again and is passed over.
      if (c != candidates.end() && std::min(cap, s.amount + c->second.e.amount) > s.amount)
        plan.adds.push_back({{s.tmplId, s.level, s.amount + c->second.e.amount}, slot});
      if (s.amount < cap) plan.shortStack = true;
    }
  core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
  const double limit = city ? city->GetTeamSoldierTmplLimit() : 0;
  const core::Value rareLimitValue = city ? core::Value(city->GetSpRaceLimit()) : core::Value();
  // Places are counted in kinds, one stack each. The result is 0 or less when the team has reached
  // its limit, and the plan then holds top-ups alone.
  plan.free = static_cast<int>(limit) - static_cast<int>(used.size());
  if (plan.free <= 0) return plan;

  // One candidate per new kind, the strongest; by power, then template down.
  std::map<double, Candidate> best;
  for (auto& [key, c] : candidates) {
    // A kind the team already has is skipped at every level: the same level is a top-up handled
    // above, and addSoldier refuses a second level of one template.
    if (present.count(c.e.tmplId)) continue;
    // Power is per soldier times amount, so numbers can beat level: 100 soldiers at 20 each (2000)
    // win over 30 at 50 each (1500).
    c.power = sm.GetSoldierFightPower(c.e.level, starOf(c.e.tmplId)) * c.e.amount;
    auto it = best.find(c.e.tmplId);
    if (it == best.end() || c.power > it->second.power) best[c.e.tmplId] = c;
  }
  std::vector<Candidate> sorted;
  for (const auto& [id, c] : best) sorted.push_back(c);
  std::sort(sorted.begin(), sorted.end(), [](const Candidate& a, const Candidate& b) {
    if (a.power != b.power) return a.power > b.power;
    return a.e.tmplId > b.e.tmplId;
  });
  // Candidates are walked from the strongest down, so the weaker rare kinds are the ones dropped
  // at the limit. The rare stacks already in the team count towards it. This must precede the slot
  // assignment, so that a dropped kind leaves its place to the next candidate.
  if (rareLimitValue.isNumber()) {
    std::vector<Candidate> kept;
    for (const auto& c : sorted) {
      if (isRare(c.e.tmplId)) {
        if (rare >= rareLimitValue.asNumber()) continue;
        ++rare;
      }
      kept.push_back(c);
    }
    sorted = std::move(kept);
  }
  std::size_t next = 0;
  int filled = 0;
  // Fills the empty slots from the lowest up, strongest kind first, until the candidates or the
  // free places run out.
  for (int slot = 1; slot <= kSlots && next < sorted.size() && filled < plan.free; ++slot) {
    if (used.count(slot)) continue;
    plan.adds.push_back({sorted[next++].e, slot});
    ++filled;
  }
  return plan;
}

bool UITeamPage::IsCanAutoAdd() {
  const core::Value t = team();
  if (t.isNil() || num(t, "status") != 0) return false;
  return !planAutoAdd(t).adds.empty();
}

void UITeamPage::AutoAdd() {
  const core::Value t = team();
  if (t.isNil()) return app::toasts().show(app::Localization::GetDescText(kNoHero), false);
  if (num(t, "status") < 0) return app::toasts().show(app::Localization::GetDescText(kBusy), false);
  // The plan is complete before the first add, since each add changes the maps that it was
  // computed from. addSoldier still checks each step against its own rules.
  const Plan plan = planAutoAdd(t);
  for (const auto& [e, slot] : plan.adds) addSoldier(entryOf(e), slot);
  // Nothing to add has two causes: there is room but no fitting reserve, or all stacks are at the
  // cap and no place is free.
  if (plan.adds.empty())
    app::toasts().show(
        app::Localization::GetDescText(plan.shortStack || plan.free > 0 ? TeamManager::kNoReserves : kFull), true);
  CheckSoldierAnimation();
}

// Tops up the stacks below the cap from reserves of the same template and level, and never brings
// in a new kind. If no add was tried, one message tells whether reserves were lacking or the
// stacks were full.
void UITeamPage::AutoRecover() {
  const core::Value t = team();
  if (t.isNil()) return app::toasts().show(app::Localization::GetDescText(kNoHero), false);
  const double cap = soldierCap(t);
  bool sent = false, shortStack = false;
  const auto copy = tempTeamSoldiers_.find(m_nTeamIdx);
  if (copy != tempTeamSoldiers_.end()) {
    // The adds change the copy: walk a snapshot of the stacks.
    const std::map<int, StackEntry> stacks = copy->second;
    for (const auto& [slot, s] : stacks) {
      if (s.amount >= cap) continue;
      auto r = tempHomeSoldiers_.find(reserveKey(s.tmplId, s.level));
      if (r != tempHomeSoldiers_.end() && r->second.amount > 0) {
        // entryOf copies the kind and level before the call, which matters because addSoldier
        // erases the reserve entry once it is used up.
        addSoldier(entryOf(r->second), slot);
        sent = true;
      } else {
        shortStack = true;
      }
    }
  }
  if (!sent) app::toasts().show(app::Localization::GetDescText(shortStack ? TeamManager::kNoReserves : kFull), true);
}

// The walk ends at the first visible slot whose check returns true, so the slots after it are not
// asked.
void UITeamPage::CheckSoldierAnimation() {
  for (int i = 1; i <= kSlots; ++i) {
    UITeamSoldier* w = slotWidget(i);
    if (!w || !w->isVisible()) continue;
    if (w->CheckNotFullAnimation()) return;
  }
}

// It isn't recorded which slot is pulsing, so all existing ones are told to stop.
void UITeamPage::StopSoldierAnimation() {
  for (int i = 1; i <= kSlots; ++i)
    if (UITeamSoldier* w = slotWidget(i)) w->StopAnimation();
}

}  // namespace team
