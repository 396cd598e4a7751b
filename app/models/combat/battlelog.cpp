#include "app/models/combat/battlelog.hpp"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <set>
#include <utility>

#include "app/models/combat/diagnostics.hpp"
#include "core/format.hpp"
#include "core/table.hpp"

namespace combat {
namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(LogSite::Count)> kSiteTexts = {
    "combat/random:RandomNum",
    "combat/battlelog:CombatDump",
    "combat/field/combatfield:StartCombat:seed",
    "combat/field/combatfield:StartCombat:heroattr",
    "combat/field/combatfield:StartCombat:atkherobuff",
    "combat/field/combatfield:StartCombat:defherobuff",
    "combat/field/combatfield:StartCombat:soldier",
    "combat/field/combatfield:StartCombat:soldierattr",
    "combat/field/combatfield:StartCombat:mapstack",
    "combat/field/combatfield:StartCombat:mapempty",
    "combat/field/combatfield:Update:frame",
    "combat/field/combatteam:Reset:index",
    "combat/field/combatteam:Reset:checkinitpos",
    "combat/field/combatteam:Reset:checkpos",
    "combat/field/combatteam:Reset:aftercheck",
    "combat/field/combatteam:Reset:initposerror",
    "combat/field/combatteam:Reset:settile",
    "combat/field/combatteam:Reset:duplicate",
    "combat/field/combatteam:ChangeSoldierInitPos",
    "combat/field/combatsoldier:Reset:defence",
    "combat/field/combatsoldier:Reset:herodefence",
    "combat/field/combatsoldier:Reset:combatdefence",
    "combat/field/combatsoldier:OnMoveComplete",
    "combat/field/combatsoldier:TryMove",
    "combat/field/combatsoldier:SwitchStatus",
    "combat/field/combatsoldier:FindSkillToUse",
    "combat/field/combatsoldier:FindEnterSkillToUse",
    "combat/field/combatsoldier:ApplyDamage",
    "combat/field/combathero:UseSkill",
    "combat/field/combatweapon:UseSkill",
    "combat/buffowner:CheckTrigger",
    "combat/buffowner:RemoveTrigger",
    "combat/bufftrigger:Create",
    "combat/bufftrigger:Create:missing",
    "combat/bufftrigger:CheckTrigger",
    "combat/bufftrigger:CheckTrigger:createBuff",
    "combat/buffeffect:Create",
    "combat/buffeffect:Create:missing",
    "combat/buffeffect:Create:immune",
    "combat/buffeffect:Create:new",
    "combat/buffeffect:Create:ownertype",
    "combat/buffeffect:Create:stack",
    "combat/buffeffect:Trig",
    "combat/buffeffect:Trig:succeed",
    "combat/skill:Create",
    "combat/skill:Create:success",
    "combat/skill:Hit",
    "combat/skill:Hit:noTarget",
    "combat/skill:Hit:targetAmount",
    "combat/skill:RealHit:projectile",
    "combat/skill:RealHit:userBuff",
    "combat/skill:RealHit:buff",
    "combat/buffhandle:Collide",
    "combat/buffhandle:DefenceShield:pursuit",
    "combat/buffhandle:DefenceShield:condition",
    "combat/buffhandle:DefenceShield:create",
    "combat/buffhandle:Summon:checkpos",
    "combat/buff/statekinds:Disable",
    "combat/buff/attackkinds:SPConditionBuff",
    "combat/buff/attackkinds:SPConditionBuff:added",
    "combat/buff/attackkinds:Critical",
    "combat/buff/attackkinds:Counter",
    "combat/buff/attackkinds:Streak",
    "combat/buff/attackkinds:Jump",
    "combat/buff/attrkinds:Trigger",
    "combat/buff/attrkinds:Trigger:create",
    "combat/buff/damagekinds:NormalDamage",
    "combat/buff/damagekinds:NormalDamage:accuracy",
    "combat/buff/damagekinds:NormalDamage:count",
    "combat/buff/damagekinds:NormalDamage:infocount",
    "combat/buff/damagekinds:NormalDamage:minmax",
    "combat/buff/damagekinds:NormalDamage:atkdef",
    "combat/buff/damagekinds:NormalDamage:base",
    "combat/buff/damagekinds:NormalDamage:add",
    "combat/buff/damagekinds:NormalDamage:multiply",
    "combat/buff/damagekinds:NormalDamage:criticalpercent",
    "combat/buff/damagekinds:NormalDamage:precritical",
    "combat/buff/damagekinds:NormalDamage:critical",
    "combat/buff/damagekinds:NormalDamage:final",
    "combat/buff/damagekinds:CounterAttack",
    "combat/buff/damagekinds:MagicDamage",
    "combat/buff/damagekinds:MagicDamage:magic",
    "combat/buff/damagekinds:MagicDamage:base",
    "combat/buff/damagekinds:MagicDamage:add",
    "combat/buff/damagekinds:MagicDamage:multiply",
    "combat/buff/damagekinds:MagicDamage:criticalpercent",
    "combat/buff/damagekinds:MagicDamage:critical",
    "combat/buff/damagekinds:MagicDamage:final",
    "combat/buff/damagekinds:MagicHeal",
    "combat/buff/damagekinds:MagicHeal:magic",
    "combat/buff/damagekinds:MagicHeal:base",
    "combat/buff/damagekinds:MagicHeal:final",
    "combat/skillusage:Normal",
    "combat/skillusage:Weapon:soldier",
    "combat/skillusage:Weapon",
    "combat/buffhandle:ChangeSkillCold",
    "combat/buffhandle:ChangeSkillCold:type",
    "combat/buffhandle:Shackles",
    "combat/buffhandle:Pursuit",
};

std::string keyText(const core::Value& key) {
  if (key.isText()) return std::string(key.asText());
  return core::toDisplayText(key);
}

std::string nameOf(const core::Value& key) {
  if (key.isNil()) return "<var>";
  if (key.isText()) return "\"" + std::string(key.asText()) + "\"";
  return core::toDisplayText(key);
}

std::string valueText(const core::Value& v) {
  if (v.isText()) return "\"" + std::string(v.asText()) + "\"";
  if (v.isBool()) return v.asBool() ? "true" : "false";
  return core::toDisplayText(v);
}

bool keyBefore(const core::Value& a, const core::Value& b) {
  if (a.isNumber() && b.isNumber()) return a.asNumber() < b.asNumber();
  return keyText(a) < keyText(b);
}

struct Dumper {
  double depth;
  std::vector<std::string>& out;
  // Membership only; never iterated.
  std::set<const void*> written;

