/*
 * Carries what both war scenes have in common, standing between the battle model and the nodes on
 * screen. The field is shared with its owner and knows this scene as its view and its frame
 * scheduler, while each stack points to its sprite; those ties must be cut before the scene or a
 * sprite goes. Work that ends later, such as loads, fades and clearing, tests the alive_ flag
 * before it touches the scene. A subclass binds a field, loads the team, places the sprites and
 * switches to COMBAT, and the model later brings the scene to RESULT, where onResult takes over.
 */
#include <algorithm>

#include "app/controls/common/services/hub.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/views/combat/combatres.hpp"
#include "app/views/combat/fieldlayer.hpp"
#include "app/views/combat/watch/warscenes.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/action_unbounded.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatview {

// The cleanup event may have done this already; a second run finds no field and has no round to
// end.
WarSceneBase::~WarSceneBase() { cleanupScene(); }

// Sets the drawing order: the battlefield at 0, the HUD at 1 and full-field animations at 2.
// Projectiles sit at 1 inside the battlefield, above a map drawn at 0.
void WarSceneBase::createLayers() {
  m_fieldNode = engine::Node::create();
  addChild(m_fieldNode, 0);
  m_nodeProjectile = engine::Node::create();
  m_fieldNode->addChild(m_nodeProjectile, 1);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  m_nodeFieldAnima = engine::Node::create();
  m_nodeFieldAnima->setPosition({screen.width / 2, screen.height / 2});
  addChild(m_nodeFieldAnima, 2);
  m_tSoldiers.clear();
  m_uiCombatNode = engine::Node::create();
  addChild(m_uiCombatNode, 1);
  addHandler(Event::Cleanup, [this] { cleanupScene(); });
  loadTeamResources = [this](Progress progress, std::function<void()> done) {
    // The sample art is at hand: one item a frame, reported as it ends.
    const double total = field_ ? static_cast<double>(TeamResourceItems(*field_).size()) : 0;
    // Shared, because the count has to last from one frame's call to the next.
    auto next = std::make_shared<double>(0);
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0), engine::CallFunc::create([this, progress, done, total, next] {
           if (*next < total) {
             // With three items the reports are 0, 1 and 2 of 3, and the third falls through to
             // done in the same frame. With no items done comes in the first frame without a
             // report.
             progress(*next, total);
             *next += 1;
             if (*next < total) return;
           }
           // Ends the repeat before done is called, which would otherwise come again each frame.
           // It stops every action run on the scene node itself, not just this one.
           stopAllActions();
           done();
         })})));
  };
}

// The flag falls first, so that nothing set off by the steps below can call back into the scene.
void WarSceneBase::cleanupScene() {
  *alive_ = false;
  for (auto& s : m_tSoldiers)
    if (s->m_tSoldier) s->m_tSoldier->DetachView();
  if (field_) {
    // The local hold keeps the field alive until its round has ended, while field_ is already
    // empty for anyone who asks.
    std::shared_ptr<combat::CombatField> f = std::move(field_);
    field_ = nullptr;
    // Let go first, so that ending the round reaches no sink of a scene
    // going away; then the round still fought ends.
    f->AttachWithView(nullptr);
    f->SetScheduler(nullptr);
    f->Reset();
  }
  frameEntries_.clear();
}

void WarSceneBase::bindField(std::shared_ptr<combat::CombatField> f) {
  // The battle shown before is held here until it has let go: letting go
  // detaches this scene, which drops the scene's own hold on it.
  std::shared_ptr<combat::CombatField> before = field_;
  // Binding the same field again skips this part; AttachWithView below then makes the field let go
  // of this very scene.
  if (before && before != f) {
    for (auto& s : m_tSoldiers)
      if (s->m_tSoldier) s->m_tSoldier->DetachView();
    before->SetScheduler(nullptr);
    before->AttachWithView(nullptr);
  }
  field_ = f;
  f->m_bAnimate = true;
  // State 0 also makes statusSet() true, which the scenes use to refuse a battle.
  status_ = 0;
  engine::assets::SpriteFrameCache::instance().addSpriteFrames("spritesheets/uicombat.plist");
  engine::assets::SpriteFrameCache::instance().addSpriteFrames("spritesheets/common.plist");
  f->AttachWithView(this);
  field_ = f;  // the field told the scene it held before to let go
  // Has to follow the attach, since DetachField, which the attach can set off, takes the scheduler
  // away.
  f->SetScheduler(this);
  before.reset();
}

