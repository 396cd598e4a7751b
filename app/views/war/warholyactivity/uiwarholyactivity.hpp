#pragma once
// The holy-city window ("war.warholyactivity.uiwarholyactivity"; parent):
// while no holy city stands, the rules and a count-down to the daily start;
// while one does, the rules or the live ranking with the player's own row
// and a button to the war minimap; always the reward bands by rank and city
// count, the player's own band lit. The last ranking received and the own
// rank outlive the window, so a later opening shows them before its reply.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/models/campaignmap/holyactivitymgr.hpp"
#include "core/table.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace war::holyactivity {

// The daily start hour (the game's unless a test sets another; reset with
// the app's statics).
double& holyStartHour();
// The next start: today's start hour, or tomorrow's once that second has
// come.
double nextHolyStart(double now, double midnight, double startHour);

// What every opening shares: the last list received (with the own row
// appended to it) and the own rank read after the last successful reply.
struct HolyMemory {
  core::Ref<core::Table> list;  // null until a reply arrives
  campaignmap::HolyActiviryMgr::ShownRank ownRank;
};
HolyMemory& holyMemory();

class UIWarholyActivityNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.warholyactivity.uiwarholyactivitynode";
  static inline const app::ViewClass<UIWarholyActivityNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_season_reward_node"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarholyActivityNode"; }
  void onUpdate(const core::Value& row);

 protected:
  void onCreate(core::Args args) override;
};

class UIWarholyActivity final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.warholyactivity.uiwarholyactivity";
  static constexpr const char* kMiniMap = "war.uiwarminimap";
  static constexpr const char* kMapScene = "campaignmap.mapscene";
  static constexpr float kRowHeight = 41;
  static inline const app::ViewClass<UIWarholyActivity> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_season_reward"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarholyActivity"; }

  void onUpdate();
  void refreshRank();
  void refreshReward();

  bool running() const { return running_; }
  int watchingRule() const { return watchingRule_; }
  std::optional<double> countDownTarget() const { return next_; }
  app::UtilTableView* list() const { return list_.get(); }
  // How far the list is scrolled down from its top.
  float scrolledDown() const;
  engine::Node* miniMap() const { return miniMap_.get(); }
  engine::Node* miniMapHolder() const { return holder_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void toggleMiniMap();
  void request();

  core::Ref<app::UtilTableView> list_;
  core::Ref<engine::Node> holder_;
  core::Ref<engine::Node> miniMap_;
  int watchingRule_ = 0;  // 0 unset, 1 rules, 2 ranking
  bool running_ = false;
  std::optional<double> next_;
};

void registerUIWarholyActivity();

}  // namespace war::holyactivity
