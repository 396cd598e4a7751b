#pragma once
// What the battle field asks of the battle views. The model calls these
// only in animated mode and only while a scene is attached; nothing they
// return changes the simulation. Tests give fakes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/hexlib.hpp"
#include "core/value.hpp"

namespace combat {

class CombatSoldier;

class CostBar {
 public:
  virtual ~CostBar() = default;
  virtual void AddCost(bool critical, bool isCount, double value) = 0;
  virtual void PlayString(const std::string& text) = 0;
  // The unit is dead for good: its bar goes.
  virtual void HideBar() = 0;
};

class SoldierSpriteView {
 public:
  virtual ~SoldierSpriteView() = default;
  virtual void Reset() = 0;
  // speed is the factor on the animation's own pace (1 as made).
  virtual void PlayAnimation(const std::string& name, bool loop, double speed) = 0;
  virtual void SetDirection(double dx) = 0;
  virtual void SetPosition(const Point& p, bool animate) = 0;
  virtual void PlayEffect(int effect, int anchor) = 0;
  virtual void PlayLoopEffect(int effect, int anchor, double buffId) = 0;
  virtual void StopLoopEffect(int effect, double buffId) = 0;
  virtual void ShowSkeleton(bool fade) = 0;
  virtual void setOpacity(double value) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void SetTimeScale(double scale) = 0;
  // The stack it shows, cleared both ways when the sprite goes.
  CombatSoldier* m_tSoldier = nullptr;
  CostBar* m_sprCost = nullptr;
};

class ProjectileSpriteView {
 public:
  virtual ~ProjectileSpriteView() = default;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

// One opening-display entry: a passive skill icon.
struct CombatEffectEntry {
  core::Value tmpl;
  double level = 0;
  double speType = 0;
};

struct ProjectileDraw {
  double resid = 0;
  double duration = 0;
  Point p0, p1, c1, c2;
  double startAngle = 0, endAngle = 0;
  bool flip = false;
};

class CombatSceneView {
 public:
  virtual ~CombatSceneView() = default;
  virtual void ResortZOrder() = 0;
  virtual void PlayEnterEffect(bool isDefend) = 0;
  virtual void PlayBuffEffect() = 0;
  virtual void PlayHeroAttr(bool isDefend) = 0;
  virtual void PushCombatEffect(const CombatEffectEntry& entry, bool isDefend) = 0;
  // The round ended without ending the battle / the battle ended.
  virtual void SwitchToRoundEnd() = 0;
  virtual void SwitchToResult() = 0;
  // Null when no sprite is made.
  virtual SoldierSpriteView* CreateSoldierSprite(CombatSoldier& stack, bool isDefend) = 0;
  virtual void CreateProjectile(const ProjectileDraw& draw) = 0;
  virtual void PlayFieldEffect(int effectId, const Point& position, int zOrderMode) = 0;
  // Where a hero's missile starts (the HUD slot of its skill, from 1) or a
  // weapon's (its slot); nothing when the HUD has no such slot.
  virtual std::optional<Point> HeroSkillInitPos(bool isDefend, int index) = 0;
  virtual std::optional<Point> WeaponSkillInitPos(bool isDefend, int slot) = 0;
  // A hero's or weapon's skill use (the scene owns the audio).
  virtual void PlaySound(const std::string& path) = 0;
  virtual std::vector<SoldierSpriteView*> soldierSprites() = 0;
  virtual std::vector<ProjectileSpriteView*> projectileSprites() = 0;
  // The field attached before this one is told to let go.
  virtual void DetachField() = 0;

  // A skill's use. The defaults draw nothing.
  // A full-field animation, mirrored for the defending side.
  virtual void CreateFieldAnima(int /*effect*/, const std::string& /*name*/, bool /*isDefend*/) {}
  // The hero's cast on its side's skill slot (from 1); the HUD shows its
  // own cast effect for an effect id of 0.
  virtual void PlayHeroSkillUseEffect(int /*effect*/, bool /*isDefend*/, int /*index*/) {}
  // Over a weapon's HUD slot: a floating text, and the use effect with the
  // weapon's hit animation.
  virtual void FloatWeaponMsg(const std::string& /*text*/, bool /*isDefend*/, int /*slot*/) {}
  virtual void PlayWeaponSkillUseEffect(int /*effect*/, const std::string& /*hitAnimation*/, bool /*isDefend*/,
                                        int /*slot*/) {}
};

// The engine's per-frame callbacks, one entry per shown field.
class FrameScheduler {
 public:
  virtual ~FrameScheduler() = default;
  virtual int scheduleEveryFrame(std::function<void(double dt)> fn) = 0;
  virtual void unschedule(int entry) = 0;
};

// What the battle control hears from a synchronised field.
class FieldControl {
 public:
  virtual ~FieldControl() = default;
  virtual void RoundStart(const std::vector<int>& atkSlots) = 0;
  virtual void CombatEnd() = 0;
  virtual void BattleEnd() = 0;
  virtual void CombatResult() = 0;
};

}  // namespace combat
