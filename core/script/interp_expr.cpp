// Evaluation of the interpreter's expression nodes: how each kind of
// expression gives its value, its number and its truth in a frame.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "core/log.hpp"
#include "core/script/interp_expr.hpp"
#include "core/table.hpp"

namespace script::detail::interp {
namespace {

// Small argument arrays on the stack.
class ArgBuf {
 public:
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

// A number argument of a math function.
double numberArg(const Expr& e, Frame& f, int n, const char* fn) {
  if (e.numeric) return e.num(f);
  Value t;
  return argNumber(e.ref(f, t), n, fn);
}

const Value& kindText(core::Kind k) {
  static const Value texts[] = {Value("nil"),   Value("boolean"),  Value("number"),  Value("string"),
                                Value("table"), Value("function"), Value("userdata")};
  return texts[static_cast<int>(k)];
}

int compareTexts(const Value& x, const Value& y) { return x.asText().compare(y.asText()); }

}  // namespace

// ---- Constants and variables -----------------------------------------------

Value Const::eval(Frame&) const { return c; }
const Value& Const::ref(Frame&, Value&) const { return c; }
bool Const::test(Frame&) const { return c.truthy(); }

Value NumConst::eval(Frame&) const { return Value(d); }
double NumConst::num(Frame&) const { return d; }
bool NumConst::test(Frame&) const { return true; }

const Value& ParamArg::ref(Frame& f, Value&) const { return i < f.args.size() ? f.args[i] : kNil; }
double ParamArg::num(Frame& f) const {
  const Value& v = i < f.args.size() ? f.args[i] : kNil;
  return v.isNumber() ? v.asNumber() : arithOperand(v, what);
}
bool ParamArg::test(Frame& f) const { return i < f.args.size() && f.args[i].truthy(); }

const Value& SlotVar::ref(Frame& f, Value&) const { return f.slots[i]; }
double SlotVar::num(Frame& f) const {
  const Value& v = f.slots[i];
  return v.isNumber() ? v.asNumber() : arithOperand(v, what);
}
bool SlotVar::test(Frame& f) const { return f.slots[i].truthy(); }

const Value& CellVar::ref(Frame& f, Value&) const { return f.cells[i]->v; }

const Value& UpvalVar::ref(Frame& f, Value&) const { return f.closure->upvals[i]->v; }

const Value& HostVar::ref(Frame&, Value&) const { return gHostValues[i]; }

// ---- Fields, indexes and calls ---------------------------------------------

void Field::add(const std::string& name) {
  Step s;
  s.key = Value(core::Text::intern(name));
  s.name = name;
  s.what = "field '" + name + "'";
  path.push_back(std::move(s));
  what = path.back().what;
}

const Value& Field::ref(Frame& f, Value& tmp) const {
  const Value* cur = &obj->ref(f, tmp);
  const std::string* whatCur = &obj->what;
  for (const Step& s : path) {
    const Value& o = *cur;
    if (o.isTable()) {
      const Value* p = o.asTable().find(s.key);
      if (!p) {
        cur = &kNil;
      } else if (cur != &tmp) {
        cur = p;  // the table lives on elsewhere
      } else {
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

Value Field::eval(Frame& f) const {
  Value t;
  const Value& r = ref(f, t);
  if (&r == &t) return t;
  return r;
}

double Field::num(Frame& f) const {
  Value t;
  const Value& v = ref(f, t);
  return v.isNumber() ? v.asNumber() : arithOperand(v, what);
}

const Value& Index::ref(Frame& f, Value& tmp) const {
  Value o = obj->eval(f);
  Value k = key->eval(f);
  if (o.isTable()) {
    const Value* p = o.asTable().find(k);
    if (!p) return kNil;
    tmp = *p;  // o is a local copy
    return tmp;
  }
  if (o.isHost()) {
    if (!k.isText())
      core::raise(core::strprintf("attempt to index a userdata value%s with a %s key", describe(obj->what).c_str(),
                                  k.kindName()));
    tmp = o.asHost().member(k.asText());
    return tmp;
  }
  raiseOn("index", o, obj->what);
}

Value Call::eval(Frame& f) const {
  Value fn = callee->eval(f);
  if (!fn.isCallable()) raiseOn("call", fn, callee->what);
  ArgBuf argv(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) argv[i] = args[i]->eval(f);
  return fn.asCallable().call(argv.args());
}

Value Method::eval(Frame& f) const {
  Value o = obj->eval(f);
  if (o.isHost()) {
    ArgBuf argv(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) argv[i] = args[i]->eval(f);
    return o.asHost().call(name, argv.args());
  }
  if (o.isTable()) {
    Value fn = o.asTable().get(key);
    if (!fn.isCallable()) raiseOn("call", fn, "method '" + name + "'");
    ArgBuf argv(args.size() + 1);
    argv[0] = o;
    for (std::size_t i = 0; i < args.size(); ++i) argv[i + 1] = args[i]->eval(f);
    return fn.asCallable().call(argv.args());
  }
  raiseOn("index", o, obj->what);
}

// ---- Built-ins --------------------------------------------------------------

double MathFloor::num(Frame& f) const { return std::floor(numberArg(*a, f, 1, "floor")); }
Value MathFloor::eval(Frame& f) const { return Value(num(f)); }
bool MathFloor::test(Frame& f) const { return num(f), true; }

double MathMax::num(Frame& f) const {
  double m = numberArg(*args[0], f, 1, "max");
  for (std::size_t i = 1; i < args.size(); ++i) {
    double x = numberArg(*args[i], f, static_cast<int>(i + 1), "max");
    if (m < x) m = x;
  }
  return m;
}
Value MathMax::eval(Frame& f) const { return Value(num(f)); }
bool MathMax::test(Frame& f) const { return num(f), true; }

const Value& TypeOf::ref(Frame& f, Value& tmp) const {
  const Value& v = a->ref(f, tmp);
  return kindText(v.kind());
}

Value Print::eval(Frame& f) const {
  std::string line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) line.push_back('\t');
    Value t;
    line += core::toDisplayText(args[i]->ref(f, t));
  }
  core::logLine(core::LogLevel::Info, line);
  return Value();
}

Value Require::eval(Frame& f) const {
  Value p = a->eval(f);
  if (!p.isText()) core::raiseBadArgument(1, "require", "string", p.kindName());
  int i = moduleIndex(p.asText());
  if (i < 0) core::raise("module '" + std::string(p.asText()) + "' not found");
  return gModules[i];
}

// ---- Arithmetic and comparison ----------------------------------------------

template <class Op>
double Arith<Op>::num(Frame& f) const {
  double x = a->num(f);
  return Op::apply(x, b->num(f));
}
template <class Op>
Value Arith<Op>::eval(Frame& f) const {
  return Value(num(f));
}
template <class Op>
bool Arith<Op>::test(Frame& f) const {
  return num(f), true;
}

template <class Op>
double ArithK<Op>::num(Frame& f) const {
  return Op::apply(a->num(f), k);
}
template <class Op>
Value ArithK<Op>::eval(Frame& f) const {
  return Value(num(f));
}
template <class Op>
bool ArithK<Op>::test(Frame& f) const {
  return num(f), true;
}

double Neg::num(Frame& f) const { return -a->num(f); }
Value Neg::eval(Frame& f) const { return Value(num(f)); }
bool Neg::test(Frame& f) const { return num(f), true; }

namespace {

template <Cmp C>
bool compareNumbers(double x, double y) {
  switch (C) {
    case Cmp::Lt: return x < y;
    case Cmp::Gt: return x > y;
    case Cmp::Ge: return x >= y;
    case Cmp::Le: return x <= y;
  }
  return false;
}

template <Cmp C>
bool compareValues(const Value& x, const Value& y) {
  if (x.isNumber() && y.isNumber()) return compareNumbers<C>(x.asNumber(), y.asNumber());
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

}  // namespace

template <Cmp C>
bool Compare<C>::test(Frame& f) const {
  Value ta;
  const Value& x = a->ref(f, ta);
  if (x.isNumber()) {
    double xv = x.asNumber();
    if (b->numeric) return compareNumbers<C>(xv, b->num(f));
    Value tb;
    const Value& y = b->ref(f, tb);
    if (y.isNumber()) return compareNumbers<C>(xv, y.asNumber());
    return compareValues<C>(Value(xv), y);
  }
  Value xc = (&x == &ta) ? std::move(ta) : x;
  Value tb;
  return compareValues<C>(xc, b->ref(f, tb));
}
template <Cmp C>
Value Compare<C>::eval(Frame& f) const {
  return Value(test(f));
}

template <bool Equal>
bool Equality<Equal>::test(Frame& f) const {
  Value x = a->eval(f);
  Value t;
  return (x == b->ref(f, t)) == Equal;
}
template <bool Equal>
Value Equality<Equal>::eval(Frame& f) const {
  return Value(test(f));
}

template struct Arith<AddOp>;
template struct Arith<SubOp>;
template struct Arith<MulOp>;
template struct Arith<DivOp>;
template struct ArithK<AddOp>;
template struct ArithK<SubOp>;
template struct ArithK<MulOp>;
template struct ArithK<DivOp>;
template struct Compare<Cmp::Lt>;
template struct Compare<Cmp::Gt>;
template struct Compare<Cmp::Ge>;
template struct Compare<Cmp::Le>;
template struct Equality<true>;
template struct Equality<false>;

// ---- Logic, texts, tables and closures --------------------------------------

Value And::eval(Frame& f) const {
  Value x = a->eval(f);
  if (!x.truthy()) return x;
  return b->eval(f);
}
bool And::test(Frame& f) const { return a->test(f) && b->test(f); }

Value Or::eval(Frame& f) const {
  Value x = a->eval(f);
  if (x.truthy()) return x;
  return b->eval(f);
}
bool Or::test(Frame& f) const { return a->test(f) || b->test(f); }

bool Not::test(Frame& f) const { return !a->test(f); }
Value Not::eval(Frame& f) const { return Value(!a->test(f)); }

Value Concat::eval(Frame& f) const {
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

Value TableCtor::eval(Frame& f) const {
  core::Ref<core::Table> t = core::Table::make(positional);
  for (const Entry& e : entries) {
    if (e.keyExpr) {
      Value k = e.keyExpr->eval(f);
      t->set(k, e.value->eval(f));
    } else {
      t->set(e.key, e.value->eval(f));
    }
  }
  return Value(t);
}

Value MakeClosure::eval(Frame& f) const {
  std::vector<CellRef> ups;
  ups.reserve(proto->captures.size());
  for (const CaptureSrc& c : proto->captures)
    ups.push_back(c.fromCell ? f.cells[c.index] : f.closure->upvals[static_cast<std::size_t>(c.index)]);
  return Value(core::Ref<core::Callable>(new Closure(proto, std::move(ups))));
}

}  // namespace script::detail::interp
