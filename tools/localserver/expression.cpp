/*
 * Turns the JSON expressions of scenario rules into trees of nodes and works out their values.
 * Parsing settles what needs no values: operator names, operand counts, declared variables, and
 * table and field names, which become positions; a mistake there is reported with its file and
 * line. Evaluation walks the finished tree against a context of request, variables and held rows,
 * and reports failures as a ScenarioError. Values are 64-bit whole numbers, doubles or texts, and
 * whole numbers stay whole until an operand or a division brings in a double. Evaluating leaves
 * the tree unchanged, so one parsed expression serves many contexts.
 */
#include "tools/localserver/expression.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "core/format.hpp"
#include "core/whole.hpp"

namespace localserver {

using core::DataNode;

namespace {

// The kinds down to Find are built by parseNode's own branches and have no row in kOps. Those from
// Add on are looked up there, so a new one needs a row in kOps as well as a case in eval.
enum class Op {
  Const,
  Var,
  Field,
  Row,
  Get,   // a field of a held row
  Has,   // whether a row is held
  Find,  // the first held row a condition holds for
  Add,
  Sub,
  Mul,
  Div,
  Floor,
  Min,
  Max,
  BitAnd,
  BitOr,
  Shl,
  Shr,
  Eq,
  Ne,
  Lt,
  Le,
  Gt,
  Ge,
  And,
  Or,
  Not,
};

struct OpInfo {
  const char* name;
  Op op;
  std::size_t minArgs;
  std::size_t maxArgs;  // 0: any number from minArgs on
};

// Names are matched exactly. The counts are what lets eval index args without checking: "-" tells
// negation from subtraction by having one operand or two.
constexpr OpInfo kOps[] = {
    {"+", Op::Add, 2, 0},       {"-", Op::Sub, 1, 2},   {"*", Op::Mul, 2, 0},   {"/", Op::Div, 2, 2},
    {"floor", Op::Floor, 1, 1}, {"min", Op::Min, 2, 0}, {"max", Op::Max, 2, 0}, {"&", Op::BitAnd, 2, 0},
    {"|", Op::BitOr, 2, 0},     {"<<", Op::Shl, 2, 2},  {">>", Op::Shr, 2, 2},  {"==", Op::Eq, 2, 2},
    {"!=", Op::Ne, 2, 2},       {"<", Op::Lt, 2, 2},    {"<=", Op::Le, 2, 2},   {">", Op::Gt, 2, 2},
    {">=", Op::Ge, 2, 2},       {"and", Op::And, 1, 0}, {"or", Op::Or, 1, 0},   {"not", Op::Not, 1, 1},
};

// Deeper nesting than this is no rule anybody writes.
constexpr int kMaxDepth = 64;

// For failures with no JSON node at hand, mostly while evaluating; while parsing, failAt adds the
// place.
[[noreturn]] void fail(const std::string& what) { throw ScenarioError(what); }

std::string show(const VarValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  // 17 significant digits are enough to tell any two doubles apart, so a message shows the exact
  // value that was refused.
  if (auto* d = std::get_if<double>(&v)) return core::strprintf("%.17g", *d);
  return "\"" + std::get<std::string>(v) + "\"";
}

const char* opName(Op op) {
  for (const auto& o : kOps)
    if (o.op == op) return o.name;
  return "?";
}

// A number of either kind; texts are refused.
struct Num {
  // Tells which of i and d holds the number; the other is just 0.
  bool whole;
  std::int64_t i;
  double d;
  double real() const { return whole ? static_cast<double>(i) : d; }
};

Num num(const VarValue& v, Op op) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return {true, *i, 0};
  if (auto* d = std::get_if<double>(&v)) return {false, 0, *d};
  fail(core::strprintf("\"%s\" wants numbers; got the text %s", opName(op), show(v).c_str()));
}

// Bit operations take whole numbers; a double that holds one will do.
std::int64_t whole(const VarValue& v, Op op) {
  // 4.0 passes as 4, while 4.5 or a double outside the 64-bit range fails.
  Num n = num(v, op);
  if (n.whole) return n.i;
  if (const std::optional<std::int64_t> i = core::wholeIn<std::int64_t>(n.d)) return *i;
  fail(core::strprintf("\"%s\" wants whole numbers; got %s", opName(op), show(v).c_str()));
}

// Keeps infinities and NaN out of the results of arithmetic: 1e308 times 10 fails here instead of
// spreading into later comparisons.
VarValue real(double d, Op op) {
  if (!std::isfinite(d)) fail(core::strprintf("\"%s\" gives no finite number", opName(op)));
  return d;
}

// Shifting a 64-bit value by a negative count or by 64 and more is undefined in C++, so this has
// to run before the shift.
void checkShift(std::int64_t n) {
  if (n < 0 || n > 63) fail(core::strprintf("shift count %lld is out of range 0..63", static_cast<long long>(n)));
}

}  // namespace

