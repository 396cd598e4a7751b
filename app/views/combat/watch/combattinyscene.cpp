/*
 * Plays one battle inside the war view, from the figures' walk onto the field to the exit
 * animation. onCreate collects the callbacks, the figures and the start time before it binds the
 * field, because binding goes straight on to PrepareLoad, which looks the figures up. The walks
 * and the resource load then run side by side, and arrive() counts both until the last one opens
 * the fight through TeamLoadComplete. From there pace() adjusts the replay speed every frame, and
 * onResult clears the field, reports the result and fades everything out.
 */
#include <cmath>

#include "app/controls/common/app_host.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/models/combat/field/fieldhandle.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/views/combat/hud/uicombattiny.hpp"
#include "app/views/combat/watch/warscenes.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/director.hpp"
#include "engine/ui/loading_bar.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatview {

void CombatTinyScene::onCreate(core::Args args) {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // Shifted by half a screen, so that the middle of the scene lies on the parent's origin.
  setPosition({-screen.width / 2, -screen.height / 2});
  const core::Value parent = core::arg(args, 0);
  if (parent.isHost())
    if (auto* p = dynamic_cast<engine::Node*>(&parent.asHost())) p->addChild(this);
  if (core::arg(args, 2).isCallable()) m_endCallback = core::arg(args, 2).callableRef();
  if (core::arg(args, 3).isCallable()) m_completeCallback = core::arg(args, 3).callableRef();
  createLayers();
  _initOutSprs(core::arg(args, 4), false);
  _initOutSprs(core::arg(args, 5), true);
  // A battle stamped 100 counts as started at 105, so at server time 115 pace() expects 10 seconds
  // to have been played.
  _cameraStartTime = core::arg(args, 6).numberOr(0) + kStartDelay;
  serverClock = [] { return std::floor(app::serverTime()); };
  if (auto f = combat::FieldHandle::from(core::arg(args, 1))) SetCombatInfo(std::move(f));
}

// Sorts the figures handed in: soldier sprites by resource id, so that a stack can claim its own,
// and other skeletons by path, so that onResult can switch their animation. Entries that are
// neither are left out.
void CombatTinyScene::_initOutSprs(const core::Value& list, bool isDefend) {
  if (!list.isTable()) return;
  auto& soldiers = isDefend ? m_defOutSoldierSprs : m_atkOutSoldierSprs;
  auto& others = isDefend ? m_defOutSprs : m_atkOutSprs;
  for (const core::Value& v : list.asTable().arrayPart()) {
    if (!v.isHost()) continue;
    auto* node = dynamic_cast<engine::Node*>(&v.asHost());
    if (!node) continue;
    // A later figure of one kind replaces the earlier, which stays put.
    if (auto* s = dynamic_cast<SoldierSprite*>(node)) {
      soldiers[s->resId] = core::Ref<SoldierSprite>(s);
    } else if (auto path = app::PortraitUtil::SkeletonPath(node)) {
      others[*path] = core::Ref<engine::Node>(node);
    }
  }
}

void CombatTinyScene::SetCombatInfo(std::shared_ptr<combat::CombatField> f) {
  if (!f) return;
  // A pushed battle naming a map or team without a record cannot be drawn.
  if (!f->CheckValid()) {
    core::printError("combattinyscene given a field without its map or armies");
    return;
  }
  // bindField sets the status and nothing clears it again, so this holds from the first accepted
  // battle to the end of the scene.
  if (statusSet()) {
    core::printError("combattinyscene plays one battle; a second binding is refused");
    return;
  }
  bindField(std::move(f));
  PrepareLoad();
}

