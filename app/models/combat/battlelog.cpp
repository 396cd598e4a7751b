/*
 * Gathers a battle's log as one growing text with the end offset of each entry, and compares two
 * such logs line by line. The write functions put a site's bracketed prefix and the message into
 * the buffer through startLine and endLine; line and lines cut the entries out again. CombatDump
 * and dumpLines share Dumper, which prints nested tables with sorted keys so that equal records
 * give equal text. Formatting takes a fast path for the common conversions and falls back to
 * printf's for the rest. Buffers pass from an ended log to the next one on the same thread through
 * a thread-local spare.
 */
#include "app/models/combat/battlelog.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>
#include <utility>

#include "app/models/combat/diagnostics.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

// Every site's default location as it opens a line, in brackets.
constexpr std::array<std::string_view, static_cast<std::size_t>(LogSite::Count)> kSitePrefixes = {
    kRandomNumPrefix,
    "[combat/battlelog:CombatDump]",
    "[combat/field/combatfield:StartCombat:seed]",
    "[combat/field/combatfield:StartCombat:heroattr]",
    "[combat/field/combatfield:StartCombat:atkherobuff]",
    "[combat/field/combatfield:StartCombat:defherobuff]",
    "[combat/field/combatfield:StartCombat:soldier]",
    "[combat/field/combatfield:StartCombat:soldierattr]",
    "[combat/field/combatfield:StartCombat:mapstack]",
    "[combat/field/combatfield:StartCombat:mapempty]",
    "[combat/field/combatfield:Update:frame]",
    "[combat/field/combatteam:Reset:index]",
    "[combat/field/combatteam:Reset:checkinitpos]",
    "[combat/field/combatteam:Reset:checkpos]",
    "[combat/field/combatteam:Reset:aftercheck]",
    "[combat/field/combatteam:Reset:initposerror]",
    "[combat/field/combatteam:Reset:settile]",
    "[combat/field/combatteam:Reset:duplicate]",
    "[combat/field/combatteam:ChangeSoldierInitPos]",
    "[combat/field/combatsoldier:Reset:defence]",
    "[combat/field/combatsoldier:Reset:herodefence]",
    "[combat/field/combatsoldier:Reset:combatdefence]",
    "[combat/field/combatsoldier:OnMoveComplete]",
    "[combat/field/combatsoldier:TryMove]",
    "[combat/field/combatsoldier:SwitchStatus]",
    "[combat/field/combatsoldier:FindSkillToUse]",
    "[combat/field/combatsoldier:FindEnterSkillToUse]",
    "[combat/field/combatsoldier:ApplyDamage]",
    "[combat/field/combathero:UseSkill]",
    "[combat/field/combatweapon:UseSkill]",
    "[combat/buffowner:CheckTrigger]",
    "[combat/buffowner:RemoveTrigger]",
    "[combat/bufftrigger:Create]",
    "[combat/bufftrigger:Create:missing]",
    "[combat/bufftrigger:CheckTrigger]",
    "[combat/bufftrigger:CheckTrigger:createBuff]",
    "[combat/buffeffect:Create]",
    "[combat/buffeffect:Create:missing]",
    "[combat/buffeffect:Create:immune]",
    "[combat/buffeffect:Create:new]",
    "[combat/buffeffect:Create:ownertype]",
    "[combat/buffeffect:Create:stack]",
    "[combat/buffeffect:Trig]",
    "[combat/buffeffect:Trig:succeed]",
    "[combat/skill:Create]",
    "[combat/skill:Create:success]",
    "[combat/skill:Hit]",
    "[combat/skill:Hit:noTarget]",
    "[combat/skill:Hit:targetAmount]",
    "[combat/skill:RealHit:projectile]",
    "[combat/skill:RealHit:userBuff]",
    "[combat/skill:RealHit:buff]",
    "[combat/buffhandle:Collide]",
    "[combat/buffhandle:DefenceShield:pursuit]",
    "[combat/buffhandle:DefenceShield:condition]",
    "[combat/buffhandle:DefenceShield:create]",
    "[combat/buffhandle:Summon:checkpos]",
    "[combat/buff/statekinds:Disable]",
    "[combat/buff/attackkinds:SPConditionBuff]",
    "[combat/buff/attackkinds:SPConditionBuff:added]",
    "[combat/buff/attackkinds:Critical]",
    "[combat/buff/attackkinds:Counter]",
    "[combat/buff/attackkinds:Streak]",
    "[combat/buff/attackkinds:Jump]",
    "[combat/buff/attrkinds:Trigger]",
    "[combat/buff/attrkinds:Trigger:create]",
    "[combat/buff/damagekinds:NormalDamage]",
    "[combat/buff/damagekinds:NormalDamage:accuracy]",
    "[combat/buff/damagekinds:NormalDamage:count]",
    "[combat/buff/damagekinds:NormalDamage:infocount]",
    "[combat/buff/damagekinds:NormalDamage:minmax]",
    "[combat/buff/damagekinds:NormalDamage:atkdef]",
    "[combat/buff/damagekinds:NormalDamage:base]",
    "[combat/buff/damagekinds:NormalDamage:add]",
    "[combat/buff/damagekinds:NormalDamage:multiply]",
    "[combat/buff/damagekinds:NormalDamage:criticalpercent]",
    "[combat/buff/damagekinds:NormalDamage:precritical]",
    "[combat/buff/damagekinds:NormalDamage:critical]",
    "[combat/buff/damagekinds:NormalDamage:final]",
    "[combat/buff/damagekinds:CounterAttack]",
    "[combat/buff/damagekinds:MagicDamage]",
    "[combat/buff/damagekinds:MagicDamage:magic]",
    "[combat/buff/damagekinds:MagicDamage:base]",
    "[combat/buff/damagekinds:MagicDamage:add]",
    "[combat/buff/damagekinds:MagicDamage:multiply]",
    "[combat/buff/damagekinds:MagicDamage:criticalpercent]",
    "[combat/buff/damagekinds:MagicDamage:critical]",
    "[combat/buff/damagekinds:MagicDamage:final]",
    "[combat/buff/damagekinds:MagicHeal]",
    "[combat/buff/damagekinds:MagicHeal:magic]",
    "[combat/buff/damagekinds:MagicHeal:base]",
    "[combat/buff/damagekinds:MagicHeal:final]",
    "[combat/skillusage:Normal]",
    "[combat/skillusage:Weapon:soldier]",
    "[combat/skillusage:Weapon]",
    "[combat/buffhandle:ChangeSkillCold]",
    "[combat/buffhandle:ChangeSkillCold:type]",
    "[combat/buffhandle:Shackles]",
    "[combat/buffhandle:Pursuit]",
};

