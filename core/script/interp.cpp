// The interpreter of the function language: a tree of pre-resolved nodes.
// Locals and parameters are resolved to slots at compile time; only locals
// captured by a nested function live in shared cells. A call keeps its slots
// on the C++ stack, and parameters that are never assigned are read straight
// from the caller's arguments, so a formula call allocates nothing.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "core/log.hpp"
#include "core/script/ast.hpp"
#include "core/script/forms.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"

namespace script::detail {
namespace {

using core::Value;

// ---- Host names ------------------------------------------------------------

// Host names bound by the app (defineHostName); built-ins are separate.
constexpr const char* kHostNames[] = {
    "AppStatic",
    "QelNetMsg",
    "display",
    "PLATFORM_LOGINURL",
    "PLATFORM_LOGINPARAM",
    "PLATFORM_PAYURL",
    "PLATFORM_PAYURLPARAM",
    "PLATFORM_PAYCANCELURL",
    "PLATFORM_PAYCANCELURLPARAM",
    "PLATFORM_PAYCOMMITURL",
    "PLATFORM_CHECKGAMEDATA",
    "PLATFORM_GAMEDATA",
};
constexpr int kHostCount = static_cast<int>(sizeof kHostNames / sizeof kHostNames[0]);

// The modules require() may give.
constexpr const char* kModulePaths[] = {
    "app.views.worldmap.ui.uimain",
    "app.views.liveness.uilivenessbonus",
    "app.models.combat.combatenum",
};
constexpr int kModuleCount = static_cast<int>(sizeof kModulePaths / sizeof kModulePaths[0]);

// Values sit at the same index as their name in kHostNames, and that index is what compiled nodes
// hold. An entry nobody has defined yet is a default Value, which scripts read as nil.
Value gHostValues[kHostCount];
Value gModules[kModuleCount];

// Matches the whole path exactly and gives -1 for a path outside the list; Require and
// defineModule each turn that into their own error.
int moduleIndex(std::string_view path) {
  for (int i = 0; i < kModuleCount; ++i)
    if (path == kModulePaths[i]) return i;
  return -1;
}

// ---- Run time --------------------------------------------------------------

struct Cell final : core::Object {
  explicit Cell(Value x) : v(std::move(x)) {}
  // The frame that made the cell and the closures that captured it share this one value, so an
  // assignment through one is seen by the others. It outlives the call for as long as a closure
  // still holds the cell.
  Value v;
};
using CellRef = core::Ref<Cell>;

struct Proto;

class Closure final : public core::Callable {
 public:
  Closure(std::shared_ptr<const Proto> p, std::vector<CellRef> up) : proto(std::move(p)), upvals(std::move(up)) {}
  Value call(core::Args args) override;

  std::shared_ptr<const Proto> proto;
  // Same order and length as proto->captures: UpvalVar and SetUpval index this vector with the
  // positions fixed at compile time.
  std::vector<CellRef> upvals;
};

// State of one call in progress. It owns nothing but ret: args belongs to the caller, slots and
// cells to the Storage objects in Closure::call, and closure is a plain pointer, so a Frame must
// not outlive that call.
struct Frame {
  core::Args args;
  Value* slots;
  CellRef* cells;
  Closure* closure;
  Value ret;
};

// Stands for a missing argument, field or entry. ref() hands out references, so a nil result needs
// an object with a lasting address instead of a temporary.
const Value kNil;

// An empty description adds nothing to the message; "field 'hp'" becomes " (field 'hp')", with the
// leading space that lets it follow the word "value" directly.
std::string describe(const std::string& what) { return what.empty() ? std::string() : " (" + what + ")"; }

[[noreturn]] void raiseOn(const char* action, const Value& v, const std::string& what) {
  core::raise(core::strprintf("attempt to %s a %s value%s", action, v.kindName(), describe(what).c_str()));
}

// The kinds are named in the order given, so a caller that swaps its operands also swaps the
// message.
[[noreturn]] void raiseCompare(const Value& a, const Value& b) {
  if (a.kind() == b.kind()) core::raise(core::strprintf("attempt to compare two %s values", a.kindName()));
  core::raise(core::strprintf("attempt to compare %s with %s", a.kindName(), b.kindName()));
}

// An operand of arithmetic that is not a number: a text that reads as a
// number is converted (as Lua does); anything else raises.
[[noreturn]] void raiseArith(const Value& v, const std::string& what) { raiseOn("perform arithmetic on", v, what); }
double arithOperand(const Value& v, const std::string& what) {
  if (v.isNumber()) return v.asNumber();
  double d;
  if (v.isText() && textToNumber(v.asText(), d)) return d;
  raiseArith(v, what);
}

// Converts texts as arithOperand does, but the error names the function and the argument's
// position, counted from 1, instead of the variable or field the value came from.
double argNumber(const Value& v, int n, const char* fn) {
  if (v.isNumber()) return v.asNumber();
  double d;
  if (v.isText() && textToNumber(v.asText(), d)) return d;
  core::raise(core::strprintf("bad argument #%d to '%s' (number expected, got %s)", n, fn, v.kindName()));
}

// A node can be asked for its result in four ways, and callers pick the cheapest: eval gives an
// owned value, ref avoids a copy, num and test avoid building a Value at all. By default num and
// test go through ref, and ref through eval, so a node must supply at least eval. Overrides have
// to agree with each other in result, errors and side effects.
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
  std::string what;  // "local 'x'", "field 'hp'" ... for error texts
  // Callers that see this flag take num() without looking at the kind. Set on a node that can give
  // a text, it would silently turn a text such as "5" into the number 5, for instance in SetSlot.
  bool numeric = false;  // always gives a number (num() is then exact)
};
using ExprP = std::unique_ptr<Expr>;

// Nodes that naturally give a reference implement ref and get eval here.
struct RefExpr : Expr {
  // When ref built its result in t, returning t by name moves it out; otherwise r belongs to a
  // variable or table and is copied. A subclass must override ref: the inherited ref calls eval,
  // which would call ref again without end.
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
// Copies argument number param into cell or slot number index before the body runs. Parameters
// that are read straight from the arguments have no entry.
struct ParamInit {
  int param;
  bool cell;
  int index;
};

// The compiled form of one function, shared by the closures made from it and held as const once
// built. What changes during a call lives in Frame, and what differs between closures lives in
// their upvals.
struct Proto {
  int nslots = 0;
  int ncells = 0;
  std::vector<ParamInit> inits;  // parameters kept in a slot or a cell
  std::vector<CaptureSrc> captures;
  StmtP body;
  // Points into the tree that body owns, so body must stay alive and unchanged. Null when the body
  // is anything but a single return; otherwise call() evaluates it directly and skips the trip
  // through Frame::ret.
  const Expr* retExpr = nullptr;  // the body is one return statement
};

// Slots of a call on the C++ stack (on the heap beyond N).
template <class V, int N>
class Storage {
 public:
  explicit Storage(int n)
      : p_(n <= N ? reinterpret_cast<V*>(inline_)
                  : static_cast<V*>(::operator new(sizeof(V) * static_cast<std::size_t>(n)))),
        n_(n) {
    // The memory starts raw, so the n elements in use are constructed here and the same n are
    // destroyed by the destructor; unused inline room never holds objects. Storage<Value, 8> with
    // 8 slots stays inline, with 9 it goes to the heap.
    for (int i = 0; i < n; ++i) new (p_ + i) V();
  }
  ~Storage() {
    for (int i = 0; i < n_; ++i) p_[i].~V();
    if (n_ > N) ::operator delete(p_);
  }
  // p_ may point into inline_, so a member-wise copy would refer to the other object's memory and
  // destroy its elements a second time.
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;
  V* data() { return p_; }

