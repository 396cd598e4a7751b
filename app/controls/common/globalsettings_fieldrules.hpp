#pragma once
// Field rules: the declarative values of the field maps that channel
// tables hold, parsed and checked.

#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace app {

// A field map is a table from output name to rule. A rule is a text (a
// source name), a number (a number constant) or a table with exactly one
// base key and optional modifiers; numbered entries {name, rule} run after
// the named ones (in JSON: "$after": [[name, rule], ...]).

enum class FieldAction {
  None,
  OrderSign,         // playerId ^ (productId << ORDER_SIGN_SHIFT) ^ priceCent, signed 32-bit
  FormEncoded,       // the source text form-encoded
  YuanText,          // priceCent / 100 with two decimals
  LoginType,         // "hv" / "rj" / "none" from platform
  OpenKey,           // payToken / accessToken / "none" from platform
  ChannelProductId,  // the payment template's product id for platName
  ServerTime,        // whole server seconds
  TeamFightPower,    // fight power of the teams in positions 1 to 3
};

struct FieldRule {
  enum class Base { Source, Constant, Setting, Endpoint, Join, ByCode, Action };
  Base base = Base::Source;
  std::string name;              // Source: source name; Setting: key; ByCode: code source; Action: input source
  core::Value constant;          // Constant; Endpoint: the {"backend", "path"} row
  std::vector<FieldRule> parts;  // Join: the parts; ByCode: the case rules, then the else rule
  std::vector<double> codes;     // ByCode: the code of each case rule
  bool hasElse = false;          // ByCode: parts.back() is the else rule
  FieldAction action = FieldAction::None;

  // Modifiers, applied in this order.
  std::string leaveOutCode;            // the rule yields nothing when this source holds
  std::vector<double> leaveOutValues;  // one of these numbers
  core::Value fallback;                // given when the base yields nothing
  std::optional<double> divideBy;
  bool asText = false;
};

// Raises a ScriptError "<place>: <why>" on an unknown or ill-formed rule.
FieldRule parseFieldRule(const core::Value& rule, const std::string& place);
// Checks every entry of a field map (named and numbered).
void checkFieldMap(const core::Value& map, const std::string& place);

// Decimal text of a number, without a fraction for a whole number and with
// every digit of a large whole number (player ids).
std::string numberText(double n);

}  // namespace app
