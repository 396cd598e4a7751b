#pragma once
// The raid requests, field by field, and the reading of their replies.
// Waited requests: a second send of the same number while one is awaited
// is dropped by the message delegate, and touches stay locked until the
// reply. A reply callback that must not outlive its view is wrapped by
// the caller (SafeAckFunc).

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace native {
class QelNetMsg;
}

namespace raid {

using ErrorReply = std::function<void(const std::string& error)>;

// What a spy on the other side of a pairing brought back.
struct SpyResult {
  double level = 0;
  std::map<double, double> amounts;  // currency type -> amount
};
struct SpyReply {
  std::optional<SpyResult> result;  // set on success
  std::string error;                // the refusal otherwise
};
// Reads: the defence level, a count n, then n pairs of currency type and
// amount. A reply that holds fewer pairs than it counts, or fields of
// another kind, is refused with an error and nothing is taken from it; a
// leading text field is the server's refusal.
SpyReply readSpyResult(native::QelNetMsg& msg);
// The reply's first field as an error text ("" on success); a reply
// without one reads as a refusal.
std::string readErrorText(native::QelNetMsg& msg);

// Spy on a raid target (the report's form): player id, raid target id.
void investigateTarget(double playerId, double raidTargetId, ErrorReply onReply);
// Spy on the other side of a pairing (the ring's and hint's form):
// Raid_InvestigateRobot for a robot, else Raid_Investigate; player id, the
// side's player id.
void investigateSide(double playerId, double sidePlayerId, bool robot, std::function<void(const SpyReply&)> onReply);
// Prepares a raid on the other side: player id, its player id and type.
void prepareDispatch(double playerId, double sidePlayerId, double sidePlayerType, ErrorReply onReply);
// Sends a raid: player id, raid target id, the three slots' team ids (0
// for an empty slot, never left out).
void dispatch(double playerId, double raidTargetId, const std::array<double, 3>& slotTeams, ErrorReply onReply);
// Sets (team id) or clears (0) one defence position (from 1). Unwaited
// with no reply read, or waited with onReply.
void setDefenceTeamUnwaited(double playerId, double pos, double teamId);
void setDefenceTeam(double playerId, double pos, double teamId, ErrorReply onReply);
// Opens (1) or drops (0) the wall protection; waited, the reply only
// releases the wait.
void setProtect(double playerId, bool open);
// Alliance help: a team to an invitation of a member's defence or raid.
void assistDefend(double playerId, double teamId, double inviteId, ErrorReply onReply);
void assistDispatch(double playerId, double teamId, double inviteId, ErrorReply onReply);

}  // namespace raid
