#pragma once
// The inner battle field "war.warbattle.uiwarbattle" (layout
// "ui/campaign_battle/campaign_main_field"): the attackers' queue facing
// the defenders' across the wall, the front pair's fight replayed in the
// embedded battle view, catapults battering the wall, drops floating over
// the teams, the HUD over it all; when the battle record goes the queued
// steps play out and the result dialog opens. The field slides sideways
// under the player's finger across both queues. Steps are paced by
// citybattle::FieldSteps against server time in whole seconds, re-run
// every 2 s of summed frame time.
//
// Argument: the city id.

#include <map>
#include <memory>
#include <optional>

#include "app/models/campaignmap/holyactivitymgr.hpp"
#include "app/models/citybattle/fieldsteps.hpp"
#include "app/views/war/fieldground.hpp"
#include "app/views/war/uiwarbattleteam.hpp"
#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarBattleUI;
class UIWarbattleDurable;

class UIWarBattle final : public app::ViewBase, public campaignmap::HolyStandingView {
 public:
  static constexpr const char* kViewName = "war.warbattle.uiwarbattle";
  static constexpr const char* kWarningLayout = "ui/campaign_battle/campaign_main_field_warning";
  static constexpr const char* kMusic = "audio/music/worldcity.mp3";
  static constexpr const char* kCritSound = "audio/sound/world/critblast.mp3";
  static constexpr float kTick = 2;
  static constexpr float kDropRise = 76;
  static inline const app::ViewClass<UIWarBattle> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_main_field", .AUTO_LAYOUT = true}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarBattle"; }

  void onUpdate();
  // The holy-city manager's push, passed on to the HUD.
  void onUpdateHoly() override;
  // The drop push of a battle team (the war-map manager's drop callback).
  void battleTeamDrop(double teamId, std::vector<drop::Drop> drops, double keepWin);

  const citybattle::FieldSteps& steps() const { return steps_; }
  const std::map<double, core::Ref<UIWarBattleTeam>>& battleTeamViews() const { return views_; }
  UIWarBattleUI* hud() const { return hud_.get(); }
  std::optional<double> lastDurable() const { return lastDurable_; }
  double templateDurable() const { return tmplDurable_; }
  // The sideways camera over the field root; none without the root or the
  // place markers.
  app::WorldMapViewUtil* camera() const { return ground_.camera(); }
  // The ground tiles shown in a holder ("ndOutBg", "ndInBg").
  int shownTiles(const std::string& holder) const;

  // Starts one operation of a step; its time-out, or citybattle::kNotYet.
  double _playBattleAnima(const std::string& tag, const citybattle::FieldStep& step,
                          const citybattle::FieldStep* previous);
  void _playBattleAnimaComplete(const std::string& tag);

  // BGM (the music scanner) and onUpdateHoly by name: uiwarbattle_binding.cpp.
  CORE_BOUND_MEMBERS(UIWarBattle, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  double move(const citybattle::FieldStep& step);
  double doCombat(const citybattle::FieldStep& step);
  double throwStone(const citybattle::FieldStep& step, const citybattle::FieldStep* previous);
  void showWall(std::optional<double> reduction, bool crit);
  void showDrops(double teamId);
  void openResult();
  std::vector<citybattle::Spot> markers(const char* side) const;

  double cityId_ = 0;
  double tmplDurable_ = 0;
  core::Value city_;  // the "warcity" record at creation
  core::Value held_;  // the battle record held
  citybattle::FieldSteps steps_;
  citybattle::FieldDrops drops_;
  std::map<double, core::Ref<UIWarBattleTeam>> views_;
  core::Ref<UIWarBattleUI> hud_;
  core::Ref<UIWarbattleDurable> float_;
  std::optional<double> lastDurable_;
  float tick_ = 0;
  FieldGround ground_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIWarBattle();

}  // namespace war