 private:
  alignas(V) unsigned char inline_[N * sizeof(V)];
  V* p_;
  int n_;
};

// Kept per thread, because a compiled function may run on several threads and each has its own
// stack and its own chain of calls.
thread_local int tCallDepth = 0;
thread_local std::uintptr_t tStackBase = 0;  // at the outermost script call

Value Closure::call(core::Args args) {
  // Two guards: the number of script calls in progress, and the C++ stack
  // they use (a tree-walking call nests C++ frames as deep as its
  // expressions, and frames are larger in debug and sanitizer builds).
  const char probe = 0;
  const auto here = reinterpret_cast<std::uintptr_t>(&probe);
  // The outermost call sets the base, so its own distance is 0. Later calls on this thread measure
  // from there until the depth returns to 0.
  if (tCallDepth == 0) tStackBase = here;
  // With a limit of 200, calls that find depths 0 to 199 go ahead and the next nested one raises.
  // The distance is checked only when here lies below the base, as on a stack that grows downward;
  // this also keeps the unsigned subtraction from wrapping.
  if (tCallDepth >= forms::kMaxCallDepth ||
      (tStackBase > here && tStackBase - here > static_cast<std::uintptr_t>(forms::kMaxStackBytes)))
    core::raise("stack overflow");
  // Created after the check, so a refused call leaves the count as it was. The destructor lowers
  // the count on every way out, including an exception that unwinds through the call; otherwise
  // failed calls would use up the limit for good.
  struct Depth {
    Depth() { ++tCallDepth; }
    ~Depth() { --tCallDepth; }
  } depth;
  const Proto& p = *proto;
  // No slots and no cells also means no inits, since each init fills one of the two, so the
  // copying loop below can be skipped as well.
  if (p.nslots == 0 && p.ncells == 0) {
    // Parameters read in place, no locals: nothing to set up.
    Frame f{args, nullptr, nullptr, this, {}};
    if (p.retExpr) return p.retExpr->eval(f);
    p.body->exec(f);
    // ret is a member of f, not a local variable itself, so without std::move it would be copied.
    // It is still nil when the body ended without a return statement.
    return std::move(f.ret);
  }
  // Declared before the frame that points into them, and released when the call ends. Closures
  // made by the body hold their own references to cells, so captured variables survive this.
  Storage<Value, 8> slots(p.nslots);
  Storage<CellRef, 4> cells(p.ncells);
  Frame f{args, slots.data(), cells.data(), this, {}};
  for (const ParamInit& in : p.inits) {
    const Value& a = core::arg(args, static_cast<std::size_t>(in.param));
    if (in.cell) {
      // A fresh cell per call: closures made in two calls of the same function must not share its
      // captured parameter.
      f.cells[in.index] = core::make<Cell>(a);
    } else {
      f.slots[in.index] = a;
    }
  }
  if (p.retExpr) return p.retExpr->eval(f);
  p.body->exec(f);
  return std::move(f.ret);
}

// Small argument arrays on the stack.
class ArgBuf {
 public:
  // Up to six arguments use the inline array. A method call on a table needs one place more for
  // the receiver, so there five written arguments still fit and six go to the heap. p_ may point
  // into the object itself, so an ArgBuf has to stay where it was built.
  explicit ArgBuf(std::size_t n) : n_(n) {
    if (n > kInline) {
      heap_ = std::make_unique<Value[]>(n);
      p_ = heap_.get();
    } else {
      p_ = inline_;
    }
  }
  Value& operator[](std::size_t i) { return p_[i]; }
  core::Args args() const { return core::Args(p_, n_); }

