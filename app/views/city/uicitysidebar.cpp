/*
 * Shows the building and training queues in a panel that slides in from the right edge. The
 * sidebar rebuilds its entries at creation and on data changes, pads them with idle places and
 * hands them to rows, which are reused or hidden rather than destroyed. Between refreshes each row
 * updates its own clock, bar and price about once a second. An entry's kind, 1 for building and 2
 * for training, and its record, null for an idle place, choose the texts, the buttons and the
 * effect of a tap.
 */
#include "app/views/city/uicitysidebar.hpp"

#include <algorithm>
#include <utility>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "app/views/city/uicitycdgroup.hpp"
#include "app/views/city/uihallbuilding.hpp"
#include "core/table.hpp"
#include "engine/action.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_ease.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::setText;
using app::nodebits::show;

namespace {

constexpr float kSlideTime = 0.2f;

// The order must not be null, so callers test the record first. Without a soldier manager the
// result is an empty value.
core::Value soldierTmpl(app::MyApp& app, const core::Ref<core::HostObject>& order) {
  core::Ref<soldier::SoldierManager> soldiers = app.managerIfAny<soldier::SoldierManager>();
  return soldiers ? soldiers->GetSoldierTemplate(order->member("tmplId").numberOr(0)) : core::Value();
}

}  // namespace

// ---- a row ----

void UITinySidebar::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btOpt"), [this] { onOpt(); });
  onClick(bound(*this, "btEmpty"), [this] { onEmpty(); });
}

void UITinySidebar::onUpdate(const SidebarEntry& entry) {
  // Kept because the timer and the tap handlers read it long after this call returns.
  entry_ = entry;
  const bool busy = static_cast<bool>(entry.record);
  show(bound(*this, "upgradeTimeBg"), busy);
  show(bound(*this, "optDesc"), busy);
  show(bound(*this, "emptyDesc"), !busy);
  engine::Node* opt = bound(*this, "btOpt");
  engine::Node* empty = bound(*this, "btEmpty");
  // A building row swaps its two buttons between busy and idle. A training row shows btEmpty in
  // both states, which is why onEmpty has to look at the record to know what the tap means.
  if (entry.kind == 1) {
    show(opt, busy);
    show(empty, !busy);
    if (busy) {
      const core::Value b =
          getApp().manager<city::CityMgr>()->GetBuildingTmpl(entry.record->member("tmplId").numberOr(0));
      setText(bound(*this, "optDesc"),
              app::Localization::GetDescText("{1}升级中", core::toDisplayText(fieldValue(b, "name"))));
    } else {
      setText(bound(*this, "emptyDesc"), app::Localization::GetDescText("建造队列空闲中"));
      setText(bound(*this, "btEmptyTitle"), app::Localization::GetDescText("建造"));
    }
  } else {
    show(opt, false);
    show(empty, true);
    if (busy) {
      setText(bound(*this, "optDesc"),
              app::Localization::GetDescText(
                  "{1}训练中", core::toDisplayText(fieldValue(soldierTmpl(getApp(), entry.record), "name"))));
      setText(bound(*this, "btEmptyTitle"), app::Localization::GetDescText("终止训练"));
    } else {
      setText(bound(*this, "emptyDesc"), app::Localization::GetDescText("训练队列空闲中"));
      setText(bound(*this, "btEmptyTitle"), app::Localization::GetDescText("训练"));
    }
  }
  // Rows are updated again on each sidebar refresh, so this flag keeps the frame handler to one
  // per row. The direct call to timed below fills in the figures at once instead of up to a second
  // later.
  if (!timer_) {
    timer_ = true;
    app::ViewUtil::extendEnterFrame(this)->addEnterFrame("sidebarRow", [this](float dt) {
      sum_ += dt;
      if (sum_ <= 1) return;
      sum_ = 0;
      timed();
    });
  }
  timed();
}

