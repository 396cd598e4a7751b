#pragma once
// The older nation window "war.uiwarcountryinfo" (layout
// "ui/campaign_battle/nation/nation_main", whose btnClose it shows): a row
// of tabs, 1 the player's country, 2 the country ranking, 4 the country
// shop page, any other an empty page area. Nothing opens it; it is made by
// name with (parent, opening tab), the running scene and 1 when absent.
//
// The my-country tab "war.uiwarcountrymine" (layout nation_main_mine, its
// "older" part) draws the country's rank, level, progress and cities once
// at creation, and its member part (own title, devote, member list, the two
// reward buttons) from the member title cache, asking the server
// (War_VisitCountryWork) when the cache holds no list, has expired or was
// taken at another country level.

#include <string>
#include <vector>

#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::country {

class UIWarCountryInfo final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcountryinfo";
  static inline const app::ViewClass<UIWarCountryInfo> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCountryInfo"; }

  // The page view name of a tab; empty for a tab without page.
  static std::string pageOf(int tab);
  int tabIndex() const { return tab_ ? tab_->GetIdx() : 0; }
  engine::Node* page() const { return page_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void showPage(int tab);

  core::Ref<app::Tab> tab_;
  core::Ref<engine::Node> page_;
};

class UIWarCountryMineNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcountryminenode";
  static inline const app::ViewClass<UIWarCountryMineNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_mine_node"}};
  static constexpr float kHeight = 71;
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCountryMineNode"; }

  // The player's "warcountry" record and a member entry.
  void onUpdate(const core::Value& country, const core::Value& member);

 protected:
  void onCreate(core::Args args) override;

 private:
  std::string titleText_;  // lbTitle's own, for an entry without title
};

class UIWarCountryMine final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcountrymine";
  static constexpr const char* kRewardView = "war.uiwarcountryreward";
  static constexpr const char* kSeasonView = "war.uinationmainreward";
  static inline const app::ViewClass<UIWarCountryMine> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_mine"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCountryMine"; }

  bool memberPartFilled() const { return filled_; }
  app::UtilTableView* table() const { return table_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void request();
  void onReply(core::Args reply);
  void fillMembers();

  core::Value country_;
  core::Value levelRecord_;
  core::Ref<app::UtilTableView> table_;
  bool filled_ = false;
};

void registerUIWarCountryInfo();

}  // namespace war::country