// Goes by the spelling, not the value: 3 is whole, but 3.0 and 3e0 are doubles.
bool writtenWhole(const DataNode& n) {
  return n.isNumber() && n.numberText().find_first_of(".eE") == std::string_view::npos;
}

VarValue scalarValue(const DataNode& n, const std::string& where) {
  if (n.isText()) return n.string();
  if (!n.isNumber()) failAt(n, where, "expected a number or a string");
  const std::string_view t = n.numberText();
  if (!writtenWhole(n) || t.empty()) return n.number();
  std::int64_t i = 0;
  // The signed reading is tried first, then the unsigned one only to tell the cases apart:
  // 9223372036854775808 fits unsigned 64 bits alone and is refused, while 18446744073709551616
  // fits neither and becomes a double.
  if (auto r = std::from_chars(t.data(), t.data() + t.size(), i); r.ec == std::errc()) return i;
  std::uint64_t u = 0;
  if (auto r = std::from_chars(t.data(), t.data() + t.size(), u); r.ec == std::errc())
    failAt(n, where, "number out of the 64-bit range");
  return n.number();  // beyond 64 bits: a double, as any other reader gives it
}

void failAt(const DataNode& n, const std::string& where, const std::string& what) {
  core::failData(core::DataError{n.file(), n.line(), where, what});
}

