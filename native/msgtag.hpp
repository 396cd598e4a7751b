#pragma once
// The message numbers by name, one table for the client and localserver:
// native/msgtag.inc, where a new message is one line.

#include <optional>
#include <span>
#include <string_view>

namespace native {

namespace MSG_TAG {
#define NET_MSG(name, number) inline constexpr int name = number;
#include "native/msgtag.inc"
#undef NET_MSG
}  // namespace MSG_TAG

struct MsgTagEntry {
  std::string_view name;
  int number;
};

// Every entry in table order.
std::span<const MsgTagEntry> msgTags();
// The number of a name; nothing for an unknown name.
std::optional<int> msgNumber(std::string_view name);
// The name of a number for logs; "" for an unknown number.
std::string_view msgName(int number);

}  // namespace native
