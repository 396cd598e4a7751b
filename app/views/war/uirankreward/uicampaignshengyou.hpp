/*
 * Declares a tabbed window, its two pages and one row view for each page, all with a static view
 * name and layout resource. The pages share PlaceholderPage, which owns the table view that list()
 * lends out. The window owns the tab control and one node per page, and its own onUpdate is empty,
 * so a redraw has to go to the page. A row takes its index through onUpdate(double).
 */
#pragma once
// The older holy-blessed window ("war.uirankreward.uicampaignshengyou";
// parent, start tab 2 for the rewards, else the ranking): five numbered
// placeholder rows in each tab, the country flags with the own one marked
// on the ranking tab. It asks the server nothing. Nothing opens it.

#include "app/controls/component/tab.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
// The forward declaration is enough for holding a reference and passing a pointer; code that calls
// into the list needs the full type.
class UtilTableView;
}

namespace war::rankreward {

inline constexpr int kPlaceholderRows = 5;

class UICampaignShengYouPaiMingNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uirankreward.uicampaignshengyoupaimingnode";
  // Being inline, the object can be defined in the header and still exist once in the program,
  // however many files include it.
  static inline const app::ViewClass<UICampaignShengYouPaiMingNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_shengyou_paiming_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICampaignShengYouPaiMingNode"; }
  void onUpdate(double index);

 protected:
  void onCreate(core::Args args) override;
};

class UICampaignShengYouJiangLiNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uirankreward.uicampaignshengyoujianglinode";
  static inline const app::ViewClass<UICampaignShengYouJiangLiNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_shengyou_jiangli_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICampaignShengYouJiangLiNode"; }
  void onUpdate(double index);

 protected:
  void onCreate(core::Args args) override;
};

// A tab of five placeholder rows, top of the list.
class PlaceholderPage : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  void onUpdate();
  // Lends a raw pointer while the page keeps the reference, so callers must not hold it longer
  // than the page. It is null until the list has been set.
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  core::Ref<app::UtilTableView> list_;
};

class UICampaignShengYouPaiming final : public PlaceholderPage {
 public:
  static constexpr const char* kViewName = "war.uirankreward.uicampaignshengyoupaiming";
  // Five rows of 48 without gaps take 240 in height; the reward page has its own, larger cell of
  // 730 by 68.
  static constexpr float kCellWidth = 376, kCellHeight = 48;
  static constexpr float kMarkRight = 25, kMarkUp = 40;
  static inline const app::ViewClass<UICampaignShengYouPaiming> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_shengyou_paiming"}};
  using PlaceholderPage::PlaceholderPage;
  std::string_view typeName() const override { return "UICampaignShengYouPaiming"; }

 protected:
  void onCreate(core::Args args) override;
};

class UICampaignShengYouJiangLi final : public PlaceholderPage {
 public:
  static constexpr const char* kViewName = "war.uirankreward.uicampaignshengyoujiangli";
  static constexpr float kCellWidth = 730, kCellHeight = 68;
  static inline const app::ViewClass<UICampaignShengYouJiangLi> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_shengyou_jiangli"}};
  using PlaceholderPage::PlaceholderPage;
  std::string_view typeName() const override { return "UICampaignShengYouJiangLi"; }

 protected:
  void onCreate(core::Args args) override;
};

class UICampaignShengYou final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uirankreward.uicampaignshengyou";
  static inline const app::ViewClass<UICampaignShengYou> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_shengyou"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICampaignShengYou"; }
  // Does nothing: the tabs draw themselves.
  void onUpdate() {}
  // Reads the tab control each time, so there is no copy to keep in step. 0 means that there is no
  // tab control yet.
  int selectedTab() const { return tab_ ? tab_->GetIdx() : 0; }
  // Only 1 picks the ranking; every other number, 0 and 2 alike, gives the reward page. The result
  // can be null before the pages are set.
  engine::Node* page(int tab) const { return (tab == 1 ? rank_ : reward_).get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::Tab> tab_;
  core::Ref<engine::Node> rank_, reward_;
};

void registerUICampaignShengYou();

}  // namespace war::rankreward
