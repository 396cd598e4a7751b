// Reading JSON texts into values for the settings, with the one JSON reader;
// a null anywhere is refused, as in a table it would silently remove a key.

#include "app/controls/common/globalsettings_json.hpp"

#include "app/controls/common/globalsettings_detail.hpp"
#include "core/error.hpp"
#include "core/json.hpp"
#include "core/table.hpp"

namespace app {

using core::DataNode;
using core::Table;
using core::Value;

namespace settings_detail {
namespace {

// Settings nest a few levels; a deeper file is refused before it can
// exhaust the stack.
constexpr int kMaxJsonDepth = 64;

std::optional<core::DataError> nullIn(const DataNode& n) {
  if (!n.isTable()) return std::nullopt;
  const Table& t = n.value().asTable();
  std::optional<core::DataError> found;
  if (n.document())
    for (const auto& given : n.document()->lines->entryLines(t))
      if (!found && !t.has(given.key)) found = n.child(given.key).error("null is not a setting value");
  n.forEach([&](const Value&, const DataNode& c) {
    if (!found) found = nullIn(c);
  });
  return found;
}

}  // namespace

core::Decoded<core::Document> readJson(std::string_view text, std::string file) {
  core::JsonLimits limits;
  limits.maxDepth = kMaxJsonDepth;
  return core::readJson(text, std::move(file), limits);
}

std::optional<core::DataError> findNull(const DataNode& n) { return nullIn(n); }

}  // namespace settings_detail

core::Value valueFromJson(std::string_view json, std::string_view what) {
  auto doc = settings_detail::readJson(json, std::string(what));
  if (!doc) core::raise(doc.errorText());
  if (auto null = settings_detail::findNull(DataNode(*doc))) core::raise(null->text());
  return doc->root;
}

}  // namespace app