void WarSceneBase::loadTeam(std::function<void()> done) {
  std::weak_ptr<bool> alive = alive_;
  // Each load gets its own number, so a newer load silences an older one still running: once load
  // 2 has begun, the reports and the completion of load 1 are dropped.
  const int token = ++loadToken_;
  loadTeamResources(
      [this, alive, token](double loaded, double total) {
        if (alive.expired() || !*alive.lock() || token != loadToken_) return;
        resLoaded = loaded;
        resTotal = total;
      },
      [this, alive, token, done = std::move(done)] {
        if (alive.expired() || !*alive.lock() || token != loadToken_) return;
        done();
      });
}

void WarSceneBase::removeSprites() {
  for (auto& s : m_tSoldiers) {
    // The stack holds a plain pointer to its sprite, so it must let go before the sprite can be
    // destroyed.
    if (s->m_tSoldier) s->m_tSoldier->DetachView();
    s->removeFromParent();
  }
  m_tSoldiers.clear();
}

engine::Vec2 WarSceneBase::centreMap() { return CentreMap(field_ ? field_->m_tMap.get() : nullptr, *m_fieldNode); }

// Stacks with a count of 0 and missing teams are passed over. The pointers belong to the teams and
// are not for keeping beyond the field.
std::vector<std::pair<combat::CombatSoldier*, bool>> WarSceneBase::livingStacks() const {
  std::vector<std::pair<combat::CombatSoldier*, bool>> out;
  if (!field_) return out;
  for (bool isDefend : {false, true})
    if (combat::CombatTeam* team = field_->GetTeam(isDefend))
      for (const auto& stack : team->m_tSoldiers)
        if (stack->count > 0) out.emplace_back(stack.get(), isDefend);
  return out;
}

void WarSceneBase::showHud(const char* viewName) {
  // Once a HUD exists the view name is ignored. Opacity is set back to full because an exit may
  // have faded it.
  if (m_uiCombat) {
    m_uiCombat->Update();
    m_uiCombat->setVisible(true);
    m_uiCombat->setOpacity(255);
    return;
  }
  core::Value self(core::Ref<core::HostObject>(static_cast<engine::Node*>(this)));
  core::Ref<app::ViewBase> made = getApp().createView(viewName, core::Args(&self, 1));
  // A view of another type leaves m_uiCombat empty, and the scene then goes on without a HUD.
  m_uiCombat = core::Ref<UICombat>(dynamic_cast<UICombat*>(made.get()));
  if (m_uiCombat) m_uiCombatNode->addChild(m_uiCombat);
}

void WarSceneBase::placeSprite(const core::Ref<SoldierSprite>& s, combat::CombatSoldier& stack, bool isDefend) {
  s->setPosition(FieldVec(stack.position));
  s->SetDirection(isDefend ? -1 : 1);
  s->playSound = [this](const std::string& path) { PlaySound(path); };
  // The list holds the reference that keeps the sprite; the stack gets only the pointer, so
  // whoever drops the sprite from the list detaches it first.
  m_tSoldiers.push_back(s);
  stack.AttachWithView(s.get());
}

combat::SoldierSpriteView* WarSceneBase::CreateSoldierSprite(combat::CombatSoldier& stack, bool isDefend) {
  core::Ref<SoldierSprite> s = SoldierSprite::create(combat::records::number(stack.tmpl, "resid"), isDefend);
  m_fieldNode->addChild(s, 1);
  placeSprite(s, stack, isDefend);
  return s.get();
}

// ---- states ----

void WarSceneBase::SwitchSceneStatus(int status) {
  const std::optional<int> previous = status_;
  status_ = status;
  std::weak_ptr<bool> alive = alive_;
  switch (status) {
    case COMBAT: {
      if (m_tSoldiers.empty()) {
        // Neither side has a living stack: the round starts anyway and
        // ends itself, rather than waiting for ever.
        core::printInfo("war battle scene: no stack to show, the round starts at once");
        startRound();
        return;
      }
      // Counts the sprites still appearing, and the last to finish starts the round. It begins at
      // the full number, so a sprite that reports at once cannot start the round early.
      auto left = std::make_shared<std::size_t>(m_tSoldiers.size());
      for (auto& s : m_tSoldiers)
        s->ShowSkeleton(true, [this, alive, left] {
          if (!alive.expired() && *alive.lock() && --*left == 0) startRound();
        });
      return;
    }
    case RESULT: onResult(); return;
    default: (void)previous; return;
  }
}

void WarSceneBase::SwitchToRoundEnd() {
  // Battles of one team a side end with their round; a round end without
  // the battle's end is logged and the state kept.
  core::printError("war battle scene: round end without the battle's end (state %d kept)", sceneStatus());
}

void WarSceneBase::startRound() {
  // The skeletons finish some time after the switch, when the field may be gone or the state may
  // have moved on.
  if (!field_ || sceneStatus() != COMBAT) return;
  field_->StartCombat(field_->m_bSyncRecord);
}

