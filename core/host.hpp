#pragma once
// Host objects are the C++ objects that data may name: managers, views,
// nodes, messages, the app object. Each class publishes the members data may
// read, write or call in a MemberTable, one line per member, in a
// <class>_binding.cpp next to the class.

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "core/value.hpp"

namespace core {

class HostObject : public Object {
 public:
  // Name of the class for error texts ("MyApp", "PlayerDataMgr").
  virtual std::string_view typeName() const = 0;
  // obj.name
  virtual Value member(std::string_view name);
  // obj.name = v
  virtual void setMember(std::string_view name, const Value& v);
  // obj:name(args...)
  virtual Value call(std::string_view method, Args args);

  template <class... A>
  Value invoke(std::string_view method, A&&... a) {
    const Value argv[] = {Value(std::forward<A>(a))..., Value()};
    return call(method, Args(argv, sizeof...(A)));
  }
};

// What a name is on an object, for data that must tell a method from a
// field without calling it (tutorial filters).
enum class MemberKind { None, Field, Method };
// The kind by the member tables of the object's classes (a lookup through
// getOr, setOr or callOr enters its table; this one looks member(name) up
// first); a name no table lists is a Field when member(name) gives
// something.
MemberKind memberKindOf(HostObject& object, std::string_view name);

namespace detail {
// One member table's answer for an object: None when the object is not of
// its class or the table does not list the name.
using MemberKindProbe = std::function<MemberKind(HostObject&, std::string_view)>;
void enterMemberTable(const void* table, MemberKindProbe probe);
}  // namespace detail

inline HostObject& Value::asHost() const noexcept { return *static_cast<HostObject*>(obj_); }

}  // namespace core

#include "core/host_convert.hpp"

namespace core {

// "field 'm_tDataStruct' of PlayerDataMgr is read-only"
[[noreturn]] void raiseReadOnlyField(std::string_view owner, std::string_view field);

// A class's table of members reachable by name, built once:
//
//   t.field("m_nPlayerID", &T::m_nPlayerID)          // data member, read-only
//    .writable("tRaidRes", &T::tRaidRes)             // data member data may write
//    .field("isImportant", &T::isImportant, &T::setImportant)  // getter and setter
//    .field("m_tDataStruct", [](T& t) { return ...; })         // a getter function
//    .method("GetPlayerDataOne", &T::GetPlayerDataOne)         // typed method
//    .method("setCoverMapping", [](T& t, Args a) { ... });     // raw method
//
// Typed members convert through host_convert.hpp; a method's arguments are
// checked left to right, and more arguments than parameters is an error
// unless the last parameter is Args. Raw getters, setters and methods are
// plain functions (captureless lambdas) for irregular members.
template <class T>
class MemberTable {
 public:
  using Getter = Value (*)(T&);
  using Setter = void (*)(T&, const Value&);
  using Method = Value (*)(T&, Args);

  MemberTable& field(std::string_view name, Getter g) { return addGetter(name, thunkOf<Getter>(), pack(g)); }
  MemberTable& field(std::string_view name, Getter g, Setter s) { return readWrite(name, g, s); }
  // A data member (read-only) or a const getter method.
  template <class P>
  requires std::is_member_pointer_v<P> MemberTable& field(std::string_view name, P p) {
    return addGetter(name, thunkOf<P>(), pack(p));
  }
  // A getter method and a setter method of one parameter.
  template <class G, class S>
  requires(std::is_member_function_pointer_v<G>&& std::is_member_function_pointer_v<S>)
      MemberTable& field(std::string_view name, G g, S s) {
    return readWrite(name, g, s);
  }
  // A data member data may read and write.
  template <class P>
  requires std::is_member_object_pointer_v<P> MemberTable& writable(std::string_view name, P p) {
    return readWrite(name, p, p);
  }
  MemberTable& method(std::string_view name, Method m) { return addMethod(name, callThunkOf<Method>(), pack(m)); }
  template <class P>
  requires std::is_member_function_pointer_v<P> MemberTable& method(std::string_view name, P p) {
    return addMethod(name, callThunkOf<P>(), pack(p));
  }