 private:
  static constexpr std::size_t kInline = 6;
  Value inline_[kInline];
  Value* p_;
  std::size_t n_;
  std::unique_ptr<Value[]> heap_;
};

// ---- Expression nodes ------------------------------------------------------

struct Const final : Expr {
  explicit Const(Value v) : c(std::move(v)) {}
  Value eval(Frame&) const override { return c; }
  const Value& ref(Frame&, Value&) const override { return c; }
  bool test(Frame&) const override { return c.truthy(); }
  Value c;
};

struct NumConst final : Expr {
  explicit NumConst(double v) : d(v) { numeric = true; }
  Value eval(Frame&) const override { return Value(d); }
  double num(Frame&) const override { return d; }
  // Any number counts as true, zero included; the arithmetic nodes below answer test() the same
  // way.
  bool test(Frame&) const override { return true; }
  double d;
};

struct ParamArg final : RefExpr {
  explicit ParamArg(int i) : i(static_cast<std::size_t>(i)) {}
  // An argument the caller left out reads as nil: with one argument passed, parameter 1 (the
  // second) has i == args.size() and gives kNil. Surplus arguments are simply not looked at.
  const Value& ref(Frame& f, Value&) const override { return i < f.args.size() ? f.args[i] : kNil; }
  // Handles the common case of a number in place, without the temporary Value that the inherited
  // num() sets up; other kinds get the usual conversion or error.
  double num(Frame& f) const override {
    const Value& v = i < f.args.size() ? f.args[i] : kNil;
    return v.isNumber() ? v.asNumber() : arithOperand(v, what);
  }
  bool test(Frame& f) const override { return i < f.args.size() && f.args[i].truthy(); }
  std::size_t i;
};

struct SlotVar final : RefExpr {
  explicit SlotVar(int i) : i(i) {}
  const Value& ref(Frame& f, Value&) const override { return f.slots[i]; }
  double num(Frame& f) const override {
    const Value& v = f.slots[i];
    return v.isNumber() ? v.asNumber() : arithOperand(v, what);
  }
  bool test(Frame& f) const override { return f.slots[i].truthy(); }
  int i;
};

struct CellVar final : RefExpr {
  explicit CellVar(int i) : i(i) {}
  // The cell must already exist. A captured parameter gets it at the start of the call, a captured
  // local from NewCell when its declaration runs, a loop variable from Binding::bind.
  const Value& ref(Frame& f, Value&) const override { return f.cells[i]->v; }
  int i;
};

struct UpvalVar final : RefExpr {
  explicit UpvalVar(int i) : i(static_cast<std::size_t>(i)) {}
  // Reads the cell captured when this closure was created, through the frame's closure, so two
  // closures over different cells can share this node.
  const Value& ref(Frame& f, Value&) const override { return f.closure->upvals[i]->v; }
  std::size_t i;
};

struct HostVar final : RefExpr {
  explicit HostVar(int i) : i(i) {}
  // Looked up at run time, so a value given to defineHostName after compiling is seen the next
  // time the node runs.
  const Value& ref(Frame&, Value&) const override { return gHostValues[i]; }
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
  // Appends one key to the chain and makes the node's own description that of the last key. For
  // a.b.c the object is a, the path is b then c, and what reads "field 'c'".
  void add(const std::string& name) {
    Step s;
    s.key = Value(core::Text::intern(name));
    s.name = name;
    s.what = "field '" + name + "'";
    path.push_back(std::move(s));
    what = path.back().what;
  }
  const Value& ref(Frame& f, Value& tmp) const override {
    // cur points either at a value kept elsewhere or at tmp, and whatCur describes that same
    // value. If a.b is missing in a.b.c, cur becomes nil with "field 'b'" beside it, so the error
    // raised at step c names b as the nil part.
    const Value* cur = &obj->ref(f, tmp);
    const std::string* whatCur = &obj->what;
    for (const Step& s : path) {
      const Value& o = *cur;
      if (o.isTable()) {
        const Value* p = o.asTable().find(s.key);
        if (!p) {
          // A missing key is no error in itself; it raises only if a further step tries to index
          // the nil.
          cur = &kNil;
        } else if (cur != &tmp) {
          cur = p;  // the table lives on elsewhere
        } else {
          // The copy is made first because overwriting tmp may drop the last reference to the
          // table, and with it the entry p points to.
          Value v = *p;  // the table lives only in tmp
          tmp = std::move(v);
        }
      } else if (o.isHost()) {
        Value v = o.asHost().member(s.name);
        tmp = std::move(v);
        cur = &tmp;
      } else {
        raiseOn("index", o, *whatCur);
      }
      whatCur = &s.what;
    }
    return *cur;
  }
  Value eval(Frame& f) const override {
    Value t;
    const Value& r = ref(f, t);
    if (&r == &t) return t;
    return r;
  }
  double num(Frame& f) const override {
    Value t;
    const Value& v = ref(f, t);
    return v.isNumber() ? v.asNumber() : arithOperand(v, what);
  }
  ExprP obj;
  std::vector<Step> path;
};

// obj[key] with a key computed at run time.
struct Index final : RefExpr {
  Index(ExprP o, ExprP k) : obj(std::move(o)), key(std::move(k)) {}
  const Value& ref(Frame& f, Value& tmp) const override {
    // Both parts are taken as owned values: evaluating the key may call a function that reassigns
    // the variable or changes the table the object came from, and a reference from ref() would not
    // survive that.
    Value o = obj->eval(f);
    Value k = key->eval(f);
    if (o.isTable()) {
      const Value* p = o.asTable().find(k);
      if (!p) return kNil;
      tmp = *p;  // o is a local copy
      return tmp;
    }
    if (o.isHost()) {
      // Host members are looked up by name, so a number or other key raises here; a table takes
      // the key as it is.
      if (!k.isText())
        core::raise(core::strprintf("attempt to index a userdata value%s with a %s key", describe(obj->what).c_str(),
                                    k.kindName()));
      tmp = o.asHost().member(k.asText());
      return tmp;
    }
    raiseOn("index", o, obj->what);
  }
  ExprP obj, key;
};

struct Call final : Expr {
  Value eval(Frame& f) const override {
    // Held by value, so the callable stays alive for the whole call even if the script overwrites
    // the variable it came from. It is checked before the arguments run, so calling nil raises
    // without their side effects.
    Value fn = callee->eval(f);
    if (!fn.isCallable()) raiseOn("call", fn, callee->what);
    ArgBuf argv(args.size());
    // Arguments run from left to right, and argv keeps their values until the call returns. The
    // callee relies on this, since it may read its parameters from there directly.
    for (std::size_t i = 0; i < args.size(); ++i) argv[i] = args[i]->eval(f);
    return fn.asCallable().call(argv.args());
  }
  ExprP callee;
  std::vector<ExprP> args;
};

// obj:name(args): a host object's method, or t.name(t, args) on a table.
struct Method final : Expr {
  // key is made from the member name, not from the parameter n that has been moved away, so name
  // must stay declared before key.
  Method(ExprP o, std::string n) : obj(std::move(o)), name(std::move(n)), key(name) {}
  Value eval(Frame& f) const override {
    Value o = obj->eval(f);
    if (o.isHost()) {
      ArgBuf argv(args.size());
      for (std::size_t i = 0; i < args.size(); ++i) argv[i] = args[i]->eval(f);
      return o.asHost().call(name, argv.args());
    }
    if (o.isTable()) {
      // The method is looked up and checked before any argument is evaluated.
      Value fn = o.asTable().get(key);
      if (!fn.isCallable()) raiseOn("call", fn, "method '" + name + "'");
      ArgBuf argv(args.size() + 1);
      // The receiver goes first and the written arguments move up by one: t:add(1, 2) passes t, 1,
      // 2.
      argv[0] = o;
      for (std::size_t i = 0; i < args.size(); ++i) argv[i + 1] = args[i]->eval(f);
      return fn.asCallable().call(argv.args());
    }
    raiseOn("index", o, obj->what);
  }
  ExprP obj;
  std::string name;
  Value key;
  std::vector<ExprP> args;
};

// A number argument of a math function.
double numberArg(const Expr& e, Frame& f, int n, const char* fn) {
  // A numeric node can not give a wrong kind, so its argument position is of no use for an error
  // and the check is skipped.
  if (e.numeric) return e.num(f);
  Value t;
  return argNumber(e.ref(f, t), n, fn);
}

struct MathFloor final : Expr {
  explicit MathFloor(ExprP a) : a(std::move(a)) { numeric = true; }
  // Rounds toward negative infinity, not toward zero: -1.5 gives -2.
  double num(Frame& f) const override { return std::floor(numberArg(*a, f, 1, "floor")); }
  Value eval(Frame& f) const override { return Value(num(f)); }
  // The truth is known beforehand, yet the operand must still run, since it may raise or call a
  // function with effects. The other numeric operations do the same.
  bool test(Frame& f) const override { return num(f), true; }
  ExprP a;
};

struct MathMax final : Expr {
  MathMax() { numeric = true; }
  double num(Frame& f) const override {
    // Needs at least one argument. Because of the plain < test, a NaN in first place stays the
    // result, while a NaN further on is passed over.
    double m = numberArg(*args[0], f, 1, "max");
    for (std::size_t i = 1; i < args.size(); ++i) {
      double x = numberArg(*args[i], f, static_cast<int>(i + 1), "max");
      if (m < x) m = x;
    }
    return m;
  }
  Value eval(Frame& f) const override { return Value(num(f)); }
  bool test(Frame& f) const override { return num(f), true; }
  std::vector<ExprP> args;
};

const Value& kindText(core::Kind k) {
  static const Value texts[] = {Value("nil"),    Value("boolean"),  Value("number"),  Value("string"),
                                Value("table"),  Value("function"), Value("userdata")};
  // The kind is used directly as an index, so the texts must follow the order of core::Kind's
  // enumerators, and a new kind needs its text here. The texts are built once, and TypeOf can
  // return references to them.
  return texts[static_cast<int>(k)];
}

struct TypeOf final : RefExpr {
  explicit TypeOf(ExprP a) : a(std::move(a)) {}
  const Value& ref(Frame& f, Value& tmp) const override {
    const Value& v = a->ref(f, tmp);
    return kindText(v.kind());
  }
  ExprP a;
};

struct Print final : Expr {
  Value eval(Frame& f) const override {
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
      // Tabs stand between values only: three arguments give two tabs, and no arguments log an
      // empty line.
      if (i) line.push_back('\t');
      Value t;
      line += core::toDisplayText(args[i]->ref(f, t));
    }
    core::logLine(core::LogLevel::Info, line);
    return Value();
  }
  std::vector<ExprP> args;
};

struct Require final : Expr {
  explicit Require(ExprP a) : a(std::move(a)) {}
  Value eval(Frame& f) const override {
    Value p = a->eval(f);
    if (!p.isText())
      core::raise(core::strprintf("bad argument #1 to 'require' (string expected, got %s)", p.kindName()));
    int i = moduleIndex(p.asText());
    if (i < 0) core::raise("module '" + std::string(p.asText()) + "' not found");
    // A listed path whose module has not been defined yet gives nil rather than an error; only a
    // path outside the list raises.
    return gModules[i];
  }
  ExprP a;
};

template <class Op>
struct Arith final : Expr {
  Arith(ExprP x, ExprP y) : a(std::move(x)), b(std::move(y)) { numeric = true; }
  double num(Frame& f) const override {
    // The left operand goes into a variable first because C++ leaves the order of function
    // arguments open, and scripts rely on left to right. A left operand that is no number
    // therefore raises before the right one runs.
    double x = a->num(f);
    return Op::apply(x, b->num(f));
  }
  Value eval(Frame& f) const override { return Value(num(f)); }
  bool test(Frame& f) const override { return num(f), true; }
  ExprP a, b;
};
// An operation with a constant right operand (x * 0.05, level - 1).
template <class Op>
struct ArithK final : Expr {
  ArithK(ExprP x, double k) : a(std::move(x)), k(k) { numeric = true; }
  // Saves the virtual call for the right operand. Only a constant on the right is handled, so 1 -
  // x still uses Arith.
  double num(Frame& f) const override { return Op::apply(a->num(f), k); }
  Value eval(Frame& f) const override { return Value(num(f)); }
  bool test(Frame& f) const override { return num(f), true; }
  ExprP a;
  double k;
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
  // Dividing by zero raises no error; it gives an infinity, or NaN for 0 / 0.
  static double apply(double x, double y) { return x / y; }
};

struct Neg final : Expr {
  explicit Neg(ExprP x) : a(std::move(x)) { numeric = true; }
  double num(Frame& f) const override { return -a->num(f); }
  Value eval(Frame& f) const override { return Value(num(f)); }
  bool test(Frame& f) const override { return num(f), true; }
  ExprP a;
};

int compareTexts(const Value& x, const Value& y) { return x.asText().compare(y.asText()); }

// a < b, a > b, a >= b (and a <= b when the forms allow it). Numbers with
// numbers, texts with texts (byte order); anything else raises.
enum class Cmp { Lt, Gt, Ge, Le };
template <Cmp C>
struct Compare final : Expr {
  Compare(ExprP x, ExprP y) : a(std::move(x)), b(std::move(y)) {}
  // Each operator is written out instead of being derived by negating another, because with a NaN
  // on either side all four must be false: not (x < y) would wrongly make x >= y true.
  static bool numbers(double x, double y) {
    switch (C) {
      case Cmp::Lt: return x < y;
      case Cmp::Gt: return x > y;
      case Cmp::Ge: return x >= y;
      case Cmp::Le: return x <= y;
    }
    return false;
  }
  // The slower path for operands of any kind. Texts are not converted here as they are in
  // arithmetic, so comparing 1 with "2" raises.
  static bool generic(const Value& x, const Value& y) {
    if (x.isNumber() && y.isNumber()) return numbers(x.asNumber(), y.asNumber());
    if (x.isText() && y.isText()) {
      int c = compareTexts(x, y);
      switch (C) {
        case Cmp::Lt: return c < 0;
        case Cmp::Gt: return c > 0;
        case Cmp::Ge: return c >= 0;
        case Cmp::Le: return c <= 0;
      }
    }
    // Lua turns a > b into b < a, a >= b into b <= a; its message follows.
    if (C == Cmp::Gt || C == Cmp::Ge) raiseCompare(y, x);
    raiseCompare(x, y);
  }
  bool test(Frame& f) const override {
    Value ta;
    const Value& x = a->ref(f, ta);
    if (x.isNumber()) {
      // The number is copied out before b runs, because x may no longer be valid after that.
      double xv = x.asNumber();
      if (b->numeric) return numbers(xv, b->num(f));
      Value tb;
      const Value& y = b->ref(f, tb);
      if (y.isNumber()) return numbers(xv, y.asNumber());
      // y is not a number at this point, so this call serves to raise the error with the right
      // wording and order.
      return generic(Value(xv), y);
    }
    // The left value must survive the evaluation of b. If it was built in ta it is moved, which
    // leaves x unusable; if it belongs to a variable or table it is copied, so that the owner
    // keeps it.
    Value xc = (&x == &ta) ? std::move(ta) : x;
    Value tb;
    return generic(xc, b->ref(f, tb));
  }
  Value eval(Frame& f) const override { return Value(test(f)); }
  ExprP a, b;
};

template <bool Equal>
struct Equality final : Expr {
  Equality(ExprP x, ExprP y) : a(std::move(x)), b(std::move(y)) {}
  bool test(Frame& f) const override {
    Value x = a->eval(f);
    Value t;
    // For ~= Equal is false, so equal operands give true == false, which is false, and different
    // ones give true.
    return (x == b->ref(f, t)) == Equal;
  }
  Value eval(Frame& f) const override { return Value(test(f)); }
  ExprP a, b;
};

struct And final : Expr {
  And(ExprP x, ExprP y) : a(std::move(x)), b(std::move(y)) {}
  Value eval(Frame& f) const override {
    Value x = a->eval(f);
    // The result is an operand, not a boolean: nil and 5 gives nil, 1 and 5 gives 5. The right
    // side does not run when the left decides.
    if (!x.truthy()) return x;
    return b->eval(f);
  }
  // In a condition just the truth matters, so both sides are tested without building or copying
  // their values.
  bool test(Frame& f) const override { return a->test(f) && b->test(f); }
  ExprP a, b;
};

struct Or final : Expr {
  Or(ExprP x, ExprP y) : a(std::move(x)), b(std::move(y)) {}
  Value eval(Frame& f) const override {
    Value x = a->eval(f);
    // The left value itself is the result when it counts as true, which makes x or 5 a default for
    // x. A left value of false is replaced too, not just nil.
    if (x.truthy()) return x;
    return b->eval(f);
  }
  bool test(Frame& f) const override { return a->test(f) || b->test(f); }
  ExprP a, b;
};

struct Not final : Expr {
  explicit Not(ExprP x) : a(std::move(x)) {}
  bool test(Frame& f) const override { return !a->test(f); }
  Value eval(Frame& f) const override { return Value(!a->test(f)); }
  ExprP a;
};

struct Concat final : Expr {
  Value eval(Frame& f) const override {
    // All operands of a .. b .. c go into one buffer, so no intermediate texts are made. Each is
    // appended before the next is evaluated, as v is valid only until then; an operand that can
    // not be joined raises before the later ones run.
    std::string s;
    for (const auto& p : parts) {
      Value t;
      const Value& v = p->ref(f, t);
      if (v.isText()) {
        s += v.asText();
      } else if (v.isNumber()) {
        core::appendNumber(s, v.asNumber());
      } else {
        raiseOn("concatenate", v, p->what);
      }
    }
    return Value(std::string_view(s));
  }
  std::vector<ExprP> parts;
};

struct TableCtor final : Expr {
  struct Entry {
    Value key;  // positional: the position; keyed: the constant key
    ExprP keyExpr;  // keyed with a computed key (forms::kCodeExpressionKeys)
    ExprP value;
  };
  Value eval(Frame& f) const override {
    // A new table at each evaluation, so a function that returns a constructor hands every caller
    // a table of its own. The constant keys in entries are built once and reused.
    core::Ref<core::Table> t = core::Table::make();
    if (positional) t->reserveArray(positional);
    for (const Entry& e : entries) {
      if (e.keyExpr) {
        // The key runs before the value, in the order they are written.
        Value k = e.keyExpr->eval(f);
        t->set(k, e.value->eval(f));
      } else {
        t->set(e.key, e.value->eval(f));
      }
    }
    return Value(t);
  }
  std::vector<Entry> entries;
  std::size_t positional = 0;
};

struct MakeClosure final : Expr {
  explicit MakeClosure(std::shared_ptr<const Proto> p) : proto(std::move(p)) {}
  Value eval(Frame& f) const override {
    std::vector<CellRef> ups;
    // Copies references to cells, not the values in them, in the order of proto->captures. A
    // variable from two levels up comes from this closure's own upvals: the function in between
    // has to capture it as well in order to pass it on.
    ups.reserve(proto->captures.size());
    for (const CaptureSrc& c : proto->captures)
      ups.push_back(c.fromCell ? f.cells[c.index] : f.closure->upvals[static_cast<std::size_t>(c.index)]);
    return Value(core::Ref<core::Callable>(new Closure(proto, std::move(ups))));
  }
  std::shared_ptr<const Proto> proto;
};

// ---- Statement nodes -------------------------------------------------------

struct Block final : Stmt {
  bool exec(Frame& f) const override {
    for (const StmtP& s : stmts)
      if (s->exec(f)) return true;
    return false;
  }
  std::vector<StmtP> stmts;
};

struct SetSlot final : Stmt {
  SetSlot(int i, ExprP e) : i(i), e(std::move(e)) {}
  bool exec(Frame& f) const override {
    // A numeric expression is stored through num(), which takes its result as a plain double and
    // builds the Value in one place.
    if (e->numeric) {
      f.slots[i] = Value(e->num(f));
    } else {
      f.slots[i] = e->eval(f);
    }
    return false;
  }
  int i;
  ExprP e;
};

// local x = e for a captured x: a new cell each time it runs.
struct NewCell final : Stmt {
  NewCell(int i, ExprP e) : i(i), e(std::move(e)) {}
  bool exec(Frame& f) const override {
    // The new cell replaces the frame's reference only, so closures made in an earlier pass of a
    // loop keep the cell they captured.
    f.cells[i] = core::make<Cell>(e->eval(f));
    return false;
  }
  int i;
  ExprP e;
};

struct SetCell final : Stmt {
  SetCell(int i, ExprP e) : i(i), e(std::move(e)) {}
  bool exec(Frame& f) const override {
    Value v = e->eval(f);
    // Writes into the existing cell, unlike NewCell, so that closures which captured the variable
    // see the new value.
    f.cells[i]->v = std::move(v);
    return false;
  }
  int i;
  ExprP e;
};

struct SetUpval final : Stmt {
  SetUpval(int i, ExprP e) : i(static_cast<std::size_t>(i)), e(std::move(e)) {}
  bool exec(Frame& f) const override {
    Value v = e->eval(f);
    f.closure->upvals[i]->v = std::move(v);
    return false;
  }
  std::size_t i;
  ExprP e;
};

// Shared end of t.x = v and t[k] = v. Tables take any key they are given, host objects need a
// text, and anything else raises with a description of the object that was indexed.
void store(const Value& o, const Value& k, Value v, const std::string& what) {
  if (o.isTable()) {
    o.asTable().set(k, std::move(v));
    return;
  }
  if (o.isHost()) {
    if (!k.isText())
      core::raise(core::strprintf("attempt to index a userdata value%s with a %s key", describe(what).c_str(),
                                  k.kindName()));
    o.asHost().setMember(k.asText(), v);
    return;
  }
  raiseOn("index", o, what);
}

struct SetField final : Stmt {
  SetField(ExprP o, std::string name, ExprP e) : obj(std::move(o)), key(name), e(std::move(e)) {}
  bool exec(Frame& f) const override {
    // The object is held by value while the right side runs, so it stays alive whatever that code
    // does. Its kind is checked afterwards in store, so with a nil object the right side's effects
    // have already happened.
    Value o = obj->eval(f);
    store(o, key, e->eval(f), obj->what);
    return false;
  }
  ExprP obj;
  Value key;
  ExprP e;
};

struct SetIndex final : Stmt {
  SetIndex(ExprP o, ExprP k, ExprP e) : obj(std::move(o)), key(std::move(k)), e(std::move(e)) {}
  bool exec(Frame& f) const override {
    Value o = obj->eval(f);
    Value k = key->eval(f);
    store(o, k, e->eval(f), obj->what);
    return false;
  }
  ExprP obj, key, e;
};

struct ExprStmt final : Stmt {
  explicit ExprStmt(ExprP e) : e(std::move(e)) {}
  bool exec(Frame& f) const override {
    // Run for its effects; the result is dropped.
    e->eval(f);
    return false;
  }
  ExprP e;
};

struct If final : Stmt {
  bool exec(Frame& f) const override {
    // conds and blocks run in parallel, one condition per block. The first condition that holds
    // decides, and the ones after it are not evaluated. The answer of the chosen block is passed
    // up so that a return inside it ends the function.
    for (std::size_t i = 0; i < conds.size(); ++i)
      if (conds[i]->test(f)) return blocks[i]->exec(f);
    return otherwise ? otherwise->exec(f) : false;
  }
  std::vector<ExprP> conds;
  std::vector<StmtP> blocks;
  StmtP otherwise;
};

struct Return final : Stmt {
  explicit Return(ExprP e) : e(std::move(e)) {}
  bool exec(Frame& f) const override {
    f.ret = e->eval(f);
    // True travels up through the enclosing Block, If and ForPairs nodes to Closure::call, which
    // then takes the value from the frame.
    return true;
  }
  ExprP e;
};

// Where a loop variable lives.
struct Binding {
  enum Kind { None, Slot, NewCellEach } kind = None;
  int index = -1;
  // With None the value is dropped, which serves a loop that has no variable for it. With
  // NewCellEach every pass gets its own cell, so closures made in different passes keep different
  // values.
  void bind(Frame& f, Value v) const {
    if (kind == Slot) {
      f.slots[index] = std::move(v);
    } else if (kind == NewCellEach) {
      f.cells[index] = core::make<Cell>(std::move(v));
    }
  }
};

// for k, v in pairs(t): the entries present when the loop starts, in the
// table's fixed order, with their current values (removed ones skipped).
struct ForPairs final : Stmt {
  bool exec(Frame& f) const override {
    Value tv = table->eval(f);
    if (!tv.isTable())
      core::raise(core::strprintf("bad argument #1 to 'for iterator' (table expected, got %s)", tv.kindName()));
    // A reference of its own keeps the table alive if the body reassigns the variable it came
    // from.
    core::Ref<core::Table> t = tv.tableRef();
    // The keys are collected first because the body may add or remove entries, which must not
    // disturb the walk. Entries added by the body are therefore not visited.
    std::vector<Value> keys;
    keys.reserve(t->size());
    std::size_t cursor = 0;
    Value k, v;
    while (t->next(cursor, k, v)) keys.push_back(k);
    for (const Value& key : keys) {
      // Read again at its turn, so a change made by an earlier pass is seen, and an entry set to
      // nil in the meantime is skipped.
      Value cur = t->get(key);
      if (cur.isNil()) continue;
      kb.bind(f, key);
      vb.bind(f, std::move(cur));
      if (body->exec(f)) return true;
    }
    return false;
  }
  ExprP table;
  Binding kb, vb;
  StmtP body;
};

// ---- Code generation -------------------------------------------------------

class Gen {
 public:
  std::shared_ptr<Proto> function(const FuncAst& fa) {
    auto p = std::make_shared<Proto>();
    // Indices must be final before the body is generated, because nodes copy them and nested
    // functions read them for their captures. With parameters a and b, where only b is assigned,
    // and a captured local c, a gets -1 (read from the arguments), b gets slot 0 and c gets cell
    // 0, so nslots and ncells are both 1.
    for (const auto& v : fa.vars) {
      if (v->captured) {
        v->index = p->ncells++;
      } else if (v->isParam && !v->assigned) {
        v->index = -1;
      } else {
        v->index = p->nslots++;
      }
    }
    for (const VarInfo* v : fa.params)
      if (v->index >= 0) p->inits.push_back({v->paramIndex, v->captured, v->index});
    for (const Capture& c : fa.captures) {
      // c.var belongs to the parent, whose own pass has already numbered it, and being captured it
      // holds a cell index. Otherwise the index refers to the parent's list of captures.
      if (c.fromParentLocal) {
        p->captures.push_back({true, c.var->index});
      } else {
        p->captures.push_back({false, c.parentIndex});
      }
    }
    StmtP body = block(*fa.body);
    // block() returns the statement itself when there is just one, so the node is a Return and the
    // cast holds. If block() ever wrapped single statements, this cast would have to change with
    // it. Moving body afterwards does not move the node, so retExpr stays valid.
    if (fa.body->kids.size() == 1 && fa.body->kids[0]->kind == A::Return)
      p->retExpr = static_cast<const Return*>(body.get())->e.get();
    p->body = std::move(body);
    return p;
  }

