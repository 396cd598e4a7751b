/*
 * Builds the sprite of one team on the siege field and plays its short animations: appearing,
 * dying, jumping, walking and winning. Creation picks a layout by side and fills in the team's
 * figure, whose hint data is kept for a later tap. The stance set through setDefaultAnima is what
 * the figure returns to after a walk or a victory. Except for the walk, each animation reports its
 * end through a completion wrapped so that it runs at most once.
 */
#include "app/views/war/uiwaroutwardnode.hpp"

#include <memory>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/callable.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

namespace {

// A completion that runs at most once, whatever calls it.
std::function<void()> once(std::function<void()> done) {
  // Copies of the returned function share this one slot, so two triggers holding copies still give
  // a single call.
  auto left = std::make_shared<std::function<void()>>(std::move(done));
  return [left] {
    // The slot is emptied before the call, so a completion that triggers itself again finds
    // nothing to run; an empty completion is accepted too.
    std::function<void()> fn = std::move(*left);
    *left = nullptr;
    if (fn) fn();
  };
}

constexpr float kVictoryLongest = 2;

}  // namespace

void UIWarOutWardNode::onCreate(core::Args args) {
  // Reduces the side to a sign: -3 gives -1 and the defender layout, while 0 or a missing argument
  // gives 1 and the attacker layout.
  soldierScaleX = core::arg(args, 0).numberOr(1) < 0 ? -1 : 1;
  team = core::arg(args, 1);
  posMax = core::arg(args, 2).numberOr(0);
  createResourceNode(soldierScaleX > 0 ? kAtkLayout : kDefLayout);
  app::ViewUtil::BindComponent(*this);
  hint_ = buildTeamFigure(*this, team, soldierScaleX);
  if (engine::Node* bg = bound(*this, "lyBg")) onTap(bg, [this] { openHint(); });
}

void UIWarOutWardNode::openHint() {
  if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + kHintView)) return;
  engine::Node* bg = bound(*this, "lyBg");
  const core::Value args[] = {hint_.owner, hint_.teams, core::Value(hint_.prefix)};
  core::Ref<app::ViewBase> v = getApp().createView(kHintView, core::Args(args, 3));
  if (!v || !bg) return;
  const engine::Size s = bg->getContentSize();
  const engine::Vec2 centre = bg->convertToWorldSpace({s.width / 2, s.height / 2});
  v->invoke("ShowHint", core::Value(core::Table::map(
                            {{core::Value("x"), core::Value(centre.x)}, {core::Value("y"), core::Value(centre.y)}})));
}

void UIWarOutWardNode::playAll(const std::string& anima) {
  if (engine::Node* icon = bound(*this, "ndIcon"))
    if (const auto path = app::PortraitUtil::SkeletonPath(icon))
      app::PortraitUtil::SetSkeletonAnima(icon, *path, anima);
  // Slots that are null or have no skeleton path are skipped, so a partly filled team still
  // animates.
  for (engine::Node* slot : boundList(*this, "ndSoldier"))
    if (slot)
      if (const auto path = app::PortraitUtil::SkeletonPath(slot))
        app::PortraitUtil::SetSkeletonAnima(slot, *path, anima);
}

void UIWarOutWardNode::setDefaultAnima(const std::string& stance) {
  // Kept as well as played, because doTeamMove and doTeamVictory read it when they end.
  stance_ = stance;
  playAll(stance);
}

void UIWarOutWardNode::doTeamShow(Done done) {
  // Starts transparent so that the fade-in has something to fade from.
  setOpacity(0);
  runAction(
      engine::Sequence::create({engine::FadeIn::create(actionTime), engine::CallFunc::create(once(std::move(done)))}));
}

void UIWarOutWardNode::doTeamDead(Done done) {
  // Holds the node through its own removal, since the parent's reference may be the last; the
  // completion then runs with the sprite already detached.
  core::Ref<engine::Node> keep(this);
  auto finish = once(std::move(done));
  runAction(engine::Sequence::create({engine::FadeOut::create(actionTime), engine::CallFunc::create([keep, finish] {
                                        keep->removeFromParent();
                                        finish();
                                      })}));
}

void UIWarOutWardNode::doTeamTrans(engine::Vec2 target, Done done) {
  // The move happens while the sprite is invisible, halfway through actionTime.
  runAction(engine::Sequence::create({engine::FadeOut::create(actionTime / 2), engine::Place::create(target),
                                      engine::FadeIn::create(actionTime / 2),
                                      engine::CallFunc::create(once(std::move(done)))}));
}

void UIWarOutWardNode::doTeamMove(engine::Vec2 target) {
  playAll("walk");
  // The stance is read on arrival, so one set during the walk is the one restored.
  runAction(engine::Sequence::create(
      {engine::MoveTo::create(actionTime, target), engine::CallFunc::create([this] { playAll(stance_); })}));
}

void UIWarOutWardNode::doTeamVictory(Done done) {
  auto finish = once(std::move(done));
  engine::Node* icon = bound(*this, "ndIcon");
  const auto path = icon ? app::PortraitUtil::SkeletonPath(icon) : std::nullopt;
  if (!path) {
    // Nothing to animate: the caller's queue still moves on.
    runAction(engine::CallFunc::create(finish));
    return;
  }
  // A skeleton without a victory never reports its end: the queue moves on
  // after a while all the same.
  runAction(engine::Sequence::create({engine::DelayTime::create(kVictoryLongest), engine::CallFunc::create(finish)}));
  // The skeleton's callback may come after the sprite has left the scene, so it holds its own
  // reference.
  core::Ref<engine::Node> keep(this);
  app::PortraitUtil::SetSkeletonAnima(icon, *path, "victory", core::function([keep, finish](core::Args) {
                                        auto* self = static_cast<UIWarOutWardNode*>(keep.get());
                                        self->playAll(self->stance_);
                                        finish();
                                        return core::Value();
                                      }));
}

void registerUIWarOutWardNode() { app::registerView<UIWarOutWardNode>(UIWarOutWardNode::kViewName); }

}  // namespace war
