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

#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/field/fieldview.hpp"
#include "app/models/combat/field/ownerstandin.hpp"
#include "core/value.hpp"

namespace combat {

class CombatHero;

struct MoveParam {
  double startTime = 0;
  Point startPos;
  double startSpeed = 0;
  Point direction;
  double useTime = 0;
};

class CombatSoldier : public BuffOwner, public MapSoldier {
 public:
  CombatSoldier(int id, core::Value info, CombatHero* hero, BattleLog* log);
  ~CombatSoldier() override;

  // MapSoldier.
  bool isDefend() const override { return m_bDefend; }
  bool isFly() const override;
  int baseRange() const override;
  bool Alive() const override { return count > 0; }
  bool IsDead() const override { return m_eCurStatus == UNIT_STATUS_DEAD; }
  bool IsConfused() const override { return spCount("CONFUSED") > 0; }

  void AttachWithView(SoldierSpriteView* sprite);
  void DetachView();
  void Reset();
  void InitSkill();
  std::shared_ptr<CombatSkill> GetPurSkill(int tmplId);
  void OnBuffChange() override;
  void ApplyBuffChange();
  void PreUpdate(double) {}
  void MiddleUpdate(double dt);
  void PostUpdate(double) {}
  // Further arguments: the lateness of a MOVE entry.
  void SwitchStatus(int status, double lateness = 0);
  void CheckWaitStatus();
  // True: a skill started; false: none; nothing: the stack is not alive.
  std::optional<bool> FindSkillToUse();
  bool FindEnterSkillToUse();
  bool TryMove(double lateness = 0);
  void OnMoveComplete();
  CombatSoldier* FindMoveTarget();
  HexTile* FindMoveDirection(CombatSoldier& target);
  Point GetPosition();
  void SetPosition(std::optional<Point> p, bool animate);
  bool IsAlignToTile() const;
  void SkillHit();
  bool IsMarked(double soldierType, double range) const;
  void ShapeChange() { moveTargetShape = 0; }
  int GetSurroundSoldierAmount(int teamBits, double range) const;
  void PlayEffect(const core::Value& effect, int anchor);
  void PlayLoopEffect(const core::Value& effect, int anchor, int buffId);
  void StopLoopEffect(const core::Value& effect, int buffId);
  double templateId() const;
  double now() const;

  // Hit points: a negative amount is a loss, a positive one a heal; every
  // change of one pass is summed and applied 0.5 ms later.
  void Damage(double amount, bool critical = false, bool kill = false);
  bool CanBeKill(double amount) const;
  void ApplyDamage();
  bool Revivable() const;

  int id;
  core::Value info;
  core::Value tmpl;  // info.template
  CombatHero* hero;
  bool m_bDefend = false;
  bool isSummon = false;
  double summoneffectId = 0, summonTag = 0;
  int initPos = 0;
  double count = 0, initCount = 0, hp = 0;
  core::Value finalAttributes, attributes;
  HexTile* deadTile = nullptr;
  Point position;
  double moveEndTime = 0;
  int m_eCurStatus = UNIT_STATUS_NONE;
  TimerRef m_statusTimer;
  std::optional<MoveParam> moveParam;  // hangs on the step timer
  std::shared_ptr<CombatSkill> m_curSkill;
  std::optional<double> m_skillUseCold;
  std::vector<std::shared_ptr<CombatSkill>> skills;
  std::vector<std::shared_ptr<CombatSkill>> enterSkillAry;
  std::shared_ptr<CombatSkill> purSkill;
  CombatSoldier* moveTargetSoldier = nullptr;
  std::int64_t moveTargetShape = 0;
  double damageToApply = 0;
  TimerRef damageTimer;
  TimerRef buffChangeTimer;
  double revive = 0;
  SoldierSpriteView* m_sprSoldier = nullptr;

 private:
  // The held times of a dazed skill use: the use timer, then the others.
  struct PauseParam {
    double pauseTime = 0;
    std::pair<double, double> use;
    std::vector<std::pair<double, double>> others;
  };
  std::optional<PauseParam> m_pause;
  void EnterDying();
  // The largest mark range held for that soldier type.
  std::optional<double> markedRange(double soldierType) const;
  void EnterStatus(int status, double lateness);
  void ExitStatus(int status);
  void StepTiming(double lateness);
  void DazeHold();
  void StartEnterSkill();
  double attr(const char* key) const;
};

}  // namespace combat
