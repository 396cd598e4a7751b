/*
 * Wraps the native helpers of the common layer as script modules and registers their loaders. Each
 * builder creates a new module whose functions capture nothing: they unpack the script's
 * arguments, forward to a static function and wrap its result. Listeners, the view stack and
 * configuration are therefore reached through those static classes, not held per module.
 * Registration only stores the builders; a module comes into being when its loader is run.
 */
#include "app/controls/common/services.hpp"

#include "app/controls/common/eventhandler.hpp"
#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/priorityqueue.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/viewstack.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace app {
namespace {

// The members data may reach: localization's lookups, Serialize, the ids.
core::Value localizationModule() {
  auto m = ServiceModule::create("localization");
  m->method("GetDesc", core::function([](core::Args a) {
              // The first argument is the key, shown as text if it is not text already, and the
              // rest are passed on. The empty check matters because subspan(1) on no arguments
              // would be out of range.
              return Localization::GetDesc(
                  core::arg(a, 0).isText() ? core::arg(a, 0).asText() : core::toDisplayText(core::arg(a, 0)),
                  a.empty() ? a : a.subspan(1));
            }))
      .method("GetErrDesc", core::function([](core::Args a) {
                // Unlike GetDesc, the first argument is handed over unconverted, whatever its
                // kind.
                return Localization::GetErrDesc(core::arg(a, 0), a.empty() ? a : a.subspan(1));
              }))
      .method("GetZhNum", core::function([](core::Args a) {
                // An argument that is not a number counts as 0.
                return core::Value(Localization::GetZhNum(core::arg(a, 0).numberOr(0)));
              }))
      .method("GetUserFont", core::function([](core::Args) { return core::Value(Localization::GetUserFont()); }));
  return core::Value(m);
}

core::Value serializeModule() {
  auto m = ServiceModule::create("Serialize");
  // Passes the value itself, so numbers and booleans are accepted too and other kinds raise. The
  // form stays Runtime, which means the conversion hook applies to script reads.
  m->method("unserialize", core::function([](core::Args a) { return Serialize::unserialize(core::arg(a, 0)); }))
      .method("serialize", core::function([](core::Args a) {
                // Without a numeric second argument the level is 1. A number outside the permitted
                // levels still raises inside serialize.
                return Serialize::serialize(core::arg(a, 0), core::arg(a, 1).numberOr(1));
              }));
  return core::Value(m);
}

// The first argument of each call but curNotifyParam identifies the notification. In
// AddNotifyListener(id, fn, x, y), fn must be a function and x and y are passed along as extra
// arguments; for adding or dispatching a notification, everything after the id is passed along.
core::Value notifyDispatchModule() {
  auto m = ServiceModule::create("NotifyDispatch");
  m->method("AddNotification",
            core::function([](core::Args a) { NotifyDispatch::AddNotification(core::arg(a, 0), argsFrom(a, 1)); }))
      .method("DispatchNotification", core::function([](core::Args a) {
                NotifyDispatch::DispatchNotification(core::arg(a, 0), argsFrom(a, 1));
              }))
      .method("AddNotifyListener", core::function([](core::Args a) {
                NotifyDispatch::AddNotifyListener(core::arg(a, 0), callableArg(a, 1, "AddNotifyListener"),
                                                  argsFrom(a, 2));
              }))
      .method("RemoveNotifyListener", core::function([](core::Args a) {
                return core::Value(
                    NotifyDispatch::RemoveNotifyListener(core::arg(a, 0), callableArg(a, 1, "RemoveNotifyListener")));
              }))
      // The arguments as a list, empty ones as holes; nothing outside a
      // delivery.
      .method("curNotifyParam", core::function([](core::Args) {
                // Tested first, so that a script can tell "no delivery running" (nil) from a
                // delivery without arguments (an empty list).
                if (!NotifyDispatch::s_curNotify) return core::Value();
                auto list = core::Table::make();
                const std::vector<core::Value> params = NotifyDispatch::curNotifyParam();
                // Script lists count from 1, so params[0] is stored under key 1 and params[2]
                // under key 3.
                for (std::size_t i = 0; i < params.size(); ++i)
                  list->set(core::Value(static_cast<double>(i + 1)), params[i]);
                return core::Value(list);
              }));
  return core::Value(m);
}

core::Value viewStackModule() {
  auto m = ServiceModule::create("ViewStack");
  // The field takes the listener's value at the moment the module is built; assigning another one
  // to ViewStack::changeListener later does not change this field.
  m->field("changeListener", core::Value(ViewStack::changeListener))
      .method("size", core::function([](core::Args) { return core::Value(static_cast<double>(ViewStack::size())); }))
      .method("pushView", core::function([](core::Args a) { ViewStack::pushView(callableArg(a, 0, "pushView")); }))
      .method("popView", core::function([](core::Args) {
                // A null reference is turned into nil explicitly, so the script can test the
                // result before calling it.
                core::Ref<core::Callable> top = ViewStack::popView();
                return top ? core::Value(top) : core::Value();
              }))
      .method("openTop", core::function([](core::Args) { ViewStack::openTop(); }))
      .method("openBottom", core::function([](core::Args) { ViewStack::openBottom(); }));
  return core::Value(m);
}

core::Value localConfigModule() {
  auto m = ServiceModule::create("LocalConfig");
  // Keys pass through textArg, so a number given as a key reaches the configuration as its display
  // text. The value to store is passed on as it is.
  m->method("GetConfig", core::function([](core::Args a) { return LocalConfig::GetConfig(textArg(a, 0)); }))
      .method("SetConfig",
              core::function([](core::Args a) { LocalConfig::SetConfig(textArg(a, 0), core::arg(a, 1)); }));
  return core::Value(m);
}

// A listener can be removed in two ways: by a second text, or by the function itself. The latter
// raises when its second argument is not a function. Execute forwards all arguments after the
// event name.
core::Value eventHandlerModule() {
  auto m = ServiceModule::create("EventHandler");
  m->method("RegisterListener", core::function([](core::Args a) {
              return core::Value(EventHandler::RegisterListener(textArg(a, 0), callableArg(a, 1, "RegisterListener")));
            }))
      .method("UnRegisterListener",
              core::function([](core::Args a) { EventHandler::UnRegisterListener(textArg(a, 0), textArg(a, 1)); }))
      .method("UnRegisterListenerByHandler", core::function([](core::Args a) {
                EventHandler::UnRegisterListenerByHandler(textArg(a, 0),
                                                          callableArg(a, 1, "UnRegisterListenerByHandler"));
              }))
      .method("Execute", core::function([](core::Args a) { EventHandler::Execute(textArg(a, 0), argsFrom(a, 1)); }));
  return core::Value(m);
}

}  // namespace

// Run this before other libraries extend these members: provide replaces the stored loader, so
// methods added to "ViewStack" earlier through extendModule would be lost. Running it again
// restores the plain loaders in the same way.
void registerCommonServices() {
  auto& c = ServiceCatalog::instance();
  c.provide("common", "NOTIFY_TAG", [] {
    // The registry's own copy: what data writes into it cannot change the ids.
    auto ids = core::Table::make();
    notifyTagTable().forEach([&](const core::Value& k, const core::Value& v) { ids->set(k, v); });
    return core::Value(ids);
  });
  c.provide("common", "NotifyDispatch", notifyDispatchModule);
  c.provide("common", "localization", localizationModule);
  c.provide("common", "Serialize", serializeModule);
  c.provide("common", "ViewStack", viewStackModule);
  // Starts empty for others to fill. Each run of the loader makes a new table, so entries written
  // into one do not appear in the next.
  c.provide("common", "LogicGlobalDef", [] { return core::Value(core::Table::make()); });
  c.provide("common", "LocalConfig", localConfigModule);
  c.provide("common", "PriorityQueue", ScriptPriorityQueue::classModule);
  c.provide("common", "EventHandler", eventHandlerModule);
}

}  // namespace app
