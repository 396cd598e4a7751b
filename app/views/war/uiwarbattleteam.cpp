/*
 * Builds a battle team's figure from its record and drives it through a fight. Creation picks the
 * side's layout, binds it and sets up hero, soldiers and catapult. Until the figures are handed
 * over, setAnima moves them together; popCombatRes then gives them out once and ends that control.
 * A stone throw runs as a chain: the attack animation, the landing callback, an optional turn and
 * retreat of the handed out figures, and the end callback.
 */
#include "app/views/war/uiwarbattleteam.hpp"

#include <cmath>
#include <memory>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
namespace portrait = app::PortraitUtil;

namespace {

constexpr const char* kAtkLayout = "ui/campaign_battle/campaign_main_node";
constexpr const char* kDefLayout = "ui/campaign_battle/campaign_main_nodedef";
constexpr float kBack = 100;

// Replays on the skeleton the node already carries; a node without one, such as an unfilled
// soldier slot, is left alone.
void play(engine::Node* n, const std::string& anima) {
  if (!n) return;
  if (const auto path = portrait::SkeletonPath(n)) portrait::SetSkeletonAnima(n, *path, anima);
}

}  // namespace

void UIWarBattleTeam::onCreate(core::Args args) {
  team_ = core::arg(args, 0);
  // The flag may come as a boolean or a number, where any value but 0 means yes.
  const bool hasCar = core::arg(args, 1).isBool() ? core::arg(args, 1).asBool() : core::arg(args, 1).numberOr(0) != 0;
  // Defenders face -1 and everyone else 1; the sign picks the layout and mirrors the catapult.
  facing_ = app::numberField(team_, "isDefence") == 1 ? -1 : 1;
  const char* layout = facing_ > 0 ? kAtkLayout : kDefLayout;
  createResourceNode(layout);
  app::ViewUtil::BindComponent(*this);
  timeline_ = engine::layout::Layout::createTimeline(layout);
  if (timeline_) runAction(timeline_);

  showTeamReward(*this, team_);

  hint_ = buildTeamFigure(*this, team_, facing_, {.livingOnly = true, .shadowName = true});
  icon_ = bound(*this, "ndIcon");

  const double chariot = app::numberField(team_, "warChariot");
  if (engine::Node* car = bound(*this, "ndCar"); car && hasCar) {
    // car_ is set only when the team may bring a catapult and the layout has the node. While it is
    // null, throwStone does nothing and hasCatapult is false.
    car_ = car;
    fireReady_ = chariot > 0;
    portrait::SetSkeletonAnima(car_, kCatapult, fireReady_ ? "idle_fire" : "idle_stone");
    car_->setScale(static_cast<float>(facing_), 1);
  } else {
    show(bound(*this, "ndCar"), false);
  }
  showCrossbow(*this, team_, facing_);
  // The bar stays hidden until updateCost finds losses.
  show(bound(*this, "bgHpBar"), false);
  // dragged is read at the time of the touch, so it can be assigned after creation; while it is
  // unset, no touch counts as a drag.
  wireTeamHint(*this, hint_, [this] { return dragged && dragged(); });
}

// icon_ doubles as the mark that the figures are still here: it is cleared on the first call, so a
// second call returns an empty list. The hero always comes first in the result.
std::vector<engine::Node*> UIWarBattleTeam::popCombatRes() {
  if (!icon_) return {};
  std::vector<engine::Node*> out{icon_};
  icon_ = nullptr;
  if (car_ && car_->isVisible()) {
    out.push_back(car_);
    car_ = nullptr;
  }
  if (engine::Node* cart = bound(*this, "ndNuCar"); cart && cart->isVisible()) out.push_back(cart);
  for (engine::Node* slot : boundList(*this, "ndSoldier"))
    if (slot && portrait::SkeletonPath(slot)) out.push_back(slot);
  handed_ = true;
  // The same nodes are remembered so that throwStone can turn them back.
  popped_ = out;
  return out;
}

// Without a catapult this returns at once and calls neither landing nor end.
void UIWarBattleTeam::throwStone(Landing landing, bool turnBack, Done end) {
  if (!car_) return;
  const bool crit = app::numberField(team_, "warChariot") > 0;
  const std::string anima = fireReady_ ? "attack_fire" : "attack_stone";
  // Only creation sets this flag, so at most the first throw uses the fire animation and later
  // ones show a plain stone.
  fireReady_ = false;
  // The captured reference keeps this view alive until the animation's callback has run.
  core::Ref<engine::Node> keep(this);
  portrait::SetSkeletonAnima(
      car_, kCatapult, anima, core::function([keep, landing, turnBack, end, crit](core::Args) {
        auto* self = static_cast<UIWarBattleTeam*>(keep.get());
        if (landing) landing(crit);
        if (turnBack) {
          for (engine::Node* n : self->popped_) {
            // The old direction must be read before the flip. A figure at x 300 with scale 1 turns
            // to -1 and walks to 200; one with scale -1 turns to 1 and walks to 400, fading on the
            // way.
            const float facingBefore = n->getScaleX() < 0 ? -1.f : 1.f;
            n->setScale(-n->getScaleX(), n->getScaleY());
            play(n, "walk");
            const engine::Vec2 p = n->getPosition();
            n->runAction(engine::MoveTo::create(kTurnBackTime, {p.x - kBack * facingBefore, p.y}));
            n->runAction(engine::FadeOut::create(kTurnBackTime));
          }
        }
        // The wait covers the retreat, 1.5 seconds, when the figures turn back, and otherwise 0.5
        // seconds after the landing.
        self->runAction(engine::Sequence::create(
            {engine::DelayTime::create(turnBack ? kTurnBackTime : kThrowEndTime), engine::CallFunc::create([end] {
               if (end) end();
             })}));
        return core::Value();
      }));
}

void UIWarBattleTeam::updateKeepWin(double streak) {
  // The shown streak is stored only when showKeepWin reports true; until then the next call still
  // compares with the old value.
  if (showKeepWin(*this, team_, streak, keepWin_, timeline_.get())) keepWin_ = streak;
}

void UIWarBattleTeam::setAnima(const std::string& name) {
  // After the handover the figures belong to the fight, and a change from here would override its
  // animations.
  if (handed_) return;
  defaultAnima_ = name;
  for (engine::Node* slot : boundList(*this, "ndSoldier")) play(slot, name);
  play(icon_, name);
  // The catapult has a fire and a stone form of each animation, so "idle" becomes "idle_fire" or
  // "idle_stone".
  if (car_)
    portrait::SetSkeletonAnima(car_, kCatapult,
                               name + (app::numberField(team_, "warChariot") > 0 ? "_fire" : "_stone"));
  if (engine::Node* cart = bound(*this, "ndNuCar"); cart && cart->isVisible()) play(cart, name);
}

void UIWarBattleTeam::updateCost() {
  const auto [total, alive] = teamStrength(getApp(), team_);
  // A full team needs no bar, and total above 0 also guards the division below: 30 alive of 40
  // gives 75 percent.
  const bool on = alive < total && total > 0;
  show(bound(*this, "bgHpBar"), on);
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "hpBar")); bar && on)
    bar->setPercent(static_cast<float>(100 * alive / total));
}

void registerUIWarBattleTeam() { app::registerView<UIWarBattleTeam>(UIWarBattleTeam::kViewName); }

}  // namespace war
