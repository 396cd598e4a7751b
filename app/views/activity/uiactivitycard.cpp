/*
 * Draws the month card panels and handles their two buttons. Panel and card numbers are tied by
 * position: onCreate puts handlers on the panels that have a template, and onUpdate redraws each
 * panel from its template and the player's "paydailyreward" row. Whether a card is active or
 * already taken today is worked out from that row and the server time, in the drawing and again on
 * a tap. A tap passes only the card number, and buy or take looks the template up afresh.
 */
#include "app/views/activity/uiactivitycard.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

namespace {

constexpr const char* kDaysLeft = "剩余{1}天";
constexpr const char* kRewardView = "activity.uiactivityget";

// Template i of the month cards (from 1), or nil.
core::Value cardTemplate(app::MyApp& app, int i) {
  const std::vector<core::Value>& cards = app.manager<ActivityManager>()->cardTemplates();
  // The lower bound is tested before the cast, because i = 0 would pass the size test and index
  // cards[-1]. With two cards, 1 and 2 give cards[0] and cards[1], while 0 and 3 give nil.
  return i >= 1 && static_cast<std::size_t>(i) <= cards.size() ? cards[i - 1] : core::Value();
}

// Finds the player's row for a card by matching its "tmplId" to the template's "id". The result
// can be null, so callers pass on whether a row exists along with its fields.
core::Ref<core::HostObject> cardRow(app::MyApp& app, const core::Value& tmpl) {
  core::Table filter;
  filter.set("tmplId", app::recordField(tmpl, "id"));
  return app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("paydailyreward", &filter);
}

// A missing row counts as not taken, and the && keeps refreshTime from being read in that case.
bool takenToday(const core::Ref<core::HostObject>& row, double now) {
  return row && app::sameServerDay(app::numberField(row, "refreshTime"), now);
}

void fill(engine::Node* label, double n) {
  const core::Value v(n);
  nb::setFormat(label, core::Args(&v, 1));
}

}  // namespace

void UIActivityCard::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  const std::vector<engine::Node*> panels = nb::boundList(*this, "panelcard");
  for (std::size_t i = 0; i < panels.size(); ++i) {
    // Panels count from 0 and cards from 1, so panels[0] is card 1. The handlers copy the number
    // because the loop variable is gone when a tap comes.
    const int card = static_cast<int>(i) + 1;
    if (!cardTemplate(getApp(), card).isTable()) continue;
    nb::onClick(nb::bound(*panels[i], "btPurchase"), [this, card] { buy(card); });
    nb::onClick(nb::bound(*panels[i], "btGetReward"), [this, card] { take(card); });
  }
  app::ViewUtil::ListenPlayerDataChange(this, {"paydailyreward"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  // The listener redraws only on a change, so the first drawing has to be asked for here.
  onUpdate();
}

void UIActivityCard::onUpdate() {
  auto acts = getApp().manager<ActivityManager>();
  // One reading of the clock serves the whole pass, so all panels are judged against the same
  // moment.
  const double now = app::serverTime();
  const std::vector<engine::Node*> panels = nb::boundList(*this, "panelcard");
  for (std::size_t i = 0; i < panels.size(); ++i) {
    engine::Node& p = *panels[i];
    const core::Value tmpl = cardTemplate(getApp(), static_cast<int>(i) + 1);
    nb::show(&p, tmpl.isTable());
    if (!tmpl.isTable()) continue;
    const double perDay = app::numberField(tmpl, "currencyValue");
    fill(nb::bound(p, "lbDayCurrency"), perDay);
    fill(nb::bound(p, "lbprice"), perDay);
    if (const std::optional<Price> price = acts->GetPaymentCost(tmpl))
      nb::setText(nb::bound(p, "lbcost"), priceText(*price));
    // Without a "lastDay" field the card counts as one day, so the total is still one day's
    // currency rather than zero.
    const double lastDay = app::numberField(tmpl, "lastDay", 1);
    double total = perDay * lastDay;
    // The direct part needs both its type and its value. With 100 a day for 30 days the total is
    // 3000, and a direct value of 300 makes it 3300.
    const bool direct =
        !app::recordField(tmpl, "directCyType").isNil() && !app::recordField(tmpl, "directCyValue").isNil();
    nb::show(p, "directget", direct);
    if (direct) {
      fill(nb::bound(p, "directget"), app::numberField(tmpl, "directCyValue"));
      total += app::numberField(tmpl, "directCyValue");
    }
    fill(nb::bound(p, "lbMonthCurrency"), total);

    auto row = cardRow(getApp(), tmpl);
    const double endTime = app::numberField(row, "endTime");
    const bool active = cardActive(static_cast<bool>(row), endTime, now);
    engine::ui::Button* get = nb::boundButton(p, "btGetReward");
    // Grey is cleared on every redraw before it may be set again below; otherwise a button greyed
    // by yesterday's take would stay grey today.
    nb::setGrey(get, false);
    nb::grey(get, false);
    nb::show(p, "btPurchase", !active);
    nb::show(get, active);
    // An active card shows the days it has left, an inactive one the full length it would run if
    // bought.
    const core::Value days(active ? cardDaysLeft(endTime, now) : lastDay);
    nb::setText(nb::bound(p, "lblastday"), app::Localization::GetDescText(kDaysLeft, days));
    // Greyed after today's take, still answering a tap.
    if (active && takenToday(row, now)) {
      nb::setGrey(get, true);
      nb::grey(get, true);
    }
  }
}

void UIActivityCard::buy(int card) {
  const core::Value tmpl = cardTemplate(getApp(), card);
  if (tmpl.isTable()) getApp().manager<ActivityManager>()->DoPaymentBuy(tmpl);
}

void UIActivityCard::take(int card) {
  const core::Value tmpl = cardTemplate(getApp(), card);
  if (!tmpl.isTable()) return;
  const double now = app::serverTime();
  auto row = cardRow(getApp(), tmpl);
  // These are the same facts onUpdate draws from, checked again at the tap with a fresh time. A
  // greyed button therefore ends here, with the refusal's text as a toast and no request sent.
  if (const auto refusal =
          cardTakeRefusal(static_cast<bool>(row), app::numberField(row, "endTime"), takenToday(row, now), now))
    return app::toasts().show(app::Localization::GetDescText(*refusal), false);
  app::sendWaiting(*this, native::MSG_TAG::Activity_GetMonthReward, {app::recordField(tmpl, "id")},
                   [this, tmpl](const std::string& err) {
                     if (!err.empty()) return app::toasts().show(err, false);
                     // The popup's single entry is built from the template's "currencyValue", not
                     // from the server's reply, which gives this callback only an error text. An
                     // empty text means success.
                     auto drops = core::Table::list({core::Value(
                         core::Table::map({{core::Value("type"), core::Value(1)},
                                           {core::Value("param"), core::Value(1)},
                                           {core::Value("amount"), app::recordField(tmpl, "currencyValue")}}))});
                     // No mode goes with the drops, and UIActivityGet reads a nil mode as Plain.
                     const core::Value args[] = {core::Value(drops)};
                     app::sceneViews().open(kRewardView, core::Args(args, 1));
                     onUpdate();
                   });
}

void registerUIActivityCard() { app::registerView<UIActivityCard>(UIActivityCard::kViewName); }

}  // namespace activity
