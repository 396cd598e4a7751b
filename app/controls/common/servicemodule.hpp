#pragma once
// A service module as data sees it: a named host object whose methods and
// fields are listed once (AppStatic.common.localization:GetDesc(...)).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/callable.hpp"
#include "core/host.hpp"

namespace app {

class ServiceModule final : public core::HostObject {
 public:
  explicit ServiceModule(std::string name) : name_(std::move(name)) {}
  static core::Ref<ServiceModule> create(std::string name) { return core::make<ServiceModule>(std::move(name)); }

  ServiceModule& method(std::string name, core::Ref<core::Callable> fn);
  ServiceModule& field(std::string name, core::Value value);

  std::string_view typeName() const override { return name_; }
  core::Value member(std::string_view name) override;
  core::Value call(std::string_view method, core::Args args) override;

 private:
  std::string name_;
  std::vector<std::pair<std::string, core::Ref<core::Callable>>> methods_;
  std::vector<std::pair<std::string, core::Value>> fields_;
};

// Arguments of module methods as data passes them.
// The function at i; raises "<operation>: callback is not a function".
core::Ref<core::Callable> callableArg(core::Args a, std::size_t i, const char* operation);
// The text at i; another value as it displays.
std::string textArg(core::Args a, std::size_t i);
// The arguments from i on (none when fewer were given).
core::Args argsFrom(core::Args a, std::size_t i);

// The members of the app object's three registries ("message", "common",
// "component"). Each library provides the loaders of its members; the app
// object runs them in its fixed row order when it is created.
class ServiceCatalog {
 public:
  using Loader = std::function<core::Value()>;
  static ServiceCatalog& instance();

  void provide(std::string registry, std::string member, Loader loader);
  // The loader of a member, or null when no library provides it.
  const Loader* find(std::string_view registry, std::string_view member) const;
  // Several libraries may fill one member module (a module named as the
  // member): each adds its methods on top of what was provided before, in
  // whatever order they register. A member provided as something other
  // than a module is left as it is.
  void extendModule(const std::string& registry, const std::string& member, std::function<void(ServiceModule&)> add);
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::string registry;
    std::string member;
    Loader loader;
  };
  std::vector<Entry> entries_;
};

}  // namespace app
