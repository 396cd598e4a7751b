#pragma once
// The fight watch "war.uiwarbattlewatch" (layout
// "ui/campaign_battle/uiwarbattlewatch"): the single fights of a running
// city battle, pushed by the server as replays, play one after another in
// the battle view, under each side's row of team cards that moves up by
// one card after every fight; the loser's card is crossed, the playback
// runs fast while it lags behind the server, and the battle's end opens
// the result dialog.
//
// Arguments: the city id and the city's "warcitybattle" record, which the
// mirror keeps up to date in place.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/field/combatfield.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatview {
class CombatWatchScene;
}

namespace war {

class UIWarBattleWatch final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarbattlewatch";
  static constexpr const char* kBattleView = "war.uiwarbattle";
  static constexpr float kFade = 0.3f;
  static constexpr float kJump = 0.01f;
  static constexpr float kCommitWait = 0.05f;
  // The hero frames by quality the cards show come with the battle HUD's
  // sheet, which the HUD loads only once the fight is built.
  static inline const app::ViewResourceGroup kCardSheet{.items = {{.name = "spritesheets/uicombathud",
                                                                   .type = "spritesheet",
                                                                   .url = "spritesheets/uicombathud.plist",
                                                                   .textures = "spritesheets/uicombathud.png"}},
                                                        .loadDirect = true};
  static inline const app::ViewClass<UIWarBattleWatch> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/uiwarbattlewatch", .RESOURCE_GROUP = kCardSheet, .AUTO_LAYOUT = true}};

  enum class Status { None, Load, Combat, NextTurn };

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarBattleWatch"; }

  // One step of the state machine (run every frame).
  void step();
  void leave();

  Status curStatus = Status::None;
  bool onAnima = false;
  double startTime = 0;
  double cityId = 0;
  // Fatigue of each side's fighting team (0 attacker, 1 defender).
  double tiredVal[2] = {0, 0};

  combatview::CombatWatchScene* combatScene() const { return combatScene_.get(); }
  const std::shared_ptr<combat::CombatField>& field() const { return field_; }
  // Each side's cards in their list order (0 attacker, 1 defender).
  const std::vector<engine::Node*>& cards(int side) const { return cards_[side]; }
  bool resultOpen() const { return warCityBattle_.isNil(); }
  // The battle view's music, which the scene plays.
  std::optional<std::string> BGM() const;
  // Server time in whole seconds; tests inject a clock.
  std::function<double()> serverClock;

  core::Value member(std::string_view name) override;

 protected:
  void onCreate(core::Args args) override;

 private:
  void startState();
  void loadState();
  void combatState();
  void nextTurnState();
  void commitTurn();
  bool takeReplay();
  void drawCounts();
  void drawCard(engine::Node* card, const core::Value& team);
  void pushFatigue();
  double now() const;
  bool recordExists() const;

  core::Value warCityBattle_;
  core::Ref<combatview::CombatWatchScene> combatScene_;
  std::shared_ptr<combat::CombatField> field_;
  std::vector<engine::Node*> cards_[2];
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIWarBattleWatch();

}  // namespace war
