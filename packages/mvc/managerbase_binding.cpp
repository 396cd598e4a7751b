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

const core::MemberTable<ManagerBase>& ManagerBase::memberTable() { return members(); }

}  // namespace app
