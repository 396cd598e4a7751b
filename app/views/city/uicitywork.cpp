/*
 * Draws a popup that lists running builds and trainings on two tabs and acts on taps in their
 * rows. onUpdate is the hub: it takes fresh queues from busyQueues into homeWorkAry and
 * soldierWorkAry, then redraws the selected tab's rows through drawBuild or drawTrain, which also
 * store the price a row shows. A kind and a 1-based row number link a button to its record, so
 * rows, lists and price vectors must stay in the same order. Purchases pass a cost check before a
 * waiting request is sent. Once close has set closed_, onUpdate does nothing.
 */
#include "app/views/city/uicitywork.hpp"

#include <algorithm>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "app/views/city/uicitycdgroup.hpp"
#include "app/views/city/uihallbuilding.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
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

// The kinds carry the same numbers as the tabs, but onUpdate maps one to the other by a test: tab
// 1 is drawn as builds, a different value as trainings.
constexpr int kBuild = 1;
constexpr int kTrain = 2;

const char* holderName(int kind) { return kind == kBuild ? "homeWork" : "soldierWork"; }

}  // namespace

// Wires the buttons, then draws the start tab before the popup is opened over its parent. Without
// a host node as first argument parent_ stays null and OpenSecondaryView is skipped, while the
// panel itself is still wired and drawn.
void UICityWork::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value parent = core::arg(args, 0);
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  // An absent argument or a number other than 2, such as 0 or 5, falls back to tab 1.
  const int start = core::arg(args, 1).numberOr(1) == 2 ? 2 : 1;
  onClick(bound(*this, "btClose"), [this] { close(); });
  for (int kind : {kBuild, kTrain})
    for (int i = 1;; ++i) {
      // The layout decides how many rows there are: the scan ends at the first number without a
      // holder, so holders must be numbered from 1 without gaps. With 1, 2 and 4 present, row 4
      // would get no handlers.
      engine::Node* holder = bound(*this, holderName(kind), i);
      if (!holder) break;
      // kind and i are captured by value, since the loop variables are gone when a tap arrives.
      onClick(bound(*holder, "btOpt"), [this, kind, i] { onOpt(kind, i); });
      onClick(bound(*holder, "btEmpty"), [this, kind, i] { onEmpty(kind, i); });
    }
  startQueuePanel(
      *this, "workPanel", [this](int t) { selectTab(t); }, [this] { onUpdate(); });
  selectTab(start);
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// tab_ must be set before onUpdate, which reads it to choose the rows to draw. A value other than
// 1 or 2 hides both backgrounds.
void UICityWork::selectTab(int tab) {
  tab_ = tab;
  show(bound(*this, "homeWorkBg"), tab == 1);
  show(bound(*this, "soldierWorkBg"), tab == 2);
  onUpdate();
}

// True once the building whose func is the soldier one stands at level 1 or higher; without such a
// template the answer is false.
bool UICityWork::trainingTabShown() {
  CityMgr& city = *getApp().manager<city::CityMgr>();
  const core::Value b = city.GetBuildingTmplOne("func", CityMgr::BuildingFunc_Soldier);
  return b.isTable() && city.GetBuildingLevel(field(b, "id")) > 0;
}

// Turns a row number into the record at that place. Null is the normal sign of a row without
// running work, as for row 3 with two entries. The index >= 1 test comes first, so a negative
// number does not reach the unsigned cast.
core::Ref<core::HostObject> UICityWork::at(int kind, int index) const {
  const auto& list = kind == kBuild ? homeWorkAry : soldierWorkAry;
  return index >= 1 && static_cast<std::size_t>(index) <= list.size() ? list[static_cast<std::size_t>(index - 1)]
                                                                      : nullptr;
}

// Reads what the last draw of that kind stored. Switching tabs rebuilds the prices of the new tab
// alone, so the other vector keeps its earlier values, or is empty if that tab has not been drawn.
std::optional<double> UICityWork::shownPrice(int kind, int index) {
  const auto& list = kind == kBuild ? buildPrices_ : trainPrices_;
  return index >= 1 && static_cast<std::size_t>(index) <= list.size() ? list[static_cast<std::size_t>(index - 1)]
                                                                      : std::nullopt;
}

