/*
 * Paces toast texts onto the screen through a fixed set of slots. A text waits in the pending
 * queue until a slot is free and the interval since the last one has passed; a scheduled tick
 * counts that interval down and tries again. Showing a toast takes a slot number from the free
 * queue to the active one and pushes the other toasts up, and ending it returns the number and may
 * bring on the next text. All of this works on one shared static state, and a serial per toast
 * tells late callbacks whether their slot has been reused.
 */
#include "app/views/base/floatmsg.hpp"

#include <cmath>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/views/base/baseutil.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

struct BaseFloatMsg::State {
  std::array<Slot, kSlotCount> slots;
  core::Ref<BaseQueue> activeQueue = BaseQueue::create();
  core::Ref<BaseQueue> freeQueue = BaseQueue::create();
  core::Ref<BaseQueue> pendingQueue = BaseQueue::create();
  double nextPopTime = 0;
  engine::Scheduler::Id pump = 0;
  std::uint64_t nextSerial = 1;

  State() {
    // All slot numbers start out free. They are taken from the front and returned at the back, so
    // the slot that has been free longest is used next.
    for (int i = 0; i < kSlotCount; ++i) freeQueue->PushBack({core::Value(i)});
  }
};

namespace {

constexpr int kMoveTag = 0x70a57;  // the push-up move of a toast's moveNode
constexpr engine::ui::Color4B kOutline{0x18, 0x0F, 0x06, 0xF0};
constexpr int kOutlineWidth = 3;
constexpr engine::ui::Color4B kGoodColour{0xFF, 0xF9, 0xF9, 0xFF};
constexpr engine::ui::Color4B kBadColour{0xFF, 0x30, 0x31, 0xFF};

std::uint8_t channel(const core::Table& t, const char* key) {
  const core::Value v = t.get(key);
  // After this check the value is rounded and clamped to a byte: 254.6 and 300 both give 255, and
  // -5 gives 0.
  if (!v.isNumber() || !std::isfinite(v.asNumber()))
    core::raise(std::string("FloatMsg: a colour needs a number ") + key + ", got " + v.kindName());
  // Non-finite values were refused above, so the NaN value is never taken.
  return core::clampWhole<std::uint8_t>(std::round(v.asNumber()), 0);
}

// Runs before the text is queued, so a bad style raises to the caller and not from a later tick.
// The channel calls serve only for their checks here.
void checkStyle(const core::Value& style) {
  if (style.isNil() || style.isBool()) return;
  if (style.isTable()) {
    const core::Table& t = style.asTable();
    channel(t, "r");
    channel(t, "g");
    channel(t, "b");
    return;
  }
  core::raise(std::string("FloatMsg: a style is true, false or a colour, got ") + style.kindName());
}

int slotIndex(const std::vector<core::Value>& values) { return static_cast<int>(values.at(0).asNumber()); }

}  // namespace

BaseFloatMsg::State& BaseFloatMsg::state() {
  static State s;
  return s;
}

const BaseFloatMsg::Slot& BaseFloatMsg::slot(int index) {
  if (index < 0 || index >= kSlotCount) core::raise(core::strprintf("BaseFloatMsg: no toast slot %d", index));
  return state().slots[static_cast<std::size_t>(index)];
}
int BaseFloatMsg::activeCount() { return state().activeQueue->Size(); }
int BaseFloatMsg::freeCount() { return state().freeQueue->Size(); }
int BaseFloatMsg::pendingCount() { return state().pendingQueue->Size(); }
double BaseFloatMsg::nextPopTime() { return state().nextPopTime; }

bool BaseFloatMsg::isPumpRunning() {
  const State& s = state();
  // The stored id alone is not enough, as it can outlast its schedule, so the scheduler is asked
  // too.
  return s.pump != 0 && engine::Director::instance().scheduler().isScheduled(s.pump);
}

void BaseFloatMsg::Reset() {
  State& s = state();
  if (isPumpRunning()) engine::Director::instance().scheduler().unschedule(s.pump);
  // Handlers left on old nodes see a serial that no slot carries any more.
  const std::uint64_t serial = s.nextSerial;
  s = State{};
  // Numbering carries on across a reset. If it began again, a new toast could get the serial an
  // old node's handler still holds, and that handler would end it.
  s.nextSerial = serial;
}

[[maybe_unused]] const bool kResetListed = addStaticReset("BaseFloatMsg", &BaseFloatMsg::Reset);

