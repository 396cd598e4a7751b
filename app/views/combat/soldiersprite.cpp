/*
 * Draws one stack of soldiers on the battle field, first as a flat icon with its count and stars,
 * then as an animated skeleton with a bar. build makes both forms at once, Reset fills them from
 * the bound stack m_tSoldier, and ShowSkeleton switches from the first to the second, with
 * m_nStatus recording which is in use. Effects are skeletons of their own inside m_nodeEffect, so
 * facing, pausing and time scale reach them through that holder. The stack and the sprite can
 * point at each other, and Unbind cuts the link.
 */
#include "app/views/combat/soldiersprite.hpp"

#include <cmath>
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"

#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/action_unbounded.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatview {

namespace {

std::string effectName(const EffectId& effect) {
  if (const int* n = std::get_if<int>(&effect)) return std::to_string(*n);
  return std::get<std::string>(effect);
}

core::Ref<engine::skeleton::SkeletonNode> skeletonAt(const std::string& folder) {
  auto made = engine::skeleton::SkeletonNode::createFromFiles(folder + "/skeleton.json", folder + "/skeleton.atlas");
  if (!made.node) core::printError("%s: %s", folder.c_str(), made.error.c_str());
  return made.node;
}

}  // namespace

core::Ref<SoldierSprite> SoldierSprite::create(double resId, bool isDefence) {
  core::Ref<SoldierSprite> sprite(new SoldierSprite());
  sprite->resId = resId;
  sprite->build(isDefence);
  return sprite;
}

SoldierSprite::~SoldierSprite() {
  // The stack must not keep pointing at a sprite that is gone.
  Unbind();
}

void SoldierSprite::build(bool isDefence) {
  m_nStatus = ICON;
  m_nodeIcon = engine::layout::Layout::createNode(isDefence ? kLayoutRight : kLayout);
  // Later methods use m_nodeIcon without a test, so a layout that fails to load is replaced by an
  // empty node.
  if (!m_nodeIcon) m_nodeIcon = engine::Node::create();
  addChild(m_nodeIcon, 0);
  if (engine::Node* holder = m_nodeIcon->findChild("ndIcon")) {
    m_ndClip = engine::Node::create();
    m_ndClip->setCascadeOpacityEnabled(true);
    auto head = engine::ui::ImageView::create("icon/head/" + core::formatNumber(resId) + ".png");
    if (head) m_ndClip->addChild(head);
    holder->addChild(m_ndClip);
  }
  m_nodeIcon->setCascadeOpacityEnabled(true);
  // Reset overwrites this label, so its text with the {1} mark is kept for later counts.
  if (auto* count = dynamic_cast<engine::ui::Text*>(m_nodeIcon->findChild("lbCount")))
    countTemplate_ = count->getString();

  m_nodeSkeleton = engine::Node::create();
  m_nodeSkeleton->setVisible(false);
  m_nodeSkeleton->setCascadeOpacityEnabled(true);
  addChild(m_nodeSkeleton, 0);
  m_nodeEffect = engine::Node::create();
  m_nodeEffect->setCascadeOpacityEnabled(true);

  m_sprCostNode = CostSprite::create(this);
  m_sprCostNode->setVisible(false);
  m_sprCost = m_sprCostNode.get();
  addChild(m_sprCostNode, 0);
  addChild(m_nodeEffect, 1);
  setCascadeOpacityEnabled(true);

  if (resId > 0) {
    m_skeletonAnima = skeletonAt("skeleton/soldier/" + core::formatNumber(resId));
    if (m_skeletonAnima) {
      m_skeletonAnima->setEventListener(
          [this](const engine::skeleton::TrackEntry&, const engine::skeleton::AnimationEvent& ev) {
            onSound("audio/sound/combat/soldier/", ev);
          });
      m_nodeSkeleton->addChild(m_skeletonAnima);
      // The bar is placed by its bone in the setup pose, so the pose comes first. Without that
      // bone the bar keeps the place it was made with.
      m_skeletonAnima->setToSetupPose();
      if (auto at = m_skeletonAnima->boneWorldPosition("anchor_hpbar")) m_sprCostNode->setPosition(*at);
    }
  }
  registerTouch();
}

void SoldierSprite::SetSoldierLevelTag() {
  // A sprite drawn without an app (a tool, a test) shows no level tag.
  core::Ref<soldier::SoldierManager> soldiers =
      app::AppStatic ? app::AppStatic->managerIfAny<soldier::SoldierManager>() : nullptr;
  if (!soldiers || !m_tSoldier) return;
  soldiers->SetSoldierLevelTag(m_tSoldier->templateId(), combat::records::number(m_tSoldier->info, "level"),
                               m_nodeIcon->findChild("lbLevel"), m_nodeIcon->findChild("lbSubLevel"), nullptr);
}

