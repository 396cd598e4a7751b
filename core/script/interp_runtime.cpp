// The interpreter's run time: the host names and modules scripts may
// read, the error texts nodes raise, and the call of a compiled function
// (its guards against runaway recursion and its slots on the C++ stack).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "core/format.hpp"
#include "core/script/ast.hpp"
#include "core/script/forms.hpp"
#include "core/script/interp_runtime.hpp"
#include "core/script/script.hpp"

namespace script::detail {
namespace {

// Names registered by the host (registerHostName, registerModulePath), in
// slot order; built-ins are separate.
std::vector<std::string>& hostNames() {
  static std::vector<std::string> names;
  return names;
}

std::vector<std::string>& modulePaths() {
  static std::vector<std::string> paths;
  return paths;
}

int indexIn(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

namespace interp {

Value gHostValues[kMaxHostNames];
Value gModules[kMaxModulePaths];

int moduleIndex(std::string_view path) { return indexIn(modulePaths(), path); }

std::string describe(const std::string& what) { return what.empty() ? std::string() : " (" + what + ")"; }

[[noreturn]] void raiseOn(const char* action, const Value& v, const std::string& what) {
  core::raise(core::strprintf("attempt to %s a %s value%s", action, v.kindName(), describe(what).c_str()));
}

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

double argNumber(const Value& v, int n, const char* fn) {
  if (v.isNumber()) return v.asNumber();
  double d;
  if (v.isText() && textToNumber(v.asText(), d)) return d;
  core::raiseBadArgument(static_cast<std::size_t>(n), fn, "number", v.kindName());
}

namespace {

// Slots of a call on the C++ stack (on the heap beyond N).
template <class V, int N>
class Storage {
 public:
  explicit Storage(int n)
      : p_(n <= N ? reinterpret_cast<V*>(inline_)
                  : static_cast<V*>(::operator new(sizeof(V) * static_cast<std::size_t>(n)))),
        n_(n) {
    for (int i = 0; i < n; ++i) new (p_ + i) V();
  }
  ~Storage() {
    for (int i = 0; i < n_; ++i) p_[i].~V();
    if (n_ > N) ::operator delete(p_);
  }
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;
  V* data() { return p_; }

 private:
  alignas(V) unsigned char inline_[N * sizeof(V)];
  V* p_;
  int n_;
};

thread_local int tCallDepth = 0;
thread_local std::uintptr_t tStackBase = 0;  // at the outermost script call

}  // namespace

Value Closure::call(core::Args args) {
  // Two guards: the number of script calls in progress, and the C++ stack
  // they use (a tree-walking call nests C++ frames as deep as its
  // expressions, and frames are larger in debug and sanitizer builds).
  const char probe = 0;
  const auto here = reinterpret_cast<std::uintptr_t>(&probe);
  if (tCallDepth == 0) tStackBase = here;
  if (tCallDepth >= forms::kMaxCallDepth ||
      (tStackBase > here && tStackBase - here > static_cast<std::uintptr_t>(forms::kMaxStackBytes)))
    core::raise("stack overflow");
  struct Depth {
    Depth() { ++tCallDepth; }
    ~Depth() { --tCallDepth; }
  } depth;
  const Proto& p = *proto;
  if (p.nslots == 0 && p.ncells == 0) {
    // Parameters read in place, no locals: nothing to set up.
    Frame f{args, nullptr, nullptr, this, {}};
    if (p.retExpr) return p.retExpr->eval(f);
    p.body->exec(f);
    return std::move(f.ret);
  }
  Storage<Value, 8> slots(p.nslots);
  Storage<CellRef, 4> cells(p.ncells);
  Frame f{args, slots.data(), cells.data(), this, {}};
  for (const ParamInit& in : p.inits) {
    const Value& a = core::arg(args, static_cast<std::size_t>(in.param));
    if (in.cell) {
      f.cells[in.index] = core::make<Cell>(a);
    } else {
      f.slots[in.index] = a;
    }
  }
  if (p.retExpr) return p.retExpr->eval(f);
  p.body->exec(f);
  return std::move(f.ret);
}

}  // namespace interp

int hostNameIndex(std::string_view name) { return indexIn(hostNames(), name); }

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

void registerHostName(std::string_view name) {
  if (detail::builtinOf(name) != detail::Builtin::None)
    core::raise("host name '" + std::string(name) + "' is built in and can not be registered");
  if (detail::hostNameIndex(name) >= 0) return;
  auto& names = detail::hostNames();
  if (names.size() >= static_cast<std::size_t>(detail::interp::kMaxHostNames))
    core::raise(core::strprintf("more than %d host names", detail::interp::kMaxHostNames));
  names.emplace_back(name);
}

void registerModulePath(std::string_view path) {
  if (detail::interp::moduleIndex(path) >= 0) return;
  auto& paths = detail::modulePaths();
  if (paths.size() >= static_cast<std::size_t>(detail::interp::kMaxModulePaths))
    core::raise(core::strprintf("more than %d module paths", detail::interp::kMaxModulePaths));
  paths.emplace_back(path);
}

bool isHostName(std::string_view name) {
  return detail::hostNameIndex(name) >= 0 || detail::builtinOf(name) != detail::Builtin::None;
}

void defineHostName(std::string_view name, core::Value value) {
  int i = detail::hostNameIndex(name);
  if (i < 0) {
    if (detail::builtinOf(name) != detail::Builtin::None)
      core::raise("host name '" + std::string(name) + "' is built in and can not be defined");
    core::raise("'" + std::string(name) + "' is not a host name");
  }
  detail::interp::gHostValues[i] = std::move(value);
}

core::Value hostName(std::string_view name) {
  int i = detail::hostNameIndex(name);
  return i < 0 ? core::Value() : detail::interp::gHostValues[i];
}

void defineModule(std::string_view path, core::Value module) {
  int i = detail::interp::moduleIndex(path);
  if (i < 0) core::raise("'" + std::string(path) + "' is not a module that data may require");
  detail::interp::gModules[i] = std::move(module);
}

}  // namespace script
