/*
 * Runs the alliance loan popup with two tabs, loans the player has given and the loan the player
 * has taken or wants. The popup builds a fresh page at each tab change, and each page redraws
 * itself from the mirrored "playerborrow" rows, the loan page from "countryBorrow" as well.
 * Buttons send a request and change nothing on screen themselves; the next data notice brings the
 * new state in. The loan page shows one of three panels, chosen in Redraw: a running loan goes
 * before an open request, and the request form is left for when there is neither. Remaining times
 * tick on their labels between redraws.
 */
#include "app/views/alliance/uip2p.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/alliance/listbits.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/whole.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

using app::numberField;
using app::recordField;
using app::textField;
using app::nodebits::bound;
using listbits::format;

currency::CurrencyManager& currencies(app::MyApp& app) { return *app.manager<currency::CurrencyManager>(); }

// Falls back to 0 when borrowType holds no usable whole number.
int currencyOf(const core::Value& row) { return core::wholeOr<int>(recordField(row, "borrowType"), 0); }

void currencyIcon(app::MyApp& app, engine::Node* icon, int code) {
  if (icon) currencies(app).SetCurrency(code, std::nullopt, icon, nullptr, nullptr);
}

std::string grouped(double amount) { return currency::CurrencyManager::GetCurrencyTotleString(amount); }

// Shows the seconds left until `end` at once and then about once a second
// on the label's own update; bar (when given) the share of a day left.
void countDown(engine::Node* label, double end, engine::Node* bar = nullptr) {
  if (!label) return;
  // Holds label and bar as plain pointers. The label's own update drives it, so it ends with the
  // label, but the bar has to live as long as the label does.
  auto tick = [label, end, bar] {
    // Past the end the text stays at zero instead of going negative.
    const double left = std::max(0.0, end - app::serverTime());
    app::nodebits::setText(label, app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, left));
    // With half of kLoanRuns left the bar stands at 50. The clamp also covers a start time
    // slightly ahead of the server clock, which would give more than 100.
    if (auto* b = dynamic_cast<engine::ui::LoadingBar*>(bar))
      b->setPercent(static_cast<float>(std::clamp(left * 100 / kLoanRuns, 0.0, 100.0)));
  };
  tick();
  // Shared so that the stored callback can add to it between calls. Frames of 0.4 seconds tick on
  // the third, at 1.2, and the remainder is dropped; that causes no drift because tick works the
  // time out from the server clock.
  auto waited = std::make_shared<float>(0);
  label->scheduleUpdate([tick, waited](float dt) {
    *waited += dt;
    if (*waited < 1) return;
    *waited = 0;
    tick();
  });
}

void stopCountDown(engine::Node* label) {
  if (label) label->unscheduleUpdate();
}

// Rows of the player's loans, merged by borrower in first-met order.
std::vector<LoanEntry> merged(const Records& rows) {
  // The first row met for a borrower stands for the whole entry, and later ones add just their
  // hourly yield: two loans at 120 and 80 become one entry at 200. The result depends on the order
  // of the rows given.
  std::vector<LoanEntry> out;
  for (const Record& r : rows) {
    auto same = std::find_if(out.begin(), out.end(), [&](const LoanEntry& e) {
      return numberField(e.row, "borrowPlayerId") == numberField(r, "borrowPlayerId");
    });
    if (same == out.end())
      out.push_back({r, hourlyOf(core::Value(r))});
    else
      same->hourly += hourlyOf(core::Value(r));
  }
  return out;
}

}  // namespace

// Turns a money range into slider positions. With min 1000, max 2600 and an increment of 500,
// floor(1600 / 500) + 1 gives 4 positions, the last at 2500, so max itself need not be reachable.
// A max below min still leaves one position.
LoanSteps loanSteps(double min, double max) {
  LoanSteps s;
  s.min = min;
  s.step = AllianceManager::GetLoanIncrement(min);
  const double positions = std::floor((max - min) / s.step) + 1;
  s.positions = std::max(1, core::wholeOr<int>(core::Value(positions), 1, {.lo = 1, .hi = 1000000}));
  return s;
}

