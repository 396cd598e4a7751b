/*
 * Chooses the units a skill concerns, one function per target kind. Except for Self, a selection
 * first passes checkOwner, which can end it with an empty pick or with none and may switch the
 * owner's status. It then filters one team's stacks in team order and chooses by distance, by
 * losses, by neighbours or by random draws. The result is a TargetPick whose main target is also
 * in its list. RegisterTargetKinds makes the functions reachable by kind number.
 */
#include "app/models/combat/skill/targetselect.hpp"

#include <cstddef>
#include <vector>

#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "app/models/combat/buff/stackunit.hpp"
#include "app/models/combat/skill/skill.hpp"
#include "app/models/combat/skill/targetterms.hpp"

namespace combat::TargetSelect {
namespace {

using namespace targetterms;

// The reach a plague skill gets instead of SKILL_RANGE: the whole field.
constexpr double kPlagueExtraRange = 15;

// Empty ends as a pick without targets and Nothing as no pick at all; gated makes that change and
// is meant for stops only, not for Go.
enum class Gate { Go, Empty, Nothing };

// The owner checks of every kind but SELF. A soldier owner off the grid
// goes DEAD, one not alive DYING; both select nothing.
Gate checkOwner(CombatSkill& skill, bool soldiersOnly) {
  BuffOwner& owner = skill.m_tOwner;
  const bool soldier = owner.m_nType == CombatEnum::SOLDIER;
  if (soldiersOnly && !soldier) return Gate::Empty;
  if (!soldiersOnly && owner.m_nType == CombatEnum::GRID) return Gate::Empty;
  if (!soldier) return Gate::Go;
  StackUnit* stack = asStack(&owner);
  // The tile is checked before the count, so a stack with neither goes DEAD and not DYING. Heroes
  // and weapons have left by now and need no tile.
  if (!stack || !stack->TileCoord()) {
    if (stack) stack->SwitchStatus(static_cast<int>(CombatEnum::UNIT_STATUS::DEAD));
    return Gate::Nothing;
  }
  if (!(owner.Count() > 0)) {
    stack->SwitchStatus(static_cast<int>(CombatEnum::UNIT_STATUS::DYING));
    return Gate::Nothing;
  }
  return Gate::Go;
}

std::optional<TargetPick> gated(Gate gate) {
  if (gate == Gate::Nothing) return std::nullopt;
  return TargetPick{};
}

// The unit must not be null, or the list would hold a null entry; the searches test their choice
// first.
TargetPick single(BuffOwner* unit) { return TargetPick{{unit}, unit}; }

core::Value params(const CombatSkill& skill) {
  return skill.m_tTmpl->target ? skill.m_tTmpl->target->params : core::Value();
}

// Nearest or farthest within reach; the first marked stack decides.
template <class Better>
std::optional<TargetPick> pickByDistance(CombatSkill& skill, Better better) {
  if (const Gate g = checkOwner(skill, true); g != Gate::Go) return gated(g);
  BuffOwner& owner = skill.m_tOwner;
  const double reach = Reach(skill);
  BuffOwner* choice = nullptr;
  double best = 0;
  for (BuffOwner* c : OpposingSide(owner)) {
    if (!Eligible(c)) continue;
    const double d = Distance(owner, *c);
    // A marked stack overrides a better choice found earlier. When it is out of reach the skill
    // gets no target, even with others in reach.
    if (IsMarked(*c, owner, d)) return d <= reach ? single(c) : TargetPick{};
    // The null test is needed because best starts at 0, which no distance could beat as nearest.
    // Equal distances keep the earlier stack: 4, 2, 2 chooses the second.
    if (d <= reach && (!choice || better(d, best))) {
      choice = c;
      best = d;
    }
  }
  return choice ? single(choice) : TargetPick{};
}

// Each pick draws a position among the candidates left; the first pick is
// the main target unless one is set.
void randomPicks(BuffOwner& owner, std::vector<BuffOwner*> candidates, double picks, TargetPick& out) {
  if (!owner.field) return;
  Random& random = owner.field->GetRandom();
  while (!candidates.empty() && picks > 0) {
    const double drawn = random.RandomNum(static_cast<double>(candidates.size()));
    // The fraction is cut off: with 4 candidates a draw of 2.7 takes index 2. A draw equal to the
    // size is brought back to the last index.
    std::size_t k = static_cast<std::size_t>(drawn);
    if (k >= candidates.size()) k = candidates.size() - 1;
    out.targets.push_back(candidates[k]);
    if (!out.main) out.main = candidates[k];
    // Erasing keeps the order of the rest, which decides whom the next draw hits.
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    picks -= 1;
  }
}

// A soldier's enemies within reach; a hero's or weapon's every enemy stack.
std::vector<BuffOwner*> enemyCandidates(CombatSkill& skill, bool withSummons) {
  BuffOwner& owner = skill.m_tOwner;
  const bool soldier = owner.m_nType == CombatEnum::SOLDIER;
  const double reach = soldier ? Reach(skill) : 0;
  std::vector<BuffOwner*> out;
  for (BuffOwner* c : OpposingSide(owner)) {
    if (!Eligible(c) || (soldier && Distance(owner, *c) > reach)) continue;
    // Eligible has already shown that c is a stack, so asStack is not null here.
    if (!withSummons && asStack(c)->IsSummon()) continue;
    out.push_back(c);
  }
  return out;
}

std::optional<TargetPick> randomEnemies(CombatSkill& skill, bool withSummons) {
  if (const Gate g = checkOwner(skill, false); g != Gate::Go) return gated(g);
  TargetPick out;
  randomPicks(skill.m_tOwner, enemyCandidates(skill, withSummons), record::numberOr(params(skill), "enemynum", 1), out);
  return out;
}

}  // namespace

double Reach(const CombatSkill& skill) {
  const BuffOwner& owner = skill.m_tOwner;
  // The record's count is compared with the template id, so it acts as a skill id. With range 3, a
  // match gives a reach of 18; otherwise SKILL_RANGE is added to the 3.
  const double plague = owner.m_tSPCondition.Count(CombatEnum::SP_CONDITION::PLAGUE_DIFFUSE);
  const double extra = plague > 0 && plague == skill.m_tTmpl->id ? kPlagueExtraRange
                                                                 : owner.GetSPParam(CombatEnum::SP_PARAMS::SKILL_RANGE);
  return skill.m_tTmpl->range + extra;
}

std::optional<TargetPick> Self(CombatSkill& skill) { return single(&skill.m_tOwner); }

std::optional<TargetPick> NearestEnemy(CombatSkill& skill) {
  return pickByDistance(skill, [](double d, double best) { return d < best; });
}

std::optional<TargetPick> FarthestEnemy(CombatSkill& skill) {
  return pickByDistance(skill, [](double d, double best) { return d > best; });
}

std::optional<TargetPick> LongRangeEnemy(CombatSkill& skill) {
  if (const Gate g = checkOwner(skill, true); g != Gate::Go) return gated(g);
  BuffOwner& owner = skill.m_tOwner;
  const double reach = Reach(skill);
  BuffOwner* choice = nullptr;
  double best = 0;
  // With reach 3, a plain stack at 2 and a ranged one at 5 give no target. Another ranged stack at
  // 3 is chosen, whatever stands farther off.
  bool rangedOutOfReach = false;
  for (BuffOwner* c : OpposingSide(owner)) {
    if (!Eligible(c)) continue;
    const double d = Distance(owner, *c);
    if (IsMarked(*c, owner, d)) return d <= reach ? single(c) : TargetPick{};
    if (d > reach) {
      rangedOutOfReach = rangedOutOfReach || IsRanged(*c);
      continue;
    }
    if (RangedFirstReplaces(choice, best, *c, d)) {
      choice = c;
      best = d;
    }
  }
  // No plain stack is attacked while a ranged one stands out of reach.
  if (!choice || (!IsRanged(*choice) && rangedOutOfReach)) return TargetPick{};
  return single(choice);
}

std::optional<TargetPick> AdjacentEnemy(CombatSkill& skill) {
  if (const Gate g = checkOwner(skill, false); g != Gate::Go) return gated(g);
  const core::Value p = params(skill);
  const std::optional<double> enemynum = record::number(record::field(p, "enemynum"));
  const std::optional<double> range = record::number(record::field(p, "range"));
  // Both numbers are required here, while the random kinds take 1 for a missing enemynum.
  if (!enemynum || !range) return TargetPick{};
  BuffOwner& owner = skill.m_tOwner;
  std::vector<BuffOwner*> candidates;
  BuffOwner* main = nullptr;
  if (owner.m_nType == CombatEnum::SOLDIER) {
    const double reach = Reach(skill);
    for (BuffOwner* c : OpposingSide(owner)) {
      if (!Eligible(c)) continue;
      const double d = Distance(owner, *c);
      if (d <= reach) candidates.push_back(c);
      if (!IsMarked(*c, owner, d)) continue;
      // A marked stack beyond the bare skill range taunts the skill away.
      if (d > skill.m_tTmpl->range) return TargetPick{};
      // The loop goes on, so of several marked stacks the last one visited becomes the main
      // target.
      main = c;
    }
  } else {
    for (BuffOwner* c : OpposingSide(owner))
      if (Eligible(c)) candidates.push_back(c);
  }
  TargetPick out;
  const auto full = [&] { return static_cast<double>(out.targets.size()) >= *enemynum; };
  if (main) {
    out = single(main);
    for (BuffOwner* c : candidates) {
      if (full()) break;
      if (Distance(*c, *main) <= *range) out.targets.push_back(c);
    }
    return out;
  }
  if (candidates.empty()) return out;
  // The candidate with most close neighbours after it in the list.
  std::size_t winner = 0;
  // Starts below 0 so that a candidate without neighbours can still win. For A, B, C in a row one
  // apart and range 1, A counts B and B counts only C; the tie keeps A, and the targets are A and
  // B if enemynum is at least 2.
  int most = -1;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    int n = 0;
    for (std::size_t j = i + 1; j < candidates.size(); ++j) n += Distance(*candidates[i], *candidates[j]) <= *range;
    if (n > most) {
      most = n;
      winner = i;
    }
  }
  out = single(candidates[winner]);
  for (std::size_t j = winner + 1; j < candidates.size() && !full(); ++j)
    if (Distance(*candidates[winner], *candidates[j]) <= *range) out.targets.push_back(candidates[j]);
  return out;
}

