#pragma once
// Reply bodies whose leading error text does not read, and the message
// that carries one: the shared table for screens that refuse such a reply.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/object.hpp"
#include "native/qelnetmsg.hpp"

namespace testsupport {

// One hostile body: what it is, its fields and the reader's error.
struct UnreadableReply {
  const char* what;
  std::vector<native::QelNetMsg::Field> fields;
  const char* error;
};

// The bodies every reply that starts with an error text refuses alike.
inline const std::vector<UnreadableReply>& unreadableErrorTexts() {
  static const std::vector<UnreadableReply> cases = {
      {"no field", {}, "read of field 1 as a string past the end (0 fields)"},
      {"a number where the error goes", {0.0}, "field 1 is a number, read as a string"},
      {"a huge number where the error goes", {1e300, std::string()}, "field 1 is a number, read as a string"},
      {"a 64-bit number where the error goes", {std::int64_t{0}}, "field 1 is a 64-bit number, read as a string"},
  };
  return cases;
}

// A message of the type with exactly these fields, as the server sends it.
inline core::Ref<native::QelNetMsg> replyMessage(int type, std::vector<native::QelNetMsg::Field> fields) {
  auto m = native::QelNetMsg::create();
  m->WriteType(type);
  m->fields() = std::move(fields);
  return m;
}

}  // namespace testsupport
