/*
 * Keeps a stack's bar in step with its unit and floats numbers and texts above it. Creation loads
 * the layout, then binds the bar to one owner and schedules Update, which compares the unit's
 * count and health with what is shown. One of the two health bars jumps to the new value while the
 * other slides after it. AddCost and PlayString only queue closures, and Update starts one of them
 * a frame; PlayHPChange and PlayCost draw at once. Everything that floats ends in floatMotion,
 * which also removes it.
 */
#include "app/views/combat/costsprite.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/models/combat/combatenum.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/views/combat/soldiersprite.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/layout/layout.hpp"

namespace combatview {

namespace {

constexpr std::uint8_t kFloatStartOpacity = 51;  // a fifth of full

// Gives null for a missing panel, a missing child or a child of another type; Update then leaves
// the bar alone.
engine::ui::LoadingBar* barIn(engine::Node* panel, std::string_view name) {
  return panel ? dynamic_cast<engine::ui::LoadingBar*>(panel->findChild(name)) : nullptr;
}

}  // namespace

// build must come first, because initWithParent works on the panels that build looks up. With a
// null owner the bar is still returned, but unbound and without updates.
core::Ref<CostSprite> CostSprite::create(SoldierSprite* owner) {
  core::Ref<CostSprite> bar(new CostSprite());
  bar->build();
  bar->initWithParent(owner);
  return bar;
}

void CostSprite::build() {
  resourceNode_ = engine::layout::Layout::createNode(kLayout);
  // An empty node stands in for a layout that did not load, so the lookups below have something to
  // search and simply find nothing.
  if (!resourceNode_) resourceNode_ = engine::Node::create();
  addChild(resourceNode_);
  lyAtk_ = resourceNode_->findChild("lyAtk");
  lyDef_ = resourceNode_->findChild("lyDef");
  lyStar_ = resourceNode_->findChild("lyStar");
  ndStar_ = lyStar_ ? lyStar_->findChild("ndStar") : nullptr;
  panelText_ = resourceNode_->findChild("panel_text");
  panelCost_ = resourceNode_->findChild("panel_cost");
  if (!lyAtk_ || !lyDef_ || !panelText_ || !panelCost_)
    core::printError("%s", "ui/costbar: lyAtk, lyDef, panel_text or panel_cost missing");
}

void CostSprite::initWithParent(SoldierSprite* owner) {
  // The owner doubles as the bound mark: a second call would add another count label and raise the
  // text panel again.
  if (owner_ || !owner || !owner->m_tSoldier) return;
  owner_ = owner;
  const combat::CombatSoldier& unit = *owner->m_tSoldier;
  const bool defending = unit.isDefend();
  if (lyAtk_) lyAtk_->setVisible(!defending);
  if (lyDef_) lyDef_->setVisible(defending);
  panel_ = defending ? lyDef_ : lyAtk_;
  front_ = barIn(panel_, "progress_hp");
  back_ = barIn(panel_, "progress_hp2");
  for (engine::ui::LoadingBar* b : {front_, back_})
    if (b) b->setPercent(100);
  moving_ = front_;
  standing_ = back_;

  shownCount_ = unit.count;
  // The count may carry a fraction; 12.7 is shown as 12.
  labelHp_ = engine::text::Label::createWithSystemFont(core::formatNumber(std::floor(shownCount_)), "Helvetica", 20);
  labelHp_->enableOutline({0, 0, 0}, 2);
  if (panelText_) panelText_->addChild(labelHp_);
  placeStars(core::clampWhole(combat::records::number(unit.info, "star"), 0));
  scheduleUpdate([this](float dt) { Update(dt); });
}

// Shows the first stars pictures, hides the rest and centres the shown ones. With pictures at x
// 10, 30 and 50 and two stars, first is 10 and last is 30, so at scale 1 the row moves to -20 and
// its middle lies at 0.
void CostSprite::placeStars(int stars) {
  if (!lyStar_) return;
  if (stars <= 0) {
    lyStar_->setVisible(false);
    return;
  }
  std::optional<float> first, last;
  // The pictures are numbered from 1 and the first gap ends the loop; a star count above the
  // number of pictures just shows them all.
  for (int i = 1; ndStar_; ++i) {
    engine::Node* star = ndStar_->findChild("imgStar_" + std::to_string(i));
    if (!star) break;
    star->setVisible(i <= stars);
    if (i == 1) first = star->getPosition().x;
    if (i <= stars) last = star->getPosition().x;
  }
  if (first && last)
    ndStar_->setPosition(-((*last - *first) / 2 + *first) * ndStar_->getScaleX(), ndStar_->getPosition().y);
  lyStar_->setVisible(true);
  // The text makes room for the star row. This adds to the present position, so it may run only
  // once per bar.
  if (panelText_)
    panelText_->setPosition(panelText_->getPosition().x,
                            panelText_->getPosition().y + lyStar_->getContentSize().height);
}

// Reads the unit, picks which bar slides, moves it one step and starts at most one queued text.
// The position is carried over in percent, so a slide goes on smoothly when the other bar takes
// over.
void CostSprite::Update(double) {
  combat::CombatSoldier* unit = owner_ ? owner_->m_tSoldier : nullptr;
  // Without a unit or one of the bars nothing below runs, and queued texts keep waiting.
  if (!unit || !front_ || !back_) return;
  const double health = unit->hp, count = unit->count;
  const double maxHealth =
      unit->attributes.isTable() ? combat::records::attr(unit->attributes, combat::CombatEnum::ATTR_TYPE::HP) : 0;
  // Without a maximum health the bar shows empty and never slides.
  const double target = maxHealth > 0 ? std::ceil(health * 100 / maxHealth) : 0;
  double current = moving_->getPercent();
  if (shownCount_ == count) {
    // With the count unchanged, current is turned back into health: 50 percent of 200 is 100, so a
    // health of 120 means healing. The front bar then climbs towards the back one, which is
    // already at the target. Otherwise the front bar drops at once and the back one trails down.
    if (current * maxHealth / 100 < health) {
      moving_ = front_;
      standing_ = back_;
    } else {
      moving_ = back_;
      standing_ = front_;
    }
  } else {
    // A changed count means another front soldier, so the slide starts from an end. When 10 become
    // 9 and the new one has 60 percent, the front bar shows 60 at once and the back one slides
    // from 100; a regained soldier fills up from 0.
    const bool regained = shownCount_ < count;
    shownCount_ = count;
    labelHp_->setString(core::formatNumber(std::floor(count)));
    current = regained ? 0 : 100;
    moving_ = regained ? front_ : back_;
    standing_ = regained ? back_ : front_;
  }
  if (maxHealth <= 0) current = target;
  standing_->setPercent(static_cast<float>(target));
  moving_->setPercent(static_cast<float>(current));
  if (current != target) {
    // The step is fixed when a slide begins, for about 30 frames, and rounded away from zero so it
    // is at least 1. From 100 to 40 it is -2; from 100 to 95 it is -1 and the slide takes 5
    // frames.
    if (m_nHPSpeed == 0)
      m_nHPSpeed = target > current ? std::ceil((target - current) / 30) : std::floor((target - current) / 30);
    // Stops at the target, since the rounded step could pass it.
    const double next =
        m_nHPSpeed > 0 ? std::min(current + m_nHPSpeed, target) : std::max(current + m_nHPSpeed, target);
    moving_->setPercent(static_cast<float>(next));
    // The panel goes once no soldier is left and the sliding bar has run empty, so the last loss
    // is still seen.
    if (panel_) panel_->setVisible(!(count == 0 && next == 0));
  } else {
    // Zero marks that no slide is running; the next one then works out its own step.
    m_nHPSpeed = 0;
  }
  // One start per frame keeps texts queued together from beginning at the same moment. The closure
  // leaves the queue before it runs, so it may queue another.
  if (!m_AnimaQueue.empty()) {
    std::function<void()> start = std::move(m_AnimaQueue.front());
    m_AnimaQueue.pop_front();
    start();
  }
}

void CostSprite::AddCost(bool critical, bool isCount, double value) {
  m_AnimaQueue.push_back([this, critical, isCount, value] { PlayHPChange(critical, isCount, value); });
}

void CostSprite::PlayString(const std::string& text) {
  m_AnimaQueue.push_back([this, text] {
    auto label = engine::text::Label::createWithSystemFont(text, app::Localization::GetUserFont(), 24);
    label->setTextColor({255, 0, 0});
    label->enableOutline({255, 255, 255}, 2);
    floatMotion(*label);
  });
}

// The node is made only when its turn comes; an empty maker or a null node uses up the turn and
// shows nothing.
void CostSprite::PlayString(std::function<core::Ref<engine::Node>()> make) {
  m_AnimaQueue.push_back([this, make = std::move(make)] {
    if (core::Ref<engine::Node> node = make ? make() : nullptr) floatMotion(*node);
  });
}

void CostSprite::PlayString(core::Ref<engine::Node> node) {
  m_AnimaQueue.push_back([this, node] {
    if (node) floatMotion(*node);
  });
}

// A loss that is critical ignores isCount, and a gain ignores critical. Fractions are cut towards
// zero: -120.6 critical gives "-120", a count change of -3 gives "*-3", and one of 2 gives "#2".
std::optional<CostSprite::NumberLook> CostSprite::numberLook(bool critical, bool isCount, double value) {
  if (value == 0) return std::nullopt;
  const std::string number = core::formatNumber(std::trunc(value));
  if (value < 0) {
    if (critical) return NumberLook{number, "font/combat_crit_dmg.fnt", 1.2f};
    if (isCount) return NumberLook{"*" + number, "font/combat_norm_die.fnt", 1};
    return NumberLook{number, "font/combat_norm_dmg.fnt", 1};
  }
  return NumberLook{isCount ? "#" + number : number, "font/combat_norm_heal.fnt", 1};
}

// Each number gets its own holder. Earlier numbers are pushed up by moving their holders, while
// the label inside runs its own float, so the two motions add up instead of fighting over one
// position.
void CostSprite::PlayHPChange(bool critical, bool isCount, double value) {
  const std::optional<NumberLook> look = numberLook(critical, isCount, value);
  if (!look || !panelCost_) return;
  const auto push = [](const core::Ref<engine::Node>& holder, float y) {
    if (!holder) return;
    // A push still under way is stopped first, or two moves would pull the holder to different
    // heights.
    holder->stopActionByTag(kPushTag);
    engine::Action* move = holder->runAction(engine::MoveTo::create(0.1f, {0, y}));
    if (move) move->setTag(kPushTag);
  };
  push(newest_, 15);
  push(older_, 30);
  core::Ref<engine::Node> holder = engine::Node::create();
  panelCost_->addChild(holder);
  // The label's motion takes 0.97 seconds, so the holder outlasts it and then removes itself.
  // newest_ and older_ keep references, so a later push still meets a live node.
  holder->runAction(engine::Sequence::create({engine::DelayTime::create(1), engine::RemoveSelf::create()}));
  older_ = newest_;
  newest_ = holder;
  auto label = engine::text::Label::createWithBMFont(look->font, look->text);
  label->setScale(look->scale);
  holder->addChild(label);
  floatMotion(*label);
}

// The list is read from index 1. A value that is no number counts as 0, which shows nothing.
void CostSprite::PlayCost(const core::Value& change) {
  if (!change.isTable()) return;
  const core::Table& t = change.asTable();
  PlayHPChange(t.get(1).truthy(), t.get(2).truthy(), t.get(3).numberOr(0));
}

// A node without a parent goes into the cost panel, while a number's label stays in its holder.
// Moving and fading both last 0.97 seconds (0.13 + 0.17 + 0.67 and 0.13 + 0.34 + 0.5), so the node
// is removed just as it has faded out.
void CostSprite::floatMotion(engine::Node& node) {
  if (!node.getParent() && panelCost_) panelCost_->addChild(core::Ref<engine::Node>(&node));
  node.setPosition(0, 0);
  node.setOpacity(kFloatStartOpacity);
  node.runAction(engine::Spawn::create({
      engine::Sequence::create({engine::MoveTo::create(0.13f, {0, 15}), engine::DelayTime::create(0.17f),
                                engine::MoveTo::create(0.67f, {0, 30}), engine::RemoveSelf::create()}),
      engine::Sequence::create(
          {engine::FadeTo::create(0.13f, 255), engine::DelayTime::create(0.34f), engine::FadeTo::create(0.5f, 0)}),
  }));
}

// Takes over the unit's count without a slide: as the shown count now matches, the next Update
// sees only a health difference and slides from 100 to the true value.
void CostSprite::Reset() {
  if (owner_ && owner_->m_tSoldier) {
    shownCount_ = owner_->m_tSoldier->count;
    if (labelHp_) labelHp_->setString(core::formatNumber(std::floor(shownCount_)));
  }
  for (engine::ui::LoadingBar* b : {front_, back_})
    if (b) b->setPercent(100);
  if (owner_ && owner_->m_nStatus == SoldierSprite::SKELETON) setVisible(true);
}

}  // namespace combatview