void UICityWork::onUpdate() {
  if (closed_) return;
  // Both queues are fetched although one tab is drawn, because both badges need their counts.
  BusyQueues queues = busyQueues(getApp());
  homeWorkAry = std::move(queues.building);
  soldierWorkAry = std::move(queues.training);
  // Earliest bgTime first; a record without one counts as 0. Records with equal times keep the
  // order busyQueues gave them.
  std::stable_sort(soldierWorkAry.begin(), soldierWorkAry.end(), [](const auto& a, const auto& b) {
    return a->member("bgTime").numberOr(0) < b->member("bgTime").numberOr(0);
  });
  show(bound(*this, "btTab", 2), trainingTabShown());
  // The badge is given the places left over: 2 workers and 1 running build give 1.
  setQueueBadge(*this, 1, playerField(getApp(), "worker") - static_cast<double>(homeWorkAry.size()));
  setQueueBadge(*this, 2, playerField(getApp(), "trainer") - static_cast<double>(soldierWorkAry.size()));
  const int kind = tab_ == 1 ? kBuild : kTrain;
  auto& prices = kind == kBuild ? buildPrices_ : trainPrices_;
  prices.clear();
  for (int i = 1;; ++i) {
    engine::Node* row = bound(*this, holderName(kind), i);
    if (!row) break;
    // The slot must exist before the row is drawn, because the draw writes to index i - 1. A row
    // that shows no price leaves it empty.
    prices.emplace_back();
    if (kind == kBuild)
      drawBuild(*row, i);
    else
      drawTrain(*row, i);
  }
}

// A row is in one of four states: running build, free worker, offer to hire, or blank. Row nodes
// are reused between redraws, so each state has to set the nodes that another state may have left
// visible or hidden.
void UICityWork::drawBuild(engine::Node& row, int i) {
  const core::Ref<core::HostObject> r = at(kBuild, i);
  const double worker = playerField(getApp(), "worker");
  engine::Node* group = bound(row, "upgradeTimeBg");
  engine::Node* type = bound(row, "optCostType");
  engine::Node* value = bound(row, "optCostValue");
  engine::Node* free = bound(row, "optCostFree");
  auto& cur = *getApp().manager<currency::CurrencyManager>();
  // Shows an amount and stores it in one step, so that shownPrice agrees with the row.
  auto price = [&](int code, double amount) {
    show(type, true);
    show(value, true);
    show(free, false);
    cur.SetCurrency(code, amount, type, dynamic_cast<engine::ui::Text*>(value), nullptr, false);
    buildPrices_[static_cast<std::size_t>(i - 1)] = amount;
  };
  for (engine::Node* n : {type, value, free}) show(n, false);
  if (!r) {
    show(group, false);
    show(bound(row, "optDesc"), false);
    // With 2 workers and 1 build, row 2 is free, row 3 offers the hire and row 4 shows neither
    // text nor button.
    const bool isFree = i <= worker, hire = i == worker + 1;
    show(bound(row, "emptyDesc"), isFree || hire);
    show(bound(row, "btOpt"), hire);
    show(bound(row, "btEmpty"), isFree);
    if (isFree) {
      setText(bound(row, "emptyDesc"), app::Localization::GetDescText("建筑工人空闲中"));
      setText(bound(row, "btEmptyTitle"), app::Localization::GetDescText("立即建造"));
      iconNow(bound(row, "iconNode"), "other/btn_build");
    } else if (hire) {
      setText(bound(row, "emptyDesc"), app::Localization::GetDescText("雇佣一个新的建筑工"));
      iconNow(bound(row, "iconNode"), "other/newhomework");
      const std::vector<cost::Cost> p = priceOf(getApp().manager<city::CityMgr>()->GetBuyWorkerTmpl());
      // The row shows the first cost entry, whose param is the currency code.
      if (!p.empty()) price(core::wholeOr(p.front().param, 0), p.front().value);
    }
    return;
  }
  show(group, true);
  show(bound(row, "optDesc"), true);
  show(bound(row, "emptyDesc"), false);
  show(bound(row, "btOpt"), true);
  show(bound(row, "btEmpty"), false);
  const core::Value b = getApp().manager<city::CityMgr>()->GetBuildingTmpl(r->member("tmplId").numberOr(0));
  setText(bound(row, "optDesc"),
          app::Localization::GetDescText("{1}升级中", core::toDisplayText(fieldValue(b, "name"))));
  const core::Value icons = fieldValue(b, "icon");
  // The first icon of the list is used; the length test guards the read of element 0.
  if (icons.isTable() && icons.asTable().length() > 0)
    iconNow(bound(row, "iconNode"), "city/icon_" + core::toDisplayText(icons.asTable().arrayPart()[0]));
  // A finish time already past gives 0 instead of a negative clock. With upgradeTime 1000 and
  // server time 940, 60 is left.
  const double remaining = std::max(0.0, r->member("upgradeTime").numberOr(0) - app::serverTime());
  setText(bound(row, "upgradeTime"), clock(remaining));
  const core::Value step = entry(fieldValue(b, "upgrade"), r->member("level").numberOr(0));
  // This bar fills up as time passes: 30 left of a buildTime of 120 gives 100 - 25 = 75. A missing
  // or zero buildTime leaves the bar as it was and avoids a division by zero.
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(row, "upgradeTimeBar")))
    if (field(step, "buildTime") > 0)
      bar->setPercent(static_cast<float>(100 - 100 * remaining / field(step, "buildTime")));
  // Exactly at the limit the row already shows the free mark.
  if (remaining > CityMgr::kFreeFinishSeconds)
    price(currency::CURRENCY_TYPE::RMB, CityMgr::GetFastBuildCostGold(remaining));  // the whole remaining time
  else
    show(free, true);
}