void UITinySidebar::timed() {
  // Dropped first, so a price remains only while a building row still has paid time left.
  price_.reset();
  engine::Node* group = bound(*this, "upgradeTimeBg");
  if (!group || !group->isVisible() || !entry_.record) return;
  const double now = app::serverTime();
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "upgradeTimeBar"));
  engine::Node* type = bound(*this, "optCostType");
  engine::Node* value = bound(*this, "optCostValue");
  engine::Node* free = bound(*this, "optCostFree");
  if (entry_.kind == 1) {
    // An overdue job stays at zero instead of counting below it.
    const double remaining = std::max(0.0, entry_.record->member("upgradeTime").numberOr(0) - now);
    setText(bound(*this, "upgradeTime"), clock(remaining));
    const core::Value b =
        getApp().manager<city::CityMgr>()->GetBuildingTmpl(entry_.record->member("tmplId").numberOr(0));
    const core::Value step = entry(fieldValue(b, "upgrade"), entry_.record->member("level").numberOr(0));
    // With a build time of 600 and 150 seconds left the bar stands at 75. An unknown build time
    // leaves the bar untouched and avoids dividing by zero.
    if (bar && field(step, "buildTime") > 0)
      bar->setPercent(static_cast<float>(100 - 100 * remaining / field(step, "buildTime")));
    // Exactly kFreeFinishSeconds left is already free, the same limit onOpt applies to the tap.
    const bool priced = remaining > CityMgr::kFreeFinishSeconds;
    show(type, priced);
    show(value, priced);
    show(free, !priced);
    if (priced) {
      // The whole remaining time is shown; the button tests it less the free part.
      price_ = CityMgr::GetFastBuildCostGold(remaining);
      getApp().manager<currency::CurrencyManager>()->SetCurrency(
          currency::CURRENCY_TYPE::RMB, *price_, type, dynamic_cast<engine::ui::Text*>(value), nullptr, false);
    }
    return;
  }
  const double remaining = std::max(0.0, entry_.record->member("endTime").numberOr(0) - now);
  setText(bound(*this, "upgradeTime"), clock(remaining));
  const core::Value tmpl = soldierTmpl(getApp(), entry_.record);
  const double one = entry(fieldValue(tmpl, "buildTime"), entry_.record->member("level").numberOr(0)).numberOr(0);
  // The order's length is the time for one soldier times the amount: 20 soldiers at 30 seconds
  // make 600, so 150 seconds left draw 75.
  const double whole = one * entry_.record->member("amount").numberOr(0);
  if (bar && whole > 0) bar->setPercent(static_cast<float>(100 - 100 * remaining / whole));
}

void UITinySidebar::onOpt() {
  if (entry_.kind != 1 || !entry_.record) return;
  // Worked out afresh at the tap, because price_ may be about a second old.
  const double remaining = entry_.record->member("upgradeTime").numberOr(0) - app::serverTime();
  if (remaining > CityMgr::kFreeFinishSeconds) {
    const double price = CityMgr::GetFastBuildCostGold(remaining - CityMgr::kFreeFinishSeconds);
    auto& costs = *getApp().manager<cost::CostMgr>();
    // A failed check ends the tap before any request goes out.
    if (!costs.CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, price, true).first) return;
  }
  // The record still holds the level being left, so a building at level 4 asks for level 5. The
  // reply handler does nothing; the new state reaches the rows through the sidebar's data
  // listener.
  const double next = entry_.record->member("level").numberOr(0) + 1;
  app::sendWaiting(
      *this, native::MSG_TAG::Home_BuildingUpgrade,
      {entry_.record->member("tmplId"), core::Value(1), core::Value(UIHallBuilding::SlotAndLevel(0, next))},
      [](const std::string&) {});
}

// An idle row leads to the place where its queue is filled: the hall for building, the soldier
// list for training. A busy training row asks for confirmation, and a busy building row ignores
// the call.
void UITinySidebar::onEmpty() {
  if (entry_.kind == 1) {
    if (!entry_.record && app::hasService<app::SceneViews>()) app::sceneViews().open("city.uihall");
    return;
  }
  if (!entry_.record) {
    if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene("soldier.uisoldierlist");
    return;
  }
  // The confirmation promises a refund, and no request cancels an order:
  // its OK only closes, rather than finish the order for gold.
  app::alerts().confirm(
      app::Localization::GetDescText(kStopText), [] {}, {}, std::string("终 止"));
}

// ---- the sidebar ----

