// The peer loan popup: which tab opens, the granted loans merged by
// borrower, and the loan tab's pages, form steps and requests.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/views/alliance/uip2p.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"
#include "tests/support/touches.hpp"

namespace allianceviewtest {
namespace {

namespace MSG_TAG = native::MSG_TAG;
using alliance::UIP2P;
using alliance::UIP2PInvest;
using alliance::UIP2PLoan;
using Toasts = std::vector<std::pair<std::string, bool>>;

std::string textOf(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<none>";
}

// The step grows with the lowest amount, and the number of positions is the count of whole steps
// that fit below the highest amount, plus one for the lowest itself. From 1500 to 4000 by 500 that
// is 5 + 1 = 6; from 12000 to 30000 by 5000 the quotient is 3.6, so 3 + 1 = 4.
TEST(LoanForm, StepsFollowTheLowestAmount) {
  struct Case {
    double min, max, step;
    int positions;
  };
  const Case cases[] = {
      {1500, 4000, 500, 6}, {12000, 30000, 5000, 4},
      {99, 120, 1, 22},     {0, 0, 1, 1},  // no producing building: one position, 0
      {600, 500, 50, 1},                   // a highest amount below the lowest: the lowest only
      {1000, 1400, 500, 1},                // less than a step above it
  };
  for (const Case& c : cases) {
    const alliance::LoanSteps s = alliance::loanSteps(c.min, c.max);
    EXPECT_EQ(s.step, c.step) << c.min;
    EXPECT_EQ(s.positions, c.positions) << c.min << " " << c.max;
    // Positions count from 1, and the first is the lowest amount itself, even when the highest
    // lies below it.
    EXPECT_EQ(s.amountAt(1), c.min);
  }
  // Five steps above the first position: 1500 + 5 * 500 = 4000, so here the last position reaches
  // the highest amount exactly.
  EXPECT_EQ(alliance::loanSteps(1500, 4000).amountAt(6), 4000);
}

// The hourly change is the amount scaled from its period in seconds to 3600: 7 every 2400 s is 7 *
// 3600 / 2400 = 10.5, and the sign carries through. A period of zero or less gives 0, so a bad row
// cannot bring a division by zero into the sums.
TEST(LoanForm, HourlyChangeKeepsItsFraction) {
  auto row = [](double amt, double period) {
    auto t = core::Table::make();
    t->set(Value("buildAmt"), Value(amt));
    t->set(Value("buildTime"), Value(period));
    return Value(t);
  };
  const std::tuple<double, double, double> cases[] = {{55, 3600, 55},    {10, 7200, 5}, {7, 2400, 10.5},
                                                      {-7, 2400, -10.5}, {50, 0, 0},    {50, -60, 0}};
  for (auto [amt, period, hourly] : cases) EXPECT_DOUBLE_EQ(alliance::hourlyOf(row(amt, period)), hourly) << period;
}

class Loans : public AllianceViewFixture {
 protected:
  // The server clock is pinned to kNow because the rows below are dated relative to it; whether a
  // loan has ended and what its label shows would otherwise depend on when the test runs.
  void SetUp() override {
    AllianceViewFixture::SetUp();
    wire.serverClockAt(static_cast<std::int64_t>(kNow));
  }
  // Stores one loan row under the given id. endsIn and lentAgo are seconds after and before kNow,
  // so a negative endsIn is a loan already over. The tests pass kPlayer as the lender for a loan
  // the viewer granted and as the borrower for the viewer's own debt.
  void borrow(double id, double borrower, double lender, double endsIn, double amt, double period, double lentAgo = 600,
              double type = 2) {
    rows("playerborrow", {{id,
                           {{"borrowPlayerId", Value(borrower)},
                            {"borrowPlayerName", Value("B" + std::to_string(static_cast<int>(borrower)))},
                            {"lendPlayerId", Value(lender)},
                            {"lendPlayerName", Value("Rook")},
                            {"borrowType", Value(type)},
                            {"borrowAmt", Value(12000)},
                            {"lendTime", Value(kNow - lentAgo)},
                            {"endTime", Value(kNow + endsIn)},
                            {"buildAmt", Value(amt)},
                            {"buildTime", Value(period)}}}});
  }
  // Stores a request made by the viewer; only its id and its age in seconds vary, and the age
  // decides whether it still counts as open.
  void request(double id, double askedAgo) {
    rows("countryBorrow", {{id,
                            {{"borrowPlayerId", Value(kPlayer)},
                             {"borrowType", Value(3)},
                             {"borrowAmt", Value(1500)},
                             {"borrowTime", Value(kNow - askedAgo)}}}});
  }
  UIP2P& popup() { return make<UIP2P>(UIP2P::kViewName, {Value(scene_)}); }
  UIP2PLoan& loanTab() { return make<UIP2PLoan>(UIP2PLoan::kViewName); }
  // The index runs from 1 to 3 and equals the page constants: NORMAL is page 1, REFUND page 2 and
  // APPLY page 3.
  engine::Node* page(UIP2PLoan& t, int i) { return app::nodebits::bound(t, "panelLoan", i); }
};

TEST_F(Loans, TheFirstTabAndItsShift) {
  borrow(1, 700, kPlayer, -1, 55, 3600);  // granted, ended
  EXPECT_EQ(popup().tab(), 2) << "no granted loan running: the loan tab";
  borrow(2, 700, kPlayer, 60, 55, 3600);
  // Built anew after the running loan is stored, because this test is about the tab a popup
  // chooses when it opens.
  UIP2P& p = popup();
  ASSERT_EQ(p.tab(), 1);
  ASSERT_NE(dynamic_cast<UIP2PInvest*>(p.page()), nullptr);
  engine::ui::Button* invest = app::nodebits::boundButton(p, "btTab", 1);
  engine::ui::Button* loan = app::nodebits::boundButton(p, "btTab", 2);
  // Taken from the tab that is not selected, so it is the resting position; the selected tab's
  // name must sit 11 to the left of it.
  const float nameAt = app::nodebits::bound(*loan, "tabName")->getPosition().x;
  EXPECT_EQ(app::nodebits::bound(*invest, "tabName")->getPosition().x, nameAt - 11);
  p.selectTab(2);
  EXPECT_NE(dynamic_cast<UIP2PLoan*>(p.page()), nullptr);
  EXPECT_EQ(app::nodebits::bound(*invest, "tabName")->getPosition().x, nameAt) << "back";
  EXPECT_EQ(app::nodebits::bound(*loan, "tabName")->getPosition().x, nameAt - 11);
  // The icon moves by the same 11 as the name. The unselected tab serves as the reference, as both
  // tabs keep their icon at the same x at rest.
  EXPECT_EQ(app::nodebits::bound(*loan, "tabIcon")->getPosition().x,
            app::nodebits::bound(*invest, "tabIcon")->getPosition().x - 11);
}

TEST_F(Loans, GrantedLoansMergeByBorrower) {
  auto& none = make<UIP2PInvest>(UIP2PInvest::kViewName);
  EXPECT_TRUE(none.entries().empty());
  // With no loans, each of the four slots shows its "none" label in place of a yield.
  for (double i = 1; i <= 4; ++i) {
    engine::Node* slot = app::nodebits::bound(none, "additionYield", i);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(app::nodebits::bound(*slot, "labelNone")->isVisible()) << i;
    EXPECT_FALSE(app::nodebits::bound(*slot, "labelYield")->isVisible()) << i;
  }
  EXPECT_EQ(textOf(app::nodebits::bound(none, "labelInvestInfo")), "借款人数：0/5");

  borrow(1, 700, kPlayer, 600, 7, 2400, 300);   // 10.5 an hour
  borrow(2, 700, kPlayer, 600, 55, 3600, 900);  // the same borrower
  borrow(3, 701, kPlayer, 600, 20, 3600, 1200, 4);
  borrow(4, 702, kPlayer, 0, 99, 3600);  // ended now
  borrow(5, 703, 888, 600, 99, 3600);    // another lender's
  frames(1);
  auto& t = make<UIP2PInvest>(UIP2PInvest::kViewName);
  // Loans 4 and 5 drop out: one ends exactly at kNow, which already counts as ended, and the other
  // has a different lender. Loans 1 and 2 share a borrower, which leaves 700 and 701.
  ASSERT_EQ(t.entries().size(), 2u);
  // Borrower 701 comes first because that loan was made 1200 s ago, before either loan to 700 (300
  // s and 900 s ago), although it was stored after them.
  EXPECT_EQ(app::numberField(t.entries()[0].row, "borrowPlayerId"), 701) << "by lend time";
  EXPECT_DOUBLE_EQ(t.entries()[1].hourly, 65.5) << "two loans, one entry";
  // The sums are keyed by the borrowType of the rows: type 2 collects 10.5 + 55 = 65.5, and type 4
  // the 20 of borrower 701.
  EXPECT_DOUBLE_EQ(t.sums().at(2), 65.5);
  EXPECT_DOUBLE_EQ(t.sums().at(4), 20);
  engine::Node* coin = app::nodebits::bound(t, "additionYield", 1);
  EXPECT_EQ(textOf(app::nodebits::bound(*coin, "labelYield")), "+65.5/小时");
  EXPECT_FALSE(app::nodebits::bound(*app::nodebits::bound(t, "additionYield", 2), "labelYield")->isVisible());
  EXPECT_FALSE(app::nodebits::bound(t, "investInfo", 3)->isVisible());
  // The label counts down one day from the lend time and not to endTime, which is only 600 s away:
  // 86400 - 1200 = 85200 s, or 23:40:00.
  EXPECT_EQ(textOf(app::nodebits::bound(*app::nodebits::bound(t, "investInfo", 1), "labelTime")), "23:40:00");
  // Counts borrowers, not loans: three loans are running but two people owe them.
  EXPECT_EQ(textOf(app::nodebits::bound(t, "labelInvestInfo")), "借款人数：2/5");
}

TEST_F(Loans, TheLoanTabsPages) {
  struct Case {
    std::function<void()> setUp;
    int page;
  };
  const Case cases[] = {
      {[] {}, UIP2PLoan::NORMAL},
      {[this] { request(1, 86399); }, UIP2PLoan::APPLY},
      {[this] { request(1, 86400); }, UIP2PLoan::NORMAL},  // a day old: no longer open
      {[this] {
         request(1, 60);
         borrow(2, kPlayer, 602, 60, -10, 7200);
       },
       UIP2PLoan::REFUND},                                                      // a running loan wins
      {[this] { borrow(2, kPlayer, 602, -1, -10, 7200); }, UIP2PLoan::NORMAL},  // ended
  };
  for (const Case& c : cases) {
    // Clears the rows of the case before; a request or loan left over would otherwise decide this
    // case's page.
    data().resetData();
    c.setUp();
    UIP2PLoan& t = loanTab();
    EXPECT_EQ(t.pageShown(), c.page);
    // Exactly one of the three pages may be visible, so a page left showing under the right one
    // fails too.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(page(t, i)->isVisible(), i == c.page) << c.page << " " << i;
  }
}

TEST_F(Loans, TheRunningLoanSumsEachRowsCeiling) {
  borrow(1, kPlayer, 602, -5, -999, 3600);        // ended: ignored
  borrow(2, kPlayer, 602, 600, -10, 7200, 3600);  // -5
  borrow(3, kPlayer, 603, 600, -7, 2400);         // -10.5 rounds up to -10
  UIP2PLoan& t = loanTab();
  ASSERT_EQ(t.pageShown(), UIP2PLoan::REFUND);
  // -5 plus -10.5 rounded up to -10 makes -15, shown without its sign. Rounding down would give
  // 16, and counting the ended row would add 999.
  EXPECT_EQ(t.refundShown(), 15) << "the repayment's size";
  // One day less the 3600 s since loan 2 was made. Loan 3, made 600 s ago, would read 23:50:00, so
  // the label does not follow the later loan.
  EXPECT_EQ(textOf(app::nodebits::bound(*page(t, 2), "labelRemainTime")), "23:00:00");
}

TEST_F(Loans, TheFormRequestsAndTheOpenRequestCancels) {
  // A gold mine gives coin limits of several steps.
  rows("homebuilding", {{1, {{"tmplId", Value(201)}, {"level", Value(10)}}}});
  const auto [min, max] = app_->manager<alliance::AllianceManager>()->GetLoanLimit(2);
  const alliance::LoanSteps steps = alliance::loanSteps(min, max);
  // At least three positions are needed for the taps below: one back from the last must still
  // differ from the first, or a slider that never moved could pass.
  ASSERT_GT(steps.positions, 2) << min << " " << max;
  UIP2PLoan& t = loanTab();
  ASSERT_EQ(t.pageShown(), UIP2PLoan::NORMAL);
  EXPECT_EQ(t.currencyIndex(), 1);
  ASSERT_NE(t.slider(), nullptr);
  frames(1);
  // The first tap goes to the last position and the second takes one step back from it, so both
  // buttons are checked by a single final position.
  testsupport::tapMiddle(*app::nodebits::bound(*page(t, 1), "btnMax"));
  frames(1);
  testsupport::tapMiddle(*app::nodebits::bound(*page(t, 1), "btnMinus"));
  frames(1);
  EXPECT_EQ(t.slider()->curAmount, steps.positions - 1);
  t.apply();
  // Coin is the first currency of the form but goes out as type 2, the type the limits were asked
  // for. The amount sent is the one at the slider's position, not the position number.
  EXPECT_EQ(wire.sent(MSG_TAG::Country_BorrowCreate),
            std::vector<std::string>{std::to_string(MSG_TAG::Country_BorrowCreate) + "[501,2," +
                                     core::formatNumber(steps.amountAt(steps.positions - 1)) + "]"});
  // A reply with text is a refusal, and the text is shown as it came, in a toast flagged false.
  wire.serverSends(MSG_TAG::Country_BorrowCreate, "已有借款申请");
  EXPECT_EQ(toasts.shown, (Toasts{{"已有借款申请", false}}));

  // Another currency starts at its first position; any redraw starts the
  // form afresh at coin.
  t.selectCurrency(2);
  EXPECT_EQ(t.slider()->curAmount, 1);
  // The row belongs to another borrower, so the form stays, but the change in the table is enough
  // to redraw it.
  rows("countryBorrow", {{9, {{"borrowPlayerId", Value(700)}, {"borrowTime", Value(kNow)}}}});
  frames(1);
  EXPECT_EQ(t.currencyIndex(), 1);

  // The viewer's own open request replaces the form with the APPLY page, whose amount is printed
  // with a thousands separator.
  request(5, 60);
  frames(1);
  ASSERT_EQ(t.pageShown(), UIP2PLoan::APPLY);
  EXPECT_EQ(textOf(app::nodebits::bound(*page(t, 3), "labelAmount")), "1,500");
  t.cancel();
  // The cancellation names the viewer's own request, 5, although row 9 is in the same table.
  EXPECT_EQ(wire.sent(MSG_TAG::Country_BorrowCancel),
            std::vector<std::string>{std::to_string(MSG_TAG::Country_BorrowCancel) + "[5]"});
}

}  // namespace
}  // namespace allianceviewtest
