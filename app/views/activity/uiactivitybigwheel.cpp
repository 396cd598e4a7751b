/*
 * Runs a prize wheel: it draws the ring, prices, chests and time window from the player's bigwheel
 * record and the config tables, and sends spins and chest claims to the server. A single spin
 * starts a highlight chase at once, then the reply gives the chase its resting slot, and the prize
 * popup opens when it rests or the player taps. Ten spins skip the chase and list their drops. The
 * spin number and the wheeling flag tie late replies, timers and taps to the spin they belong to.
 * clearWheel is the common end of a chase.
 */
#include "app/views/activity/uiactivitybigwheel.hpp"

#include <optional>
#include <random>
#include <string>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/activity/activityrules.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

namespace {

constexpr core::LogDomain kLog("activity");
// Names the frame handler of the chase. startWheel adds it, and loopWheel or clearWheel removes it
// by the same name.
constexpr const char* kLoop = "WheelLoop";
// More drops than ten spins give: the reply is not a spin.
constexpr int kMostDrops = 1000;
constexpr const char* kDayChange = "DayChangeUpdate";
constexpr const char* kChestView = "activity.uichest";
constexpr const char* kBagGet = "bag.uibagget";
// The currency param that the spin prices are checked against, both when drawing and on a tap.
constexpr double kRmb = 1;

// For the static checks, which have no view to ask for the app. Gives null when the host is not a
// MyApp.
app::MyApp* runningApp() { return dynamic_cast<app::MyApp*>(app::appHost()); }

core::Ref<core::HostObject> wheelRecord(app::MyApp& app) {
  return app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("bigwheel");
}

// The record is tested first, so a player without one counts as not showing and no field is read.
bool showingFor(const core::Ref<core::HostObject>& rec, double now) {
  return rec && app::numberField(rec, "beginTime") <= now && now <= app::numberField(rec, "endTime");
}

// Gives nil when the file does not read as a table.
core::Value activityRowOf(app::MyApp& app, const core::Ref<core::HostObject>& rec) {
  const core::Value table = app.manager<ActivityManager>()->readTable(UIActivityBigWheel::kActivityFile);
  return table.isTable() ? table.asTable().get(app::numberField(rec, "activityId")) : core::Value();
}

// Ring and chest files are both chosen by the record's wheelgroupId, so the two belong to the same
// set.
std::string setFile(const char* folder, const core::Ref<core::HostObject>& rec) {
  return folder + core::formatNumber(app::numberField(rec, "wheelgroupId"));
}

std::vector<core::Value> chestRows(app::MyApp& app, const core::Ref<core::HostObject>& rec) {
  return app::listRows(app.manager<ActivityManager>()->readTable(setFile(UIActivityBigWheel::kChestFolder, rec)));
}

// The dot, the page and the spin button all count through here, so they agree on whether a free
// spin is left.
WheelCounters countersOf(const core::Ref<core::HostObject>& rec, const core::Value& act, double now) {
  return wheelCounters(app::numberField(rec, "todaytimes"), app::numberField(rec, "times"),
                       app::numberField(rec, "refreshTime"), app::numberField(act, "wheelTimes"), now);
}

// The row shape handed to the reward popup, used for the server's drops and for a prize read from
// the ring.
core::Value dropRow(double type, double param, double amount) {
  return core::Value(core::Table::map({{core::Value("type"), core::Value(type)},
                                       {core::Value("param"), core::Value(param)},
                                       {core::Value("amount"), core::Value(amount)}}));
}

void openRewards(const core::Value& list) {
  const core::Value args[] = {list};
  app::sceneViews().open(kBagGet, args);
}

// An empty list opens no popup.
void openDrops(const std::vector<SpinDrop>& drops) {
  if (drops.empty()) return;
  auto list = core::Table::make();
  for (const SpinDrop& d : drops) list->push(dropRow(d.type, d.param, d.amount));
  openRewards(core::Value(list));
}

}  // namespace

// The static lives in the function and is handed out by reference, so a function assigned to it
// serves later chases of every wheel page.
std::function<int()>& UIActivityBigWheel::startSlot() {
  static std::function<int()> slot;
  return slot;
}

bool UIActivityBigWheel::IsShowing() {
  app::MyApp* app = runningApp();
  return app && showingFor(wheelRecord(*app), app::serverTime());
}

