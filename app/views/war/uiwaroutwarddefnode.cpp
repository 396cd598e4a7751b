/*
 * Builds the figures of defending teams at a gate and lets them report where they stand. The
 * shared base offers the steps in the order they are needed: buildLayout first, because the later
 * ones look up bound nodes, then finishFigure for pose and tap, and startReport for the repeating
 * position report. One defender takes its team from a template, the other from a battle team row.
 * The page creates up to three of the latter and passes their reports on to its own callback.
 */
#include "app/views/war/uiwaroutwarddefnode.hpp"

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/views/war/citykit.hpp"
#include "app/views/war/teamfigure.hpp"
#include "core/callable.hpp"
#include "core/random.hpp"
#include "core/table.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/action_unbounded.hpp"
#include "engine/layout/timeline.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
namespace portrait = app::PortraitUtil;

namespace {

// A callback from data as a report.
WaroutwardDefender::Report reportOf(const core::Value& callback) {
  // Anything that can't be called gives an empty report. startReport tests for that, so such a
  // defender runs no reporting action.
  if (!callback.isCallable()) return {};
  return [callback](const core::Value& at) { callback.asCallable().call(core::Args(&at, 1)); };
}

core::Value worldPos(engine::Node& n) {
  const engine::Vec2 p = n.convertToWorldSpace({0, 0});
  return core::Value(core::Table::map({{core::Value("x"), core::Value(p.x)}, {core::Value("y"), core::Value(p.y)}}));
}

}  // namespace

// ---- what both defenders share ----

void WaroutwardDefender::buildLayout(double facing) {
  // Just two facings exist: a negative number becomes -1, and the rest, zero included, becomes 1.
  // The sign then picks the layout.
  facing_ = facing < 0 ? -1 : 1;
  createResourceNode(facing_ > 0 ? kAtkLayout : kDefLayout);
  app::ViewUtil::BindComponent(*this);
  if (engine::layout::Timeline* t = getResourceTimeline()) runAction(core::Ref<engine::layout::Timeline>(t));
  for (const char* n : {"tiredImage", "beingAttackedImage", "sneakAttack"}) show(bound(*this, n), false);
  // The timeline runs on this node, and so may a report that holds a plain pointer to the view.
  // Both are stopped when the node is cleaned up.
  addHandler(engine::Node::Event::Cleanup, [this] { stopAllActions(); });
}

// Switches the animation but keeps the skeleton: the path is read back from the node and set again
// with the new name. Nodes without a skeleton are passed over, and an empty default changes
// nothing.
void WaroutwardDefender::turnToDefault() {
  if (defaultAnima_.empty()) return;
  for (engine::Node* slot : boundList(*this, "ndSoldier"))
    if (slot)
      if (const auto path = portrait::SkeletonPath(slot)) portrait::SetSkeletonAnima(slot, *path, defaultAnima_);
  if (engine::Node* icon = bound(*this, "ndIcon"))
    if (const auto path = portrait::SkeletonPath(icon)) portrait::SetSkeletonAnima(icon, *path, defaultAnima_);
}

void WaroutwardDefender::rotateHero() {
  const auto mirror = [](engine::Node* n) {
    if (n) n->setScale(-std::abs(n->getScaleX()), n->getScaleY());
  };
  mirror(bound(*this, "ndIcon"));
  for (engine::Node* slot : boundList(*this, "ndSoldier")) mirror(slot);
}

// The delay is drawn once per start, between 55/60 = 0.92 and 70/60 = 1.17 seconds, and used for
// all rounds. The first report comes after one delay, not at once.
void WaroutwardDefender::startReport(engine::Node& on) {
  if (!report_) return;
  // 55 to 70 frames of a 60th: about once a second, steady for this view.
  reportDelay_ = static_cast<float>(core::scriptRandom().range(55, 70)) / 60.0f;
  Report report = report_;
  engine::Node* self = this;
  // The action runs on the given node but reports this view's position, so stopping that node's
  // actions silences the report.
  on.runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::DelayTime::create(reportDelay_),
                                engine::CallFunc::create([report, self] { report(worldPos(*self)); })})));
}

void WaroutwardDefender::finishFigure(FigureHint hint, const char* hintView) {
  // The name has to be set before turnToDefault, which reads it and does nothing while it is
  // empty.
  setDefaultAnima("idle");
  turnToDefault();
  show(bound(*this, "debuffBg"), false);
  if (engine::Node* bg = bound(*this, "lyBg"))
    onTap(bg, [this, bg, hint = std::move(hint), hintView] {
      // The switch is read at the tap, so updateIsClick also works on a figure that is already
      // built.
      if (!click_) return;
      const core::Value a[] = {hint.owner, hint.teams, core::Value(hint.prefix)};
      openHintAtLeftEdge(getApp(), hintView, core::Args(a, 3), *bg);
    });
}

// ---- the template defender ----

void UIWaroutwardDefNode::onCreate(core::Args args) {
  report_ = reportOf(core::arg(args, 4));
  core::Ref<combatteam::CombatTeamMgr> teams = getApp().managerIfAny<combatteam::CombatTeamMgr>();
  team = teams ? teams->GetTeamInfoByTmpl(core::arg(args, 1)) : core::Value();
  buildLayout(core::arg(args, 0).numberOr(1));
  const core::Value heroTmpl = app::recordField(app::recordField(team, "heroInfo"), "template");
  // A team without a hero template leaves the bare layout with no figure and no tap hint; the
  // position report below still starts.
  if (team.isTable() && heroTmpl.isTable()) {
    FigureHint hint = buildTeamFigure(*this, team, facing());
    if (hint.owner.isTable()) hint.owner.asTable().set("countryId", core::Value(0));
    finishFigure(std::move(hint), kHintView);
  }
  startReport(*this);
}

