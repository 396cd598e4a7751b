#include "app/views/base/waitingrequest.hpp"

#include <utility>

#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "native/qelnetmsg.hpp"

namespace app {

core::Ref<core::Callable> errorTextReply(std::function<void(const std::string& error)> onReply) {
  return core::function([onReply = std::move(onReply)](core::Args a) {
    const core::Value& m = core::arg(a, 0);
    auto* msg = m.isHost() ? dynamic_cast<native::QelNetMsg*>(&m.asHost()) : nullptr;
    onReply(msg ? msg->ReadString() : std::string());
    return core::Value();
  });
}

void sendWaiting(engine::Node& owner, int number, std::vector<core::Value> fields,
                 std::function<void(const std::string& error)> onReply) {
  auto reply = errorTextReply(std::move(onReply));
  MessageDelegate::SendSimpleWaitingMsg(number, core::Args(fields.data(), fields.size()), true,
                                        core::Value(ViewUtil::SafeAckFunc(&owner, reply)));
}

}  // namespace app
