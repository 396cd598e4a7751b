#pragma once
// The expression nodes of the interpreter: constants, variables, field and
// index chains, calls, the built-ins, arithmetic, comparison, logic,
// concatenation, table constructors and closures. Code generation builds
// them; their evaluation lives in interp_expr.cpp. Private to core/script.

#include <memory>
#include <string>
#include <vector>

#include "core/script/interp_runtime.hpp"

namespace script::detail::interp {

struct Const final : Expr {
  explicit Const(Value v) : c(std::move(v)) {}
  Value eval(Frame&) const override;
  const Value& ref(Frame&, Value&) const override;
  bool test(Frame&) const override;
  Value c;
};

struct NumConst final : Expr {
  explicit NumConst(double v) : d(v) { numeric = true; }
  Value eval(Frame&) const override;
  double num(Frame&) const override;
  bool test(Frame&) const override;
  double d;
};

struct ParamArg final : RefExpr {
  explicit ParamArg(int i) : i(static_cast<std::size_t>(i)) {}
  const Value& ref(Frame& f, Value&) const override;
  double num(Frame& f) const override;
  bool test(Frame& f) const override;
  std::size_t i;
};

struct SlotVar final : RefExpr {
  explicit SlotVar(int i) : i(i) {}
  const Value& ref(Frame& f, Value&) const override;
  double num(Frame& f) const override;
  bool test(Frame& f) const override;
  int i;
};

struct CellVar final : RefExpr {
  explicit CellVar(int i) : i(i) {}
  const Value& ref(Frame& f, Value&) const override;
  int i;
};

struct UpvalVar final : RefExpr {
  explicit UpvalVar(int i) : i(static_cast<std::size_t>(i)) {}
  const Value& ref(Frame& f, Value&) const override;
  std::size_t i;
};

struct HostVar final : RefExpr {
  explicit HostVar(int i) : i(i) {}
  const Value& ref(Frame&, Value&) const override;
  int i;
};

// obj.a.b.c and obj['a']: one node for a whole chain of constant keys.
struct Field final : Expr {
  struct Step {
    // Interned, like the keys of table files, so lookups usually match by
    // identity. Nothing here changes during a call: one compiled function
    // may run on several threads.
    Value key;
    std::string name;
    std::string what;  // "field 'name'": describes this step's result
  };
  explicit Field(ExprP o) : obj(std::move(o)) {}
  void add(const std::string& name);
  const Value& ref(Frame& f, Value& tmp) const override;
  Value eval(Frame& f) const override;
  double num(Frame& f) const override;
  ExprP obj;
  std::vector<Step> path;
};

// obj[key] with a key computed at run time.
struct Index final : RefExpr {
  Index(ExprP o, ExprP k) : obj(std::move(o)), key(std::move(k)) {}
  const Value& ref(Frame& f, Value& tmp) const override;
  ExprP obj, key;
};

struct Call final : Expr {
  Value eval(Frame& f) const override;
  ExprP callee;
  std::vector<ExprP> args;
};

// obj:name(args): a host object's method, or t.name(t, args) on a table.
struct Method final : Expr {
  Method(ExprP o, std::string n) : obj(std::move(o)), name(std::move(n)), key(name) {}
  Value eval(Frame& f) const override;
  ExprP obj;
  std::string name;
  Value key;
  std::vector<ExprP> args;
};

struct MathFloor final : Expr {
  explicit MathFloor(ExprP a) : a(std::move(a)) { numeric = true; }
  double num(Frame& f) const override;
  Value eval(Frame& f) const override;
  bool test(Frame& f) const override;
  ExprP a;
};

struct MathMax final : Expr {
  MathMax() { numeric = true; }
  double num(Frame& f) const override;
  Value eval(Frame& f) const override;
  bool test(Frame& f) const override;
  std::vector<ExprP> args;
};

struct TypeOf final : RefExpr {
  explicit TypeOf(ExprP a) : a(std::move(a)) {}
  const Value& ref(Frame& f, Value& tmp) const override;
  ExprP a;
};

struct Print final : Expr {
  Value eval(Frame& f) const override;
  std::vector<ExprP> args;
};

struct Require final : Expr {
  explicit Require(ExprP a) : a(std::move(a)) {}
  Value eval(Frame& f) const override;
  ExprP a;
};

struct AddOp {
  static double apply(double x, double y) { return x + y; }
};
struct SubOp {
  static double apply(double x, double y) { return x - y; }
};
struct MulOp {
  static double apply(double x, double y) { return x * y; }
};
struct DivOp {
  static double apply(double x, double y) { return x / y; }
};

template <class Op>
struct Arith final : Expr {
  Arith(ExprP x, ExprP y) : a(std::move(x)), b(std::move(y)) { numeric = true; }
  double num(Frame& f) const override;
  Value eval(Frame& f) const override;
  bool test(Frame& f) const override;
  ExprP a, b;
};
// An operation with a constant right operand (x * 0.05, level - 1).
template <class Op>
struct ArithK final : Expr {
  ArithK(ExprP x, double k) : a(std::move(x)), k(k) { numeric = true; }
  double num(Frame& f) const override;
  Value eval(Frame& f) const override;
  bool test(Frame& f) const override;
  ExprP a;
  double k;
};

struct Neg final : Expr {
  explicit Neg(ExprP x) : a(std::move(x)) { numeric = true; }
  double num(Frame& f) const override;
  Value eval(Frame& f) const override;
  bool test(Frame& f) const override;
  ExprP a;
};

// a < b, a > b, a >= b (and a <= b when the forms allow it). Numbers with
// numbers, texts with texts (byte order); anything else raises.
enum class Cmp { Lt, Gt, Ge, Le };
template <Cmp C>
struct Compare final : Expr {
  Compare(ExprP x, ExprP y) : a(std::move(x)), b(std::move(y)) {}
  bool test(Frame& f) const override;
  Value eval(Frame& f) const override;
  ExprP a, b;
};

template <bool Equal>
struct Equality final : Expr {
  Equality(ExprP x, ExprP y) : a(std::move(x)), b(std::move(y)) {}
  bool test(Frame& f) const override;
  Value eval(Frame& f) const override;
  ExprP a, b;
};

// The operators code generation makes (instantiated in interp_expr.cpp).
extern template struct Arith<AddOp>;
extern template struct Arith<SubOp>;
extern template struct Arith<MulOp>;
extern template struct Arith<DivOp>;
extern template struct ArithK<AddOp>;
extern template struct ArithK<SubOp>;
extern template struct ArithK<MulOp>;
extern template struct ArithK<DivOp>;
extern template struct Compare<Cmp::Lt>;
extern template struct Compare<Cmp::Gt>;
extern template struct Compare<Cmp::Ge>;
extern template struct Compare<Cmp::Le>;
extern template struct Equality<true>;
extern template struct Equality<false>;

struct And final : Expr {
  And(ExprP x, ExprP y) : a(std::move(x)), b(std::move(y)) {}
  Value eval(Frame& f) const override;
  bool test(Frame& f) const override;
  ExprP a, b;
};

struct Or final : Expr {
  Or(ExprP x, ExprP y) : a(std::move(x)), b(std::move(y)) {}
  Value eval(Frame& f) const override;
  bool test(Frame& f) const override;
  ExprP a, b;
};

struct Not final : Expr {
  explicit Not(ExprP x) : a(std::move(x)) {}
  bool test(Frame& f) const override;
  Value eval(Frame& f) const override;
  ExprP a;
};

struct Concat final : Expr {
  Value eval(Frame& f) const override;
  std::vector<ExprP> parts;
};

struct TableCtor final : Expr {
  struct Entry {
    Value key;      // positional: the position; keyed: the constant key
    ExprP keyExpr;  // keyed with a computed key (forms::kCodeExpressionKeys)
    ExprP value;
  };
  Value eval(Frame& f) const override;
  std::vector<Entry> entries;
  std::size_t positional = 0;
};

struct MakeClosure final : Expr {
  explicit MakeClosure(std::shared_ptr<const Proto> p) : proto(std::move(p)) {}
  Value eval(Frame& f) const override;
  std::shared_ptr<const Proto> proto;
};

}  // namespace script::detail::interp