// ---- the battle team defender ----

void UIWaroutwardDefNodeIdle::onCreate(core::Args args) {
  const core::Value entry = core::arg(args, 1);
  row_ = app::recordField(entry, "battleTeams");
  const core::Value rowTeam = app::recordField(row_, "teamId"), rowData = app::recordField(row_, "dataId");
  // A row without its ids: an empty node that reports nothing.
  if (row_.isNil() || rowTeam.isNil() || rowData.isNil()) return;
  report_ = reportOf(core::arg(args, 4));
  teamId = rowTeam.numberOr(0);
  dataId = rowData.numberOr(0);
  buildLayout(core::arg(args, 0).numberOr(1));

  const core::Value pos = app::recordField(entry, "battlepos");
  // The marker follows "defDataId": above 0 shows the watch, exactly 0 shows the weapon, and
  // without a "battlepos" neither shows.
  show(bound(*this, "watchImage"), !pos.isNil() && app::numberField(pos, "defDataId") > 0);
  show(bound(*this, "weaponImage"), !pos.isNil() && app::numberField(pos, "defDataId") == 0);

  bool reward = false;
  const double dropKey = app::numberField(row_, "dropkeyId");
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const core::Value drop = dropKey > 0 && war ? war->GetWarCityNpcDropCofig(core::Value(dropKey)) : core::Value();
  if (drop.isTable()) {
    const std::optional<cost::Cost> c = cost::costOf(drop);
    core::Ref<cost::CostMgr> costs = getApp().managerIfAny<cost::CostMgr>();
    engine::Node* holder = bound(*this, "asndIcon");
    // The reward mark needs both a readable cost and a holder to draw it in. If either is missing,
    // the mark stays hidden instead of showing empty.
    if (c && holder) {
      reward = true;
      auto node = engine::Node::create();
      holder->addChild(node);
      if (costs) costs->SetCost(*node, *c, false);
      fillText(bound(*this, "asamount"), {core::Value(c->value)});
    }
  }
  show(bound(*this, "reward"), reward);

  core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
  // An unknown hero ends the build here: the layout and its marks stay, but there is no figure, no
  // tap hint and no report.
  if (!heroes || !heroes->GetHeroTemplate(app::numberField(row_, "heroTmplId")).isTable()) return;
  finishFigure(buildTeamFigure(*this, row_, facing()), kHintView);
  // The report runs on the tap area and not on the view, so that IsVisibleView can stop it without
  // stopping the layout's timeline.
  if (engine::Node* bg = bound(*this, "lyBg"))
    if (isVisible()) startReport(*bg);
}

void UIWaroutwardDefNodeIdle::IsVisibleView(bool on) {
  setVisible(on);
  engine::Node* bg = bound(*this, "lyBg");
  if (!bg) return;
  // Stopped in both cases: a hidden defender falls silent, and showing one twice doesn't leave two
  // reports running side by side.
  bg->stopAllActions();
  if (on) startReport(*bg);
}

// ---- the page ----

void UIWaroutwardDefNodeList::onCreate(core::Args args) {
  page_ = core::arg(args, 0).numberOr(-1);
  callback_ = core::arg(args, 1);
  app::ViewUtil::BindComponent(*this);
}

// Fills the markers but doesn't empty them. Only cleanUpTimeAry takes earlier defenders off, so it
// has to run before a page is filled again.
void UIWaroutwardDefNodeList::updateTimeAry(const core::Value& entries, double page, double atkDataId) {
  page_ = page;
  entries_ = entries;
  defenders_.clear();
  // Reported positions pass on to the page's callback.
  const core::Value callback = callback_;
  // The relay holds its own copy of the callback and no pointer to the page, so a defender can
  // call it whatever became of the page.
  const core::Value relay = core::Value(core::function([callback](core::Args a) {
    if (callback.isCallable()) callback.asCallable().call(a);
    return core::Value();
  }));
  for (int slot = 1; slot <= 3; ++slot) {
    engine::Node* marker = bound(*this, "ndPosAtk", slot);
    const core::Value entry = entries.isTable() ? entries.asTable().get(static_cast<double>(slot)) : core::Value();
    if (!marker || entry.isNil()) continue;
    // The relay has to be the fifth value, because the defender reads its callback at index 4; the
    // two values between are left empty.
    const core::Value a[] = {core::Value(1), entry, core::Value(), core::Value(), relay};
    core::Ref<UIWaroutwardDefNodeIdle> d(dynamic_cast<UIWaroutwardDefNodeIdle*>(
        getApp().createView(UIWaroutwardDefNodeIdle::kViewName, core::Args(a, 5)).get()));
    if (!d) continue;
    marker->addChild(d);
    // The test for above 0 matters because a defender made from a row without ids keeps dataId 0
    // and would otherwise match an attacker id of 0.
    if (atkDataId > 0 && atkDataId == d->dataId) d->IsVisibleView(false);
    defenders_.push_back(d);
  }
  setVisible(true);
}

void UIWaroutwardDefNodeList::cleanUpTimeAry() {
  for (engine::Node* marker : boundList(*this, "ndPosAtk"))
    if (marker) marker->removeAllChildren();
  page_ = -1;
  entries_ = {};
  defenders_.clear();
  setVisible(false);
}

void registerDefenderViews() {
  app::registerView<UIWaroutwardDefNode>(UIWaroutwardDefNode::kViewName);
  app::registerView<UIWaroutwardDefNodeIdle>(UIWaroutwardDefNodeIdle::kViewName);
  app::registerView<UIWaroutwardDefNodeList>(UIWaroutwardDefNodeList::kViewName);
}

}  // namespace war
