/*
 * Publishes the message numbers, the message delegate and the sync timer in the service catalog,
 * as values that script-style callers can use. registerMessageServices hands the catalog one
 * builder function for each. The delegate's methods check and convert their loosely typed
 * arguments, raising an error that names the bad kind, before they call the static C++ functions.
 */
#include "app/controls/message/services.hpp"

#include <string>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"

namespace app {
namespace {

core::Value msgTagTable() {
  auto t = core::Table::make();
  for (const auto& e : native::msgTags()) t->set(e.name, e.number);
  return core::Value(t);
}

// The method name serves only the error text; the conversion to a message number is left to
// QelNetMsg.
int numberArg(core::Args a, const char* method) {
  const core::Value& v = core::arg(a, 0);
  if (!v.isNumber())
    core::raise(std::string("MsgDelegate:") + method + " expects a message number, got " + v.kindName());
  return native::QelNetMsg::messageNumber(v);
}

// A drop notice from data: called with the reason's name.
MessageDelegate::DropNotice dropNoticeArg(const core::Value& v) {
  // Nil becomes an empty notice, which SendMsg treats as none given.
  if (v.isNil()) return {};
  if (!v.isCallable())
    core::raise(std::string("MsgDelegate:SendMsg expects a function as drop notice, got ") + v.kindName());
  // The notice holds its own reference, so the function stays alive for as long as the request is
  // kept.
  core::Ref<core::Callable> f = v.callableRef();
  return [f](MessageDelegate::Drop why) { f->invoke(MessageDelegate::dropName(why)); };
}

core::Value msgDelegateModule() {
  auto m = ServiceModule::create("MsgDelegate");
  m->method("AddDefaultHandler", core::function([](core::Args) { MessageDelegate::AddDefaultHandler(); }))
      .method("SendSimpleMsg", core::function([](core::Args a) {
                // The first argument is the number and the rest are fields: 7, 3, true sends the
                // fields 3 and 1.
                MessageDelegate::SendSimpleMsg(numberArg(a, "SendSimpleMsg"), a.subspan(1));
              }))
      .method("SendMsg", core::function([](core::Args a) {
                const core::Value& v = core::arg(a, 0);
                // A value that is no host object and a host object of another class both end as
                // null and raise the same error.
                auto* msg = v.isHost() ? dynamic_cast<native::QelNetMsg*>(&v.asHost()) : nullptr;
                if (!msg) core::raise(std::string("MsgDelegate:SendMsg expects a message, got ") + v.kindName());
                MessageDelegate::SendMsg(core::Ref<native::QelNetMsg>(msg), core::arg(a, 1).truthy(), core::arg(a, 2),
                                         dropNoticeArg(core::arg(a, 3)));
              }));
  return core::Value(m);
}

core::Value syncTimerModule() {
  // Installed while the module is built, so it comes before any Init or GetServerTime called
  // through the module.
  SyncTimer::Install();
  auto m = ServiceModule::create("SyncTimer");
  m->method("Init", core::function([](core::Args) { SyncTimer::Init(); }))
      .method("GetServerTime", core::function([](core::Args) { return core::Value(serverTime()); }));
  return core::Value(m);
}

}  // namespace

// SyncTimer is filed under "common", the other two under "message"; a lookup has to use the
// matching group.
void registerMessageServices() {
  auto& c = ServiceCatalog::instance();
  c.provide("message", "MSG_TAG", msgTagTable);
  c.provide("message", "MsgDelegate", msgDelegateModule);
  c.provide("common", "SyncTimer", syncTimerModule);
}

}  // namespace app
