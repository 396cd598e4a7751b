#pragma once
// A view entered or made by name for the loopback tests that stand in the
// hero heads, the battle scene or the world map: kept by name; its Update
// does nothing.

#include <algorithm>
#include <string>
#include <vector>

#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace loopback {

struct NamedStandIn final : app::ViewBase {
  static inline std::vector<std::string> made;
  NamedStandIn(app::MyApp& app, std::string name, core::Args a) : ViewBase(app, name, a) {
    made.push_back(name);
    setName(name);
  }
  core::Value call(std::string_view method, core::Args a) override {
    return method == "Update" ? core::Value() : ViewBase::call(method, a);
  }
  // A view of that name was made.
  static bool wasMade(const std::string& name) { return std::find(made.begin(), made.end(), name) != made.end(); }
};

}  // namespace loopback
