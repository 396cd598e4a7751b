/*
 * Builds the raid requests as flat lists of numbers and turns their replies into an error text or
 * a spy result. Most requests go through sendForError, which wraps the caller's callback and
 * passes it to send; send gives the message delegate a script function that takes the message out
 * of the reply arguments. Fields carry no names, so their order in each list is their meaning. No
 * state is kept between calls.
 */
#include "app/models/raid/raidmessages.hpp"

#include <variant>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "native/replyreader.hpp"

namespace raid {

namespace {

const core::LogDomain kLog("raid");

native::QelNetMsg* replyOf(core::Args a) { return native::ReplyReader::messageOf(a); }

// Without onReply the callback stays a null value: the request is still a waited one, but nobody
// hears of the reply. The Args are built over the vector's storage, so fields has to stay alive
// through the call.
void send(int number, std::vector<core::Value> fields, std::function<void(native::QelNetMsg*)> onReply) {
  core::Value callback;
  if (onReply)
    callback = core::Value(core::function([onReply = std::move(onReply)](core::Args a) -> core::Value {
      onReply(replyOf(a));
      return {};
    }));
  app::MessageDelegate::SendSimpleWaitingMsg(number, core::Args(fields.data(), fields.size()), true, callback);
}

void sendForError(int number, std::vector<core::Value> fields, ErrorReply onReply) {
  // The wrapper is set even when onReply is empty, so that case is tested inside. A reply without
  // a message is reported as an error text, because staying silent would leave the caller waiting
  // and "" would read as success.
  send(number, std::move(fields), [number, onReply = std::move(onReply)](native::QelNetMsg* msg) {
    if (!onReply) return;
    if (!msg) {
      kLog.error("raid request %d: the reply is no message", number);
      onReply("数据错误");
      return;
    }
    onReply(readErrorText(*msg));
  });
}

std::vector<core::Value> numbers(std::initializer_list<double> xs) {
  std::vector<core::Value> out;
  for (double x : xs) out.emplace_back(x);
  return out;
}

bool isNumber(const native::QelNetMsg::Field& f) { return std::holds_alternative<double>(f); }

}  // namespace

// An empty message or a first field of another kind gives an error text, so a malformed reply
// cannot pass for the "" of success.
std::string readErrorText(native::QelNetMsg& msg) {
  const auto& fields = msg.fields();
  if (fields.empty() || !std::holds_alternative<std::string>(fields.front())) {
    kLog.error("raid reply %d holds no error text", msg.type());
    return "数据错误";
  }
  return std::get<std::string>(fields.front());
}

// The fields "", 5, 2, 1, 300, 2, 80 read as level 5 and a count of 2, then amount 300 for type 1
// and 80 for type 2.
SpyReply readSpyResult(native::QelNetMsg& msg) {
  const auto& f = msg.fields();
  std::size_t at = 0;
  if (!f.empty() && std::holds_alternative<std::string>(f.front())) {
    const std::string& error = std::get<std::string>(f.front());
    // An empty leading text is no refusal and is stepped over; without a text field the level
    // stands at index 0.
    if (!error.empty()) return {std::nullopt, error};
    at = 1;
  }
  auto refuse = [&] {
    kLog.error("spy reply %d is short or malformed", msg.type());
    return SpyReply{std::nullopt, "数据错误"};
  };
  if (f.size() < at + 2 || !isNumber(f[at]) || !isNumber(f[at + 1])) return refuse();
  SpyResult r;
  r.level = std::get<double>(f[at]);
  const std::optional<std::size_t> n = core::wholeIn<std::size_t>(std::get<double>(f[at + 1]));
  if (!n) return refuse();
  // From here at marks the first pair. The check halves the fields left instead of doubling the
  // count, which could overflow for a huge count: 5 fields left hold 2 pairs, so a count of 3 is
  // refused.
  at += 2;
  // The count comes from the server: never read past what the message holds.
  if ((f.size() - at) / 2 < *n) return refuse();
  // A bad pair halfway drops the whole result, and a currency type sent twice keeps its last
  // amount.
  for (std::size_t i = 0; i < *n; ++i, at += 2) {
    if (!isNumber(f[at]) || !isNumber(f[at + 1])) return refuse();
    r.amounts[std::get<double>(f[at])] = std::get<double>(f[at + 1]);
  }
  return {std::move(r), ""};
}

void investigateTarget(double playerId, double raidTargetId, ErrorReply onReply) {
  sendForError(native::MSG_TAG::Raid_Investigate, numbers({playerId, raidTargetId}), std::move(onReply));
}

// The robot flag only picks the message number; the fields and the reading of the reply are the
// same.
void investigateSide(double playerId, double sidePlayerId, bool robot, std::function<void(const SpyReply&)> onReply) {
  const int number = robot ? native::MSG_TAG::Raid_InvestigateRobot : native::MSG_TAG::Raid_Investigate;
  send(number, numbers({playerId, sidePlayerId}), [onReply = std::move(onReply)](native::QelNetMsg* msg) {
    if (!onReply) return;
    onReply(msg ? readSpyResult(*msg) : SpyReply{std::nullopt, "数据错误"});
  });
}

void prepareDispatch(double playerId, double sidePlayerId, double sidePlayerType, ErrorReply onReply) {
  sendForError(native::MSG_TAG::Raid_PrepareDispatch, numbers({playerId, sidePlayerId, sidePlayerType}),
               std::move(onReply));
}

void dispatch(double playerId, double raidTargetId, const std::array<double, 3>& slotTeams, ErrorReply onReply) {
  sendForError(native::MSG_TAG::Raid_Dispatch,
               numbers({playerId, raidTargetId, slotTeams[0], slotTeams[1], slotTeams[2]}), std::move(onReply));
}

void setDefenceTeamUnwaited(double playerId, double pos, double teamId) {
  const std::vector<core::Value> fields = numbers({playerId, pos, teamId});
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Raid_SetDefenceTeam, core::Args(fields.data(), fields.size()));
}

void setDefenceTeam(double playerId, double pos, double teamId, ErrorReply onReply) {
  sendForError(native::MSG_TAG::Raid_SetDefenceTeam, numbers({playerId, pos, teamId}), std::move(onReply));
}

// The empty callback makes send wait without reporting anything back.
void setProtect(double playerId, bool open) {
  send(native::MSG_TAG::Raid_SetProtect, numbers({playerId, open ? 1.0 : 0.0}), {});
}

void assistDefend(double playerId, double teamId, double inviteId, ErrorReply onReply) {
  sendForError(native::MSG_TAG::Raid_AssistDefend, numbers({playerId, teamId, inviteId}), std::move(onReply));
}

void assistDispatch(double playerId, double teamId, double inviteId, ErrorReply onReply) {
  sendForError(native::MSG_TAG::Raid_AssistDispatch, numbers({playerId, teamId, inviteId}), std::move(onReply));
}

}  // namespace raid
