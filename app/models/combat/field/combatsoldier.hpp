#pragma once
// One stack of identical soldiers on one tile, fighting for one side of
// one round. Everything it does is driven by timers of the field's frame
// queue: a status machine (wait, move, skill, entry skill, dying, dead), a
// walk tile by tile towards a chosen enemy, and skill searches that draw
// from the battle's generator. Every order, rounding, draw and log line is
// part of the battle.

#include <memory>
#include <optional>
#include <vector>

#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/stackunit.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/models/combat/field/fieldview.hpp"
#include "app/models/combat/field/unitscript.hpp"
#include "app/models/combat/skill/skill.hpp"
#include "app/models/combat/skill/skillusage.hpp"
#include "core/value.hpp"

namespace combat {

class CombatField;
class CombatHero;

struct MoveParam {
  double startTime = 0;
  Point startPos;
  double startSpeed = 0;
  Point direction;
  double useTime = 0;
};

class CombatSoldier : public BuffOwner, public StackUnit, public SkillUseUnit {
 public:
  CombatSoldier(int stackId, core::Value soldierInfo, CombatHero* teamHero, BattleLog* log);
  ~CombatSoldier() override;

  // MapSoldier. The side itself is the buff owner's isDefend.
  bool isDefend() const override { return BuffOwner::isDefend; }
  void setDefend(bool defending) { BuffOwner::isDefend = defending; }
  bool isFly() const override;
  int baseRange() const override { return m_baseRange; }
  bool Alive() const override { return count > 0; }
  bool IsDead() const override { return m_eCurStatus == UNIT_STATUS_DEAD; }
  bool IsConfused() const override { return m_tSPCondition.Count(CombatEnum::SP_CONDITION::CONFUSED) > 0; }

  // What its buffs and skills read.
  bool HasAttributes() const override { return true; }
  std::optional<double> GetAttribute(std::string_view name) const override;
  void SetAttribute(std::string_view name, std::optional<double> value) override;
  int TemplateRace() const override;
  double Count() const override { return count; }
  double InitCount() const override { return initCount; }
  double InfoLevel() const override;
  std::optional<Point> GetPosition() const override { return CurrentPosition(); }
  core::Value AsScriptValue() override;

  void AttachWithView(SoldierSpriteView* sprite);
  void DetachView();
  void Reset();
  void InitSkill();
  CombatSkillRef GetPurSkill(int tmplId);
  // SkillUseUnit.
  CombatSkill* PursuitSkill(int tmplId) override { return GetPurSkill(tmplId).get(); }
  void DrawUseStep(CombatSkill& skill, double speed, std::optional<int> index, const TargetPick* pick) override;
  void OnBuffChange() override;
  void ApplyBuffChange();
  void PreUpdate(double) {}
  void MiddleUpdate(double dt);
  void PostUpdate(double) {}
  // Further arguments: the lateness of a MOVE entry.
  void SwitchStatus(int status, double lateness = 0) override;
  void CheckWaitStatus();
  // True: a skill started; false: none; nothing: the stack is not alive.
  std::optional<bool> FindSkillToUse();
  bool FindEnterSkillToUse();
  bool TryMove(double lateness = 0);
  void OnMoveComplete();
  CombatSoldier* FindMoveTarget() override;
  HexTile* FindMoveDirection(CombatSoldier& target);
  // Interpolated along a running step, and kept in position.
  Point CurrentPosition() const;
  CombatField& combatField() const;
  void SetPosition(std::optional<Point> p, bool animate);
  bool IsAlignToTile() const;
  void SkillHit();
  bool IsMarked(double soldierType, double range) const override;
  void ShapeChange() override { moveTargetShape = 0; }
  std::vector<CombatSkill*> UnitSkills() override;
  int GetSurroundSoldierAmount(int teamBits, double range) const;
  void PlayEffect(int effect, int anchor) override;
  void PlayLoopEffect(int effect, int anchor, double buffId) override;
  void StopLoopEffect(int effect, double buffId) override;
  double templateId() const { return TemplateId(); }
  double now() const;

