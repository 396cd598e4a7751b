// What the battle model drives on the HUD while a round runs.

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "core/callable.hpp"
#include "engine/action.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatview {

namespace rec = combat::records;
using engine::Node;

namespace {

core::Ref<engine::Action> seq(std::vector<engine::ActionRef> actions) { return engine::Sequence::create(actions); }

// Wraps a plain function as the callable that SetSkeletonAnima takes; arguments are ignored and
// the result is nil.
core::Ref<core::Callable> fn(std::function<void()> f) {
  return core::make<core::NativeFunction>([f = std::move(f)](core::Args) {
    f();
    return core::Value();
  });
}

// A number result counts itself, any other true result 1.
double matchOf(const core::Value& result) {
  if (result.isNumber()) return result.asNumber();
  // Nil and false count 0, so match results of 2, true and nil from three stacks add up to 3.
  if (result.isNil() || (result.isBool() && !result.asBool())) return 0;
  return 1;
}

}  // namespace

// Each text sits in its own holder under the anchor. A new text pushes the older holders up by 25
// while the label moves on its own inside its holder, so the two movements don't disturb each
// other. A holder starts at 0, stands at 125 after five pushes and goes at the sixth, when it
// would reach 150.
void UICombat::FloatMsg(const std::string& text, Node* anchor) {
  if (!anchor) return;
  // The children are copied first, because removeFromParent below changes the list that would
  // otherwise be walked. Every child of the anchor is treated as a holder, so a node put there for
  // another purpose would be pushed up and removed too.
  std::vector<Node*> holders;
  for (const auto& child : anchor->getChildren()) holders.push_back(child.get());
  for (Node* h : holders) {
    const float y = h->getPosition().y + kFloatStep;
    if (y >= kFloatGone) {
      h->removeFromParent();
    } else {
      h->setPosition({h->getPosition().x, y});
    }
  }
  core::Ref<Node> holder = Node::create();
  anchor->addChild(holder);
  core::Ref<engine::ui::Text> label = engine::ui::Text::create(text, app::Localization::GetUserFont(), 24);
  label->setTextColor({255, 0, 0, 255});
  label->enableOutline({255, 255, 255, 255}, 2);
  label->setOpacity(255 / 5);
  holder->addChild(label);
  // The move and the fade run side by side and both take 0.97 seconds (0.13 + 0.17 + 0.67 and 0.13
  // + 0.34 + 0.5), so the label is fully faded when it removes itself. Its empty holder stays
  // until later texts push it out.
  label->runAction(seq({engine::MoveTo::create(0.13f, {0, 15}), engine::DelayTime::create(0.17f),
                        engine::MoveTo::create(0.67f, {0, 30}), engine::RemoveSelf::create()}));
  label->runAction(
      seq({engine::FadeTo::create(0.13f, 255), engine::DelayTime::create(0.34f), engine::FadeTo::create(0.5f, 0)}));
}

void UICombat::FloatHeroMsg(const std::string& text, bool isDefend) {
  FloatMsg(text, bound(isDefend ? "ndDefHeroMsg" : "ndAtkHeroMsg"));
}

void UICombat::FloatWeaponMsg(const std::string& text, bool isDefend, int pos) {
  if (Node* msg = boundIn(weaponNode(isDefend, pos), "ndMsg")) FloatMsg(text, msg);
}

// A slot that was never filled reads as not active.
bool UICombat::slotActive(bool isDefend, int slot) const {
  auto it = active_.find({isDefend, slot});
  return it != active_.end() && it->second;
}

// The entry brings no click of its own, so a tap on its icon opens the skill tooltip.
void UICombat::PushCombatEffect(const combat::CombatEffectEntry& entry, bool isDefend) {
  PushCombatEffect(SkillInfo{entry.tmpl, entry.level, entry.speType, {}}, isDefend);
}

