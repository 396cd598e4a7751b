/*
 * Shows one row per currency with its hourly income and the amount to collect, and handles
 * collecting, clearing the cooldown and buying tokens. The work centres on onUpdate: it redraws
 * the tokens, recomputes the amounts into getCostAmount_, shows or hides the rows and draws the
 * cooldown. It runs at creation, on player or actPoint changes, when the cooldown runs out and
 * after successful replies. Actions test costs and limits locally and then send a message. A row
 * number is one less than its currency code.
 */
#include "app/views/worldmap/respoint/uimapcollection.hpp"

#include <algorithm>
#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/alerts.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/gathering.hpp"
#include "app/models/worldmap/logicglobaldef.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uialertbuy.hpp"
#include "app/views/worldmap/scene/treasure.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::onTapSwallowed;
using app::nodebits::setFormat;
using app::nodebits::setText;
using app::nodebits::show;

namespace {

const core::LogDomain kLog("worldmap");
constexpr int kToken = currency::CURRENCY_TYPE::Token;
constexpr int kDiamond = currency::CURRENCY_TYPE::RMB;

// The node may be null: onUpdate passes null when a row has no gate.
void fill(engine::Node* n, double v) {
  const core::Value a[] = {core::Value(v)};
  setFormat(n, core::Args(a, 1));
}

// Without a toast service the message is dropped, and the caller goes on as usual.
void toast(const std::string& key, bool good) {
  if (app::hasService<app::Toasts>()) app::toasts().show(app::Localization::GetDescText(key), good);
}

core::Ref<core::HostObject> player(app::MyApp& app) {
  return app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
}

// Whether the reply's first field, the error text, is empty.
bool succeeded(core::Args a) {
  // A reply that is absent or not a network message counts as a failure, just like one that
  // carries an error text.
  const core::Value msg = core::arg(a, 0);
  auto* m = msg.isHost() ? dynamic_cast<native::QelNetMsg*>(&msg.asHost()) : nullptr;
  return m && m->ReadString().empty();
}

}  // namespace