void SoldierSprite::onSound(const std::string& folder, const engine::skeleton::AnimationEvent& ev) {
  if (ev.name != "sound" || !playSound) return;
  playSound(folder + ev.stringValue + ".mp3");
}

void SoldierSprite::Reset() {
  if (m_skeletonAnima) m_skeletonAnima->setAnimation(0, "idle", true);
  if (m_tSoldier) {
    if (auto* count = dynamic_cast<engine::ui::Text*>(m_nodeIcon->findChild("lbCount"))) {
      std::string text = countTemplate_;
      // A count of 12.7 shows as 12, put in place of the first {1}; a template without the mark is
      // shown as it is.
      if (auto at = text.find("{1}"); at != std::string::npos)
        text.replace(at, 3, core::formatNumber(std::floor(m_tSoldier->count)));
      count->setString(text);
    }
    placeStars(core::clampWhole(combat::records::number(m_tSoldier->info, "star"), 0));
    SetSoldierLevelTag();
  }
  // The first binding also binds the bar.
  m_sprCostNode->initWithParent(this);
  m_sprCostNode->Reset();
  if (m_tSoldier && !detachListener_) {
    // A sprite leaving the scene while still bound lets go of its stack.
    detachListener_ = addHandler(Event::Cleanup, [this] { Unbind(); });
  }
}

void SoldierSprite::Unbind() {
  // The stack may already belong to another sprite, so it is detached only if it still points
  // here. Clearing m_tSoldier makes a second call do nothing, as when the destructor follows the
  // cleanup handler.
  if (m_tSoldier && m_tSoldier->m_sprSoldier == this) m_tSoldier->DetachView();
  m_tSoldier = nullptr;
}

// Stars are looked up as imgStar_1, imgStar_2 and so on until one is missing, so the layout sets
// how many there can be. The row is then moved so that the middle of the lit stars lies at x = 0
// of its parent: with the first at 10, the last lit at 50 and a scale of 0.5, the row goes to -(20
// + 10) * 0.5 = -15.
void SoldierSprite::placeStars(int stars) {
  engine::Node* row = m_nodeIcon->findChild("ndStar");
  if (!row) return;
  std::optional<float> first, last;
  for (int i = 1;; ++i) {
    engine::Node* star = row->findChild("imgStar_" + std::to_string(i));
    if (!star) break;
    star->setVisible(i <= stars);
    if (i == 1) first = star->getPosition().x;
    if (i <= stars) last = star->getPosition().x;
  }
  if (stars > 0 && first && last)
    row->setPosition(-((*last - *first) / 2 + *first) * row->getScaleX(), row->getPosition().y);
  row->setVisible(stars > 0);
}

void SoldierSprite::PlayAnimation(const std::string& name, bool loop, double speed) {
  if (!m_skeletonAnima) return;
  m_skeletonAnima->setTimeScale(static_cast<float>(speed * m_nTimeScale));
  m_skeletonAnima->setAnimation(0, name, loop);
}

// A dx of 0 faces the same way as a negative one. Only the skeleton, the effects and the head
// picture are mirrored; turning the whole sprite would mirror its count text too.
void SoldierSprite::SetDirection(double dx) {
  const float sx = dx > 0 ? 1.0f : -1.0f;
  m_nodeSkeleton->setScaleX(sx);
  m_nodeEffect->setScaleX(sx);
  if (m_ndClip) m_ndClip->setScaleX(sx);
}

void SoldierSprite::SetPosition(const combat::Point& p, bool animate) {
  const engine::Vec2 to{static_cast<float>(p.x), static_cast<float>(p.y)};
  if (!animate) {
    setPosition(to);
    return;
  }
  runAction(engine::Sequence::create({engine::MoveTo::create(10.0f / 60, to), engine::CallFunc::create([this] {
                                        // The field is looked up when the move ends, not when it
                                        // starts, because the stack can be unbound during those
                                        // 10/60 s.
                                        auto* field = m_tSoldier ? dynamic_cast<combat::CombatField*>(m_tSoldier->field)
                                                                 : nullptr;
                                        if (field && field->m_sceneCombat) field->m_sceneCombat->ResortZOrder();
                                      })}));
}

