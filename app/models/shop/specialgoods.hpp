#pragma once
// The older country shop's two kinds of goods: those with a template id of
// 10000 or more go to the window's bottom slots, the rest to its list.

#include <vector>

#include "core/value.hpp"

namespace shop {

inline constexpr double kSpecialGoods = 10000;

struct SplitGoods {
  std::vector<core::Value> list;     // by goods template id
  std::vector<core::Value> special;  // by record id
};
// Entries {dataId, id, buyAmount, shopitemTmpl, ...} divided by the rule.
SplitGoods splitGoods(std::vector<core::Value> entries);

}  // namespace shop
