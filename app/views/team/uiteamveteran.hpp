#pragma once
// The veteran popup "team.uiteamveteran" (layout "ui/troops/troops_veteran")
// and its rows "team.uitinyveteransoldier" ("ui/troops/troops_veteran_node"):
// every stack trained at a lower level than the player's current level of
// its kind, at home or in a team, and the price of raising it: n times the
// difference of the one-soldier training cost between the two levels.
//
// Arguments of the popup: parent (the running scene).

#include <memory>
#include <vector>

#include "app/models/cost/costmgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UISliderBar;
class UtilTableView;
}  // namespace app

namespace team {

// The price of raising n soldiers from the costs at the stack's level to
// those at the current level: per type and param the current cost less
// the old one, times n; records at 0 or below dropped, old records
// without a counterpart ignored.
std::vector<cost::Cost> raisePrice(const std::vector<cost::Cost>& now, const std::vector<cost::Cost>& then, double n);

class UITinyVeteranSoldier final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "team.uitinyveteransoldier";
  static inline const app::ViewClass<UITinyVeteranSoldier> kViewClass{
      {.RESOURCE_FILENAME = "ui/troops/troops_veteran_node"}};
  static constexpr const char* kHome = "家园";
  static constexpr const char* kGone = "这批士兵已不在兵营";

  using ViewBase::ViewBase;
  ~UITinyVeteranSoldier() override;
  std::string_view typeName() const override { return "UITinyVeteranSoldier"; }
  void onUpdate(const Veteran& entry);
  void onAmountChange(int n);
  void pressUpgrade();
  const std::vector<cost::Cost>& price() const { return price_; }
  app::UISliderBar* picker() const { return picker_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  Veteran entry_;
  bool hasEntry_ = false;
  std::vector<cost::Cost> price_;
  std::unique_ptr<app::UISliderBar> picker_;
  std::vector<core::Ref<engine::Node>> homeNodes_, teamNodes_;
};

class UITeamVeteran final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "team.uiteamveteran";
  static inline const app::ViewClass<UITeamVeteran> kViewClass{{.RESOURCE_FILENAME = "ui/troops/troops_veteran"}};
  static constexpr const char* kSome = "一群老兵由于实力远远低于同类，闷闷不乐聚集于此";
  static constexpr const char* kNone = "当前没有老兵";
  static constexpr int kBackdrop = 178;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITeamVeteran"; }
  void refresh();
  const std::vector<Veteran>& entries() const { return entries_; }
  app::UtilTableView* table() const { return table_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  std::vector<Veteran> entries_;
  core::Ref<app::UtilTableView> table_;
};

void registerUITeamVeteran();

}  // namespace team
