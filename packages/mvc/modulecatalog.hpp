#pragma once
// Managers and views by module path. Each feature adds one line per class
// (registerManager<HeroManager>("hero.heromanager")); the app object finds
// them as the script runtime would find modules: managers under
// "app.models.<key>", views under "<views root>.<name>".

#include <functional>
#include <map>
#include <string>

#include "core/value.hpp"

namespace app {

class MyApp;
class ManagerBase;
class ViewBase;

class ModuleCatalog {
 public:
  using ManagerFactory = std::function<core::Ref<ManagerBase>(MyApp&, const std::string& key)>;
  using ViewFactory = std::function<core::Ref<ViewBase>(MyApp&, const std::string& name, core::Args args)>;

  static ModuleCatalog& instance();

  void addManager(std::string modulePath, ManagerFactory factory);
  void addView(std::string modulePath, ViewFactory factory);
  const ManagerFactory* findManager(const std::string& modulePath) const;
  const ViewFactory* findView(const std::string& modulePath) const;
  void clear();

 private:
  std::map<std::string, ManagerFactory, std::less<>> managers_;
  std::map<std::string, ViewFactory, std::less<>> views_;
};

// registerManager<T>("login.loginmanager"): T(MyApp&, key).
template <class T>
void registerManager(const std::string& key) {
  ModuleCatalog::instance().addManager("app.models." + key, [](MyApp& app, const std::string& k) {
    return core::Ref<ManagerBase>(new T(app, k));
  });
}

// registerView<T>("hero.uiherolist"): T(MyApp&, name, args), under "app.views".
template <class T>
void registerView(const std::string& name, const std::string& root = "app.views") {
  ModuleCatalog::instance().addView(root + "." + name, [](MyApp& app, const std::string& n, core::Args args) {
    return core::Ref<ViewBase>(new T(app, n, args));
  });
}

}  // namespace app