void UICitySideBar::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::ViewUtil::ListenPlayerDataChange(this, {"homebuilding", "trainsoldier"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // Starts just past the right edge, from where the action below pulls the panel in by kSlide.
  setPosition({screen.width, 0});
  runAction(engine::EaseAction::create(engine::MoveBy::create(kSlideTime, {-kSlide, 0}), engine::Ease::CubicOut));
  if (engine::Node* frame = bound(*this, "frameBg")) {
    // Must be read before the frame is resized, since the list grows by the difference: a layout
    // 640 high on a screen 720 high adds 80.
    const float layoutHeight = frame->getContentSize().height;
    frame->setContentSize({frame->getContentSize().width, screen.height});
    if (engine::Node* box = bound(*this, "bgContainer"))
      box->setContentSize({box->getContentSize().width, screen.height});
    if (engine::Node* list = bound(*this, "workerListBg"))
      list->setContentSize(
          {list->getContentSize().width, list->getContentSize().height + screen.height - layoutHeight});
  }
  if (engine::Node* bt = bound(*this, "btSideBar")) {
    bt->setPosition({bt->getPosition().x, screen.height / 2});
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bt)) w->setSwallowTouches(true);
  }
  if (auto* box = dynamic_cast<engine::ui::Widget*>(bound(*this, "bgContainer"))) {
    // The background takes touches itself, so a tap on the panel does not reach what lies beneath
    // it.
    box->setTouchEnabled(true);
    box->setSwallowTouches(true);
  }
  onClick(bound(*this, "btSideBar"), [this] { close(); });
  onUpdate();
}

void UICitySideBar::onUpdate() {
  BusyQueues queues = busyQueues(getApp());
  entries_.clear();
  for (const auto& b : queues.building) entries_.push_back({1, b});
  // Sets how many building places are listed. With 2 workers and one job of each kind the entries
  // are a busy and an idle building place, then one busy and two idle training places, five in
  // all.
  const double worker = playerField(getApp(), "worker");
  while (static_cast<double>(entries_.size()) < worker) entries_.push_back({1, nullptr});
  std::vector<core::Ref<core::HostObject>> orders = std::move(queues.training);
  // The earliest start comes first, an order without bgTime counts as 0, and equal times keep
  // their incoming order.
  std::stable_sort(orders.begin(), orders.end(), [](const auto& a, const auto& b) {
    return a->member("bgTime").numberOr(0) < b->member("bgTime").numberOr(0);
  });
  for (const auto& o : orders) entries_.push_back({2, o});
  while (static_cast<double>(entries_.size()) < worker + 3) entries_.push_back({2, nullptr});

  // One row a cell, 100 high, from the top of the list's anchor.
  engine::Node* anchor = bound(*this, "nodeWorkerList");
  while (rows_.size() < entries_.size()) {
    auto made = getApp().createView(UITinySidebar::kViewName);
    auto* row = dynamic_cast<UITinySidebar*>(made.get());
    // Without a row of the right type rows_ would never grow and the loop would not end.
    if (!row) break;
    // The count before the push is the row's index, so the first sits at 0 and each later one
    // kRowHeight lower.
    made->setPosition({0, -kRowHeight * static_cast<float>(rows_.size())});
    (anchor ? anchor : this)->addChild(made);
    rows_.push_back(row);
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Surplus rows stay hidden for reuse when the list grows again.
    rows_[i]->setVisible(i < entries_.size());
    if (i < entries_.size()) rows_[i]->onUpdate(entries_[i]);
  }
}

void UICitySideBar::close() {
  // Ends an opening slide still in progress; otherwise two moves would compete for the position.
  // The panel is then set to its fully open place, so the closing slide starts there even when
  // tapped early.
  stopAllActions();
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  setPosition({screen.width - kSlide, getPosition().y});
  // The panel leaves its parent only after the slide out has finished.
  runAction(engine::Sequence::create(
      {engine::EaseAction::create(engine::MoveTo::create(kSlideTime, {screen.width, getPosition().y}),
                                  engine::Ease::CubicOut),
       engine::CallFunc::create([this] { removeFromParent(); })}));
}

void registerCitySideBar() {
  app::registerView<UICitySideBar>(UICitySideBar::kViewName);
  app::registerView<UITinySidebar>(UITinySidebar::kViewName);
}

}  // namespace city