// Looks for a free spin first and reads the chest table only when there is none. With 30 spins
// made, an unclaimed chest at 20 gives a dot, while one at 50 does not.
bool UIActivityBigWheel::IsHaveDot() {
  app::MyApp* app = runningApp();
  // The wheel's tables come through the events manager.
  if (!app || !app->managerIfAny<ActivityManager>()) return false;
  const double now = app::serverTime();
  auto rec = wheelRecord(*app);
  if (!showingFor(rec, now)) return false;
  if (countersOf(rec, activityRowOf(*app, rec), now).free > 0) return true;
  const double sum = app::numberField(rec, "sumWheelTimes"), bits = app::numberField(rec, "bitreward");
  for (const core::Value& chest : chestRows(*app, rec))
    if (!chestClaimed(bits, app::numberField(chest, "id")) && sum >= app::numberField(chest, "times")) return true;
  return false;
}

std::string UIActivityBigWheel::getTimeStr(double beginTime, double endTime) {
  // The namespace must be written out, because the member of the same name hides the free function
  // that takes one time.
  return activity::getTimeStr(beginTime) + "—" + activity::getTimeStr(endTime);
}

// Looked up afresh on each call, so a tap or a late reply works with the current record and not
// the one last drawn.
core::Ref<core::HostObject> UIActivityBigWheel::record() const { return wheelRecord(getApp()); }

core::Value UIActivityBigWheel::activityRow() const { return activityRowOf(getApp(), record()); }

core::Value UIActivityBigWheel::getUpRewards() const {
  return getApp().manager<ActivityManager>()->readTable(setFile(kRingFolder, record()));
}

std::vector<core::Value> UIActivityBigWheel::getBoxRewards() const { return chestRows(getApp(), record()); }

// Boxes count from 1, like the layout's boxView nodes. Any other number gives null.
app::ViewBase* UIActivityBigWheel::box(int i) const {
  return i >= 1 && i <= static_cast<int>(boxes_.size()) ? boxes_[static_cast<std::size_t>(i) - 1].get() : nullptr;
}

