#pragma once
// The one set of conversions between C++ members and values that member
// tables use: results and fields to Value (toValue), and values to C++
// parameters and written fields (FromValue), with one error text for a
// value of the wrong kind.
//
//   C++ type                         from data                      to data
//   bool                             any value, by truthiness       boolean
//   integers                         whole number in range          number
//   float, double                    number                         number
//   std::string, std::string_view    string                         string
//   core::Value                      anything                       itself
//   std::optional<X>                 nil or absent: none, else X    nil or X
//   H&, Ref<H> (H a HostObject)      an H                           H (nil if null)
//   H*                               an H or nil                    H or nil
//   Table&, Ref<Table>               a table                        table (nil if null)
//   Table*                           a table or nil
//   Ref<Callable>                    a function                     function (nil if null)
//   Callable*                        a function or nil
//   core::Args (last parameter)      the remaining arguments

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/callable.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "core/whole.hpp"

namespace core {

class HostObject;

// Where a converted value came from, for the error text:
//   bad argument #2 to 'GetPlayerDataOne' (table expected, got string)
//   bad argument #1 to 'GetPlayerData' (string expected, got no value)
//   bad value for field 'm_sServerName' of PlayerDataMgr (string expected, got number)
class ValuePlace {
 public:
  // Argument index (0-based) of a method; present is false past the last
  // argument given.
  static ValuePlace argument(std::string_view method, std::size_t index, bool present) {
    return ValuePlace(method, {}, index, present);
  }
  static ValuePlace field(std::string_view owner, std::string_view field) { return ValuePlace(field, owner, 0, true); }

  [[noreturn]] void fail(std::string_view expected, const Value& got) const;
  [[noreturn]] void notInteger() const;

 private:
  ValuePlace(std::string_view name, std::string_view owner, std::size_t index, bool present)
      : name_(name), owner_(owner), index_(index), present_(present) {}
  [[noreturn]] void raiseWhy(const std::string& why) const;

  std::string_view name_;
  std::string_view owner_;  // empty for an argument
  std::size_t index_;
  bool present_;
};

// The name a host class goes by in "X expected": its kTypeName when it
// declares one, else "userdata". A class used as a parameter type should
// declare its own (a derived class would otherwise show its base's).
template <class H>
constexpr std::string_view hostTypeName() {
  if constexpr (requires { std::string_view(H::kTypeName); })
    return std::string_view(H::kTypeName);
  else
    return "userdata";
}

namespace convert_detail {
template <class T>
struct IsOptional : std::false_type {};
template <class X>
struct IsOptional<std::optional<X>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {};
template <class>
inline constexpr bool kNoConversion = false;
}  // namespace convert_detail

// ---- C++ to Value ----

template <class T>
Value toValue(const T& v) {
  if constexpr (std::is_same_v<T, Value>) {
    return v;
  } else if constexpr (std::is_arithmetic_v<T>) {
    return Value(v);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return Value(std::string_view(v));
  } else if constexpr (convert_detail::IsOptional<T>::value) {
    return v ? toValue(*v) : Value();
  } else if constexpr (convert_detail::IsRef<T>::value) {
    return v ? Value(v) : Value();
  } else if constexpr (std::is_pointer_v<T> &&
                       std::is_base_of_v<HostObject, std::remove_cv_t<std::remove_pointer_t<T>>>) {
    using H = std::remove_cv_t<std::remove_pointer_t<T>>;
    return v ? Value(Ref<HostObject>(const_cast<H*>(v))) : Value();
  } else {
    static_assert(convert_detail::kNoConversion<T>, "no conversion to Value: bind this member with a getter function");
  }
}

// ---- Value to C++ ----
// FromValue<T>::get(v, place) gives a Held, what the member receives (a
// reference into v where that is cheap and safe for the call).

template <class T, class = void>
struct FromValue {
  static_assert(convert_detail::kNoConversion<T>, "no conversion from Value: bind this member with a Method function");
};

template <>
struct FromValue<Value> {
  using Held = const Value&;
  static const Value& get(const Value& v, const ValuePlace&) { return v; }
};

template <>
struct FromValue<bool> {
  using Held = bool;
  static bool get(const Value& v, const ValuePlace&) { return v.truthy(); }
};

template <class N>
struct FromValue<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
  using Held = N;
  static N get(const Value& v, const ValuePlace& place) {
    if (!v.isNumber()) place.fail("number", v);
    const double d = v.asNumber();
    if constexpr (std::is_integral_v<N>) {
      if (auto n = wholeIn<N>(d)) return *n;
      place.notInteger();
    } else {
      return static_cast<N>(d);
    }
  }
};

