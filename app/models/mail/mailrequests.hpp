#pragma once
// The mail requests: their numbers, their number fields in order and
// whether each waits for its reply (a second request of a waiting number is
// refused while one is awaited). Mail_Detail and Mail_Write carry texts and
// are sent by their views.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/value.hpp"

namespace mail {

struct MailRequest {
  std::string_view name;
  int number;
  int fields;  // how many number fields it carries
  bool waiting;
};

const std::vector<MailRequest>& mailRequests();
// The request of a number, or none for a number that is not a mail request.
std::optional<MailRequest> mailRequest(int number);

// Sends a mail request with its fields; refused (false) for a number that
// is not in the table or a field count that does not match it. onReply gets
// the reply message (a waiting request only).
bool sendMailRequest(int number, const std::vector<double>& fields,
                     std::function<void(const core::Value& reply)> onReply = nullptr);

}  // namespace mail
