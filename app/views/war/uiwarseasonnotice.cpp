/*
 * Runs three season popups; the two notices fill their labels once, while the allocation wait
 * keeps working until the player has a country. Its centre is update(), called on opening, on a
 * change of the player's data and after each poll reply. It either finishes the popup or chooses
 * between the countdown and the allocation display. The countdown's end or a running allocation
 * starts the polling, whose replies feed the counts back into update().
 */
#include "app/views/war/uiwarseasonnotice.hpp"

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/warseason/seasonrules.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

namespace {

constexpr core::LogDomain kLog("war");

// A local static is built on first use, so code running during static initialisation, such as the
// initialiser below, finds the vector ready.
std::vector<double>& hoursSlot() {
  static std::vector<double> hours;
  return hours;
}

// Refills the same vector instead of replacing it, so a reference obtained from allocationHours()
// stays valid across a reset.
void resetHours() {
  const auto& def = campaignmap::LogicGlobalDef::War_FirstSeasonHour;
  hoursSlot().assign(def.begin(), def.end());
}

// The initialiser is run for its effects: it fills the hours at program start and lists the reset
// function. The value itself is not read, hence the attribute.
[[maybe_unused]] const bool kResetListed = [] {
  resetHours();
  return app::addStaticReset("UIWarWaitSeason", &resetHours);
}();

// The War_WaitPlayerAmount reply: the real count (non-zero while the
// allocation runs), then the players waiting; none when it does not read.
struct WaitCount {
  double real = 0, active = 0;
};
std::optional<WaitCount> waitCountOf(core::Args reply) {
  native::ReplyReader r(reply);
  // Braced initialisers are evaluated left to right, so the first number read is the real count
  // and the second the active one. With parentheses around function arguments that order would not
  // be guaranteed.
  const WaitCount count{r.number(), r.number()};
  // Checked once after both reads; a failure in either discards the pair, so callers never see
  // half a reply.
  if (!r.ok()) {
    kLog.error("the season wait count is refused: %s", r.error().c_str());
    return std::nullopt;
  }
  return count;
}

// Closes the popup, then runs the close function when one was given.
void closeThenCall(app::ViewBase& view, const std::function<void()>& close) {
  closePopup(view);
  if (close) close();
}

}  // namespace

std::vector<double>& UIWarWaitSeason::allocationHours() { return hoursSlot(); }

void UIWarWaitSeason::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  // Must be stored before update() below, which may already call it.
  close_ = functionArg(args, 1);
  // This button only dismisses the popup. close_ runs from update() alone, when a country is
  // found.
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });
  if (update()) {
    // Placed already: nothing shows and nothing takes a touch, wherever the
    // caller puts the view; it leaves on the next frame.
    setVisible(false);
    // The captured reference keeps the view alive until the deferred removal has run, even if
    // nobody else holds it.
    core::Ref<engine::Node> self(this);
    app::ViewUtil::CallLater(
        app::ViewUtil::SafeAckFunc(this, std::function<void()>([self] { self->removeFromParent(); })));
    return;
  }
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"dsplayerinfo"},
                                        [this](const core::Value&, const core::Value&) { update(); });
  // Set after the first update(), so that call cannot try to close a popup that was never opened;
  // from here on update() closes it itself.
  opened_ = true;
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

