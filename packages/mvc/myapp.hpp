#pragma once
// The app object: the three service registries, managers created on first
// use by key, views created by name (three main-HUD views persist across
// scenes), and scene entry through the scene stack.

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {

class SceneEntry;

class MyApp final : public core::HostObject, public AppHost {
 public:
  // Builds configs_ from the defaults and the keys of configs, then runs the
  // creation steps. The new object becomes AppStatic.
  static core::Ref<MyApp> create(const core::Ref<core::Table>& configs = {});
  ~MyApp() override;

  // Enters name, or defaultSceneName when name is empty.
  core::Value run(std::string_view name = {});
  // Hands name and the scene's arguments to the scene stack.
  core::Value enterScene(std::string_view name, core::Args sceneArgs = {});
  core::Ref<ViewBase> createView(std::string_view name, core::Args args = {});
  core::Ref<core::HostObject> getManager(std::string_view key) override;
  // As getManager for a manager of an optional feature: null when this
  // build registers no manager under key.
  core::Ref<core::HostObject> optionalManager(std::string_view key) override;
  // The built manager T, found under its own key T::kKey; raises when that
  // key holds a manager of another type.
  template <class T>
  core::Ref<T> manager() {
    // Asked for all the time: once made, a manager is kept in its type's
    // slot (managers stay for the app's life), so the next ask is a load.
    const std::size_t slot = typedSlot<T>();
    if (T* made = madeManager<T>()) return core::Ref<T>(made);
    const std::string_view key = T::kKey;
    auto m = getManager(key);
    auto* t = dynamic_cast<T*>(m.get());
    if (!t) core::raise("MyApp:getManager() - manager \"" + std::string(key) + "\" is not of the asked type");
    if (slot < typed_.size()) typed_[slot].store(t, std::memory_order_release);
    return core::Ref<T>(t);
  }
  // As manager<T>() for a neighbour a build (a tool, a test) may leave out:
  // null, as optionalManager gives, when nothing is registered under T::kKey.
  template <class T>
  core::Ref<T> managerIfAny() {
    if (T* made = madeManager<T>()) return core::Ref<T>(made);  // made, so registered
    if (!hasManager(T::kKey)) return nullptr;
    return manager<T>();
  }
  // Whether this build registers a manager under key.
  bool hasManager(std::string_view key) const;
  core::Ref<ViewBase> PopUpView(const core::Ref<ViewBase>& view);
  void preEnterScene();
  void debugTime(const std::string& tag);
  void printDebugTime() const;

  const core::Table& configs() const { return *configs_; }
  core::Table& registry(std::string_view name);  // "message", "common", "component"
  const std::map<std::string, core::Ref<ManagerBase>, std::less<>>& loadedManagers() const { return loaded_manager; }

  // The scene stack installs how scenes are entered; until then enterScene
  // only logs.
  using SceneEntry = std::function<core::Value(std::string_view name, core::Args sceneArgs)>;
  void setSceneEntry(SceneEntry entry) { sceneEntry_ = std::move(entry); }

  // The persistent views and their re-init.
  static bool isConstView(std::string_view name);

  // The debug bit mask a hidden chat command sets: which war-map layers
  // stream. Unset, everything does.
  core::Value _debugKey;

  std::string_view typeName() const override { return "MyApp"; }
  // The members data may use: myapp_binding.cpp.
  CORE_BOUND_WRITABLE_MEMBERS(MyApp, HostObject)

 private:
  MyApp() = default;
  void onCreate();
  void loadRegistries();
  void reinitConstView(ViewBase& view, core::Args args);
  static std::string managerPath(std::string_view key);
  static void spellManagerPath(std::string& out, std::string_view key);

  core::Ref<core::Table> configs_;
  core::Ref<core::Table> message_, common_, component_;
  std::map<std::string, core::Ref<ManagerBase>, std::less<>> loaded_manager;
  std::map<std::string, core::Ref<ManagerBase>, std::less<>> loadedByKey_;  // the same, by key
  std::set<std::string, std::less<>> creating_;                             // managers inside their constructor or init
  // manager<T>()'s made managers, by a slot each type takes at its first
  // ask; atomic, since battle threads share one app's lookups.
  static std::size_t nextTypedSlot();
  template <class T>
  static std::size_t typedSlot() {
    static const std::size_t slot = nextTypedSlot();
    return slot;
  }
  // The manager T kept in its type's slot, or null before it is made.
  template <class T>
  T* madeManager() const {
    const std::size_t slot = typedSlot<T>();
    return slot < typed_.size() ? static_cast<T*>(typed_[slot].load(std::memory_order_acquire)) : nullptr;
  }
  std::array<std::atomic<void*>, 96> typed_{};
  std::map<std::string, core::Ref<ViewBase>, std::less<>> _constView;
  std::map<std::string, engine::Node*, std::less<>> _constPView;
  struct DebugInfo {
    std::vector<std::string> tagList;
    std::map<std::string, double> tagMap;
  } debugInfo;
  SceneEntry sceneEntry_;
  // The scene-entry service of the hub, while this app is the installed one.
  std::unique_ptr<app::SceneEntry> sceneService_;
};

// The app object, set first thing in its creation.
inline MyApp* AppStatic = nullptr;

}  // namespace app