void WarSceneBase::ClearField(std::function<void()> done) {
  // Takes the projectiles, the full-field animations and the sprites together, then calls done;
  // both scenes hang their ending on that call.
  clearing_.start(*this, *m_nodeProjectile, *m_nodeFieldAnima, m_tSoldiers, kClearWait, std::move(done));
}

// ---- the sink ----

void WarSceneBase::ResortZOrder() { ResortSprites(m_tSoldiers); }

void WarSceneBase::PlayEnterEffect(bool isDefend) {
  // Effects meant for the HUD, here and below, are simply dropped while there is none.
  if (m_uiCombat) m_uiCombat->PlayHeroSkeleton(isDefend, "skill");
}

void WarSceneBase::PushCombatEffect(const combat::CombatEffectEntry& entry, bool isDefend) {
  if (m_uiCombat) m_uiCombat->PushCombatEffect(entry, isDefend);
}

// The HUD gives world points; missiles fly in the field layer, which is
// moved to centre the map.
std::optional<combat::Point> WarSceneBase::inField(std::optional<engine::Vec2> world) const {
  // No HUD, or no such point in it, gives the model an empty answer rather than a made-up place.
  if (!world) return std::nullopt;
  const engine::Vec2 p = m_fieldNode->convertToNodeSpace(*world);
  return combat::Point{p.x, p.y};
}

std::optional<combat::Point> WarSceneBase::HeroSkillInitPos(bool isDefend, int index) {
  return inField(m_uiCombat ? m_uiCombat->GetHeroSkillInitPos(isDefend, index) : std::nullopt);
}

std::optional<combat::Point> WarSceneBase::WeaponSkillInitPos(bool isDefend, int slot) {
  return inField(m_uiCombat ? m_uiCombat->GetWeaponSkillInitPos(isDefend, slot) : std::nullopt);
}

void WarSceneBase::PlayHeroSkillUseEffect(int effect, bool isDefend, int index) {
  if (m_uiCombat) m_uiCombat->PlayHeroSkillUseEffect(effect, isDefend, index);
}

void WarSceneBase::FloatWeaponMsg(const std::string& text, bool isDefend, int slot) {
  if (m_uiCombat) m_uiCombat->FloatWeaponMsg(text, isDefend, slot);
}

void WarSceneBase::PlayWeaponSkillUseEffect(int effect, const std::string& hit, bool isDefend, int slot) {
  if (m_uiCombat) m_uiCombat->PlayWeaponSkillUseEffect(effect, hit, isDefend, slot);
}

void WarSceneBase::CreateFieldAnima(int effect, const std::string& name, bool isDefend) {
  // A field without a time scale plays at normal speed, as elsewhere in the scenes.
  const double speed = field_ && field_->m_nTimeScale ? *field_->m_nTimeScale : 1;
  PlayFieldAnima(*m_nodeFieldAnima, effect, name, isDefend, speed,
                 [this](const std::string& path) { PlaySound(path); });
}

void WarSceneBase::CreateProjectile(const combat::ProjectileDraw& d) { LaunchProjectile(*m_nodeProjectile, d); }

void WarSceneBase::PlayFieldEffect(int effectId, const combat::Point& position, int zOrderMode) {
  PlayFieldEffectOn(*m_fieldNode, effectId, position, zOrderMode, m_tSoldiers.size());
}

void WarSceneBase::PlaySound(const std::string& path) {
  // Silent only where no music service is installed (a bare test app).
  if (app::hasService<app::Music>()) app::music().playEffect(path);
}

std::vector<combat::SoldierSpriteView*> WarSceneBase::soldierSprites() { return SpriteViews(m_tSoldiers); }

std::vector<combat::ProjectileSpriteView*> WarSceneBase::projectileSprites() {
  return ProjectileViews(*m_nodeProjectile);
}

// Called when the field lets go of this scene. The sprites stay on screen without their stacks,
// and dropping field_ may release the field, so a caller that still needs it has to hold it.
void WarSceneBase::DetachField() {
  for (auto& s : m_tSoldiers)
    if (s->m_tSoldier) s->m_tSoldier->DetachView();
  if (field_) field_->SetScheduler(nullptr);
  field_ = nullptr;
}

int WarSceneBase::scheduleEveryFrame(std::function<void(double)> fn) {
  // The callbacks hang on the battlefield layer, and the number returned is what unschedule()
  // needs to remove one.
  return frameEntries_.add(*m_fieldNode, std::move(fn));
}

void WarSceneBase::unschedule(int entry) { frameEntries_.remove(m_fieldNode.get(), entry); }

}  // namespace combatview
