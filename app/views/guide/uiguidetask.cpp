/*
 * Shows a tutorial step and keeps it over its target. onCreate checks the record, places the
 * layout through place and starts the hand; follow then compares the target's box with lastBox_
 * each frame and places again when it has moved. Touches and data changes lead to checkIsChange,
 * which leaves it to the manager to replace the step. onCleanup ends the timers, reports the step
 * and tells the manager, in that order.
 */
#include "app/views/guide/uiguidetask.hpp"

#include <cmath>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "core/table.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace guide {
namespace {

engine::Scheduler& scheduler() { return engine::Director::instance().scheduler(); }

}  // namespace

UIGuideTask::~UIGuideTask() { *alive_ = false; }

void UIGuideTask::onCreate(core::Args args) {
  tmpl_ = core::arg(args, 0);
  if (const core::Value& t = core::arg(args, 1); t.isHost())
    if (auto* node = dynamic_cast<engine::Node*>(&t.asHost())) target_ = core::Ref<engine::Node>(node);
  const core::Value csb = stepField(tmpl_, "csb");
  custom_ = csb.isText() && !csb.asText().empty();
  if (custom_) createResourceNode(std::string(csb.asText()));
  // Content without these cannot be shown: the record is refused here.
  if (!custom_) {
    requirePair(tmpl_, "acPot", kViewName);
    requireBox(tmpl_, "rect", kViewName);
  }
  const Box touch = requireBox(tmpl_, "touchArea", kViewName);

  const engine::Size screen = screenSize();
  if (engine::Node* root = getResourceNode()) fitRoot(*root, screen);
  app::ViewUtil::BindComponent(*this);
  reference_ = wholeScreen(screen);
  if (target_) {
    // Kept in screen coordinates as the baseline follow measures against; reference_ holds the
    // same box converted to the centre frame.
    lastBox_ = target_->getCascadeBoundingBox();
    reference_ = referenceFrom(lastBox_, screen, reference_);
  }
  place();

  addHandler(engine::Node::Event::Cleanup, [this] { onCleanup(); });
  std::weak_ptr<bool> alive = alive_;
  auto live = [alive] { return !alive.expired() && *alive.lock(); };

  // The hand fades in, then bobs towards the hole; the halo sits on the
  // touch area; from then on a touch there opens the hole.
  if (engine::Node* hand = app::nodebits::bound(*this, "imgHand")) {
    hand->setOpacity(0);
    hand->runAction(engine::Sequence::create(
        {engine::FadeIn::create(kFadeSeconds), engine::CallFunc::create([this, hand, touch, live] {
           if (!live()) return;
           // The offset is the same for every direction, because place puts the direction's
           // rotation on ndHand and not on this node. Placing again therefore leaves the running
           // bob alone.
           startBob(*hand, engine::Vec2(0, -kBobDistance));
           if (engine::Node* area = app::nodebits::bound(*this, "touchArea"))
             addHalo(*area, engine::Vec2(touch.w / 2, touch.h / 2));
           animaEnd_ = true;
         })}));
  }
  if (auto* area = dynamic_cast<engine::ui::Widget*>(app::nodebits::bound(*this, "touchArea")))
    area->addTouchEventListener([this, live](engine::ui::Widget*, engine::ui::TouchEventType type) {
      if (live() && type == engine::ui::TouchEventType::Began) onTouchArea();
    });
  if (auto* hole = dynamic_cast<engine::ui::Widget*>(app::nodebits::bound(*this, "imgTarget"))) {
    hole->setTouchEnabled(true);
    hole->setSwallowTouches(true);
  }

  if (target_) {
    // The target's handler captures this shared flag and not the view, so it may fire after the
    // view is gone.
    std::shared_ptr<bool> gone = targetGone_;
    target_->addHandler(engine::Node::Event::Cleanup, [gone] { *gone = true; });
    followId_ = scheduler().schedule(
        [this, live](float) {
          if (live()) follow();
        },
        0);
  }
  app::ViewUtil::ListenPlayerDataChange(this, {}, [this, live](const core::Value&, const core::Value&) {
    if (live()) checkIsChange();
  });
  AddToScene();
}

