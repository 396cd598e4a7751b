/*
 * Lists the top-up packs in a popup and reports a completed payment by watching the player's paid
 * total. UIPurchase::onCreate builds the list first, then listens to the player record, and
 * onUpdatePayment refreshes the balance and hands the list its rows on each change. The list
 * passes a row's template to UIPurchaseNode::onUpdate, which picks a panel, fills in amounts and
 * price, and chooses the badge by pack type. A tap only starts the purchase in ActivityManager;
 * its outcome comes back through the player record, not through the tap handler.
 */
#include "app/views/activity/uipurchase.hpp"

#include <cmath>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/activity/logicglobaldef.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/activity/pagelist.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;
using PT = ACTIVITY_PAYMENT_TYPE;

namespace {

constexpr const char* kDailyFirstLine = "每天首次购买";
constexpr const char* kDailyFirstBonus = "额外获得{1}钻石";
constexpr const char* kDailyFirstBadge = "每日首充";
constexpr const char* kDailyFirstRatio = "+{1}%";
constexpr const char* kFirstLine = "购买获得{1}钻石";
constexpr const char* kFirstBadgeA = "首次充值";
constexpr const char* kFirstBadgeB = "翻倍";
constexpr float kHintRise = 21;

std::string number(double n) { return core::toDisplayText(core::Value(n)); }

void setText(engine::Node* n, const std::string& text) { nb::setText(n, text); }

// The arguments are built from a pointer and a count, so the value sits in a local that outlives
// the call.
void setFormat(engine::Node* n, double value) {
  const core::Value v(value);
  nb::setFormat(n, core::Args(&v, 1));
}

}  // namespace

void UIPurchaseNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // A reused cell draws the next pack over the layout's own badge texts.
  for (double v = 1; v <= 2; ++v)
    if (engine::Node* panel = nb::bound(*this, "panelcomp", v))
      for (const char* name : {"lbleftupTextA", "lbleftupTextB"})
        if (engine::ui::Text* t = nb::boundText(*panel, name)) layoutTexts_.emplace_back(t, t->getString());
}

