/*
 * Sends the city battle's requests through app::MessageDelegate, each under its own message tag
 * with its fields in a fixed order. Only reqInBattleList attaches a reply callback, which looks
 * for an error text and hands it to the caller.
 */
#include "app/models/citybattle/messages.hpp"

#include <utility>

#include "app/controls/message/messagedelegate.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "native/msgtag.hpp"

namespace citybattle {

namespace {

const core::LogDomain kLog("citybattle");

void sendWaited(int number, std::initializer_list<core::Value> fields) {
  // Named storage keeps the values alive for the call, as core::Args gets a pointer and a count.
  // The guide messages pass a count of 0.
  const std::vector<core::Value> values(fields);
  app::MessageDelegate::SendSimpleWaitingMsg(number, core::Args(values.data(), values.size()), true);
}

}  // namespace

void reqAutoBattle(double playerId, double cityId) {
  sendWaited(native::MSG_TAG::War_ReqAutoBattle, {core::Value(playerId), core::Value(cityId)});
}

void reqInBattleList(double playerId, double cityId, double armyId, std::function<void(const std::string&)> onError) {
  const core::Value fields[] = {core::Value(playerId), core::Value(cityId), core::Value(armyId)};
  // The callback owns onError, so it does not rely on this function's locals when the reply
  // arrives.
  auto reply = core::function([onError = std::move(onError)](core::Args a) -> core::Value {
    auto* msg = dynamic_cast<native::QelNetMsg*>(core::arg(a, 0).isHost() ? &core::arg(a, 0).asHost() : nullptr);
    // The order matters: the message must exist and have a field left before front() is read, and
    // std::get would throw on a field that is no string.
    if (!msg || msg->remaining() == 0 || !std::holds_alternative<std::string>(msg->fields().front())) {
      kLog.error("War_ReqInBattleList: the reply holds no error text");
      return {};
    }
    const std::string error = std::get<std::string>(msg->fields().front());
    // An empty text means there is no error to report, so onError is not called.
    if (error.empty()) return {};
    kLog.info("War_ReqInBattleList: %s", error.c_str());
    if (onError) onError(error);
    return {};
  });
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_ReqInBattleList, core::Args(fields, 3), false,
                                             core::Value(reply));
}

void reqSeeScreen(double screen, double changeId) {
  const core::Value fields[] = {core::Value(screen), core::Value(changeId)};
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_SeeScreen, core::Args(fields, 2));
}

void warGuideStart() { sendWaited(native::MSG_TAG::WarGuide_Start, {}); }
void warGuideEnd() { sendWaited(native::MSG_TAG::WarGuide_End, {}); }

}  // namespace citybattle