 private:
  static std::string quoted(const char* kind, const std::string& name) { return std::string(kind) + " '" + name + "'"; }

  // Picks the node by where function() placed the variable. Captured is tested first, because a
  // captured variable's index counts cells, not slots.
  ExprP local(const VarInfo& v) {
    ExprP e;
    if (v.captured) {
      e = std::make_unique<CellVar>(v.index);
    } else if (v.index < 0) {
      e = std::make_unique<ParamArg>(v.paramIndex);
    } else {
      e = std::make_unique<SlotVar>(v.index);
    }
    e->what = quoted("local", v.name);
    return e;
  }

  template <class Op>
  static ExprP arith(ExprP x, ExprP y) {
    // Chosen by the node's type, so only a literal number on the right takes this form; an
    // expression made of constants does not.
    if (auto* k = dynamic_cast<NumConst*>(y.get())) return std::make_unique<ArithK<Op>>(std::move(x), k->d);
    return std::make_unique<Arith<Op>>(std::move(x), std::move(y));
  }

  // obj.name, joining a chain of fields into one node.
  static ExprP field(ExprP obj, const std::string& name) {
    // For a.b.c the inner a.b has already become a Field node, so c is added to it and the same
    // node is returned, instead of nesting one lookup in another.
    if (auto* chain = dynamic_cast<Field*>(obj.get())) {
      chain->add(name);
      return obj;
    }
    auto e = std::make_unique<Field>(std::move(obj));
    e->add(name);
    return e;
  }

