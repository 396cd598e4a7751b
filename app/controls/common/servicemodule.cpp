/*
 * Gives script data named access to native functions and values, and keeps the loaders that build
 * such objects. A module is filled through chained method and field calls, then read by scanning
 * its lists from the front. The catalog holds one loader per registry and member pair; extending a
 * member wraps its loader in a new one, so no module is built until a loader runs.
 */
#include "app/controls/common/servicemodule.hpp"

namespace app {

// Names are not checked for duplicates. Lookups stop at the first match, so adding "a" twice
// leaves the first function in effect.
ServiceModule& ServiceModule::method(std::string name, core::Ref<core::Callable> fn) {
  methods_.emplace_back(std::move(name), std::move(fn));
  return *this;
}

ServiceModule& ServiceModule::field(std::string name, core::Value value) {
  fields_.emplace_back(std::move(name), std::move(value));
  return *this;
}

// Fields are searched first, so a field hides a method of the same name here, though not in call.
// An unknown name gives nil.
core::Value ServiceModule::member(std::string_view name) {
  for (const auto& [n, v] : fields_)
    if (n == name) return v;
  for (const auto& [n, f] : methods_)
    if (n == name) return core::Value(f);
  return {};
}

// Looks through the methods only; any other name, a field's included, goes to the base class.
core::Value ServiceModule::call(std::string_view method, core::Args args) {
  for (const auto& [n, f] : methods_)
    if (n == method) return f->call(args);
  return HostObject::call(method, args);
}

core::Ref<core::Callable> callableArg(core::Args a, std::size_t i, const char* operation) {
  const core::Value& v = core::arg(a, i);
  if (!v.isCallable()) core::raise(std::string(operation) + ": callback is not a function");
  return core::Ref<core::Callable>(&v.asCallable());
}

std::string textArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isText() ? std::string(v.asText()) : core::toDisplayText(v);
}

// The bound check keeps subspan inside the arguments: with two given, i = 1 yields the last one
// and i = 5 yields none.
core::Args argsFrom(core::Args a, std::size_t i) { return i < a.size() ? a.subspan(i) : core::Args(); }

ServiceCatalog& ServiceCatalog::instance() {
  static ServiceCatalog c;
  return c;
}

// Replaces an existing loader in place, so a pair occurs once and keeps its position. Whatever
// extendModule had wrapped around the old loader goes with it.
void ServiceCatalog::provide(std::string registry, std::string member, Loader loader) {
  for (auto& e : entries_)
    if (e.registry == registry && e.member == member) {
      e.loader = std::move(loader);
      return;
    }
  entries_.push_back({std::move(registry), std::move(member), std::move(loader)});
}

// The pointer refers into entries_, so a later provide that adds an entry, or clear, can leave it
// dangling. Use or copy it at once.
const ServiceCatalog::Loader* ServiceCatalog::find(std::string_view registry, std::string_view member) const {
  for (const auto& e : entries_)
    if (e.registry == registry && e.member == member) return &e.loader;
  return nullptr;
}

void ServiceCatalog::extendModule(const std::string& registry, const std::string& member,
                                  std::function<void(ServiceModule&)> add) {
  Loader before;
  // Copied by value because provide below overwrites the very entry the pointer refers to.
  if (const Loader* earlier = find(registry, member)) before = *earlier;
  provide(registry, member, [before = std::move(before), add = std::move(add), member] {
    // Runs the earlier loaders first. If A and then B extend a member, B's loader calls A's,
    // receives the module with A's methods and adds its own; on a shared name A's method wins.
    core::Value v = before ? before() : core::Value();
    auto* module = v.isHost() ? dynamic_cast<ServiceModule*>(&v.asHost()) : nullptr;
    if (!module) {
      if (!v.isNil()) return v;
      auto fresh = ServiceModule::create(member);
      add(*fresh);
      return core::Value(fresh);
    }
    add(*module);
    return v;
  });
}

}  // namespace app