void UIMapCollection::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  // Without a second argument the value is 0 and no row is highlighted.
  const double glow = core::arg(args, 1).numberOr(0);
  for (int row = 1; row <= kRows; ++row) {
    fill(bound(*this, "lbgetcost", row), LogicGlobalDef::BuildingCurrencyGatherToken);
    if (engine::Node* icon = bound(*this, "icongetcost", row))
      getApp().manager<currency::CurrencyManager>()->SetCurrency(kToken, std::nullopt, icon, nullptr, nullptr);
    engine::Node* button = bound(*this, "btget", row);
    engine::Node* skeleton = button ? bound(*button, "bigskeleton") : nullptr;
    // The argument is a currency code, not a row: 3 highlights row 2, and 1 matches no row because
    // row 1 stands for code 2.
    const bool glowing = glow > 0 && glow == row + 1;
    show(skeleton, glowing);
    if (glowing) Show("animation", kHighlight, skeleton);
    onClick(button, [this, row] { gather(row); });
  }
  if (auto* tip = dynamic_cast<engine::ui::Widget*>(bound(*this, "hintToken")))
    app::BaseUtil::SetHintString(tip, app::Localization::GetDescText("token_desc"), tip, app::HintBase::UP);
  onClick(bound(*this, "btClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  onClick(bound(*this, "btnShow"), [this] {
    app::SecondaryView::CloseSecondaryView(parent_, this);
    app::sceneViews().open(kHeldMinesView);
  });
  onClick(bound(*this, "btAccel"), [this] { accelerate(); });
  onTapSwallowed(bound(*this, "btBuyToken"), [this] { buyToken(); });
  // The first draw comes before the opening, so the panel appears with its figures in place.
  onUpdate();
  // Buying a token passes no reply handler, so the redraw after a purchase depends on this
  // listener.
  app::ViewUtil::ListenPlayerDataChange(this, {"player", "actPoint"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// When the skeleton does not exist the node is given no name, so a missing file is never asked
// for.
void UIMapCollection::Show(const std::string& animation, const std::string& skeleton, engine::Node* node) {
  if (!node) return;
  if (app::PortraitUtil::IsSkeletonExist(skeleton))
    app::PortraitUtil::SetSkeletonAnima(node, skeleton, animation);
  else
    app::PortraitUtil::SetSkeletonAnima(node, std::nullopt);
}

// Does two jobs in one pass: it writes the income parts into each row's middle block and returns
// the amount to collect by row number.
std::map<int, double> UIMapCollection::CalculateComData() {
  std::map<int, double> out;
  // The span is one hour in seconds, and the rule counts held points only, so the figures are the
  // player's present income per hour.
  const IncomeRule hourly{.span = 3600, .heldOnly = true, .countOnce = true};
  for (int row = 1; row <= kRows; ++row) {
    const int code = row + 1;
    const Income income = incomeEstimate(getApp(), code, hourly);
    if (engine::Node* middle = bound(*this, "ndmiddle", row)) {
      fill(bound(*middle, "currencyBuild"), income.total());
      fill(bound(*middle, "currencyBuildCity"), income.city);
      fill(bound(*middle, "currencyBuildOutside"), income.points);
      fill(bound(*middle, "currencyBuildCountry"), income.country);
    }
    // Stored even when the row has no middle block, since the buttons and the gather reply depend
    // on the map and not on the drawn texts. The texts show the plain income, the map what
    // gatherAmount makes of it.
    out[row] = gatherAmount(getApp(), code, income.total());
  }
  return out;
}

void UIMapCollection::drawTokens() {
  auto& pools = *getApp().manager<actpoint::ActPointMgr>();
  const actpoint::RecoverTmpl* refill = pools.GetRecoverTmpl(kToken);
  // The pool value wins, and the currency balance is read as a fallback for a pool without one.
  const double held =
      pools.GetCurrentActPoint(kToken).value_or(getApp().manager<currency::CurrencyManager>()->GetCurrency(kToken));
  engine::Node* line = bound(*this, "lbToken");
  engine::Node* block = bound(*this, "lyGatherCdTime");
  // The error below is logged the first time only, as this function runs on every redraw.
  if (!refill) {
    // Without the refill row there is no maximum and no next token.
    if (!std::exchange(refillWarned_, true)) kLog.error("token %d has no refill row", kToken);
    setText(line, core::formatNumber(held));
    show(block, false);
    return;
  }
  const core::Value a[] = {core::Value(held), core::Value(refill->maxPoint)};
  setFormat(line, core::Args(a, 2));
  const core::Ref<core::HostObject> pool = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(
      "actPoint", filterOf("currencyType", kToken).get());
  // No pool record, or no next token from nextTokenAt, leaves this empty and hides the countdown
  // block.
  const std::optional<double> next =
      pool ? nextTokenAt(numberField(pool, "freshTime"), refill->recoverTime, serverNow()) : std::nullopt;
  show(block, next.has_value());
  engine::Node* clock = bound(*this, "lbGatherCdTime");
  // When the countdown ends, drawTokens runs again and works out the following token, so the clock
  // goes from token to token until none is due.
  if (next && clock) app::TimeUtil::SetTimeCountDown(*clock, {}, *next, [this] { drawTokens(); });
}

void UIMapCollection::drawCooldown(double now) {
  // The field holds the moment the cooldown ends, not its length; an end equal to now already
  // counts as over.
  const double end = numberField(player(getApp()), "gatherCdTime");
  const bool cooling = end > now;
  for (int row = 1; row <= kRows; ++row) app::nodebits::grey(bound(*this, "btget", row), cooling);
  engine::Node* block = bound(*this, "nddAccel");
  // Looked up inside the block because drawTokens uses the same node name on the whole panel for
  // the token clock.
  engine::Node* clock = block ? block->getChildByName("lbGatherCdTime") : nullptr;
  show(block, cooling);
  show(bound(*this, "btAccel"), cooling);
  // The accelerate and held mines buttons take turns: exactly one of them is meant to show at a
  // time.
  show(bound(*this, "btnShow"), !cooling);
  if (!clock) return;
  if (!cooling) {
    // A paid clearing ends the cooldown early, while the old countdown is still running; it has to
    // be stopped or it would go on showing the old end.
    if (app::TimeUtil::IsCountingDown(*clock)) app::TimeUtil::StopTimeCountDown(*clock);
    return;
  }
  app::TimeUtil::SetTimeCountDown(
      *clock, std::string("%.2mm:%.2ss"), end, [this] { onUpdate(); },
      [this, end](std::int64_t) {
        // Taken from the server clock at each step, so price and bar follow the same time as the
        // cooldown test.
        const double left = end - serverNow();
        // Kept for accelerate, which tests this price; the button therefore works with the figure
        // last shown.
        gatherCdPrice_ = clearPrice(left);
        setText(bound(*this, "lbcost"), core::formatNumber(*gatherCdPrice_));
        if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "pgGatherCdTime"))) {
          // If the cooldown constant were 600, 150 seconds left would give 25 percent. A longer
          // rest than the constant is cut to 100.
          const double share = 100 * left / LogicGlobalDef::BuildingCurrencyGatherCd;
          bar->setPercent(static_cast<float>(std::clamp(share, 0.0, 100.0)));
        }
      });
}

