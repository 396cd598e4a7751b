#pragma once
// The war tutorial's city battle, "war.uiwarbattleguide" (layout
// "ui/campaign_battle/campaign_main"): computer attackers from
// "config/war/warguide" against one computer defender, joined by every
// usable team of the player's once the server has set the "warguide"
// record's start time; the fronts duel by the defenders' allowance of wins
// (citybattle::GuideBattle) and the sprites follow (citybattle::GuideField).
// The record's removal opens the tutorial result once.
//
// Argument: the city id.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/models/citybattle/battlehud.hpp"
#include "app/models/citybattle/guidebattle.hpp"
#include "app/views/war/battleboard.hpp"
#include "app/views/war/fieldground.hpp"
#include "app/views/war/guidebattleteam.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarBattleGuide final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarbattleguide";
  static constexpr const char* kConfig = "config/war/warguide";
  static constexpr const char* kDispatchView = "war.uiwardispatchteamguide";
  static constexpr const char* kResultView = "war.uiwarresultguide";
  static constexpr const char* kPauseTag = "warbattleguide";
  static constexpr const char* kDarkName = citybattle::kDarkGuard;
  static constexpr const char* kBusyText = "所有部队都在忙碌中，请稍后";
  static constexpr const char* kFighting = "战斗中";
  static constexpr const char* kMusic = "audio/music/worldcity.mp3";
  static inline const app::ViewClass<UIWarBattleGuide> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_main", .AUTO_LAYOUT = true}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarBattleGuide"; }

  void Tick();
  void onUpdate();
  double countAvailablePlayerTeam() const;
  // The defend button's tap.
  void defend();

  const citybattle::GuideBattle& battle() const { return battle_; }
  const citybattle::GuideField& field() const { return field_; }
  const std::map<double, core::Ref<UIWarBattleTeamGuide>>& sprites() const { return sprites_; }
  const std::vector<core::Value>& teamAry() const { return teamAry_; }
  bool resultOpened() const { return resultOpened_; }
  app::WorldMapViewUtil* camera() const { return ground_.camera(); }
  // BGM for the music scanner.
  core::Value member(std::string_view name) override;

 protected:
  void onCreate(core::Args args) override;

 private:
  void apply(const citybattle::GuideOrder& o);
  void drawHeader();
  void drawStrip();
  void openResult();
  void runActions(const core::Value& list);
  // The player's usable teams' battle records by team id, at most `most`.
  std::vector<core::Value> playerTeams(std::size_t most = SIZE_MAX) const;
  engine::Vec2 marker(citybattle::Side side, int place);

  double cityId_ = 0;
  core::Value config_;
  citybattle::GuideBattle battle_;
  citybattle::GuideField field_;
  std::optional<BattleBoard> board_;
  FieldGround ground_;
  std::map<double, core::Ref<UIWarBattleTeamGuide>> sprites_;
  std::vector<core::Value> teamAry_;
  bool noTeam_ = false;  // the defend button greyed for good
  bool resultOpened_ = false;
  float elapsed_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIWarBattleGuide();

}  // namespace war
