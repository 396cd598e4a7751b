// Reading JSON texts into values for the settings: objects become tables,
// arrays lists, and a nesting too deep for the stack is refused.

#include "app/controls/common/globalsettings_json.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "app/controls/common/globalsettings_detail.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"

namespace app {

using core::Table;
using core::Value;

namespace settings_detail {
namespace {

// Settings nest a few levels; a deeper file is refused before it can
// exhaust the stack.
constexpr int kMaxJsonDepth = 64;

Value fromJsonAt(const nlohmann::ordered_json& j, const std::string& place, int depth) {
  if (depth > kMaxJsonDepth) fail(place, "nested too deeply");
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::object: {
      auto t = Table::make();
      for (auto it = j.begin(); it != j.end(); ++it) t->set(it.key(), fromJsonAt(it.value(), place + "." + it.key(), depth + 1));
      return Value(t);
    }
    case nlohmann::ordered_json::value_t::array: {
      auto t = Table::make();
      std::size_t i = 0;
      for (const auto& e : j) t->push(fromJsonAt(e, core::strprintf("%s[%zu]", place.c_str(), i++), depth + 1));
      return Value(t);
    }
    case nlohmann::ordered_json::value_t::string:
      return Value(j.get_ref<const std::string&>());
    case nlohmann::ordered_json::value_t::boolean:
      return Value(j.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
      return Value(static_cast<double>(j.get<std::int64_t>()));
    case nlohmann::ordered_json::value_t::number_unsigned:
      return Value(static_cast<double>(j.get<std::uint64_t>()));
    case nlohmann::ordered_json::value_t::number_float:
      return Value(j.get<double>());
    default:
      // null would silently remove a key of a table.
      fail(place, "null is not a setting value");
  }
}

}  // namespace

Value fromJson(const nlohmann::ordered_json& j, const std::string& place) { return fromJsonAt(j, place, 0); }

std::optional<nlohmann::ordered_json> parseJson(std::string_view text, std::string* error) {
  try {
    return nlohmann::ordered_json::parse(text.begin(), text.end());
  } catch (const nlohmann::ordered_json::exception& e) {
    // A parse error, or a number too large for a double (out_of_range).
    if (error) {
      // Drop the library's "[json.exception.parse_error.101] " tag; keep its line and column.
      std::string what = e.what();
      auto close = what.find("] ");
      *error = close == std::string::npos ? what : what.substr(close + 2);
    }
    return std::nullopt;
  }
}

}  // namespace settings_detail

core::Value valueFromJson(std::string_view json, std::string_view what) {
  std::string error;
  auto j = settings_detail::parseJson(json, &error);
  if (!j) core::raise(std::string(what) + ": malformed JSON: " + error);
  return settings_detail::fromJson(*j, std::string(what));
}

}  // namespace app
