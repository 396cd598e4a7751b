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

namespace {

constexpr const char* kAtkLayout = "ui/campaign_battle/campaign_main_node";
constexpr const char* kDefLayout = "ui/campaign_battle/campaign_main_nodedef";

void play(engine::Node* n, const std::string& anima) {
  if (!n) return;
  if (const auto path = portrait::SkeletonPath(n)) portrait::SetSkeletonAnima(n, *path, anima);
}

// The appear effect once on its holder, cleared when done.
void appear(engine::Node* holder) {
  if (!holder) return;
  portrait::SetSkeletonAnima(holder, UIWarBattleTeam::kAppear, "Effect", core::function([holder](core::Args) {
                               portrait::SetSkeletonAnima(holder, std::nullopt);
                               return core::Value();
                             }));
}

}  // namespace

void UIWarBattleTeam::onCreate(core::Args args) {
  side_ = core::arg(args, 0).numberOr(1) < 0 ? -1 : 1;
  team_ = core::arg(args, 1);
  city_ = core::arg(args, 2);
  const char* layout = side_ > 0 ? kAtkLayout : kDefLayout;
  createResourceNode(layout);
  app::ViewUtil::BindComponent(*this);
  timeline_ = engine::layout::Layout::createTimeline(layout);
  if (timeline_) runAction(timeline_);

  showTeamReward(*this, team_);
  // Every soldier row, its soldiers all dead or not.
  const FigureHint hint = buildTeamFigure(*this, team_, side_, {.livingOnly = false, .shadowName = true});
  // The catapult only while the wall stands; after that it is left alone.
  if (engine::Node* car = bound(*this, "ndCar"); car && app::numberField(city_, "durable") > 0) {
    const bool on = app::numberField(team_, "warChariot") > 0;
    show(car, on);
    if (on) {
      portrait::SetSkeletonAnima(car, kCatapult, "idle");
      car->setScale(static_cast<float>(side_) * std::abs(car->getScaleX()), car->getScaleY());
    }
  }
  showCrossbow(*this, team_, side_);
  defaultAnima_ = "idle";
  show(bound(*this, "bgHpBar"), false);
  wireTeamHint(*this, hint, [this] { return dragged && dragged(); });
}

bool UIWarBattleTeam::hasCatapult() const {
  engine::Node* car = bound(*const_cast<UIWarBattleTeam*>(this), "ndCar");
  return car && car->isVisible() && portrait::SkeletonPath(car);
}

void UIWarBattleTeam::pushTeamAction(Action act) {
  if (act) actAry_.push_back(std::move(act));
  updateCost();
  if (onAnima_) return;
  if (actAry_.empty()) {
    turnToDefault();
    return;
  }
  Action next = std::move(actAry_.front());
  actAry_.pop_front();
  next();
}

void UIWarBattleTeam::goOn() {
  onAnima_ = false;
  pushTeamAction();
}

void UIWarBattleTeam::playFigures(const std::string& anima, const std::string& hero) {
  for (engine::Node* slot : boundList(*this, "ndSoldier")) play(slot, anima);
  play(bound(*this, "ndIcon"), hero);
}

void UIWarBattleTeam::turnToDefault() { playFigures(defaultAnima_, defaultAnima_); }

void UIWarBattleTeam::updateCost() {
  const auto [total, alive] = teamStrength(getApp(), team_);
  if (!firstTotal_) firstTotal_ = total;
  show(bound(*this, "bgHpBar"), alive < total);
  // Rows gone after a first total leave 0 of 0: an empty bar, never NaN.
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "hpBar")); bar && alive != *firstTotal_)
    bar->setPercent(total > 0 ? static_cast<float>(100 * alive / total) : 0.f);
}

void UIWarBattleTeam::updateKeepWin(double keepWin) {
  if (showKeepWin(*this, team_, keepWin, keepWin_, timeline_.get())) keepWin_ = keepWin;
}

void UIWarBattleTeam::doTeamMove(float time, engine::Vec2 pos) {
  hold();
  playFigures("walk", "walk");
  core::Ref<UIWarBattleTeam> keep(this);
  runAction(engine::Sequence::create(
      {engine::MoveTo::create(time, pos), engine::CallFunc::create([keep] { keep->goOn(); })}));
}

void UIWarBattleTeam::doTeamTrans(float time, engine::Vec2 pos) {
  hold();
  engine::Node* holder = bound(*this, "ndAppear");
  appear(holder);
  core::Ref<UIWarBattleTeam> keep(this);
  runAction(engine::Sequence::create({engine::FadeTo::create(time / 2, 0), engine::Place::create(pos),
                                      engine::CallFunc::create([holder] { appear(holder); }),
                                      engine::FadeTo::create(time / 2, 255),
                                      engine::CallFunc::create([keep] { keep->goOn(); })}));
}

void UIWarBattleTeam::doTeamWait(float time) {
  hold();
  core::Ref<UIWarBattleTeam> keep(this);
  runAction(
      engine::Sequence::create({engine::DelayTime::create(time), engine::CallFunc::create([keep] { keep->goOn(); })}));
}

void UIWarBattleTeam::doTeamCar(float) {
  if (!hasCatapult()) return;
  hold();
  engine::Node* car = bound(*this, "ndCar");
  // The catapult is this sprite's: its callback never outlives it.
  portrait::SetSkeletonAnima(
      car, kCatapult, "attack", core::function([this, car](core::Args) {
        goOn();
        car->runAction(engine::Sequence::create({engine::FadeTo::create(kCarFade, 0), engine::Hide::create()}));
        return core::Value();
      }));
}

void UIWarBattleTeam::doTeamBack(float) {
  playFigures("walk", "walk");
  const float back = static_cast<float>(-side_);
  for (engine::Node* n : boundList(*this, "ndSoldier"))
    if (n) n->setScale(back * std::abs(n->getScaleX()), n->getScaleY());
  if (engine::Node* hero = bound(*this, "ndIcon"))
    hero->setScale(back * std::abs(hero->getScaleX()), hero->getScaleY());
  runAction(engine::Sequence::create(
      {engine::Spawn::create({engine::FadeTo::create(kBackTime, 0),
                              engine::MoveBy::create(kBackTime, {-kBack * static_cast<float>(side_), 0})}),
       engine::RemoveSelf::create()}));
}

void UIWarBattleTeam::doTeamDead(float time) {
  runAction(engine::Sequence::create({engine::FadeTo::create(time, 0), engine::RemoveSelf::create()}));
}

void UIWarBattleTeam::doTeamVictory(float time) {
  hold();
  playFigures("idle", "victory");
  core::Ref<UIWarBattleTeam> keep(this);
  runAction(
      engine::Sequence::create({engine::DelayTime::create(time), engine::CallFunc::create([keep] { keep->goOn(); })}));
}

void registerUIWarBattleTeam() { app::registerView<UIWarBattleTeam>(UIWarBattleTeam::kViewName); }

}  // namespace war::aftergate
