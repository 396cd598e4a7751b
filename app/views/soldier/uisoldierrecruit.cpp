/*
 * Lets the player choose an amount of one soldier kind, shows what it costs and sends the training
 * order. onCreate sets the slider's limit and starting amount; slider changes reach
 * OnAmountChange, which redraws the costs. _startTrain checks the costs and counts the running
 * orders, and when the queues are full it offers a way to free or add one. Those offers end by
 * calling _startTrain again, so each retry passes through all the checks with fresh data. Totals
 * come from orderTotals both for display and for the check, which keeps the two equal.
 */
#include "app/views/soldier/uisoldierrecruit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/logicglobaldef.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {

using namespace app::nodebits;

namespace {

constexpr int kCityVipTrainerAmt = 1;  // the month card's extra queue, as the city counts it
constexpr float kCostGap = 15;

}  // namespace

void UISoldierRecruit::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& parent = core::arg(args, 0);
  // The parent is optional. With one, the view opens itself as a secondary view at the end of
  // onCreate; without one, it is left to the caller to add it. close() makes the same distinction.
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  record_ = core::arg(args, 1);
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  tmplId_ = num(record_, "tmplId");
  level_ = num(record_, "level");
  tmpl_ = sm.GetSoldierTemplate(tmplId_);

  app::PortraitUtil::SetSoldierModel(bound(*this, "nodeIcon"), core::toDisplayText(app::recordField(tmpl_, "resid")),
                                     dynamic_cast<engine::ui::Widget*>(bound(*this, "nodeHead")));
  setText(bound(*this, "soldierName"), core::toDisplayText(app::recordField(tmpl_, "name")));
  sm.SetSoldierLevelTag(tmplId_, level_, bound(*this, "labelLevel"), nullptr, nullptr);
  setText(bound(*this, "labelStar"), core::formatNumber(num(record_, "star")));
  show(bound(*this, "lbDesc", 1), true);
  onClick(boundButton(*this, "btnClose"), [this] { close(); });
  onClick(boundButton(*this, "btnTrain"), [this] { _startTrain(0); });

  const int maxAmount = core::clampWhole(sm.GetSoldierBuildLimit(), 0);
  auto& costs = *getApp().manager<cost::CostMgr>();
  const std::vector<cost::Cost> one = costList(rowAt(tmpl_, "buildCost", level_));
  // Starts at the largest amount every cost can pay for within the limit: a limit of 200 and costs
  // that pay for 150 and 90 give 90. If nothing can be paid it is still 1, so the player sees a
  // price.
  double startAmount = maxAmount;
  for (const cost::Cost& c : one) startAmount = std::min(startAmount, costs.GetCanCostAmount(c.type, c.param, c.value));
  startAmount = std::max(startAmount, 1.0);
  recruitSlider_ = app::UISliderBar::create(
      *this, dynamic_cast<engine::ui::Widget*>(bound(*this, "btnMinus")),
      dynamic_cast<engine::ui::Widget*>(bound(*this, "btnPlus")),
      dynamic_cast<engine::ui::Slider*>(bound(*this, "sliderBuy")), bound(*this, "labelAmount"), maxAmount,
      [this](int n) { OnAmountChange(n); }, dynamic_cast<engine::ui::Widget*>(bound(*this, "btnMax")));
  recruitSlider_->setMaxAmount(maxAmount);
  // A maximum of 0 (no barracks): the amount stays 0 and the bar empty.
  if (maxAmount > 0) {
    recruitSlider_->setCurAmount(maxAmount);
    recruitSlider_->setCurAmount(core::clampWhole(startAmount, 1));
  } else {
    // The field is set directly, without setCurAmount, so the bar, the label and the costs have to
    // be brought in line by hand.
    recruitSlider_->curAmount = 0;
    if (auto* bar = dynamic_cast<engine::ui::Slider*>(bound(*this, "sliderBuy"))) bar->setPercent(0);
    const core::Value shown[] = {core::Value(0), core::Value(0)};
    app::ViewUtil::SetLocalString(bound(*this, "labelAmount"), core::Args(shown, 2));
    OnAmountChange(0);
  }

  const core::Value barrack = sm.GetBarrackTmpl();
  // No barracks means no template table and so no training. With a soldierBuildLv of 3 and a
  // soldier of level 4, the button gives way to a text naming the barracks needed.
  const bool canTrain = barrack.isTable() && num(barrack, "soldierBuildLv") >= level_;
  show(bound(*this, "btnTrain"), canTrain);
  show(bound(*this, "lbErrDesc"), !canTrain);
  if (!canTrain) {
    const core::Value need[] = {core::Value(sm.GetSoldierBuildNeedBarrack(level_))};
    app::ViewUtil::SetLocalString(bound(*this, "lbErrDesc"), core::Args(need, 1));
  }
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Returns the totals in the order of costList, so totals[i] belongs to cost i; callers index both
// lists together. Above war status 1 the factor is applied to the whole order and rounded down
// once: with a factor of 0.5, say, 3 soldiers at 5 cost floor(7.5) = 7, not 3 times 2. Without a
// player record the status counts as 1.
std::vector<double> UISoldierRecruit::orderTotals(int amount) {
  auto player = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  const double stage = player ? player->member("warstatus").numberOr(1) : 1;
  std::vector<double> out;
  for (const cost::Cost& c : costList(rowAt(tmpl_, "buildCost", level_))) {
    double total = c.value * amount;
    if (stage > 1) total = std::floor(total * LogicGlobalDef::War_SecondStatus_buildSolidersPrecent);
    out.push_back(total);
  }
  return out;
}

