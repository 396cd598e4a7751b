#pragma once
// What the other features ask of the signed-in session (the login manager
// gives it): bug lines sent to the server, the way back to the login scene,
// the channel's game-event reports, the server's test flag. Without a
// session these do nothing.

#include <optional>
#include <string>

#include "core/value.hpp"

namespace app {

class Session {
 public:
  static constexpr const char* kServiceName = "session";
  virtual ~Session() = default;

  virtual void reportBug(const std::string& text) = 0;
  virtual void returnToLoginScene() = 0;
  // The channel's report of a game event: its type and values.
  virtual void gatherGameData(int type, core::Args values) = 0;
  // The session's test-server flag; none while it has none.
  virtual std::optional<bool> testServer() = 0;
};

}  // namespace app
