#pragma once
// Managers and views by module path. Each feature adds one line per class
// (registerManager<HeroManager>("hero.heromanager")); the app object finds
// them as the script runtime would find modules: managers under
// "app.models.<key>", views under "<views root>.<name>".

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {

class MyApp;
class ManagerBase;
class ViewBase;
struct ViewClassFields;

class ModuleCatalog {
 public:
  using ManagerFactory = std::function<core::Ref<ManagerBase>(MyApp&, const std::string& key)>;
  using ViewFactory = std::function<core::Ref<ViewBase>(MyApp&, const std::string& name, core::Args args)>;

  static ModuleCatalog& instance();

  void addManager(std::string modulePath, ManagerFactory factory);
  // classFields: the fields the view class declares itself (null: none).
  void addView(std::string modulePath, ViewFactory factory, const ViewClassFields* classFields = nullptr);
  const ManagerFactory* findManager(const std::string& modulePath) const;
  const ViewFactory* findView(const std::string& modulePath) const;
  bool hasView(const std::string& modulePath) const { return findView(modulePath) != nullptr; }
  // The class fields of a registered view module (null: none, or no module).
  const ViewClassFields* findViewClass(const std::string& modulePath) const;
  // The module paths of the registered managers, sorted.
  std::vector<std::string> managerPaths() const;
  // The module paths of the registered views, sorted.
  std::vector<std::string> viewPaths() const;
  void clear();

 private:
  std::map<std::string, ManagerFactory, std::less<>> managers_;
  struct ViewEntry {
    ViewFactory factory;
    const ViewClassFields* classFields;
  };
  std::map<std::string, ViewEntry, std::less<>> views_;
};

// registerManager<T>("login.loginmanager"): T(MyApp&, key).
template <class T>
void registerManager(const std::string& key) {
  ModuleCatalog::instance().addManager(
      "app.models." + key, [](MyApp& app, const std::string& k) { return core::Ref<ManagerBase>(new T(app, k)); });
}

// registerView<T>("hero.uiherolist"): T(MyApp&, name, args), under "app.views".
// The view is built (ViewBase::create) right after its constructor, with
// the class fields T declares itself.
template <class T>
void registerView(const std::string& name, const std::string& root = "app.views") {
  ModuleCatalog::instance().addView(
      root + "." + name,
      [](MyApp& app, const std::string& n, core::Args args) {
        core::Ref<T> view(new T(app, n, args));
        view->create(ownViewClass<T>());
        return core::Ref<ViewBase>(view);
      },
      ownViewClass<T>());
}

}  // namespace app
