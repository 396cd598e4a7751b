// What data may call on a message.

#include "core/callable.hpp"
#include "native/qelnetmsg.hpp"

namespace native {
namespace {

const core::MemberTable<QelNetMsg>& members() {
  static const auto table = [] {
    core::MemberTable<QelNetMsg> t;
    // Its own error text: the delegate's SendSimpleMsg shares the check.
    t.method("WriteType",
             [](QelNetMsg& m, core::Args a) {
               m.WriteType(QelNetMsg::messageNumber(core::arg(a, 0)));
               return core::Value();
             })
        .method("Write", &QelNetMsg::Write)
        .method("ReadType", &QelNetMsg::ReadType)
        .method("ReadNumber", &QelNetMsg::ReadNumber)
        .method("ReadString", &QelNetMsg::ReadString)
        // Script numbers are doubles: exact up to 2^53.
        .method("ReadLLong", &QelNetMsg::ReadLLong);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<QelNetMsg>& QelNetMsg::memberTable() { return members(); }

}  // namespace native
