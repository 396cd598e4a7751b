#pragma once
// The unite-skill cell "soldier.uitinysoldierunite" (layout
// "ui/soldier/solider_collocation_node"): one unite skill of the shown
// kind, the partner that matters now with its stars, what the next level
// needs, and the button that activates or raises it. A tap on the
// partner's frame turns the detail to that partner.
//
// The row (built by the detail): tmplId, pos, conditions (the level list),
// id (the skill shown), level (0 when not active), istmpl.

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace soldier {

class UITinySoldierUnite final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "soldier.uitinysoldierunite";
  static inline const app::ViewClass<UITinySoldierUnite> kViewClass{
      {.RESOURCE_FILENAME = "ui/soldier/solider_collocation_node"}};
  static constexpr float kHeight = 90;
  static constexpr const char* kActivated = "激活效果成功";
  static constexpr const char* kUpgraded = "升级效果成功";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITinySoldierUnite"; }
  void onUpdate(const core::Value& row);
  void pressLvup();
  void pressPartner();
  double partner() const { return partner_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value row_;
  double partner_ = 0;
};

void registerUITinySoldierUnite();

}  // namespace soldier