// Follows the same states as drawBuild, with trainer as the number of places. iconNode serves the
// empty row and soldierIconNodeBg the busy one, so both are switched in either case.
void UICityWork::drawTrain(engine::Node& row, int i) {
  const core::Ref<core::HostObject> r = at(kTrain, i);
  const double trainer = playerField(getApp(), "trainer");
  engine::Node* type = bound(row, "optCostType");
  engine::Node* value = bound(row, "optCostValue");
  for (engine::Node* n : {type, value, bound(row, "optCostFree")}) show(n, false);
  if (!r) {
    show(bound(row, "upgradeTimeBg"), false);
    show(bound(row, "optDesc"), false);
    show(bound(row, "soldierIconNodeBg"), false);
    show(bound(row, "iconNode"), true);
    const bool isFree = i <= trainer, hire = i == trainer + 1;
    show(bound(row, "emptyDesc"), isFree || hire);
    show(bound(row, "btOpt"), hire);
    show(bound(row, "btEmpty"), isFree);
    if (isFree) {
      setText(bound(row, "emptyDesc"), app::Localization::GetDescText("训练场地空闲中"));
      setText(bound(row, "btEmptyTitle"), app::Localization::GetDescText("立即训练"));
      iconNow(bound(row, "iconNode"), "other/btn_train");
    } else if (hire) {
      setText(bound(row, "emptyDesc"), app::Localization::GetDescText("雇佣一个新的训练工"));
      iconNow(bound(row, "iconNode"), "other/newhomework");
    }
    return;
  }
  // The manager may be absent. The template is then nil and the price 0, but the row is still
  // drawn.
  core::Ref<soldier::SoldierManager> soldiers = getApp().managerIfAny<soldier::SoldierManager>();
  const core::Value tmpl = soldiers ? soldiers->GetSoldierTemplate(r->member("tmplId").numberOr(0)) : core::Value();
  show(bound(row, "upgradeTimeBg"), true);
  show(bound(row, "optDesc"), true);
  show(bound(row, "emptyDesc"), false);
  show(bound(row, "soldierIconNodeBg"), true);
  show(bound(row, "iconNode"), false);
  show(bound(row, "btOpt"), true);
  show(bound(row, "btEmpty"), false);
  setText(bound(row, "optDesc"),
          app::Localization::GetDescText("{1}训练中", core::toDisplayText(fieldValue(tmpl, "name"))));
  iconNow(bound(row, "soldierIconNode"), "head/" + core::toDisplayText(fieldValue(tmpl, "resid")));
  const double amount = r->member("amount").numberOr(0);
  localText(bound(row, "soldierAmt"), {core::Value(amount)});
  const double remaining = std::max(0.0, r->member("endTime").numberOr(0) - app::serverTime());
  setText(bound(row, "upgradeTime"), clock(remaining));
  // buildTime is per unit, so amount * one is the time of the whole order: 20 at 30 each make 600.
  const double one = entry(fieldValue(tmpl, "buildTime"), r->member("level").numberOr(0)).numberOr(0);
  // This bar shows the share still left and runs down, unlike the build bar: 150 left of 600 gives
  // 25.
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(row, "upgradeTimeBar")))
    if (amount * one > 0) bar->setPercent(static_cast<float>(100 * remaining / (amount * one)));
  const double price = soldiers ? soldier::SoldierManager::GetFastTrainCostGold(amount * one) : 0;
  show(type, true);
  show(value, true);
  getApp().manager<currency::CurrencyManager>()->SetCurrency(currency::CURRENCY_TYPE::RMB, price, type,
                                                             dynamic_cast<engine::ui::Text*>(value), nullptr, false);
  trainPrices_[static_cast<std::size_t>(i - 1)] = price;
}

