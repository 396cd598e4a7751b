/*
 * Runs the unlock popup as a chain of timed stages. onCreate places the layout and fades the mask
 * in, afterMask starts both the delayed opening of the function and the effect, and effectDone
 * either asks for the next pass or fades the hand in. The touch area works only after that last
 * fade, when animaEnd_ is set. Callbacks test alive_ first, because actions and listeners can fire
 * after clean-up.
 */
#include "app/views/guide/uiguideopenfunc.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "core/table.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace guide {
UIGuideOpenFunc::~UIGuideOpenFunc() { *alive_ = false; }

void UIGuideOpenFunc::onCreate(core::Args args) {
  using app::nodebits::bound;
  funcId_ = core::arg(args, 0).numberOr(0);
  tmpl_ = core::arg(args, 1);
  const core::Value csb = stepField(tmpl_, "csb");
  custom_ = csb.isText() && !csb.asText().empty();
  if (custom_) createResourceNode(std::string(csb.asText()));
  // Needed for a custom layout too: the halo is centred with it at the end of the chain.
  rect_ = requireBox(tmpl_, "rect", kViewName);
  const engine::Size screen = screenSize();
  if (engine::Node* root = getResourceNode()) fitRoot(*root, screen);
  app::ViewUtil::BindComponent(*this);

  const Direction direction = directionOf(stepField(tmpl_, "direction"));
  if (!custom_) {
    // An unlock has no target node, so the hole is placed against the whole screen.
    const Hole hole = placeHole(wholeScreen(screen), requirePair(tmpl_, "acPot", kViewName), rect_,
                                requireBox(tmpl_, "touchArea", kViewName));
    applyHole(*this, hole, screen);
    if (engine::Node* mask = bound(*this, "maskNode")) mask->setVisible(true);
    // The hand image itself is placed: its container stays at the origin.
    const std::optional<HandPose> pose = handPose(direction, hole.hole);
    // No pose means no direction: effectDone then asks for a pass instead of showing the hand.
    skipHand_ = !pose;
    if (pose)
      if (engine::Node* hand = bound(*this, "imgHand")) {
        hand->setPosition(pose->position);
        hand->setRotation(pose->rotation);
        bob_ = pose->bob;
      }
  } else if (const std::optional<HandPose> pose = handPose(direction, Box{})) {
    // A custom layout keeps its own hand position, so the pose is taken from an empty box and only
    // its bob is used. skipHand_ stays false here.
    bob_ = pose->bob;
  }

  addHandler(engine::Node::Event::Cleanup, [this] {
    *alive_ = false;
    if (core::Ref<GuideMgr> guide = getApp().managerIfAny<GuideMgr>()) guide->OnGuideViewClose(this);
  });
  std::weak_ptr<bool> alive = alive_;
  auto live = [alive] { return !alive.expired() && *alive.lock(); };
  if (auto* area = dynamic_cast<engine::ui::Widget*>(bound(*this, "touchArea")))
    area->addTouchEventListener([this, live](engine::ui::Widget*, engine::ui::TouchEventType type) {
      // Touches before the hand has faded in are ignored, so the hole keeps swallowing them until
      // then.
      if (!live() || type != engine::ui::TouchEventType::Began || !animaEnd_) return;
      released_ = true;
      if (auto* hole = dynamic_cast<engine::ui::Widget*>(app::nodebits::bound(*this, "imgTarget")))
        hole->setSwallowTouches(false);
    });
  if (auto* hole = dynamic_cast<engine::ui::Widget*>(bound(*this, "imgTarget"))) {
    hole->setTouchEnabled(true);
    hole->setSwallowTouches(true);
  }

  // Hidden until effectDone fades it in.
  if (engine::Node* hand = bound(*this, "imgHand")) hand->setOpacity(0);
  if (engine::Node* mask = bound(*this, "maskNode")) {
    mask->setOpacity(0);
    mask->runAction(
        engine::Sequence::create({engine::FadeIn::create(kFadeSeconds), engine::CallFunc::create([this, live] {
                                    if (live()) afterMask();
                                  })}));
  } else {
    // Without a mask the same 0.1 s passes, so the later stages keep their timing.
    runAction(engine::Sequence::create({engine::DelayTime::create(kFadeSeconds), engine::CallFunc::create([this, live] {
                                          if (live()) afterMask();
                                        })}));
  }

  if (engine::Node* scene = engine::Director::instance().getRunningScene())
    scene->addChild(core::Ref<engine::Node>(this), kZOrder);
}

void UIGuideOpenFunc::afterMask() {
  using app::nodebits::bound;
  std::weak_ptr<bool> alive = alive_;
  auto live = [alive] { return !alive.expired() && *alive.lock(); };
  // Counted from the end of the mask's fade: 6/60 + 25/60 gives 31/60 s after the start. It runs
  // on the view and not on the effect, so the function opens even when the effect cannot be made.
  runAction(engine::Sequence::create({engine::DelayTime::create(kOpenDelay), engine::CallFunc::create([this, live] {
                                        if (!live()) return;
                                        if (core::Ref<GuideMgr> guide = getApp().managerIfAny<GuideMgr>())
                                          guide->SetFuncOpen(funcId_);
                                      })}));
  engine::Node* root = getResourceNode();
  engine::Node* hole = bound(*this, "imgTarget");
  core::Ref<engine::skeleton::SkeletonNode> effect =
      root ? app::ViewUtil::SetSimpleSkeleton(root, kEffectPath) : core::Ref<engine::skeleton::SkeletonNode>();
  // With no root or no skeleton there is no completion to wait for, so the chain moves on at once.
  if (!effect) {
    effectDone();
    return;
  }
  if (hole) {
    const engine::Vec2 p = hole->getPosition();
    const engine::Size s = hole->getContentSize();
    // Centre of the hole from its corner: position (-30, 10) and size 60 x 40 give (0, 30).
    effect->setPosition(p.x + s.width / 2, p.y + s.height / 2);
  }
  effect->setCompleteListener([this, live](const engine::skeleton::TrackEntry&) {
    if (live()) effectDone();
  });
  // Played once, not looped; its completion leads to effectDone.
  effect->setAnimation(0, kEffectName, false);
}

void UIGuideOpenFunc::effectDone() {
  using app::nodebits::bound;
  // effectDone is public and also called from the listener, so only the first call counts.
  if (effectOver_) return;
  effectOver_ = true;
  if (skipHand_) {
    if (core::Ref<GuideMgr> guide = getApp().managerIfAny<GuideMgr>()) guide->Trigger();
    return;
  }
  engine::Node* hand = bound(*this, "imgHand");
  if (!hand) return;
  std::weak_ptr<bool> alive = alive_;
  hand->runAction(
      engine::Sequence::create({engine::FadeIn::create(kFadeSeconds), engine::CallFunc::create([this, hand, alive] {
                                  if (alive.expired() || !*alive.lock()) return;
                                  // From here the touch area answers. The bob starts only now,
                                  // from where the hand stands.
                                  animaEnd_ = true;
                                  startBob(*hand, bob_);
                                  // The halo is a child of the hole, so its point is in the hole's
                                  // own frame: an 80 x 40 rect gives (40, 20).
                                  if (engine::Node* hole = app::nodebits::bound(*this, "imgTarget"))
                                    addHalo(*hole, engine::Vec2(rect_.w / 2, rect_.h / 2));
                                })}));
}

void registerUIGuideOpenFunc() { app::registerView<UIGuideOpenFunc>(UIGuideOpenFunc::kViewName); }

}  // namespace guide
