#pragma once
// What the sources of the settings share among themselves: the error form,
// the JSON reading and the checks one part of the settings asks of another.
// Not for callers outside app/controls/common.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/globalsettings_fieldrules.hpp"
#include "core/document.hpp"
#include "core/value.hpp"

namespace app::settings_detail {

// Raises "<place>: <why>".
[[noreturn]] void fail(const std::string& place, const std::string& why);
bool isWhole(double n);

// ---- JSON ----

// Settings JSON through the one reader (nested at most 64 deep): the
// document, or the error with file, line and key path.
core::Decoded<core::Document> readJson(std::string_view text, std::string file);
// The error for the first null in n (file order), if any: a null would
// silently remove a key of a table.
std::optional<core::DataError> findNull(const core::DataNode& n);

// ---- Channel tables ----

// A backend setting that an endpoint names, checked once every key is known.
struct BackendRef {
  std::string place;
  std::string key;
};

// Checks an endpoint row {"backend": SETTING, "path": TEXT}; adds the backend
// it names to refs when refs is given.
void checkEndpoint(const core::Value& endpoint, const std::string& place, std::vector<BackendRef>* refs);
// Checks a "PLATFORM_" setting against its channel table; field maps are
// normalised in place. Raises on an unknown channel table.
void checkChannelTable(std::string_view key, core::Value& value, const std::string& place,
                       std::vector<BackendRef>& refs);

// ---- Field rules ----

// JSON cannot key by number: "$after": [[name, rule], ...] becomes the
// numbered entries 1..n.
void normaliseFieldMap(core::Value& row, const std::string& place);
// Parses every entry of a field map (named and numbered) once, handing
// each rule to fn with the key it stands under.
void forEachFieldRule(const core::Value& map, const std::string& place,
                      const std::function<void(const core::Value& key, const FieldRule& rule)>& fn);
// The backends a parsed rule's endpoints name.
void collectRuleBackends(const FieldRule& r, const std::string& place, std::vector<BackendRef>& refs);

}  // namespace app::settings_detail
