#pragma once
// How a currency is drawn, as the effects and the "currency" nodes below
// the currency manager read it: the currency manager gives it.

#include <optional>
#include <string>

#include "core/error.hpp"

namespace engine {
class Node;
}

namespace app {

class CurrencyLooks {
 public:
  static constexpr const char* kServiceName = "currency looks";
  virtual ~CurrencyLooks() = default;

  // The currency's field name ("gold"), which names its icon; none for a
  // code that names no currency.
  virtual std::optional<std::string> currencyName(int code) = 0;
  // The currency's quality; 0 for a code that names no currency.
  virtual int currencyQuality(int code) = 0;
  // Draws the player's stored balance of a currency: its icon into icon,
  // the short amount into amount when that is a text node. A stand-in
  // that draws no balances raises.
  virtual void drawBalance(int /*code*/, engine::Node& /*icon*/, engine::Node& /*amount*/) {
    core::raise(std::string(kServiceName) + ": this service draws no balances");
  }
  // The drop type code a reward or cost entry names a currency by. A
  // stand-in that knows no drop types raises.
  virtual int currencyDropType() { core::raise(std::string(kServiceName) + ": this service knows no drop types"); }
};

}  // namespace app