// Draws in a fixed order: badge texts back to the layout's, panel choice, icon and prices, then
// the parts that depend on the pack type. After the panel is chosen, lookups go through p, so the
// hidden panel is left alone.
void UIPurchaseNode::onUpdate(const core::Value& tmpl) {
  payTmpl_ = tmpl;
  // Needed because the first-payment branch below leaves the badge texts untouched for a player
  // who has paid before. Without the reset, a cell last used for a daily pack would keep that
  // pack's wording.
  for (auto& [label, text] : layoutTexts_) label->setString(text);
  // A redValue above zero selects panel 2, which has room for both amounts; zero or less selects
  // panel 1.
  variant_ = app::numberField(tmpl, "redValue") > 0 ? 2 : 1;
  nb::show(nb::bound(*this, "panelcomp", 1), variant_ == 1);
  nb::show(nb::bound(*this, "panelcomp", 2), variant_ == 2);
  engine::Node* panel = nb::bound(*this, "panelcomp", variant_);
  if (!panel) return;
  engine::Node& p = *panel;
  // A reused cell may still show the card from its last pack, so it is hidden here and shown again
  // below only if this pack has a direct price.
  if (variant_ == 1) nb::show(p, "ndCard", false);

  const core::Value resid = app::recordField(tmpl, "resid");
  // Loaded at once: the list re-adds its cells on every redraw, which would
  // drop a load still under way.
  app::PortraitUtil::IconOptions now;
  now.sync = true;
  if (!resid.isNil())
    app::PortraitUtil::SetIcon(nb::bound(p, "ndMiddle"), core::Value("purchase/" + core::toDisplayText(resid)), now);
  const double value = app::numberField(tmpl, "currencyValue");
  setText(nb::bound(p, "moneyA"), number(value));
  auto acts = getApp().manager<ActivityManager>();
  // Without a price for the channel the layout's text stays.
  if (const std::optional<Price> price = acts->GetPaymentCost(tmpl)) setText(nb::bound(p, "moneyB"), priceText(*price));

  const core::Value directType = app::recordField(tmpl, "directCyType");
  const core::Value directValue = app::recordField(tmpl, "directCyValue");
  // Both the currency type and the value must be numbers; with just one of them the direct price
  // is not drawn. A type that is not a whole number falls back to currency code 0 for the icon.
  if (directType.isNumber() && directValue.isNumber()) {
    nb::show(p, "ndCard", true);
    setFormat(nb::bound(p, "directvalue"), directValue.asNumber());
    const int code = core::wholeOr(directType, 0);
    app::PortraitUtil::SetIcon(nb::bound(p, "ndprice"),
                               core::Value("currency/" + std::string(currency::CURRENCY_NAME(code))), now);
  }

  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto payInfo = data.GetPlayerDataOne("payinfo");
  const double kind = app::numberField(tmpl, "type");
  engine::Node* badge = nb::bound(p, "double");
  if (kind == PT::PayType_DailyFirst) {
    // The ratio is a percentage that includes the base amount, so the badge subtracts 100: a ratio
    // of 150 would be shown as 50 percent extra.
    const double ratio = LogicGlobalDef::Payment_DailyFirstPayRatio;
    nb::show(p, "lbTextA", true);
    setText(nb::bound(p, "lbTextA"), app::Localization::GetDescText(kDailyFirstLine));
    nb::show(p, "moneyA", true);
    nb::show(p, "title", false);
    setText(nb::bound(p, "lbTextB"),
            app::Localization::GetDescText(kDailyFirstBonus, number(dailyFirstBonus(value, ratio))));
    const app::TimeUtil::YMDT now = app::TimeUtil::GetYMDT(app::serverTime());
    // The start of the server's current day: at server time 1000050 with 50 seconds gone since
    // midnight this gives 1000000. It is floored to a whole second before dailyFirstBadge gets it
    // along with the time of the last daily first payment.
    const double todayStart = app::serverTime() - now.secondsSinceMidnight;
    const bool on = dailyFirstBadge(static_cast<bool>(payInfo), app::numberField(payInfo, "dailyFirstPayTime"),
                                    std::floor(todayStart));
    nb::show(badge, on);
    if (on) {
      setText(nb::bound(p, "lbleftupTextA"), app::Localization::GetDescText(kDailyFirstBadge));
      setText(nb::bound(p, "lbleftupTextB"), app::Localization::GetDescText(kDailyFirstRatio, number(ratio - 100)));
    }
  } else if (kind == PT::PayType_First) {
    nb::show(p, "moneyA", true);
    // Panel 2 has separate labels for the two amounts, while panel 1 puts the single amount into a
    // sentence and hides the title and the upper line, which a daily pack may have left visible.
    if (variant_ == 2) {
      setText(nb::bound(p, "goldamt"), number(value));
      setText(nb::bound(p, "redamt"), number(app::numberField(tmpl, "redValue")));
    } else {
      nb::show(p, "title", false);
      nb::show(p, "lbTextA", false);
      setText(nb::bound(p, "lbTextB"), app::Localization::GetDescText(kFirstLine, number(value)));
    }
    auto player = data.GetPlayerDataOne("player");
    const bool on = firstDoubleBadge(app::numberField(player, "payment"), static_cast<bool>(payInfo),
                                     app::numberField(payInfo, "firstPay"), app::numberField(tmpl, "id"));
    nb::show(badge, on);
    // The first-payment wording is for a player whose paid total is still zero. For one who has
    // paid, the badge can still be on, but with the texts the layout came with.
    if (on && !(app::numberField(player, "payment") > 0)) {
      setText(nb::bound(p, "lbleftupTextA"), app::Localization::GetDescText(kFirstBadgeA));
      setText(nb::bound(p, "lbleftupTextB"), app::Localization::GetDescText(kFirstBadgeB));
    }
  } else {
    // Other pack types have no badge, and a reused cell may still show one.
    nb::show(badge, false);
  }
}