bool UIWarWaitSeason::update() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  if (mine.id > 0) {
    // Several data changes or replies can arrive once the country is set; done_ makes the closing
    // and the callback happen once.
    if (!done_) {
      done_ = true;
      if (opened_) closePopup(*this);
      if (close_) close_();
    }
    return true;
  }
  const double now = serverNow();
  next_ = warseason::nextAllocationTime(now, midnightOf(now), allocationHours());
  engine::Node* wait = bound(*this, "ndWait");
  engine::Node* alloc = bound(*this, "ndAlloc");
  // Two signs lead to the allocation display: the player's warWait is 0, or the last poll reported
  // a non-zero real count. Otherwise the player is still waiting for next_.
  if (app::numberField(mine.info, "warWait") == 0 || allocating_) {
    show(wait, false);
    show(alloc, true);
    // Each poll reply leads back here through update(); startPolling returns at once when already
    // running, so this does not stack up timers or requests.
    startPolling();
  } else {
    show(wait, true);
    show(alloc, false);
    if (engine::Node* time = bound(*this, "lbTime")) {
      // Without allocation hours there is nothing to count to.
      if (next_)
        app::TimeUtil::SetTimeCountDown(
            *time, {}, *next_, app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { startPolling(); })));
      else
        app::TimeUtil::StopTimeCountDown(*time);
    }
    // Shows the last known number straight away; the reply below replaces it.
    showCount();
    // This reply refreshes the label only. Calling update() from it would send the same request
    // again in this branch, and each answer would trigger the next.
    auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                              const std::optional<WaitCount> count = waitCountOf(a);
                                              if (!count) return;
                                              active_ = count->active;
                                              showCount();
                                            }));
    app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_WaitPlayerAmount, {}, true, core::Value(reply));
  }

  const core::Value table = app::readRecord(app::gameFileReader(), kLevelFile);
  const std::vector<warseason::WarLevelTmpl> levels = warseason::warLevelsOf(table);
  const warseason::WaitingPlayer player{app::numberField(mine.info, "warLevel"),
                                        app::numberField(mine.info, "warLevelTime"),
                                        app::numberField(mine.info, "level")};
  // The level name is set in both displays. The pointer is null when no level suits the player,
  // and the label then keeps its text.
  if (const warseason::WarLevelTmpl* shown = warseason::shownWarLevel(levels, player, next_))
    setText(bound(*this, "lbLevelName"), shown->name);
  return false;
}

void UIWarWaitSeason::showCount() {
  if (engine::Node* amount = bound(*this, "lbWaitPlayerAmt")) {
    const core::Value v(active_);
    app::ViewUtil::SetLocalString(amount, core::Args(&v, 1));
  }
}

void UIWarWaitSeason::startPolling() {
  // polling_ is never cleared, so polling starts at most once in the view's life, whether the
  // countdown or update() asks first.
  if (polling_) return;
  polling_ = true;
  // The first request goes out at once; the frame handler only takes care of the following ones.
  poll();
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("poll", [this](float dt) {
    pollTimer_ += dt;
    // The timer has to exceed the interval and restarts from 0, dropping the excess. With frames
    // of 0.5 seconds it stands at 5.0 after ten frames and polls on the eleventh, at 5.5.
    if (pollTimer_ > kPollSeconds) {
      pollTimer_ = 0;
      poll();
    }
  });
}

void UIWarWaitSeason::poll() {
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            const std::optional<WaitCount> count = waitCountOf(a);
                                            // An unreadable reply leaves the counts and the
                                            // display as they are; the next poll asks again.
                                            if (!count) return;
                                            active_ = count->active;
                                            // Stored before update(), which reads it to choose the
                                            // display. A count back at 0 returns a player with a
                                            // non-zero warWait to the countdown.
                                            allocating_ = count->real != 0;
                                            update();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_WaitPlayerAmount, {}, true, core::Value(reply));
}

void UIWarNextSeason::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  const double country = core::arg(args, 1).numberOr(0);
  // Held in a local and copied into the click handler, which outlives this function; unlike the
  // wait popup, this one needs it nowhere else.
  std::function<void()> close = functionArg(args, 2);
  showFlag(getApp(), bound(*this, "ndFlag"), flagIcon(country));
  // The layout gives the label its width, within which the text wraps.
  if (engine::Node* desc = bound(*this, "lbDesc")) {
    const core::Value name(countryName(getApp(), country));
    app::ViewUtil::SetLocalString(desc, core::Args(&name, 1));
  }
  onClick(bound(*this, "btClose"), [this, close] { closeThenCall(*this, close); });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void UIWarSeasonOver::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  const double code = core::arg(args, 1).numberOr(0);
  std::function<void()> close = functionArg(args, 2);
  const std::vector<engine::Node*> labels = boundList(*this, "lbRes");
  // The labels stand in the order of the result codes, which start at 1: code 2 shows labels[1]
  // and hides the rest, and a code without a label hides them all.
  for (std::size_t i = 0; i < labels.size(); ++i) show(labels[i], static_cast<double>(i + 1) == code);
  // Exactly one of the two panels shows: code 3 gives lyLose, any other code lyWin.
  show(bound(*this, "lyWin"), code != kDefeat);
  show(bound(*this, "lyLose"), code == kDefeat);
  onClick(bound(*this, "btClose"), [this, close] { closeThenCall(*this, close); });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void registerSeasonNoticeViews() {
  app::registerView<UIWarWaitSeason>(UIWarWaitSeason::kViewName);
  app::registerView<UIWarNextSeason>(UIWarNextSeason::kViewName);
  app::registerView<UIWarSeasonOver>(UIWarSeasonOver::kViewName);
}

}  // namespace war