// Builds the chest boxes before the first draw, since onUpdate reads boxes_ and shakes_ by
// position.
void UIActivityBigWheel::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  for (int i = 1; i <= kBoxes; ++i) {
    const core::Value layout(kNodeLayout);
    core::Ref<app::ViewBase> child = getApp().createView(app::UIEmptyView::kViewName, core::Args(&layout, 1));
    if (engine::Node* holder = nb::bound(*this, "boxView", i)) holder->addChild(child);
    nb::onClick(nb::bound(*child, "box"), [this, i] {
      // The chests are read at the tap, not when the page is built, so the popup gets the current
      // set. A box beyond the end of the set does nothing.
      const std::vector<core::Value> chests = getBoxRewards();
      if (static_cast<std::size_t>(i) > chests.size()) return;
      const core::Value chest = chests[static_cast<std::size_t>(i) - 1];
      const bool reached = app::numberField(record(), "sumWheelTimes") >= app::numberField(chest, "times");
      // The popup gets the claim as a function holding its own chest row. claimChest tests the
      // spin count again when it runs.
      auto action = app::ViewUtil::SafeAckFunc(this, core::function([this, chest](core::Args) { claimChest(chest); }));
      const core::Value args[] = {chest, core::Value(reached), core::Value(action)};
      app::sceneViews().open(kChestView, args);
    });
    boxes_.push_back(child);
    // Keeps shakes_ as long as boxes_, so one index serves both. The timeline itself is fetched
    // when its chest is first ready to open.
    shakes_.emplace_back();
  }
  nb::onClick(nb::bound(*this, "btChou"), [this] { spinOne(); });
  nb::onClick(nb::bound(*this, "btTenChou"), [this] { spinTen(); });
  // The touch layer is a child of the running scene, not of this page. Without this it would stay
  // behind when the page goes and keep swallowing taps.
  addHandler(Event::Cleanup, [this] {
    if (layer_) layer_->removeFromParent();
    layer_ = nullptr;
  });
  app::ViewUtil::ListenPlayerDataChange(this, {"bigwheel"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

// Redraws the whole page from the record and tables. It runs on creation, when bigwheel data
// changes and shortly after the day turns, so it must bear being called repeatedly, also during a
// chase.
void UIActivityBigWheel::onUpdate() {
  auto frames = app::ViewUtil::extendEnterFrame(this);
  // Drops a pending wait for the day change, since this draw already shows the current state and
  // sets the count-down again below.
  frames->removeEnterFrame(kDayChange);
  auto rec = record();
  const core::Value act = activityRow();
  const double now = app::serverTime();
  const WheelCounters n = countersOf(rec, act, now);
  const double wheelTimes = app::numberField(act, "wheelTimes"), cost = app::numberField(act, "wheelCost");

  nb::show(*this, "lbCostFree", n.free > 0);
  for (const char* name : {"lbCost", "lbFreeTime", "lbFreeTimeDesc"}) nb::show(*this, name, n.free <= 0);
  nb::show(*this, "lbFreeDesc", false);
  // The label shows spins used, not spins left: 50 a day with 47 left reads as 3 and 50.
  const core::Value today[] = {core::Value(wheelTimes - n.left), core::Value(wheelTimes)};
  engine::Node* todayTimes = nb::bound(*this, "lbTodayTimes");
  nb::setFormat(todayTimes, core::Args(today, 2));
  if (n.left <= 0) {
    nb::setColour(todayTimes, 255, 0, 0);
  } else {
    nb::setColour(todayTimes, 40, 238, 40);
  }
  auto costs = getApp().manager<cost::CostMgr>();
  // Fills in an amount and colours it white when the player can pay it, red when not. The check is
  // made for one spin and for ten separately, so the ten-spin price can be red alone.
  const auto price = [&](const char* name, double amount) {
    engine::Node* label = nb::bound(*this, name);
    const core::Value v(amount);
    nb::setFormat(label, core::Args(&v, 1));
    if (costs->CheckCost(drop::DROP_TYPE::Currency, kRmb, amount, false).first) {
      nb::setColour(label, 255, 255, 255);
    } else {
      nb::setColour(label, 255, 0, 0);
    }
  };
  price("lbCost", cost);
  price("lbTenCost", 10 * cost);
  const core::Value sum(app::numberField(rec, "sumWheelTimes"));
  nb::setFormat(nb::bound(*this, "sumTimes"), core::Args(&sum, 1));

  const core::Value ring = getUpRewards();
  auto drops = getApp().manager<drop::DropManager>();
  for (int i = 1; i <= kWheelSlots; ++i) {
    engine::Node* slot = nb::bound(*this, "slot", i);
    if (!slot) continue;
    nb::show(nb::bound(*slot, "highlight"), false);
    const core::Value row = ring.isTable() ? ring.asTable().get(static_cast<double>(i)) : core::Value();
    // A slot without a row in the ring table is left as it was.
    if (!row.isTable()) continue;
    drops->SetDrop({app::numberField(row, "type"), app::numberField(row, "param"), app::numberField(row, "amount")},
                   nb::bound(*slot, "ndIcon"), nb::boundText(*slot, "lbAmt"), nullptr, nb::bound(*slot, "itemQuality"));
  }

  const std::vector<core::Value> chests = getBoxRewards();
  // The last chest's spin count is the full length of the bar, so the rows must be in rising order
  // of times.
  const double maxTimes = chests.empty() ? 0 : app::numberField(chests.back(), "times");
  const double bits = app::numberField(rec, "bitreward");
  auto* bar = nb::boundAs<engine::ui::LoadingBar>(*this, "pgLiveness");
  for (int i = 1; i <= kBoxes; ++i) {
    engine::Node* holder = nb::bound(*this, "boxView", i);
    app::ViewBase* child = box(i);
    const bool present = static_cast<std::size_t>(i) <= chests.size();
    nb::show(holder, present);
    if (!holder || !child || !present) continue;
    const core::Value& chest = chests[static_cast<std::size_t>(i) - 1];
    const double times = app::numberField(chest, "times");
    const bool claimed = chestClaimed(bits, app::numberField(chest, "id"));
    const bool reached = sum.asNumber() >= times;
    // Places the box along the bar by its share of maxTimes. Only x is worked out; y stays as the
    // layout has it.
    if (bar)
      holder->setPosition(chestPlace(bar->getPosition().x, bar->getContentSize().width, times, maxTimes),
                          holder->getPosition().y);
    nb::show(*child, "lbTaken", claimed);
    const core::Value t(times);
    nb::setFormat(nb::bound(*child, "lbLivValue"), core::Args(&t, 1));
    if (engine::Node* b = nb::bound(*child, "box")) {
      // A claimed box is made transparent rather than hidden, so its touch must be switched off
      // separately. The boxTaken picture takes the opposite opacity.
      b->setOpacity(claimed ? 0 : 255);
      if (auto* w = dynamic_cast<engine::ui::Widget*>(b)) w->setTouchEnabled(!claimed);
    }
    if (engine::Node* taken = nb::bound(*child, "boxTaken")) taken->setOpacity(claimed ? 255 : 0);
    nb::grey(nb::bound(*child, "ndGray"), !reached);
    core::Ref<engine::layout::Timeline>& shake = shakes_[static_cast<std::size_t>(i) - 1];
    if (!claimed && reached) {
      if (!shake) {
        shake = core::Ref<engine::layout::Timeline>(child->getResourceTimeline());
        // The action is started only when the timeline has no target yet, so one that is already
        // running on the node is not run twice.
        if (shake && !shake->getTarget()) child->getResourceNode()->runAction(core::Ref<engine::Action>(shake.get()));
      }
      // A shake that is already playing is left alone; otherwise each redraw would start it again
      // from the beginning.
      if (shake && !shake->isPlaying()) shake->play("shake", true);
    } else if (shake) {
      // Once the chest is claimed, or is no longer reached, the shake stops at its end frame. A
      // chest that never shook has no timeline and skips this.
      shake->gotoFrameAndStop(shake->getEndFrame());
    }
  }
  if (bar) bar->setPercent(static_cast<float>(barPercent(sum.asNumber(), maxTimes)));

  if (auto* one = nb::boundButton(*this, "btChou")) {
    one->setTouchEnabled(n.left > 0);
    nb::grey(one, n.left <= 0);
  }
  // Ten spins need ten left in the day: with 9 left this button is off while the single one still
  // works.
  if (auto* ten = nb::boundButton(*this, "btTenChou")) {
    ten->setTouchEnabled(n.left >= 10);
    nb::grey(ten, n.left < 10);
  }
  const double begin = app::numberField(rec, "beginTime"), end = app::numberField(rec, "endTime");
  engine::Node* window = nb::bound(*this, "lbActivityTime");
  // Both ends must have a local date before the window is formatted. The other branch logs the two
  // raw times.
  if (app::SyncTimer::HasLocalDate(begin) && app::SyncTimer::HasLocalDate(end)) {
    const core::Value when(getTimeStr(begin, end));
    nb::setFormat(window, core::Args(&when, 1));
  } else {
    // The label shows its layout text again, not an earlier draw's window.
    if (const std::optional<std::string> layout = window ? app::ViewUtil::LocalStringOf(*window) : std::nullopt)
      nb::setText(window, *layout);
    kLog.info("the wheel's window %s to %s has no date", core::formatNumber(begin).c_str(),
              core::formatNumber(end).c_str());
  }
  if (engine::Node* free = nb::bound(*this, "lbFreeTime")) {
    // When the count-down to the next day runs out, a frame handler waits before the page redraws.
    app::TimeUtil::SetTimeCountDown(*free, {}, app::TimeUtil::GetNextDayTime(now), [this] {
      dayFrames_ = 0;
      app::ViewUtil::extendEnterFrame(this)->addEnterFrame(kDayChange, [this](float) {
        // Lets 60 frames pass and redraws on the 61st. That onUpdate starts the count-down for the
        // following day.
        if (dayFrames_++ < kDayChangeFrames) return;
        app::ViewUtil::extendEnterFrame(this)->removeEnterFrame(kDayChange);
        onUpdate();
      });
    });
  }
}

// The price is checked only when no free spin is left. A tap during a running chase sends nothing.
void UIActivityBigWheel::spinOne() {
  auto rec = record();
  const core::Value act = activityRow();
  if (countersOf(rec, act, app::serverTime()).free <= 0 &&
      !getApp()
           .manager<cost::CostMgr>()
           ->CheckCost(drop::DROP_TYPE::Currency, kRmb, app::numberField(act, "wheelCost"), true)
           .first)
    return;
  if (wheeling_) return;
  // Cleared before the layer goes up, so a tap on it cannot show the prize of the previous spin.
  finalReward_.reset();
  // The chase starts before the request is sent, so a request dropped at once still finds a
  // running spin to end. The number is copied after startWheel, which raises it.
  startWheel();
  const int spin = spin_;
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) { onSpinReply(a, false); }));
  // The one field tells the server which kind of spin is wanted: 0 for a single one, 1 for ten.
  const core::Value fields[] = {core::Value(0)};
  // A reply that will never come (refused, not sent, connection gone) ends
  // this spin's chase, while the page lives.
  std::function<void()> ended = app::ViewUtil::SafeAckFunc(this, std::function<void()>([this, spin] {
                                                             if (spin_ == spin && wheeling_) clearWheel();
                                                           }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Activity_BigWheel_ReqWheel, core::Args(fields, 1), true,
                                             core::Value(reply), [ended](app::MessageDelegate::Drop) { ended(); });
}

