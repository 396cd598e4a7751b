#pragma once
// The equipment-template tooltip ("bag.hintequiptmpl", layout
// "ui/hero/hint_equip_hero", shared with the worn piece's tooltip): what a
// piece of the template offers before the player owns one. Name, icon and
// frame in the quality colour, base attributes, the set's tiers (no set:
// no set block), "随机{1}条" with the template's exAttr (0: no heading at
// all); the reroll and equip buttons hidden. Placed with ShowHint.
//
// Creation argument: the equipment template record.

#include "app/views/base/hint/hintbase.hpp"

namespace bag {

class HintEquipTmpl final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "bag.hintequiptmpl";
  static constexpr const char* kRandomLines = "随机{1}条";
  static inline const app::ViewClass<HintEquipTmpl> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hint_equip_hero"}};

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintEquipTmpl"; }

 protected:
  void onHintCreate(core::Args args) override;
};

void registerHintEquipTmpl();

}  // namespace bag
