#include "app/models/combat/battlelog.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <utility>

#include "app/models/combat/diagnostics.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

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

// The text buffer of a log ended before on this thread, so the next
// battle's log writes without growing its buffer again. Set once the
// thread's spare is gone: logs that outlive it (held by statics, ended after
// the thread's own objects) keep nothing.
thread_local bool tSpareGone = false;
struct SpareText {
  std::string text;
  std::vector<std::size_t> ends;
  ~SpareText() { tSpareGone = true; }
};
// Null once the spare is gone.
SpareText* spareText() {
  if (tSpareGone) return nullptr;
  thread_local SpareText spare;
  return &spare;
}

template <class T>
void appendWhole(std::string& out, T n) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void appendFixed(std::string& out, double v, int precision) {
  // Whole numbers (the frame counters, ids, counts) need no rounding.
  constexpr long long kBelow = 1000000000000000;
  if (const auto whole = core::wholeIn<long long>(v, {-kBelow + 1, kBelow - 1});
      whole && (*whole != 0 || !std::signbit(v))) {
    appendWhole(out, *whole);
    if (precision > 0) {
      out += '.';
      out.append(static_cast<std::size_t>(precision), '0');
    }
    return;
  }
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", precision, v);
  if (n > 0 && static_cast<std::size_t>(n) < sizeof buf)
    out.append(buf, static_cast<std::size_t>(n));
  else
    out += core::strprintf("%.*f", precision, v);
}

// False at the first conversion it does not write; out then holds part of
// the line.
bool appendKnown(std::string& out, const char* fmt, va_list args) {
  for (const char* p = fmt; *p; ++p) {
    const char* run = p;
    while (*p && *p != '%') ++p;
    out.append(run, static_cast<std::size_t>(p - run));
    if (!*p) break;
    ++p;
    int precision = -1;
    if (*p == '.') {
      precision = 0;
      for (++p; *p >= '0' && *p <= '9' && precision < 100; ++p) precision = precision * 10 + (*p - '0');
    }
    switch (*p) {
      case 'd':
        if (precision >= 0) return false;
        appendWhole(out, va_arg(args, int));
        break;
      case 'u':
        if (precision >= 0) return false;
        appendWhole(out, va_arg(args, unsigned));
        break;
      case 'x': {
        if (precision >= 0) return false;
        char digits[16];
        const unsigned n = va_arg(args, unsigned);
        out.append(digits, std::to_chars(digits, digits + sizeof digits, n, 16).ptr);
        break;
      }
      case 's': {
        if (precision >= 0) return false;
        const char* text = va_arg(args, const char*);
        out += text ? text : "(null)";
        break;
      }
      case 'f': appendFixed(out, va_arg(args, double), precision < 0 ? 6 : precision); break;
      case '%':
        if (precision >= 0) return false;
        out += '%';
        break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

void appendFormat(std::string& out, const char* fmt, va_list args) {
  const std::size_t start = out.size();
  va_list copy;
  va_copy(copy, args);
  const bool known = appendKnown(out, fmt, copy);
  va_end(copy);
  if (known) return;
  out.resize(start);
  out += core::vstrprintf(fmt, args);
}

std::string_view defaultSiteText(LogSite site) { return kSiteTexts.at(static_cast<std::size_t>(site)); }

BattleLog::BattleLog(bool gather) : m_gathering(gather) { m_siteTexts.assign(kSiteTexts.begin(), kSiteTexts.end()); }

BattleLog::~BattleLog() {
  // The larger buffer is kept for the next log.
  if (SpareText* spare = spareText(); spare && m_text.capacity() > spare->text.capacity()) {
    spare->text.swap(m_text);
    spare->ends.swap(m_ends);
  }
}

void BattleLog::write(LogSite site, const char* fmt, ...) {
  if (!m_gathering) return;
  va_list args;
  va_start(args, fmt);
  vwrite(site, fmt, args);
  va_end(args);
}

void BattleLog::vwrite(LogSite site, const char* fmt, va_list args) {
  if (!m_gathering) return;
  startLine(site, 96);
  appendFormat(m_text, fmt, args);
  endLine();
}

void BattleLog::writeText(LogSite site, std::string_view text) {
  if (!m_gathering) return;
  startLine(site, text.size());
  m_text += text;
  endLine();
}

void BattleLog::startLine(LogSite site, std::size_t textSize) {
  if (m_text.capacity() == 0)
    if (SpareText* spare = spareText()) {
      m_text.swap(spare->text);
      m_ends.swap(spare->ends);
      m_text.clear();
      m_ends.clear();
    }
  const std::string& location = siteText(site);
  m_text.reserve(m_text.size() + location.size() + 3 + textSize);
  m_text += '[';
  m_text += location;
  m_text += ']';
}

void BattleLog::endLine() {
  m_ends.push_back(m_text.size());
  if (m_editorEcho) printInfo("fight log:%s", std::string(line(m_ends.size() - 1)).c_str());
  m_text += '\n';
}

std::string_view BattleLog::line(std::size_t i) const noexcept {
  const std::size_t start = i == 0 ? 0 : m_ends[i - 1] + 1;
  return std::string_view(m_text).substr(start, m_ends[i] - start);
}

const std::vector<std::string>& BattleLog::lines() const {
  if (m_lines.size() > m_ends.size()) m_lines.clear();
  m_lines.reserve(m_ends.size());
  for (std::size_t i = m_lines.size(); i < m_ends.size(); ++i) m_lines.emplace_back(line(i));
  return m_lines;
}

void BattleLog::dropLines() {
  m_lines.clear();
  m_ends.clear();
  m_text.clear();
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
  dropLines();
}

void BattleLog::ResetLog() {
  if (!m_gathering) return;
  for (std::size_t i = 0; i < m_ends.size(); ++i) printInfo(" reset log %s", std::string(line(i)).c_str());
  dropLines();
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