// Converts an amount per buildTime seconds to an hourly one: 50 per 1800 seconds is 100. The
// negated test also catches NaN, so a missing or zero period gives 0 and no division by zero. The
// sign is kept, and a borrower's deduction stays negative.
double hourlyOf(const core::Value& row) {
  const double period = numberField(row, "buildTime");
  if (!(period > 0)) return 0;
  const double v = numberField(row, "buildAmt") * 3600 / period;
  return std::isfinite(v) ? v : 0;
}

// ---- popup

void UIP2P::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Kept for close(), which has to hand back the same parent the popup was opened under.
  parent_ = listbits::parentArg(args);
  // Entering a tab builds its page and shifts its button; leaving one only shifts the button back,
  // since show() removes the old page.
  tabs_ = app::Tab::create();
  for (int i = 1; i <= 2; ++i)
    if (engine::ui::Button* bt = app::nodebits::boundButton(*this, "btTab", i))
      tabs_->AddTabButton(
          core::Ref<engine::ui::Button>(bt),
          [this, i](int) {
            show(i);
            return true;
          },
          [this](int old) { shift(old, false); });
  app::nodebits::onTap(bound(*this, "btnClose"), [this] { close(); });
  if (engine::ui::Button* invest = app::nodebits::boundButton(*this, "btTab", 1))
    app::PortraitUtil::SetIcon(bound(*invest, "tabIcon"), core::Value("other/invest"));
  if (engine::ui::Button* loan = app::nodebits::boundButton(*this, "btTab", 2))
    currencyIcon(getApp(), bound(*loan, "tabIcon"), currency::CURRENCY_TYPE::Coin);
  // Opens on the investments if at least one loan given by the player is still running, otherwise
  // on the loan tab.
  const double me = listbits::playerId(getApp()), now = app::serverTime();
  const Records lent = listbits::mirrorRows(getApp(), "playerborrow", "lendPlayerId", me);
  const bool granted =
      std::any_of(lent.begin(), lent.end(), [now](const Record& r) { return numberField(r, "endTime") > now; });
  selectTab(granted ? 1 : 2);
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Goes through the tab group so that its selected button stays in step with the page. A layout
// without the button still gets its page directly.
void UIP2P::selectTab(int i) {
  if (engine::ui::Button* bt = app::nodebits::boundButton(*this, "btTab", i))
    tabs_->ClickTabButton(bt);
  else
    show(i);
}

// The old page is dropped and a new one created even for the same tab, so nothing entered on a
// page survives a change. i is 1 or 2 and indexes PAGE_VIEW from 0.
void UIP2P::show(int i) {
  if (page_) page_->removeFromParent();
  page_ = getApp().createView(PAGE_VIEW[i - 1]);
  engine::Node* holder = bound(*this, "nodePage");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(page_);
  tab_ = i;
  shift(i, true);
}

void UIP2P::shift(int i, bool on) {
  // The offsets are relative, so a repeated call would push the icon further each time. The
  // remembered state lets two calls for the same tab move it once, and a number outside 1 and 2,
  // such as no previous tab, is ignored.
  if (i < 1 || i > 2 || shifted_[i - 1] == on) return;
  shifted_[i - 1] = on;
  engine::ui::Button* bt = app::nodebits::boundButton(*this, "btTab", i);
  if (!bt) return;
  for (const char* part : {"tabIcon", "tabName"})
    if (engine::Node* n = bound(*bt, part))
      n->setPosition(n->getPosition() + engine::Vec2{on ? -kTabShift : kTabShift, 0});
}

void UIP2P::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

// ---- investment tab

void UIP2PInvest::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  Redraw();
  // Attached after the first draw; from then on each change of the loan rows redraws the tab.
  app::ViewUtil::ListenPlayerDataChange(this, "playerborrow",
                                        [this](const core::Value&, const core::Value&) { Redraw(); });
}