// Has no chase and no touch layer, so nothing needs ending if the request is lost. The price is
// ten times wheelCost, with no deduction for free spins.
void UIActivityBigWheel::spinTen() {
  const double cost = 10 * app::numberField(activityRow(), "wheelCost");
  if (!getApp().manager<cost::CostMgr>()->CheckCost(drop::DROP_TYPE::Currency, kRmb, cost, true).first) return;
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) { onSpinReply(a, true); }));
  const core::Value fields[] = {core::Value(1)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Activity_BigWheel_ReqWheel, core::Args(fields, 1), true,
                                             core::Value(reply));
}

// Serves both kinds of spin. A single spin whose chase still runs only gets its resting slot here,
// and the popup comes later from the chase.
void UIActivityBigWheel::onSpinReply(core::Args reply, bool ten) {
  // A count, then each drop's slot, type, param and amount; no error text.
  native::ReplyReader r(reply);
  std::vector<SpinDrop> drops(static_cast<std::size_t>(r.count(kMostDrops, 4)));
  for (SpinDrop& d : drops) {
    d.posId = r.number();
    d.type = r.number();
    d.param = r.number();
    d.amount = r.number();
  }
  // Tested after the whole list is read and before a drop is used, so a reply that breaks off
  // midway shows nothing.
  if (!r.ok()) {
    kLog.error("the spin reply is refused: %s", r.error().c_str());
    // Nothing to rest on: the chase ends as a refusal ends it.
    if (!ten && wheeling_) clearWheel();
    return;
  }
  const std::optional<int> prize = spinPrize(drops);
  finalReward_ = prize;
  if (ten || !wheeling_) {
    // Ten spins show every drop; so does a reply that comes after its
    // chase gave up waiting.
    openDrops(drops);
    return;
  }
  // Stops the waiting count in loopWheel. From here the chase ends by resting or by a tap.
  replied_ = true;
  if (!prize) {
    // A reply naming no slot has no place to rest: show what came.
    clearWheel();
    openDrops(drops);
    return;
  }
  chase_.prize = prize;
}

