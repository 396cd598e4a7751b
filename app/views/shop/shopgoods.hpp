#pragma once
// What the exchange lists read of a shop: its "shop" record and its goods
// as list entries.

#include <vector>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace shop {

// The "shop" record of that shop type, or nothing.
core::Value shopRecord(app::MyApp& app, int shopType);
// The goods of that shop type's record, by template id, as entries
// {dataId, shopid, id, buyAmount, shopitemTmpl}; empty without the record.
std::vector<core::Value> goodsEntries(app::MyApp& app, int shopType);

}  // namespace shop
