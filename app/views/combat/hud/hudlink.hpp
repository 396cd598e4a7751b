#pragma once
// How the battle scene and the HUD over it reach each other: the HUD reads
// the scene as a HudScene (its creation argument), the scene drives the HUD
// through CombatHud.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/models/combat/field/fieldview.hpp"
#include "core/object.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace combat {
class CombatField;
}  // namespace combat

namespace combatview {

// What the HUD asks of the scene it sits on. The scene passes itself, as a
// host object that is also a HudScene, as the view's first argument.
class HudScene {
 public:
  enum SceneStatus { DEPLOY = 1, COMBAT = 2, COMBATEND = 3, RESULT = 4 };
  virtual ~HudScene() = default;
  // The battle the scene shows now, or null.
  virtual std::shared_ptr<combat::CombatField> shownField() = 0;
  virtual int sceneStatus() const = 0;
  virtual void SwitchSceneStatus(int status) = 0;
  // The war battle view's hero and weapon animation nodes of a side, by
  // skeleton path (m_atkOutSprs, m_defOutSprs); only the tiny battle scene
  // has them.
  using OutSprites = std::map<std::string, core::Ref<engine::Node>>;
  virtual const OutSprites* OutSprs(bool /*isDefend*/) const { return nullptr; }
};

// What the scene asks of its HUD: the two looks, the round result, and the
// displays the battle drives through the scene.
class CombatHud {
 public:
  using Callback = std::function<void()>;
  virtual ~CombatHud() = default;
  // look: "deploy" or "combat". The callback runs once a changed deploy
  // look is in place; nothing is returned for a look already shown.
  virtual std::optional<bool> SwitchTo(const std::string& look, Callback callback = {}) = 0;
  virtual void ShowRoundResult(Callback callback) = 0;
  // Whether the last look change has finished.
  virtual bool AnimaComplete() const = 0;
  virtual void PushCombatEffect(const combat::CombatEffectEntry& entry, bool isDefend) = 0;
  virtual void PlayHeroSkillUseEffect(int effect, bool isDefend, int index) = 0;
  virtual void FloatWeaponMsg(const std::string& text, bool isDefend, int pos) = 0;
  virtual void PlayWeaponSkillUseEffect(int effect, const std::string& hitAnimation, bool isDefend, int pos) = 0;
  // Where missiles start, in world space.
  virtual std::optional<engine::Vec2> GetHeroSkillInitPos(bool isDefend, int index) = 0;
  virtual std::optional<engine::Vec2> GetWeaponSkillInitPos(bool isDefend, int pos) = 0;
};

}  // namespace combatview