// The name a dump gives a key or title, and its length.
void appendName(std::string& out, const core::Value& key) {
  if (key.isNil()) {
    out += "<var>";
  } else if (key.isText()) {
    out += '"';
    out += key.asText();
    out += '"';
  } else if (key.isNumber()) {
    core::appendNumber(out, key.asNumber());
  } else {
    out += core::toDisplayText(key);
  }
}
// Has to agree with appendName character for character, since the padding of a dumped table is
// worked out from it: 5 for "<var>", and two quotes on top of a text's own length.
std::size_t nameLength(const core::Value& key) {
  if (key.isNil()) return 5;
  if (key.isText()) return key.asText().size() + 2;
  if (key.isNumber()) {
    char digits[core::kNumberRoom];
    return static_cast<std::size_t>(core::writeNumber(digits, key.asNumber()) - digits);
  }
  return core::toDisplayText(key).size();
}

void appendValue(std::string& out, const core::Value& v) {
  if (v.isText()) {
    out += '"';
    out += v.asText();
    out += '"';
  } else if (v.isBool()) {
    out += v.asBool() ? "true" : "false";
  } else if (v.isNumber()) {
    core::appendNumber(out, v.asNumber());
  } else {
    out += core::toDisplayText(v);
  }
}

// One entry of a dumped table: numbers sort by value, other pairs by their
// texts (a number's display text, when it meets a text key).
struct DumpEntry {
  core::Value key, value;
  // Filled in just for tables with at least one key that is not a number; among numbers alone
  // keyBefore compares the values and does not read it.
  std::string display;  // a key's text when it is not a text itself
  std::size_t nameLength = 0;
  std::string_view sortText() const { return key.isText() ? key.asText() : std::string_view(display); }
};

bool keyBefore(const DumpEntry& a, const DumpEntry& b) {
  if (a.key.isNumber() && b.key.isNumber()) return a.key.asNumber() < b.key.asNumber();
  return a.sortText() < b.sortText();
}

