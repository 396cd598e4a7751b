/*
 * Works out what the draw result shows from the reply, the records and the server time passed in.
 * readDrawDrops consumes the message in order, while the other functions only compute from their
 * arguments and keep nothing.
 */
#include "app/models/barrack/drawresult.hpp"

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "core/whole.hpp"
#include "native/qelnetmsg.hpp"

namespace barrack {

std::vector<drop::Drop> readDrawDrops(native::QelNetMsg& msg) {
  std::vector<drop::Drop> out;
  if (msg.remaining() < 1) return out;
  // A count above 1048576 is refused like a negative or fractional one, and the list stays empty
  // rather than being cut to the limit.
  const std::optional<std::int64_t> count = core::wholeIn<std::int64_t>(msg.ReadNumber(), {0, 1 << 20});
  if (!count) return out;
  for (std::int64_t i = 0; i < *count && msg.remaining() >= 3; ++i) {
    drop::Drop d;
    d.type = msg.ReadNumber();
    d.param = msg.ReadNumber();
    d.amount = msg.ReadNumber();
    out.push_back(d);
  }
  return out;
}

DrawPrices drawPrices(int currency, double price, double tenPrice, const core::Value& barrack, const core::Value& tier,
                      double now) {
  DrawPrices p;
  p.premium = currency == currency::CURRENCY_TYPE::RMB;
  p.half = p.premium && app::numberField(barrack, "freeTime") + app::numberField(tier, "halftime") > now &&
           app::numberField(barrack, "halfChance") > 0;
  // Half prices round up, so 45 becomes 23. The ten-draw price is never halved.
  p.single = p.half ? std::ceil(price / 2) : price;
  p.ten = tenPrice;
  return p;
}

// For n = 7 there are two rows, and entry 7 falls in column 1, row 1, at (-w, -h / 2). A short
// last row keeps the columns of the row above and is not centred by itself. Expects i and n from
// 1.
GridPlace gridPlace(int i, int n, double w, double h) {
  const int r = (n - 1) / 5;
  const int c = std::min(5, n) - 1;
  const int column = (i - 1) % 5, row = (i - 1) / 5;
  return {-w * c / 2 + column * w, h * r / 2 - row * h};
}

std::string_view revealAnimation(const drop::Drop& d, std::optional<double> itemQuality) {
  if (drop::GetRootDropType(d.type) == drop::DROP_TYPE::Item && itemQuality) {
    if (*itemQuality == 2) return "Effect01";
    if (*itemQuality == 3) return "Effect02";
  }
  return "Effect03";
}

}  // namespace barrack
