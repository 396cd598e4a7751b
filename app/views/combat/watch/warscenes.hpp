#pragma once
// The two battle scenes of the war screens. Both show a server-pushed
// battle of one team a side, without deployment, touches or a result
// screen, and both drive the small HUDs:
//  - "combat.combattinyscene" plays one battle over the war view's own
//    picture, takes over the war view's soldier figures (they walk into
//    place while the round loads), keeps the replay close to the server's
//    clock and ends with an exit animation and two callbacks;
//  - "combat.combatwatchscene" draws a battle map and plays the battles it
//    is handed one after another; the watch view around it paces them.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/field/combatfield.hpp"
#include "app/views/combat/fieldlayer.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "app/views/combat/soldiersprite.hpp"
#include "core/bound.hpp"
#include "engine/render/scene_nodes.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatview {

// What both scenes share: layers, stack sprites, the field's frame entry,
// the HUD's part of the scene sink, the round's start and the clearing.
class WarSceneBase : public app::ViewBase,
                     public combat::CombatSceneView,
                     public combat::FrameScheduler,
                     public HudScene {
 public:
  // The states (SceneStatus): 0 while the base resources load.
  static constexpr int LOAD = 1, COMBAT = 2, RESULT = 3;
  static constexpr double kClearWait = 0.3;

  using ViewBase::ViewBase;
  ~WarSceneBase() override;

  // The round's team resources: progress(loaded, total) after each item
  // (items completed before the one just done), then done. The default
  // finishes one item a frame; tests hold or drive it.
  using Progress = std::function<void(double loaded, double total)>;
  std::function<void(Progress progress, std::function<void()> done)> loadTeamResources;

  void SwitchSceneStatus(int status) override;
  void ClearField(std::function<void()> done);

  // The scene sink.
  void ResortZOrder() override;
  void PlayEnterEffect(bool isDefend) override;
  void PlayBuffEffect() override {}
  void PlayHeroAttr(bool) override {}
  void PushCombatEffect(const combat::CombatEffectEntry& entry, bool isDefend) override;
  void SwitchToRoundEnd() override;
  void SwitchToResult() override { SwitchSceneStatus(RESULT); }
  combat::SoldierSpriteView* CreateSoldierSprite(combat::CombatSoldier& stack, bool isDefend) override;
  void CreateProjectile(const combat::ProjectileDraw& draw) override;
  void PlayFieldEffect(int effectId, const combat::Point& position, int zOrderMode) override;
  std::optional<combat::Point> HeroSkillInitPos(bool isDefend, int index) override;
  std::optional<combat::Point> WeaponSkillInitPos(bool isDefend, int slot) override;
  void PlaySound(const std::string& path) override;
  std::vector<combat::SoldierSpriteView*> soldierSprites() override;
  std::vector<combat::ProjectileSpriteView*> projectileSprites() override;
  void DetachField() override;
  void CreateFieldAnima(int effect, const std::string& name, bool isDefend) override;
  void PlayHeroSkillUseEffect(int effect, bool isDefend, int index) override;
  void FloatWeaponMsg(const std::string& text, bool isDefend, int slot) override;
  void PlayWeaponSkillUseEffect(int effect, const std::string& hit, bool isDefend, int slot) override;

  int scheduleEveryFrame(std::function<void(double dt)> fn) override;
  void unschedule(int entry) override;

  // What the HUD reads.
  std::shared_ptr<combat::CombatField> shownField() override { return field_; }
  int sceneStatus() const override { return status_.value_or(0); }
  bool statusSet() const { return status_.has_value(); }

  std::optional<double> resLoaded, resTotal;
  engine::Node* fieldNode() const { return m_fieldNode.get(); }
  engine::Node* hudLayer() const { return m_uiCombatNode.get(); }
  UICombat* hud() const { return m_uiCombat.get(); }
  const std::vector<core::Ref<SoldierSprite>>& sprites() const { return m_tSoldiers; }

  CORE_BOUND_MEMBERS(WarSceneBase, ViewBase)

 protected:
  // Layers, the default team load and the cleanup reset; centre is the
  // full-field animation layer's place.
  void createLayers();
  // Binds the field at state 0 (the previous one lets go).
  void bindField(std::shared_ptr<combat::CombatField> f);
  // The team group with the progress kept, completion dropped after cleanup.
  void loadTeam(std::function<void()> done);
  void removeSprites();
  // Puts the map's centre on the screen's centre and returns it in the
  // battlefield layer's space (the model lays maps out around a fixed point).
  engine::Vec2 centreMap();
  // Places, turns, lists and binds a stack's sprite in the battlefield layer.
  void placeSprite(const core::Ref<SoldierSprite>& s, combat::CombatSoldier& stack, bool isDefend);
  // Every stack with soldiers, attackers first, in team order.
  std::vector<std::pair<combat::CombatSoldier*, bool>> livingStacks() const;
  // The HUD of the given view name, made once; later an Update and shown.
  void showHud(const char* viewName);
  virtual void onResult() = 0;
  void cleanupScene();

  std::shared_ptr<combat::CombatField> field_;
  std::optional<int> status_;
  core::Ref<engine::Node> m_fieldNode, m_nodeProjectile, m_nodeFieldAnima, m_uiCombatNode;
  core::Ref<UICombat> m_uiCombat;
  std::vector<core::Ref<SoldierSprite>> m_tSoldiers;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 private:
  void startRound();
  std::optional<combat::Point> inField(std::optional<engine::Vec2> world) const;

  FrameEntries frameEntries_;
  int loadToken_ = 0;
  FieldClearing clearing_;
};

