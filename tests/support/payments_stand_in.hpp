#pragma once
// The events feature's payments for tests of the features that ask them:
// the month card runs while `card` is set (each fixture clears it), the
// purchases carried on and the templates asked for are recorded, and a
// template is the one given for its id.

#include <map>
#include <string>
#include <vector>

#include "app/controls/common/services/payments.hpp"
#include "core/format.hpp"

namespace testsupport {

class PaymentsStandIn final : public app::Payments {
 public:
  static inline bool card = false;
  std::vector<std::string> calls;
  std::map<double, core::Value> templates;

  bool haveMonthlyCard() override { return card; }
  void executePaymentBuy() override { calls.emplace_back("executePaymentBuy"); }
  core::Value paymentTemplate(double id) override {
    calls.push_back("paymentTemplate " + core::formatNumber(id));
    auto it = templates.find(id);
    return it == templates.end() ? core::Value() : it->second;
  }
};

}  // namespace testsupport
