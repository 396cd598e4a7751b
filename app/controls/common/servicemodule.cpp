#include "app/controls/common/servicemodule.hpp"

namespace app {

ServiceModule& ServiceModule::method(std::string name, core::Ref<core::Callable> fn) {
  methods_.emplace_back(std::move(name), std::move(fn));
  return *this;
}

ServiceModule& ServiceModule::field(std::string name, core::Value value) {
  fields_.emplace_back(std::move(name), std::move(value));
  return *this;
}

core::Value ServiceModule::member(std::string_view name) {
  for (const auto& [n, v] : fields_)
    if (n == name) return v;
  for (const auto& [n, f] : methods_)
    if (n == name) return core::Value(f);
  return {};
}

core::Value ServiceModule::call(std::string_view method, core::Args args) {
  for (const auto& [n, f] : methods_)
    if (n == method) return f->call(args);
  return HostObject::call(method, args);
}

ServiceCatalog& ServiceCatalog::instance() {
  static ServiceCatalog c;
  return c;
}

void ServiceCatalog::provide(std::string registry, std::string member, Loader loader) {
  for (auto& e : entries_)
    if (e.registry == registry && e.member == member) {
      e.loader = std::move(loader);
      return;
    }
  entries_.push_back({std::move(registry), std::move(member), std::move(loader)});
}

const ServiceCatalog::Loader* ServiceCatalog::find(std::string_view registry, std::string_view member) const {
  for (const auto& e : entries_)
    if (e.registry == registry && e.member == member) return &e.loader;
  return nullptr;
}

}  // namespace app
