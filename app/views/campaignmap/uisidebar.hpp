/*
 * Declares the bar, its two pages and the list cell as separate views, which registerSideBars
 * registers under their names. UISideBar holds the current page, UISideBarRaid holds the list and
 * its rows, and UISideBarRaidNode keeps only the layout values it has to restore when its row
 * changes.
 */
#pragma once
// The war map's slide-out side bar "campaignmap.uisidebar" (argument: the
// war-map view): two tabs, the raid page "campaignmap.uisidebarraid" with
// the daily truce's count-down and the raid targets, and the empty war
// page "campaignmap.uisidebarwar". Complete, though no screen opens it.

#include <string>
#include <vector>

#include "app/controls/component/tab.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace campaignmap {

class CampaignMap;

class UISideBar final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uisidebar";
  static constexpr float kIconShift = 11;
  // In the order of the layout's panelTab nodes: tab position n opens entry n - 1, so the two must
  // be changed together.
  static inline const std::vector<std::string> PAGE_VIEW{"campaignmap.uisidebarraid", "campaignmap.uisidebarwar"};
  static inline const app::ViewClass<UISideBar> kViewClass{{.RESOURCE_FILENAME = "ui/campaign_battle/map_sidebar"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISideBar"; }
  engine::Node* page() const { return page_.get(); }
  app::Tab* tab() const { return tab_.get(); }
  // Grows by one name on each play call, even when the layout has no timeline to play.
  std::vector<std::string> played;

 protected:
  void onCreate(core::Args args) override;

 private:
  void play(const char* animation);
  // Kept as the plain value, as it is passed on unread to the pages.
  core::Value map_;
  core::Ref<app::Tab> tab_;
  core::Ref<engine::Node> page_;
};

class UISideBarRaid final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uisidebarraid";
  static constexpr const char* kTruceText = "已进入休战期，无法作战";
  static constexpr float kWidth = 228, kHeight = 475, kRaidCell = 105, kNoRaidCell = 69;
  static inline const app::ViewClass<UISideBarRaid> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/map_sidebar_battle"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISideBarRaid"; }
  void onUpdate();
  void tapRow(const core::Value& row);
  int state() const { return state_; }
  const std::vector<core::Value>& rows() const { return rows_; }
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  // Not owned; null when the argument is no map, and then a row tap in state 1 does nothing.
  CampaignMap* map_ = nullptr;
  core::Ref<app::UtilTableView> list_;
  std::vector<core::Value> rows_;
  // 1 to 3 as given by raidTruceCountdown: row taps work in 1 only, and 3 empties the list.
  int state_ = 1;
};

class UISideBarRaidNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uisidebarraidnode";
  static inline const app::ViewClass<UISideBarRaidNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/map_sidebar_battle_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISideBarRaidNode"; }
  void onUpdate(const core::Value& row);

 protected:
  void onCreate(core::Args args) override;

 private:
  float playerY_ = 0, recordY_ = 0;
  // White until onCreate reads labelName, and still white if that node is no text.
  engine::ui::Color4B nameColour_{255, 255, 255, 255};
};

class UISideBarWar final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uisidebarwar";
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISideBarWar"; }

 protected:
  void onCreate(core::Args) override {}
};

void registerSideBars();

}  // namespace campaignmap