void BaseFloatMsg::FloatMsg(const std::string& text, const core::Value& style) {
  checkStyle(style);
  core::printInfo("float msg %s", text.c_str());
  // The style is stored even when nil, so each entry has two values and at(1) is valid when it is
  // taken out.
  state().pendingQueue->PushBack({core::Value(text), style});
  ActiveFloatMsg();
}

void BaseFloatMsg::tick(float dt) {
  State& s = state();
  // The countdown may end slightly below zero; anything not above zero counts as elapsed.
  if (s.nextPopTime > 0) s.nextPopTime -= dt;
  ActiveFloatMsg();
}

void BaseFloatMsg::ActiveFloatMsg() {
  State& s = state();
  if (s.freeQueue->Size() == 0 || s.nextPopTime > 0 || s.pendingQueue->Size() == 0) return;
  // The size check above guarantees an entry here. From this point the text is used up: without a
  // running scene it is not shown, yet it still costs one interval.
  std::vector<core::Value> entry = *s.pendingQueue->PopFront();
  s.nextPopTime = popIntervalTime;
  // The pump starts first: a toast that fails to build must not stop the
  // texts behind it from being paced out.
  if (!isPumpRunning()) s.pump = engine::Director::instance().scheduler().schedule(tick, kPumpInterval);
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (scene && scene->isRunning()) show(std::string(entry.at(0).asText()), entry.at(1));
}

void BaseFloatMsg::show(const std::string& text, const core::Value& style) {
  State& s = state();
  if (!AppStatic) core::raise("BaseFloatMsg: toasts need the app object");
  // Built before a slot is taken, so a broken layout leaves the slots alone.
  core::Ref<ViewBase> base = AppStatic->createView(kViewName);
  auto* view = dynamic_cast<UIBaseFloatMsg*>(base.get());
  engine::ui::Text* txt = view ? view->txt_float() : nullptr;
  if (!txt) core::raise(std::string("BaseFloatMsg: ") + kViewName + " has no text txt_float");
  engine::Node* scene = engine::Director::instance().getRunningScene();

  const int index = slotIndex(*s.freeQueue->PopFront());
  Slot& sl = s.slots[static_cast<std::size_t>(index)];
  const std::uint64_t serial = s.nextSerial++;
  // Opacity cascades from topNode through moveNode to the view, so one fade on topNode dims the
  // whole toast.
  view->setCascadeOpacityEnabled(true);

  txt->enableOutline(kOutline, kOutlineWidth);
  txt->setString(text);
  if (style.isTable()) {
    const core::Table& t = style.asTable();
    txt->setTextColor({channel(t, "r"), channel(t, "g"), channel(t, "b"), 0xFF});
  } else {
    // Only false gives the bad colour; nil counts as good. The sound below needs a real bool, so
    // nil and custom colours stay silent.
    txt->setTextColor(style.isBool() && !style.asBool() ? kBadColour : kGoodColour);
  }
  if (style.isBool()) MusicUtil::PlayEffect(style.asBool() ? kGoodSound : kBadSound);

  engine::layout::Timeline* timeline = view->getResourceTimeline();
  if (timeline) {
    view->runAction(core::Ref<engine::Action>(timeline));
    timeline->gotoFrameAndPlay(0, false);
  }

  // Two nested nodes split the work: topNode holds the screen position and the fade-out, moveNode
  // the push-up, so a push starts from 0 wherever the toast stands.
  sl.moveNode = engine::Node::create();
  sl.moveNode->setCascadeOpacityEnabled(true);
  sl.moveNode->addChild(base);
  sl.currentY = 0;
  sl.topNode = engine::Node::create();
  sl.topNode->setCascadeOpacityEnabled(true);
  sl.topNode->addChild(sl.moveNode);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // Centred across, two thirds of the way up: a visible height of 720 puts it at y 480.
  sl.topNode->setPosition(screen.width / 2, screen.height * 2 / 3);
  sl.serial = serial;
  scene->addChild(sl.topNode, kZOrder);

  // The id names the queue entry and is what PopById needs later; the index names the slot. The
  // two numbers need not match.
  sl.id = s.activeQueue->PushBack({core::Value(index)});
  sl.active = true;

  // Slots are reused at once: every callback checks it still has its toast.
  auto mine = [index, serial] {
    const Slot& now = state().slots[static_cast<std::size_t>(index)];
    return now.serial == serial && now.topNode;
  };
  if (timeline)
    timeline->setFrameEventCallFunc([index, mine](const engine::layout::FrameEvent&) {
      if (mine()) UnActiveFloatMsg(index);
    });
  sl.topNode->addHandler(engine::Node::Event::Cleanup, [index, mine] {
    if (!mine()) return;
    // Already being removed with its scene: only forgotten here.
    Slot& now = state().slots[static_cast<std::size_t>(index)];
    // Cleared before endToast, which then skips removing a node that is already on its way out.
    now.topNode = nullptr;
    now.moveNode = nullptr;
    // The scene is changing: a text taken now would find no running scene
    // and be lost, so the waiting ones go to the pump's next tick.
    endToast(index, false);
  });

  // New toasts join the active queue at its end, so this list runs from oldest to newest.
  std::vector<int> others;
  s.activeQueue->ForEach([&](const std::vector<core::Value>& v) {
    if (slotIndex(v) != index) others.push_back(slotIndex(v));
  });
  for (int other : others) {
    Slot& o = s.slots[static_cast<std::size_t>(other)];
    if (!o.moveNode) continue;
    o.moveNode->stopActionByTag(kMoveTag);
    // The target builds on currentY, the goal of the previous push, not on where the node is now.
    // A toast caught halfway through its first push therefore still ends exactly two steps up.
    core::Ref<engine::Action> move = engine::MoveTo::create(moveIntervalTime, {0, o.currentY + moveIntervalPos});
    move->setTag(kMoveTag);
    o.moveNode->runAction(move);
    o.currentY += moveIntervalPos;
  }

  // The new toast took the last free slot, so the oldest fades out early to make room for the next
  // text.
  if (s.freeQueue->Size() == 0 && !others.empty()) {
    const int oldest = others.front();
    Slot& o = s.slots[static_cast<std::size_t>(oldest)];
    if (o.topNode) {
      const std::uint64_t oldSerial = o.serial;
      o.topNode->runAction(engine::Sequence::create({
          engine::FadeTo::create(moveIntervalTime, 0),
          engine::CallFunc::create([oldest, oldSerial] {
            const Slot& now = state().slots[static_cast<std::size_t>(oldest)];
            // The toast's own timeline may have ended it during the fade and the slot may hold
            // another by now, hence the serial check.
            if (now.serial == oldSerial && now.topNode) UnActiveFloatMsg(oldest);
          }),
      }));
    }
  }
}

