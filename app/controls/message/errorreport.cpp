/*
 * Script errors and error log lines enter through onScriptError and onLogLine, explicit calls
 * through printErrorWithoutThrow, and all three end in PopError. The Road object holds the hooks
 * and a busy flag, which PopError sets while it works so that a failure inside a report does not
 * start another. Each stage of a report runs inside step, so one that throws does not stop the
 * next. The error hook and the log sink work only between installErrorReporting and
 * uninstallErrorReporting.
 */
#include "app/controls/message/errorreport.hpp"

#include <cstdarg>
#include <memory>
#include <optional>
#include <utility>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "native/network.hpp"

namespace app {
namespace {

constexpr float kDisconnectDelay = 1.0f;

// earlier, sink and installed belong to one installation and change together; alert and disconnect
// are set on their own and survive an uninstall.
struct Road {
  core::ErrorHook earlier;
  int sink = 0;
  bool installed = false;
  // Set while an error is being reported: what fails meanwhile is only
  // logged, never reported again.
  bool busy = false;
  ImportantAlert alert;
  std::function<void()> disconnect;
};

Road& road() {
  static Road r;
  return r;
}

class BusyScope {
 public:
  BusyScope() { road().busy = true; }
  ~BusyScope() { road().busy = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// Callers hold busy while a step runs, so the line logged for its failure is not reported in turn.
template <class F>
void step(const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    core::printError("error report: %s failed: %s", what, e.what());
  }
}

void onScriptError(const std::string& message) {
  if (road().busy) {
    core::logLine(core::LogLevel::Error, message);
    return;
  }
  {
    // This scope must end before PopError below, which returns at once while busy is set.
    BusyScope busy;
    if (road().earlier) step("earlier hook", [&] { road().earlier("RGB:ff0000" + message); });
  }
  PopError(message, false);
}

void onLogLine(core::LogLevel level, std::string_view line) {
  if (level != core::LogLevel::Error || road().busy) return;
  PopError(std::string(line), false);
}

void scheduleDisconnect() {
  auto& scheduler = engine::Director::instance().scheduler();
  // The callback needs its own id to unschedule itself after one run, but the id exists only once
  // schedule has returned, hence the shared slot.
  auto id = std::make_shared<engine::Scheduler::Id>(0);
  *id = scheduler.schedule(
      [id](float) {
        engine::Director::instance().scheduler().unschedule(*id);
        if (road().disconnect)
          road().disconnect();
        else
          native::NetWork::instance().Close();
      },
      kDisconnectDelay);
}

// The session's flag decides; the global setting stands in only while no
// session answers with one.
bool onTestServer(Session* session) {
  // Stays empty without a session, when testServer throws or when it gives no value; a definite
  // false still wins over a true global setting.
  std::optional<bool> flag;
  if (session) step("testServer", [&] { flag = session->testServer(); });
  if (flag) return *flag;
  return globalSettings().get(kTestServerSetting).truthy();
}

}  // namespace

void installErrorReporting(core::ErrorHook earlier) {
  // Removing a previous installation first keeps a second call from leaving two sinks, which would
  // report each error line twice.
  uninstallErrorReporting();
  road().earlier = std::move(earlier);
  road().sink = core::addLogSink(onLogLine);
  road().installed = true;
  core::setErrorHook(onScriptError);
}

void uninstallErrorReporting() {
  if (!road().installed) return;
  core::removeLogSink(road().sink);
  core::setErrorHook(std::move(road().earlier));
  road().earlier = nullptr;
  road().installed = false;
}

void printErrorWithoutThrow(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = core::vstrprintf(fmt, args);
  va_end(args);
  // Read before the scope below sets busy, otherwise it would be true on every call.
  const bool nested = road().busy;
  {
    // The line is logged here; the sink must not report it with a reset.
    BusyScope busy;
    core::logLine(core::LogLevel::Error, text);
  }
  if (!nested) PopError(text, true);
}

void PopError(const std::string& text, bool skipReset) {
  if (road().busy) return;
  BusyScope busy;
  Session* session = app::session();
  if (session) step("ReportBug", [&] { session->reportBug(text); });
  if (!skipReset) step("MsgDelegate Reset", [] { MessageDelegate::Reset(); });
  if (onTestServer(session)) {
    // Returns before the disconnect, so a test server's connection stays up even when no alert is
    // set.
    if (!road().alert) return;
    step("alert", [&] {
      road().alert(text, [skipReset] {
        if (skipReset) return;
        // The session is looked up again because the one reported to may be gone by the time OK is
        // pressed.
        if (Session* now = app::session()) now->returnToLoginScene();
      });
    });
    return;
  }
  step("disconnect", scheduleDisconnect);
}

void setImportantAlertHook(ImportantAlert alert) { road().alert = std::move(alert); }
void setDisconnectHook(std::function<void()> disconnect) { road().disconnect = std::move(disconnect); }

}  // namespace app
