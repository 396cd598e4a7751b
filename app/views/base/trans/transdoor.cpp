/*
 * Drives a scene change as a small state machine. The doors start to close and the next scene's
 * resources start to load at the same time, and whichever ends last lets the per-frame update swap
 * the scenes. After a short count the doors open, and the end of that movement finishes the
 * transition. The animation callbacks only set the status; the swap itself is done from update.
 */
#include "app/views/base/trans/transdoor.hpp"

#include <algorithm>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/musicutil.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "packages/mvc/viewresloader.hpp"

namespace app {
namespace {

void guideTrigger() { app::triggerTutorial(); }

core::Ref<engine::FiniteTimeAction> slide(float seconds, engine::Vec2 to) {
  return engine::EaseAction::create(engine::MoveTo::create(seconds, to), engine::Ease::QuadInOut);
}

// Does nothing when no transition is running.
void setDrawStyle(int code) {
  if (auto* t = TransitionUtil::current()) t->setDrawStyle(code);
}

}  // namespace

void registerTransDoor() {
  registerView<TransDoor>("base.trans.transdoor");
  // The doors are what the transitions of "transUtil" show.
  registerTransitionUtil();
}

// The first argument names the next scene, an empty text if it is missing; the others are kept
// until the swap.
void TransDoor::onCreate(core::Args args) {
  nextScene_ = std::string(core::arg(args, 0).textOr(""));
  if (args.size() > 1) nextArgs_.assign(args.begin() + 1, args.end());

  auto& director = engine::Director::instance();
  engine::Node* bg = background();
  engine::Node* left = leftDoor();
  engine::Node* right = rightDoor();
  if (!bg || !left || !right) core::raise("TransDoor: the door layout lacks its doors");

  auto swallow = engine::TouchListener::create();
  swallow->swallow = true;
  swallow->onBegan = [](const engine::Touch&) { return true; };
  director.eventDispatcher().addListener(swallow, bg);

  const engine::Size screen = director.getVisibleSize();
  // The larger factor fills the screen in both directions. A 1280 by 960 screen needs 1.13 across
  // and 1.5 down, so 1.5 is used and the doors reach past the outer edges.
  const float scale = std::max(screen.width / 2 / kDoorWidth, screen.height / kDoorHeight);
  const engine::Vec2 centre(screen.width / 2, screen.height / 2);
  left->setAnchorPoint({1, 0.5f});
  left->setPosition(0, screen.height / 2);
  left->setScale(scale, scale);
  // Same anchor as the left door, but mirrored by the negative x scale, so the door lies to the
  // right of its position: off screen now, and edge to edge with the left one at the centre.
  right->setAnchorPoint({1, 0.5f});
  right->setPosition(screen.width, screen.height / 2);
  right->setScale(-scale, scale);

  status_ = kClosingOrIdle;
  MusicUtil::PlayEffect("audio/sound/switch/door_close.mp3");

  left->runAction(engine::Sequence::create({
      engine::CallFunc::create([] { setDrawStyle(native::TransitionScene::kDrawOutgoing); }),
      slide(kCloseTime, centre),
      engine::DelayTime::create(kClosedWait),
      engine::CallFunc::create([this] {
        status_ = kClosed;
        setDrawStyle(native::TransitionScene::kDrawClosed);
      }),
  }));
  right->runAction(slide(kCloseTime, centre));

  // Cleared before the load starts, so that a completion that came at once would not be
  // overwritten.
  resPrepared_ = false;
  std::vector<std::string> tags = ViewResLoader::GetViewResTagAry("app.views." + nextScene_);
  ViewResLoader::LoadViewRes(*this, tags, {}, [this] { resPrepared_ = true; });

  scheduleUpdate([this](float dt) { update(dt); });
}

void TransDoor::update(float dt) {
  // Both conditions are needed: swapping earlier would show the change between the doors or build
  // the scene without its resources.
  if (status_ == kClosed && resPrepared_) {
    swap();
  } else if (status_ == kSwapped) {
    // Counts frame times from the swap on; with frames of 0.04 s the doors open on the third, at
    // 0.12 s.
    timeCount_ += dt;
    if (timeCount_ >= kOpenDelay) {
      timeCount_ = 0;
      open();
    }
  }
}

void TransDoor::swap() {
  TransitionUtil::exitOutScene();
  // Taken out and cleared before the call, so a callback set while it runs is kept for the next
  // swap.
  std::function<void()> callback = std::move(transCallBack);
  transCallBack = nullptr;
  if (callback) core::guarded(callback);
  // A scene that fails to build is reported; the doors still open, on what
  // is there, instead of staying shut for good.
  core::guarded([&] { TransitionUtil::setInScene(nextScene_, core::Args(nextArgs_)); });
  status_ = kSwapped;
}

void TransDoor::open() {
  MusicUtil::PlayEffect("audio/sound/switch/door_open.mp3");
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  leftDoor()->runAction(engine::Sequence::create({
      slide(kOpenTime, {0, screen.height / 2}),
      engine::CallFunc::create([] {
        TransitionUtil::finish();
        guideTrigger();
      }),
  }));
  rightDoor()->runAction(slide(kOpenTime, {screen.width, screen.height / 2}));
  // Leaving kSwapped stops the count in update, so the doors are opened once.
  status_ = kClosingOrIdle;
}

}  // namespace app
