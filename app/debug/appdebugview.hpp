#pragma once
// The overlay view, drawn in code over the running scene: a translucent
// grey layer that takes no touches, the tab row "console", "data" and
// "version" along the top, and a warning ticker. Only the selected tab's
// controls exist; each tab is its own class (debugtabs.hpp).

#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/viewbase.hpp"

namespace appdebug {

class ConsoleTab;
class DataTab;
class VersionTab;

// Texts the tabs draw in; the file is not shipped, so the engine falls back
// to the system font.
inline constexpr const char* kDebugFont = "font/PingFangRegular.ttf";

class AppDebugView final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "AppDebugView";
  static constexpr float kTitleSize = 72;
  static constexpr float kTabLeft = 50;
  static constexpr float kTabGap = 50;
  static constexpr float kTabTop = 50;
  static constexpr float kWarningSize = 96;
  static constexpr float kWarningSeconds = 6;
  static constexpr float kWarningMargin = 100;

  AppDebugView(app::MyApp& app, std::string name, core::Args args);
  ~AppDebugView() override;
  std::string_view typeName() const override { return "AppDebugView"; }

  // From 1; the chosen tab's selection runs.
  void _clickTabBt(int index);
  void _popWarning(const std::string& text);

  // The visible screen in design units.
  engine::Size screen() const;
  const std::vector<core::Ref<engine::ui::Button>>& tabButtons() const { return tabs_; }
  // The open tab of each kind, or null.
  ConsoleTab* console() const { return console_.get(); }
  DataTab* data() const { return data_.get(); }
  VersionTab* version() const { return version_.get(); }
  engine::Node* greyLayer() const { return grey_.get(); }

  void openConsole();
  void closeConsole();
  void openData();
  void closeData();
  void openVersion();
  void closeVersion();

 protected:
  void onCreate(core::Args args) override;

 private:
  void _createDebugTabButton(const std::string& title, std::function<void()> select);
  void closeAll();

  core::Ref<engine::Node> grey_;
  std::vector<core::Ref<engine::ui::Button>> tabs_;
  std::vector<std::function<void()>> selects_;
  float nextTabX_ = kTabLeft;
  std::unique_ptr<ConsoleTab> console_;
  std::unique_ptr<DataTab> data_;
  std::unique_ptr<VersionTab> version_;
};

// "AppDebugView" in the module catalog.
void registerAppDebugView();

}  // namespace appdebug