std::optional<TargetPick> RandomEnemy(CombatSkill& skill) { return randomEnemies(skill, true); }

std::optional<TargetPick> SummonEnemy(CombatSkill& skill) { return randomEnemies(skill, false); }

std::optional<TargetPick> RandomFriend(CombatSkill& skill) {
  if (const Gate g = checkOwner(skill, false); g != Gate::Go) return gated(g);
  const core::Value p = params(skill);
  const core::Value types = record::field(p, "soldierType");
  std::vector<BuffOwner*> candidates;
  // Without a soldierType list each eligible stack of the team is a candidate, and the owner is
  // not filtered out.
  for (BuffOwner* c : OwnSide(skill.m_tOwner))
    if (Eligible(c) && (types.isNil() || record::listHas(types, SoldierType(*c)))) candidates.push_back(c);
  TargetPick out;
  randomPicks(skill.m_tOwner, std::move(candidates), record::numberOr(p, "enemynum", 1), out);
  return out;
}

std::optional<TargetPick> RandomSelfandFriends(CombatSkill& skill) {
  if (const Gate g = checkOwner(skill, false); g != Gate::Go) return gated(g);
  BuffOwner& owner = skill.m_tOwner;
  std::vector<BuffOwner*> candidates;
  for (BuffOwner* c : OwnSide(owner))
    if (c != &owner && c->Count() > 0) candidates.push_back(c);
  // The owner is the main target and does not use up a pick: enemynum 2 gives up to three targets.
  TargetPick out = single(&owner);
  randomPicks(owner, std::move(candidates), record::numberOr(params(skill), "enemynum", 1), out);
  return out;
}

