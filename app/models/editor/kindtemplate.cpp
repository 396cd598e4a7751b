/*
 * Looks up kind templates and turns them into the rows and choices the parameter pages show.
 * kindNumbers and kindNames walk the same vector, so entry i of one belongs to entry i of the
 * other.
 */
#include "app/models/editor/kindtemplate.hpp"

#include "core/format.hpp"
#include "core/table.hpp"

namespace editor {

using core::Table;
using core::Value;

// The result points into templates and holds only while that vector is unchanged; a kind that is
// unknown or no number gives nullptr.
const KindTemplate* findKind(const KindTemplates& templates, const Value& kind) {
  if (!kind.isNumber()) return nullptr;
  for (const KindTemplate& t : templates)
    if (t.kind == kind.asNumber()) return &t;
  return nullptr;
}

Value kindDefine(const KindTemplate& t) {
  auto list = Table::make();
  for (const KindParam& p : t.params) list->push(Value(Table::map({{"name", Value(p.name)}, {"type", Value(p.type)}})));
  return Value(list);
}

std::vector<Value> kindNumbers(const KindTemplates& templates) {
  std::vector<Value> out;
  for (const KindTemplate& t : templates) out.emplace_back(t.kind);
  return out;
}

std::vector<std::string> kindNames(const KindTemplates& templates) {
  std::vector<std::string> out;
  for (const KindTemplate& t : templates) out.push_back(core::formatNumber(t.kind) + ":" + t.name);
  return out;
}

}  // namespace editor
