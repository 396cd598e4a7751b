#pragma once
// Requests a view sends and waits on, whose reply leads with an error text
// (empty on success).

#include <functional>
#include <string>
#include <vector>

#include "core/callable.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {

// A reply callback that hands the reply's error text (its first field) on:
// "" for an accepted request and for a reply with no fields. A call without
// a message, or whose first field is not a text, is logged and onReply is
// not called. request names the message in that line when there is none.
core::Ref<core::Callable> errorTextReply(std::function<void(const std::string& error)> onReply, int request = 0);

// Sends a waiting request; onReply(error text) runs while owner lives.
void sendWaiting(engine::Node& owner, int number, std::vector<core::Value> fields,
                 std::function<void(const std::string& error)> onReply);

}  // namespace app
