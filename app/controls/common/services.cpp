#include "app/controls/common/services.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "core/callable.hpp"

namespace app {
namespace {

core::Value module(const char* name) { return core::Value(ServiceModule::create(name)); }

// The members data may reach: localization's lookups, Serialize, the ids.
core::Value localizationModule() {
  auto m = ServiceModule::create("localization");
  m->method("GetDesc", core::function([](core::Args a) {
     return Localization::GetDesc(core::arg(a, 0).isText() ? core::arg(a, 0).asText() : core::toDisplayText(core::arg(a, 0)),
                                  a.empty() ? a : a.subspan(1));
   }))
      .method("GetErrDesc", core::function([](core::Args a) {
        return Localization::GetErrDesc(core::arg(a, 0), a.empty() ? a : a.subspan(1));
      }))
      .method("GetZhNum",
              core::function([](core::Args a) { return core::Value(Localization::GetZhNum(core::arg(a, 0).numberOr(0))); }))
      .method("GetUserFont", core::function([](core::Args) { return core::Value(Localization::GetUserFont()); }));
  return core::Value(m);
}

core::Value serializeModule() {
  auto m = ServiceModule::create("Serialize");
  m->method("unserialize", core::function([](core::Args a) { return Serialize::unserialize(core::arg(a, 0)); }))
      .method("serialize", core::function([](core::Args a) {
        return Serialize::serialize(core::arg(a, 0), core::arg(a, 1).numberOr(1));
      }));
  return core::Value(m);
}

}  // namespace

void registerCommonServices() {
  auto& c = ServiceCatalog::instance();
  c.provide("common", "NOTIFY_TAG", [] {
    // The registry's own copy: what data writes into it cannot change the ids.
    auto ids = core::Table::make();
    notifyTagTable().forEach([&](const core::Value& k, const core::Value& v) { ids->set(k, v); });
    return core::Value(ids);
  });
  c.provide("common", "NotifyDispatch", [] { return module("NotifyDispatch"); });
  c.provide("common", "localization", localizationModule);
  c.provide("common", "Serialize", serializeModule);
  c.provide("common", "ViewStack", [] { return module("ViewStack"); });
  c.provide("common", "LogicGlobalDef", [] { return core::Value(core::Table::make()); });
  c.provide("common", "LocalConfig", [] { return module("LocalConfig"); });
  c.provide("common", "PriorityQueue", [] { return module("PriorityQueue"); });
  c.provide("common", "EventHandler", [] { return module("EventHandler"); });
}

}  // namespace app
