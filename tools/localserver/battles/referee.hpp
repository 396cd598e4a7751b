#pragma once
// The server's side of the battles localserver starts: it fights each one
// itself, with the game's own battle code over the game's records, from
// what it sent and what the client uploads. It keeps a mirror of the
// player's records from the sync messages it sends, builds the field from
// its Combat_Start (map, enemy teams, seed), takes the attacking teams of
// an accepted Combat_TeamInfo, plays a round at every Combat_RoundStart and
// answers it with Combat_RoundEnd: the round's result and log lines, which
// the client compares with its own. A restart notice (Combat_End 0) starts
// the next attempt with the next seed, as the client's restart does. At the
// battle's end the scenario's reward rules read the server's own result.
//
// Hero spell casts (Combat_Record) are replayed at their frames when the
// scenario's "heroSpells" names the attacking hero's spells (ids of
// config/spells/, "9001,9002") as the teams are uploaded: such a round stays
// open, stepped to each cast's frame, and is answered once the client's next
// battle message (the next round's start, a Combat_End) shows it is over.
//
// It holds an app object of its own, so it lives only in a process without
// a client (the localserver program), on the server's thread.

#include <memory>
#include <string>
#include <vector>

#include "native/qelnetmsg.hpp"
#include "tools/localserver/localserver.hpp"

namespace localserver {

inline constexpr const char* kTeamSoldierCap = "teamSoldierCap";

class Referee final : public BattleSide {
 public:
  // root: the folder that holds config/ (the game's source root);
  // configRoots: folders whose config/ records come before root's.
  explicit Referee(const std::string& root, const std::vector<std::string>& configRoots = {});
  ~Referee();
  Referee(const Referee&) = delete;
  Referee& operator=(const Referee&) = delete;

  // At the battle's Combat_End: "battleResult" the server's own result
  // when it fought the battle to its end, else the client's claim. At a
  // Team_AddSoldier: "teamSoldierCap", where the scenario declares it, the
  // soldiers the team's hero leads (0 without the team or its hero); at a
  // Team_Create, those the chosen hero leads.
  void before(const native::QelNetMsg& msg, Vars& vars) override;
  // At a Combat_End, the result of the round still open.
  std::vector<core::Ref<native::QelNetMsg>> ahead(const native::QelNetMsg& msg) override;
  void sent(const native::QelNetMsg& msg) override;
  std::vector<core::Ref<native::QelNetMsg>> received(const native::QelNetMsg& msg,
                                                     const std::vector<core::Ref<native::QelNetMsg>>& replies) override;
  // The generator of each of the next rounds is moved one draw on before
  // the round, so the server's log differs from the first line.
  void plantDifference(int rounds) override;

  // The game's source root, whose config/ the client reads too.
  static std::string defaultRoot();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace localserver