void UIMapCollection::onUpdate() {
  const double now = serverNow();
  drawTokens();
  // The amounts must be renewed before the loop reads them, and the gather reply later takes its
  // figure from the same map.
  getCostAmount_ = CalculateComData();
  for (int row = 1; row <= kRows; ++row) {
    auto it = getCostAmount_.find(row);
    // A row with nothing to collect hides its button, gate and cost; its income texts stay.
    const bool some = it != getCostAmount_.end() && it->second != 0;
    engine::Node* gate = bound(*this, "ndgate", row);
    fill(gate ? bound(*gate, "lbYield") : nullptr, some ? it->second : 0);
    show(bound(*this, "btget", row), some);
    show(gate, some);
    show(bound(*this, "lbgetcost", row), some);
    show(bound(*this, "icongetcost", row), some);
  }
  drawCooldown(now);
}

// No value means the limit is not known here, and gather then skips the storage test. This covers
// a missing storage template, a missing level row and a row without a number for the currency.
std::optional<double> UIMapCollection::capacity(int code) {
  auto& city = *getApp().manager<city::CityMgr>();
  const core::Value storage = city.GetBuildingTmplOne("type", city::CityMgr::Storage);
  const int level = storage.isTable() ? city.GetBuildingLevel(numberField(storage, "id")) : 0;
  const core::Value row = storage.isTable() ? city.GetStorageTmpl(level) : core::Value();
  if (!row.isTable()) {
    // The server decides on a full storage then.
    if (!std::exchange(storageWarned_, true)) kLog.error("no storage row for level %d", level);
    return std::nullopt;
  }
  const core::Value cap = row.asTable().get(currency::CURRENCY_NAME(code));
  // A missing number must stay apart from 0: a capacity of 0 would refuse every gather.
  if (!cap.isNumber()) return std::nullopt;
  return cap.numberOr(0);
}

