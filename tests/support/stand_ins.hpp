#pragma once
// Stand-ins: a feature's tests put a neighbour that is not built yet (or
// not wanted) under its key before the app object is created.
//
//   testsupport::RecordingAlerts alerts;
//   testsupport::StandIns standIns;
//   standIns.manager<FakeHeroMgr>("hero.heromgr")
//       .view<StubView>("hero.uiherolist")
//       .service<app::Alerts>(alerts);
//
// Managers and views go into the module catalog (cleared by
// resetAppSingletons); services go into the hub and leave it again when
// the StandIns object goes away. A service stand-in installed before the
// start-up's own implementation wins over it. Header-only: tests/support
// itself links only core.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/common/services/hub.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace testsupport {

class StandIns {
 public:
  StandIns() = default;
  StandIns(const StandIns&) = delete;
  StandIns& operator=(const StandIns&) = delete;
  ~StandIns() {
    for (auto& undo : undo_) undo();
  }

  // A manager under its key ("hero.heromgr"), made by factory.
  StandIns& manager(const std::string& key, app::ModuleCatalog::ManagerFactory factory) {
    app::ModuleCatalog::instance().addManager("app.models." + key, std::move(factory));
    return *this;
  }
  // A manager class T(MyApp&, key) under its key.
  template <class T>
  StandIns& manager(const std::string& key) {
    app::registerManager<T>(key);
    return *this;
  }
  // A view under its module name ("hero.uiherolist"), made by factory.
  StandIns& view(const std::string& name, app::ModuleCatalog::ViewFactory factory) {
    app::ModuleCatalog::instance().addView("app.views." + name, std::move(factory));
    return *this;
  }
  // A view class T(MyApp&, name, args) under its module name.
  template <class T>
  StandIns& view(const std::string& name) {
    app::registerView<T>(name);
    return *this;
  }
  // A service, replacing whatever the hub holds for T until this object
  // goes away.
  template <class T>
  StandIns& service(T& impl) {
    T*& slot = app::services().slot<T>();
    slot = &impl;
    undo_.push_back([&impl] { app::uninstallService<T>(impl); });
    return *this;
  }

 private:
  std::vector<std::function<void()>> undo_;
};

// Alerts and confirmations recorded instead of shown. canShow decides what
// alert and confirm answer (an alert that cannot show is not recorded).
class RecordingAlerts final : public app::Alerts {
 public:
  struct Shown {
    std::string text;
    std::string title;  // "" for the standard button
    std::function<void()> ok;
    bool confirm = false;
    std::function<void()> cancel;  // confirmations only
    std::string cancelTitle;
    std::string tag;  // replacement tag, "" for none
    bool keepOpen = false;
    bool open = true;                // a tagged one until closeTagged
    std::function<void()> onClosed;  // confirmClosed only
    // Presses a button as the dialog would: its action, then the closed notice.
    void press(bool confirmed) {
      if (confirmed && ok) ok();
      if (!confirmed && cancel) cancel();
      closed();
    }
    void closed() {
      if (!onClosed) return;
      std::function<void()> run = std::move(onClosed);
      onClosed = nullptr;
      run();
    }
  };

  bool alert(const std::string& text, Callback onOk, std::optional<std::string> okTitle) override {
    if (canShow && !canShow()) return false;
    shown.push_back({text, okTitle.value_or(""), std::move(onOk), false, {}, "", "", false, true, {}});
    return true;
  }
  bool confirm(const std::string& text, Callback onConfirm, Callback onCancel, std::optional<std::string> confirmTitle,
               std::optional<std::string> cancelTitle) override {
    if (canShow && !canShow()) return false;
    shown.push_back({text,
                     confirmTitle.value_or(""),
                     std::move(onConfirm),
                     true,
                     std::move(onCancel),
                     cancelTitle.value_or(""),
                     "",
                     false,
                     true,
                     {}});
    return true;
  }
  // A tagged one refills the open entry of its tag.
  bool confirmTagged(const std::string& tag, bool keepOpen, const std::string& text, Callback onConfirm,
                     Callback onCancel, std::optional<std::string> confirmTitle,
                     std::optional<std::string> cancelTitle) override {
    if (canShow && !canShow()) return false;
    Shown entry{text,
                confirmTitle.value_or(""),
                std::move(onConfirm),
                true,
                std::move(onCancel),
                cancelTitle.value_or(""),
                tag,
                keepOpen,
                true,
                {}};
    for (auto& s : shown)
      if (s.open && s.tag == tag) {
        s = std::move(entry);
        return true;
      }
    shown.push_back(std::move(entry));
    return true;
  }
  void closeTagged(const std::string& tag) override {
    for (auto& s : shown)
      if (s.tag == tag) s.open = false;
  }
  // Recorded as a confirmation; closed() runs the closed notice, as the
  // dialog's removal would.
  bool confirmClosed(const std::string& text, Callback onConfirm, Callback onCancel, Callback onClosed,
                     std::optional<std::string> confirmTitle) override {
    if (canShow && !canShow()) return false;
    Shown entry{text, confirmTitle.value_or(""), std::move(onConfirm), true, std::move(onCancel), "", "", false,
                true, std::move(onClosed)};
    shown.push_back(std::move(entry));
    return true;
  }

  std::vector<Shown> shown;
  std::function<bool()> canShow;  // empty: always
};

// Toasts recorded as (text, good).
class RecordingToasts final : public app::Toasts {
 public:
  void show(const std::string& text, bool good) override { shown.emplace_back(text, good); }
  std::vector<std::pair<std::string, bool>> shown;
};

// Scene entries recorded by name; nothing is entered.
class RecordingSceneEntry final : public app::SceneEntry {
 public:
  core::Value enterScene(std::string_view name, core::Args) override {
    entered.emplace_back(name);
    return {};
  }
  std::vector<std::string> entered;
};

// Views opened over the running scene and tooltips shown, recorded by name
// with their arguments (the running scene left out); nothing is shown.
class RecordingSceneViews final : public app::SceneViews {
 public:
  struct Opened {
    std::string name;
    std::vector<core::Value> args;
  };
  bool open(std::string_view name, core::Args viewArgs) override {
    opened.push_back({std::string(name), {viewArgs.begin(), viewArgs.end()}});
    return true;
  }
  struct Hinted {
    std::string name;
    std::vector<core::Value> args;
    float x, y;
    std::optional<int> direction;
    std::optional<engine::Size> touched;
  };
  bool showHint(std::string_view name, core::Args viewArgs, float x, float y, std::optional<int> direction,
                std::optional<engine::Size> touched) override {
    hints.push_back({std::string(name), {viewArgs.begin(), viewArgs.end()}, x, y, direction, touched});
    return true;
  }
  std::vector<Opened> opened;
  std::vector<Hinted> hints;
};

}  // namespace testsupport
