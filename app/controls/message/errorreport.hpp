#pragma once
// One road for every failure of the client's own code: a script error that
// reaches the error hook and every line logged as an error are reported to
// the server, clear the message delegate's waits, and then raise an alert on
// a test server or drop the connection one second later on a live one.
// The login manager's "testServer" tells which.

#include <functional>
#include <string>

#include "core/error.hpp"

namespace app {

// Installs the error hook over `earlier` (called first, with the message
// prefixed "RGB:ff0000") and a log sink that sends error lines down the
// road. Before the app object exists nothing is reported, the rest runs.
void installErrorReporting(core::ErrorHook earlier = {});
// Tests: removes the hook and the sink.
void uninstallErrorReporting();

// Logs and reports like an error line, but keeps the delegate's waits.
void printErrorWithoutThrow(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The sink behind the hook, the error lines and printErrorWithoutThrow. An
// error raised while a report is under way is only logged.
void PopError(const std::string& text, bool skipReset);

// The important alert of a test server (text, what its OK does). Alerts
// come later; without a hook a test server shows nothing.
using ImportantAlert = std::function<void(const std::string& text, std::function<void()> onOk)>;
void setImportantAlertHook(ImportantAlert alert);
// How a live server's connection is dropped; NetWork Close unless replaced.
void setDisconnectHook(std::function<void()> disconnect);

// What marks a test server: the login manager's field of this name, or,
// while no login manager gives one, the global setting of this name.
inline constexpr const char* kTestServerSetting = "testServer";

}  // namespace app