// Ordinary effects take slots 1 to 8 and special ones slots from 9 on, each with its own count per
// side. With two ordinary effects shown the next goes to slot 3, while the first special one goes
// to slot 9 whatever the ordinary count is.
void UICombat::PushCombatEffect(const SkillInfo& info, bool isDefend) {
  Node* panel = panelOf(isDefend);
  const int k = isDefend ? 1 : 0;
  const bool special = info.speType > 0;
  const int number = special ? speEffectCount_[k] + kSpecialSlot : effectCount_[k] + 1;
  // The ordinary row ends where the special one starts.
  Node* slot = (!special && number >= kSpecialSlot) ? nullptr : boundIn(panel, "lyEffect", number);
  // Leaving before the count goes up keeps it equal to the filled slots; an effect without a slot
  // is dropped.
  if (!slot) return;
  (special ? speEffectCount_[k] : effectCount_[k]) += 1;
  slot->setVisible(true);
  Node* icon = boundIn(slot, "ndIcon");
  app::PortraitUtil::SetIcon(icon, core::Value("skill/" + core::toDisplayText(rec::field(info.tmpl, "icon"))));
  if (Node* q = boundIn(slot, "imgQuality")) app::QualityUtil::SetQuality(*q, rec::number(info.tmpl, "quality"));

  bool active = false;
  const core::Value match = rec::field(info.tmpl, "soldierMatch");
  const core::Value most = rec::field(info.tmpl, "soldierMatchMax");
  std::shared_ptr<combat::CombatField> f = field();
  // An effect is active when enough of the side's soldier stacks match: with a limit of 2, results
  // of true, nil and 1 make 2 and light it. The limit may be a plain value or a function of the
  // effect's level.
  if (match.isCallable() && !most.isNil() && f) {
    double count = 0;
    if (combat::CombatTeam* team = f->GetTeam(isDefend))
      for (const auto& stack : team->m_tSoldiers)
        if (stack)
          count += matchOf(match.asCallable().invoke(stack->tmpl, rec::field(stack->info, "level"),
                                                     rec::field(stack->info, "star")));
    const double limit = most.isCallable() ? most.asCallable().invoke(info.level).numberOr(0) : most.numberOr(0);
    active = count >= limit;
  }
  // Written when false as well, so a true left by an earlier effect in the same slot doesn't stay.
  active_[{isDefend, number}] = active;

  // Copies for the tap, which comes after this call, when the info reference may no longer be
  // valid.
  const core::Value tmpl = info.tmpl;
  const double level = info.level;
  std::function<void()> click = info.clickFunc;
  onTap(slot, [this, click, tmpl, level, active, slot] {
    if (click) {
      click();
      return;
    }
    // The point is worked out at the tap, so it fits where the slot is then: the middle of its
    // lower edge.
    openSkillHint(tmpl, slot->convertToWorldSpace({slot->getContentSize().width / 2, 0}), level, active);
  });

  // A fade still running from an earlier effect in this slot would go on changing the opacity set
  // here.
  slot->stopAllActions();
  slot->setOpacity(0);
  slot->runAction(engine::FadeTo::create(0.01f, 255));
  core::Ref<core::Callable> after;
  if (active)
    after = fn(
        [icon] { app::PortraitUtil::SetSkeletonAnima(icon, std::string("skeleton/ui/combatbuffactive"), "Effect"); });
  else
    after = fn([] {});
  app::PortraitUtil::SetSkeletonAnima(icon, std::string("skeleton/effect/buffblink"), "Effect", after);
}

void UICombat::openSkillHint(const core::Value& tmpl, engine::Vec2 at, std::optional<double> level, bool active) {
  // The hint reads its arguments by position, so a missing level is passed as nil to keep the
  // active flag third.
  const core::Value args[] = {tmpl, level ? core::Value(*level) : core::Value(), core::Value(active)};
  core::Ref<app::ViewBase> hint = getApp().createView(kHintSkill, core::Args(args, 3));
  auto* h = dynamic_cast<app::HintBase*>(hint.get());
  if (!h) return;
  h->ShowHint(at, app::HintBase::DOWN);
}

