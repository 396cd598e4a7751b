/*
 * Sends a waiting request and reduces its reply to one error text, which is empty when the server
 * accepts. sendWaiting wraps the caller's callback in errorTextReply, ties the result to the owner
 * node with SafeAckFunc, and sends it.
 */
#include "app/views/base/waitingrequest.hpp"

#include <utility>

#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "native/replyreader.hpp"

namespace app {
namespace {

const core::LogDomain kLog("ui");

}  // namespace

core::Ref<core::Callable> errorTextReply(std::function<void(const std::string& error)> onReply, int request) {
  return core::function([onReply = std::move(onReply), request](core::Args a) {
    native::ReplyReader r(a);
    // Only an empty reply holds no text; a first field of another kind is a
    // mistyped reply, not an accepted one.
    const std::string error = r.remaining() > 0 ? r.text() : std::string();
    // A reply that cannot be read is only logged: onReply is not called, so the caller sees
    // neither success nor refusal.
    if (!r.ok()) {
      // The request number is added only when the reader reports type 0 and a request number was
      // given.
      const std::string why =
          r.type() == 0 && request != 0 ? core::strprintf("message %d: %s", request, r.error().c_str()) : r.error();
      kLog.error("the waiting request's reply is refused: %s", why.c_str());
      return core::Value();
    }
    onReply(error);
    return core::Value();
  });
}

void sendWaiting(engine::Node& owner, int number, std::vector<core::Value> fields,
                 std::function<void(const std::string& error)> onReply) {
  auto reply = errorTextReply(std::move(onReply), number);
  // The arguments point into fields, which lives until this function returns.
  MessageDelegate::SendSimpleWaitingMsg(number, core::Args(fields.data(), fields.size()), true,
                                        core::Value(ViewUtil::SafeAckFunc(&owner, reply)));
}

}  // namespace app
