#pragma once
// How a currency is drawn, as the effects below the currency manager read
// it: the currency manager gives it.

#include <optional>
#include <string>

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
};

}  // namespace app
