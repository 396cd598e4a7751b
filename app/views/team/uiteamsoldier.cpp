/*
 * Joins two records into one tile: the stack gives the amount, and the player's "soldier" record
 * with the same tmplId gives star and level. Update keeps its arguments so that the listener from
 * onCreate can call it again after a data change.
 */
#include "app/views/team/uiteamsoldier.hpp"

#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "core/table.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

void UITeamSoldier::onCreate(core::Args args) {
  TeamSoldierWidget::onCreate(args);
  // The nil check covers changes that arrive before the first Update or after an empty one.
  app::ViewUtil::ListenPlayerDataChange(this, "teamsoldier", [this](const core::Value&, const core::Value&) {
    if (!stack_.isNil()) Update(stack_, max_, false, hero_);
  });
}

void UITeamSoldier::Update(const core::Value& stack, double maxSoldier, bool hideChurchWarning,
                           const core::Value& hero) {
  stack_ = stack;
  max_ = maxSoldier;
  hero_ = hero;
  // Comes before the nil check, so an empty slot has its arrow handled too.
  drawArrow(stack);
  if (stack.isNil()) return;
  auto filter = core::Table::make();
  filter->set("tmplId", core::Value(soldier::num(stack, "tmplId")));
  const core::Value own(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("soldier", filter.get()));
  const double church = city::CityMgr::GetChurchSoldierLv();
  Look look;
  look.count = soldier::num(stack, "amount");
  look.star = soldier::num(own, "star");
  // Church level 3 against soldier level 5 warns; equal levels do not.
  look.church = !hideChurchWarning && !own.isNil() && church < soldier::num(own, "level");
  draw(stack, look, hero);
}

void registerUITeamSoldierTile() { app::registerView<UITeamSoldier>(UITeamSoldier::kViewName); }

}  // namespace team
