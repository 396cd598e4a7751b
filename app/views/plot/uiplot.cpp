/*
 * Plays a plot as a chain of timed animations. showLine picks a line and opens it, after closeThen
 * has cleared the previous one if there was any; the last step of openLine records what is on show
 * and lets taps in again. The end goes through endPlot, then onCompleteReply for a plot the server
 * must hear of, then exitPlot, which takes effect once. onAnima_, ended_ and exited_ together
 * decide which touches are taken, and callbacks that may run late check that the view is still
 * alive.
 */
#include "app/views/plot/uiplot.hpp"

#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/music.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/applydesc.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/combat/magicnumber.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "app/models/plot/plotmgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace plot {
namespace {

using app::nodebits::bound;

// A value that is not a table reads as nil, so a chain of lookups through an absent part ends in
// nil.
core::Value field(const core::Value& t, const char* name) {
  return t.isTable() ? t.asTable().get(name) : core::Value();
}

// Callers count speakers and lines from 1, as the record's tables do.
core::Value at(const core::Value& t, std::size_t i) {
  return t.isTable() ? t.asTable().get(static_cast<double>(i)) : core::Value();
}

// Turns a length in frames into seconds: 12 frames are 0.2 s.
float frames(int n) { return static_cast<float>(n) * UIPlot::kFrame; }

// The portrait's centre, where its skeleton stands.
constexpr float kSkeletonX = 189, kSkeletonY = 195;

}  // namespace

// This body runs before the members and the base are destroyed, so a callback set off during the
// teardown already finds the view dead.
UIPlot::~UIPlot() { *alive_ = false; }

// The check holds the flag weakly and keeps neither it nor the view alive. A flag that is false
// and one that is gone both answer no.
std::function<bool()> UIPlot::liveness() const {
  std::weak_ptr<bool> alive = alive_;
  return [alive] { return !alive.expired() && *alive.lock(); };
}

void UIPlot::onCreate(core::Args args) {
  plotId_ = core::arg(args, 0).numberOr(0);
  core::Ref<PlotMgr> plots = getApp().manager<PlotMgr>();
  // Refused before the view counts itself: a plot that cannot show a line.
  record_ = plots->GetPlotTmpl(plotId_);
  // Balanced by plotViewExited in exitPlot, which the Cleanup handler below also reaches when the
  // view is removed in mid-plot.
  plots->plotViewOpened();
  app::ViewUtil::BindComponent(*this);

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // With the root at mid-screen, the x positions set in openLine and closeThen count from the
  // middle.
  if (engine::Node* root = bound(*this, "nodeRoot")) root->setPosition(screen.width / 2, 0);
  if (engine::Node* bg = bound(*this, "plotBg")) {
    bg->setContentSize({screen.width, bg->getContentSize().height});
    bg->setOpacity(0);
    bg->runAction(engine::FadeIn::create(frames(11)));
  }
  if (engine::Node* mask = bound(*this, "plotMask")) {
    mask->setContentSize(screen);
    // While the panel takes no touch the screen beneath takes none either.
    blocker_ = engine::ui::Layout::create();
    blocker_->setContentSize(screen);
    blocker_->setTouchEnabled(true);
    blocker_->setSwallowTouches(true);
    // One step below the mask, so that an enabled mask gets the tap first and the blocker takes it
    // only when the mask is off.
    if (engine::Node* parent = mask->getParent()) parent->addChild(blocker_, mask->getLocalZOrder() - 1);
  }
  if (engine::Node* icon = bound(*this, "plotIcon")) {
    // Read before any animation moves the icon: each entry starts from this height and slides to y
    // 0.
    iconStartY_ = icon->getPosition().y;
    skeleton_ = engine::Node::create();
    skeleton_->setPosition(kSkeletonX, kSkeletonY);
    // As a child of the icon, the skeleton slides, tilts and mirrors with it.
    icon->addChild(skeleton_);
  }
  app::nodebits::show(*this, "btGoto", false);
  const core::Value title = field(record_, "btTitle");
  if (title.isText()) app::nodebits::setText(bound(*this, "gotoTitle"), std::string(title.asText()));

  auto live = liveness();
  app::nodebits::onClick(bound(*this, "plotMask"), [this, live] {
    if (live()) onMaskClick();
  });
  app::nodebits::onClick(bound(*this, "btGoto"), [this, live] {
    if (live()) onGotoClick();
  });
  // A node being cleaned up can't play the closing animation, hence false. The removal at the end
  // of an animated exit also comes through here and finds exited_ set.
  addHandler(engine::Node::Event::Cleanup, [this] {
    if (!exited_) exitPlot(false);
  });
  showLine(1, 1);
}