void BaseFloatMsg::UnActiveFloatMsg(int index) { endToast(index, true); }

void BaseFloatMsg::endToast(int index, bool showNext) {
  if (index < 0 || index >= kSlotCount) core::raise(core::strprintf("BaseFloatMsg: no toast slot %d", index));
  State& s = state();
  Slot& sl = s.slots[static_cast<std::size_t>(index)];
  core::printInfo("node unactive testId:%d", sl.id);
  if (sl.topNode) {
    // The slot is emptied before the node is removed, because removal can run the Cleanup handler.
    // That handler then finds no topNode and does not end the toast a second time.
    core::Ref<engine::Node> top = std::move(sl.topNode);
    sl.topNode = nullptr;
    sl.moveNode = nullptr;
    top->removeFromParent(true);
  }
  // Ending a slot that is already free changes no queue; otherwise its number could stand in the
  // free queue twice.
  if (sl.active) {
    sl.active = false;
    s.activeQueue->PopById(sl.id);
    s.freeQueue->PushBack({core::Value(index)});
    if (s.activeQueue->Size() == 0 && isPumpRunning()) {
      engine::Director::instance().scheduler().unschedule(s.pump);
      s.pump = 0;
      // With no toast left on screen there is nothing to keep apart from, so the next text may
      // show at once.
      s.nextPopTime = 0;
    }
  }
  if (showNext)
    ActiveFloatMsg();
  else if (s.pendingQueue->Size() > 0 && !isPumpRunning())
    s.pump = engine::Director::instance().scheduler().schedule(tick, kPumpInterval);
}

void FloatMsg(const std::string& text, const core::Value& style) {
  core::printInfo("base  float msg %s", text.c_str());
  BaseFloatMsg::FloatMsg(Localization::GetDescText(text), style);
}

void registerFloatMsg() {
  registerView<UIBaseFloatMsg>(BaseFloatMsg::kViewName);
  core::Value mod = BaseUtil::module();
  auto* m = dynamic_cast<ServiceModule*>(&mod.asHost());
  // A second registration stops here and keeps the FloatMsg already in the module.
  if (!m || m->member("FloatMsg").isCallable()) return;
  m->method("FloatMsg", core::function([](core::Args a) {
              const core::Value& text = core::arg(a, 0);
              // Values that are not text are shown as their display text. A missing style stays
              // nil: good colour, no sound.
              FloatMsg(text.isText() ? std::string(text.asText()) : core::toDisplayText(text), core::arg(a, 1));
            }));
}

}  // namespace app