// Tests the token cost, then the storage, then the cooldown, and stops at the first that fails, so
// at most one reason is reported and no message goes out.
void UIMapCollection::gather(int row) {
  const int code = row + 1;
  auto& costs = *getApp().manager<cost::CostMgr>();
  if (!costs.CheckCost(cost::CostType::Currency, kToken, LogicGlobalDef::BuildingCurrencyGatherToken, true).first)
    return;
  // Reaching the capacity counts as full: 500 of 500 is refused, while 499 of 500 goes through
  // whatever the gather would add.
  if (const std::optional<double> cap = capacity(code);
      cap && getApp().manager<currency::CurrencyManager>()->GetCurrency(code) >= *cap) {
    toast(kStorageFull, false);
    return;
  }
  // Tested here as well as in the drawing, since the greyed buttons reflect the last redraw and
  // not this moment.
  if (numberField(player(getApp()), "gatherCdTime") > serverNow()) {
    toast(kCooling, false);
    return;
  }
  // The wrapper ties the callback to this panel, because the reply can arrive after the panel was
  // closed.
  auto reply = app::ViewUtil::SafeAckFunc(
      this, core::function([this, row, code](core::Args a) {
        if (!succeeded(a)) return core::Value();
        // Replaces the whole map, so the lookup must follow it; an iterator taken earlier would
        // point into the old map. The animation and the toast therefore use the renewed amount.
        onUpdate();
        auto it = getCostAmount_.find(row);
        if (it == getCostAmount_.end()) return core::Value();
        engine::Node* gate = bound(*this, "ndgate", row);
        // The treasure flies from the row's gate, or from the panel when the row has none.
        Treasure::AnimaTreasure({1, static_cast<double>(code), it->second}, gate ? gate : this);
        const std::string name = getApp().manager<currency::CurrencyManager>()->GetCurrencyName(code);
        if (app::hasService<app::Toasts>())
          app::toasts().show(app::Localization::GetDescText(kGathered, it->second, name), true);
        return core::Value();
      }));
  const core::Value fields[] = {core::Value(code)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_CurrencyGather, fields, true,
                                             core::Value(reply));
}

void UIMapCollection::accelerate() {
  // The price is set by the countdown's step function, so a tap before its first step does
  // nothing.
  if (!gatherCdPrice_) return;
  auto& costs = *getApp().manager<cost::CostMgr>();
  if (!costs.CheckCost(cost::CostType::Currency, kDiamond, *gatherCdPrice_, true).first) return;
  // The cooldown may have ended between the last redraw and the tap; nothing is sent then, and the
  // panel is brought up to date.
  if (!(numberField(player(getApp()), "gatherCdTime") > serverNow())) {
    toast(kNotCooling, true);
    onUpdate();
    return;
  }
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            if (!succeeded(a)) return core::Value();
                                            onUpdate();
                                            toast(kCleared, true);
                                            return core::Value();
                                          }));
  // The message has no fields: the price shown serves the local cost test and is not sent.
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_CurrencyGatherAccel, core::Args{}, true,
                                             core::Value(reply));
}

// Ends in one of three ways: a toast when no purchase tier is left, an offer of the card page, or
// the buy dialog. Nothing is sent before the player confirms in that dialog.
void UIMapCollection::buyToken() {
  const actpoint::ActPointMgr::Today today =
      getApp().manager<actpoint::ActPointMgr>()->GetCurrentActPointBuyTmpl(kToken);
  if (!today.tier) {
    toast(kNoTier, false);
    return;
  }
  // A tier marked vip needs the monthly card. Without one the player is offered the events view
  // opened on its card page, and the purchase stops there.
  if (today.tier->vip) {
    if (!app::haveMonthlyCard()) {
      app::alerts().confirm(
          app::Localization::GetDescText(kCardOffer),
          [] {
            const core::Value page[] = {core::Value("card")};
            app::sceneViews().open(kEventsView, page);
          },
          {}, std::string("购买"), std::string("放弃"));
      return;
    }
  }
  const double price = today.tier->costValue;
  if (!getApp().manager<cost::CostMgr>()->CheckCost(cost::CostType::Currency, kDiamond, price, true).first) return;
  // A missing purchase count is shown as 0.
  const std::string text = app::Localization::GetDescText(
      kBuyText, price, today.tier->point, getApp().manager<currency::CurrencyManager>()->GetCurrencyName(kToken),
      static_cast<double>(today.count.value_or(0)));
  // The callback captures nothing from the panel, so it still works if the panel is closed while
  // the dialog is open.
  auto ok = core::function([](core::Args) {
    const core::Value fields[] = {core::Value(kToken)};
    app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::ActPint_Buy, fields, true);
    return core::Value();
  });
  // The dialog takes these by position: text, kind of cost, price and confirm callback.
  const core::Value argv[] = {core::Value(text), core::Value(today.tier->costParam), core::Value(price),
                              core::Value(ok)};
  app::sceneViews().open(app::UIAlertBuy::kViewName, argv);
}

void registerUIMapCollection() { app::registerView<UIMapCollection>(UIMapCollection::kViewName); }

}  // namespace worldmap
