#pragma once
// The texts every equipment view shows: a set tier (its ready text, or
// its attributes joined by a white full-width comma) and an extra
// attribute (a skill as its line, "，" and its description; a roll at the
// template's maximum with its amount in red instead of green).

#include <string>

#include "app/models/item/itemmanager.hpp"
#include "core/value.hpp"

namespace bag {

inline constexpr const char* kAmountGreen = "<font color='#28EE28'>";
inline constexpr const char* kAmountRed = "<font color='#FF0000'>";
inline constexpr const char* kTierComma = "<font color='#FFFFFF'>，</font>";

std::string tierText(item::ItemManager& items, const core::Value& tier);
// record: {tmplId, value} of "equipExAttr"; nothing when the template is
// missing.
std::string exAttrText(item::ItemManager& items, const core::Value& record);

}  // namespace bag
