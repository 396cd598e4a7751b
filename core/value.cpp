/*
 * Builds, compares, hashes and prints the dynamic value. The constructors for text, tables,
 * callables and host objects go through setObject, which takes the reference that the destructor
 * later releases. Equality and hash() belong together: values that compare equal must hash alike,
 * or a table would miss keys it holds. Deep equality walks tables and leaves everything else to
 * raw equality.
 */
#include "core/value.hpp"

#include <cmath>
#include <cstring>

#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "core/table.hpp"
#include "core/text.hpp"

namespace core {

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Nil: return "nil";
    case Kind::Boolean: return "boolean";
    case Kind::Number: return "number";
    case Kind::Text: return "string";
    case Kind::Table: return "table";
    case Kind::Callable: return "function";
    case Kind::Host: return "userdata";
  }
  return "?";
}

// Releases nothing held before, so it is only for a value that owns no object yet, as in the
// constructors below. A null object leaves the value nil, so an object kind never goes with a null
// pointer.
void Value::setObject(Kind k, Object* o) noexcept {
  bits_ = 0;
  if (o) {
    kind_ = k;
    obj_ = o;
    o->retain();
  } else {
    kind_ = Kind::Nil;
  }
}

Value::Value(const char* s) : Value(std::string_view(s)) {}
// The temporary Ref lives to the end of the full expression, so setObject has retained the new
// text before that Ref lets go.
Value::Value(std::string_view s) : kind_(Kind::Nil), bits_(0) { setObject(Kind::Text, Text::make(s).get()); }
Value::Value(const Ref<Text>& t) noexcept : kind_(Kind::Nil), bits_(0) { setObject(Kind::Text, t.get()); }
Value::Value(const Ref<Table>& t) noexcept : kind_(Kind::Nil), bits_(0) { setObject(Kind::Table, t.get()); }
Value::Value(const Ref<Callable>& f) noexcept : kind_(Kind::Nil), bits_(0) { setObject(Kind::Callable, f.get()); }
Value::Value(const Ref<HostObject>& h) noexcept : kind_(Kind::Nil), bits_(0) { setObject(Kind::Host, h.get()); }

Ref<Table> Value::tableRef() const noexcept { return isTable() ? Ref<Table>(static_cast<Table*>(obj_)) : Ref<Table>(); }
Ref<Callable> Value::callableRef() const noexcept {
  return isCallable() ? Ref<Callable>(static_cast<Callable*>(obj_)) : Ref<Callable>();
}
Ref<HostObject> Value::hostRef() const noexcept {
  return isHost() ? Ref<HostObject>(static_cast<HostObject*>(obj_)) : Ref<HostObject>();
}

bool operator==(const Value& a, const Value& b) noexcept {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Kind::Nil: return true;
    case Kind::Boolean: return a.bool_ == b.bool_;
    case Kind::Number: return a.num_ == b.num_;
    case Kind::Text: {
      if (a.obj_ == b.obj_) return true;
      auto* x = static_cast<const Text*>(a.obj_);
      auto* y = static_cast<const Text*>(b.obj_);
      // Differing hashes settle most unequal texts without reading their bytes; the bytes still
      // decide, as two texts can share a hash.
      return x->hash() == y->hash() && x->view() == y->view();
    }
    default: return a.obj_ == b.obj_;
  }
}

namespace {
inline std::size_t mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return static_cast<std::size_t>(x);
}
}  // namespace

std::size_t Value::hash() const noexcept {
  switch (kind_) {
    case Kind::Nil: return 0;
    case Kind::Boolean: return bool_ ? 1 : 2;
    case Kind::Number: {
      double n = num_;
      // The bounds keep the cast within int64. NaN fails both tests and is hashed by its bits, as
      // is 2.5, which does not survive the trip through an integer.
      if (n >= -9.2e18 && n <= 9.2e18) {
        auto i = static_cast<std::int64_t>(n);
        if (static_cast<double>(i) == n) return mix(static_cast<std::uint64_t>(i));  // also folds -0 into 0
      }
      std::uint64_t bits;
      std::memcpy(&bits, &n, sizeof bits);
      return mix(bits);
    }
    case Kind::Text: return static_cast<const Text*>(obj_)->hash();
    default: return mix(reinterpret_cast<std::uintptr_t>(obj_));
  }
}

std::string toDisplayText(const Value& v) {
  switch (v.kind()) {
    case Kind::Nil: return "nil";
    case Kind::Boolean: return v.asBool() ? "true" : "false";
    case Kind::Number: return formatNumber(v.asNumber());
    case Kind::Text: return std::string(v.asText());
    // A host object shows its own type name, not the general "userdata".
    case Kind::Host: return std::string(v.asHost().typeName());
    default: return v.kindName();
  }
}

namespace {
// Equal sizes plus a match for each key of x mean y has no further keys, so y needs no walk of its
// own. Keys are looked up by raw equality, so a table used as a key matches only itself.
bool deepEqualAt(const Value& a, const Value& b, int depth) {
  if (a.kind() != b.kind()) return false;
  if (!a.isTable()) return a == b;
  if (a.identity() == b.identity()) return true;
  // Tables nested deeper than this count as unequal, which also bounds the descent when two
  // separate tables contain themselves.
  if (depth > 200) return false;
  const Table& x = a.asTable();
  const Table& y = b.asTable();
  if (x.size() != y.size()) return false;
  bool same = true;
  x.forEach([&](const Value& k, const Value& v) {
    // forEach cannot be left early; once same is false the remaining entries are passed over
    // without comparing.
    if (same && !deepEqualAt(v, y.get(k), depth + 1)) same = false;
  });
  return same;
}
}  // namespace

bool deepEqual(const Value& a, const Value& b) { return deepEqualAt(a, b, 0); }

}  // namespace core
