#pragma once
// The rules of the academy draw result: reading a draw reply, the prices
// and flags of the two draw buttons, the result grid and the reveal
// animation of an entry.

#include <optional>
#include <string_view>
#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/value.hpp"

namespace native {
class QelNetMsg;
}

namespace barrack {

// count, then count entries of (type, param, amount). A count that is not
// a whole number of zero or more reads no entry; entries the reply does
// not hold are not read.
std::vector<drop::Drop> readDrawDrops(native::QelNetMsg& msg);

// What both draw buttons show and send for one result.
struct DrawPrices {
  bool premium = false;  // paid in the premium currency
  bool half = false;     // the single draw at half price
  double single = 0;     // the single-draw button's price
  double ten = 0;        // the ten-draw button's price
};
// currency: the draws' currency code; price, tenPrice: one and ten draws;
// barrack: the "barrack" record (freeTime, halfChance); tier: the tier row
// (halftime); now: the server time.
DrawPrices drawPrices(int currency, double price, double tenPrice, const core::Value& barrack, const core::Value& tier,
                      double now);

// Where entry i (from 1) of n stands in the five-column grid of w by h
// cells centred on the holder.
struct GridPlace {
  double x = 0, y = 0;
};
GridPlace gridPlace(int i, int n, double w, double h);

// The reveal animation of an entry: "Effect01" for an item of quality 2,
// "Effect02" for quality 3, "Effect03" otherwise (itemQuality is the
// template's quality of an item entry, nothing for others).
std::string_view revealAnimation(const drop::Drop& d, std::optional<double> itemQuality);

}  // namespace barrack