// Moves the highlight: the old slot fades out and the new one fades in. Without a slot it only
// puts the old one out, which is how clearWheel uses it.
void UIActivityBigWheel::light(std::optional<int> slot) {
  if (lit_) {
    if (engine::Node* slotNode = nb::bound(*this, "slot", *lit_))
      if (engine::Node* old = nb::bound(*slotNode, "highlight")) {
        // A fade may still be running from the last step. It is stopped first, so that two fades
        // do not pull the opacity in different directions.
        old->stopAllActions();
        old->runAction(engine::Sequence::create({engine::FadeTo::create(kFade, 0), engine::Hide::create()}));
      }
  }
  lit_ = slot;
  if (!slot) return;
  if (engine::Node* slotNode = nb::bound(*this, "slot", *slot))
    if (engine::Node* hl = nb::bound(*slotNode, "highlight")) {
      hl->stopAllActions();
      // The node was hidden by the page's draw or by the end of an earlier fade, so it must be
      // shown before its opacity matters.
      hl->setVisible(true);
      hl->runAction(engine::FadeTo::create(kFade, 255));
    }
}

// Resets what the last spin left behind and raises the spin number, so that delayed steps of an
// earlier spin no longer match.
void UIActivityBigWheel::startWheel() {
  wheeling_ = true;
  replied_ = false;
  waited_ = 0;
  ++spin_;
  chase_ = WheelChase{};
  if (startSlot()) {
    chase_.index = startSlot()();
  } else {
    static std::mt19937 draw{std::random_device{}()};
    // Both ends are included, so the chase may start on each slot from 1 to kWheelSlots. The draw
    // sets only where the light begins; the prize comes from the reply.
    chase_.index = std::uniform_int_distribution<int>(1, kWheelSlots)(draw);
  }
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame(kLoop, [this](float) { loopWheel(); });
  if (layer_) layer_->removeFromParent();
  layer_ = nullptr;
  engine::Node* scene = engine::Director::instance().getRunningScene();
  // Without a running scene the chase goes on, just with no layer over it.
  if (!scene) return;
  auto layer = engine::ui::Layout::create();
  layer->setContentSize(engine::Director::instance().getVisibleSize());
  nb::onTapSwallowed(layer.get(), [this] {
    // Taps before the reply are swallowed without effect. Once the prize is known, a tap skips the
    // rest of the chase and shows it at once.
    if (!finalReward_ || !wheeling_) return;
    showPrize();
    clearWheel();
  });
  scene->addChild(layer, kTouchLayerZ);
  layer_ = layer;
}

