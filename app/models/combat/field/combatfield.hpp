#pragma once
// One battle: a hex map, an attacking and a defending army, and the round
// fought between the front team of each. The field owns what makes a
// battle repeat from its seed: the generator, the two timer queues and
// their clocks, the frame counter and the battle log. It advances in fixed
// steps of exactly 1/30 s whatever the display does; both clocks are
// derived from step counts, never summed.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/models/combat/field/fieldtemplates.hpp"
#include "app/models/combat/field/fieldview.hpp"
#include "app/models/combat/field/movetargets.hpp"
#include "app/models/combat/random.hpp"
#include "app/models/combat/tinytimer.hpp"
#include "core/value.hpp"

namespace combat {

class CombatArmy;
class CombatTeam;
class CombatHero;
class CombatSoldier;

struct FIELD_CONFIG {
  static constexpr double UPDATE_DT = 1.0 / 30.0;
};

enum FIELD_STATUS { IDLE = 1, COMBAT = 2, COMBATEND = 3, BATTLEEND = 4 };

// Where a round stands: its opening step, the step that asks every stack for
// an entry skill, the entry skills playing out, then the fight itself. Units
// act on their own only in the fight.
enum class FrameStatus { Opening, EnterSkillCheck, EnterSkills, Fighting };

// Frame clock of step n: floor((n x UPDATE_DT) x 1000), in doubles.
double stepClock(double n);

// What the developer tools hand a field instead of globals.
struct FieldSettings {
  bool editor = false;                          // echo every gathered line
  std::optional<double> debugLevel = 2;         // dumps need 2 or more
  std::function<bool()> debugOverlayOpen = {};  // echo new lines each display frame
  // Seconds of process CPU time for the timed sections. Without one the
  // sections are only counted and the clock is never read: a read is a
  // kernel call, dearer than most of the sections it would time.
  std::function<double()> cpuClock = {};
};

// The timed sections of a step, in the order their totals are printed.
enum class DebugTag { SoldierFindMoveTarget, SoldierWaitCheckSkill, SoldierWaitTryMove, TeamMidUpdate, Count };

class CombatField final : public BuffField {
 public:
  explicit CombatField(bool gather, bool animate = true, FieldSettings settings = {});
  ~CombatField() override;
  CombatField(const CombatField&) = delete;
  CombatField& operator=(const CombatField&) = delete;

  // Set-up; refused while a round runs ("Still in combat!").
  void SetMap(std::shared_ptr<CombatMap> map);
  void SetAtkArmy(std::shared_ptr<CombatArmy> army);
  void SetDefArmy(std::shared_ptr<CombatArmy> army);
  void SetAtkTeam(std::shared_ptr<CombatTeam> team);
  void SetDefTeam(std::shared_ptr<CombatTeam> team);
  void SetRandomSeed(std::int32_t seed);
  // Hero spell casts by frame; recording goes off.
  void SetRecord(core::Value record);
  // Also what the default buff getter asks.
  void SetTemplates(std::shared_ptr<FieldTemplates> templates);
  // Refused in combat ("Still in combat"); both functions are required.
  void SetBuffTmplGetter(BuffTmplGetter getter);
  // The scene, scheduler and control must outlive the field, or be taken
  // back first (AttachWithView(nullptr), SetScheduler(nullptr)): the field
  // lets go of its entry and of its scene when it goes.
  void AttachWithView(CombatSceneView* scene);
  void SetScheduler(FrameScheduler* scheduler) { m_scheduler = scheduler; }
  void SetControl(FieldControl* control) { m_control = control; }
  bool CheckValid() const;
  void PrepareCombat();
  // Stack index -> deploy slot; entries applied by ascending index.
  void SetAtkFormation(const std::map<int, int>& slots);
  CombatTeam* GetTeam(bool isDefend) const;
  CombatHero* GetTeamHero(bool isDefend) const;

  // Running.
  void StartCombat(bool sync = true);
  void Update(double dt);
  void SkipCombat();
  void Pause();
  void Resume();
  void SetTimeScale(double scale);
  void CheckTriggerAll(int timing);

