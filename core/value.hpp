#pragma once
// One dynamic value for table-file records, player-data rows, script values
// and message fields: nothing, boolean, number, text, table, callable or host
// object. Numbers and booleans live inline; the rest are reference counted.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/object.hpp"

namespace core {

enum class Kind : std::uint8_t { Nil, Boolean, Number, Text, Table, Callable, Host };

// The script language's name of a kind: "nil", "boolean", "number", "string",
// "table", "function", "userdata".
const char* kindName(Kind kind);

class Text;
class Table;
class Callable;
class HostObject;

class Value {
 public:
  constexpr Value() noexcept : kind_(Kind::Nil), num_(0) {}

  template <class B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
  constexpr Value(B b) noexcept : kind_(Kind::Boolean), bool_(b) {}

  template <class N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>, int> = 0>
  constexpr Value(N n) noexcept : kind_(Kind::Number), num_(static_cast<double>(n)) {}

  Value(const char* s);
  Value(std::string_view s);
  Value(const std::string& s) : Value(std::string_view(s)) {}
  Value(const Ref<Text>& t) noexcept;
  Value(const Ref<Table>& t) noexcept;
  Value(const Ref<Callable>& f) noexcept;
  Value(const Ref<HostObject>& h) noexcept;
  template <class T,
            std::enable_if_t<std::is_convertible_v<T*, HostObject*> && !std::is_same_v<T, HostObject>, int> = 0>
  Value(const Ref<T>& h) noexcept : Value(Ref<HostObject>(h)) {}
  template <class T, std::enable_if_t<std::is_convertible_v<T*, Callable*> && !std::is_same_v<T, Callable>, int> = 0>
  Value(const Ref<T>& f) noexcept : Value(Ref<Callable>(f)) {}

  Value(const Value& o) noexcept : kind_(o.kind_), bits_(o.bits_) {
    if (isObject()) obj_->retain();
  }
  Value(Value&& o) noexcept : kind_(o.kind_), bits_(o.bits_) { o.kind_ = Kind::Nil; }
  Value& operator=(const Value& o) noexcept {
    if (o.isObject()) o.obj_->retain();
    if (isObject()) obj_->release();
    kind_ = o.kind_;
    bits_ = o.bits_;
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this != &o) {
      if (isObject()) obj_->release();
      kind_ = o.kind_;
      bits_ = o.bits_;
      o.kind_ = Kind::Nil;
    }
    return *this;
  }
  ~Value() {
    if (isObject()) obj_->release();
  }

  Kind kind() const noexcept { return kind_; }
  const char* kindName() const noexcept { return core::kindName(kind_); }
  bool isNil() const noexcept { return kind_ == Kind::Nil; }
  bool isBool() const noexcept { return kind_ == Kind::Boolean; }
  bool isNumber() const noexcept { return kind_ == Kind::Number; }
  bool isText() const noexcept { return kind_ == Kind::Text; }
  bool isTable() const noexcept { return kind_ == Kind::Table; }
  bool isCallable() const noexcept { return kind_ == Kind::Callable; }
  bool isHost() const noexcept { return kind_ == Kind::Host; }
  // Nothing and false are false; everything else (0 and "" too) is true.
  bool truthy() const noexcept { return !(kind_ == Kind::Nil || (kind_ == Kind::Boolean && !bool_)); }

  // Unchecked accessors: the caller has tested the kind.
  bool asBool() const noexcept { return bool_; }
  double asNumber() const noexcept { return num_; }
  std::string_view asText() const noexcept;
  // Defined inline in text.hpp, table.hpp, callable.hpp and host.hpp.
  const Text& textObject() const noexcept;
  Table& asTable() const noexcept;
  Callable& asCallable() const noexcept;
  HostObject& asHost() const noexcept;
  Ref<Table> tableRef() const noexcept;
  Ref<Callable> callableRef() const noexcept;
  Ref<HostObject> hostRef() const noexcept;

  // Checked conveniences for code that reads records.
  double numberOr(double fallback) const noexcept { return isNumber() ? num_ : fallback; }
  std::string_view textOr(std::string_view fallback) const noexcept { return isText() ? asText() : fallback; }

  // Raw equality: same kind and value; texts by bytes, others by identity.
  friend bool operator==(const Value& a, const Value& b) noexcept;
  std::size_t hash() const noexcept;
  // Identity of the referenced object (nullptr for inline values).
  const void* identity() const noexcept { return isObject() ? obj_ : nullptr; }

 private:
  bool isObject() const noexcept { return kind_ >= Kind::Text; }
  void setObject(Kind k, Object* o) noexcept;

  Kind kind_;
  union {
    bool bool_;
    double num_;
    Object* obj_;
    std::uint64_t bits_;
  };
};

using Args = std::span<const Value>;

// Text form for messages and logs: numbers as %.14g, texts as they are,
// others as their kind.
std::string toDisplayText(const Value& v);

// Structural equality of data (tables compared entry by entry); for tests
// and round trips.
bool deepEqual(const Value& a, const Value& b);

}  // namespace core

// Texts are part of every value; their inline accessors live there.
#include "core/text.hpp"
