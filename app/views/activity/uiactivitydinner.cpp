/*
 * Runs two separate takes on one page: action points while a drop window is open, and food while
 * takes are left for the day. onUpdateText draws both from the activity manager and the player's
 * records, and it also stores takesToday_ and points_, which the tap handlers use later. It must
 * therefore run before a tap, which onCreate sees to. Each handler checks its conditions, sends a
 * request, and shows the reward flying only after a reply without an error.
 */
#include "app/views/activity/uiactivitydinner.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/activity/eventpages.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

namespace {

constexpr const char* kNoWindow = "等待下次领取时间段";
constexpr const char* kAllTaken = "今日领取次数已满";
constexpr const char* kNeedOnline = "需要整点时在线，才可领取";
constexpr const char* kTaken = "领取成功";
constexpr const char* kNotYet = "未到领取时间";
// These two go in the middle of the flyReward triple, between the leading 1 and the amount, and
// tell the two rewards apart.
constexpr double kActionPt = 8;
constexpr double kWood = 3;

void floatText(const char* text, bool good) { app::toasts().show(app::Localization::GetDescText(text), good); }

void grey(engine::Node* n, bool on) {
  if (n) app::ColorUtil::GrayNode(*n, on);
}

}  // namespace

void UIActivityDinner::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  nb::onClick(nb::bound(*this, "btGet"), [this] { takeActionPoints(); });
  nb::onClick(nb::bound(*this, "btGetDinner"), [this] { takeFood(); });
  // Both records matter: the food amount depends on the player's level, and the takes are kept in
  // "activitydinner".
  app::ViewUtil::ListenPlayerDataChange(this, {"player", "activitydinner"},
                                        [this](const core::Value&, const core::Value&) { onUpdateText(); });
  onUpdateText();
}

double UIActivityDinner::foodAmount() const {
  auto& app = const_cast<UIActivityDinner*>(this)->getApp();
  auto player = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  // The optional keeps a missing level apart from a level of 0: the first gives no food, the
  // second is still passed to the table function.
  const std::optional<double> level = app::numberFieldIf(player ? core::Value(player) : core::Value(), "level");
  const core::Value food = app::recordField(app.manager<ActivityManager>()->activitydinnerTmpl, "food");
  if (!level || !food.isCallable()) return 0;
  core::Value out;
  // A table function that fails gives no food rather than a broken page.
  core::guarded([&] { out = food.asCallable().invoke(*level); });
  // out stays nil when the call fails, so a failure and a result that is not a number both end as
  // 0.
  return out.numberOr(0);
}

void UIActivityDinner::onUpdateText() {
  auto acts = getApp().manager<ActivityManager>();
  const core::Value& tmpl = acts->activitydinnerTmpl;
  // Kept in the member because takeFood compares it with "gettimes" at the tap.
  takesToday_ = acts->ReturnHasDinnerTime();
  const double gettimes = app::numberField(tmpl, "gettimes");
  auto set = [this](const char* name, std::vector<core::Value> args) {
    app::ViewUtil::SetLocalString(nb::bound(*this, name), core::Args(args.data(), args.size()));
  };
  set("lbgettimes", {core::Value(takesToday_), core::Value(gettimes)});
  set("food", {core::Value(foodAmount())});
  set("dinnertimes", {core::Value(gettimes)});
  set("dinnerTime",
      {core::Value(dinnerHoursText(app::numberField(tmpl, "fromhour"), app::numberField(tmpl, "tohour")))});
  grey(nb::bound(*this, "btGetDinner"), !dinnerFoodTakeable(getApp()));
  // Starts from the open state, since the page is redrawn in place; the closed branch below greys
  // the button again and brings "lbdesc" back.
  grey(nb::bound(*this, "btGet"), false);
  nb::show(*this, "lbdesc", false);
  std::vector<std::string> descs;
  for (const core::Value& r : acts->actTimeDropAry)
    descs.emplace_back(core::toDisplayText(app::recordField(r, "desc")));
  nb::setText(nb::bound(*this, "rewardtime"), app::Localization::GetDescText(dropWindowsText(descs)));
  const std::optional<std::size_t> open = openDropWindowNow(getApp());
  // The early return leaves points_ at the last open window's value, so a reply that arrives just
  // after the window closes still has an amount to fly.
  if (!open) {
    grey(nb::bound(*this, "btGet"), true);
    nb::show(*this, "lbdesc", true);
    nb::setText(nb::bound(*this, "lbdesc"), app::Localization::GetDescText(kNotYet));
    return;
  }
  points_ = app::numberField(acts->actTimeDropAry[*open], "actpoint");
  nb::setText(nb::bound(*this, "lbActpoint"), core::toDisplayText(core::Value(*points_)));
}

void UIActivityDinner::takeActionPoints() {
  // Checked again at the tap, because the window may have closed since the page was last drawn.
  if (!openDropWindowNow(getApp())) {
    floatText(kNoWindow, false);
    return;
  }
  app::sendWaiting(*this, native::MSG_TAG::Activity_GetActPointDrop, {}, [this](const std::string& err) {
    if (!err.empty()) return app::toasts().show(err, false);
    // points_ is empty until some window has been drawn open; then only the success text floats.
    if (points_) flyReward({1, kActionPt, *points_}, nb::bound(*this, "ndItem"));
    floatText(kTaken, true);
  });
}

void UIActivityDinner::takeFood() {
  auto acts = getApp().manager<ActivityManager>();
  auto row = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("activitydinner");
  // The daily limit is tested first, so a player who has used all takes is told that and not to be
  // online. With "gettimes" 2, a takesToday_ of 2 stops here.
  if (row && takesToday_ >= app::numberField(acts->activitydinnerTmpl, "gettimes")) {
    floatText(kAllTaken, false);
    return;
  }
  // Either count is enough: the record's "times" at 0 with a local dinnerTimes of 1 gives 1 and
  // passes. A missing record is refused whatever the local count says.
  if (!row || std::max(app::numberField(row, "times"), acts->dinnerTimes) < 1) {
    floatText(kNeedOnline, false);
    return;
  }
  // Worked out before sending, so the amount that flies belongs to the level at the tap even if
  // the level changes before the reply.
  const double amount = foodAmount();
  app::sendWaiting(*this, native::MSG_TAG::Activity_Online_GetDinnerReward, {}, [this, amount](const std::string& err) {
    if (!err.empty()) return app::toasts().show(err, false);
    if (amount > 0) flyReward({1, kWood, amount}, nb::bound(*this, "ndItem"));
    floatText(kTaken, true);
    // The local count is used up by this take. Left above 0, it would win the max in takeFood and
    // let another tap through whatever the record says.
    getApp().manager<ActivityManager>()->dinnerTimes = 0;
    onUpdateText();
  });
}

void registerUIActivityDinner() { app::registerView<UIActivityDinner>(UIActivityDinner::kViewName); }

}  // namespace activity
