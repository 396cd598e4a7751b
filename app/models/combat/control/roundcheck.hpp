#pragma once
// The round results of a synchronised battle and their comparison: the
// client and the server each simulate every round; both results are kept
// under the round's key and compared once both are in. Out flags and soldier
// counts differing are printed here; log lines differing go to the server
// as bug reports (at most three lines a round, each with the twenty lines
// on either side). The comparison never changes the battle.

#include <compare>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/object.hpp"

namespace native {
class QelNetMsg;
}

namespace combat {

// Attempt (the field's restart count, 1 first) and round (1 first); its text
// "attempt_round" is what the logs show.
struct RoundKey {
  int attempt = 1;
  int round = 1;
  auto operator<=>(const RoundKey&) const = default;
  std::string text() const;
};

struct SideResult {
  bool isOut = false;
  // Soldiers left by soldier template id; a later stack of the same kind
  // replaces the earlier one.
  std::map<double, double> counts;
};

struct RoundResult {
  SideResult atk, def;
  std::vector<std::string> logs;
};

// The server's Combat_RoundEnd: attempt, round, attacker out (1: out), its
// entries, defender out, its entries, the log lines. A count below 0 reads
// nothing; one beyond the message raises the message's read error.
std::pair<RoundKey, RoundResult> readRoundEnd(native::QelNetMsg& m);
// The same message written, as a server sends it (the stand-in server's
// battles write theirs with it).
core::Ref<native::QelNetMsg> writeRoundEnd(const RoundKey& key, const RoundResult& r);

class RoundCheck {
 public:
  // One report a call (the login manager's ReportBug).
  using Report = std::function<void(const std::string& text)>;

  explicit RoundCheck(Report report) : report_(std::move(report)) {}

  // The client's result of a round just ended / the server's pushed one;
  // each replaces one stored under its key, then compares.
  void StoreClient(const RoundKey& key, RoundResult result);
  void StoreServer(const RoundKey& key, RoundResult result);

  // Compares at most one pair: the server result of the lowest key that has
  // a client result too (that server result goes; client results stay).
  void CheckRoundResult();

  const std::map<RoundKey, RoundResult>& serverResults() const { return svrRoundRes; }
  const std::map<RoundKey, RoundResult>& clientResults() const { return m_cacheFightLog; }

 private:
  void compareLogs(const std::vector<std::string>& svr, const std::vector<std::string>& clt);

  Report report_;
  std::map<RoundKey, RoundResult> svrRoundRes;
  std::map<RoundKey, RoundResult> m_cacheFightLog;
};

// The local text of a side whose result differs, none when they agree:
// out flags first, then the number of kinds, then the first kind (by
// template id) whose count differs.
std::optional<std::string> sideDifference(const SideResult& clt, const SideResult& svr);

}  // namespace combat
