#pragma once
// The soldier list scene "soldier.uisoldierlist" (layout
// "ui/soldier/solider_list"): six race tabs over a grid of kinds, five to a
// row. Opening pushes a reopen function on the view stack; the close
// button empties it and resets the remembered tab to the first. A cell
// ("soldier.uitinysoldier") leads to the kind's scene, its train button to
// the training popup.

#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class Tab;
class UtilTableView;
}  // namespace app

namespace soldier {

class UITinySoldier final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "soldier.uitinysoldier";
  static inline const app::ViewClass<UITinySoldier> kViewClass{{.RESOURCE_FILENAME = "ui/soldier/solider_list_node"}};
  static constexpr float kWidth = 165;
  static constexpr float kHeight = 210;
  static constexpr const char* kNoBarracks = "尚未建造兵营，无法训练";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITinySoldier"; }
  void onUpdate(const core::Ref<app::MergedRecord>& entry, bool showNew);
  void touch();
  void pressRecruit();
  const core::Ref<app::MergedRecord>& entry() const { return entry_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawStars(double star);

  core::Ref<app::MergedRecord> entry_;
  std::vector<float> starX_;
  bool barracks_ = false;
};

class UISoldierList final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "soldier.uisoldierlist";
  static inline const app::ViewClass<UISoldierList> kViewClass{
      {.RESOURCE_FILENAME = "ui/soldier/solider_list", .AUTO_LAYOUT = true}};
  static constexpr float kListWidth = 826;
  static constexpr float kListHeight = 385;
  static constexpr int kPerRow = 5;
  static constexpr int kTabs = 6;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISoldierList"; }

  // The race a tab lists: 6 (all), 1 to 4, 5 (rare).
  static int raceOfTab(int tab);
  void selectTab(int tab);
  void close();
  int tab() const { return tab_; }
  const std::vector<core::Ref<app::MergedRecord>>& entries() const { return entries_; }
  app::Tab* tabs() const { return tabGroup_.get(); }
  app::UtilTableView* table() const { return table_.get(); }
  // The cell view showing the entry at that position (from 0), or null.
  UITinySoldier* cellAt(std::size_t pos) const;

 protected:
  void onCreate(core::Args args) override;

 private:
  void reload();

  int tab_ = 0;
  std::vector<core::Ref<app::MergedRecord>> entries_;
  core::Ref<app::Tab> tabGroup_;
  core::Ref<app::UtilTableView> table_;
};

void registerUISoldierList();

}  // namespace soldier
