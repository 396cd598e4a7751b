/*
 * Draws a garrison team from its template, before there is a battle record for it. Creation
 * resolves the template into a team record, dresses the battle team layout with hero and soldier
 * skeletons turned to one side, and starts their default animation. The record is kept, because a
 * tap on the background builds the hint from it.
 */
#include "app/views/war/uiwarbattleteambefore.hpp"

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/citybattle/battlehud.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/views/war/citykit.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/layout/timeline.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
namespace portrait = app::PortraitUtil;

namespace {

// The absolute value drops any mirroring already present, so repeated calls give the same result:
// a scale of -0.8 with side 1 becomes 0.8, with side -1 it stays -0.8. The height is kept.
void face(engine::Node& holder, double side) {
  holder.setScale(static_cast<float>(side) * std::abs(holder.getScaleX()), holder.getScaleY());
}

}  // namespace

void UIWarBattleTeamBefore::onCreate(core::Args args) {
  // Only the sign of the argument matters, and a missing one counts as 1.
  soldierScaleX = core::arg(args, 0).numberOr(1) < 0 ? -1 : 1;
  core::Ref<combatteam::CombatTeamMgr> teams = getApp().managerIfAny<combatteam::CombatTeamMgr>();
  // The second argument is the template to look up; without the manager the team stays nil.
  team = teams ? teams->GetTeamInfoByTmpl(core::arg(args, 1)) : core::Value();
  createResourceNode(soldierScaleX > 0 ? "ui/campaign_battle/campaign_main_node"
                                       : "ui/campaign_battle/campaign_main_nodedef");
  app::ViewUtil::BindComponent(*this);
  if (engine::layout::Timeline* t = getResourceTimeline()) runAction(core::Ref<engine::layout::Timeline>(t));
  // These parts of the shared layout are hidden and nothing here shows them again.
  for (const char* n : {"imgStar", "lbStar", "lbcityName", "bgHpBar", "debuffBg"}) show(bound(*this, n), false);

  const core::Value heroInfo = app::recordField(team, "heroInfo");
  const core::Value heroTmpl = app::recordField(heroInfo, "template");
  heroSkPath = "skeleton/hero/" + core::formatNumber(app::numberField(heroTmpl, "resid"));
  // A hero without a skeleton of its own gets number 0. The final path is stored because
  // turnToDefault needs it again.
  if (!portrait::IsSkeletonExist(heroSkPath)) heroSkPath = "skeleton/hero/0";
  if (engine::Node* icon = bound(*this, "ndIcon")) {
    portrait::SetSkeletonAnima(icon, heroSkPath, "idle");
    face(*icon, soldierScaleX);
  }
  setText(bound(*this, "lbHeroName"), app::textField(heroTmpl, "name"));

  const std::vector<engine::Node*> slots = boundList(*this, "ndSoldier");
  const core::Value soldiers = app::recordField(team, "soldiers");
  // The soldier table counts from 1 and the slots from 0, so soldier 1 goes to slot 0. The first
  // nil ends the row, and soldiers beyond the last slot are not drawn. A null slot is skipped
  // along with its soldier, so the later ones keep their places.
  for (std::size_t p = 1; soldiers.isTable() && p <= slots.size(); ++p) {
    const core::Value s = soldiers.asTable().get(static_cast<double>(p));
    if (s.isNil()) break;
    if (!slots[p - 1]) continue;
    const core::Value tmpl = app::recordField(app::recordField(s, "info"), "template");
    portrait::SetSkeletonAnima(slots[p - 1], "skeleton/soldier/" + core::formatNumber(app::numberField(tmpl, "resid")),
                               "idle");
    face(*slots[p - 1], soldierScaleX);
  }
  // The name must be set before turnToDefault, which does nothing while it is empty.
  setDefaultAnima("idle");
  turnToDefault();
  if (engine::Node* bg = bound(*this, "lyBg")) onTap(bg, [this] { openHint(); });
}

// Soldiers replay on the skeleton they already carry and slots without one are passed over; the
// hero uses the stored path.
void UIWarBattleTeamBefore::turnToDefault() {
  if (defaultAnima_.empty()) return;
  for (engine::Node* slot : boundList(*this, "ndSoldier"))
    if (slot)
      if (const auto path = portrait::SkeletonPath(slot)) portrait::SetSkeletonAnima(slot, *path, defaultAnima_);
  if (engine::Node* icon = bound(*this, "ndIcon")) portrait::SetSkeletonAnima(icon, heroSkPath, defaultAnima_);
}

// A template team has no player behind it, so the hint's owner is put together from the hero: the
// template's name, the hero's level and country 0.
void UIWarBattleTeamBefore::openHint() {
  engine::Node* bg = bound(*this, "lyBg");
  if (!bg) return;
  const core::Value heroInfo = app::recordField(team, "heroInfo");
  const core::Value heroTmpl = app::recordField(heroInfo, "template");
  auto owner = core::Table::make();
  owner->set("name", core::Value(app::textField(heroTmpl, "name")));
  owner->set("level", core::Value(app::numberField(heroInfo, "level")));
  owner->set("countryId", core::Value(0));
  // The hint takes its arguments by position: owner, teams, then the "npc" kind.
  const core::Value args[] = {core::Value(owner),
                              citybattle::templateHintTeams(team, app::numberField(heroTmpl, "tmplid")),
                              core::Value("npc")};
  openHintAtLeftEdge(getApp(), kHintView, core::Args(args, 3), *bg);
}

void registerUIWarBattleTeamBefore() { app::registerView<UIWarBattleTeamBefore>(UIWarBattleTeamBefore::kViewName); }

}  // namespace war