std::size_t UIPlot::speakerCount() const { return field(record_, "plot").asTable().length(); }

// An entry keeps its lines under 1, 2, 3 and so on, beside the named icon and side. A side other
// than the text "left" counts as right, an absent one included.
UIPlot::Speaker UIPlot::speaker(std::size_t index) const {
  const core::Value entry = at(field(record_, "plot"), index);
  const core::Value side = field(entry, "side");
  return {field(entry, "icon").numberOr(0), !(side.isText() && side.asText() == "left"),
          entry.isTable() ? entry.asTable().length() : 0};
}

bool UIPlot::onLastLine() const { return speaker_ == speakerCount() && line_ == speaker(speaker_).lines; }

void UIPlot::onMaskClick() {
  if (onAnima_ || ended_) return;
  if (onLastLine()) {
    // A plot with an end button ends by that button alone, so a tap on its last line does nothing.
    if (field(record_, "btTitle").isNil()) endPlot();
    return;
  }
  // Speakers with two lines and one line run as 1_1, 1_2, 2_1.
  if (line_ < speaker(speaker_).lines)
    showLine(speaker_, line_ + 1);
  else
    showLine(speaker_ + 1, 1);
}

void UIPlot::onGotoClick() {
  // The conditions are tested here and not left to the button being hidden, since this method is
  // public and an early call must not end the plot.
  if (onAnima_ || ended_ || field(record_, "btTitle").isNil() || !onLastLine()) return;
  endPlot();
}

void UIPlot::showLine(std::size_t speakerIndex, std::size_t lineIndex) {
  const std::string tag = std::to_string(speakerIndex) + "_" + std::to_string(lineIndex);
  // lineTag_ changes only when a line has fully opened, so asking again for the line on show does
  // nothing.
  if (tag == lineTag_) return;
  // The new position is stored before the old line closes, because openLine reads it afterwards.
  // shownIcon_ and shownRight_ still describe the old portrait, and closeThen needs them to send
  // it out on its own side.
  speaker_ = speakerIndex;
  line_ = lineIndex;
  const Speaker next = speaker(speakerIndex);
  auto live = liveness();
  // The first line has nothing to close. After that, the same icon on the same side changes only
  // the bubble; a different icon or side sends the portrait out as well.
  if (!hasShown_) {
    openLine(true);
  } else if (next.icon == shownIcon_ && next.right == shownRight_) {
    closeThen(false, [this, live] {
      if (live()) openLine(false);
    });
  } else {
    closeThen(true, [this, live] {
      if (live()) openLine(true);
    });
  }
}

// Also called with the present onAnima_ after ended_ or exited_ has changed, to bring the touch
// state into line with them.
void UIPlot::setBusy(bool busy) {
  onAnima_ = busy;
  // The panel takes no touch while taps would be ignored anyway.
  if (auto* mask = dynamic_cast<engine::ui::Widget*>(bound(*this, "plotMask"))) mask->setTouchEnabled(!busy && !ended_);
  // Once the exit has run the closing plot holds no touch.
  if (blocker_) blocker_->setTouchEnabled(!exited_);
}

