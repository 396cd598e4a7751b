#pragma once
// Host objects are the C++ objects that data may name: managers, views,
// nodes, messages, the app object. Each class publishes the members data may
// read or call in a MemberTable, one line per member, next to its declaration.

#include <string>
#include <string_view>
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

inline HostObject& Value::asHost() const noexcept { return *static_cast<HostObject*>(obj_); }

// A class's table of members reachable by name. Getters and methods are plain
// functions (captureless lambdas) of the concrete class.
template <class T>
class MemberTable {
 public:
  using Getter = Value (*)(T&);
  using Method = Value (*)(T&, Args);

  MemberTable& field(std::string_view name, Getter g) {
    entries_.push_back({std::string(name), g, nullptr});
    return *this;
  }
  MemberTable& method(std::string_view name, Method m) {
    entries_.push_back({std::string(name), nullptr, m});
    return *this;
  }

  // Nothing when the class publishes no field of that name.
  bool get(T& self, std::string_view name, Value& out) const {
    for (const auto& e : entries_)
      if (e.name == name && e.getter) {
        out = e.getter(self);
        return true;
      }
    return false;
  }
  bool call(T& self, std::string_view name, Args args, Value& out) const {
    for (const auto& e : entries_)
      if (e.name == name && e.method) {
        out = e.method(self, args);
        return true;
      }
    return false;
  }
  bool hasMethod(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name && e.method) return true;
    return false;
  }

 private:
  struct Entry {
    std::string name;
    Getter getter;
    Method method;
  };
  std::vector<Entry> entries_;
};

}  // namespace core
