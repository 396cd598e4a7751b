#pragma once
// The bag's right-hand panels: the item panel "bag.uibagitem" while a stack
// is selected, the equipment panel "bag.uibagequip" while a free piece is.
// The bag keeps one panel and updates it while entries of its kind stay
// selected.
//
// The item panel offers at most one action: "分解" when the academy takes
// the item (its decompose popup), else "使用" for a chest; every other item
// has none. The second button (use several) is never shown: chests are
// used one at a time. The equipment panel fills its widgets through the
// details filler "bag.uiequipinfo" and leads to dissolving
// ("bag.uiequipdissolve") and rerolling ("bag.uiequiprand"), each grey and
// inert when the piece offers nothing for it.

#include <string>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace bag {

class BagPanel : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  virtual void update(const core::Value& record) = 0;
  const core::Value& record() const { return record_; }
  CORE_BOUND_MEMBERS(BagPanel, ViewBase)

 protected:
  core::Value record_;
};

class UIBagItem final : public BagPanel {
 public:
  static constexpr const char* kViewName = "bag.uibagitem";
  static constexpr const char* kDecomposeCaption = "分解";
  static constexpr const char* kUseCaption = "使用";
  static constexpr float kDescTop = 5;
  static inline const app::ViewClass<UIBagItem> kViewClass{{.RESOURCE_FILENAME = "ui/bag/bag_item"}};
  enum class Action { None, Decompose, Use };

  using BagPanel::BagPanel;
  std::string_view typeName() const override { return "UIBagItem"; }
  void update(const core::Value& record) override;
  Action action() const { return action_; }
  // The action button's tap.
  void onAction();

 protected:
  void onCreate(core::Args args) override;

 private:
  void layoutDesc(const std::string& desc);
  Action action_ = Action::None;
};

class UIBagEquip final : public BagPanel {
 public:
  static constexpr const char* kViewName = "bag.uibagequip";
  static constexpr const char* kInfoView = "bag.uiequipinfo";
  static constexpr const char* kDissolveView = "bag.uiequipdissolve";
  static constexpr const char* kRandView = "bag.uiequiprand";
  static inline const app::ViewClass<UIBagEquip> kViewClass{{.RESOURCE_FILENAME = "ui/bag/bag_equip"}};

  using BagPanel::BagPanel;
  std::string_view typeName() const override { return "UIBagEquip"; }
  void update(const core::Value& record) override;
  void onDissolve();
  void onRand();

 protected:
  void onCreate(core::Args args) override;

 private:
  bool hasExAttr() const;
  core::Value tmpl_;
};

void registerBagPanels();

}  // namespace bag