// The bone's position is read once, so an effect stays where it started even if the bone moves on.
// Anchor 1 reads the bone anchor_effect_1.
core::Ref<engine::skeleton::SkeletonNode> SoldierSprite::makeEffect(const EffectId& effect, int anchor, bool loop) {
  core::Ref<engine::skeleton::SkeletonNode> node = skeletonAt("skeleton/effect/" + effectName(effect));
  if (!node) return nullptr;
  // A soldier without skeleton or without that bone takes the effect at
  // its origin.
  std::optional<engine::Vec2> at;
  if (m_skeletonAnima) at = m_skeletonAnima->boneWorldPosition("anchor_effect_" + std::to_string(anchor));
  node->setPosition(at.value_or(engine::Vec2{0, 0}));
  node->setTimeScale(static_cast<float>(m_nTimeScale));
  node->setEventListener([this](const engine::skeleton::TrackEntry&, const engine::skeleton::AnimationEvent& ev) {
    onSound("audio/sound/combat/effect/", ev);
  });
  if (loop)
    node->setAnimation(0, "Effect", true);
  else
    node->addAnimation(0, "Effect", false);
  m_nodeEffect->addChild(node);
  return node;
}

void SoldierSprite::PlayEffect(const EffectId& effect, int anchor) {
  core::Ref<engine::skeleton::SkeletonNode> node = makeEffect(effect, anchor, false);
  if (!node) return;
  // The listener is held by the node itself, so it captures a plain pointer; a counted one would
  // keep the node alive through its own listener. Removal waits 1/60 s, so the node is not taken
  // away inside its own callback.
  engine::skeleton::SkeletonNode* raw = node.get();
  node->setCompleteListener([raw](const engine::skeleton::TrackEntry&) {
    raw->runAction(engine::Sequence::create({engine::DelayTime::create(1.0f / 60), engine::RemoveSelf::create()}));
  });
}

// Buffs share one looping skeleton per effect, and buffList records which of them need it. If
// buffs 7 and 9 start effect 3, stopping 7 leaves {9} and the effect runs on; stopping 9 removes
// it. A buff that starts twice counts once, and the anchor of the first start holds for all.
void SoldierSprite::PlayLoopEffect(int effect, int anchor, double buffId) {
  LoopEffect& entry = m_tLoopEffect[effect];
  if (!entry.skeleton) entry.skeleton = makeEffect(EffectId(effect), anchor, true);
  entry.buffList.insert(buffId);
}

void SoldierSprite::StopLoopEffect(int effect, double buffId) {
  auto it = m_tLoopEffect.find(effect);
  if (it == m_tLoopEffect.end() || !it->second.skeleton || it->second.buffList.empty()) return;
  it->second.buffList.erase(buffId);
  if (!it->second.buffList.empty()) return;
  it->second.skeleton->removeFromParent();
  m_tLoopEffect.erase(it);
}

engine::skeleton::SkeletonNode* SoldierSprite::loopEffect(int effect) const {
  auto it = m_tLoopEffect.find(effect);
  return it == m_tLoopEffect.end() ? nullptr : it->second.skeleton.get();
}

std::set<double> SoldierSprite::loopBuffs(int effect) const {
  auto it = m_tLoopEffect.find(effect);
  return it == m_tLoopEffect.end() ? std::set<double>{} : it->second.buffList;
}

// The fade follows a fixed timetable: the icon fades out from 0 to 0.5 s, the skeleton fades in
// from 0.5 to 1 s, the appear effect starts at 0.3 s, and at 1 s the bar is shown and done is
// called (0.3 + 0.7). A change to one time has to be matched in the others.
void SoldierSprite::ShowSkeleton(bool fade, std::function<void()> done) {
  if (!fade) {
    m_nStatus = SKELETON;
    m_nodeIcon->setVisible(false);
    m_nodeSkeleton->setVisible(true);
    m_sprCostNode->setVisible(true);
    return;
  }
  if (m_nStatus == SKELETON) {
    if (done) runAction(engine::Sequence::create({engine::DelayTime::create(0), engine::CallFunc::create(done)}));
    return;
  }
  // Set at the start and not after the fade, so touches are refused at once and a second fading
  // call takes the short way above.
  m_nStatus = SKELETON;
  m_nodeIcon->setOpacity(255);
  m_nodeIcon->runAction(engine::Sequence::create({engine::FadeOut::create(0.5f), engine::Hide::create()}));
  m_nodeSkeleton->setOpacity(0);
  m_nodeSkeleton->setVisible(true);
  m_nodeSkeleton->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::FadeIn::create(0.5f)}));
  m_sprCostNode->runAction(engine::Sequence::create({engine::DelayTime::create(1), engine::Show::create()}));
  runAction(engine::Sequence::create({engine::DelayTime::create(0.3f), engine::CallFunc::create([this] {
                                        PlayEffect(EffectId(std::string("combatappear")), 1);
                                      }),
                                      engine::DelayTime::create(0.7f), engine::CallFunc::create([done] {
                                        if (done) done();
                                      })}));
}