// Creation fails with an error when the first argument is not a node, because opening and closing
// both need the parent. A payment type that is not a whole number becomes 1.
void UIPurchase::onCreate(core::Args args) {
  parent_ = dynamic_cast<engine::Node*>(core::arg(args, 0).isHost() ? &core::arg(args, 0).asHost() : nullptr);
  if (!parent_) core::raise("UIPurchase: the parent is not a node");
  type_ = core::wholeOr(core::arg(args, 1), 1);
  app::ViewUtil::BindComponent(*this);

  // The list must exist before the listener and the first onUpdatePayment below, since that method
  // dereferences list_.
  list_ = pageList(
      *this, "tableView", {kCellSize, kCellSize}, UIPurchaseNode::kViewName, kCellSize, kCellSize,
      [](engine::Node& cell, const core::Value& tmpl, int) {
        if (auto* node = dynamic_cast<UIPurchaseNode*>(&cell)) node->onUpdate(tmpl);
      },
      [this](const core::Value& tmpl, int, engine::Node&) {
        // A row whose template is not a table is ignored, so no purchase starts from it.
        if (tmpl.isTable()) getApp().manager<ActivityManager>()->DoPaymentBuy(tmpl);
      });

  // The listener covers the whole player record, so it also fires for changes that have nothing to
  // do with a payment; onUpdatePayment compares totals to tell them apart.
  app::ViewUtil::ListenPlayerDataChange(this, {"player"},
                                        [this](const core::Value&, const core::Value&) { onUpdatePayment(); });
  nb::onClick(nb::bound(*this, "btnClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  nb::onTap(nb::bound(*this, "currencygold"), [this] { showBalanceHint(); });

  // Gives the list its rows and sets the starting paid total before the list is reloaded and
  // positioned.
  onUpdatePayment();
  list_->reloadData();
  list_->setContentOffset({0, list_->minContainerOffset().y});
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIPurchase::onUpdatePayment() {
  auto player = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  const double paid = app::numberField(player, "payment");
  // The first call only records the total, so opening the store shows no message. If it opens at
  // 100, another change at 100 stays silent, while a rise to 130 shows the message once and makes
  // 130 the new mark. A lower total changes nothing.
  if (!payment_) {
    payment_ = paid;
  } else if (paid > *payment_) {
    app::toasts().show(app::Localization::GetDescText(kPaidText), false);
    payment_ = paid;
  }
  constexpr int kPremium = currency::CURRENCY_TYPE::RMB;
  app::PortraitUtil::SetIcon(nb::bound(*this, "cyType"),
                             core::Value("currency/" + std::string(currency::CURRENCY_NAME(kPremium))));
  setFormat(nb::bound(*this, "cyValue"), getApp().manager<currency::CurrencyManager>()->GetCurrency(kPremium));

  // The rows are fetched again on every player change, so the cells are redrawn with badges that
  // match the new payment state.
  std::vector<core::Value> rows = getApp().manager<ActivityManager>()->GetPaymentAry();
  app::TableViewUtil::UpdateData(*list_, std::move(rows));
}

void UIPurchase::showBalanceHint() {
  engine::Node* panel = nb::bound(*this, "currencygold");
  if (!panel) return;
  // The hint view takes a cost record, so the panel passes one that names the premium currency
  // with a value of zero.
  const core::Value cost(
      core::Table::map({{core::Value("type"), core::Value(1)},
                        {core::Value("param"), core::Value(static_cast<int>(currency::CURRENCY_TYPE::RMB))},
                        {core::Value("value"), core::Value(0)}}));
  // A view that is not a HintBase is left unshown. Otherwise the hint is placed 21 units above the
  // panel's own origin, converted to world coordinates.
  core::Ref<app::ViewBase> hint = getApp().createView("hint.hintcost", core::Args(&cost, 1));
  if (auto* h = dynamic_cast<app::HintBase*>(hint.get()))
    h->ShowHint(panel->convertToWorldSpace({0, kHintRise}), app::HintBase::DOWN);
}

void registerUIPurchase() {
  app::registerView<UIPurchase>(UIPurchase::kViewName);
  app::registerView<UIPurchaseNode>(UIPurchaseNode::kViewName);
}

}  // namespace activity
