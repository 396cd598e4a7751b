/*
 * Builds the figure of one team and plays the moves the battle view queues on it. onCreate fixes
 * the side, 1 or -1, whose sign mirrors the catapult and turns the retreat. The catapult's shot
 * holds the action queue until its animation calls back, and the retreat ends with the sprite
 * removing itself.
 */
#include "app/views/war/gatebattleteam.hpp"

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/loading_bar.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::aftergate {

using namespace app::nodebits;
namespace portrait = app::PortraitUtil;

void UIWarBattleTeam::onCreate(core::Args args) {
  side_ = core::arg(args, 0).numberOr(1) < 0 ? -1 : 1;
  team_ = core::arg(args, 1);
  city_ = core::arg(args, 2);
  loadSideLayout(side_);

  showTeamReward(*this, team_);
  // Every soldier row, its soldiers all dead or not.
  const FigureHint hint = buildTeamFigure(*this, team_, side_, {.livingOnly = false, .shadowName = true});
  // The catapult only while the wall stands; after that it is left alone.
  if (engine::Node* car = bound(*this, "ndCar"); car && app::numberField(city_, "durable") > 0) {
    const bool on = app::numberField(team_, "warChariot") > 0;
    show(car, on);
    if (on) {
      portrait::SetSkeletonAnima(car, kCatapult, "idle");
      // The absolute value makes the result independent of the layout's own sign: a scale of 0.8
      // gives 0.8 for an attacker and -0.8 for a defender.
      car->setScale(static_cast<float>(side_) * std::abs(car->getScaleX()), car->getScaleY());
    }
  }
  showCrossbow(*this, team_, side_);
  setDefaultAnima("idle");
  show(bound(*this, "bgHpBar"), false);
  // `dragged` is read at the tap, since the battle view sets it only after this method has
  // returned.
  wireTeamHint(*this, hint, [this] { return dragged && dragged(); });
}

bool UIWarBattleTeam::hasCatapult() const {
  engine::Node* car = bound(*const_cast<UIWarBattleTeam*>(this), "ndCar");
  // Visibility alone is not enough: with the wall down at creation the node was left as the layout
  // has it and got no skeleton here.
  return car && car->isVisible() && portrait::SkeletonPath(car);
}

void UIWarBattleTeam::updateCost() {
  const auto [total, alive] = teamStrength(getApp(), team_);
  // The first total is kept for comparison: with 1000 at first and 600 alive of 1000 now, the bar
  // appears and is set to 60.
  if (!firstTotal_) firstTotal_ = total;
  show(bound(*this, "bgHpBar"), alive < total);
  // Rows gone after a first total leave 0 of 0: an empty bar, never NaN.
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "hpBar")); bar && alive != *firstTotal_)
    bar->setPercent(total > 0 ? static_cast<float>(100 * alive / total) : 0.f);
}

void UIWarBattleTeam::updateKeepWin(double keepWin) {
  if (showKeepWin(*this, team_, keepWin, keepWin_, timeline_.get())) keepWin_ = keepWin;
}

void UIWarBattleTeam::doTeamCar(float) {
  // This return must come before hold(), as without the animation no callback would release the
  // queue.
  if (!hasCatapult()) return;
  hold();
  engine::Node* car = bound(*this, "ndCar");
  // The catapult is this sprite's: its callback never outlives it.
  portrait::SetSkeletonAnima(
      car, kCatapult, "attack", core::function([this, car](core::Args) {
        goOn();
        // The fade runs on the catapult while the queue already goes on. Once hidden, it makes
        // hasCatapult() false, so a second shot does nothing.
        car->runAction(engine::Sequence::create({engine::FadeTo::create(kCarFade, 0), engine::Hide::create()}));
        return core::Value();
      }));
}

// An attacker moves by -kBack, a defender by +kBack, fading over the same time.
void UIWarBattleTeam::doTeamBack(float) {
  turnBack(side_);
  runAction(engine::Sequence::create(
      {engine::Spawn::create({engine::FadeTo::create(kBackTime, 0),
                              engine::MoveBy::create(kBackTime, {-kBack * static_cast<float>(side_), 0})}),
       engine::RemoveSelf::create()}));
}

void registerUIWarBattleTeam() { app::registerView<UIWarBattleTeam>(UIWarBattleTeam::kViewName); }

}  // namespace war::aftergate
