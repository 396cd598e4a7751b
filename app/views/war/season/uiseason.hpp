#pragma once
// The season window ("war.season.uiseason"; arguments: parent, tab index,
// 1 when none): a column of tab buttons beside the page area. Each tab's
// page is the view of the table of pages, made with the window's close
// function as its only argument; the fifth tab has no page. Red dots come
// from the pages' class entries (IsHaveDot, ListenTag); the limited-hero
// tab shows only when its page's IsShowing says so at creation.

#include <array>
#include <string>
#include <vector>

#include "app/controls/component/tab.hpp"
#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace warseason {

class UISeason final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.season.uiseason";
  static constexpr int kTabs = 8;
  static constexpr int kLimitedHeroTab = 8;
  static constexpr float BUTTON_SPACE = 75;
  static constexpr std::array<int, 7> ButtonArrange{1, 2, 8, 3, 4, 6, 7};
  static inline const std::array<const char*, kTabs> TabViewName{"war.season.uiseasontarget",
                                                                 "war.season.uiseasontask",
                                                                 "liveness.uilivenessbonus",
                                                                 "war.season.uiseasondailyrank",
                                                                 "",
                                                                 "war.season.uiwartreasure",
                                                                 "liveness.uimapactiveinfo",
                                                                 "liveness.uiactivityorange"};
  static inline const app::ViewClass<UISeason> kViewClass{{.RESOURCE_FILENAME = "ui/campaign_battle/nation_season"}};

  // The window's class entries over its pages' (no window needed).
  static bool IsHaveDot();
  static app::Tab::TagMap ListenTag();

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISeason"; }

  // Selects the tab; an index without a button selects tab 1.
  void selectTab(double index);
  int selectedTab() const { return tab_ ? tab_->GetIdx() : 0; }
  engine::Node* tabView() const { return page_.get(); }
  // Closes the window (the pages' close function).
  void close();
  // How often each tab's dot was worked out (tests see which were).
  const std::array<int, kTabs>& dotCounts() const { return dotCounts_; }

  // selectTab, close by name; tabView as a member.
  CORE_BOUND_MEMBERS(UISeason, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void openPage(int tab);
  void refreshDot(int tab);
  void arrangeTabButtons();

  core::Ref<app::Tab> tab_;
  core::Ref<engine::Node> page_;
  float innerHeight_ = 0;
  float firstY_ = 0;
  std::array<int, kTabs> dotCounts_{};
};

void registerUISeason();

}  // namespace warseason
