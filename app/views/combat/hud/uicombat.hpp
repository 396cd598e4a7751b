#pragma once
// The battle HUD ("combat.uicombat") over the full-screen battle scene:
// round time and number, each side's queue of team heads, the fighting
// teams' panels (portrait, stars, skills, passive effects, hero and weapon
// models, win badge), the controls (start, give up, speed, pause with
// continue and restart) and the round result. It has two looks, deploy and
// combat, which the scene switches. The battle model drives its displays
// through the scene: floating texts, passive icons, model and skill-use
// animations and the points missiles start from.
//
// The HUD only reads the field, except for what its controls ask of it
// (speed, pause, resume, give-up, restart).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/field/fieldview.hpp"
#include "app/views/combat/hud/hudlink.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/scheduler.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combat {
class CombatArmy;
class CombatField;
class CombatTeam;
}  // namespace combat

namespace combatview {

// A passive-effect icon: what the field shows at a round's first frame,
// or what a war view adds (a fatigue icon with a click of its own).
struct SkillInfo {
  core::Value tmpl = {};  // icon, quality, name, desc; maybe soldierMatch, soldierMatchMax
  double level = 1;
  double speType = 0;
  std::function<void()> clickFunc = {};
};

// A head's place in its row: position and scale as laid out.
struct HeadPlace {
  engine::Vec2 pos;
  float scaleX = 1, scaleY = 1;
};

class UICombat : public app::ViewBase, public CombatHud {
 public:
  static constexpr const char* kViewName = "combat.uicombat";
  static constexpr const char* kHintSkill = "combat.hintskill";
  static constexpr const char* kPauseLayout = "ui/combat/combat_pause";
  static constexpr const char* kSpeedKey = "combatTimeScale";
  static constexpr const char* kSpeedToast = "玩家到8级可开启4倍加速";
  static constexpr const char* kTimeFormat = "%.2mm : %.2ss";
  static constexpr const char* kCombatScene = "combat.combatscene";
  static constexpr const char* kDoor = "base.trans.transdoor";
  static constexpr int kFastLevel = 8;
  static constexpr float kHeadTime = 0.75f, kHeadFade = 0.3f;
  static constexpr int kSpecialSlot = 9;
  static constexpr float kFloatStep = 25, kFloatGone = 150;
  static constexpr int kDefaultEffect = 100;
  static inline const engine::Vec2 kHeroLaunch{30, 60};

  struct UI_STATUS {
    static constexpr const char* DEPLOY = "deploy";
    static constexpr const char* COMBAT = "combat";
  };

  // The speed and hero frames, loaded by both HUDs with their layouts.
  static inline const app::ViewResourceGroup kHudSheet{.items = {{.name = "spritesheets/uicombathud",
                                                                  .type = "spritesheet",
                                                                  .url = "spritesheets/uicombathud.plist",
                                                                  .textures = "spritesheets/uicombathud.png"}},
                                                       .loadDirect = true};
  static inline const app::ViewClass<UICombat> kViewClass{
      {.RESOURCE_FILENAME = "ui/uicombat", .RESOURCE_GROUP = kHudSheet, .AUTO_LAYOUT = true}};

  UICombat(app::MyApp& app, std::string name, core::Args args);
  ~UICombat() override;
  std::string_view typeName() const override { return "UICombat"; }

  // Looks and rounds, as the scene drives them.
  std::optional<bool> SwitchTo(const std::string& look, Callback callback = {}) override;
  void ShowRoundResult(Callback callback) override;
  bool AnimaComplete() const override { return uiAnimaComplete.value_or(false); }
  virtual void Update();
  void ReStart();

  // The controls, as their taps run them.
  void onStart();
  void onGiveup();
  void onSpeed();
  void onSkip();
  void onContinue();
  void onRestart();
  // The one-second refresh of the time and round labels.
  void refreshTime();

  // Displays the model drives.
  void FloatHeroMsg(const std::string& text, bool isDefend);
  void FloatWeaponMsg(const std::string& text, bool isDefend, int pos) override;
  void FloatMsg(const std::string& text, engine::Node* anchor);
  void PushCombatEffect(const SkillInfo& info, bool isDefend);
  void PushCombatEffect(const combat::CombatEffectEntry& entry, bool isDefend) override;
  void PlayHeroSkeleton(bool isDefend, const std::string& animation);
  void PlayWeaponSkeleton(bool isDefend, int pos, const std::string& animation);
  void PlayHeroSkillUseEffect(int effect, bool isDefend, int index) override;
  void PlayWeaponSkillUseEffect(int effect, const std::string& hitAnimation, bool isDefend, int pos) override;
  std::optional<engine::Vec2> GetHeroSkillInitPos(bool isDefend, int index) override;
  std::optional<engine::Vec2> GetWeaponSkillInitPos(bool isDefend, int pos) override;

  // "01 : 30" for what is left of the field's round.
  static std::string TimeText(double maxTime, double logicTime);
  // The speed a saved value gives: 1, 2 or 4, else none.
  static std::optional<double> SavedSpeed(const core::Value& saved);
  // The speed after c for a player of that level; toast: whether the
  // level refused 4.
  static double NextSpeed(double current, double level, bool* toast = nullptr);