  void item(const std::string& indent, const std::string& name, std::size_t fill, const core::Value& value, int level) {
    const std::string padded = name + std::string(fill > name.size() ? fill - name.size() : 0, ' ');
    if (!value.isTable()) {
      out.push_back(indent + padded + " = " + valueText(value));
      return;
    }
    if (written.count(value.identity())) {
      out.push_back(indent + padded + " = *REF*");
      return;
    }
    written.insert(value.identity());
    if (level > depth) {
      out.push_back(indent + name + " = *MAX NESTING*");
      return;
    }
    out.push_back(indent + name + " = {");
    std::vector<std::pair<core::Value, core::Value>> items;
    value.asTable().forEach([&](const core::Value& k, const core::Value& v) { items.emplace_back(k, v); });
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return keyBefore(a.first, b.first); });
    std::size_t longest = 0;
    for (const auto& [k, v] : items) longest = std::max(longest, nameOf(k).size());
    const std::string inner = indent + "    ";
    for (const auto& [k, v] : items) item(inner, nameOf(k), longest, v, level + 1);
    out.push_back(indent + "}");
  }
};

}  // namespace

std::string_view defaultSiteText(LogSite site) { return kSiteTexts.at(static_cast<std::size_t>(site)); }

BattleLog::BattleLog(bool gather) : m_gathering(gather) { m_siteTexts.assign(kSiteTexts.begin(), kSiteTexts.end()); }

void BattleLog::write(LogSite site, const char* fmt, ...) {
  if (!m_gathering) return;
  va_list args;
  va_start(args, fmt);
  std::string text = core::vstrprintf(fmt, args);
  va_end(args);
  writeText(site, text);
}

void BattleLog::writeText(LogSite site, std::string_view text) {
  if (!m_gathering) return;
  const std::string& location = siteText(site);
  if (m_editorEcho) printInfo("fight log:[%s]%.*s", location.c_str(), static_cast<int>(text.size()), text.data());
  std::string line;
  line.reserve(location.size() + text.size() + 2);
  line += '[';
  line += location;
  line += ']';
  line += text;
  m_gatherInfo.push_back(std::move(line));
}

void BattleLog::CombatDump(const core::Value& record, const core::Value& title, const core::Value& depth,
                           std::string_view origin) {
  if (!m_gathering) return;
  if (!m_debugLevel || *m_debugLevel < 2) return;
  std::string entry = "dump from: ";
  entry += origin;
  for (const std::string& line : dumpLines(record, title, depth)) {
    entry += '\n';
    entry += line;
  }
  // Taken literally: a percent sign in a dumped text is not a conversion.
  writeText(LogSite::CombatDump, entry);
}

void BattleLog::ResetLogFunc(bool gather) {
  m_gathering = gather;
  m_gatherInfo.clear();
}

void BattleLog::ResetLog() {
  if (!m_gathering) return;
  for (const std::string& line : m_gatherInfo) printInfo(" reset log %s", line.c_str());
  m_gatherInfo.clear();
}

void BattleLog::setSiteText(LogSite site, std::string text) {
  m_siteTexts.at(static_cast<std::size_t>(site)) = std::move(text);
}

const std::string& BattleLog::siteText(LogSite site) const { return m_siteTexts.at(static_cast<std::size_t>(site)); }

std::vector<std::string> dumpLines(const core::Value& record, const core::Value& title, const core::Value& depth) {
  std::vector<std::string> out;
  Dumper dumper{depth.isNumber() ? depth.asNumber() : 3.0, out, {}};
  dumper.item("- ", nameOf(title), 0, record, 1);
  return out;
}

std::string_view withoutLocation(std::string_view line) {
  if (line.empty() || line.front() != '[') return line;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return line;
  return line.substr(close + 1);
}

std::optional<std::size_t> firstDifference(const std::vector<std::string>& ours, const std::vector<std::string>& theirs,
                                           LocationMode mode) {
  const std::size_t common = std::min(ours.size(), theirs.size());
  for (std::size_t i = 0; i < common; ++i) {
    const bool same =
        mode == LocationMode::Ignore ? withoutLocation(ours[i]) == withoutLocation(theirs[i]) : ours[i] == theirs[i];
    if (!same) return i;
  }
  if (ours.size() != theirs.size()) return common;
  return std::nullopt;
}

}  // namespace combat