// Sorting by the key's text makes the result independent of the order in which forEach visits the
// entries.
std::vector<std::pair<std::string, DataNode>> sortedEntries(const DataNode& n) {
  std::vector<std::pair<std::string, DataNode>> out;
  n.forEach([&](const core::Value& k, const DataNode& v) { out.emplace_back(core::toDisplayText(k), v); });
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// What name and args mean depends on op: a variable's name, a row's field or a table; the
// operands, the id of a get or has, or the condition of a find. The node holds copies only, so it
// outlives the document and the names it was parsed with.
struct Expression::Node {
  Op op = Op::Const;
  VarValue value;
  std::string name;
  std::size_t field = 0;  // request field, from 1
  int rowField = -1;      // schema position; -1 for dataId
  std::vector<Node> args;
};

namespace {

using Node = Expression::Node;

Node parseNode(const DataNode& j, const ParseContext& names, const std::string& where, int depth) {
  // The root has depth 0, so 64 levels may lie below it. As eval and the copying of a tree recurse
  // over the same nodes, this bounds their stack use too.
  if (depth > kMaxDepth) failAt(j, where, "expression nested too deep");
  Node n;
  if (j.isNumber()) {
    n.value = scalarValue(j, where);
    return n;
  }
  if (j.isText()) {
    const std::string s = j.string();
    // Has to be tested before "$", which would match it as well and read "$$x" as a variable.
    if (s.starts_with("$$")) {
      n.value = s.substr(1);  // "$$x" is the text "$x"
    } else if (s.starts_with("$")) {
      n.op = Op::Var;
      n.name = s.substr(1);
      // The built-in names need no declaration, as eval takes them from the context itself.
      if (!isBuiltInVar(n.name) && (!names.vars || !names.vars->count(n.name)))
        failAt(j, where, "undeclared variable \"" + n.name + "\"");
    } else {
      n.value = s;
    }
    return n;
  }
  // Whatever is no object gives an empty list here, so arrays and other kinds end in the same
  // message as an object with no key or several.
  const auto entries = j.isObject() ? sortedEntries(j) : decltype(sortedEntries(j)){};
  if (entries.size() != 1)
    failAt(j, where, "an expression is a number, a text, a \"$variable\" or an object of one operator");
  const std::string& key = entries[0].first;
  const DataNode& v = entries[0].second;
  if (key == "field") {
    if (!names.hasRequest) failAt(j, where, "a timed rule has no request to read");
    // The upper bound keeps the cast to size_t in range. Whether the request really has that many
    // fields shows only when the rule runs.
    if (!writtenWhole(v) || v.numberText().starts_with('-') || v.number() < 1 || v.number() > 100000)
      failAt(j, where, "field wants the position of a request field, from 1");
    n.op = Op::Field;
    n.field = static_cast<std::size_t>(v.number());
    return n;
  }
  if (key == "row") {
    if (!names.rowFields) failAt(j, where, "there is no row here to read");
    if (!v.isText()) failAt(j, where, "row wants a field name");
    n.op = Op::Row;
    n.name = v.string();
    // Leaves rowField at -1, which stands for the row's id; no search through the schema's fields
    // is needed.
    if (n.name == "dataId") return n;
    for (std::size_t i = 0; i < names.rowFields->size(); ++i)
      if ((*names.rowFields)[i] == n.name) n.rowField = static_cast<int>(i);
    if (n.rowField < 0) failAt(j, where, "table \"" + names.rowTable + "\" has no field \"" + n.name + "\"");
    return n;
  }
  if (key == "get" || key == "has") {
    // {"get": ["table", id, "field"]}, {"has": ["table", id]}: the table
    // and the field are names, the id any expression.
    const bool get = key == "get";
    const std::size_t want = get ? 3 : 2;
    if (!v.isArray() || v.length() != want)
      failAt(j, where, get ? "get wants [table, id, field]" : "has wants [table, id]");
    if (!names.tableField) failAt(j, where, "there are no records to read");
    if (!v.at(0).isText()) failAt(v.at(0), where + "." + key + "[0]", "a table's name");
    n.op = get ? Op::Get : Op::Has;
    n.name = v.at(0).string();
    // Asked for "dataId" only to learn whether the table exists; the position itself is not used.
    // A has keeps rowField at -1.
    const int table = names.tableField(n.name, "dataId");
    if (table == ParseContext::kNoTable) failAt(v.at(0), where, "the schema has no table \"" + n.name + "\"");
    if (get) {
      if (!v.at(2).isText()) failAt(v.at(2), where + ".get[2]", "a field's name");
      n.rowField = names.tableField(n.name, v.at(2).string());
      if (n.rowField == ParseContext::kNoField)
        failAt(v.at(2), where, "table \"" + n.name + "\" has no field \"" + v.at(2).string() + "\"");
    }
    // Parsed with the same names, so inside a find the id may itself come from "row".
    n.args.push_back(parseNode(v.at(1), names, where + "." + key + "[1]", depth + 1));
    return n;
  }
  if (key == "find") {
    // {"find": ["table", condition]}: inside the condition "row" reads the
    // row being tried.
    if (!v.isArray() || v.length() != 2) failAt(j, where, "find wants [table, condition]");
    if (!names.tableField || !names.tableFields) failAt(j, where, "there are no records to read");
    if (!v.at(0).isText()) failAt(v.at(0), where + ".find[0]", "a table's name");
    n.op = Op::Find;
    n.name = v.at(0).string();
    if (names.tableField(n.name, "dataId") == ParseContext::kNoTable)
      failAt(v.at(0), where, "the schema has no table \"" + n.name + "\"");
    const std::vector<std::string> fields = names.tableFields(n.name);
    // The condition gets a copy of the names with the row replaced, so in a find within a find
    // "row" means the innermost table and the outer row is out of reach. The pointer to the local
    // fields is good enough, as nodes keep positions and not the list.
    ParseContext inner = names;
    inner.rowFields = &fields;
    inner.rowTable = n.name;
    n.args.push_back(parseNode(v.at(1), inner, where + ".find[1]", depth + 1));
    return n;
  }
  const OpInfo* info = nullptr;
  for (const auto& o : kOps)
    if (key == o.name) info = &o;
  if (!info) failAt(j, where, "unknown operator \"" + key + "\"");
  n.op = info->op;
  const std::string at = where + "." + key;
  // A single operand may stand without brackets: {"not": "$x"} reads as {"not": ["$x"]}.
  if (v.isArray()) {
    for (std::size_t i = 0; i < v.length(); ++i)
      n.args.push_back(parseNode(v.at(i), names, at + "[" + std::to_string(i) + "]", depth + 1));
  } else {
    n.args.push_back(parseNode(v, names, at, depth + 1));
  }
  const std::size_t count = n.args.size();
  if (count < info->minArgs || (info->maxArgs && count > info->maxArgs)) {
    std::string want = info->maxArgs == info->minArgs ? std::to_string(info->minArgs)
                       : info->maxArgs                ? core::strprintf("%zu or %zu", info->minArgs, info->maxArgs)
                                                      : core::strprintf("%zu or more", info->minArgs);
    failAt(j, where, core::strprintf("\"%s\" wants %s operands, not %zu", info->name, want.c_str(), count));
  }
  // A count written as a constant is checked at once, so {"<<": [1, 64]} fails when the scenario
  // is read and not when the rule first runs. Computed counts wait for eval. The operand count was
  // checked above, so args[1] exists.
  if ((n.op == Op::Shl || n.op == Op::Shr) && n.args[1].op == Op::Const) {
    try {
      checkShift(whole(n.args[1].value, n.op));
    } catch (const ScenarioError& e) {
      failAt(v.isArray() ? v.at(1) : v, at + "[1]", e.what());
    }
  }
  return n;
}

// A field of a held row; a row not held is an error.
VarValue heldField(const EvalContext& ctx, const std::string& table, double id, int field) {
  std::optional<VarValue> v = ctx.held ? ctx.held(table, id, field) : std::nullopt;
  if (!v) fail(core::strprintf("table \"%s\" has no row %g", table.c_str(), id));
  return *v;
}

VarValue eval(const Node& n, const EvalContext& ctx) {
  // Operands are worked out only when asked for, which is what lets "and" and "or" stop early.
  auto arg = [&](std::size_t i) { return eval(n.args[i], ctx); };
  switch (n.op) {
    case Op::Const: return n.value;
    case Op::Var: {
      // Built-in names come first, so a scenario variable of the same name is never read.
      if (n.name == kVarNow) return ctx.now;
      if (n.name == kVarSessionId) return ctx.sessionId;
      auto it = ctx.vars ? ctx.vars->find(n.name) : Vars::const_iterator();
      if (!ctx.vars || it == ctx.vars->end()) fail("variable \"" + n.name + "\" has no value");
      return it->second;
    }
    case Op::Field: {
      if (!ctx.request || n.field > ctx.request->fields().size())
        fail(core::strprintf("message %d has no field %zu", ctx.request ? ctx.request->type() : 0, n.field));
      // Positions count from 1 in the JSON and from 0 in the request: field 1 is fields()[0].
      const auto& f = ctx.request->fields()[n.field - 1];
      if (auto* d = std::get_if<double>(&f)) return *d;
      if (auto* i = std::get_if<std::int64_t>(&f)) return *i;
      return std::get<std::string>(f);
    }
    case Op::Row:
      if (!ctx.row) fail("there is no row here to read");
      return ctx.row(n.rowField);
    case Op::Get:
    case Op::Has: {
      const VarValue id = arg(0);
      if (std::holds_alternative<std::string>(id)) fail("a row's id is a number");
      const double key =
          std::holds_alternative<double>(id) ? std::get<double>(id) : static_cast<double>(std::get<std::int64_t>(id));
      // With no access to held rows the answer is 0, not a failure; a get in the same place fails.
      if (n.op == Op::Has) return std::int64_t{ctx.held && ctx.held(n.name, key, n.rowField).has_value()};
      return heldField(ctx, n.name, key, n.rowField);
    }
    case Op::Find: {
      if (!ctx.ids || !ctx.held) fail("there are no records to read");
      for (const double id : ctx.ids(n.name)) {
        // Each row is tried in a copy of the context in which only the row differs. The lambda may
        // refer to ctx, as the copy is gone before this call returns.
        EvalContext tried = ctx;
        tried.row = [&ctx, &n, id](int field) { return heldField(ctx, n.name, id, field); };
        if (isTrue(eval(n.args[0], tried))) return id;
      }
      // No row met the condition; 0 also counts as false, so a find can serve as a condition
      // directly.
      return 0.0;
    }
    case Op::Add:
    case Op::Mul: {
      // Folds from left to right, each step whole if both sides are: 1 + 2 + 0.5 gives 3, then
      // 3.5. The order matters for overflow, since a whole step that leaves the 64-bit range fails
      // even if a double follows.
      VarValue acc = arg(0);
      for (std::size_t i = 1; i < n.args.size(); ++i) {
        Num a = num(acc, n.op), b = num(arg(i), n.op);
        std::int64_t r = 0;
        if (a.whole && b.whole) {
          const bool overflow =
              n.op == Op::Add ? __builtin_add_overflow(a.i, b.i, &r) : __builtin_mul_overflow(a.i, b.i, &r);
          if (overflow) fail(core::strprintf("\"%s\" overflows the 64-bit range", opName(n.op)));
          acc = r;
        } else {
          acc = real(n.op == Op::Add ? a.real() + b.real() : a.real() * b.real(), n.op);
        }
      }
      return acc;
    }
    case Op::Sub: {
      if (n.args.size() == 1) {
        Num a = num(arg(0), n.op);
        if (!a.whole) return -a.d;
        // The smallest 64-bit number has no positive counterpart, so negating it would overflow.
        if (a.i == std::numeric_limits<std::int64_t>::min()) fail("\"-\" overflows the 64-bit range");
        return -a.i;
      }
      Num a = num(arg(0), n.op), b = num(arg(1), n.op);
      std::int64_t r = 0;
      if (a.whole && b.whole) {
        if (__builtin_sub_overflow(a.i, b.i, &r)) fail("\"-\" overflows the 64-bit range");
        return r;
      }
      return real(a.real() - b.real(), n.op);
    }
    case Op::Div: {
      Num a = num(arg(0), n.op), b = num(arg(1), n.op);
      if (b.real() == 0) fail("division by zero");
      // The quotient is a double even for whole operands: 6 / 3 gives 2.0 and 7 / 2 gives 3.5.
      // Wrap it in "floor" for a whole number; that rounds down, so -3.5 becomes -4.
      return real(a.real() / b.real(), n.op);
    }
    case Op::Floor: {
      Num a = num(arg(0), n.op);
      if (a.whole) return a.i;
      if (const std::optional<std::int64_t> f = core::wholeIn<std::int64_t>(std::floor(a.d))) return *f;
      fail(core::strprintf("floor of %s is out of the 64-bit range", show(a.d).c_str()));
    }
    case Op::Min:
    case Op::Max: {
      VarValue best = arg(0);
      for (std::size_t i = 1; i < n.args.size(); ++i) {
        VarValue v = arg(i);
        const double a = num(best, n.op).real(), b = num(v, n.op).real();
        // Compared as doubles, but the winner keeps its own kind. On a tie the earlier operand
        // stays: the min of 2 and 2.0 is the whole 2.
        if (n.op == Op::Min ? b < a : b > a) best = std::move(v);
      }
      return best;
    }
    case Op::BitAnd:
    case Op::BitOr: {
      std::int64_t acc = whole(arg(0), n.op);
      for (std::size_t i = 1; i < n.args.size(); ++i)
        acc = n.op == Op::BitAnd ? acc & whole(arg(i), n.op) : acc | whole(arg(i), n.op);
      return acc;
    }
    case Op::Shl:
    case Op::Shr: {
      const std::int64_t a = whole(arg(0), n.op), s = whole(arg(1), n.op);
      checkShift(s);
      // On the two's complement bits: no undefined shifts.
      if (n.op == Op::Shl) return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << s);
      // Keeps the sign: -8 >> 1 gives -4.
      return a >> s;
    }
    // Texts are allowed here, and a text never equals a number; the order comparisons below refuse
    // texts.
    case Op::Eq: return std::int64_t{sameValue(arg(0), arg(1))};
    case Op::Ne: return std::int64_t{!sameValue(arg(0), arg(1))};
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge: {
      const double a = num(arg(0), n.op).real(), b = num(arg(1), n.op).real();
      const bool r = n.op == Op::Lt ? a < b : n.op == Op::Le ? a <= b : n.op == Op::Gt ? a > b : a >= b;
      return std::int64_t{r};
    }
    case Op::And:
      // Stops at the first false operand, so a has can guard a get that would fail on a missing
      // row. The result is 1 or 0, not the operand's value.
      for (std::size_t i = 0; i < n.args.size(); ++i)
        if (!isTrue(arg(i))) return std::int64_t{0};
      return std::int64_t{1};
    case Op::Or:
      for (std::size_t i = 0; i < n.args.size(); ++i)
        if (isTrue(arg(i))) return std::int64_t{1};
      return std::int64_t{0};
    case Op::Not: return std::int64_t{!isTrue(arg(0))};
  }
  fail("bad expression");
}

}  // namespace