  std::string status = UI_STATUS::DEPLOY;
  std::optional<bool> uiAnimaComplete;
  core::Ref<app::ViewBase> pauseView;
  HudScene* m_sceneCombat = nullptr;
  // The speed frame last shown on sprSpeed.
  const std::string& speedFrame() const { return speedFrame_; }
  // The passive slots in use of a side's panel.
  int effectCompCount(bool isDefend) const { return effectCount_[isDefend ? 1 : 0]; }
  int speEffectCompCount(bool isDefend) const { return speEffectCount_[isDefend ? 1 : 0]; }
  // Whether the side's slot shows an all-active effect.
  bool slotActive(bool isDefend, int slot) const;

  // Head nodes of a side's row in their current order, and their marks.
  struct Head {
    core::Ref<engine::Node> node;
    std::optional<int> teamIndex;  // in the army's m_tTeamList, from 0
    int posIndex = 1;
  };
  const std::vector<Head>& heads(int side) const { return heads_[side - 1]; }
  using Place = HeadPlace;
  // The start tables, shared by all HUDs, filled at each creation.
  static inline std::map<int, std::vector<Place>> INIT_HEAD_POS = {{1, std::vector<Place>(3)},
                                                                   {2, std::vector<Place>(3)}};
  static inline std::map<int, Place> INIT_ROUNDRES_HEAD_POS = {{1, Place{}}, {2, Place{}}};

  CORE_BOUND_MEMBERS(UICombat, ViewBase)

 protected:
  void onCreate(core::Args args) override;
  // A tap ending on the widget runs fn; the touch goes no further.
  static void onTap(engine::Node* n, std::function<void()> fn);
  // The sides' nodes, shared with the tiny HUDs.
  engine::Node* bound(std::string_view name) const;
  engine::Node* bound(std::string_view name, int index) const;
  engine::Node* boundIn(engine::Node* target, std::string_view name) const;
  engine::Node* boundIn(engine::Node* target, std::string_view name, int index) const;
  engine::Node* heroModel(bool isDefend) const;
  engine::Node* weaponNode(bool isDefend, int pos) const;
  engine::Node* panelOf(bool isDefend) const;
  // The scene's battle now; kept(): the one at creation.
  std::shared_ptr<combat::CombatField> field() const;
  std::shared_ptr<combat::CombatField> kept() const { return keptField_.lock(); }
  static combat::CombatArmy* army(const combat::CombatField& f, bool isDefend);
  // Shows the skill row of a panel; names of the icon, frame and touch
  // parts differ between the HUDs (no touch name: the skill node itself).
  void refreshSkills(engine::Node* panel, const combat::CombatTeam& team, const char* icon, const char* quality,
                     const char* touch);
  // The ring and hero model under the model node, and the weapons.
  void refreshModels(engine::Node* model, bool isDefend, const combat::CombatTeam& team);
  void clearEffects();
  // Frame, portrait and stars of a head or panel, by the names it uses.
  struct FaceNames {
    const char *frame, *portrait, *starText, *starPanel, *star;
  };
  void drawFace(engine::Node* target, const combat::CombatTeam& team, const FaceNames& names);
  // Whole seconds left of the field's round, never below 0.
  static double Remaining(const combat::CombatField& f);
  // Writes only what changed since the last call: a label written again
  // renders its text again.
  void showTimeAndRound(const combat::CombatField& f, const char* time, const char* round);
  // The named child, made when missing.
  static engine::Node* childNamed(engine::Node* parent, const char* name);
  void playRing(engine::Node* model, const combat::CombatTeam& team);
  void openSkillHint(const core::Value& tmpl, engine::Vec2 at, std::optional<double> level, bool active);
  // Where a skill row's tooltip points: below the touch part's middle
  // (no touch name: the skill node's own origin).
  void playSkillUse(int effect, engine::Node* host, engine::Vec2 at);
  static std::string heroPath(const combat::CombatTeam& team);
  static std::string weaponPath(const core::Value& weapon);
  static core::Value weaponAt(const combat::CombatTeam& team, int pos);

 private:
  void refreshHead(engine::Node* head, const combat::CombatTeam& team);
  void refreshQueue(int side);
  void refreshPanel(int side);
  void transitHeads(int side);
  void roundResultHead(int side);
  void showSpeed(double speed);

  std::string speedFrame_;
  std::vector<Head> heads_[2];
  int effectCount_[2] = {0, 0}, speEffectCount_[2] = {0, 0};
  std::map<std::pair<bool, int>, bool> active_;
  std::optional<engine::Scheduler::Id> refreshTimer_;
  std::weak_ptr<combat::CombatField> keptField_;
  core::Ref<engine::layout::Timeline> timeLine_;
  bool roundHidden_ = false;
  Callback roundEnd_;
  std::optional<double> shownRemaining_, shownRound_;  // what the time and round labels show
};

// Registers "combat.uicombat", "combat.hintskill" and the tiny HUDs.
void registerCombatHudViews();

}  // namespace combatview
