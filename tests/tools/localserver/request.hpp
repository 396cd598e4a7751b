#pragma once
// A request as the client would send it: a number and its fields.

#include <utility>
#include <vector>

#include "native/qelnetmsg.hpp"

namespace localserver_test {

inline core::Ref<native::QelNetMsg> request(int type, std::vector<native::QelNetMsg::Field> fields = {}) {
  auto m = native::QelNetMsg::create();
  m->WriteType(type);
  m->fields() = std::move(fields);
  return m;
}

}  // namespace localserver_test