  // False when the class publishes no field of that name.
  bool get(T& self, std::string_view name, Value& out) const {
    const Entry* e = find(name);
    if (!e || !e->get) return false;
    out = e->get(e->getSlot, self);
    return true;
  }
  // False when the class publishes no field of that name; raises when the
  // field is read-only or v does not convert.
  bool set(T& self, std::string_view name, const Value& v) const {
    const Entry* e = find(name);
    if (!e || !e->get) return false;
    if (!e->set) raiseReadOnlyField(self.typeName(), e->name);
    e->set(e->setSlot, self, v, e->name);
    return true;
  }
  bool call(T& self, std::string_view name, Args args, Value& out) const {
    const Entry* e = find(name);
    if (!e || !e->call) return false;
    out = e->call(e->callSlot, self, args, e->name);
    return true;
  }
  // The overrides of a bound class (core/bound.hpp writes them) in one line each:
  //   return memberTable().getOr(*this, name, [&] { return Base::member(name); });
  template <class F>
  Value getOr(T& self, std::string_view name, F&& fallback) const {
    enter();
    Value out;
    if (get(self, name, out)) return out;
    return fallback();
  }
  template <class F>
  void setOr(T& self, std::string_view name, const Value& v, F&& fallback) const {
    enter();
    if (!set(self, name, v)) fallback();
  }
  template <class F>
  Value callOr(T& self, std::string_view name, Args args, F&& fallback) const {
    enter();
    Value out;
    if (call(self, name, args, out)) return out;
    return fallback();
  }
  bool hasMethod(std::string_view name) const {
    const Entry* e = find(name);
    return e && e->call;
  }
  bool hasField(std::string_view name) const {
    const Entry* e = find(name);
    return e && e->get;
  }

 private:
  // Once per table (tables are statics that live to the end): memberKindOf
  // then knows its names for objects of T.
  void enter() const {
    static const bool entered = [this] {
      detail::enterMemberTable(this, [this](HostObject& o, std::string_view name) {
        if (dynamic_cast<T*>(&o) == nullptr) return MemberKind::None;
        if (hasMethod(name)) return MemberKind::Method;
        return hasField(name) ? MemberKind::Field : MemberKind::None;
      });
      return true;
    }();
    (void)entered;
  }