void UIPlot::openLine(bool newPortrait) {
  setBusy(true);
  const Speaker who = speaker(speaker_);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const float half = screen.width / 2;
  // Mirrors the bubble's swing. For a left speaker it starts at 10 degrees, passes through -6, 0
  // and -3 and rests at 0; for a right speaker the signs are reversed.
  const float d = who.right ? -1.0f : 1.0f;
  engine::Node* icon = bound(*this, "plotIcon");
  engine::Node* bubble = bound(*this, "plotDlgBg");

  if (newPortrait && icon) {
    ++entries_;
    const long long iconId = core::wholeOr<long long>(who.icon, 0);
    const std::string skeleton = kSkeletonHead + std::to_string(iconId);
    // A skeleton is preferred to the still picture, and whichever is not used is cleared so that
    // the previous speaker's does not remain. Icon 12 looks for "skeleton/herohead/b12", then
    // takes "head/b12".
    if (app::PortraitUtil::IsSkeletonExist(skeleton)) {
      app::PortraitUtil::SetSkeletonAnima(skeleton_.get(), skeleton, "idle");
      app::PortraitUtil::SetIcon(icon, core::Value());
    } else {
      app::PortraitUtil::IconOptions o;
      o.anchor = {0, 0};
      o.sync = true;
      app::PortraitUtil::SetIcon(icon, core::Value(kImageHead + std::to_string(iconId)), o);
      app::PortraitUtil::SetSkeletonAnima(skeleton_.get(), std::nullopt);
    }
  }
  // An x scale of -1 turns the portrait to face the other way on the right side.
  if (icon) icon->setScale(who.right ? -1.0f : 1.0f, 1.0f);

  const core::Value line = at(at(field(record_, "plot"), speaker_), line_);
  core::Table params;
  params.set("lv", core::Value(1.0));
  params.set("magicNum", core::Value(combat::MagicNumber::GetNum(1)));
  app::nodebits::setRich(bound(*this, "plotDlg"), app::ViewUtil::ApplyDesc(line.textOr(""), params));
  app::nodebits::show(*this, "btGoto", onLastLine() && !field(record_, "btTitle").isNil());

  if (newPortrait && icon) {
    icon->stopAllActions();
    // On a screen 960 wide, half is 480: a right-hand portrait starts at 870 and slides to 480, a
    // left-hand one goes from -870 to -480.
    icon->setPosition(who.right ? half + kPortraitOut : -(half + kPortraitOut), iconStartY_);
    icon->setRotation(0);
    // The 10 + 5 + 5 frames equal the 20 that the bubble waits, so it opens as the portrait comes
    // to rest. Change both together.
    icon->runAction(
        engine::Sequence::create({engine::MoveTo::create(frames(10), {who.right ? half : -half, 0}),
                                  engine::RotateTo::create(frames(5), -3), engine::RotateTo::create(frames(5), 0)}));
    if (bubble) {
      // The anchor lies on the speaker's side, so the bubble grows out from there. At a half width
      // of 480 it sits at 150 or -150.
      bubble->setAnchorPoint(who.right ? engine::Vec2(1, 0.5f) : engine::Vec2(0, 0.5f));
      bubble->setPosition(who.right ? half - kBubbleInset : -half + kBubbleInset, bubble->getPosition().y);
    }
  }

  const std::string tag = std::to_string(speaker_) + "_" + std::to_string(line_);
  auto live = liveness();
  // who and tag are copied, so the step records the line it was made for.
  auto done = engine::CallFunc::create([this, live, who, tag] {
    if (!live()) return;
    setBusy(false);
    hasShown_ = true;
    shownIcon_ = who.icon;
    shownRight_ = who.right;
    lineTag_ = tag;
  });
  // Without a bubble there is nothing to animate, but done must still run or taps would stay
  // blocked; the view itself carries the wait.
  if (!bubble) {
    runAction(engine::Sequence::create({engine::DelayTime::create(newPortrait ? frames(20) : 0), done}));
    return;
  }
  bubble->stopAllActions();
  bubble->setScale(0);
  bubble->setOpacity(0);
  bubble->setRotation(10 * d);
  auto sound = engine::CallFunc::create([] {
    if (app::hasService<app::Music>()) app::music().playEffect(kTalkSound);
  });
  // With a new portrait the steps last 20 + 12 + 4 + 3 + 1 = 40 frames, without one 20. done has
  // to come last, since it lets taps in again.
  bubble->runAction(engine::Sequence::create(
      {engine::DelayTime::create(newPortrait ? frames(20) : 0), sound,
       engine::Spawn::create({engine::ScaleTo::create(frames(12), 1), engine::RotateTo::create(frames(12), -6 * d),
                              engine::FadeIn::create(frames(12))}),
       engine::RotateTo::create(frames(4), 0), engine::RotateTo::create(frames(3), -3 * d),
       engine::RotateTo::create(frames(1), 0), done}));
}

