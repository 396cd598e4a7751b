/*
 * Fills the bound nodes from the arguments, plays the reveal and closes it on a tap. onCreate
 * starts the skeleton effect and the "show" timeline but leaves armed_ false, so the touch
 * listener it installs has no effect until the timeline's "playEnd" event sets that flag.
 * tapBackground then passes its guard once, sets closing_, and ends in RemoveThenCall with
 * callback_.
 */
#include "app/views/tavern/uitavernrarehero.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timelineutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/hero/portrait.hpp"
#include "core/callable.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace tavern {

using app::nodebits::bound;

void UITavernRareHero::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value tmpl = core::arg(args, 0);
  // An argument that does not read as a point leaves target_ at the default Vec2.
  target_ = app::AnimationUtil::pointFrom(core::arg(args, 2)).value_or(engine::Vec2{});
  callback_ = core::arg(args, 3);
  if (engine::Node* icon = bound(*this, "heroIcon"))
    app::PortraitUtil::SetHeroHead(icon, core::toDisplayText(app::recordField(tmpl, "icon")));
  const double quality = app::numberField(tmpl, "quality");
  if (engine::Node* q = bound(*this, "heroQuality")) app::QualityUtil::SetQuality(*q, quality);
  const core::Value level[] = {core::arg(args, 1)};
  app::nodebits::setFormat(bound(*this, "heroLevel"), level);
  app::nodebits::setText(bound(*this, "heroName"), core::toDisplayText(app::recordField(tmpl, "name")));

  // Quality 4 still gets kEffect, 5 and up kRareEffect. The path is stored even if the skeleton
  // turns out not to exist, so effectPath() reports the choice, not what played.
  effect_ = quality >= 5 ? kRareEffect : kEffect;
  if (engine::Node* fx = bound(*this, "nodeEffect"); fx && app::PortraitUtil::IsSkeletonExist(effect_)) {
    app::PortraitUtil::SetSkeletonAnima(fx, effect_, "start");
    if (auto* anima = app::PortraitUtil::SkeletonAnima(fx)) {
      // "start" runs once and "loop" is queued behind it on the same track, where it repeats until
      // tapBackground replaces it with "end".
      anima->setAnimation(0, "start", false);
      anima->addAnimation(0, "loop", true);
    }
  }
  if (auto* touch = dynamic_cast<engine::ui::Widget*>(bound(*this, "touchNode"))) {
    touch->setTouchEnabled(true);
    touch->addClickEventListener([this](engine::ui::Widget*) { tapBackground(); });
  }
  setVisible(true);
  timeline_ = app::TimeLineUtil::create(*this);
  timeline_->play("show", std::nullopt, [] {});
  if (engine::layout::Timeline* t = timeline_->timeline())
    t->setFrameEventCallFunc([this](const engine::layout::FrameEvent& e) {
      if (e.name == "playEnd") armed_ = true;
    });
}

void UITavernRareHero::tapBackground() {
  // closing_ is never reset, so a second tap during the flight cannot start another sequence and
  // call back twice.
  if (!armed_ || closing_) return;
  closing_ = true;
  if (engine::Node* fx = bound(*this, "nodeEffect"))
    if (auto* anima = app::PortraitUtil::SkeletonAnima(fx)) {
      // The mix must be set before "end" starts to apply to that change. Its 0.2 s equals
      // kCloseTime (12 / 60), so the blend lasts as long as the flight.
      anima->setMix("loop", "end", 0.2f);
      anima->setAnimation(0, "end", false);
    }
  if (engine::Node* bg = bound(*this, "nodeBG")) bg->runAction(engine::FadeOut::create(kCloseTime));
  engine::Node* group = bound(*this, "heroLayout");
  auto finish = [this] { heroview::RemoveThenCall(*this, callback_); };
  // With no portrait to fly there is nothing to wait for, but the caller still needs its callback,
  // so the view finishes at once.
  if (!group) {
    finish();
    return;
  }
  // MoveTo works in the parent's coordinates while target_ is a world point, hence the conversion.
  const engine::Vec2 to = group->getParent() ? group->getParent()->convertToNodeSpace(target_) : target_;
  // Spawn moves and shrinks together; the sequence calls finish after both, because removing the
  // view sooner would cut the flight short.
  group->runAction(engine::Sequence::create(
      {engine::Spawn::create({engine::MoveTo::create(kCloseTime, to), engine::ScaleTo::create(kCloseTime, kEndScale)}),
       engine::CallFunc::create(finish)}));
}

void registerUITavernRareHero() { app::registerView<UITavernRareHero>(UITavernRareHero::kViewName); }

}  // namespace tavern
