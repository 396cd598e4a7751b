#pragma once
// What the shop screens read of a shop: its "shop" record, its goods as list
// entries, and what a bought chest gave.

#include <vector>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace shop {

// The "shop" record of that shop type, or nothing.
core::Value shopRecord(app::MyApp& app, int shopType);
// Whether a reward {type, param} is an item whose template is a chest.
bool isChestDrop(app::MyApp& app, double type, double param);
// Every "tempdrop" record, as a list: what a bought chest gave.
core::Value tempDrops(app::MyApp& app);
// The first cost entry of a shop item template, or nothing.
core::Value firstCost(const core::Value& shopItemTmpl);
// The goods of that shop type's record, by template id, as entries
// {dataId, shopid, id, buyAmount, shopitemTmpl}; empty without the record.
std::vector<core::Value> goodsEntries(app::MyApp& app, int shopType);

}  // namespace shop
