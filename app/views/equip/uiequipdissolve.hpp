#pragma once
// The dissolve window ("bag.uiequipdissolve", layout
// "ui/bag/bag_decompose_solo"): a piece and what it returns, centred as a
// group at the layout's pitch; the button snapshots the balances, sends
// Equip_Dissolve and, on success, closes and toasts each currency and item
// gained. An error reply leaves it open and shows nothing.
//
// Arguments: parent, "equip" record, its equipment template.

#include "packages/mvc/viewbase.hpp"

namespace equip {

class UIEquipDissolve final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipdissolve";
  static inline const app::ViewClass<UIEquipDissolve> kViewClass{{.RESOURCE_FILENAME = "ui/bag/bag_decompose_solo"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipDissolve"; }
  void pressDissolve();

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  double dataId_ = 0;
};

// Where the k-th of n shown places stands (k from 0), from the middle.
float placeOffset(int k, int n, float pitch);

void registerUIEquipDissolve();

}  // namespace equip
