#pragma once
// The feat panel "soldier.uisoldierfeat" (layout
// "ui/soldier/solider_single_skill"): the attribute bonus each star of a
// kind brings, greyed with the star it needs until reached, and below them
// the kind's star skills with what opens them. Whoever shows
// it creates it with a "soldier" record (or a race-list entry) and adds it
// to a parent; it redraws when "soldier" records change.

#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "core/table.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace soldier {

class UISoldierFeat final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "soldier.uisoldierfeat";
  static inline const app::ViewClass<UISoldierFeat> kViewClass{
      {.RESOURCE_FILENAME = "ui/soldier/solider_single_skill"}};
  static constexpr const char* kLocked = "{1}星激活";
  static constexpr const char* kBonus = "{1}+{2}%";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISoldierFeat"; }
  void onUpdate();
  app::UtilTableView* skillTable() const { return skillTable_.get(); }
  const std::vector<core::Ref<core::Table>>& skillRows() const { return skillRows_; }
  static constexpr float kListWidth = 530;
  static constexpr float kListHeight = 250;

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::MergedRecord> info_;
  core::Ref<app::UtilTableView> skillTable_;
  std::vector<core::Ref<core::Table>> skillRows_;
};

void registerUISoldierFeat();

}  // namespace soldier