// Runs once a frame while the chase lasts. WheelChase decides which slot lights up and when to
// rest; this method carries that out.
void UIActivityBigWheel::loopWheel() {
  if (!wheeling_) return;
  // Only frames without a reply count. The 600th ends the chase, and a reply that still comes
  // later is shown as a plain list by onSpinReply.
  if (!replied_ && ++waited_ >= kReplyLimitFrames) {
    clearWheel();
    return;
  }
  const WheelChase::Frame f = chase_.frame();
  if (f.lit) light(*f.lit);
  if (!f.rest) return;
  // The stepping stops here, but wheeling_ stays true and the layer stays up until the pause on
  // the prize slot is over.
  app::ViewUtil::extendEnterFrame(this)->removeEnterFrame(kLoop);
  const int spin = spin_;
  engine::Node* slotNode = lit_ ? nb::bound(*this, "slot", *lit_) : nullptr;
  engine::Node* hl = slotNode ? nb::bound(*slotNode, "highlight") : nullptr;
  auto rest = [this, spin] {
    // During the pause a tap may have shown the prize already, or a new spin may have begun. The
    // test keeps the popup from opening twice or for the wrong spin.
    if (spin_ != spin || !wheeling_) return;
    showPrize();
    clearWheel();
  };
  // With no highlight node to carry the pause, the prize is shown straight away.
  if (!hl) return rest();
  hl->runAction(engine::Sequence::create({engine::DelayTime::create(kRest), engine::CallFunc::create(rest)}));
}

// Shows the ring table's row for the slot, not the drop fields of the reply. It leaves the spin
// state alone, so callers follow it with clearWheel. A slot without a row opens nothing.
void UIActivityBigWheel::showPrize() {
  if (!finalReward_) return;
  const core::Value ring = getUpRewards();
  const core::Value row = ring.isTable() ? ring.asTable().get(static_cast<double>(*finalReward_)) : core::Value();
  if (row.isNil()) return;
  auto list = core::Table::make();
  list->push(dropRow(app::numberField(row, "type"), app::numberField(row, "param"), app::numberField(row, "amount")));
  openRewards(core::Value(list));
}

// Can be called when no chase runs, as every step then finds nothing to undo. finalReward_ is
// kept, and the next spinOne resets it.
void UIActivityBigWheel::clearWheel() {
  light(std::nullopt);
  app::ViewUtil::extendEnterFrame(this)->removeEnterFrame(kLoop);
  wheeling_ = false;
  if (layer_) layer_->removeFromParent();
  layer_ = nullptr;
}

void UIActivityBigWheel::claimChest(const core::Value& chest) {
  if (app::numberField(record(), "sumWheelTimes") < app::numberField(chest, "times"))
    return app::toasts().show("开启条件不足，请继续夺宝", false);
  // Read from the chest row before sending. The reply carries only an error text, so the popup has
  // to show what the table promises.
  const core::Value rewards = app::recordField(chest, "dropList");
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([rewards](core::Args a) {
                                            native::ReplyReader r(a);
                                            const std::string err = r.text();
                                            // The reader is tested before the text is used, as a
                                            // broken reply could otherwise pass for an empty text,
                                            // which means success.
                                            if (!r.ok()) {
                                              kLog.error("the chest claim reply is refused: %s", r.error().c_str());
                                              return;
                                            }
                                            if (!err.empty()) return app::toasts().show(err, false);
                                            openRewards(rewards);
                                          }));
  const core::Value id = app::recordField(chest, "id");
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Activity_BigWheel_GetTimesReward, core::Args(&id, 1),
                                             true, core::Value(reply));
}

void registerUIActivityBigWheel() {
  app::registerView<UIActivityBigWheel>(UIActivityBigWheel::kViewName);
  // Gives the tab code the static checks, so it can ask about the dot and the time window without
  // a page being created.
  app::Tab::setPageClass(
      UIActivityBigWheel::kViewName,
      {.IsHaveDot = &UIActivityBigWheel::IsHaveDot, .ListenTag = nullptr, .IsShowing = &UIActivityBigWheel::IsShowing});
}

}  // namespace activity