bool isBuiltInVar(std::string_view name) { return name == kVarNow || name == kVarSessionId; }

bool sameValue(const VarValue& a, const VarValue& b) {
  auto number = [](const VarValue& v) -> std::optional<double> {
    if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
  };
  // Values of one kind compare exactly, whole numbers without a detour through double. Only a
  // whole number against a double is compared as doubles, so 1 equals 1.0.
  if (a.index() == b.index()) return a == b;
  auto x = number(a), y = number(b);
  return x && y && *x == *y;
}

bool isTrue(const VarValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  if (auto* d = std::get_if<double>(&v)) return *d != 0;
  // A text is refused rather than counted as true or false, even an empty one.
  fail("a condition wants a number; got the text " + show(v));
}

Expression::Expression() : node_(std::make_unique<Node>()) {}
Expression::Expression(std::unique_ptr<Node> node) : node_(std::move(node)) {}
Expression::~Expression() = default;
// Copies the whole tree, so the two share nothing. The source must still hold its tree: one that
// was moved from has none, and can only be assigned to or destroyed.
Expression::Expression(const Expression& o) : node_(std::make_unique<Node>(*o.node_)) {}
Expression& Expression::operator=(const Expression& o) {
  // The new tree is complete before the old one goes, so assigning an expression to itself works
  // and a failed copy leaves the old tree in place.
  node_ = std::make_unique<Node>(*o.node_);
  return *this;
}
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

