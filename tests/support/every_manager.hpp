#pragma once
// Every manager the module catalog holds, made in an app: each registered
// model is then built and listening, and one a feature registers later is
// made without anyone naming it. The fuzz target of the player data and its
// test both make them this way. Header-only: tests/support itself links
// only core.

#include <string>
#include <string_view>
#include <vector>

#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace testsupport {

// The keys ("hero.heromanager") of the managers registered now, sorted: the
// catalog's manager paths without their "app.models." root.
inline std::vector<std::string> registeredManagerKeys() {
  constexpr std::string_view kRoot = "app.models.";
  std::vector<std::string> keys;
  for (const std::string& path : app::ModuleCatalog::instance().managerPaths())
    if (path.compare(0, kRoot.size(), kRoot) == 0) keys.push_back(path.substr(kRoot.size()));
  return keys;
}

// Makes each registered manager in app, in key order; returns the keys.
inline std::vector<std::string> makeEveryManager(app::MyApp& app) {
  std::vector<std::string> keys = registeredManagerKeys();
  for (const std::string& key : keys) app.getManager(key);
  return keys;
}

}  // namespace testsupport
