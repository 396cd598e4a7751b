#pragma once
// The figure of one soldier stack: a head icon while the player deploys,
// then the soldier skeleton with its bar and the effects buffs and skills
// play on it. The battle model drives it through the stack sink; it never
// acts on the model.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "app/models/combat/field/fieldview.hpp"
#include "app/views/combat/costsprite.hpp"
#include "engine/node.hpp"
#include "engine/skeleton/skeleton_node.hpp"

namespace combatview {

// An effect is a number from skill and buff records or one of the names
// "combatappear" and "buffappear".
using EffectId = std::variant<int, std::string>;

class SoldierSprite : public engine::Node, public combat::SoldierSpriteView {
 public:
  enum STATUS { ICON = 1, SKELETON = 2 };
  static constexpr int kBlinkTag = 123;
  static constexpr const char* kLayout = "ui/combat/soldiersprite";
  static constexpr const char* kLayoutRight = "ui/combat/soldiersprite_right";

  static core::Ref<SoldierSprite> create(double resId, bool isDefence = false);
  std::string_view typeName() const override { return "SoldierSprite"; }
  ~SoldierSprite() override;

  // The stack sink.
  void Reset() override;
  void PlayAnimation(const std::string& name, bool loop, double speed) override;
  void SetDirection(double dx) override;
  void SetPosition(const combat::Point& p, bool animate) override;
  void PlayEffect(int effect, int anchor) override { PlayEffect(EffectId(effect), anchor); }
  void PlayLoopEffect(int effect, int anchor, double buffId) override;
  void StopLoopEffect(int effect, double buffId) override;
  void ShowSkeleton(bool fade) override { ShowSkeleton(fade, nullptr); }
  void setOpacity(double value) override;
  void Pause() override;
  void Resume() override;
  void SetTimeScale(double scale) override;

  void PlayEffect(const EffectId& effect, int anchor);
  void ShowSkeleton(bool fade, std::function<void()> done);
  // The head icon's level labels, by the soldier model's level tag.
  void SetSoldierLevelTag();
  void StartBlink();
  void StopBlink();
  // The tap during deployment opens the stack's tooltip beside the icon.
  void registerTouch();
  // Sounds go through here (the music utility in the game).
  std::function<void(const std::string& path)> playSound;
  // Asked on a tap with the stack and the point beside the icon.
  std::function<void(combat::CombatSoldier&, engine::Vec2)> openTip;

  double resId = 0;
  int m_nStatus = ICON;
  double m_nTimeScale = 1;
  CostSprite* bar() const { return m_sprCostNode.get(); }
  engine::Node* icon() const { return m_nodeIcon.get(); }
  engine::Node* skeletonHolder() const { return m_nodeSkeleton.get(); }
  engine::Node* effectHolder() const { return m_nodeEffect.get(); }
  engine::skeleton::SkeletonNode* skeleton() const { return m_skeletonAnima.get(); }
  engine::skeleton::SkeletonNode* loopEffect(int effect) const;
  std::set<double> loopBuffs(int effect) const;
  // The tap, in the sprite's parent space: taken on the unit's own tile
  // while the head icon shows; a move past 5 points drops it.
  bool TouchBegan(engine::Vec2 inParent);
  void TouchMoved(engine::Vec2 inParent);
  void TouchEnded();

 private:
  SoldierSprite() = default;
  void build(bool isDefence);
  void placeStars(int stars);
  void Unbind();
  core::Ref<engine::skeleton::SkeletonNode> makeEffect(const EffectId& effect, int anchor, bool loop);
  void onSound(const std::string& folder, const engine::skeleton::AnimationEvent& ev);

  struct LoopEffect {
    core::Ref<engine::skeleton::SkeletonNode> skeleton;
    std::set<double> buffList;
  };
  core::Ref<engine::Node> m_nodeIcon, m_ndClip, m_nodeSkeleton, m_nodeEffect;
  core::Ref<engine::skeleton::SkeletonNode> m_skeletonAnima;
  core::Ref<CostSprite> m_sprCostNode;
  std::map<int, LoopEffect> m_tLoopEffect;
  std::optional<HandlerId> detachListener_;
  std::string countTemplate_;
  bool armed_ = false;
  engine::Vec2 press_;
};

}  // namespace combatview
