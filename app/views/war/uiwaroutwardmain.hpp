#pragma once
// The city-gate siege "war.uiwaroutwardmain" (class UIWarOutwardMain, layout
// "ui/campaign_battle/campaign_main_attack_w"): the wall with its
// durability, the garrison behind it, the attackers in columns of three
// before it (sprites only for the columns the screen has shown), the
// player's own teams with the raid list and the auto raid, and the raids
// the server reports played one at a time as a duel with the garrison
// leader. The gate's fall enters the battle inside the walls 2 s after its
// toast; a siege that ends with the wall standing opens the result.
//
// Argument: the city id.

#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/controls/component/worldmapviewutil.hpp"
#include "app/models/citybattle/gatesiege.hpp"
#include "app/views/war/uiwarbattledurable.hpp"
#include "app/views/war/uiwaroutwardnode.hpp"
#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarOutwardMain final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwaroutwardmain";
  static constexpr const char* kInnerView = "war.uiwarbattle";
  static constexpr const char* kFlagView = "alliance.uiflag";
  static constexpr const char* kLostCityView = "war.lostcity.uiwarlostcity";
  static constexpr const char* kMusic = "audio/music/worldcitygate.mp3";
  static constexpr const char* kCritSound = "audio/sound/world/critblast.mp3";
  static constexpr const char* kBlastSound = "audio/sound/world/blast.mp3";
  static constexpr float kInnerDelay = 2;
  static constexpr float kTeamScale = 0.7f;
  static inline const app::ViewClass<UIWarOutwardMain> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_main_attack_w", .AUTO_LAYOUT = true}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarOutwardMain"; }

  void UpdateInfo();
  void UpdateWarcitygatebattle();
  void UpdateIsAuto();
  void UpdateLostCityDevote();
  void UpdateTeamAry();
  void UpdateAttackNode();
  void UpdateViewPort();
  void ScheduleUpdatePlayAssasin();
  // The volley, which nothing schedules: its per-frame driver (shown queue
  // teams gather and throw at the wall, hidden ones throw at the pace of
  // their number), a wall hit and the wall's shake.
  void ScheduleUpdatePlayGather();
  void playBlastAnimation(engine::Vec2 at);
  void playWallRock(int amount);
  // A point of the wall line at the whole y given, between the blast points.
  engine::Vec2 wallPoint(double y);

  // What tests and the music scanner look at.
  const std::vector<core::Ref<UIWarOutWardNode>>& defTeamList() const { return defTeamList_; }
  const std::map<int, core::Ref<UIWarOutWardNode>>& teamViewMap() const { return teamViewMap_; }
  UIWarOutWardNode* raidSprite() const { return raidSprite_.get(); }
  bool playing() const { return playing_; }
  std::optional<double> lastdurable() const { return wall_.shown(); }
  app::WorldMapViewUtil* scroller() const { return scroller_.get(); }
  const std::optional<std::set<int>>& showScreen() const { return showScreen_; }
  CORE_BOUND_MEMBERS(UIWarOutwardMain, ViewBase)  // BGM: uiwaroutwardmain_binding.cpp

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value gateRecord() const;
  core::Value cityRecord() const;
  std::optional<double> isAuto() const;
  engine::Vec2 place(const char* name, int index);
  engine::Vec2 queuePlace(int showPos);
  core::Ref<UIWarOutWardNode> makeSprite(double side, const core::Value& team, engine::Vec2 at);
  UIWarOutWardNode* leader() const { return defTeamList_.empty() ? nullptr : defTeamList_.front().get(); }
  void fieldRange(double& left, double& right);
  void drawHeader(const core::Value& gate, const core::Value& city);
  void drawSlot(engine::Node& slot, const core::Value& team);
  void startRaid(double battleTeamId, const core::Value& record);
  void raidWon(double devote);
  void raidLost();
  void onAssasinPos(const core::Value& rows);
  void refreshAssasin(double defDataId);
  std::function<void()> guard(std::function<void()> fn);

  double cityId_ = 0;
  core::Value warMapTmpl_;
  core::Ref<core::HostObject> gate_;
  citybattle::ShownWall wall_;
  std::vector<core::Ref<UIWarOutWardNode>> defTeamList_;
  std::map<int, core::Ref<UIWarOutWardNode>> teamViewMap_;
  int teamShowPosMin_ = 1, teamShowPosMax_ = 0;
  double teamViewW_ = 0, attackPosYMax_ = 0, attackBgX_ = 0, attackBgW_ = 0, moveNodeX_ = 0;
  std::optional<std::set<int>> showScreen_;
  std::unique_ptr<app::WorldMapViewUtil> scroller_;
  core::Ref<UIWarbattleDurable> float_;
  core::Ref<app::ViewBase> flagAtk_, flagDef_;
  // The raid being played (its battle team), its sprite, a step running.
  std::optional<double> played_;
  core::Ref<UIWarOutWardNode> raidSprite_;
  bool playing_ = false;
  std::set<double> missingLogged_;
  std::map<double, double> assasinPos_;  // "assasinpos" id -> defDataId
  citybattle::WallRock rock_;
  std::map<int, double> gatherAt_;  // queue place -> next gather (process seconds)
  double hiddenThrowAt_ = 0;
  void launchStone(engine::Vec2 from, bool gather);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIWarOutwardMain();

}  // namespace war