// Runs on slider changes, so the cost nodes are kept and refilled; new ones are made only when
// there are more costs than nodes. They are laid out from the left by drawn width: a first cost 60
// wide puts the second at 60 + 15 = 75. A cost that reports no size adds just the gap.
void UISoldierRecruit::OnAmountChange(int amount) {
  totals_ = orderTotals(amount);
  const std::vector<cost::Cost> one = costList(rowAt(tmpl_, "buildCost", level_));
  engine::Node* holder = bound(*this, "costNode");
  if (!holder) return;
  auto& costs = *getApp().manager<cost::CostMgr>();
  float x = 0;
  for (std::size_t i = 0; i < one.size(); ++i) {
    if (i >= costNodes_.size()) {
      costNodes_.push_back(engine::Node::create());
      holder->addChild(costNodes_.back());
    }
    engine::Node& n = *costNodes_[i];
    n.setVisible(true);
    n.setPosition({x, 0});
    const std::optional<engine::Size> size = costs.SetCost(n, {one[i].type, one[i].param, totals_[i]});
    x += (size ? size->width : 0) + kCostGap;
  }
  while (costNodes_.size() > one.size()) {
    costNodes_.back()->removeFromParent();
    costNodes_.pop_back();
  }
}

// The app:: prefix is needed: without it the member would call itself.
bool UISoldierRecruit::haveMonthlyCard() { return app::haveMonthlyCard(); }

