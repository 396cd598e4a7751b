#pragma once
// The event window ("activity.uiactivitymain", layout
// "ui/activity/activity_main"): a popup over its parent with the tabs of
// the events the player may see down the left, each with its red dot, and
// the page of the chosen tab in that tab's container. Player-data changes
// rebuild the tabs; the page shown stays until a tab is touched.
//
// UIActivityMainTab ("activity.uiactivitymaintab") draws one tab.
//
// Creation arguments: parent node; the acname of the page to select (none:
// the first tab).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/models/activity/eventpages.hpp"
#include "core/bound.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class Layout;
}

namespace activity {

class UIActivityMainTab final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitymaintab";
  static inline const app::ViewClass<UIActivityMainTab> kViewClass{
      {.RESOURCE_FILENAME = "ui/activity/activity_main_tab"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityMainTab"; }
  void onUpdate(const TabRecord& tab, int selected, bool dot);
  // The tab's label: its page's name, or a recharge activity's own.
  static std::string label(app::MyApp& app, const TabRecord& tab);

 protected:
  void onCreate(core::Args) override;

 private:
  // The button's coloured plate, what the player sees of it.
  engine::ui::Layout* plate();

  engine::Color3B plateColour_{};
};

class UIActivityMain final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitymain";
  static constexpr float kCellWidth = 196;
  static constexpr float kCellHeight = 72;
  static inline const app::ViewClass<UIActivityMain> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_main"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityMain"; }

  void UpdateTab();
  void SwitchTab(const TabRecord& tab);
  void BackToPreTab();
  void closeView();

  const std::vector<TabRecord>& tabs() const { return tabs_; }
  int SelIndex() const { return selIndex_; }
  const std::optional<TabRecord>& currentCellData() const { return current_; }
  const std::optional<TabRecord>& preCellData() const { return previous_; }
  app::ViewBase* pageView() const { return page_.get(); }
  app::UtilTableView* list() const { return list_.get(); }

  // The dot of one tab, by the window's rules.
  bool TabHasDot(const TabRecord& tab) const;
  // The container of each acname.
  static const char* containerOf(const std::string& acname);

  CORE_BOUND_MEMBERS(UIActivityMain, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  TabFacts facts() const;
  std::vector<core::Value> rows() const;
  // The tab of a list row, by its position.
  const TabRecord* tabAt(const core::Value& row) const;

  engine::Node* parent_ = nullptr;
  std::optional<std::string> acname_;
  bool built_ = false;
  int selIndex_ = 1;
  std::vector<TabRecord> tabs_;
  std::optional<TabRecord> current_;
  std::optional<TabRecord> previous_;
  core::Ref<app::ViewBase> page_;
  core::Ref<app::UtilTableView> list_;
};

// Shared by the window's dots and the pages.
bool signedToday(double lastSignTime, double now);
std::vector<DropWindow> dropWindows(const std::vector<core::Value>& rows);
// The timed drop row open now, by the player's last take.
std::optional<std::size_t> openDropWindowNow(app::MyApp& app);
bool dinnerFoodTakeable(app::MyApp& app);

// A reward flying in from a page's node.
struct FlyDrop {
  double type = 0, param = 0, amount = 0;
};
void flyReward(const FlyDrop& drop, engine::Node* from);
// The flight itself (the reward fly-in when empty); tests record it.
std::function<void(const FlyDrop&, engine::Node*)>& rewardFlight();

void registerUIActivityMain();

}  // namespace activity
