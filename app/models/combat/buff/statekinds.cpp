// Control and state kinds: counters on the owner's special conditions,
// immunity against buff groups, and the dispel.
#include <cmath>
#include <vector>

#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/bufftrigger.hpp"
#include "app/models/combat/buff/effectkinds.hpp"
#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "core/table.hpp"

namespace combat {

namespace kinds {

// A missing or non-numeric "prob" becomes 0. The group list keeps its order and its duplicates, so
// a group listed twice is raised twice on EFFECT and lowered twice on EXIT.
ImmuneParams::ImmuneParams(const BuffEffect& e)
    : prob(e.Param("prob").numberOr(0)), groups(numberList(e.Param("grouplist"))) {}

// A missing "buffnum" becomes 0, and Dispel then removes nothing, because its loop runs only while
// the remaining number is above 0.
DispelParams::DispelParams(const BuffEffect& e)
    : groups(numberList(e.Param("grouplist"))), buffnum(e.Param("buffnum").numberOr(0)) {}

}  // namespace kinds

namespace {

using Key = CombatEnum::SP_CONDITION;

// One more application on EFFECT and STACK, one less on EXIT, never below 0.
bool countCall(BuffOwner& owner, Key key, TRIG_TYPE kind) {
  SPConditionTable& sp = owner.m_tSPCondition;
  if (kind == TRIG_TYPE::EXIT) {
    if (sp.Count(key) > 0) sp.AddCount(key, -1);
  } else {
    sp.AddCount(key, 1);
  }
  return true;
}

// Builds a handler that holds its own copy of the key, so one body serves several kinds. An owner
// that is no soldier is refused before any counter is touched.
BuffHandler soldierCounter(Key key) {
  return [key](BuffEffect& e, TRIG_TYPE kind) {
    if (e.m_tOwner.m_nType != CombatEnum::SOLDIER) return false;
    return countCall(e.m_tOwner, key, kind);
  };
}

// Unlike the handlers of soldierCounter, this one refuses only grid owners. The log line comes
// before that check, so refused calls are logged as well.
bool Disable(BuffEffect& e, TRIG_TYPE kind) {
  e.m_tOwner.Log(LogSite::KindDisable, "trig buff effect disable");
  if (kinds::isGrid(&e.m_tOwner)) return false;
  return countCall(e.m_tOwner, Key::DISABLE, kind);
}

// Immunity is counted per group, so overlapping effects can end in any order. Two EFFECT calls for
// group 7 leave a count of 2, the first EXIT leaves 1 and the second erases the entry. A STACK
// call sets the chance but changes no count.
bool BuffImmune(BuffEffect& e, TRIG_TYPE kind) {
  if (kinds::isGrid(&e.m_tOwner)) return false;
  auto& immune = e.m_tOwner.m_tSPCondition.immune;
  if (!immune) immune.emplace();
  // The last call of any immunity sets the chance for every group.
  const kinds::ImmuneParams& params = e.KindParams<kinds::ImmuneParams>();
  immune->prob = params.prob;
  const std::vector<double>& groups = params.groups;
  if (kind == TRIG_TYPE::EFFECT) {
    for (double g : groups) immune->immuneList[g] += 1;
  } else if (kind == TRIG_TYPE::EXIT) {
    for (double g : groups) {
      const auto it = immune->immuneList.find(g);
      // An EXIT for a group without an entry is skipped, so no count goes negative.
      if (it == immune->immuneList.end()) continue;
      it->second -= 1;
      if (it->second <= 0) immune->immuneList.erase(it);
    }
  }
  return true;
}

// A dispel candidate: an effect by record id, or a trigger.
struct Candidate {
  // Exactly one of the two pointers is set, and Dispel tells the cases apart by testing this one.
  // The shared pointers keep a candidate alive after its owner has dropped it.
  std::shared_ptr<BuffEffect> effect;
  std::shared_ptr<BuffTrigger> trigger;
};

// Draws candidates at random without putting them back, until "buffnum" is used up or the list is
// empty. With "buffnum" 2 and three candidates, the first draw is among 3 and the second among 2.
// A fraction counts as one more removal: 2.5 runs through 2.5, 1.5 and 0.5, which makes three.
bool Dispel(BuffEffect& e, TRIG_TYPE kind) {
  BuffOwner& owner = e.m_tOwner;
  if (kinds::isGrid(&owner)) return false;
  if (kind != TRIG_TYPE::EFFECT) return true;
  const kinds::DispelParams& params = e.KindParams<kinds::DispelParams>();
  const std::vector<double>& groups = params.groups;
  // Effects by ascending record id, then triggers by timing and id.
  std::vector<Candidate> list;
  // The list is complete before the first removal, so the owner's maps are not walked while
  // entries leave them. Its order matters too, because a draw is an index into it.
  for (const auto& [id, effect] : owner.m_tBuffs)
    if (kinds::groupIn(effect->Group(), groups)) list.push_back({effect, nullptr});
  for (const auto& [timing, byId] : owner.m_tTriggers)
    for (const auto& [tid, trigger] : byId)
      if (kinds::groupIn(trigger->Group(), groups)) list.push_back({nullptr, trigger});
  double remaining = params.buffnum;
  // The field supplies the random numbers; without one nothing is removed, yet the call still
  // succeeds.
  while (remaining > 0 && !list.empty() && owner.field) {
    const auto i = static_cast<std::size_t>(owner.field->GetRandom().RandomNum(static_cast<double>(list.size())));
    const Candidate picked = list[i];
    if (picked.effect) {
      // A candidate that an earlier removal took away still runs its exit.
      picked.effect->Trig(TRIG_TYPE::EXIT);
      owner.RemoveBuff(picked.effect->TmplId());
    } else {
      // No exit is run from here for a trigger; RemoveTrigger is the whole step.
      owner.RemoveTrigger(*picked.trigger);
    }
    // Taking the picked entry out keeps it from being drawn twice and shrinks the range of the
    // next draw.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    remaining -= 1;
  }
  return true;
}

}  // namespace

// The three counter kinds differ only in the key they count under; note that BLESS counts under
// MAX_DMG.
void registerStateKinds(BuffHandleTable& table) {
  table.Register(BUFFDEFINES::DAZE, soldierCounter(Key::DAZE));
  table.Register(BUFFDEFINES::STOP, soldierCounter(Key::STOP));
  table.Register(BUFFDEFINES::BLESS, soldierCounter(Key::MAX_DMG));
  table.Register(BUFFDEFINES::DISABLE, Disable);
  table.Register(BUFFDEFINES::BUFF_IMMUNE, BuffImmune);
  table.Register(BUFFDEFINES::DISPEL, Dispel);
}

namespace kinds {

// Anything but a table gives an empty list, and entries that are not numbers are dropped. Only the
// array part is read.
std::vector<double> numberList(const core::Value& list) {
  std::vector<double> out;
  if (!list.isTable()) return out;
  for (const core::Value& v : list.asTable().arrayPart())
    if (v.isNumber()) out.push_back(v.asNumber());
  return out;
}

// An effect or trigger without a group matches no list, so Dispel cannot pick it.
bool groupIn(std::optional<double> group, const std::vector<double>& groups) {
  if (!group) return false;
  for (double x : groups)
    if (x == *group) return true;
  return false;
}

// Rounds halves up and then raises the result to at least 1: 2.5 gives 3, while 0.2 and -4 both
// give 1.
double atLeastOne(double x) {
  const double r = std::floor(x + 0.5);
  return r > 1 ? r : 1;
}

}  // namespace kinds
}  // namespace combat