// Writes a record's lines into text, each after a line end; starts, when
// given, gets where each line begins.
struct Dumper {
  double depth;
  std::string& text;
  // dumpLines passes a vector here to split the text later; CombatDump passes null because its
  // dump is a single entry.
  std::vector<std::size_t>* starts = nullptr;
  // Membership only; never iterated.
  std::set<const void*> written;

  void lineStart(int level) {
    text += '\n';
    // Taken after the line end and before the dash, so it points at the line's first visible
    // character.
    if (starts) starts->push_back(text.size());
    text += "- ";
    // Levels count from 1, which gets no indent; a level of 0 would wrap around to a huge size.
    text.append(4 * static_cast<std::size_t>(level - 1), ' ');
  }

  // Pads the name to fill characters so that the equals signs of one table line up; a fill of 0
  // means no padding.
  void head(int level, const core::Value& name, std::size_t fill) {
    lineStart(level);
    const std::size_t before = text.size();
    appendName(text, name);
    const std::size_t wrote = text.size() - before;
    if (fill > wrote) text.append(fill - wrote, ' ');
  }

  // Prints one value and calls itself for a table's entries one level deeper. The order of the
  // checks matters: plain values first, then tables already met, then the depth limit.
  void item(int level, const core::Value& name, std::size_t fill, const core::Value& value) {
    if (!value.isTable()) {
      head(level, name, fill);
      text += " = ";
      appendValue(text, value);
      return;
    }
    // Entries are not removed again, so a table that appears twice side by side is printed once
    // and then as *REF*, just like one that contains itself. A table cut off by the depth limit
    // also counts as met.
    if (!written.insert(value.identity()).second) {
      head(level, name, fill);
      text += " = *REF*";
      return;
    }
    // The outermost table is level 1: with a depth of 3, tables on levels 1 to 3 are opened and
    // one on level 4 is cut off.
    if (level > depth) {
      head(level, name, 0);
      text += " = *MAX NESTING*";
      return;
    }
    head(level, name, 0);
    text += " = {";
    std::vector<DumpEntry> items;
    items.reserve(value.asTable().size());
    bool mixed = false;
    value.asTable().forEach([&](const core::Value& k, const core::Value& v) {
      items.push_back({k, v, {}, nameLength(k)});
      // One key that is not a number is enough to make keyBefore compare texts.
      mixed = mixed || !k.isNumber();
    });
    if (mixed)
      for (DumpEntry& e : items)
        if (!e.key.isText()) e.display = core::toDisplayText(e.key);
    // A table's own iteration order is not used for output: sorting makes two dumps of equal
    // content comparable.
    std::stable_sort(items.begin(), items.end(), keyBefore);
    std::size_t longest = 0;
    for (const DumpEntry& e : items) longest = std::max(longest, e.nameLength);
    for (const DumpEntry& e : items) item(level + 1, e.key, longest, e.value);
    lineStart(level);
    text += '}';
  }
};

// The text buffer of a log ended before on this thread, so the next
// battle's log writes without growing its buffer again. Set once the
// thread's spare is gone: logs that outlive it (held by statics, ended after
// the thread's own objects) keep nothing.
thread_local bool tSpareGone = false;
// The destructor raises the flag as the thread winds down, which is how later callers learn that
// the buffers no longer exist.
struct SpareText {
  std::string text;
  std::vector<std::size_t> ends;
  ~SpareText() { tSpareGone = true; }
};
// Null once the spare is gone.
SpareText* spareText() {
  // Checked before the thread_local below is touched, because using that object after its
  // destruction is undefined. The flag is a plain bool without a destructor and can still be read
  // then.
  if (tSpareGone) return nullptr;
  thread_local SpareText spare;
  return &spare;
}

template <class T>
void appendWhole(std::string& out, T n) {
  // Enough for a sign and the 20 digits of a 64-bit number.
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// Tries three ways in turn: whole numbers by hand, other finite values through to_chars, and the
// rest through printf. A value of 3 with precision 2 takes the first and gives "3.00".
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
  // printf's digits for this precision, without its cost.
  if (std::isfinite(v))
    if (const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
        r.ec == std::errc()) {
      out.append(buf, r.ptr);
      return;
    }
  // Reached by infinities and NaN, which then get printf's spelling, and by results too long for
  // the buffer.
  const int n = std::snprintf(buf, sizeof buf, "%.*f", precision, v);
  // snprintf returns the length it would have needed, so a value of the buffer's size or more
  // means the text was cut and has to be formatted again with room to grow.
  if (n > 0 && static_cast<std::size_t>(n) < sizeof buf)
    out.append(buf, static_cast<std::size_t>(n));
  else
    out += core::strprintf("%.*f", precision, v);
}