  // Hit points: a negative amount is a loss, a positive one a heal; every
  // change of one pass is summed and applied 0.5 ms later.
  void Damage(double amount, bool critical = false, bool kill = false) override;
  bool CanBeKill(double amount) const override;
  void ApplyDamage();
  bool Revivable() const override;

  // What the effect kinds read and do (combatsoldier_kinds.cpp).
  double FrontHp() const override { return hp; }
  void SetFrontHp(double value) override { hp = value; }
  std::optional<double> FinalAttribute(std::string_view name) const override;
  core::Value TemplateRecord() const override { return tmpl; }
  double UnitStar() const override;
  HexTile* DeathTile() const override { return deadTile; }
  CombatSkill* FirstNormalSkill() const override;
  void FloatText(const std::string& text) override;
  SummonMarks Summoned() const override;
  void MarkSummon(double effectId, double tag) override;
  void SummonCopy(double count, bool isDefend, HexTile* tile) override;
  void SetInitCount(double value) override { initCount = value; }
  void AddRevive(double amount) override { revive += amount; }
  std::optional<double> DamageTaken() const override { return damageTaken; }
  std::optional<double> DamageDealt() const override { return damageDealt; }
  void SetDamageTaken(double damage) override { damageTaken = damage; }
  void SetDamageDealt(double damage) override { damageDealt = damage; }
  int Status() const override { return m_eCurStatus; }
  bool MoveOnto(HexTile& tile) override;

  core::Value info;
  core::Value tmpl;  // info.template, fixed for the stack's life

  double TemplateId() const override { return m_templateId; }
  double SoldierType() const override { return m_soldierType; }
  CombatHero* hero;
  bool isSummon = false;
  double summoneffectId = 0, summonTag = 0;
  int initPos = 0;
  double count = 0, initCount = 0, hp = 0;
  core::Value finalAttributes, attributes;
  HexTile* deadTile = nullptr;
  mutable Point position;
  double moveEndTime = 0;
  int m_eCurStatus = UNIT_STATUS_NONE;
  TimerRef m_statusTimer;
  std::optional<MoveParam> moveParam;  // hangs on the step timer
  // The skill in use, kept alive here (m_curSkill points at it).
  CombatSkillRef m_curSkillRef;
  std::optional<double> m_skillUseCold;
  std::vector<CombatSkillRef> skills;
  std::vector<CombatSkillRef> enterSkillAry;
  // Entry skills taken from the list, kept until the next reset: a used one
  // may still be completing when the stack moves on.
  std::vector<CombatSkillRef> spentEnterSkills;
  CombatSkillRef purSkill;
  CombatSoldier* moveTargetSoldier = nullptr;
  std::int64_t moveTargetShape = 0;
  double damageToApply = 0;
  TimerRef damageTimer;
  TimerRef buffChangeTimer;
  double revive = 0;
  // The last hit taken and dealt, as the damage kinds leave them.
  std::optional<double> damageTaken, damageDealt;
  SoldierSpriteView* m_sprSoldier = nullptr;

 private:
  // Read from the template once: asked at every step's choice of targets.
  double m_templateId = 0, m_soldierType = 0;
  int m_baseRange = 0, m_race = 0, m_moveTarget = 0;
  // The held times of a dazed skill use: the use timer, then the others.
  struct PauseParam {
    double pauseTime = 0;
    std::pair<double, double> use;
    std::vector<std::pair<double, double>> others;
  };
  std::optional<PauseParam> m_pause;
  core::Ref<UnitScript> m_script;
  void EnterDying();
  // The largest mark range held for that soldier type.
  std::optional<double> markedRange(double soldierType) const;
  void EnterStatus(int status, double lateness);
  void ExitStatus(int status);
  void StepTiming(double lateness);
  void DazeHold();
  void StartEnterSkill();
  double attr(std::string_view key) const;
  void SetCurSkill(CombatSkillRef skill);
};

}  // namespace combat
