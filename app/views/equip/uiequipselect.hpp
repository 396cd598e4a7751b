#pragma once
// Equipping heroes: the worn piece's tooltip ("hero.uihintheroequip",
// layout "ui/hero/hint_equip_hero", shared with the template tooltip) and
// the equipment picker ("bag.uiequipselect", layout "ui/hero/hero_equip",
// cells "bag.uiequipselectnode", layout "ui/hero/hero_equip_node").
//
// Tooltip arguments: piece record, hero dataId (0: none), hide-buttons
// flag. A set tier is grey while the hero wears fewer pieces of the set
// than the tier needs (every tier without a hero). Change opens the picker
// with the type's candidates; choosing the worn piece takes it off, any
// other puts it on. Equip_Equip gets no reply handling: the records say
// what happened.
// Picker arguments: parent, candidates (at least one), current piece or
// nothing, select callback, select title, current title.

#include <vector>

#include "app/views/base/hint/hintbase.hpp"
#include "packages/mvc/viewbase.hpp"

namespace equip {

inline constexpr const char* kWearTitle = "装  备";
inline constexpr const char* kTakeOffTitle = "卸  下";

class UIHintHeroEquip final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "hero.uihintheroequip";
  static constexpr const char* kRandView = "bag.uiequiprand";
  static constexpr const char* kSelectView = "bag.uiequipselect";
  static inline const app::ViewClass<UIHintHeroEquip> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hint_equip_hero"}};

  using HintBase::HintBase;
  std::string_view typeName() const override { return "UIHintHeroEquip"; }
  void pressReroll();
  void pressChange();

 protected:
  void onHintCreate(core::Args args) override;

 private:
  core::Value piece_;
  double hero_ = 0;
  bool hasExAttr_ = false;
};

class UIEquipSelectNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipselectnode";
  static inline const app::ViewClass<UIEquipSelectNode> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_equip_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipSelectNode"; }
  void onUpdate(const core::Value& piece, std::function<void()> tap);
  void setSelect(bool on);

 protected:
  void onCreate(core::Args) override;

 private:
  std::function<void()> tap_;
};

class UIEquipSelect final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipselect";
  static constexpr const char* kInfoView = "bag.uiequipinfo";
  static constexpr float kCell = 110;
  static inline const app::ViewClass<UIEquipSelect> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_equip"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipSelect"; }
  const std::vector<core::Value>& candidates() const { return candidates_; }
  std::size_t selected() const { return selected_; }
  void tapCell(std::size_t index);
  void pressSelect();
  std::string caption() const;

 protected:
  void onCreate(core::Args args) override;

 private:
  void showPiece();

  engine::Node* parent_ = nullptr;
  std::vector<core::Value> candidates_;
  double current_ = 0;
  core::Value callback_;
  core::Value selectTitle_, currentTitle_;
  std::size_t selected_ = 0;
  std::vector<core::Ref<UIEquipSelectNode>> cells_;
};

void registerUIEquipSelect();

}  // namespace equip
