#pragma once
// The texts every equipment view shows: a set tier (its ready text, or
// its attributes joined by a white full-width comma) and an extra
// attribute (a skill as its line, "，" and its description; a roll at the
// template's maximum with its amount in red instead of green); and the
// head and base attributes the details and the tooltip draw alike.

#include <string>

#include "app/controls/component/nodebits.hpp"
#include "app/models/item/itemmanager.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"

namespace bag {

inline constexpr const char* kAmountGreen = "<font color='#28EE28'>";
inline constexpr const char* kAmountRed = "<font color='#FF0000'>";
inline constexpr const char* kTierComma = "<font color='#FFFFFF'>，</font>";

std::string tierText(item::ItemManager& items, const core::Value& tier);
// record: {tmplId, value} of "equipExAttr"; nothing when the template is
// missing.
std::string exAttrText(item::ItemManager& items, const core::Value& record);

// A line's text, on a label or a rich text (layouts ask for rich text where
// a line shows coloured amounts).
using app::nodebits::setText;
// Fills a line's format, its first text, kept for later fills: {1}, {2}
// take args. Nodes of other kinds are left alone.
void fillLine(engine::Node* line, core::Args args);

// Name and frame in the quality colour, the icon "item/" + icon, on the
// bound nodes lbName, ndIcon and frameName of target.
void drawEquipHead(engine::Node& target, const core::Value& tmpl, const char* frameName);
// Line i of target's lbBaseAttr list shows the i-th base attribute; lines
// without one are hidden.
void drawBaseAttrs(item::ItemManager& items, engine::Node& target, const core::Value& tmpl);

}  // namespace bag