template <>
struct FromValue<std::string_view> {
  using Held = std::string_view;
  static std::string_view get(const Value& v, const ValuePlace& place) {
    if (!v.isText()) place.fail("string", v);
    return v.asText();
  }
};

template <>
struct FromValue<std::string> {
  using Held = std::string;
  static std::string get(const Value& v, const ValuePlace& place) {
    return std::string(FromValue<std::string_view>::get(v, place));
  }
};

template <class X>
struct FromValue<std::optional<X>> {
  using Held = std::optional<X>;
  static Held get(const Value& v, const ValuePlace& place) {
    if (v.isNil()) return std::nullopt;
    return Held(FromValue<X>::get(v, place));
  }
};

namespace convert_detail {
// Where a value holds a host object of class X, a table or a function;
// null when it holds none.
template <class X>
struct Holder {
  static constexpr std::string_view kExpected = hostTypeName<X>();
  static X* find(const Value& v) { return v.isHost() ? dynamic_cast<X*>(&v.asHost()) : nullptr; }
};
template <>
struct Holder<Table> {
  static constexpr std::string_view kExpected = "table";
  static Table* find(const Value& v) { return v.isTable() ? &v.asTable() : nullptr; }
};
template <>
struct Holder<Callable> {
  static constexpr std::string_view kExpected = "function";
  static Callable* find(const Value& v) { return v.isCallable() ? &v.asCallable() : nullptr; }
};
template <class X>
concept Referenced = std::is_same_v<X, Table> || std::is_same_v<X, Callable> || std::is_base_of_v<HostObject, X>;
}  // namespace convert_detail

// Another kind, or a host object of another class, fails.
template <convert_detail::Referenced X>
struct FromValue<X> {
  using Held = X&;
  static X& get(const Value& v, const ValuePlace& place) {
    X* x = convert_detail::Holder<X>::find(v);
    if (!x) place.fail(convert_detail::Holder<X>::kExpected, v);
    return *x;
  }
};

// As X, or nil for null.
template <convert_detail::Referenced X>
struct FromValue<X*> {
  using Held = X*;
  static X* get(const Value& v, const ValuePlace& place) { return v.isNil() ? nullptr : &FromValue<X>::get(v, place); }
};

template <convert_detail::Referenced X>
struct FromValue<Ref<X>> {
  using Held = Ref<X>;
  static Ref<X> get(const Value& v, const ValuePlace& place) { return Ref<X>(&FromValue<X>::get(v, place)); }
};

// Argument i of a raw method, or a value written to a raw setter, as a T
// with the shared error text.
template <class T>
typename FromValue<T>::Held argAs(Args args, std::size_t i, std::string_view method) {
  static const Value none;
  const bool present = i < args.size();
  return FromValue<T>::get(present ? args[i] : none, ValuePlace::argument(method, i, present));
}
template <class T>
typename FromValue<T>::Held fieldAs(const Value& v, std::string_view owner, std::string_view field) {
  return FromValue<T>::get(v, ValuePlace::field(owner, field));
}

// Parameter types map to the converter of their bare type: const Table*
// and Table* alike, const std::string& and std::string alike.
template <class P>
using ParamType =
    std::conditional_t<std::is_pointer_v<std::remove_cvref_t<P>>,
                       std::add_pointer_t<std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<P>>>>,
                       std::remove_cvref_t<P>>;

template <class P>
using ParamFrom = FromValue<ParamType<P>>;

}  // namespace core
