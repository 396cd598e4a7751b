#pragma once
// The attribute school's window ("worldmap.ui.uiattrschool", arguments:
// parent, school building id): a cell per bonus above 0 of the school's
// template (attack, defence, magic, soldiers, in that order), the building's
// picture as the map draws it, and the training button, whose reply closes
// the window and toasts what was learnt or the server's refusal. A missing
// building template, a building of another kind or no map scene stops it
// unseen; a building out of sight leaves the picture empty.

#include <string>
#include <vector>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIAttrSchool final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uiattrschool";
  static constexpr const char* kCellLayout = "ui/worldmap/map_attrschool_node";
  static constexpr const char* kGroupPrefix = "UIAttrSchool_building_";
  static constexpr const char* kInfoText = "领主属性可对所有英雄进行加成";
  static constexpr const char* kLordText = "领主";
  static inline const app::ViewClass<UIAttrSchool> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_attrschool"}};

  UIAttrSchool(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIAttrSchool"; }

  // The bonuses above 0, as (tag, value) in the fixed order.
  struct Bonus {
    const char* tag;
    double value;
  };
  const std::vector<Bonus>& bonuses() const { return bonuses_; }
  // "领主" and the bonuses, "攻击+10,防御+5".
  std::string learntText() const;
  void learn();
  bool opened() const { return opened_; }

  CORE_BOUND_MEMBERS(UIAttrSchool, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  bool build(core::Args args);
  void cells();
  bool picture();
  void close();

  engine::Node* parent_ = nullptr;
  double buildId_ = 0;
  std::vector<Bonus> bonuses_;
  bool opened_ = false;
};

void registerUIAttrSchool();

}  // namespace worldmap
