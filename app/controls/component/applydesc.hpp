#pragma once
// Description texts of the configuration tables carry small expressions,
// "${(1+lv)*1.5}", filled from named numbers the caller gives (lv,
// magicNum). Only sums, products, parentheses, numbers and given names are
// understood; nothing in a text runs as code.

#include <string>
#include <string_view>

#include "core/table.hpp"

namespace app::ViewUtil {

// The text with every "${...}" replaced by the value of its expression.
// params maps names (texts) to numbers. Raises
// "wrong desc format cant find ${ end } at <text>" for an unterminated
// placeholder and "wrong desc format cant convert function <expr>" for an
// expression outside the grammar or naming a parameter not given.
std::string ApplyDesc(std::string_view text, const core::Table& params);

// The value of one expression, or false when it is outside the grammar or
// names a parameter not given.
bool evaluateDescExpression(std::string_view expr, const core::Table& params, double& out);

// The text form of a number in descriptions and update rules: at most 14
// significant digits, no trailing zeros, 3 not 3.0, 1e+14 from 1e14 on.
std::string descNumberText(double n);

}  // namespace app::ViewUtil
