#pragma once
// A loopback stand-in for the game server. It speaks the client's wire
// format on its own network thread: it sends each new connection its session
// id, records what it receives (bug reports by text) and answers from a
// scenario, whose rules edit the player's records it holds. Tests steer it
// through this class: set variables, move the clock, delay or drop replies,
// push messages, close connections (also in the middle of a frame).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "native/qelnetmsg.hpp"
#include "tools/localserver/scenario.hpp"

namespace localserver {

// The server's own side of the battles it starts (battles/referee.hpp):
// it sees what the server sends and what it receives, and pushes what it
// has to add after the replies. Called under the server's lock, on its
// thread or a caller's.
class BattleSide {
 public:
  virtual ~BattleSide() = default;
  // A request before its rules run: the side may set variables they read
  // ("battleResult", the server's own result, at Combat_End).
  virtual void before(const native::QelNetMsg& /*msg*/, Vars& /*vars*/) {}
  // After before: what to push ahead of the request's replies.
  virtual std::vector<core::Ref<native::QelNetMsg>> ahead(const native::QelNetMsg& /*msg*/) { return {}; }
  // A reply or a push the server sends.
  virtual void sent(const native::QelNetMsg& msg) = 0;
  // A request and the replies its rules gave: what to push after them.
  virtual std::vector<core::Ref<native::QelNetMsg>> received(
      const native::QelNetMsg& msg, const std::vector<core::Ref<native::QelNetMsg>>& replies) = 0;
  // Test hook: the next rounds fought draw one number off.
  virtual void plantDifference(int rounds) = 0;
};

class LocalServer {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    // 0 picks a free port; port() tells which.
    std::uint16_t port = 0;
    Scenario scenario;
    // Called on the server's thread; empty for silence.
    std::function<void(const std::string&)> log;
    // Fights the battles the server starts; none: battles are left to the
    // scenario's rules.
    std::shared_ptr<BattleSide> battles;
    // The first connection's session id, the next ones counting on: a
    // server started again for the same client gives it new sessions.
    std::int64_t firstSessionId = 1;
  };

  // Binds and starts serving; throws std::system_error when it cannot bind.
  explicit LocalServer(Options options);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  std::uint16_t port() const;

  // Scenario variables (e.g. "loginResult" for a scripted refusal). Setting
  // "now" fixes the server clock there. Timed rules then due fire at once.
  void setVar(const std::string& name, VarValue value);
  // Moves the server clock (fixed or running) by seconds; due timed rules
  // fire at once and their pushes go to every open connection.
  void advanceClock(std::int64_t seconds);
  // Server time now, seconds since 1970 UTC.
  std::int64_t now() const;
  // A text command of the control channel (see docs/protocol.md): the
  // answer lines, each ending in a newline.
  std::string control(const std::string& line);
  // Replies built from now on leave after this delay.
  void setReplyDelay(std::chrono::milliseconds delay);
  // Requests of this number are recorded but not answered.
  void setDropped(int number, bool dropped);
  // With a battle side: the next rounds the server fights start their
  // generator one draw off, so their logs differ from the client's.
  void plantBattleDifference(int rounds);

  // To every open connection, in order with the replies already queued.
  void push(const native::QelNetMsg& msg);
  void sendRaw(std::string bytes);
  void closeConnections();
  // Sends the first half of msg's frame, then closes.
  void closeMidFrame(const native::QelNetMsg& msg);

  // What the server saw; safe from any thread.
  std::vector<std::string> bugReports() const;
  std::vector<core::Ref<native::QelNetMsg>> received() const;
  // Every message received, decoded, oldest first: Name(1, 7L, "text").
  std::vector<std::string> requestLog() const;
  // The rows the server holds now; empty when the scenario has no schema.
  PlayerTables playerTables() const;
  std::size_t openConnections() const;
  std::size_t acceptedConnections() const;
  // Requests answered (their replies queued, or none due), frames queued to
  // every session (the session report, replies, pushes), and whether a push
  // is on its way to the queue: a test that waits until a client has sent
  // as many requests as were handled and read as many frames as were queued
  // sees every answer due, whatever the load on the machine.
  struct Traffic {
    std::size_t handled = 0;
    std::size_t queued = 0;
    bool posting = false;
  };
  Traffic traffic() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One message as a line of text: its name (or number) and its fields,
// numbers as written, 64-bit numbers with an L, texts quoted.
std::string describe(const native::QelNetMsg& msg);

}  // namespace localserver
