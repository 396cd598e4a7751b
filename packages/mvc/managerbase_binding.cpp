// What data may read and call on every manager.

#include "packages/mvc/managerbase.hpp"

namespace app {
namespace {

const core::MemberTable<ManagerBase>& members() {
  static const auto table = [] {
    core::MemberTable<ManagerBase> t;
    t.field("name_", [](ManagerBase& m) {
       return core::Value(m.getName());
     }).method("getName", [](ManagerBase& m, core::Args) { return core::Value(m.getName()); });
    return t;
  }();
  return table;
}

}  // namespace

core::Value ManagerBase::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return HostObject::member(name); });
}

core::Value ManagerBase::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return HostObject::call(method, args); });
}

}  // namespace app
