#pragma once
// The connection without sockets: what the delegate sends and what the wait
// lock is told go into one trace; server messages arrive through poll.

#include <string>
#include <variant>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"

namespace testsupport {

inline std::string describeMessage(const native::QelNetMsg& m) {
  std::string out = std::to_string(m.type()) + "[";
  for (std::size_t i = 0; i < m.fields().size(); ++i) {
    if (i) out += ",";
    const auto& f = m.fields()[i];
    if (const double* d = std::get_if<double>(&f)) out += core::formatNumber(*d);
    if (const std::int64_t* n = std::get_if<std::int64_t>(&f)) out += std::to_string(*n) + "L";
    if (const std::string* s = std::get_if<std::string>(&f)) out += *s;
  }
  return out + "]";
}

class Wire {
 public:
  std::vector<std::string> trace;

  Wire() {
    native::NetWork::instance().reset();
    app::MessageDelegate::resetAll();
    native::NetWork::instance().setSendHook(
        [this](const core::Ref<native::QelNetMsg>& m) { trace.push_back("sent " + describeMessage(*m)); });
    app::MessageDelegate::setWaitLockHooks([this] { trace.push_back("StartWait"); },
                                           [this] { trace.push_back("StopWait"); });
    app::MessageDelegate::AddDefaultHandler();
  }
  ~Wire() {
    app::MessageDelegate::resetAll();
    native::NetWork::instance().reset();
  }
  Wire(const Wire&) = delete;
  Wire& operator=(const Wire&) = delete;

  // The server sends number with one text field; the frame delivers it.
  void serverSends(int number, const std::string& text) {
    auto m = native::QelNetMsg::create();
    m->WriteType(number);
    m->WriteString(text);
    serverSends(m);
  }
  void serverSends(const core::Ref<native::QelNetMsg>& m) {
    native::NetWork::instance().injectReceived(m);
    native::NetWork::instance().poll();
  }

  // The server clock starts afresh and reads time, with the zone's offset
  // in seconds.
  void serverClockAt(std::int64_t time, std::int64_t zone = 0) {
    app::SyncTimer::resetState();
    app::SyncTimer::Install();
    app::SyncTimer::Init();
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Base_TimeSync);
    m->WriteLLong(time);
    m->WriteLLong(zone);
    serverSends(m);
  }

  // A callable that records its name and the first field it reads.
  core::Ref<core::Callable> reader(const std::string& name) {
    return core::function([this, name](core::Args a) {
      auto& m = dynamic_cast<native::QelNetMsg&>(core::arg(a, 0).asHost());
      trace.push_back(name + "(" + m.ReadString() + ")");
    });
  }

  // The messages of that number sent so far, as "number[fields]".
  std::vector<std::string> sent(int number) const {
    std::vector<std::string> out;
    const std::string prefix = "sent " + std::to_string(number) + "[";
    for (const auto& t : trace)
      if (t.starts_with(prefix)) out.push_back(t.substr(5));
    return out;
  }
};

}  // namespace testsupport