void UIP2PInvest::Redraw() {
  const double me = listbits::playerId(getApp()), now = app::serverTime();
  Records running;
  for (const Record& r : listbits::mirrorRows(getApp(), "playerborrow", "lendPlayerId", me))
    if (numberField(r, "endTime") > now) running.push_back(r);
  // Merging comes before sorting, so an entry is placed by the lendTime of the row that stands for
  // it. The stable sort keeps equal times in first-met order.
  entries_ = merged(running);
  // Summed over the single loans and not the merged entries, since one borrower may hold loans in
  // different currencies and an entry knows just one.
  sums_.clear();
  for (const Record& r : running) sums_[currencyOf(core::Value(r))] += hourlyOf(core::Value(r));
  std::stable_sort(entries_.begin(), entries_.end(), [](const LoanEntry& a, const LoanEntry& b) {
    return numberField(a.row, "lendTime") < numberField(b.row, "lendTime");
  });

  for (std::size_t i = 0; i < RES_TYPE.size(); ++i) {
    engine::Node* slot = bound(*this, "additionYield", static_cast<double>(i + 1));
    if (!slot) continue;
    // Looks before indexing, because operator[] on the map would insert a zero for a missing
    // currency.
    const double sum = sums_.count(RES_TYPE[i]) ? sums_[RES_TYPE[i]] : 0;
    currencyIcon(getApp(), bound(*slot, "nodeIcon"), RES_TYPE[i]);
    // Exactly one of the two labels shows: the yield when it is above zero, the "none" label
    // otherwise.
    app::nodebits::show(bound(*slot, "labelYield"), sum > 0);
    app::nodebits::show(bound(*slot, "labelNone"), !(sum > 0));
    if (sum > 0) format(bound(*slot, "labelYield"), {core::Value(sum)});
  }
  // The layout decides how many rows there are: the loop ends at the first missing investInfo, so
  // the rows must be numbered from 1 without gaps.
  for (double i = 1;; ++i) {
    engine::Node* row = bound(*this, "investInfo", i);
    if (!row) break;
    const bool used = i <= static_cast<double>(entries_.size());
    app::nodebits::show(row, used);
    // A row used in an earlier draw may still be ticking, so hiding it also stops its label.
    if (!used) {
      stopCountDown(bound(*row, "labelTime"));
      continue;
    }
    const LoanEntry& e = entries_[static_cast<std::size_t>(i) - 1];
    format(bound(*row, "labelInfo"),
           {core::Value(textField(e.row, "borrowPlayerName")), core::Value(grouped(numberField(e.row, "borrowAmt"))),
            core::Value(currencies(getApp()).GetCurrencyName(currencyOf(core::Value(e.row)))), core::Value(e.hourly)});
    countDown(bound(*row, "labelTime"), numberField(e.row, "lendTime") + kLoanRuns);
  }
  // Counts borrowers, not loans, against the limit: three loans to two borrowers show as 2.
  format(bound(*this, "labelInvestInfo"),
         {core::Value(static_cast<double>(entries_.size())), core::Value(LogicGlobalDef::Country_BorrowTotleLend)});
}

// ---- loan tab

UIP2PLoan::~UIP2PLoan() = default;

void UIP2PLoan::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  Redraw();
  // Two tags, because a granted loan arrives in "playerborrow" while placing or cancelling a
  // request changes "countryBorrow".
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"playerborrow", "countryBorrow"},
                                        [this](const core::Value&, const core::Value&) { Redraw(); });
}

// Leads to exactly one visible panel. The others are hidden in the same pass, which also stops
// their countdowns.
void UIP2PLoan::Redraw() {
  const double me = listbits::playerId(getApp()), now = app::serverTime();
  Records running;
  for (const Record& r : listbits::mirrorRows(getApp(), "playerborrow", "borrowPlayerId", me))
    if (!(numberField(r, "endTime") < now)) running.push_back(r);
  if (!running.empty()) {
    // One entry whatever the lenders; each row's hour rounds up on its own.
    LoanEntry loan{running.front(), 0};
    // Deductions are negative, so rounding up shrinks them: -10.5 and -4.2 become -10 and -4,
    // together -14, which the refund panel shows as 14.
    for (const Record& r : running) loan.hourly += std::ceil(hourlyOf(core::Value(r)));
    UpdateNormalPage(false);
    UpdateApplyPage(false, nullptr);
    UpdateRefundPage(true, loan);
    return;
  }
  UpdateRefundPage(false, {});
  const Records asked = listbits::mirrorRows(getApp(), "countryBorrow", "borrowPlayerId", me);
  // A request stays open for kLoanRuns seconds after borrowTime. An older row is passed over, and
  // the form comes back in its place.
  const auto open = std::find_if(asked.begin(), asked.end(),
                                 [now](const Record& r) { return numberField(r, "borrowTime") + kLoanRuns > now; });
  if (open != asked.end()) {
    UpdateNormalPage(false);
    UpdateApplyPage(true, *open);
    return;
  }
  UpdateApplyPage(false, nullptr);
  UpdateNormalPage(true);
}

