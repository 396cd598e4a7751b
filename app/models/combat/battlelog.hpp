#pragma once
// The battle log of one field: lines gathered while a round runs, compared
// with the server's line by line. Every line is "[" + location + "]" + text.
// Locations are symbolic sites; their texts default to the site names and
// can be replaced by the server's texts once those are agreed.

#include <cstdarg>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.hpp"

namespace combat {

// One entry per statement that writes to the battle log.
enum class LogSite : int {
  RandomNum,   // one line per draw of the generator
  CombatDump,  // the dump routine's own write
  // The battle field, its teams and units.
  FieldRandSeed,
  FieldHeroAttr,
  FieldAtkHeroBuff,
  FieldDefHeroBuff,
  FieldSoldier,
  FieldSoldierAttr,
  FieldMapStack,
  FieldMapEmpty,
  FieldFrameStart,
  TeamResetIndex,
  TeamCheckInitPos,
  TeamCheckPos,
  TeamAfterCheck,
  TeamInitPosError,
  TeamSetTile,
  TeamDuplicate,
  TeamChangeInitPos,
  SoldierDefence,
  SoldierHeroDefence,
  SoldierDefenceInCombat,
  SoldierNoWay,
  SoldierMoveSet,
  SoldierSwitchState,
  SoldierUseSkill,
  SoldierUseEnterSkill,
  SoldierChangeCount,
  HeroDisabled,
  WeaponDisabled,
  // Buffs, triggers and skills.
  BuffOwnerCheckTrigger,
  BuffOwnerRemoveTrigger,
  TriggerCreate,
  TriggerTmplMissing,
  TriggerCheck,
  TriggerCreateBuff,
  EffectCreate,
  EffectTmplMissing,
  EffectImmune,
  EffectNew,
  EffectOwnerType,
  EffectStack,
  EffectTrig,
  EffectTrigSucceed,
  SkillCreate,
  SkillCreated,
  SkillHit,
  SkillNoTarget,
  SkillTargetAmount,
  SkillProjectileHit,
  SkillUserBuff,
  SkillTargetBuff,
  // Effect kinds that move, summon and shield.
  KindCollide,
  KindShieldPursuit,
  KindShieldCondition,
  KindShieldCreate,
  KindSummonCheckPos,
  // Effect kinds 0 to 24.
  KindDisable,
  KindSPCondition,
  KindSPConditionAdded,
  KindCritical,
  KindCounter,
  KindStreak,
  KindJump,
  KindTriggerTrig,
  KindTriggerCreate,
  DamageNormal,
  DamageAccuracy,
  DamageCount,
  DamageInfoCount,
  DamageMinMax,
  DamageAtkDef,
  DamageBase,
  DamageAddDump,
  DamageMulDump,
  DamageCriticalPercent,
  DamagePreCritical,
  DamageCritical,
  DamageFinal,
  DamageCounterBuff,
  MagicTitle,
  MagicPower,
  MagicBase,
  MagicAddDump,
  MagicMulDump,
  MagicCriticalPercent,
  MagicCritical,
  MagicFinal,
  HealTitle,
  HealMagic,
  HealBase,
  HealFinal,
  // Usage kinds.
  SkillUseStreak,
  WeaponUseSoldier,
  WeaponUseStreak,
  // Control effect kinds.
  ControlChangeSkillCold,
  ControlSkillColdType,
  ControlShackles,
  ControlPursuit,
  Count
};

// The default location text of every site, in enum order.
std::string_view defaultSiteText(LogSite site);
// The draw site's default line opening, for the draw that writes its line whole.
inline constexpr std::string_view kRandomNumPrefix = "[combat/random:RandomNum]";

class BattleLog {
 public:
  explicit BattleLog(bool gather = true);
  ~BattleLog();
  BattleLog(const BattleLog&) = default;
  BattleLog& operator=(const BattleLog&) = default;

  bool gathering() const noexcept { return m_gathering; }

  // Formats and appends one line; with gathering off the format is not
  // even applied.
  void write(LogSite site, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
  void vwrite(LogSite site, const char* fmt, va_list args);
  // Appends an already formatted text.
  void writeText(LogSite site, std::string_view text);
  // The opening "[" location "]" of a site's lines.
  std::string_view linePrefix(LogSite site) const { return sitePrefix(site); }
  // Appends a line built whole: a site's linePrefix, the text and its end
  // "\n" (added when missing).
  void writeLine(std::string_view whole);

  // Writes record under title, down to depth nesting levels (a non-number
  // counts as 3). origin names the asking statement.
  void CombatDump(const core::Value& record, const core::Value& title, const core::Value& depth,
                  std::string_view origin);

  // Gathering on with a new empty list, or off.
  void ResetLogFunc(bool gather);
  // Prints the gathered lines to the info log and starts a new list.
  void ResetLog();

  // The gathered lines kept in one buffer: their count, one line, and all
  // of them each followed by "\n".
  std::size_t lineCount() const noexcept { return m_ends.size(); }
  std::string_view line(std::size_t i) const noexcept;
  std::string_view text() const noexcept { return m_text; }
  // The same lines as strings, made when asked; the list grows by the lines
  // written since the last call.
  const std::vector<std::string>& lines() const;

  void setSiteText(LogSite site, std::string_view text);
  std::string_view siteText(LogSite site) const;

  // The global DEBUG level as this field sees it; dumps need 2 or more.
  void setDebugLevel(std::optional<double> level) { m_debugLevel = level; }
  // The editor also echoes every line to the console.
  void setEditorEcho(bool on) { m_editorEcho = on; }

 private:
  bool m_gathering;
  bool m_editorEcho = false;
  std::optional<double> m_debugLevel = 2;
  // Every line followed by "\n"; m_ends holds where each line ends.
  std::string m_text;
  std::vector<std::size_t> m_ends;
  mutable std::vector<std::string> m_lines;
  void startLine(LogSite site, std::size_t textSize);
  // The first line of a list takes the thread's spare buffer when larger.
  void takeSpare();
  void endLine();
  void dropLines();
  // "[" + location + "]" of a site: the default unless replaced.
  std::string_view sitePrefix(LogSite site) const;
  // The replaced ones, by site; empty until a site's text is replaced.
  std::vector<std::string> m_ownPrefixes;
};

// Appends fmt applied to args, as vsnprintf writes it; the conversions of
// the battle's lines (%d, %u, %x, %s, %f with a precision, %%) are written
// here, any other format goes to vsnprintf.
void appendFormat(std::string& out, const char* fmt, va_list args);

// The dump's text lines without the "dump from:" head, for tests and tools.
std::vector<std::string> dumpLines(const core::Value& record, const core::Value& title, const core::Value& depth);

enum class LocationMode { Compare, Ignore };

// The line without its "[" location "]" prefix (unchanged when it has none).
std::string_view withoutLocation(std::string_view line);

// Index of the first line where the two logs differ (a missing line counts),
// or nothing when they agree.
std::optional<std::size_t> firstDifference(const std::vector<std::string>& ours, const std::vector<std::string>& theirs,
                                           LocationMode mode);

}  // namespace combat