// Sends the order if it can be paid and a queue is free. Otherwise it offers, in this order, the
// month card, a further queue, or finishing the order that ends soonest, and returns; the answer
// decides whether it runs again. kind is handed through each retry to the final message.
void UISoldierRecruit::_startTrain(int kind) {
  const int amount = recruitSlider_ ? recruitSlider_->curAmount : 0;
  const int maxAmount = recruitSlider_ ? recruitSlider_->maxAmount : 0;
  if (amount <= 0 || maxAmount <= 0) return;
  auto& costs = *getApp().manager<cost::CostMgr>();
  const std::vector<cost::Cost> one = costList(rowAt(tmpl_, "buildCost", level_));
  const std::vector<double> totals = orderTotals(amount);
  // Stops at the first cost that can't be paid, before any offer to spend on queues is made.
  for (std::size_t i = 0; i < one.size(); ++i)
    if (!costs.CheckCost(one[i].type, one[i].param, totals[i], true).first) return;

  const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
  int busy = 0;
  core::Ref<core::HostObject> first;
  // Starting from infinity lets the first running order win. Orders whose endTime is now or
  // earlier no longer occupy a queue and are skipped.
  double firstEnd = std::numeric_limits<double>::infinity();
  getApp()
      .manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("trainsoldier")
      ->forEach([&](const core::Value&, const core::Value& order) {
        const double end = app::recordField(order, "endTime").numberOr(0);
        if (end <= now || !order.isHost()) return;
        ++busy;
        if (end < firstEnd) {
          firstEnd = end;
          first = core::Ref<core::HostObject>(&order.asHost());
        }
      });
  auto player = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  const bool card = haveMonthlyCard();
  const double limit = (player ? player->member("trainer").numberOr(0) : 0) + (card ? kCityVipTrainerAmt : 0);
  // With trainer 1 and the card the limit is 2, so a third order is held back. A limit of 0 gets
  // here even with no order running.
  if (busy >= limit) {
    core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
    const core::Value row = city ? city->GetBuyTrainerTmpl() : core::Value();
    if (!row.isNil() && !skipBuy_) {
      const core::Value vip = app::recordField(row, "vip");
      // A number is compared with 0 explicitly, so that a vip of 0 means no card is asked for;
      // other values go by truthy().
      if ((vip.isNumber() ? vip.asNumber() != 0 : vip.truthy()) && !card) {
        app::alerts().confirm(
            app::Localization::GetDescText(kCardOffer),
            [] {
              const core::Value page("card");
              app::sceneViews().open(kActivityView, core::Args(&page, 1));
            },
            [this, kind] {
              // Refusing the card sets skipBuy_, so the retry passes over the whole buying branch
              // and goes on to the speed-up offer. Without it the same question would come up
              // again.
              skipBuy_ = true;
              _startTrain(kind);
            },
            std::string("购买"), std::string("放弃"));
        return;
      }
      const std::vector<cost::Cost> price = costList(row);
      const cost::Cost head = price.empty() ? cost::Cost{} : price.front();
      const std::string currencyName =
          app::Localization::GetDescText(currency::CURRENCY_NAME(core::wholeOr(head.param, 0)));
      // The question names the first cost only, but on confirmation every cost in the row is
      // checked before the purchase is sent. Training is retried only when the reply carries no
      // error.
      app::alerts().confirm(app::Localization::GetDescText(kQueueOffer, currencyName, head.value), [this, kind, price] {
        auto& cm = *getApp().manager<cost::CostMgr>();
        for (const cost::Cost& c : price)
          if (!cm.CheckCost(c.type, c.param, c.value, true).first) return;
        sendWaiting(*this, native::MSG_TAG::Home_BuyTrainer, {}, [this, kind](const std::string& error) {
          if (error.empty()) _startTrain(kind);
        });
      });
      return;
    }
    // Null when no order is running, which happens with a limit of 0; then there is nothing to
    // speed up and the toast is shown.
    if (first) {
      // The price follows from the time left now and is kept with the order's id for the callback,
      // so the player is checked against the price that was shown, however long the question stays
      // open.
      const double price = SoldierManager::GetFastTrainCostGold(firstEnd - now);
      const double order = first->member("dataId").numberOr(0);
      auto& cur = *getApp().manager<currency::CurrencyManager>();
      app::alerts().confirm(
          app::Localization::GetDescText(kSpeedOffer, price, cur.GetCurrencyName(currency::CURRENCY_TYPE::RMB)),
          [this, kind, price, order] {
            auto& cm = *getApp().manager<cost::CostMgr>();
            if (!cm.CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, price, true).first) return;
            sendWaiting(*this, native::MSG_TAG::Soldier_Accele, {core::Value(order)},
                        [this, kind](const std::string& error) {
                          if (error.empty()) _startTrain(kind);
                        });
          });
      return;
    }
    app::toasts().show(kQueuesFull, false);
    return;
  }
  const std::string name = core::toDisplayText(app::recordField(tmpl_, "name"));
  // The amount is fixed when the message is sent, so the success text matches the order even if
  // the slider moves meanwhile. On an error the popup stays open.
  sendWaiting(*this, native::MSG_TAG::Soldier_Build, {core::Value(tmplId_), core::Value(amount), core::Value(kind)},
              [this, name, amount](const std::string& error) {
                if (!error.empty()) return;
                close();
                app::toasts().show(app::Localization::GetDescText(kGained, name, amount), true);
              });
}

void UISoldierRecruit::close() {
  if (parent_)
    app::SecondaryView::CloseSecondaryView(parent_, this);
  else
    removeFromParent();
}

void registerUISoldierRecruit() { app::registerView<UISoldierRecruit>(UISoldierRecruit::kViewName); }

}  // namespace soldier