void UIP2PLoan::UpdateNormalPage(bool visible) {
  // Null means hidden as well as absent, so the form is built just when it is about to be seen.
  engine::Node* page = loanPage(NORMAL, visible);
  if (!page) return;
  // Built afresh: coin and the first position.
  currencies_ = app::Tab::create();
  for (int i = 1; i <= static_cast<int>(RES_TYPE.size()); ++i) {
    engine::ui::Button* bt = app::nodebits::boundButton(*page, "btnRes", i);
    if (!bt) continue;
    currencyIcon(getApp(), bound(*bt, "nodeIcon"), RES_TYPE[i - 1]);
    currencies_->AddTabButton(core::Ref<engine::ui::Button>(bt), [this, i](int) {
      selectCurrency(i);
      return true;
    });
  }
  // Must exist before the coin button is clicked below, because selectCurrency sets the slider's
  // range and returns early without one.
  slider_ = app::UISliderBar::create(
      *page, dynamic_cast<engine::ui::Widget*>(bound(*page, "btnMinus")),
      dynamic_cast<engine::ui::Widget*>(bound(*page, "btnPlus")), nullptr, nullptr, 1, [this](int p) { showAmount(p); },
      dynamic_cast<engine::ui::Widget*>(bound(*page, "btnMax")));
  app::nodebits::onTap(bound(*page, "btnApply"), [this] { apply(); });
  // The click runs selectCurrency(1) through the tab callback. Without that button the call is
  // made directly, so the form never stays without limits.
  if (engine::ui::Button* coin = app::nodebits::boundButton(*page, "btnRes", 1))
    currencies_->ClickTabButton(coin);
  else
    selectCurrency(1);
}

// i counts from 1 into RES_TYPE. currency_ and steps_ have to be set before the slider is touched,
// as showAmount reads both.
void UIP2PLoan::selectCurrency(int i) {
  currency_ = i;
  const int code = RES_TYPE[i - 1];
  const auto [min, max] = getApp().manager<AllianceManager>()->GetLoanLimit(code);
  steps_ = loanSteps(min, max);
  engine::Node* page = bound(*this, "panelLoan", NORMAL);
  if (page) {
    currencyIcon(getApp(), bound(*page, "nodeSetIcon"), code);
    currencyIcon(getApp(), bound(*page, "nodeRefundIcon"), code);
  }
  if (!slider_) return;
  // The range goes first, then the position returns to 1. showAmount is called outright so the
  // labels follow the new currency even if setting the slider reports nothing.
  slider_->setMaxAmount(steps_.positions);
  slider_->setCurAmount(1);
  showAmount(1);
}

// Translates a slider position into money through steps_, then asks the manager for the refund
// that belongs to this currency and amount.
void UIP2PLoan::showAmount(int p) {
  engine::Node* page = bound(*this, "panelLoan", NORMAL);
  if (!page) return;
  const int code = RES_TYPE[currency_ - 1];
  const double amount = steps_.amountAt(p);
  app::nodebits::setText(bound(*page, "labelSetAmount"), grouped(amount));
  refund_ = getApp().manager<AllianceManager>()->GetRefundRate(code, amount);
  format(bound(*page, "labelRefund"), {core::Value(currencies(getApp()).GetCurrencyName(code)), core::Value(refund_)});
}

