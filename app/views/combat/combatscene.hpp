#pragma once
// The battle scene ("combat.combatscene"): the hex field of the battle the
// battle manager holds, the deploy markers and the drag of the attacking
// stacks between their slots, round after round until the result screen.
// The battle drives the scene through its scene sink; the scene acts on the
// battle only through its operations (prepare, start, slot change, end).
// Entered with a combat::FieldHandle, it shows that field instead and shares
// it until it shows another or goes.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/field/combatfield.hpp"
#include "app/views/combat/combatres.hpp"
#include "app/views/combat/fieldlayer.hpp"
#include "app/views/combat/hud/hudlink.hpp"
#include "app/views/combat/soldiersprite.hpp"
#include "core/bound.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/scheduler.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatview {

class CombatScene final : public app::ViewBase,
                          public combat::CombatSceneView,
                          public combat::FrameScheduler,
                          public HudScene {
 public:
  // The states (SceneStatus).
  static constexpr int DEPLOY = 1, COMBAT = 2, COMBATEND = 3, RESULT = 4;
  static constexpr const char* kViewName = "combat.combatscene";
  static constexpr const char* kHud = "combat.uicombat";
  static constexpr const char* kResultView = "combat.uicombatresult";
  static constexpr const char* kManagerKey = "combat.combatmanager";
  static constexpr const char* kGuideTag = "combatscene";
  static constexpr const char* kSheet = "spritesheets/uicombat.plist";
  static constexpr int kHeldZ = 100, kHighlightZ = 99, kBlinkTag = 124;
  static constexpr double kDragThreshold = 5, kClearWait = 0.3, kGuidePoll = 0.1;
  static constexpr engine::Color3B kRed{0xfd, 0x23, 0x23}, kGreen{0x00, 0xff, 0x1e};

  using ViewBase::ViewBase;
  ~CombatScene() override;
  std::string_view typeName() const override { return "CombatScene"; }

  // Shows a field someone else keeps alive (the manager's, the editor's).
  // Either way a field without its map or armies is refused: error line,
  // nothing shown.
  void SetCombatInfo(combat::CombatField* field);
  // Shows a handed field and keeps it alive while it shows it.
  void SetCombatInfo(std::shared_ptr<combat::CombatField> field);
  void SwitchSceneStatus(int status) override;
  void PrepareDeploy();
  void ClearField(std::function<void()> done);
  // Points in the field layer's space, which is the map's layout space.
  bool onTouchBegan(engine::Vec2 point);
  void onTouchMoved(engine::Vec2 point);
  void onTouchEnded(engine::Vec2 point);
  void onTouchCancel();
  // The music path the music scanner plays.
  std::string BGM() const;
  // The same as a value, the map's made once per map: the scanner asks
  // several times a second.
  core::Value BGMValue() const;

  // The scene's own art, loaded at once; then done. Nothing without a battle.
  void PrepareBaseResource(const std::function<void()>& done);
  // The round's two teams' art, loaded in the background; done once it is
  // in (maybe at once). Nothing without a battle.
  void PrepareTeamResource(std::function<void()> done);
  // Stand-in for the editor build's setting.
  bool isEditor = false;

  // The battle scene sink.
  void ResortZOrder() override;
  void PlayEnterEffect(bool) override {}
  void PlayBuffEffect() override {}
  void PlayHeroAttr(bool) override {}
  void PushCombatEffect(const combat::CombatEffectEntry& entry, bool isDefend) override;
  void SwitchToRoundEnd() override { SwitchSceneStatus(COMBATEND); }
  void SwitchToResult() override { SwitchSceneStatus(RESULT); }
  combat::SoldierSpriteView* CreateSoldierSprite(combat::CombatSoldier& stack, bool isDefend) override;
  void CreateProjectile(const combat::ProjectileDraw& draw) override;
  void CreateFieldAnima(int effect, const std::string& name, bool isDefend) override;
  void PlayFieldEffect(int effectId, const combat::Point& position, int zOrderMode) override;
  std::optional<combat::Point> HeroSkillInitPos(bool isDefend, int index) override;
  std::optional<combat::Point> WeaponSkillInitPos(bool isDefend, int slot) override;
  void PlayHeroSkillUseEffect(int effect, bool isDefend, int index) override;
  void FloatWeaponMsg(const std::string& text, bool isDefend, int slot) override;
  void PlayWeaponSkillUseEffect(int effect, const std::string& hitAnimation, bool isDefend, int slot) override;
  void PlaySound(const std::string& path) override;
  std::vector<combat::SoldierSpriteView*> soldierSprites() override;
  std::vector<combat::ProjectileSpriteView*> projectileSprites() override;
  void DetachField() override;

  // What the HUD reads.
  std::shared_ptr<combat::CombatField> shownField() override;
  int sceneStatus() const override { return m_nSceneStatus; }

  // The field's per-frame entry.
  int scheduleEveryFrame(std::function<void(double dt)> fn) override;
  void unschedule(int entry) override;

  combat::CombatField* m_tField = nullptr;
  int m_nSceneStatus = 0;
  bool initComplete = false;
  bool teamLoadComplete = false;
  engine::Node* fieldNode() const { return m_fieldNode.get(); }
  engine::Node* projectileLayer() const { return m_nodeProjectile.get(); }
  engine::Node* fieldAnimaLayer() const { return m_nodeFieldAnima.get(); }
  engine::Node* hud() const { return m_uiCombat.get(); }
  engine::Node* resultView() const { return m_uiCombatResult.get(); }
  engine::render::SpriteNode* marker(int slot) const;
  engine::Node* highlight() const { return m_sprHighlight.get(); }
  const std::vector<core::Ref<SoldierSprite>>& sprites() const { return m_tSoldiers; }
  combat::CombatSoldier* held() const { return m_tSelSoldier; }
  bool touchEnabled() const { return touchListener_ && touchListener_->enabled; }
  bool guidePolling() const { return guideScheduleId_.has_value(); }

  CORE_BOUND_MEMBERS(CombatScene, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawMap();
  void teamLoaded();
  void startRound();
  void showMarkers(bool visible);
  void stopDragLooks();
  void glideBack();
  // The HUD's part of the scene, when there is one.
  CombatHud* combatHud() const { return dynamic_cast<CombatHud*>(m_uiCombat.get()); }
  std::optional<combat::Point> inField(std::optional<engine::Vec2> world) const;
  core::Ref<app::ViewBase> optionalView(const char* name, core::Args args);
  bool hudAnimaComplete();
  std::optional<combat::Hex> hexAt(engine::Vec2 p) const;
  void cleanupScene();

  void letGoOfField();

  combat::CombatField* ownedFrom_ = nullptr;     // taken from the manager at creation
  std::shared_ptr<combat::CombatField> handed_;  // shared while shown
  // A field kept elsewhere (the editor's) is shared with the HUD and the
  // result screen while this scene shows it: the token ends their hold.
  std::pair<std::shared_ptr<bool>, const combat::CombatField*> fieldToken_;
  core::Ref<engine::Node> m_fieldNode, m_nodeProjectile, m_nodeFieldAnima, m_uiCombatNode;
  core::Ref<engine::render::SpriteNode> m_imgBG, m_sprHighlight;
  core::Ref<app::ViewBase> m_uiCombat, m_uiCombatResult;
  std::vector<core::Ref<SoldierSprite>> m_tSoldiers;
  std::map<int, core::Ref<engine::render::SpriteNode>> m_tTempSprites;
  core::Ref<engine::TouchListener> touchListener_;
  std::optional<engine::Scheduler::Id> guideScheduleId_;
  combat::CombatSoldier* m_tSelSoldier = nullptr;
  engine::Vec2 beganPos;
  bool m_bSelSoldierMoved = false;
  int prevStatus_ = 0;
  int loadToken_ = 0;
  FrameEntries frameEntries_;
  FieldClearing clearing_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The loader taken at creation, and the items this scene holds of each
  // group: released by item, so a scene that replaced this one keeps its own.
  std::shared_ptr<SceneResources> resources_ = sceneResources();
  std::vector<std::string> baseItems_, teamItems_;
  mutable std::weak_ptr<const combat::CombatMap> musicMap_;  // the map mapMusic_ is of
  mutable core::Value mapMusic_;
};

void registerCombatScene();

}  // namespace combatview