// Animates the hero of the side's current fighting team, then returns to idle. The path is
// captured with the node, so the idle that follows uses the same skeleton even if the army's team
// has changed meanwhile.
void UICombat::PlayHeroSkeleton(bool isDefend, const std::string& animation) {
  std::shared_ptr<combat::CombatField> f = field();
  combat::CombatArmy* a = f ? army(*f, isDefend) : nullptr;
  std::shared_ptr<combat::CombatTeam> team = a ? a->GetCombatTeam() : nullptr;
  Node* model = heroModel(isDefend);
  Node* hero = model ? model->getChildByName("heroNode") : nullptr;
  if (!team || !hero) return;
  const std::string path = heroPath(*team);
  app::PortraitUtil::SetSkeletonAnima(hero, path, animation,
                                      fn([hero, path] { app::PortraitUtil::SetSkeletonAnima(hero, path, "idle"); }));
}

void UICombat::PlayWeaponSkeleton(bool isDefend, int pos, const std::string& animation) {
  std::shared_ptr<combat::CombatField> f = field();
  combat::CombatArmy* a = f ? army(*f, isDefend) : nullptr;
  std::shared_ptr<combat::CombatTeam> team = a ? a->GetCombatTeam() : nullptr;
  Node* icon = boundIn(weaponNode(isDefend, pos), "ndIcon");
  const core::Value weapon = team ? weaponAt(*team, pos) : core::Value();
  // An empty weapon position has no skeleton path, so nothing is played.
  if (!icon || weapon.isNil()) return;
  const std::string path = weaponPath(weapon);
  app::PortraitUtil::SetSkeletonAnima(icon, path, animation,
                                      fn([icon, path] { app::PortraitUtil::SetSkeletonAnima(icon, path, "idle"); }));
}

void UICombat::playSkillUse(int effect, Node* host, engine::Vec2 at) {
  if (!host) return;
  // An effect of 0 or less falls back to the default: 0 loads from skeleton/effect/100, 7 from
  // skeleton/effect/7.
  const std::string folder = "skeleton/effect/" + std::to_string(effect <= 0 ? kDefaultEffect : effect);
  auto made = engine::skeleton::SkeletonNode::createFromFiles(folder + "/skeleton.json", folder + "/skeleton.atlas");
  if (!made.node) return;
  core::Ref<engine::skeleton::SkeletonNode> sk = made.node;
  sk->setPosition(at);
  sk->addAnimation(0, "Effect", false);
  host->addChild(sk);
  engine::skeleton::SkeletonNode* raw = sk.get();
  // The removal runs on the HUD, a frame after the animation's end.
  sk->setCompleteListener([this, raw](const engine::skeleton::TrackEntry&) {
    // The reference keeps the skeleton alive until the delayed removal has run, even if its host
    // drops it first. Removing it right here would take the node away while its own animation
    // update is still calling this listener.
    core::Ref<Node> keep(raw);
    runAction(
        seq({engine::DelayTime::create(1.0f / 60), engine::CallFunc::create([keep] { keep->removeFromParent(); })}));
  });
}

// The effect plays on the skill's node in the panel while the hero model does its attack; neither
// waits for the other.
void UICombat::PlayHeroSkillUseEffect(int effect, bool isDefend, int index) {
  playSkillUse(effect, boundIn(panelOf(isDefend), "nodeSkill", index), {0, 0});
  PlayHeroSkeleton(isDefend, "attack");
}

void UICombat::PlayWeaponSkillUseEffect(int effect, const std::string& hitAnimation, bool isDefend, int pos) {
  playSkillUse(effect, weaponNode(isDefend, pos), {0, 0});
  PlayWeaponSkeleton(isDefend, pos, hitAnimation);
}

// The skill index isn't used: a side's hero skills all start from one point, (30, 60) in the model
// node's space, turned into world coordinates. Without a model there is no point, and the caller
// has to handle that.
std::optional<engine::Vec2> UICombat::GetHeroSkillInitPos(bool isDefend, int) {
  Node* model = heroModel(isDefend);
  if (!model) return std::nullopt;
  return model->convertToWorldSpace(kHeroLaunch);
}

// Here each position has its own start, the origin of its weapon node.
std::optional<engine::Vec2> UICombat::GetWeaponSkillInitPos(bool isDefend, int pos) {
  Node* w = weaponNode(isDefend, pos);
  if (!w) return std::nullopt;
  return w->convertToWorldSpace({0, 0});
}

}  // namespace combatview