// False at the first conversion it does not write; out then holds part of
// the line.
bool appendKnown(std::string& out, const char* fmt, va_list args) {
  for (const char* p = fmt; *p; ++p) {
    const char* conversion = std::strchr(p, '%');
    if (!conversion) {
      out += p;
      break;
    }
    out.append(p, static_cast<std::size_t>(conversion - p));
    p = conversion + 1;
    int precision = -1;
    // A dot without digits means precision 0, as in printf. The loop stops once the value reaches
    // 100, so "%.1000f" leaves a digit behind, which the switch refuses.
    if (*p == '.') {
      precision = 0;
      for (++p; *p >= '0' && *p <= '9' && precision < 100; ++p) precision = precision * 10 + (*p - '0');
    }
    // An argument is taken from the list only after its conversion is recognised, with the type
    // printf would read. Flags, widths and length modifiers such as "%5d" or "%lld" end in the
    // default case.
    switch (*p) {
      case 'd':
        // For whole numbers a precision means a minimum digit count, which is left to the
        // fallback.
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
      // Also catches a lone percent sign at the end of the format, so the loop does not step past
      // the terminating zero.
      default: return false;
    }
  }
  return true;
}

}  // namespace

// Appends to out, leaving what it already held in place. The first attempt consumes a copy of the
// arguments, so that the fallback can still read them from the beginning.
void appendFormat(std::string& out, const char* fmt, va_list args) {
  const std::size_t start = out.size();
  va_list copy;
  va_copy(copy, args);
  const bool known = appendKnown(out, fmt, copy);
  va_end(copy);
  if (known) return;
  // Takes back the part of the line the first attempt wrote before it gave up.
  out.resize(start);
  out += core::vstrprintf(fmt, args);
}

std::string_view defaultSiteText(LogSite site) {
  const std::string_view prefix = kSitePrefixes.at(static_cast<std::size_t>(site));
  // Cuts off the brackets that surround a prefix in the table.
  return prefix.substr(1, prefix.size() - 2);
}

BattleLog::BattleLog(bool gather) : m_gathering(gather) {}