  // What a member is bound by: a function pointer or a member pointer
  // (two words at most under the ABIs we build for).
  struct Slot {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)];
  };
  template <class P>
  static Slot pack(P p) {
    static_assert(sizeof(P) <= sizeof(Slot) && std::is_trivially_copyable_v<P>);
    if constexpr (std::is_member_pointer_v<P>) checkMember<P>();
    Slot s{};
    std::memcpy(s.bytes, &p, sizeof p);
    return s;
  }
  template <class P>
  static P unpack(const Slot& s) {
    P p;
    std::memcpy(&p, s.bytes, sizeof p);
    return p;
  }

  using GetThunk = Value (*)(const Slot&, T&);
  using SetThunk = void (*)(const Slot&, T&, const Value&, std::string_view name);
  using CallThunk = Value (*)(const Slot&, T&, Args, std::string_view name);

  struct Entry {
    std::string name;
    GetThunk get = nullptr;
    SetThunk set = nullptr;
    CallThunk call = nullptr;
    Slot getSlot{}, setSlot{}, callSlot{};
  };

  template <class P>
  static constexpr void checkMember() {
    using Owner = typename MemberOf<P>::Owner;
    static_assert(std::is_base_of_v<Owner, T>, "the member belongs to another class");
  }
  template <class P>
  struct MemberOf;
  template <class M, class B>
  struct MemberOf<M B::*> {
    using Owner = B;
  };

  // ---- thunks ----

  template <class P>
  static GetThunk thunkOf() {
    return [](const Slot& s, T& self) -> Value {
      const P p = unpack<P>(s);
      if constexpr (std::is_same_v<P, Getter>)
        return p(self);
      else
        return toValue(std::invoke(p, self));
    };
  }

  template <class P>
  static SetThunk setThunkOf() {
    return [](const Slot& s, T& self, const Value& v, std::string_view name) {
      const P p = unpack<P>(s);
      if constexpr (std::is_same_v<P, Setter>) {
        p(self, v);
      } else if constexpr (std::is_member_object_pointer_v<P>) {
        using M = std::remove_cvref_t<decltype(self.*p)>;
        self.*p = fieldAs<M>(v, self.typeName(), name);
      } else {
        setVia(p, self, v, name);
      }
    };
  }
  template <class B, class R, class A>
  static void setVia(R (B::*p)(A), T& self, const Value& v, std::string_view name) {
    (self.*p)(fieldAs<ParamType<A>>(v, self.typeName(), name));
  }
  template <class B, class R, class A>
  static void setVia(R (B::*p)(A) noexcept, T& self, const Value& v, std::string_view name) {
    (self.*p)(fieldAs<ParamType<A>>(v, self.typeName(), name));
  }

  template <class P>
  static CallThunk callThunkOf() {
    return [](const Slot& s, T& self, Args args, std::string_view name) -> Value {
      const P p = unpack<P>(s);
      if constexpr (std::is_same_v<P, Method>)
        return p(self, args);
      else
        return callVia(p, self, args, name);
    };
  }
  template <class B, class R, class... A>
  static Value callVia(R (B::*p)(A...), T& self, Args args, std::string_view name) {
    return callTyped<R, A...>(p, self, args, name, std::index_sequence_for<A...>{});
  }
  template <class B, class R, class... A>
  static Value callVia(R (B::*p)(A...) const, T& self, Args args, std::string_view name) {
    return callTyped<R, A...>(p, self, args, name, std::index_sequence_for<A...>{});
  }
  template <class B, class R, class... A>
  static Value callVia(R (B::*p)(A...) noexcept, T& self, Args args, std::string_view name) {
    return callTyped<R, A...>(p, self, args, name, std::index_sequence_for<A...>{});
  }
  template <class B, class R, class... A>
  static Value callVia(R (B::*p)(A...) const noexcept, T& self, Args args, std::string_view name) {
    return callTyped<R, A...>(p, self, args, name, std::index_sequence_for<A...>{});
  }

  template <class A>
  static constexpr bool kIsRest = std::is_same_v<std::remove_cvref_t<A>, Args>;

  // What a parameter receives: the rest of the arguments for a last Args,
  // else the converted value.
  template <class A>
  using HeldOf =
      std::conditional_t<kIsRest<A>, Args, typename ParamFrom<std::conditional_t<kIsRest<A>, Value, A>>::Held>;

  template <class A, std::size_t I, std::size_t N>
  static HeldOf<A> argument(Args args, std::string_view name) {
    if constexpr (kIsRest<A>) {
      static_assert(I + 1 == N, "Args takes the remaining arguments: it must be the last parameter");
      return args.size() > I ? args.subspan(I) : Args();
    } else {
      return argAs<ParamType<A>>(args, I, name);
    }
  }

  template <class R, class... A, class P, std::size_t... I>
  static Value callTyped(P p, T& self, Args args, std::string_view name, std::index_sequence<I...>) {
    constexpr std::size_t kCount = sizeof...(A);
    if constexpr (!(false || ... || kIsRest<A>))
      if (args.size() > kCount) ValuePlace::argument(name, kCount, true).fail("no value", args[kCount]);
    // Braces: the arguments convert left to right, so the first bad one is named.
    std::tuple<HeldOf<A>...> held{argument<A, I, kCount>(args, name)...};
    if constexpr (std::is_void_v<R>) {
      (self.*p)(std::get<I>(std::move(held))...);
      return Value();
    } else {
      return toValue<std::remove_cvref_t<R>>((self.*p)(std::get<I>(std::move(held))...));
    }
  }

  // ---- the sorted entries ----

  const Entry* find(std::string_view name) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                               [](const Entry& e, std::string_view n) { return std::string_view(e.name) < n; });
    return it != entries_.end() && it->name == name ? &*it : nullptr;
  }
  Entry& slotFor(std::string_view name) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                               [](const Entry& e, std::string_view n) { return std::string_view(e.name) < n; });
    if (it == entries_.end() || it->name != name) it = entries_.insert(it, Entry{std::string(name)});
    return *it;
  }
  template <class G, class S>
  MemberTable& readWrite(std::string_view name, G g, S s) {
    addGetter(name, thunkOf<G>(), pack(g));
    return addSetter(name, setThunkOf<S>(), pack(s));
  }
  MemberTable& addGetter(std::string_view name, GetThunk t, Slot s) {
    return bind(name, &Entry::get, &Entry::getSlot, t, s);
  }
  MemberTable& addSetter(std::string_view name, SetThunk t, Slot s) {
    return bind(name, &Entry::set, &Entry::setSlot, t, s);
  }
  MemberTable& addMethod(std::string_view name, CallThunk t, Slot s) {
    return bind(name, &Entry::call, &Entry::callSlot, t, s);
  }
  // A name binds one field (getter, maybe a setter) and one method.
  template <class Thunk>
  MemberTable& bind(std::string_view name, Thunk Entry::*thunk, Slot Entry::*slot, Thunk t, Slot s) {
    Entry& e = slotFor(name);
    if (e.*thunk) throw std::logic_error("member table: \"" + std::string(name) + "\" bound twice");
    e.*thunk = t;
    e.*slot = s;
    return *this;
  }

  std::vector<Entry> entries_;
};

}  // namespace core
