#pragma once
// The peer loan popup ("alliance.uip2p", layout "ui/alln/alln_p2p"), opened
// after a loan is granted from the feed, with two tabs: the loans the
// player has granted ("alliance.uip2pinvest") and the player's own loan
// ("alliance.uip2ploan"): the form asking for one (Country_BorrowCreate),
// the open request (Country_BorrowCancel) or the running loan and its
// hourly repayment. Every page is built from the mirror.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class Tab;
class UISliderBar;
}  // namespace app

namespace alliance {

// The currencies offered, in button order (RES_TYPE).
inline constexpr std::array<int, 4> RES_TYPE{currency::CURRENCY_TYPE::Coin, currency::CURRENCY_TYPE::Wood,
                                             currency::CURRENCY_TYPE::Stone, currency::CURRENCY_TYPE::Iron};
inline constexpr double kLoanRuns = 86400;

// The form's amounts: min + (p - 1) × step for p in 1 .. positions; a
// highest amount below the lowest still gives the lowest.
struct LoanSteps {
  double min = 0;
  double step = 1;
  int positions = 1;
  double amountAt(int p) const { return min + (p - 1) * step; }
};
LoanSteps loanSteps(double min, double max);
// A loan row's production change per hour, with its fraction; 0 without a
// period.
double hourlyOf(const core::Value& row);

// A borrower's entry: one row shows, every row adds its hourly change.
struct LoanEntry {
  Record row;
  double hourly = 0;
};

class UIP2P final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uip2p";
  static constexpr const char* PAGE_VIEW[2] = {"alliance.uip2pinvest", "alliance.uip2ploan"};
  static constexpr float kTabShift = 11;
  static inline const app::ViewClass<UIP2P> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_p2p"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIP2P"; }
  int tab() const { return tab_; }
  engine::Node* page() const { return page_.get(); }
  void selectTab(int i);
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  void show(int i);
  void shift(int i, bool on);

  engine::Node* parent_ = nullptr;
  core::Ref<app::Tab> tabs_;
  core::Ref<engine::Node> page_;
  int tab_ = 0;
  std::array<bool, 2> shifted_{};
};

class UIP2PInvest final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uip2pinvest";
  static inline const app::ViewClass<UIP2PInvest> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_p2p_invest"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIP2PInvest"; }
  void Redraw();
  const std::vector<LoanEntry>& entries() const { return entries_; }
  const std::map<int, double>& sums() const { return sums_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<LoanEntry> entries_;
  std::map<int, double> sums_;
};

class UIP2PLoan final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uip2ploan";
  enum PAGE_STYLE : int { NORMAL = 1, REFUND = 2, APPLY = 3 };
  static inline const app::ViewClass<UIP2PLoan> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_p2p_loan"}};

  using ViewBase::ViewBase;
  ~UIP2PLoan() override;
  std::string_view typeName() const override { return "UIP2PLoan"; }
  void Redraw();
  void UpdateNormalPage(bool visible);
  void UpdateApplyPage(bool visible, const Record& request);
  void UpdateRefundPage(bool visible, const LoanEntry& loan);
  void selectCurrency(int i);
  void apply();
  void cancel();

  int pageShown() const { return shown_; }
  int currencyIndex() const { return currency_; }
  const LoanSteps& steps() const { return steps_; }
  app::UISliderBar* slider() const { return slider_.get(); }
  double refundShown() const { return refund_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void showAmount(int p);
  // The page of a style shown or hidden (its count-down stopped); the page
  // when shown.
  engine::Node* loanPage(int style, bool visible);
  void drawLoan(engine::Node& page, const core::Value& row, double refund);

  int shown_ = 0;
  int currency_ = 1;
  LoanSteps steps_;
  double refund_ = 0;
  Record request_;
  core::Ref<app::Tab> currencies_;
  std::unique_ptr<app::UISliderBar> slider_;
};

void registerUIP2P();

}  // namespace alliance
