#pragma once
// The refund preview of one hero picked for dismissal ("hero.uiherosacrifice",
// layout "ui/hero/hero_list_node1"): currencies in the `ndCyDrop` slots and
// books in the `skillBook` slots. The refund gives back a share of what the
// hero's skills cost, the academy's skill experience of its quality and star
// (with the row's extra books), a share of the exclusive skill's upgrades and
// the hero's experience as experience books, largest first.

#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

// Percent of a dismissed hero's experience that comes back as books.
inline constexpr double kWarForgeFenjieHero = 80;

struct SacrificeRefund {
  std::vector<drop::Drop> currencies;  // merged, one entry per currency
  std::vector<drop::Drop> books;       // merged, one entry per item
};

// heroInfo: the listed entry (dataId, tmplId, star, level, exp,
// exSkillTmplId, exSkillLv). The skills' share is the hero model's.
SacrificeRefund sacrificeRefund(app::MyApp& app, const core::Value& heroInfo);

class UIHeroSacrifice final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiherosacrifice";
  static inline const app::ViewClass<UIHeroSacrifice> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_list_node1"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroSacrifice"; }
  void Update(const core::Value& heroInfo);
  CORE_BOUND_MEMBERS(UIHeroSacrifice, ViewBase)

 protected:
  void onCreate(core::Args) override;
};

void registerSacrificeView();

}  // namespace heroview
