/*
 * Runs the chest as a queue driven by taps: onTap takes the reward at next_, reveal builds its
 * entry after a short delay and flies it out, and revealEnded fades it away. next_ counts the
 * rewards taken, while inFlight_ counts the reveals begun but not ended, so several can overlap.
 * Together they decide whether a tap reveals, does nothing or closes.
 */
#include "app/views/bag/uidropboxopen.hpp"

#include <memory>
#include <string>
#include <utility>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace bag {
namespace {

void setLeft(app::ViewBase& view, std::size_t left) {
  // A missing node, or one that is not a text, casts to null and the count is skipped.
  if (auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(view, "lbLeftAmt")))
    t->setString(core::formatNumber(static_cast<double>(left)));
}

}  // namespace

void UIDropBoxOpen::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& layout = core::arg(args, 0);
  const core::Value& rewards = core::arg(args, 1);
  // Without a reward table the list stays empty, and the first tap closes the chest.
  if (rewards.isTable())
    rewards.asTable().forEach(
        [&](const core::Value&, const core::Value& r) { rewards_.push_back(dropOf(normaliseDrop(r))); });
  if (core::arg(args, 2).isCallable()) done_ = core::arg(args, 2).callableRef();
  engine::Node* stand = app::ViewUtil::BoundNode(*this, "ndBaoxiang");
  if (stand && layout.isText()) chest_ = app::ViewUtil::CreateUIView(*stand, std::string(layout.asText()), "idle");
  setLeft(*this, rewards_.size());
  // The chest opens on the running scene and takes no parent argument. This comes after the
  // animation and the count are set up.
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) core::raise("UIDropBoxOpen: no running scene");
  app::SecondaryView::OpenSecondaryView(
      scene, core::Ref<engine::Node>(this), app::SecondaryView::kDefaultOpacity, app::SecondaryView::kDefaultZOrder,
      app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { onTap(); }), true), true);
}

// Draining lasts past the end of the last reveal, until a tap sets closed_. With 2 rewards the
// state is Revealing until the second tap, then Draining until the closing tap.
UIDropBoxOpen::State UIDropBoxOpen::state() const {
  if (next_ < rewards_.size()) return State::Revealing;
  return inFlight_ > 0 || !closed_ ? State::Draining : State::Closing;
}

void UIDropBoxOpen::onTap() {
  if (closed_) return;
  if (next_ < rewards_.size()) {
    // The reward is copied because the delayed callback runs after this call has returned.
    // inFlight_ rises before the delay, so a tap during those 0.2 s already sees the reveal as
    // playing and cannot close the chest.
    const drop::Drop reward = rewards_[next_++];
    ++inFlight_;
    setLeft(*this, rewards_.size() - next_);
    if (chest_)
      if (engine::layout::Timeline* t = app::ViewUtil::CreatedTimeline(*chest_))
        if (t->isAnimationInfoExists("open")) t->play("open", false);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kRevealDelay), engine::CallFunc::create([this, reward] { reveal(reward); })}));
    return;
  }
  // Every reward taken: the chest waits for the reveals still playing.
  if (inFlight_ > 0) return;
  // Set before closing, so a tap that arrives during the close or the callback returns at once.
  // The parent and the callback are fetched into locals first, because the close may detach or
  // release this view.
  closed_ = true;
  engine::Node* parent = getParent();
  core::Ref<core::Callable> done = done_;
  app::SecondaryView::CloseSecondaryView(parent, this);
  if (done) done->call({});
}

void UIDropBoxOpen::reveal(const drop::Drop& reward) {
  const core::Value argv[] = {core::Value(kEntryLayout)};
  core::Ref<app::ViewBase> entry = getApp().createView(app::UIEmptyView::kViewName, core::Args(argv, 1));
  addChild(entry, 5);
  engine::Node* quality = app::ViewUtil::BoundNode(*entry, "itemQuality");
  auto* name = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*entry, "lbName"));
  getApp().manager<drop::DropManager>()->SetDrop(
      reward, app::ViewUtil::BoundNode(*entry, "ndIcon"),
      dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*entry, "lbAmt")), name, quality);
  // Read after SetDrop has been given the quality node. The same colour tints the name and selects
  // the animation; without the node it is white.
  const engine::Color3B colour = quality ? quality->getColor() : engine::Color3B{255, 255, 255};
  if (name) name->setTextColor({colour.r, colour.g, colour.b, 255});
  engine::Node* stand = app::ViewUtil::BoundNode(*this, "ndBaoxiang");
  const engine::Vec2 from = stand ? stand->getPosition() : engine::Vec2{};
  entry->setPosition(from);
  std::uniform_int_distribution<int> dx(-200, 200), dy(50, 250);
  // From a chest at (320, 300) the entry lands with x in 120 to 520 and y in 350 to 550, so it
  // comes to rest above the chest. The generator has a fixed seed, so each new chest repeats the
  // same sequence of offsets.
  const engine::Vec2 to{from.x + static_cast<float>(dx(random_)), from.y + static_cast<float>(dy(random_))};
  const int q = app::QualityUtil::GetQualityByColor(colour);
  engine::Node* e = entry.get();
  // Ends once, by the animation or by the guard when it never reports.
  auto ended = std::make_shared<bool>(false);
  // The flag is shared through a pointer because this lambda is copied into both the animation
  // callback and the guard. With a flag per copy, both could end the same reveal and lower
  // inFlight_ twice.
  auto end = [this, e, ended] {
    if (std::exchange(*ended, true)) return;
    revealEnded(*e);
  };
  entry->runAction(engine::Sequence::create(
      {engine::MoveTo::create(kFlyTime, to), engine::CallFunc::create([e, q, end] {
         if (app::PortraitUtil::IsSkeletonExist(kSkeleton))
           app::PortraitUtil::SetSkeletonAnima(e, std::string(kSkeleton), "quality_" + std::to_string(q),
                                               core::function([end](core::Args) {
                                                 end();
                                                 return core::Value();
                                               }));
         else  // nothing to play: the reveal has ended
           end();
       }),
       engine::DelayTime::create(kRevealGuard), engine::CallFunc::create(end)}));
}

// The count drops when the fade begins, so the chest may be closed while the last entry is still
// fading. The test keeps the unsigned count from wrapping below 0. Cascading opacity makes the
// icon and the texts fade along with the entry.
void UIDropBoxOpen::revealEnded(engine::Node& entry) {
  if (inFlight_ > 0) --inFlight_;
  entry.setCascadeOpacityEnabled(true);
  entry.runAction(engine::Sequence::create({engine::FadeOut::create(kFadeTime), engine::RemoveSelf::create()}));
}

void registerUIDropBoxOpen() { app::registerView<UIDropBoxOpen>(UIDropBoxOpen::kViewName); }

}  // namespace bag