  // Generates the children from position from on; Call and Method pass 1 because kids[0] is the
  // callee or the object.
  std::vector<ExprP> exprs(const Ast& a, std::size_t from) {
    std::vector<ExprP> out;
    for (std::size_t i = from; i < a.kids.size(); ++i) out.push_back(expr(*a.kids[i]));
    return out;
  }

  ExprP expr(const Ast& a) {
    switch (a.kind) {
      case A::Nil: return std::make_unique<Const>(kNil);
      case A::True: return std::make_unique<Const>(Value(true));
      case A::False: return std::make_unique<Const>(Value(false));
      case A::Number: return std::make_unique<NumConst>(a.number);
      case A::String: return std::make_unique<Const>(Value(std::string_view(a.text)));
      case A::Local: return local(*a.var);
      case A::Upval: {
        auto e = std::make_unique<UpvalVar>(a.index);
        e->what = quoted("upvalue", a.var->name);
        return e;
      }
      case A::Host: {
        auto e = std::make_unique<HostVar>(a.index);
        e->what = quoted("global", a.text);
        return e;
      }
      case A::Field: return field(expr(*a.kids[0]), a.text);
      case A::Index: {
        const Ast& k = *a.kids[1];
        // t["x"] becomes the same node as t.x and can join a chain; other keys, constant numbers
        // included, go through Index.
        if (k.kind == A::String) return field(expr(*a.kids[0]), k.text);
        auto e = std::make_unique<Index>(expr(*a.kids[0]), expr(k));
        // The key is not known until run time, so errors about the result can not name it.
        e->what = "field '?'";
        return e;
      }
      case A::Call: {
        auto e = std::make_unique<Call>();
        e->callee = expr(*a.kids[0]);
        e->args = exprs(a, 1);
        return e;
      }
      case A::Method: {
        auto e = std::make_unique<Method>(expr(*a.kids[0]), a.text);
        e->args = exprs(a, 1);
        return e;
      }
      case A::MathFloor: return std::make_unique<MathFloor>(expr(*a.kids[0]));
      case A::MathMax: {
        auto e = std::make_unique<MathMax>();
        e->args = exprs(a, 0);
        return e;
      }
      case A::Type: return std::make_unique<TypeOf>(expr(*a.kids[0]));
      case A::Print: {
        auto e = std::make_unique<Print>();
        e->args = exprs(a, 0);
        return e;
      }
      case A::Require: return std::make_unique<Require>(expr(*a.kids[0]));
      case A::Binary: {
        ExprP x = expr(*a.kids[0]);
        ExprP y = expr(*a.kids[1]);
        switch (a.op) {
          case T::Plus: return arith<AddOp>(std::move(x), std::move(y));
          case T::Minus: return arith<SubOp>(std::move(x), std::move(y));
          case T::Star: return arith<MulOp>(std::move(x), std::move(y));
          case T::Slash: return arith<DivOp>(std::move(x), std::move(y));
          case T::Lt: return std::make_unique<Compare<Cmp::Lt>>(std::move(x), std::move(y));
          case T::Gt: return std::make_unique<Compare<Cmp::Gt>>(std::move(x), std::move(y));
          case T::Ge: return std::make_unique<Compare<Cmp::Ge>>(std::move(x), std::move(y));
          case T::Le: return std::make_unique<Compare<Cmp::Le>>(std::move(x), std::move(y));
          case T::Eq: return std::make_unique<Equality<true>>(std::move(x), std::move(y));
          case T::Ne: return std::make_unique<Equality<false>>(std::move(x), std::move(y));
          default: break;
        }
        throw SyntaxError("internal: unknown operator");
      }
      case A::And: return std::make_unique<And>(expr(*a.kids[0]), expr(*a.kids[1]));
      case A::Or: return std::make_unique<Or>(expr(*a.kids[0]), expr(*a.kids[1]));
      case A::Not: return std::make_unique<Not>(expr(*a.kids[0]));
      case A::Neg: return std::make_unique<Neg>(expr(*a.kids[0]));
      case A::Concat: {
        auto e = std::make_unique<Concat>();
        e->parts = exprs(a, 0);
        return e;
      }
      case A::Table: {
        auto e = std::make_unique<TableCtor>();
        double pos = 0;
        for (const auto& entry : a.kids) {
          TableCtor::Entry te;
          if (entry->keyed) {
            const Ast& k = *entry->kids[0];
            if (k.kind == A::String) {
              te.key = Value(core::Text::intern(k.text));
            } else if (k.kind == A::Number) {
              te.key = Value(k.number);
            } else {
              te.keyExpr = expr(k);
            }
            te.value = expr(*entry->kids[1]);
          } else {
            // Counts positional entries alone: { 10, x = 1, 20 } gets the keys 1, "x" and 2, and
            // positional ends at 2.
            te.key = Value(++pos);
            te.value = expr(*entry->kids[0]);
            ++e->positional;
          }
          e->entries.push_back(std::move(te));
        }
        return e;
      }
      // The nested function is compiled here, once, along with the outer one; running the node
      // only makes a closure over the finished Proto.
      case A::Function: return std::make_unique<MakeClosure>(function(*a.func));
      default: break;
    }
    throw SyntaxError("internal: not an expression");
  }

