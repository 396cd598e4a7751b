#pragma once
// The value expressions of scenario rules: constants, request fields,
// variables, fields of the row at hand and of any held row, the first held
// row that matches a condition, arithmetic, bit operations and comparisons. Parsed and checked once when the scenario
// loads; evaluated per request. See "Scenario files" in docs/protocol.md.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/document.hpp"
#include "core/json.hpp"
#include "native/qelnetmsg.hpp"

namespace localserver {

// A bad scenario file, or a rule that cannot be carried out; the text names
// the place in the file.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using VarValue = std::variant<std::int64_t, double, std::string>;
using Vars = std::map<std::string, VarValue, std::less<>>;

// Variables every scenario may name without declaring them.
inline constexpr std::string_view kVarNow = "now";              // server clock, seconds since 1970 UTC
inline constexpr std::string_view kVarSessionId = "sessionId";  // the connection's session id
bool isBuiltInVar(std::string_view name);

// Numbers compare by value whatever their kind; texts only with texts.
bool sameValue(const VarValue& a, const VarValue& b);

// Scenario JSON is read keeping number texts: a number written without a
// fraction or exponent is whole and, within 64 bits, exact.
inline core::JsonLimits scenarioJsonLimits() {
  core::JsonLimits l;
  l.numberTexts = true;
  return l;
}
bool writtenWhole(const core::DataNode& n);
// A number or a text as a value: a whole number within 64 bits stays
// whole, a larger one that fits 64 bits unsigned is refused ("number out
// of the 64-bit range"), any other number is a double.
VarValue scalarValue(const core::DataNode& n, const std::string& where);
// Fails at n's line with where as the path.
[[noreturn]] void failAt(const core::DataNode& n, const std::string& where, const std::string& what);
// An object's entries in key order, as the scenario walks them.
std::vector<std::pair<std::string, core::DataNode>> sortedEntries(const core::DataNode& n);

// What an expression may read while it runs.
struct EvalContext {
  const native::QelNetMsg* request = nullptr;  // none in timed rules
  const Vars* vars = nullptr;
  std::int64_t now = 0;
  std::int64_t sessionId = 0;
  // Reads a field of the row at hand by its schema position (-1: dataId).
  std::function<VarValue(int)> row;
  // Reads a field (-1: dataId) of any held row; nothing when the table
  // holds no row of that id.
  std::function<std::optional<VarValue>(const std::string& table, double id, int field)> held;
  // The ids of a table's held rows, ascending.
  std::function<std::vector<double>(const std::string& table)> ids;
};

// What an expression may name, checked at load.
struct ParseContext {
  const Vars* vars = nullptr;  // declared variables
  bool hasRequest = true;
  // Field names of the row at hand, in schema order; null when there is none.
  const std::vector<std::string>* rowFields = nullptr;
  std::string rowTable;
  // A held table's field position by name (-1: dataId), kNoTable or
  // kNoField; empty when the scenario has no records.
  static constexpr int kNoTable = -3, kNoField = -2;
  std::function<int(const std::string& table, const std::string& field)> tableField;
  // A held table's field names in schema order (what "row" reads in a
  // condition over its rows).
  std::function<std::vector<std::string>(const std::string& table)> tableFields;
};

class Expression {
 public:
  Expression();
  ~Expression();
  Expression(const Expression&);
  Expression& operator=(const Expression&);
  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;

  // Throws core::DataFailure at j's line, with where as the path.
  static Expression parse(const core::DataNode& j, const ParseContext& names, const std::string& where);
  static Expression constant(VarValue v);
  // The JSON text of one expression; for tests. Throws ScenarioError with
  // the placed text ("line 1: expression: ...").
  static Expression parseText(std::string_view json, const Vars& vars);

  // Throws ScenarioError (without a place; callers add theirs).
  VarValue evaluate(const EvalContext& ctx) const;
  // Whether it is a constant, and which.
  const VarValue* constant() const;
  // The variable it names when it is nothing more than that.
  const std::string* variable() const;

  struct Node;

 private:
  explicit Expression(std::unique_ptr<Node> node);
  std::unique_ptr<Node> node_;
};

// A condition holds when its value is a number other than 0.
bool isTrue(const VarValue& v);

}  // namespace localserver
