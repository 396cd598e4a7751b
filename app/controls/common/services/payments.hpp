#pragma once
// The events feature's payments as the features beside and below it ask
// for them (the month card's extra workers, trainers, walking speed and
// action points; the login's channel payment): the events manager gives
// them.

#include "core/value.hpp"

namespace app {

class Payments {
 public:
  static constexpr const char* kServiceName = "payments";
  virtual ~Payments() = default;

  // Whether a month card runs now.
  virtual bool haveMonthlyCard() = 0;
  // Goes on with the purchase that waited for the channel's pre-pay check.
  virtual void executePaymentBuy() = 0;
  // The payment template of an id, or nil.
  virtual core::Value paymentTemplate(double id) = 0;
};

}  // namespace app
