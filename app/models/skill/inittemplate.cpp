#include "app/models/skill/inittemplate.hpp"

#include <string>
#include <vector>

#include "core/data_error.hpp"
#include "core/error.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"

namespace skill {
namespace {

// Records read from table files are trees no deeper than the reader's
// nesting limit; a table built by hand may hold itself.
constexpr int kMaxDepth = 200;

void compileIn(core::Table& table, const core::DataPath& path, int depth) {
  if (depth > kMaxDepth) core::raise(path.text() + ": tables nested too deep (or a table holds itself)");
  // Keys first: setting an entry during the walk keeps the walk valid, but
  // collecting them makes the order of the error plain (table order).
  std::vector<std::pair<core::Value, core::Value>> entries;
  table.forEach([&](const core::Value& k, const core::Value& v) {
    if (v.isTable() || (v.isText() && v.asText().starts_with("function"))) entries.emplace_back(k, v);
  });
  for (auto& [key, value] : entries) {
    const core::DataPath at = path.entry(key);
    if (value.isTable()) {
      compileIn(value.asTable(), at, depth + 1);
      continue;
    }
    try {
      table.set(key, core::Value(script::compileFunction(value.asText())));
    } catch (const core::ScriptError& e) {
      core::raise((at.empty() ? std::string() : at.text() + ": ") + e.what());
    }
  }
}

}  // namespace

void InitTemplate(core::Value& record) {
  if (record.isTable()) {
    compileIn(record.asTable(), core::DataPath(), 0);
    return;
  }
  if (record.isText() && record.asText().starts_with("function"))
    record = core::Value(script::compileFunction(record.asText()));
}

}  // namespace skill