void CombatTinyScene::PrepareLoad() {
  if (!field_) return;
  status_ = LOAD;
  for (auto& s : m_tSoldiers)
    if (s->m_tSoldier) s->m_tSoldier->DetachView();
  m_tSoldiers.clear();
  field_->PrepareCombat();
  // The layer has to be centred before the walk targets are converted through it below.
  centreMap();
  arrivals_ = 0;
  std::weak_ptr<bool> alive = alive_;
  // Marks the kinds already sent for each side. With two stacks of one resource id only the first
  // gets the walking figure, the same stack that claims it in TeamLoadComplete, since both loops
  // follow livingStacks().
  std::map<double, bool> sent[2];
  for (auto [stack, isDefend] : livingStacks()) {
    const double resid = combat::records::number(stack->tmpl, "resid");
    auto& outs = isDefend ? m_defOutSoldierSprs : m_atkOutSoldierSprs;
    auto it = outs.find(resid);
    if (it == outs.end() || sent[isDefend][resid]) continue;
    sent[isDefend][resid] = true;
    SoldierSprite* s = it->second.get();
    engine::Node* parent = s->getParent();
    if (!parent) continue;
    // The figure still hangs under its old parent, so the stack's place goes from field space
    // through world space into that parent's space.
    const engine::Vec2 target = parent->convertToNodeSpace(m_fieldNode->convertToWorldSpace(FieldVec(stack->position)));
    const engine::Vec2 from = s->getPosition();
    const float distance = (target - from).length();
    // A figure already in place gets no walk and must not be counted, as nothing would call
    // arrive() for it.
    if (distance == 0) continue;
    arrivals_ += 1;
    const double dir = target.x < from.x ? -1 : 1;
    s->runAction(engine::Sequence::create({engine::CallFunc::create([s, dir] {
                                             // Walking time follows from the distance: 300 points
                                             // at 200 a second take 1.5 seconds.
                                             s->SetDirection(dir);
                                             s->PlayAnimation("walk", true, 1);
                                           }),
                                           engine::MoveTo::create(static_cast<float>(distance / kWalkSpeed), target),
                                           engine::CallFunc::create([this, s, alive] {
                                             // The figure belongs to another parent during the
                                             // walk, so its action can end after this scene was
                                             // cleaned up; the flag keeps it from reaching
                                             // arrive() then.
                                             s->PlayAnimation("idle", true, 1);
                                             if (!alive.expired() && *alive.lock()) arrive();
                                           })}));
  }
  // The load calls arrive() once as well, on top of the walks counted in arrivals_.
  loadTeam([this] { arrive(); });
  DrawCells(*field_->m_tMap, *m_fieldNode);
  m_fieldNode->setCascadeOpacityEnabled(true);
  m_fieldNode->setOpacity(0);
  m_fieldNode->runAction(engine::FadeTo::create(1, 255));
  showLoadView();
}

void CombatTinyScene::showLoadView() {
  core::Value layout(kLoadLayout);
  core::Ref<app::ViewBase> view = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
  if (!view) return;
  loadView_ = view;
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  view->setPosition({screen.width / 2, screen.height / 2});
  addChild(view, 10);
  const core::Value barValue = view->member("loadingBar");
  auto* bar = barValue.isHost() ? dynamic_cast<engine::ui::LoadingBar*>(&barValue.asHost()) : nullptr;
  // A raw pointer, so that the update stored on the view holds no reference to the view itself.
  engine::Node* v = view.get();
  view->scheduleUpdate([this, bar, v](float) {
    // The HUD is made first thing in TeamLoadComplete, so its presence tells that walks and load
    // are both over.
    if (m_uiCombat) {
      if (bar) bar->setPercent(100);
      v->unscheduleUpdate();
      // Not removed from inside its own update: a one-step action does it.
      v->runAction(engine::Sequence::create({engine::DelayTime::create(0), engine::CallFunc::create([this] {
                                               if (loadView_) loadView_->removeFromParent();
                                               loadView_ = nullptr;
                                             })}));
      return;
    }
    // Progress counts the items before the one just done, so with four items the last report gives
    // 99 * 3 / 4 = 74.25, and the jump to 100 comes with the HUD. Before the first report the
    // defaults give 0 / 1.
    if (bar) bar->setPercent(static_cast<float>(99 * resLoaded.value_or(0) / resTotal.value_or(1)));
  });
}

// Called once per walk and once for the load, in whatever order they end. With two walks the first
// two calls bring the counter from 2 to 0 and the third finds it at 0 and goes on.
void CombatTinyScene::arrive() {
  if (arrivals_ > 0) {
    arrivals_ -= 1;
    return;
  }
  TeamLoadComplete();
}

void CombatTinyScene::TeamLoadComplete() {
  if (!field_) return;
  showHud(UICombatTiny::kWarView);
  if (_cameraSpeedNode) _cameraSpeedNode->removeFromParent();
  _cameraSpeedNode = engine::Node::create();
  addChild(_cameraSpeedNode, 0);
  _cameraSpeedNode->scheduleUpdate([this](float) { pace(); });
  for (auto [stack, isDefend] : livingStacks()) {
    auto& outs = isDefend ? m_defOutSoldierSprs : m_atkOutSoldierSprs;
    core::Ref<SoldierSprite> war;
    if (auto it = outs.find(combat::records::number(stack->tmpl, "resid")); it != outs.end()) {
      war = it->second;
      // Taken out of the map, so that a second stack of the same kind gets a new sprite and the
      // clean-up below leaves this one alone.
      outs.erase(it);
    }
    CreateSoldierSprite(*stack, isDefend, war);
  }
  // What is left found no living stack and would otherwise stand in the war view during the fight.
  for (auto* outs : {&m_defOutSoldierSprs, &m_atkOutSoldierSprs}) {
    for (auto& [resid, s] : *outs) s->removeFromParent();
    outs->clear();
  }
  ResortZOrder();
  // Comes after the sprites are made, since the switch counts them to know when the round may
  // start.
  SwitchSceneStatus(COMBAT);
}

combat::SoldierSpriteView* CombatTinyScene::CreateSoldierSprite(combat::CombatSoldier& stack, bool isDefend) {
  return CreateSoldierSprite(stack, isDefend, nullptr);
}

