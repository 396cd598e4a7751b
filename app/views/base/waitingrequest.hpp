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

// A reply callback that hands the reply's error text (its first field) on.
core::Ref<core::Callable> errorTextReply(std::function<void(const std::string& error)> onReply);

// Sends a waiting request; onReply(error text) runs while owner lives.
void sendWaiting(engine::Node& owner, int number, std::vector<core::Value> fields,
                 std::function<void(const std::string& error)> onReply);

}  // namespace app
