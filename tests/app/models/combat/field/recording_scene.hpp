/*
 * Stands in for the drawn scene and turns calls from the battle into text lines that a test can
 * compare. Scene methods and the sprites it hands out append to one shared list, so the lines keep
 * the order in which the calls came, across all stacks. Calls about position, opacity, pausing,
 * time scale and z-order are accepted but leave no line. Questions the battle asks, such as where
 * a skill starts, get fixed answers.
 */
#pragma once
// A battle scene that draws nothing and notes every call the battle makes
// on it, its stacks' sprites and their floating texts, as text lines.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldview.hpp"
#include "core/format.hpp"

namespace combat::roundtest {

class RecordingScene : public CombatSceneView {
 public:
  // Plays both the sprite and its cost bar, so damage numbers and floating texts land in the same
  // list under the same stack id.
  class Sprite : public SoldierSpriteView, public CostBar {
   public:
    Sprite(RecordingScene& scene, double stackId) : scene_(scene), id_(core::formatNumber(stackId)) {
      // Points at the object itself, so a copy would still refer to the first sprite; the scene
      // holds each one by unique_ptr, which keeps its address fixed.
      m_sprCost = this;
    }
    void Reset() override { note("reset"); }
    void PlayAnimation(const std::string& name, bool loop, double speed) override {
      // For stack 3, a looping "run" at speed 1.5 becomes "stack 3 animation run loop x1.5".
      note(core::strprintf("animation %s%s x%g", name.c_str(), loop ? " loop" : "", speed));
    }
    // A dx of 0 counts as left.
    void SetDirection(double dx) override { note(dx > 0 ? "face right" : "face left"); }
    void SetPosition(const Point&, bool) override {}
    void PlayEffect(int effect, int anchor) override { note(core::strprintf("effect %d@%d", effect, anchor)); }
    void PlayLoopEffect(int effect, int anchor, double buffId) override {
      note(core::strprintf("loop effect %d@%d for %g", effect, anchor, buffId));
    }
    void StopLoopEffect(int effect, double buffId) override {
      note(core::strprintf("stop effect %d for %g", effect, buffId));
    }
    void ShowSkeleton(bool) override {}
    void setOpacity(double) override {}
    void Pause() override {}
    void Resume() override {}
    void SetTimeScale(double) override {}
    void AddCost(bool critical, bool isCount, double value) override {
      // The marks follow the value in a fixed order: a critical count of 12 reads "cost 12
      // critical count".
      note(core::strprintf("cost %g%s%s", value, critical ? " critical" : "", isCount ? " count" : ""));
    }
    void PlayString(const std::string& text) override { note("text " + text); }
    void HideBar() override { note("bar hidden"); }

   private:
    // Writes into the scene's list through a reference, so a sprite must not be used after its
    // scene is gone.
    void note(const std::string& what) { scene_.calls.push_back("stack " + id_ + " " + what); }
    RecordingScene& scene_;
    std::string id_;
  };

  void ResortZOrder() override {}
  void PlayEnterEffect(bool d) override { calls.push_back(std::string("enter ") + side(d)); }
  void PlayBuffEffect() override { calls.push_back("buff"); }
  void PlayHeroAttr(bool d) override { calls.push_back(std::string("hero attr ") + side(d)); }
  void PushCombatEffect(const CombatEffectEntry&, bool d) override { calls.push_back(std::string("icon ") + side(d)); }
  void SwitchToRoundEnd() override { calls.push_back("round end"); }
  void SwitchToResult() override { calls.push_back("result"); }
  // The scene keeps ownership and the caller gets a plain pointer, which stays valid when the
  // vector grows because only the unique_ptrs move. The creation itself is not noted.
  SoldierSpriteView* CreateSoldierSprite(CombatSoldier& stack, bool) override {
    sprites.push_back(std::make_unique<Sprite>(*this, stack.id));
    return sprites.back().get();
  }
  void CreateProjectile(const ProjectileDraw& d) override { calls.push_back(core::strprintf("missile %g", d.resid)); }
  void PlayFieldEffect(int effectId, const Point&, int zOrderMode) override {
    calls.push_back(core::strprintf("field effect %d/%d", effectId, zOrderMode));
  }
  // Never empty, and different for each side and index: index 3 gives (900, 30) for the defender
  // and (100, 30) for the attacker.
  std::optional<Point> HeroSkillInitPos(bool d, int index) override { return Point{d ? 900.0 : 100.0, 10.0 * index}; }
  std::optional<Point> WeaponSkillInitPos(bool d, int slot) override { return Point{d ? 800.0 : 200.0, 5.0 * slot}; }
  void PlaySound(const std::string& path) override { calls.push_back("sound " + path); }
  std::vector<SoldierSpriteView*> soldierSprites() override {
    std::vector<SoldierSpriteView*> out;
    for (const auto& s : sprites) out.push_back(s.get());
    return out;
  }
  // CreateProjectile only notes a line and keeps no sprite, so there is none to list.
  std::vector<ProjectileSpriteView*> projectileSprites() override { return {}; }
  void DetachField() override {}
  void CreateFieldAnima(int effect, const std::string& name, bool d) override {
    // The format ends in a space because the side is appended after it, as in "field anima 4 hit
    // def".
    calls.push_back(core::strprintf("field anima %d %s ", effect, name.c_str()) + side(d));
  }
  void PlayHeroSkillUseEffect(int effect, bool d, int index) override {
    calls.push_back(core::strprintf("hero cast %d slot %d ", effect, index) + side(d));
  }
  void FloatWeaponMsg(const std::string& text, bool d, int slot) override {
    calls.push_back(core::strprintf("weapon text %s slot %d ", text.c_str(), slot) + side(d));
  }
  void PlayWeaponSkillUseEffect(int effect, const std::string& hit, bool d, int slot) override {
    calls.push_back(core::strprintf("weapon effect %d %s slot %d ", effect, hit.c_str(), slot) + side(d));
  }

  std::vector<std::string> calls;
  std::vector<std::unique_ptr<Sprite>> sprites;

 private:
  static const char* side(bool isDefend) { return isDefend ? "def" : "atk"; }
};

}  // namespace combat::roundtest
