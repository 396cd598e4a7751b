#pragma once
// The extra-attribute reroll ("bag.uiequiprand", layout "ui/hero/hero_clear")
// and the list of what a kind of piece can roll ("bag.uiequipallattr",
// layout "ui/hero/hero_clear_rare", rows "ui/hero/hero_clear_rare_node").
//
// Reroll arguments: parent, "equip" record. The lock map is seeded from
// each record's lock the first time the window draws it; afterwards only
// taps change it and nothing is written. The price is the grade's cost
// plus the lock cost times the locks, merged by kind; with every attribute
// locked under a lock cost the reroll is refused with a toast after the
// cost test. Replies with an error text change nothing.
// Attribute list arguments: parent, the piece's equipment template.

#include <map>
#include <vector>

#include "app/models/forge/equiprules.hpp"
#include "packages/mvc/viewbase.hpp"

namespace equip {

class UIEquipRand final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequiprand";
  static constexpr const char* kAllLocked = "没有可以洗练的附加属性";
  static constexpr const char* kAllAttrView = "bag.uiequipallattr";
  static constexpr float kCostGap = 15;
  static inline const app::ViewClass<UIEquipRand> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_clear"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipRand"; }

  void tapLock(int row);
  void pressReroll();
  void pressSave(bool keep);
  const std::map<double, int>& locks() const { return locks_; }
  const forge::RerollCost& price() const { return price_; }
  bool rerollGrey() const;
  void redraw();

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawColumn(const char* column, const std::vector<core::Value>& attrs, bool pending);
  void drawCosts();

  engine::Node* parent_ = nullptr;
  double dataId_ = 0;
  core::Value tmpl_;
  std::vector<core::Value> attrs_;
  std::map<double, int> locks_;
  forge::RerollCost price_;
  std::vector<core::Ref<engine::Node>> costNodes_;
  float columnX_ = 0;
};

class UIEquipAllAttr final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipallattr";
  static constexpr const char* kKindFolder = "config/equipexattrshow/";
  static constexpr float kRowHeight = 50;
  static inline const app::ViewClass<UIEquipAllAttr> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_clear_rare"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipAllAttr"; }
  const std::vector<core::Value>& entries() const { return entries_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  std::vector<core::Value> entries_;
};

class UIEquipAllAttrNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipallattrnode";
  static inline const app::ViewClass<UIEquipAllAttrNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/hero/hero_clear_rare_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipAllAttrNode"; }

 protected:
  void onCreate(core::Args) override;
};

void registerUIEquipRand();

}  // namespace equip
