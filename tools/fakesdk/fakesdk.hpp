#pragma once
// A scripted stand-in for a channel SDK, for developer runs on the desktop
// and for tests: it walks the SDK states (before init, before login,
// signed in), reports the channel's parameters, fails the operations its
// script names, sends the commands its script names, and records every
// operation it was given. It answers through NetWork::injectReceived, so
// the answers arrive on the next frame like a real SDK's.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/table.hpp"
#include "native/platforminterface.hpp"

namespace fakesdk {

struct Script {
  // Reported from the first answer on (platName, version, platSupport, ...).
  core::Ref<core::Table> params = core::Table::make();
  // Added once signed in (the channel's user data and tokens).
  core::Ref<core::Table> userData = core::Table::make();
  // Per operation code, the error texts of its next runs, one per run; a
  // failed run leaves the state as it was.
  std::map<int, std::deque<std::string>> errors;
  // Per operation code, the commands (203) sent after each run of it.
  std::map<int, std::vector<std::string>> commands;
};

// The script of a known channel ("morvant", "kw", "norvane", ...; any other
// name gets the same generic user data); every token is a made-up value.
// "CHANNEL+guest" is that channel's guest script.
Script channelScript(const std::string& channel);
// A guest account on the channel: guest accounts and binding supported
// beside the logout (platSupport 0x9), isguest 1, and the binding operation
// answered with "binding_success".
Script guestScript(const std::string& channel);
inline constexpr const char* kGuestSuffix = "+guest";

class FakeSdk final : public native::PlatformSdk {
 public:
  struct Operation {
    int code = 0;
    core::Value params;  // the typed value as read back
  };

  explicit FakeSdk(Script script);

  void receive(const core::Ref<native::QelNetMsg>& msg) override;

  const std::vector<Operation>& operations() const { return operations_; }
  // Codes only, in order.
  std::vector<int> codes() const;
  int status() const { return status_; }
  Script& script() { return script_; }

  // Answers the SDK can give on its own.
  void report(int lastOpt, const std::string& lastErr = {}, int curOpt = 0);
  static void sendError(const std::string& text);
  static void sendCommand(const std::string& command);
  // Goes back to before-login, as when the player signs out in the SDK.
  void signOut();

 private:
  Script script_;
  int status_ = 1;
  std::vector<Operation> operations_;
};

// Installs a fake SDK for channel behind the bridge and returns it.
std::shared_ptr<FakeSdk> installFakeSdk(const std::string& channel);

}  // namespace fakesdk
