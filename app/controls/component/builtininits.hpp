#pragma once
// The binding initialisers ViewUtil brings along: layouts ask for prepared
// nodes by an "@" tag in a node name. "viewCache" draws the node through a
// render cache, "richText" and "editBox" put a rich text or an edit box in
// the place of a label or a text field, "autoTableView" hangs a table list
// on the node, "autoStar" makes a star row, and "currency" + a currency's
// field name ("@currencygold") shows the player's amount of it, redrawn on
// every change of the "player" table.
//
// The tags are registered when the component registry loads viewUtil. A
// currency node draws through the currency looks service (which the
// currency model installs) when it is first drawn, not then, so ViewUtil
// loads in a build (or a test) without the economy.
//
// Fields put on nodes, read by the owning view:
//   autoStar node:       setStar (count)
//   autoTableView table: autoCellViewName (layout path or function),
//                        autoUpdateFunc (cell view, record, index from 0),
//                        autoTouchFunc (record, index from 1, cell view)

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace app::ViewUtil {

// The currency field names a "currency" tag may carry, by currency number
// (index + 1).
inline constexpr std::array<std::string_view, 13> kCurrencyTagNames = {
    "gold",     "coin",  "wood",       "stone", "iron",    "crystal", "skillExp",
    "actionpt", "token", "soldierium", "honor", "achieve", "silver"};
inline constexpr std::string_view kCurrencyTagPrefix = "currency";
// The currency number of a tag "currency" + field name; nothing for any
// other tag.
std::optional<int> CurrencyTypeOfTag(std::string_view tag);

inline constexpr const char* kHintCostView = "hint.hintcost";
// Where a currency panel's tooltip points, in the panel's own space.
inline constexpr float kCurrencyHintY = 21;

// The edit box's hidden background and font.
inline constexpr const char* kEditBoxBackground = "login/bg1.png";
inline constexpr const char* kEditBoxFont = "Helvetica";

inline constexpr std::string_view kStarPrefix = "imgStar_";

// "viewCache": the cache object, which stands in the node's field.
core::Value BindViewCache(engine::Node& target, engine::Node& node, const std::string& tag);
// "editBox": an edit box in the place of a text field (raises for any other
// kind of node).
core::Value BindEditBox(engine::Node& target, engine::Node& node, const std::string& tag);
// "autoTableView": a vertical table list the node's size, filled from the
// top, added under the node; it stands in the node's field.
core::Value BindAutoTableView(engine::Node& target, engine::Node& node, const std::string& tag);
// "autoStar": puts setStar on the node and hides the template star.
core::Value BindAutoStar(engine::Node& target, engine::Node& node, const std::string& tag);
// "currency" + field name: raises for a tag of no currency, and (now and at
// each refresh) for a node without the children cyType and cyValue.
core::Value SpecialInitCurrency(engine::Node& target, engine::Node& node, const std::string& tag);

// Start-up: loading the component registry's viewUtil registers the six
// tags ("viewCache", "richText", "editBox", "autoTableView", "autoStar" and
// one "currency" tag per currency).
void registerBuiltinInits();
// The registration itself, for callers that load no registry.
void RegisterBuiltinInits();

}  // namespace app::ViewUtil