BattleLog::~BattleLog() {
  // The larger buffer is kept for the next log.
  if (SpareText* spare = spareText(); spare && m_text.capacity() > spare->text.capacity()) {
    // Text and offsets move together, so both grown buffers are there for takeSpare. Their old
    // contents stay until then.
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
  // The 96 is just a reserve for the message; a longer one still fits because the string grows.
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

// Takes a line that already carries its location, so no prefix is added.
void BattleLog::writeLine(std::string_view whole) {
  if (!m_gathering) return;
  // This path does not go through startLine, so it has to fetch the spare itself.
  if (m_ends.empty()) takeSpare();
  // endLine adds a line end of its own; keeping this one would leave an extra break in the entry.
  if (whole.ends_with('\n')) whole.remove_suffix(1);
  m_text += whole;
  endLine();
}

// Clears the text, so callers ask for it only while the log has no entries. The swap is skipped
// when the log's own buffer is at least as large.
void BattleLog::takeSpare() {
  if (SpareText* spare = spareText(); spare && spare->text.capacity() > m_text.capacity()) {
    m_text.swap(spare->text);
    m_ends.swap(spare->ends);
    m_text.clear();
    m_ends.clear();
  }
}

void BattleLog::startLine(LogSite site, std::size_t textSize) {
  if (m_ends.empty()) takeSpare();
  const std::string_view prefix = sitePrefix(site);
  // The extra 1 is for the line end that endLine adds.
  m_text.reserve(m_text.size() + prefix.size() + 1 + textSize);
  m_text += prefix;
}

std::string_view BattleLog::sitePrefix(LogSite site) const {
  const auto i = static_cast<std::size_t>(site);
  // An empty string stands for a site without its own prefix. A text set as empty is still told
  // apart, because setSiteText stores it as "[]".
  if (i < m_ownPrefixes.size() && !m_ownPrefixes[i].empty()) return m_ownPrefixes[i];
  return kSitePrefixes.at(i);
}

// Stores the offset before the line end is added. Entries "ab" and "cde" give the text "ab\ncde\n"
// with ends 2 and 6, so line(1) starts at 2 + 1 and is 3 long.
void BattleLog::endLine() {
  m_ends.push_back(m_text.size());
  // Has to follow the push_back, since line() finds the entry through m_ends.
  if (m_editorEcho) printInfo("fight log:%s", std::string(line(m_ends.size() - 1)).c_str());
  m_text += '\n';
}

// i has to be below the number of entries; it is not checked. The view points into m_text and is
// lost when the log is next written to or dropped.
std::string_view BattleLog::line(std::size_t i) const noexcept {
  const std::size_t start = i == 0 ? 0 : m_ends[i - 1] + 1;
  return std::string_view(m_text).substr(start, m_ends[i] - start);
}

// Copies just the entries added since the last call, so repeated calls on a growing log stay
// cheap. The reference shows later entries only after another call.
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

// Writes nothing unless a debug level of 2 or more is set. A depth that is not a number counts as
// 3.
void BattleLog::CombatDump(const core::Value& record, const core::Value& title, const core::Value& depth,
                           std::string_view origin) {
  if (!m_gathering) return;
  if (!m_debugLevel || *m_debugLevel < 2) return;
  // Written in place as one entry, its lines joined by line ends; a dump
  // that fails leaves no part of it.
  const std::size_t start = m_text.size();
  startLine(LogSite::CombatDump, 256);
  m_text += "dump from: ";
  m_text += origin;
  try {
    Dumper{depth.isNumber() ? depth.asNumber() : 3.0, m_text, nullptr, {}}.item(1, title, 0, record);
  } catch (...) {
    // Without an endLine no offset was stored, so cutting the text back restores the log to the
    // entries it had.
    m_text.resize(start);
    throw;
  }
  endLine();
}

// Switches gathering on or off and drops the entries in both cases, without printing them.
void BattleLog::ResetLogFunc(bool gather) {
  m_gathering = gather;
  dropLines();
}

// Prints the gathered entries before dropping them; a log that is not gathering keeps what it
// holds.
void BattleLog::ResetLog() {
  if (!m_gathering) return;
  for (std::size_t i = 0; i < m_ends.size(); ++i) {
    const std::string_view text = line(i);
    // The length is passed along because a view into the buffer is not ended by a zero at the
    // entry's end.
    printInfo(" reset log %.*s", static_cast<int>(text.size()), text.data());
  }
  dropLines();
}

void BattleLog::setSiteText(LogSite site, std::string_view text) {
  const auto i = static_cast<std::size_t>(site);
  (void)kSitePrefixes.at(i);  // a site out of range throws as before
  // The table of own prefixes is made at the first change, so a log that keeps the defaults does
  // not carry one.
  if (m_ownPrefixes.empty()) m_ownPrefixes.resize(kSitePrefixes.size());
  std::string& prefix = m_ownPrefixes[i];
  prefix.assign(1, '[');
  prefix += text;
  prefix += ']';
}

std::string_view BattleLog::siteText(LogSite site) const {
  const std::string_view prefix = sitePrefix(site);
  return prefix.substr(1, prefix.size() - 2);
}

// Unlike CombatDump this needs no log and returns one string for each line, without the line ends.
std::vector<std::string> dumpLines(const core::Value& record, const core::Value& title, const core::Value& depth) {
  std::string text;
  std::vector<std::size_t> starts;
  Dumper{depth.isNumber() ? depth.asNumber() : 3.0, text, &starts, {}}.item(1, title, 0, record);
  std::vector<std::string> out;
  out.reserve(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // The next line starts just behind a line end, so 1 less leaves that character out; the last
    // line runs to the end of the text.
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : text.size();
    out.emplace_back(text, starts[i], end - starts[i]);
  }
  return out;
}

// "[a:b]text" gives "text"; a line without an opening bracket in front, or without a closing one,
// comes back whole. The result is a view into the line passed in.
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
  // When one log is the beginning of the other, the first extra line is the difference: 3 lines
  // against 5 with the same first three give 3.
  if (ours.size() != theirs.size()) return common;
  return std::nullopt;
}

}  // namespace combat