Expression Expression::parse(const DataNode& j, const ParseContext& names, const std::string& where) {
  return Expression(std::make_unique<Node>(parseNode(j, names, where, 0)));
}

Expression Expression::constant(VarValue v) {
  auto n = std::make_unique<Node>();
  n->value = std::move(v);
  return Expression(std::move(n));
}

Expression Expression::parseText(std::string_view text, const Vars& vars) {
  auto doc = core::readJson(text, "", scenarioJsonLimits());
  if (!doc) throw ScenarioError(doc.errorText());
  ParseContext names;
  // Only the variables are given, for their names; their values are looked up later, in the
  // context passed to evaluate.
  names.vars = &vars;
  try {
    return parse(DataNode(*doc), names, "expression");
  } catch (const core::DataFailure& f) {
    // Callers thus have one kind of exception to catch, whether the text is broken JSON or a wrong
    // expression.
    throw ScenarioError(f.error().text());
  }
}

VarValue Expression::evaluate(const EvalContext& ctx) const { return eval(*node_, ctx); }

// Null for anything but a plain value, even {"+": [1, 2]}, as parsing works nothing out. The
// pointer leads into this expression's tree and ends with it.
const VarValue* Expression::constant() const { return node_->op == Op::Const ? &node_->value : nullptr; }

const std::string* Expression::variable() const { return node_->op == Op::Var ? &node_->name : nullptr; }

}  // namespace localserver
