#pragma once
// The hero and the weapons of a team: buff owners that stand on no tile
// and cast their skills on a fixed cycle of the frame clock, every 2000 ms
// for the hero and every 300000 ms for a weapon. Each cycle every usable
// skill draws once, in list order; several may start in one cycle.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combat/field/unitscript.hpp"
#include "app/models/combat/skill/skill.hpp"
#include "app/models/combat/skill/skillusage.hpp"
#include "core/value.hpp"

namespace combat {

class CombatField;
class CombatSceneView;

// The cycle both share.
class CastingUnit : public BuffOwner, public SkillUseUnit {
 public:
  CastingUnit(int type, int unitId, core::Value unitInfo, BattleLog* log, double cycleMs);
  ~CastingUnit() override;
  core::Value AsScriptValue() override;
  double InfoLevel() const override { return records::number(info, "level"); }
  // The HUD's start point when the battle is shown, else nothing.
  std::optional<Point> SkillMissileStart(const CombatSkill& skill) const override;

  void InitSkill();
  void UseSkill();
  CombatField& combatField() const;

  core::Value info;
  std::vector<CombatSkillRef> skills;
  TimerRef m_skillUseTimer;

 protected:
  void StartCycle();
  virtual void DisabledLine() = 0;
  virtual std::optional<Point> HudPoint(CombatSceneView& scene, const CombatSkill& skill) const = 0;
  virtual void BeforeDraw(double) {}
  virtual void AfterStart() {}

 private:
  double m_cycle;
  core::Ref<UnitScript> m_script;
};

class CombatHero final : public CastingUnit {
 public:
  static constexpr double kCycleMs = 2000;
  CombatHero(core::Value heroInfo, BattleLog* log);

  void Reset();
  void PreUpdate(double) {}
  void MiddleUpdate(double) {}
  void PostUpdate(double) {}

  bool HasAttributes() const override { return true; }
  std::optional<double> GetAttribute(std::string_view name) const override;
  void SetAttribute(std::string_view name, std::optional<double> value) override;

  core::Value tmpl;
  core::Value attributes, finalAttributes;
  int checkCount = 0, checkUseCount = 0;

 private:
  void DisabledLine() override;
  std::optional<Point> HudPoint(CombatSceneView& scene, const CombatSkill& skill) const override;
  void BeforeDraw(double chance) override;
  void AfterStart() override { checkUseCount += 1; }
  void DrawUseStep(CombatSkill& skill, double speed, std::optional<int> index, const TargetPick* pick) override;
};

class CombatWeapon final : public CastingUnit {
 public:
  static constexpr double kCycleMs = 300000;
  CombatWeapon(int weaponId, core::Value weaponInfo, BattleLog* log);
  void Reset();

 private:
  void DisabledLine() override;
  std::optional<Point> HudPoint(CombatSceneView& scene, const CombatSkill& skill) const override;
  void DrawUseStep(CombatSkill& skill, double speed, std::optional<int> index, const TargetPick* pick) override;
};

}  // namespace combat
