#pragma once
// The feat panel "soldier.uisoldierfeat" (layout
// "ui/soldier/solider_single_skill"): the attribute bonus each star of a
// kind brings, greyed with the star it needs until reached. Whoever shows
// it creates it with a "soldier" record (or a race-list entry) and adds it
// to a parent; it redraws when "soldier" records change.

#include "app/controls/common/mergeinfo.hpp"
#include "packages/mvc/viewbase.hpp"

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

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::MergedRecord> info_;
};

void registerUISoldierFeat();

}  // namespace soldier
