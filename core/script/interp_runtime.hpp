#pragma once
// The run time of the function language's interpreter: what a compiled
// function is (a Proto of pre-resolved nodes), what a call carries (a Frame
// of slots and cells), the node interfaces (Expr, Stmt) and the error texts
// every node raises. Private to core/script.
//
// Locals and parameters are resolved to slots at compile time; only locals
// captured by a nested function live in shared cells. A call keeps its slots
// on the C++ stack, and parameters that are never assigned are read straight
// from the caller's arguments, so a formula call allocates nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/callable.hpp"
#include "core/object.hpp"
#include "core/value.hpp"

namespace script::detail::interp {

using core::Value;

// Values bound to the host names (by index of hostNameIndex) and to the
// modules require() may give (by index of moduleIndex). Fixed arrays, so a
// compiled name reads its slot directly whatever is registered later.
inline constexpr int kMaxHostNames = 64;
inline constexpr int kMaxModulePaths = 64;
extern Value gHostValues[kMaxHostNames];
extern Value gModules[kMaxModulePaths];
int moduleIndex(std::string_view path);

struct Cell final : core::Object {
  explicit Cell(Value x) : v(std::move(x)) {}
  Value v;
};
using CellRef = core::Ref<Cell>;

struct Proto;

class Closure final : public core::Callable {
 public:
  Closure(std::shared_ptr<const Proto> p, std::vector<CellRef> up) : proto(std::move(p)), upvals(std::move(up)) {}
  Value call(core::Args args) override;

  std::shared_ptr<const Proto> proto;
  std::vector<CellRef> upvals;
};

struct Frame {
  core::Args args;
  Value* slots;
  CellRef* cells;
  Closure* closure;
  Value ret;
};

inline const Value kNil;

// " (what)", or nothing for an empty what.
std::string describe(const std::string& what);
[[noreturn]] void raiseOn(const char* action, const Value& v, const std::string& what);
[[noreturn]] void raiseCompare(const Value& a, const Value& b);
// An operand of arithmetic that is not a number: a text that reads as a
// number is converted (as Lua does); anything else raises.
double arithOperand(const Value& v, const std::string& what);
// The n-th argument of built-in fn as a number, or a raise.
double argNumber(const Value& v, int n, const char* fn);

struct Expr {
  virtual ~Expr() = default;
  virtual Value eval(Frame& f) const = 0;
  // The value, as a reference valid until the next evaluation of anything;
  // it may live in tmp.
  virtual const Value& ref(Frame& f, Value& tmp) const {
    tmp = eval(f);
    return tmp;
  }
  // The value as an operand of arithmetic.
  virtual double num(Frame& f) const {
    Value t;
    return arithOperand(ref(f, t), what);
  }
  // The value's truth.
  virtual bool test(Frame& f) const {
    Value t;
    return ref(f, t).truthy();
  }
  std::string what;      // "local 'x'", "field 'hp'" ... for error texts
  bool numeric = false;  // always gives a number (num() is then exact)
};
using ExprP = std::unique_ptr<Expr>;

// Nodes that naturally give a reference implement ref and get eval here.
struct RefExpr : Expr {
  Value eval(Frame& f) const final {
    Value t;
    const Value& r = ref(f, t);
    if (&r == &t) return t;
    return r;
  }
};

struct Stmt {
  virtual ~Stmt() = default;
  // True when a return statement ran (its value is in the frame).
  virtual bool exec(Frame& f) const = 0;
};
using StmtP = std::unique_ptr<Stmt>;

struct CaptureSrc {
  bool fromCell;  // a cell of the creating frame, else one of its closure's
  int index;
};
struct ParamInit {
  int param;
  bool cell;
  int index;
};

struct Proto {
  int nslots = 0;
  int ncells = 0;
  std::vector<ParamInit> inits;  // parameters kept in a slot or a cell
  std::vector<CaptureSrc> captures;
  StmtP body;
  const Expr* retExpr = nullptr;  // the body is one return statement
};

}  // namespace script::detail::interp
