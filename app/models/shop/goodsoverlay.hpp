#pragma once
// Goods records read through their shop-item templates: a field comes from
// the record when it has it, else from the template.

#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/table.hpp"
#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace shop {

// Every record of the tag matching the filter (null: all), each overlaid on
// the template of its tmplId, by tmplId then dataId.
std::vector<core::Value> overlaidGoods(app::MyApp& app, const char* tag, const core::Table* filter = nullptr);
// The price entry i (from 1) of a goods entry, or nothing.
core::Value costEntry(const core::Value& goods, double i);
// What a goods entry gives: dropType, dropParam, dropAmount.
drop::Drop goodsReward(const core::Value& goods);

}  // namespace shop