void UIGuideTask::place() {
  if (custom_) return;
  const engine::Size screen = screenSize();
  const Hole hole = placeHole(reference_, requirePair(tmpl_, "acPot", kViewName), requireBox(tmpl_, "rect", kViewName),
                              requireBox(tmpl_, "touchArea", kViewName));
  applyHole(*this, hole, screen);
  // Any value of hideMask hides the mask, even false; only a record without the field shows it.
  if (engine::Node* mask = app::nodebits::bound(*this, "maskNode"))
    mask->setVisible(stepField(tmpl_, "hideMask").isNil());
  if (engine::Node* hand = app::nodebits::bound(*this, "ndHand"))
    if (std::optional<HandPose> pose = handPose(directionOf(stepField(tmpl_, "direction")), hole.hole)) {
      hand->setPosition(pose->position);
      hand->setRotation(pose->rotation);
    }
}

void UIGuideTask::follow() {
  // Once the target is cleaned up there is nothing left to follow: the timer ends and the hole
  // stays where it was last placed.
  if (!target_ || *targetGone_) {
    if (followId_) scheduler().unschedule(*followId_);
    followId_.reset();
    return;
  }
  const engine::Rect box = target_->getCascadeBoundingBox();
  const float dx = std::fabs(box.origin.x - lastBox_.origin.x), dy = std::fabs(box.origin.y - lastBox_.origin.y);
  // For the exploration view a shift of (12, 1) is ignored and (16, 0) places again. lastBox_
  // changes only on a move, so small shifts add up: two of 10 to the same side make 20 and count.
  const bool moved =
      target_->getName() == kExploreView ? (dx > kExploreSlackX || dy > kExploreSlackY) : (dx > 0 || dy > 0);
  if (!moved) return;
  lastBox_ = box;
  // The previous reference is passed in, so a box that fills the screen leaves the hole where it
  // was.
  reference_ = referenceFrom(box, screenSize(), reference_);
  place();
}

void UIGuideTask::onTouchArea() {
  if (!animaEnd_) return;
  released_ = true;
  if (auto* hole = dynamic_cast<engine::ui::Widget*>(app::nodebits::bound(*this, "imgTarget")))
    hole->setSwallowTouches(false);
  // One recheck at a time: further touches while it waits neither add another nor put it off.
  if (recheckId_) return;
  std::weak_ptr<bool> alive = alive_;
  recheckId_ = scheduler().schedule(
      [this, alive](float) {
        if (alive.expired() || !*alive.lock()) return;
        // The timer would repeat, so it is removed on its first run. The id is cleared before the
        // check, which lets a later touch schedule a new one.
        if (recheckId_) scheduler().unschedule(*recheckId_);
        recheckId_.reset();
        checkIsChange();
      },
      kRecheckDelay);
}

void UIGuideTask::checkIsChange() {
  core::Ref<GuideMgr> guide = getApp().managerIfAny<GuideMgr>();
  if (!guide) return;
  const std::optional<Match> now = guide->_triggerGuideInfo();
  // The same record means the step still stands and nothing happens; no match or another record
  // asks for a pass.
  if (!now || !(now->info == tmpl_)) guide->Trigger();
}

void UIGuideTask::AddToScene() {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  // A view that already has a parent is left there, so a repeated call changes nothing.
  if (!scene || getParent()) return;
  scene->addChild(core::Ref<engine::Node>(this), kZOrder);
}

void UIGuideTask::onCleanup() {
  *alive_ = false;
  if (recheckId_) scheduler().unschedule(*recheckId_);
  if (followId_) scheduler().unschedule(*followId_);
  recheckId_.reset();
  followId_.reset();
  target_ = nullptr;
  const core::Value done = stepField(tmpl_, "guideComplete");
  // quiet_ holds the message back for a view dropped by DropQuietly, and sent_ keeps it to one
  // even if the view is added again and cleaned up a second time.
  if (!done.isNil() && !quiet_ && !sent_) {
    sent_ = true;
    sendGuideComplete(done);
  }
  if (core::Ref<GuideMgr> guide = getApp().managerIfAny<GuideMgr>()) guide->OnGuideViewClose(this);
}

void registerUIGuideTask() { app::registerView<UIGuideTask>(UIGuideTask::kViewName); }

}  // namespace guide
