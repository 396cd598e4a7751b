#include "app/models/combat/templates.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/data_error.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/script/ast.hpp"
#include "core/script/lexer.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"

namespace combat {
namespace {

namespace sd = script::detail;

// Records read from table files are no deeper than the reader's nesting
// limit; a table built by hand may hold itself.
constexpr int kMaxDepth = 200;

// The name a node reaches outside the formula, or nullptr for a node a
// formula may hold.
const char* outsideName(const sd::Ast& a) {
  switch (a.kind) {
    case sd::A::Host: return a.text.c_str();
    case sd::A::Print: return "print";
    case sd::A::Require: return "require";
    case sd::A::Type: return "type";
    case sd::A::ForPairs: return "pairs";
    default: return nullptr;
  }
}

void checkSealed(const sd::FuncAst& f);

void checkSealed(const sd::Ast& a) {
  if (const char* name = outsideName(a))
    throw script::SyntaxError(
        core::strprintf("line %u: '%s' is out of a battle formula's reach (only its "
                        "arguments, math.floor and math.max)",
                        a.line, name));
  if (a.func) checkSealed(*a.func);
  for (const auto& kid : a.kids)
    if (kid) checkSealed(*kid);
}

void checkSealed(const sd::FuncAst& f) {
  if (f.body) checkSealed(*f.body);
}

void compileIn(core::Table& table, const core::DataPath& path, int depth) {
  if (depth > kMaxDepth) core::raise(path.text() + ": tables nested too deep (or a table holds itself)");
  // Collected first so the walk never sees a table it is changing, and the
  // first failing key in table order is the one named.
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
      table.set(key, core::Value(compileFormula(value.asText())));
    } catch (const core::ScriptError& e) {
      core::raise(at.text() + ": " + e.what());
    }
  }
}

}  // namespace

core::Ref<core::Callable> compileFormula(std::string_view text) {
  sd::Lexer lx(text);
  lx.next();
  if (lx.tok.type != sd::T::Function) lx.errorExpected("'function'");
  std::shared_ptr<sd::FuncAst> f = sd::parseFunction(lx, 0);
  if (lx.tok.type != sd::T::Eof) lx.error("nothing may follow the function");
  checkSealed(*f);
  return sd::buildCallable(f);
}

void InitTemplate(core::Value& record) {
  if (record.isTable()) {
    compileIn(record.asTable(), core::DataPath(), 0);
    return;
  }
  if (record.isText() && record.asText().starts_with("function")) record = core::Value(compileFormula(record.asText()));
}

}  // namespace combat
