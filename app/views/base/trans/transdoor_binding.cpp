// What data may read on the scene-change doors.

#include "app/views/base/trans/transdoor.hpp"

namespace app {
namespace {

const core::MemberTable<TransDoor>& members() {
  static const auto table = [] {
    core::MemberTable<TransDoor> t;
    t.field("status", &TransDoor::status)
        .field("resPrepared", &TransDoor::resPrepared)
        .field("timeCount", &TransDoor::timeCount);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<TransDoor>& TransDoor::memberTable() { return members(); }

}  // namespace app