  // Services to units and buffs.
  double CombatTime() const override { return m_nCombatTime; }
  double CombatLogicTime() const override { return m_nCombatLogicTime; }
  double UpdateDt() const override { return FIELD_CONFIG::UPDATE_DT; }
  TimerRef AddTimer(double start, std::function<void()> fn, double count = 1, double interval = 1) override;
  TimerRef AddLogicTimer(double start, std::function<void()> fn, double count = 1, double interval = 1) override;
  void RemoveTimer(const TimerRef& timer) override;
  void RemoveLogicTimer(const TimerRef& timer) override;
  void UpdateTimer(const TimerRef& timer) override;
  void UpdateLogicTimer(const TimerRef& timer) override;
  Random& GetRandom() override { return m_random; }
  BuffOwner* TeamHero(bool isDefend) override;
  OwnerList TeamSoldiers(bool isDefend) override;
  bool HasScene() const override { return m_bAnimate && m_sceneCombat; }
  void PlayFieldEffect(int effectId, const Point& position, int zOrderMode) override;
  void LaunchProjectile(const Point& start, const Point& target, const skill::ProjectileTmpl& projectileTmpl, bool flip,
                        std::function<void()> arrive, std::optional<double> fixDuration) override;
  // Target and usage kinds; the built-in ones unless a table is given.
  const SkillKindTables* SkillKinds() const override { return m_skillKinds; }
  void SetSkillKinds(const SkillKindTables* kinds) { m_skillKinds = kinds; }
  // Effect kinds; the built-in ones unless a table is given.
  const BuffHandleTable* BuffHandlers() const override { return m_buffHandlers; }
  void SetBuffHandlers(const BuffHandleTable* handlers) { m_buffHandlers = handlers; }
  void ShapeChange() override;
  CombatMap* Map() override { return m_tMap.get(); }
  core::Value GetSoldierInfo(double tmplId, double star, double level) override;
  BuffOwner* SummonStack(double tmplId, double star, double level, bool isDefend, double count, HexTile* tile) override;
  double TeamSummonTag(bool isDefend) override;
  core::Ref<const skill::SkillTmpl> GetSoldierSkillTmpl(int id);
  core::Value GetProjectileTmpl(double id) override;
  // Raises a script error when the field was given no source.
  FieldTemplates& templates();
  void DebugStart(DebugTag tag);
  void DebugEnd(DebugTag tag);
  BattleLog* GetLogFunc() { return m_logFunc.gathering() ? &m_logFunc : nullptr; }
  BattleLog& log() { return m_logFunc; }

  // Rounds and the end of a battle.
  bool CheckCombatEnd();
  void CombatEnd();
  bool CheckBattleEnd() const;
  void BattleEnd(bool giveup, bool notStart = false);
  void CombatRoundResult();
  void CombatResult(std::optional<core::Value> reward = std::nullopt);
  void ReStart(bool notChangeSeed);
  void Reset();
  std::shared_ptr<CombatSoldier> CreateSummonCreature(double tmplId, double star, double level, bool isDefend,
                                                      double count, HexTile* tile);

  // The record.
  std::shared_ptr<CombatMap> m_tMap;
  std::shared_ptr<CombatArmy> m_tAtkArmy, m_tDefArmy;
  std::shared_ptr<CombatTeam> m_tAtkTeam, m_tDefTeam;
  double m_fMaxTime = 90;
  int m_source = 0;
  int m_rules = 0;
  double m_protect = 0;
  bool m_bSyncRecord = false;
  // Set to 0 by a hero spell's synchronised cast.
  double m_nSyncFrame = 0;
  bool m_bAnimate = true;
  Random m_random;
  std::int32_t m_nInitSeed = Random::kDefaultSeed;
  int m_nRestartCount = 1;
  int m_nCurRound = 1;
  int m_nFieldStatus = IDLE;
  FrameStatus m_eFrameStatus = FrameStatus::Opening;
  bool m_bCombatEnd = false, m_bBattleEnd = false, m_bAllTimeOut = false;
  int m_nResult = 0;
  bool notStart = false;
  bool isCamera = false;  // a replay: the scene waits for its play button
  bool m_bPause = false;
  std::optional<double> m_nTimeScale;
  double m_fTimeElapsed = 0;
  double m_nCurFrame = 0;
  double m_nCombatTime = 0;
  double m_nLogicFrame = 0;
  double m_fCombatLogicTime = 0;
  double m_nCombatLogicTime = 0;
  double m_fCombatUseTime = 0;
  double m_nCombatUseTime = 0;
  TimerKeyHolder m_keys;
  TimerQueue m_tinyTimerQueue;
  TimerQueue m_tinyTimerLogicQueue;
  std::int64_t m_nShapeCount = 1;
  bool m_bRecord = true;
  core::Value m_tRecord;
  core::Value m_tReward;
  CombatSceneView* m_sceneCombat = nullptr;
  std::optional<int> m_nUpdateEntryID;
  std::optional<double> m_fErrorTime;
  std::size_t safeLogCount = 0;
  MoveTargetTable m_moveTargets = defaultMoveTargets();

  Random& random() { return m_random; }

 private:
  struct DisplayPause {
    double sum = 0;
    bool buffPlayed = false, attrPlayed = false;
  };
  struct DebugEntry {
    double start = 0, total = 0;
    int count = 0;
  };

  bool refusedInCombat() const;
  // One step; true when it ends the Update call.
  bool Step();
  void FireTimers(double frameTime, double logicTime);
  void WriteOpeningLines();
  void OpeningDisplay();
  void AnimatedFrame(double dt);
  void RunHeadless();
  // Steps until the round ends; raises where it never could.
  void RunToEnd(bool markSteps);
  void RemoveEntry();
  void BackToRoundOne();
  bool animatedWithScene() const { return m_bAnimate && m_sceneCombat; }

  BattleLog m_logFunc;
  FieldSettings m_settings;
  std::shared_ptr<FieldTemplates> m_templates;
  FrameScheduler* m_scheduler = nullptr;
  FieldControl* m_control = nullptr;
  std::optional<DisplayPause> m_timeAnimaFunc;
  std::array<DebugEntry, static_cast<std::size_t>(DebugTag::Count)> m_debugInfo{};
  double m_enterSkillStart = 0;
  const SkillKindTables* m_skillKinds = nullptr;
  const BuffHandleTable* m_buffHandlers = nullptr;
};

}  // namespace combat