  // A block of one statement runs as that statement (slots are never
  // reused, so scopes leave nothing to do at run time).
  StmtP block(const Ast& a) {
    if (a.kids.size() == 1) return stmt(*a.kids[0]);
    auto b = std::make_unique<Block>();
    for (const auto& s : a.kids) b->stmts.push_back(stmt(*s));
    return b;
  }

  Binding binding(const VarInfo* v) {
    Binding b;
    if (!v) return b;
    // A captured loop variable has a cell index and any other a slot index, so kind and index must
    // be chosen by the same flag that function() used.
    b.kind = v->captured ? Binding::NewCellEach : Binding::Slot;
    b.index = v->index;
    return b;
  }

  StmtP stmt(const Ast& a) {
    switch (a.kind) {
      case A::LocalDecl: {
        ExprP e = expr(*a.kids[0]);
        // A declaration makes a new cell, while an assignment below writes to the cell already
        // there; using one for the other would either share a variable between loop passes or cut
        // closures off from later changes.
        if (a.var->captured) return std::make_unique<NewCell>(a.var->index, std::move(e));
        return std::make_unique<SetSlot>(a.var->index, std::move(e));
      }
      case A::Assign: {
        const Ast& t = *a.kids[0];
        ExprP e = expr(*a.kids[1]);
        switch (t.kind) {
          case A::Local:
            if (t.var->captured) return std::make_unique<SetCell>(t.var->index, std::move(e));
            // The index is never -1 as long as the parser marks each target as assigned, since
            // function() leaves only unassigned parameters without a slot.
            return std::make_unique<SetSlot>(t.var->index, std::move(e));
          case A::Upval: return std::make_unique<SetUpval>(t.index, std::move(e));
          case A::Field: return std::make_unique<SetField>(expr(*t.kids[0]), t.text, std::move(e));
          case A::Index:
            if (t.kids[1]->kind == A::String)
              return std::make_unique<SetField>(expr(*t.kids[0]), t.kids[1]->text, std::move(e));
            return std::make_unique<SetIndex>(expr(*t.kids[0]), expr(*t.kids[1]), std::move(e));
          default: break;
        }
        throw SyntaxError("internal: bad assignment target");
      }
      case A::CallStmt: return std::make_unique<ExprStmt>(expr(*a.kids[0]));
      case A::If: {
        auto s = std::make_unique<If>();
        std::size_t i = 0;
        // Takes the children two at a time. Five children give two condition and block pairs, i
        // stops at 4 and the fifth is the else block; with four, i also stops at 4 and there is
        // none.
        for (; i + 1 < a.kids.size(); i += 2) {
          s->conds.push_back(expr(*a.kids[i]));
          s->blocks.push_back(block(*a.kids[i + 1]));
        }
        if (i < a.kids.size()) s->otherwise = block(*a.kids[i]);
        return s;
      }
      case A::Return: return std::make_unique<Return>(expr(*a.kids[0]));
      case A::ForPairs: {
        auto s = std::make_unique<ForPairs>();
        s->table = expr(*a.kids[0]);
        s->kb = binding(a.var);
        s->vb = binding(a.var2);
        s->body = block(*a.kids[1]);
        return s;
      }
      case A::Block: return block(a);
      default: break;
    }
    throw SyntaxError("internal: not a statement");
  }
};

}  // namespace