void SoldierSprite::StartBlink() {
  // A second start keeps the one repetition StopBlink ends.
  if (m_nodeIcon->getActionByTag(kBlinkTag)) return;
  engine::Action* blink = m_nodeIcon->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::FadeTo::create(0.5f, 128), engine::DelayTime::create(0.2f),
                                engine::FadeTo::create(0.5f, 255), engine::DelayTime::create(0.2f)})));
  if (blink) blink->setTag(kBlinkTag);
}

void SoldierSprite::StopBlink() {
  m_nodeIcon->stopActionByTag(kBlinkTag);
  // The blink can be cut off at any opacity from 128 to 255, so the full value is put back.
  m_nodeIcon->setOpacity(255);
}

void SoldierSprite::setOpacity(double value) { engine::Node::setOpacity(core::clampWhole<std::uint8_t>(value, 0)); }

// Reaches the soldier's skeleton and each effect, but not the actions that run on the sprite or
// the icon, such as a move or a blink.
void SoldierSprite::Pause() {
  if (m_skeletonAnima) m_skeletonAnima->pause();
  for (const auto& child : m_nodeEffect->getChildren()) child->pause();
}

void SoldierSprite::Resume() {
  if (m_skeletonAnima) m_skeletonAnima->resume();
  for (const auto& child : m_nodeEffect->getChildren()) child->resume();
}

// Multiplies each running speed by new over old, which keeps the speed given to PlayAnimation:
// going from 1 to 2, an animation at 1.5 goes to 3. Later animations and effects start from the
// stored scale.
void SoldierSprite::SetTimeScale(double scale) {
  const double ratio = scale / (m_nTimeScale != 0 ? m_nTimeScale : 1);
  m_nTimeScale = scale;
  if (m_skeletonAnima) m_skeletonAnima->setTimeScale(static_cast<float>(m_skeletonAnima->getTimeScale() * ratio));
  // One-shot and looping effects all sit in the effect holder, each once.
  for (const auto& child : m_nodeEffect->getChildren())
    if (auto* fx = dynamic_cast<engine::skeleton::SkeletonNode*>(child.get()))
      fx->setTimeScale(static_cast<float>(fx->getTimeScale() * ratio));
}

void SoldierSprite::registerTouch() {
  auto listener = engine::TouchListener::create();
  // Touches are taken in the parent's space, the one the sprite's own position is given in, so
  // they can be matched to the map's hexes.
  const auto inParent = [this](const engine::Touch& t) {
    return getParent() ? getParent()->convertToNodeSpace(t.location) : t.location;
  };
  listener->onBegan = [this, inParent](const engine::Touch& t) { return TouchBegan(inParent(t)); };
  listener->onMoved = [this, inParent](const engine::Touch& t) { TouchMoved(inParent(t)); };
  listener->onEnded = [this](const engine::Touch&) { TouchEnded(); };
  engine::Director::instance().eventDispatcher().addListener(listener, this);
}

// A press counts only on an icon whose stack stands on a tile, and only inside that tile's hex;
// the outline of the picture plays no part.
bool SoldierSprite::TouchBegan(engine::Vec2 inParent) {
  armed_ = false;
  if (m_nStatus != ICON || !m_tSoldier || !m_tSoldier->tile) return false;
  auto* field = dynamic_cast<combat::CombatField*>(m_tSoldier->field);
  if (!field || !field->m_tMap) return false;
  const combat::Hex at = combat::HexLib::pixel_to_hex(field->m_tMap->m_Layout, combat::Point{inParent.x, inParent.y});
  const combat::Hex own = m_tSoldier->tile->m_tCoord;
  if (at.q != own.q || at.r != own.r || at.s != own.s) return false;
  armed_ = true;
  press_ = inParent;
  return true;
}

void SoldierSprite::TouchMoved(engine::Vec2 inParent) {
  const float dx = inParent.x - press_.x, dy = inParent.y - press_.y;
  // 25 is 5 squared, which spares a square root: a move of (3, 4) still counts as a tap, (4, 4)
  // does not. Moving back does not arm the press again.
  if (dx * dx + dy * dy > 25) armed_ = false;
}

void SoldierSprite::TouchEnded() {
  if (!armed_) return;
  armed_ = false;
  if (!m_tSoldier || !openTip) return;
  engine::Node* bg = m_nodeIcon->findChild("imgBg");
  const float half = bg ? bg->getContentSize().width / 2 : 0;
  // The tip opens at the icon's side edge, left for a defender and right otherwise; without imgBg
  // half is 0 and it opens at the sprite's origin.
  openTip(*m_tSoldier, convertToWorldSpace({m_tSoldier->isDefend() ? -half : half, 0}));
}

}  // namespace combatview