std::optional<TargetPick> DeadMaxFriend(CombatSkill& skill) {
  if (const Gate g = checkOwner(skill, false); g != Gate::Go) return gated(g);
  BuffOwner* choice = nullptr;
  double best = 0;
  for (BuffOwner* c : OwnSide(skill.m_tOwner)) {
    if (!Eligible(c)) continue;
    const double losses = c->InitCount() - c->Count();
    // While best is 0 the next eligible stack replaces the choice, so losses of 0, 0, 0 choose the
    // last one. Losses of 30, 30 keep the first.
    if (best == 0 || losses > best) {
      choice = c;
      best = losses;
    }
  }
  return choice ? single(choice) : TargetPick{};
}

void RegisterTargetKinds(SkillKindTables& tables) {
  tables.targets[SELF] = Self;
  tables.targets[NEAREST_ENEMY] = NearestEnemy;
  tables.targets[ADJACENT_ENEMY] = AdjacentEnemy;
  tables.targets[RANDOM_ENEMY] = RandomEnemy;
  tables.targets[RANDOM_FRIEND] = RandomFriend;
  tables.targets[LONGRANGE_ENEMY] = LongRangeEnemy;
  tables.targets[FARTHEST_ENEMY] = FarthestEnemy;
  tables.targets[DEADMAX_FRIEND] = DeadMaxFriend;
  tables.targets[RANDOM_SELFANDFRIENDS] = RandomSelfandFriends;
  tables.targets[SUMMON_ENEMY] = SummonEnemy;
}

}  // namespace combat::TargetSelect