core::Ref<core::Callable> buildCallable(const std::shared_ptr<FuncAst>& f) {
  Gen g;
  std::shared_ptr<const Proto> p = g.function(*f);
  // A top-level function has no enclosing function to capture from, so its upvals are empty.
  return core::Ref<core::Callable>(new Closure(std::move(p), {}));
}

int hostNameIndex(std::string_view name) {
  for (int i = 0; i < kHostCount; ++i)
    if (name == kHostNames[i]) return i;
  return -1;
}

// These names have no entry in kHostNames or gHostValues, which is why they can not be given a
// value through defineHostName.
Builtin builtinOf(std::string_view name) {
  if (name == "math") return Builtin::Math;
  if (name == "pairs") return Builtin::Pairs;
  if (name == "type") return Builtin::Type;
  if (name == "print") return Builtin::Print;
  if (name == "require") return Builtin::Require;
  return Builtin::None;
}

}  // namespace script::detail

namespace script {

bool isHostName(std::string_view name) {
  return detail::hostNameIndex(name) >= 0 || detail::builtinOf(name) != detail::Builtin::None;
}

// Raises for a name outside the fixed list, with a separate message for the built-in ones.
// Defining a name again replaces its value, also for functions compiled earlier, because they read
// it by index when they run.
void defineHostName(std::string_view name, core::Value value) {
  int i = detail::hostNameIndex(name);
  if (i < 0) {
    if (detail::builtinOf(name) != detail::Builtin::None)
      core::raise("host name '" + std::string(name) + "' is built in and can not be defined");
    core::raise("'" + std::string(name) + "' is not a host name");
  }
  detail::gHostValues[i] = std::move(value);
}

core::Value hostName(std::string_view name) {
  int i = detail::hostNameIndex(name);
  // Nil stands for an unknown name, a built-in one and a listed one not yet defined alike; use
  // isHostName to tell whether a name exists.
  return i < 0 ? core::Value() : detail::gHostValues[i];
}

// Accepts the listed paths only, and a second definition replaces the first. Require reads the
// entry each time it runs, so the module may be defined after the code that needs it was compiled.
void defineModule(std::string_view path, core::Value module) {
  int i = detail::moduleIndex(path);
  if (i < 0) core::raise("'" + std::string(path) + "' is not a module that data may require");
  detail::gModules[i] = std::move(module);
}

}  // namespace script
