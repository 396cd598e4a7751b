/*
 * Plays a platform SDK from a Script. Each operation that receive gets is logged, may take a
 * scripted error, and otherwise can move the status between before init, before login and signed
 * in. The answer is a progress message carrying the status and the params table, followed by the
 * scripted commands. channelScript and guestScript build the scripts, and installFakeSdk hands the
 * bridge an SDK made from one.
 */
#include "tools/fakesdk/fakesdk.hpp"

#include <utility>

#include "native/network.hpp"
#include "native/typedvalue.hpp"

namespace fakesdk {

using core::Value;

namespace {

constexpr int kInit = 100, kLogin = 101, kLogout = 102, kBinding = 109;
constexpr int kGuestSupport = 0x1 | 0x8;
constexpr int kBeforeInit = 1, kBeforeLogin = 2, kSignedIn = 3;

core::Ref<core::Table> map(std::initializer_list<std::pair<const char*, Value>> entries) {
  auto t = core::Table::make();
  for (const auto& [k, v] : entries) t->set(k, v);
  return t;
}

}  // namespace

Script channelScript(const std::string& channel) {
  const std::string suffix = kGuestSuffix;
  // The name must be longer than the suffix, so "+guest" alone counts as a plain channel.
  // "kw+guest" goes to guestScript("kw"), which calls back here with "kw" and then adds the guest
  // settings.
  if (channel.size() > suffix.size() && channel.ends_with(suffix))
    return guestScript(channel.substr(0, channel.size() - suffix.size()));
  Script s;
  s.params = map({{"platName", Value(channel)}, {"version", Value("1.0")}, {"platSupport", Value(3)}});
  if (channel == "morvant") {
    s.params->set("autoLogin", Value("false"));
    s.userData = map({{"platform", Value(1)},
                      {"openid", Value("fake-openid")},
                      {"accessToken", Value("fake-access-token")},
                      {"payToken", Value("fake-pay-token")},
                      {"pf", Value("desktop")},
                      {"pf_key", Value("fake-pf-key")}});
  } else {
    s.userData = map({{"uid", Value("fake-uid")},
                      {"sid", Value("fake-sid")},
                      {"username", Value("fake-user")},
                      {"token", Value("fake-token")},
                      {"nruserid", Value("fake-nruser")},
                      {"timestamp", Value("0")},
                      {"sign", Value("fake-sign")}});
  }
  return s;
}

Script guestScript(const std::string& channel) {
  Script s = channelScript(channel);
  // Replaces the value channelScript has set, so this must come after that call.
  s.params->set("platSupport", Value(kGuestSupport));
  s.params->set("isguest", Value(1));
  s.commands[kBinding] = {"binding_success"};
  return s;
}

FakeSdk::FakeSdk(Script script) : script_(std::move(script)) {}

std::vector<int> FakeSdk::codes() const {
  std::vector<int> out;
  for (const auto& op : operations_) out.push_back(op.code);
  return out;
}

void FakeSdk::receive(const core::Ref<native::QelNetMsg>& msg) {
  // Read a copy: the sender's read position stays where it was.
  auto copy = msg->copy();
  Operation op{msg->type(), native::ReadObject(*copy)};
  operations_.push_back(op);

  std::string err;
  // Each run uses up one error: with two texts under 101, the first two logins fail and the third
  // goes through.
  if (auto it = script_.errors.find(op.code); it != script_.errors.end() && !it->second.empty()) {
    err = it->second.front();
    it->second.pop_front();
  }
  if (err.empty()) {
    switch (op.code) {
      case kInit:
        // A status moves only from the one expected before it. A login before init leaves it at 1,
        // yet is still answered with an empty error.
        if (status_ == kBeforeInit) status_ = kBeforeLogin;
        break;
      case kLogin:
        if (status_ == kBeforeLogin) {
          status_ = kSignedIn;
          // The user data is merged into params itself, so the report below and later ones carry
          // it.
          script_.userData->forEach([&](const Value& k, const Value& v) { script_.params->set(k, v); });
        }
        break;
      case kLogout:
        if (status_ == kSignedIn) status_ = kBeforeLogin;
        break;
      default: break;
    }
  }
  // Comes after the switch so that the message holds the new status. The commands follow it, and
  // go out after a failed run as well.
  report(op.code, err);
  if (auto it = script_.commands.find(op.code); it != script_.commands.end())
    for (const auto& c : it->second) sendCommand(c);
}

void FakeSdk::report(int lastOpt, const std::string& lastErr, int curOpt) {
  auto m = native::QelNetMsg::create();
  m->WriteType(native::kPlatformProgressMsg);
  m->WriteNumber(status_);
  // The order written differs from the order of the arguments: curOpt goes before lastOpt. The
  // receiver reads by position, so the writes must keep this order.
  m->WriteNumber(curOpt);
  m->WriteNumber(lastOpt);
  m->WriteString(lastErr);
  native::WriteObject(*m, Value(script_.params));
  native::NetWork::instance().injectReceived(m);
}

void FakeSdk::sendError(const std::string& text) {
  auto m = native::QelNetMsg::create();
  m->WriteType(native::kPlatformErrorMsg);
  m->WriteString(text);
  native::NetWork::instance().injectReceived(m);
}

void FakeSdk::sendCommand(const std::string& command) {
  auto m = native::QelNetMsg::create();
  m->WriteType(native::kPlatformCommandMsg);
  m->WriteString(command);
  native::NetWork::instance().injectReceived(m);
}

void FakeSdk::signOut() {
  // Set whatever the status was, unlike a logout through receive. The report names the logout
  // code, but nothing is added to operations_ and no scripted commands are sent.
  status_ = kBeforeLogin;
  report(kLogout);
}

std::shared_ptr<FakeSdk> installFakeSdk(const std::string& channel) {
  auto sdk = std::make_shared<FakeSdk>(channelScript(channel));
  native::IPlatformInterface::installSdk(sdk);
  // The caller gets the same object that was installed, so it can read the operations or change
  // the script while the SDK is in use.
  return sdk;
}

}  // namespace fakesdk
