/*
 * Sends the mail requests that carry only numbers and reads fields back out of replies.
 * sendMailRequest checks a request against the table of mailRequests before handing it to
 * MessageDelegate together with the table's waiting flag. The reply reaches onReply as a plain
 * Value, and replyNumber and replyText pick its fields by index and type.
 */
#include "app/models/mail/mailrequests.hpp"

#include "app/controls/message/messagedelegate.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"

namespace mail {

const std::vector<MailRequest>& mailRequests() {
  namespace tag = native::MSG_TAG;
  static const std::vector<MailRequest> table = {
      {"Mail_Request", tag::Mail_Request, 3, true},   {"Mail_DsRequest", tag::Mail_DsRequest, 3, true},
      {"Mail_Read", tag::Mail_Read, 1, false},        {"Mail_Delete", tag::Mail_Delete, 2, true},
      {"Mail_Take", tag::Mail_Take, 1, true},         {"Mail_DsTake", tag::Mail_DsTake, 1, true},
      {"Mail_DsDelete", tag::Mail_DsDelete, 1, true}, {"Guild_Join", tag::Guild_Join, 3, true},
  };
  return table;
}

std::optional<MailRequest> mailRequest(int number) {
  for (const MailRequest& r : mailRequests())
    if (r.number == number) return r;
  return std::nullopt;
}

bool sendMailRequest(int number, const std::vector<double>& fields, std::function<void(const core::Value&)> onReply,
                     app::MessageDelegate::DropNotice dropped) {
  const std::optional<MailRequest> r = mailRequest(number);
  // r is tested before its field count is read. A refusal returns before the delegate is called,
  // so neither onReply nor dropped hears of it.
  if (!r || static_cast<std::size_t>(r->fields) != fields.size()) {
    core::printInfo("mail request %d refused: not a mail request or wrong field count", number);
    return false;
  }
  std::vector<core::Value> values(fields.begin(), fields.end());
  core::Value callback;
  // Without onReply the callback stays nil. The lambda keeps its own copy of onReply, because the
  // reply can come after this function has returned.
  if (onReply)
    callback = core::Value(core::function([onReply](core::Args a) {
      onReply(core::arg(a, 0));
      return core::Value();
    }));
  app::MessageDelegate::SendSimpleWaitingMsg(number, core::Args(values.data(), values.size()), r->waiting, callback,
                                             std::move(dropped));
  // True means the request was handed over; one the delegate does not send is told through
  // dropped.
  return true;
}

namespace {
const native::QelNetMsg::Field* replyField(const core::Value& reply, std::size_t index) {
  // The result points into the message, so it must not outlive reply; a nil, another kind of host
  // object or an index past the end gives null.
  const auto* msg = reply.isHost() ? dynamic_cast<const native::QelNetMsg*>(&reply.asHost()) : nullptr;
  return msg && index < msg->fields().size() ? &msg->fields()[index] : nullptr;
}
}  // namespace

std::optional<double> replyNumber(const core::Value& reply, std::size_t index) {
  const native::QelNetMsg::Field* f = replyField(reply, index);
  if (!f) return std::nullopt;
  if (const double* d = std::get_if<double>(f)) return *d;
  if (const std::int64_t* n = std::get_if<std::int64_t>(f)) return static_cast<double>(*n);
  return std::nullopt;
}

std::string replyText(const core::Value& reply, std::size_t index) {
  const native::QelNetMsg::Field* f = replyField(reply, index);
  const std::string* s = f ? std::get_if<std::string>(f) : nullptr;
  return s ? *s : std::string();
}

}  // namespace mail
