/*
 * Shows a step as one skeleton animation at the centre of its hole. onCreate works out the place
 * once, then hooks up a repeating timer and a data listener that both end in recheck, and adds the
 * view to the running scene last. The callbacks share alive_, which clean-up and the destructor
 * turn false, so a late call does nothing.
 */
#include "app/views/guide/uiguideanima.hpp"

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "app/views/guide/guideplacement.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace guide {
namespace {

engine::Scheduler& scheduler() { return engine::Director::instance().scheduler(); }

}  // namespace

UIGuideAnima::~UIGuideAnima() { *alive_ = false; }

void UIGuideAnima::onCreate(core::Args args) {
  tmpl_ = core::arg(args, 0);
  const engine::Vec2 acPot = requirePair(tmpl_, "acPot", kViewName);
  const Box rect = requireBox(tmpl_, "rect", kViewName);
  const engine::Size screen = screenSize();
  // The whole screen stays the reference when the second argument is not a node.
  Box reference = wholeScreen(screen);
  if (const core::Value& t = core::arg(args, 1); t.isHost())
    if (auto* target = dynamic_cast<engine::Node*>(&t.asHost()))
      reference = referenceFrom(target->getCascadeBoundingBox(), screen, reference);

  // A root at the screen centre holds the one animation node.
  core::Ref<engine::Node> root = engine::Node::create();
  root->setPosition(screen.width / 2, screen.height / 2);
  addChild(root);
  anima_ = engine::Node::create();
  const Hole hole = placeHole(reference, acPot, rect, rect);
  // The hole's (x, y) is its lower-left corner, so half the size is added: a hole at (-50, 20)
  // with a 100 x 60 rect puts the node at (0, 50).
  anima_->setPosition(hole.hole.x + rect.w / 2, hole.hole.y + rect.h / 2);
  root->addChild(anima_);
  const core::Value path = stepField(tmpl_, "animaPath");
  const core::Value name = stepField(tmpl_, "animaName");
  app::PortraitUtil::SetSkeletonAnima(
      anima_.get(), path.isText() ? std::optional<std::string>(path.asText()) : std::optional<std::string>(),
      name.isText() ? std::string(name.asText()) : std::string("animation"));

  // The callbacks hold the flag weakly and test it before they touch this: it has expired once the
  // view is destroyed and is false once it is cleaned up.
  std::weak_ptr<bool> alive = alive_;
  auto live = [alive] { return !alive.expired() && *alive.lock(); };
  recheckId_ = scheduler().schedule(
      [this, live](float) {
        if (live()) recheck();
      },
      kRecheckPeriod);
  app::ViewUtil::ListenPlayerDataChange(this, {}, [this, live](const core::Value&, const core::Value&) {
    if (live()) recheck();
  });
  addHandler(engine::Node::Event::Cleanup, [this] {
    *alive_ = false;
    if (recheckId_) scheduler().unschedule(*recheckId_);
    recheckId_.reset();
    // Runs on clean-up, whatever led to it, and before the manager hears of the close. Only a nil
    // guideComplete sends nothing.
    const core::Value done = stepField(tmpl_, "guideComplete");
    if (!done.isNil()) sendGuideComplete(done);
    if (core::Ref<GuideMgr> guide = getApp().managerIfAny<GuideMgr>()) guide->OnGuideViewClose(this);
  });
  if (engine::Node* scene = engine::Director::instance().getRunningScene())
    scene->addChild(core::Ref<engine::Node>(this), kZOrder);
}

void UIGuideAnima::recheck() {
  if (core::Ref<GuideMgr> guide = getApp().managerIfAny<GuideMgr>()) guide->_checkGuideInfoChange(tmpl_);
}

void registerUIGuideAnima() { app::registerView<UIGuideAnima>(UIGuideAnima::kViewName); }

}  // namespace guide