class CombatTinyScene final : public WarSceneBase {
 public:
  static constexpr const char* kViewName = "combat.combattinyscene";
  static constexpr const char* kLoadLayout = "ui/combat/combat_load";
  static constexpr double kWalkSpeed = 200, kExit = 1.5, kFade = 1, kExitDistance = 100;
  static constexpr double kStartDelay = 5, kFastLag = 4, kSlowLag = 2, kFast = 4;

  using WarSceneBase::WarSceneBase;
  std::string_view typeName() const override { return "CombatTinyScene"; }

  void SetCombatInfo(std::shared_ptr<combat::CombatField> f);
  void PrepareLoad();
  void TeamLoadComplete();
  combat::SoldierSpriteView* CreateSoldierSprite(combat::CombatSoldier& stack, bool isDefend) override;
  SoldierSprite* CreateSoldierSprite(combat::CombatSoldier& stack, bool isDefend, core::Ref<SoldierSprite> warSprite);
  // The pacing rule, run every frame from the load end on.
  void pace();
  const OutSprites* OutSprs(bool isDefend) const override { return &(isDefend ? m_defOutSprs : m_atkOutSprs); }

  // Server time in whole seconds; tests inject a clock.
  std::function<double()> serverClock;
  double _cameraStartTime = 0;
  int arrivals() const { return arrivals_; }
  engine::Node* loadingView() const { return loadView_.get(); }
  engine::Node* pacingNode() const { return _cameraSpeedNode.get(); }
  const std::map<double, core::Ref<SoldierSprite>>& outSoldiers(bool isDefend) const {
    return isDefend ? m_defOutSoldierSprs : m_atkOutSoldierSprs;
  }

 protected:
  // parentNode, field handle, endCallback, completeCallback, atkSprList,
  // defSprList, cameraStartTime.
  void onCreate(core::Args args) override;
  void onResult() override;

 private:
  void _initOutSprs(const core::Value& list, bool isDefend);
  void arrive();
  void showLoadView();

  core::Ref<core::Callable> m_endCallback, m_completeCallback;
  std::map<double, core::Ref<SoldierSprite>> m_atkOutSoldierSprs, m_defOutSoldierSprs;
  OutSprites m_atkOutSprs, m_defOutSprs;
  core::Ref<engine::Node> _cameraSpeedNode, loadView_;
  int arrivals_ = 0;
};

class CombatWatchScene final : public WarSceneBase {
 public:
  static constexpr const char* kViewName = "combat.combatwatchscene";

  using WarSceneBase::WarSceneBase;
  std::string_view typeName() const override { return "CombatWatchScene"; }

  // Refused (logged) while a battle loads or is fought.
  bool SetCombatInfo(std::shared_ptr<combat::CombatField> f);
  void PrepareLoad();
  void TeamLoadComplete();

  bool initComplete = false;
  std::optional<std::string> BGM;
  // The map the drawing shows.
  std::optional<double> drawnMap() const { return drawnMap_; }
  engine::render::SpriteNode* background() const { return m_imgBG.get(); }

  CORE_BOUND_MEMBERS(CombatWatchScene, WarSceneBase)

 protected:
  void onCreate(core::Args args) override;
  void onResult() override;

 private:
  void drawMap();

  core::Ref<engine::render::SpriteNode> m_imgBG;
  core::Ref<engine::Node> mapNode_;
  std::optional<double> drawnMap_;
};

void registerWarScenes();

}  // namespace combatview
