/*
 * Gives tests an app host whose only manager is a login manager that keeps reported texts in a
 * list. A ScopedFakeAppHost swaps it in for the global host, code under test reaches the manager
 * through getManager, and the test then reads the list from host.login.
 */
#pragma once
// A stand-in app object for tests: the login manager records ReportBug texts.

#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "core/error.hpp"
#include "core/host.hpp"

namespace testsupport {

class FakeLoginManager final : public core::HostObject {
 public:
  std::vector<std::string> reports;

  std::string_view typeName() const override { return "LoginManager"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "ReportBug") return core::HostObject::call(method, args);
    // A call without arguments still leaves an entry, so the size of reports equals the number of
    // ReportBug calls.
    reports.push_back(args.empty() ? std::string("<no text>") : core::toDisplayText(args[0]));
    return {};
  }
};

class FakeAppHost final : public app::AppHost {
 public:
  core::Ref<FakeLoginManager> login = core::make<FakeLoginManager>();

  core::Ref<core::HostObject> getManager(std::string_view key) override {
    if (key == "login.loginmanager") return login;
    // Any other key raises an error, so a test notices when the code asks for a manager it did not
    // expect.
    core::raise("no manager " + std::string(key));
  }
};

// Installs a FakeAppHost for the scope.
class ScopedFakeAppHost {
 public:
  ScopedFakeAppHost() : previous_(app::appHost()) { app::setAppHost(&host); }
  // Puts back the host found at construction, so nested scopes work as long as they end in reverse
  // order.
  ~ScopedFakeAppHost() { app::setAppHost(previous_); }
  // The global host pointer refers to the member host, so a copy would bring a second restore and
  // a host that was not installed.
  ScopedFakeAppHost(const ScopedFakeAppHost&) = delete;
  ScopedFakeAppHost& operator=(const ScopedFakeAppHost&) = delete;

  FakeAppHost host;

 private:
  app::AppHost* previous_;
};

}  // namespace testsupport