void UIP2PLoan::apply() {
  const int code = RES_TYPE[currency_ - 1];
  // The limits again: production may have changed since the form was made.
  const auto [min, max] = getApp().manager<AllianceManager>()->GetLoanLimit(code);
  const LoanSteps now = loanSteps(min, max);
  // The slider's position carries over, not the amount on the label, so after a change of limits
  // the amount sent follows the new steps.
  const int p = slider_ ? slider_->curAmount : 1;
  // Handles errors alone. An accepted request shows up through the "countryBorrow" notice, which
  // redraws the page.
  app::sendWaiting(*this, native::MSG_TAG::Country_BorrowCreate,
                   {core::Value(listbits::playerId(getApp())), core::Value(code), core::Value(now.amountAt(p))},
                   [](const std::string& error) {
                     if (!error.empty()) app::toasts().show(listbits::shown(error), false);
                   });
}

// Shows or hides one panel and returns it only if it is there and visible. Callers rely on that:
// after a null they return at once, which is why empty data may be passed along with false.
engine::Node* UIP2PLoan::loanPage(int style, bool visible) {
  engine::Node* page = bound(*this, "panelLoan", style);
  app::nodebits::show(page, visible);
  if (!page) return nullptr;
  if (!visible) {
    stopCountDown(bound(*page, "labelRemainTime"));
    return nullptr;
  }
  shown_ = style;
  return page;
}

// Shared by the request and refund panels. The caller supplies the hourly refund, since one
// estimates it and the other sums it from real rows.
void UIP2PLoan::drawLoan(engine::Node& page, const core::Value& row, double refund) {
  const int code = currencyOf(row);
  app::nodebits::setText(bound(page, "labelAmount"), grouped(numberField(row, "borrowAmt")));
  currencyIcon(getApp(), bound(page, "nodeIcon"), code);
  currencyIcon(getApp(), bound(page, "nodeRefundIcon"), code);
  refund_ = refund;
  format(bound(page, "labelRefund"), {core::Value(currencies(getApp()).GetCurrencyName(code)), core::Value(refund_)});
}

void UIP2PLoan::UpdateApplyPage(bool visible, const Record& request) {
  engine::Node* page = loanPage(APPLY, visible);
  if (!page) return;
  // Remembered for cancel(), which needs the dataId of the request on screen.
  request_ = request;
  const core::Value row(request);
  // No loan rows exist for a request yet, so the refund is worked out from its currency and
  // amount.
  drawLoan(*page, row,
           getApp().manager<AllianceManager>()->GetRefundRate(currencyOf(row), numberField(row, "borrowAmt")));
  countDown(bound(*page, "labelRemainTime"), numberField(request, "borrowTime") + kLoanRuns,
            bound(*page, "loadingBarApply"));
  app::nodebits::onTap(bound(*page, "btCancel"), [this] { cancel(); });
}

void UIP2PLoan::cancel() {
  if (!request_) return;
  app::sendWaiting(*this, native::MSG_TAG::Country_BorrowCancel, {recordField(request_, "dataId")},
                   [](const std::string& error) {
                     if (!error.empty()) app::toasts().show(listbits::shown(error), false);
                   });
}

void UIP2PLoan::UpdateRefundPage(bool visible, const LoanEntry& loan) {
  engine::Node* page = loanPage(REFUND, visible);
  if (!page) return;
  // The borrower's change is a deduction; shown as its size.
  drawLoan(*page, core::Value(loan.row), std::abs(loan.hourly));
  // Name and start time come from the first running row; with several lenders just the hourly
  // figure covers them together.
  app::nodebits::setText(bound(*page, "labelInvestorName"), textField(loan.row, "lendPlayerName"));
  countDown(bound(*page, "labelRemainTime"), numberField(loan.row, "lendTime") + kLoanRuns,
            bound(*page, "loadingBarRefund"));
}

// The popup creates its pages by name through PAGE_VIEW, so the pages are registered together with
// it.
void registerUIP2P() {
  app::registerView<UIP2P>(UIP2P::kViewName);
  app::registerView<UIP2PInvest>(UIP2PInvest::kViewName);
  app::registerView<UIP2PLoan>(UIP2PLoan::kViewName);
}

}  // namespace alliance
