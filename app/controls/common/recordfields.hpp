#pragma once
// The fields of game-data records of any kind: a table's entry or a host
// object's member (a player record), read by name. Anything else has no
// fields.

#include <optional>
#include <string>
#include <string_view>

#include "core/host.hpp"
#include "core/value.hpp"

namespace app {

// The field, or nothing.
core::Value recordField(const core::Value& record, std::string_view name);
// The field as a number; fallback when it is absent or no number.
double numberField(const core::Value& record, std::string_view name, double fallback = 0);
double numberField(const core::Ref<core::HostObject>& record, std::string_view name, double fallback = 0);
// The field as a number, or nothing when it is absent or no number.
std::optional<double> numberFieldIf(const core::Value& record, std::string_view name);
// The field as its display text; "" when it is absent.
std::string textField(const core::Value& record, std::string_view name);

}  // namespace app