// What the button does depends on the record found at the tap: with none it offers to buy a
// further place, a build is sent for finishing at once, and a training asks for confirmation
// first.
void UICityWork::onOpt(int kind, int index) {
  const core::Ref<core::HostObject> r = at(kind, index);
  auto& costs = *getApp().manager<cost::CostMgr>();
  if (!r) {
    // The hire row: a plain purchase, no month-card offer here.
    const bool build = kind == kBuild;
    const core::Value row = build ? getApp().manager<city::CityMgr>()->GetBuyWorkerTmpl()
                                  : getApp().manager<city::CityMgr>()->GetBuyTrainerTmpl();
    const std::vector<cost::Cost> price = priceOf(row);
    // Without a price the tap has no effect; the test also guards the front() calls below.
    if (price.empty()) return;
    const std::string name =
        app::Localization::GetDescText(currency::CURRENCY_NAME(core::wholeOr(price.front().param, 0)));
    const int number = build ? native::MSG_TAG::Home_BuyWorker : native::MSG_TAG::Home_BuyTrainer;
    // The callback may run after this method has returned, so it holds its own copies of price and
    // number.
    app::BaseUtil::AlertBuy(this,
                            app::Localization::GetDescText(build ? "是否要花费{2}{1}增加一个永久建造队列？"
                                                                 : "是否要花费{2}{1}增加一个永久训练队列？",
                                                           name, price.front().value),
                            core::wholeOr(price.front().param, 0), price.front().value,
                            app::ViewUtil::SafeAckFunc(this, std::function<void()>([this, price, number] {
                                                         auto& cm = *getApp().manager<cost::CostMgr>();
                                                         // The costs are checked on confirmation, when the
                                                         // balance may differ from that at the tap. The first
                                                         // one that fails ends the purchase before anything
                                                         // is sent.
                                                         for (const cost::Cost& c : price)
                                                           if (!cm.CheckCost(c.type, c.param, c.value, true).first)
                                                             return;
                                                         app::sendWaiting(*this, number, {}, [](const std::string&) {});
                                                       })));
    return;
  }
  if (kind == kBuild) {
    const double remaining = r->member("upgradeTime").numberOr(0) - app::serverTime();
    // The order of the && matters: at or below the free limit, or with a time already past,
    // CheckCost is not called and the request goes straight out.
    if (remaining > CityMgr::kFreeFinishSeconds &&
        !costs
             .CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB,
                        CityMgr::GetFastBuildCostGold(remaining - CityMgr::kFreeFinishSeconds), true)
             .first)
      return;
    // The request carries the level to be reached: a building at level 3 sends 4.
    app::sendWaiting(*this, native::MSG_TAG::Home_BuildingUpgrade,
                     {r->member("tmplId"), core::Value(1),
                      core::Value(UIHallBuilding::SlotAndLevel(0, r->member("level").numberOr(0) + 1))},
                     [](const std::string&) {});
    return;
  }
  // The size test comes before the element is read, and index is at least 1 here because at()
  // found a record. An empty slot gives 0.
  const double price =
      trainPrices_.size() >= static_cast<std::size_t>(index) && trainPrices_[static_cast<std::size_t>(index - 1)]
          ? *trainPrices_[static_cast<std::size_t>(index - 1)]
          : 0;
  // The order's id is copied now, because a redraw while the dialog is open can replace the lists
  // and shift the row numbers.
  const double order = r->member("dataId").numberOr(0);
  const std::string gold = getApp().manager<currency::CurrencyManager>()->GetCurrencyName(currency::CURRENCY_TYPE::RMB);
  app::BaseUtil::AlertBuy(
      this, app::Localization::GetDescText("是否要花费{1}{2}立即完成训练", price, gold), currency::CURRENCY_TYPE::RMB,
      price,
      app::ViewUtil::SafeAckFunc(
          this, std::function<void()>([this, price, order] {
            auto& cm = *getApp().manager<cost::CostMgr>();
            if (!cm.CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, price, true).first) return;
            app::sendWaiting(*this, native::MSG_TAG::Soldier_InstantBuild, {core::Value(order), core::Value(1)},
                             [this](const std::string& error) {
                               // An empty error text is taken as success and the lists are fetched
                               // again; after an error the rows stay as they are.
                               if (error.empty()) onUpdate();
                             });
          })));
}

// A free build row leads to the building list and closes this panel, even when no SceneViews
// service is there to open it. A free training row enters the soldier list scene.
void UICityWork::onEmpty(int kind, int index) {
  if (kind == kBuild) {
    if (app::hasService<app::SceneViews>()) app::sceneViews().open("city.uihall");
    close();
    return;
  }
  // The row may have gained a training since it was wired, so a busy row is ignored.
  if (at(kTrain, index)) return;
  if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene("soldier.uisoldierlist");
}

void UICityWork::close() {
  // The flag is set before closePopup, so a second call, even one made during the closing, returns
  // here.
  if (closed_) return;
  closed_ = true;
  closePopup(parent_, *this);
}

void registerCityWork() { app::registerView<UICityWork>(UICityWork::kViewName); }

}  // namespace city
