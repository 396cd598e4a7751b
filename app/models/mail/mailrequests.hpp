#pragma once
// The mail requests: their numbers, their number fields in order and
// whether each waits for its reply (a second request of a waiting number is
// refused while one is awaited). Mail_Detail and Mail_Write carry texts and
// are sent by their views.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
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
// the reply message (a waiting request only); dropped hears a request the
// delegate did not send or whose reply will never come.
bool sendMailRequest(int number, const std::vector<double>& fields,
                     std::function<void(const core::Value& reply)> onReply = nullptr,
                     app::MessageDelegate::DropNotice dropped = {});

// Field index (from 0) of a reply message: a number (none when it is
// missing or a text), or a text ("" when it is missing or a number).
std::optional<double> replyNumber(const core::Value& reply, std::size_t index);
std::string replyText(const core::Value& reply, std::size_t index);

}  // namespace mail
