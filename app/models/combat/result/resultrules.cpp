/*
 * Turns a finished battle's field, teams and reward table into the rows, counts, positions and
 * percentages that a result display shows. LossRows pairs the two armies' teams by place and
 * attaches protection figures, which ChurchSaves can then take for one team. TeamLosses and
 * ChurchSaves both walk eachStack, so they share one definition of a loss: the recorded count
 * minus the soldier's present count. The functions keep no state between calls, except that ExpBar
 * advances by one frame per Step.
 */
#include "app/models/combat/result/resultrules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/models/city/logicglobaldef.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "core/format.hpp"

namespace combatresult {

namespace {

// A value that is not a table gives the fallback, so callers may pass an absent info or reward
// unchecked.
double num(const core::Value& v, const char* key, double fallback = 0) {
  if (!v.isTable()) return fallback;
  return v.asTable().get(key).numberOr(fallback);
}

std::string oneDecimal(double v, const char* unit) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f%s", v, unit);
  return buf;
}

std::string headIcon(const combat::CombatSoldier& s) {
  const core::Value resid = s.tmpl.isTable() ? s.tmpl.asTable().get("resid") : core::Value();
  return "head/" + (resid.isNil() ? std::string() : core::toDisplayText(resid));
}

// Each stack of the team's record with its combat soldier, summoned units
// (beyond the record's stacks) left out.
template <class Fn>
void eachStack(const combat::CombatTeam& team, Fn&& fn) {
  const core::Value stacks = team.info.isTable() ? team.info.asTable().get("soldiers") : core::Value();
  if (!stacks.isTable()) return;
  // The shorter length bounds both lists. The record counts from 1 and m_tSoldiers from 0, hence
  // the i + 1 below.
  const std::size_t n = std::min(stacks.asTable().length(), team.m_tSoldiers.size());
  for (std::size_t i = 0; i < n; ++i) {
    const combat::CombatSoldier& s = *team.m_tSoldiers[i];
    const double lost = num(stacks.asTable().get(static_cast<double>(i + 1)), "count") - s.count;
    if (lost > 0) fn(s, lost);
  }
}

bool ownedBy(const std::shared_ptr<combat::CombatTeam>& team, const core::Value& playerId) {
  if (!team || !team->info.isTable()) return false;
  const core::Value owner = team->info.asTable().get("playerId");
  // A nil owner is refused first, so a team without playerId cannot match a nil player.
  return !owner.isNil() && owner == playerId;
}

}  // namespace

std::string FormatCount(double count) {
  // The million test must come first, since 2500000 also passes the thousand test; it reads
  // "2.5M".
  if (count > 1000000) return oneDecimal(count / 1000000, "M");
  if (count > 1000) return oneDecimal(count / 1000, "K");
  return core::formatNumber(count);
}

// With 105 lost, 300 thousandths and a flat 10: 73.5 rounds down to 73, 63 stay lost and 42 are
// saved. The two results add up to the loss.
ChurchSave ChurchProtect(double lost, double protPercent, double protVal) {
  double still = std::floor(lost * (1000 - protPercent) / 1000);
  still = std::max(0.0, still - protVal);
  return {still, lost - still};
}

std::vector<LossRow> LossRows(const combat::CombatField& field, const core::Value& playerId,
                              const ProtectSource& protectSource) {
  // Stands in for a missing army, so that side adds no teams; static, because the references below
  // must stay bound to a living list.
  static const std::vector<std::shared_ptr<combat::CombatTeam>> none;
  const auto& atk = field.m_tAtkArmy ? field.m_tAtkArmy->m_tTeamList : none;
  const auto& def = field.m_tDefArmy ? field.m_tDefArmy->m_tTeamList : none;
  std::vector<LossRow> rows(std::max(atk.size(), def.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    LossRow& r = rows[i];
    if (i < atk.size()) r.atk = atk[i];
    if (i < def.size()) r.def = def[i];
    // The attacking side is tested first and wins if the player owns both teams; isAttack stays
    // empty if neither is theirs.
    if (r.atk && ownedBy(r.atk, playerId)) {
      r.isAttack = true;
    } else if (r.def && ownedBy(r.def, playerId)) {
      r.isAttack = false;
    }
    // An empty std::function would throw when called, so it is tested too. War battles keep both
    // protection values at 0.
    if (field.m_source != city::LogicGlobalDef::CombatSource_War && protectSource) {
      r.protPercent = protectSource(field.m_source, r.isAttack);
      r.protVal = field.m_protect;
    }
  }
  return rows;
}

std::vector<StackCount> TeamLosses(const combat::CombatTeam& team) {
  std::vector<StackCount> out;
  eachStack(team, [&](const combat::CombatSoldier& s, double lost) { out.push_back({headIcon(s), lost}); });
  return out;
}

std::vector<StackCount> ChurchSaves(const combat::CombatTeam& team, double protPercent, double protVal,
                                    double levelCap) {
  std::vector<StackCount> out;
  eachStack(team, [&](const combat::CombatSoldier& s, double lost) {
    // Leaves out this stack and goes on with the next; a level equal to the cap is still
    // protected.
    if (num(s.info, "level") > levelCap) return;
    // The flat count applies to every stack anew: two stacks losing 10 each with a protVal of 10
    // are both saved whole.
    const double saved = ChurchProtect(lost, protPercent, protVal).saved;
    if (saved > 0) out.push_back({headIcon(s), saved});
  });
  return out;
}

bool IsShownDrop(double type) {
  namespace t = drop::DROP_TYPE;
  const int root = drop::GetRootDropType(type);
  return root == t::Currency || root == t::Item || root == t::HomeSoldier || root == t::TeamSoldier ||
         root == t::PlayerXP;
}

std::vector<drop::Drop> RewardList(const core::Value& reward) {
  std::vector<drop::Drop> out;
  const double playerExp = num(reward, "playerExp");
  if (playerExp > 0) out.push_back({drop::DROP_TYPE::PlayerXP, 0, playerExp});
  const core::Value drops = reward.isTable() ? reward.asTable().get("drops") : core::Value();
  if (drops.isTable()) {
    for (std::size_t i = 1; i <= drops.asTable().length(); ++i) {
      const core::Value d = drops.asTable().get(static_cast<double>(i));
      if (!IsShownDrop(num(d, "type"))) continue;
      out.push_back({num(d, "type"), num(d, "param"), num(d, "amount")});
    }
  }
  // Sorts the finished list, so the experience entry put in first takes part in the ordering as
  // well.
  drop::SortDropList(out);
  return out;
}

// Three teams stand at -149, 0 and 149, two at -74.5 and 74.5.
double HeroCellX(int index, int teams) { return -kHeroCellWidth * (teams - 1) / 2 + kHeroCellWidth * index; }

double DropShowDelay(int index) { return index * 5.0 / 60.0; }

std::optional<double> ExpBar::Target(double exp, std::optional<double> levelMax) {
  // A level whose maximum is 0 counts as one without a table.
  if (!levelMax || *levelMax <= 0) return std::nullopt;
  return exp / *levelMax * 100;
}

std::optional<double> ExpBar::Step() {
  if (!(current_ < target_)) return std::nullopt;
  // A target of 50 grows by 2 a frame, and the minimum keeps the last step from overshooting. The
  // floor of 16 touches the returned value but not current_, so frames 1 to 8 show 16 and the
  // ninth 18. A target of 0 fails the test above at once.
  current_ = std::min(current_ + target_ / 25, target_);
  return std::max(current_, 16.0);
}

}  // namespace combatresult
