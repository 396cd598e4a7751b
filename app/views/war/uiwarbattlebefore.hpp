#pragma once
// The view of an enemy war city before any battle, "war.uiwarbattlebefore"
// (class UIWarBattleBefore, on the battle layout
// "ui/campaign_battle/campaign_main" with the battle's parts hidden): the
// defenders with their garrison count and the wall (both recovering by the
// minute in a big city), the garrison leader behind the wall, the city's
// marks and holy line, and the player's teams marching here. The first
// battle record of the city hands over to the inner battle or the siege.
//
// Argument: the city id.

#include <memory>

#include "app/models/campaignmap/holyactivitymgr.hpp"
#include "app/views/war/battleboard.hpp"
#include "app/views/war/uiwaroutwardnode.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarBattleBefore final : public app::ViewBase, public campaignmap::HolyStandingView {
 public:
  static constexpr const char* kViewName = "war.uiwarbattlebefore";
  static constexpr const char* kCityRankView = "war.warrank.uirankingcity";
  static constexpr const char* kFlagView = "alliance.uiflag";
  static inline const app::ViewClass<UIWarBattleBefore> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_main", .AUTO_LAYOUT = true}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarBattleBefore"; }

  void onUpdate();
  void onUpdateHoly() override;

  // The garrison sprite (entry 2 of the defender places), if any.
  UIWarOutWardNode* garrison() const { return garrison_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value cityRecord() const;
  void drawDurable();  // with the public buildings' bonus
  void drawGarrison();
  void drawRows();
  void handOver();

  double cityId_ = 0;
  core::Value warMapTmpl_;
  std::optional<BattleBoard> board_;
  core::Ref<UIWarOutWardNode> garrison_;
  core::Ref<app::ViewBase> flagDef_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIWarBattleBefore();

}  // namespace war