SoldierSprite* CombatTinyScene::CreateSoldierSprite(combat::CombatSoldier& stack, bool isDefend,
                                                    core::Ref<SoldierSprite> war) {
  core::Ref<SoldierSprite> s = war;
  if (s) {
    // The reference in s keeps the figure alive between leaving the old parent and joining the
    // field layer.
    s->removeFromParent(false);
    m_fieldNode->addChild(s, 1);
    s->ShowSkeleton(false);
  } else {
    s = SoldierSprite::create(combat::records::number(stack.tmpl, "resid"), isDefend);
    m_fieldNode->addChild(s, 1);
  }
  // A creature summoned at speed 4 moves at speed 4 from the start.
  s->SetTimeScale(field_ ? field_->m_nTimeScale.value_or(1) : 1);
  placeSprite(s, stack, isDefend);
  return s.get();
}

void CombatTinyScene::pace() {
  if (!field_ || !serverClock) return;
  // Both parts are brought to milliseconds before the cut to whole seconds: 9000 and 0.25 give
  // 9250, so 9.
  const double played = std::floor((field_->m_nCombatUseTime + std::ceil(field_->m_fCombatUseTime * 1000)) / 1000);
  const double due = serverClock() - _cameraStartTime;
  const double scale = field_->m_nTimeScale.value_or(1);
  // The two limits lie apart so that the speed does not flip back and forth. With 10 seconds
  // played, a due time of 15 starts the fast replay while 14 does not; once fast, it stays so at
  // 12 and drops to 1 at 11. A replay ahead of the clock is not slowed below 1.
  if (scale < kFast) {
    if (due > played + kFastLag) field_->SetTimeScale(kFast);
  } else if (due < played + kSlowLag) {
    field_->SetTimeScale(1);
  }
}

void CombatTinyScene::onResult() {
  std::weak_ptr<bool> alive = alive_;
  ClearField([this, alive] {
    if (alive.expired() || !*alive.lock() || !field_) return;
    // Read before the callback runs, which may end the scene; that is also why the flag is tested
    // again right after it.
    const int result = field_->m_nResult;
    if (m_endCallback) m_endCallback->invoke(result);
    if (alive.expired() || !*alive.lock()) return;
    const auto fade = [](engine::Node* n, double t) {
      n->setCascadeOpacityEnabled(true);
      n->runAction(engine::FadeTo::create(static_cast<float>(t), 0));
    };
    for (auto& s : m_tSoldiers) {
      combat::CombatSoldier* stack = s->m_tSoldier;
      if (!stack) continue;
      if (stack->IsDead()) {
        fade(s.get(), kFade);
        continue;
      }
      // Survivors of both sides turn their backs to the enemy: attackers leave to the left and
      // defenders to the right, the reverse of how placeSprite faces them.
      const double dir = stack->isDefend() ? 1 : -1;
      s->SetDirection(dir);
      s->PlayAnimation("walk", true, 1);
      s->setCascadeOpacityEnabled(true);
      s->runAction(engine::Spawn::create(
          {engine::FadeTo::create(static_cast<float>(kExit), 0),
           engine::MoveBy::create(static_cast<float>(kExit), {static_cast<float>(dir * kExitDistance), 0})}));
    }
    // Any result other than a win for the attacker sends the defender's figures off walking and
    // fades the attacker's.
    const bool atkWon = result == combat::RESULT_WIN;
    for (auto& [path, n] : atkWon ? m_atkOutSprs : m_defOutSprs) {
      // The old scale gives the way out: a figure at scale 1 is flipped to -1 and moves by -100,
      // one at -0.5 is flipped to 0.5 and moves by 50.
      const float d = n->getScaleX();
      n->setScaleX(-d);
      app::PortraitUtil::SetSkeletonAnima(n.get(), path, "walk");
      n->setCascadeOpacityEnabled(true);
      n->runAction(engine::Spawn::create(
          {engine::FadeTo::create(static_cast<float>(kExit), 0),
           engine::MoveBy::create(static_cast<float>(kExit), {static_cast<float>(-kExitDistance * d), 0})}));
    }
    for (auto& [path, n] : atkWon ? m_defOutSprs : m_atkOutSprs) fade(n.get(), kFade);
    fade(m_fieldNode.get(), kExit);
    if (m_uiCombat) m_uiCombat->setCascadeOpacityEnabled(true);
    // Without a HUD its empty layer carries the action instead, so the complete callback still
    // comes.
    engine::Node* hudNode = m_uiCombat ? static_cast<engine::Node*>(m_uiCombat.get()) : m_uiCombatNode.get();
    hudNode->runAction(engine::Sequence::create(
        {engine::FadeTo::create(static_cast<float>(kExit), 0), engine::CallFunc::create([this, alive, hudNode] {
           if (alive.expired() || !*alive.lock()) return;
           hudNode->setVisible(false);
           if (m_completeCallback) m_completeCallback->invoke();
         })}));
  });
}

}  // namespace combatview