void UIPlot::closeThen(bool withPortrait, std::function<void()> then) {
  setBusy(true);
  auto live = liveness();
  auto finish = engine::CallFunc::create([this, live, then] {
    if (!live()) return;
    // Released before the follow-up, which sets it again if it opens a line. After the end the
    // view stays busy while it closes.
    if (!ended_) setBusy(false);
    if (then) then();
  });
  engine::Node* bubble = bound(*this, "plotDlgBg");
  engine::Node* icon = bound(*this, "plotIcon");
  if (bubble) {
    bubble->stopAllActions();
    bubble->runAction(engine::ScaleTo::create(frames(6), 0));
  }
  // The wait matches the bubble's 6 frames and runs on the view, so finish comes even without a
  // bubble.
  if (!withPortrait || !icon) {
    runAction(engine::Sequence::create({engine::DelayTime::create(frames(6)), finish}));
    return;
  }
  const float half = engine::Director::instance().getVisibleSize().width / 2;
  const float outX = shownRight_ ? half + kPortraitOut : -(half + kPortraitOut);
  icon->stopAllActions();
  // The portrait takes 6 + 11 = 17 frames to leave, longer than the bubble's 6, so finish can hang
  // on it alone.
  icon->runAction(engine::Sequence::create({engine::ScaleTo::create(frames(6), 1, 1), engine::RotateTo::create(0, 6),
                                            engine::MoveTo::create(frames(11), {outX, 0}), finish}));
}

void UIPlot::endPlot() {
  // Set before the message goes out, so that further taps during the wait can't send it again.
  ended_ = true;
  setBusy(onAnima_);
  if (!field(record_, "client").isNil()) {
    exitPlot(true);
    return;
  }
  auto live = liveness();
  const core::Value id(plotId_);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Plot_Complete, core::Args(&id, 1), true,
                                             core::Value(core::function([this, live](core::Args a) {
                                               // The reply may come after the view is gone, and the
                                               // check must precede any use of this.
                                               if (live()) onCompleteReply(a);
                                               return core::Value();
                                             })));
}

void UIPlot::onCompleteReply(core::Args reply) {
  native::ReplyReader r(reply);
  // An empty error text means that the server accepted the completion.
  const std::string refusal = r.errorText();
  if (refusal.empty()) {
    exitPlot(true);
    return;
  }
  // The server keeps the plot queued, so an exit would only play it again:
  // the text is told and the last line waits for another end.
  if (app::hasService<app::Toasts>()) app::toasts().show(refusal, false);
  ended_ = false;
  setBusy(onAnima_);
}

void UIPlot::exitPlot(bool animate) {
  if (exited_) return;
  // Set before the steps below, so that a clean-up set off by one of them does not run the exit a
  // second time.
  exited_ = true;
  ended_ = true;
  setBusy(onAnima_);
  const core::Value action = field(record_, "action");
  // A failing action is reported; the count and the tutorial go on.
  if (!action.isNil())
    core::guarded([&] {
      if (core::Ref<task::TaskMgr> tasks = getApp().managerIfAny<task::TaskMgr>()) tasks->DoTaskTmplGoTo(action);
    });
  if (core::Ref<PlotMgr> plots = getApp().managerIfAny<PlotMgr>()) plots->plotViewExited();
  if (core::Ref<guide::GuideMgr> guide = getApp().managerIfAny<guide::GuideMgr>()) guide->OnPlotViewClose(this);
  if (!animate) return;
  auto live = liveness();
  // The order is bubble and portrait out, then the background's fade, then the removal, which
  // would cut the animations short if it came sooner.
  closeThen(true, [this, live] {
    if (!live()) return;
    engine::Node* bg = bound(*this, "plotBg");
    auto remove = engine::CallFunc::create([this, live] {
      // Something else may have detached the view during the fade, so the parent is checked as
      // well.
      if (live() && getParent()) removeFromParent(true);
    });
    if (bg)
      bg->runAction(engine::Sequence::create({engine::FadeOut::create(frames(11)), remove}));
    else
      runAction(remove);
  });
}

void registerUIPlot() { app::registerView<UIPlot>(UIPlot::kViewName); }

}  // namespace plot
