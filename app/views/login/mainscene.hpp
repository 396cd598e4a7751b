#pragma once
// The login scene ("MainScene"), the app's default scene: the loading
// background, a status line and a progress bar, and one of two ways in:
//
// - the channel path (a channel SDK in use): the SDK signs the player in,
//   the channel HTTP login assigns a server and logs in by itself, and the
//   login button enters the game once that login is complete;
// - the developer path: the player types an account and the scene connects
//   to the stored (or default) server with the developer password.
//
// Once the login is complete the scene preloads the first game scene's
// resources behind the progress bar and then enters it. It keeps the saved
// map "savedLogin.xml" (see SavedLogin).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/bound.hpp"
#include "core/table.hpp"
#include "packages/mvc/viewbase.hpp"

namespace login {

class LoginManager;

class MainScene : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "MainScene";
  static inline const app::ViewClass<MainScene> kViewClass{{
      .RESOURCE_FILENAME = "ui/uimainscene",
      .RESOURCE_GROUP = app::ViewResourceGroup{.items = {{.name = "spritesheets/common",
                                                          .type = "spritesheet",
                                                          .url = "spritesheets/common.plist",
                                                          .textures = "spritesheets/common.pvr.ccz"},
                                                         {.name = "skeleton/loading",
                                                          .type = "skeleton",
                                                          .url = "skeleton/loading/skeleton.json",
                                                          .textures = "skeleton/loading/skeleton.png",
                                                          .atlas = "skeleton/loading/skeleton.atlas"},
                                                         {.name = "spritesheets/update",
                                                          .type = "spritesheet",
                                                          .url = "spritesheets/update.plist",
                                                          .textures = "spritesheets/update.pvr.ccz"}},
                                               .loadDirect = true},
      .AUTO_LAYOUT = true,
  }};

  static constexpr std::size_t kFileReadCacheBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kFileReadCacheCount = 256;
  static constexpr std::size_t kMaxAccountBytes = 8;
  // The back-key switch fires on the release after this many.
  static constexpr int kBackKeySwitchPresses = 10;
  static constexpr float kSignInRetrySeconds = 10;
  static constexpr float kShownCheckPeriod = 0.1f;
  static constexpr const char* kHotUpdateFolder = "tolvupdate/";
  static constexpr const char* kCachedManifest = "project.manifest";
  static constexpr const char* kUrlCommand = "hexa:lintFop=";
  static constexpr const char* kUrlKey = "SERVER_PLATFORM_URL_LOGIN";

  MainScene(app::MyApp& app, std::string name, core::Args args);
  ~MainScene() override;
  std::string_view typeName() const override { return "MainScene"; }

  // The saved map as this run holds it in memory (read from the file when
  // a login scene is created); null before the first one.
  static core::Ref<core::Table> savedLogin();

  bool usesPlatform() const { return usePlatform_; }
  bool isProgressRunning() const { return progressRunning_; }
  double shownPercent() const { return shown_; }
  double targetPercent() const { return target_; }
  std::optional<int> lastLoginSta() const { return lastSta_; }

  // The buttons' handlers.
  void onLoginPressed();
  void onOkPressed();

  // A port box text the developer server box accepts: its number written
  // as text is the text itself, 1..65535.
  static std::optional<int> portFromBoxText(const std::string& text);
  // An IPv4 dotted quad or a host name of letters, digits, dots and hyphens.
  static bool isValidServerAddress(const std::string& text);
  // A port number (or its text) in 1..65535.
  static std::optional<int> validPort(const core::Value& v);

  // Published: usePlatform, progress, shownPercent, targetPercent;
  // onLoginPressed, onOkPressed.
  CORE_BOUND_MEMBERS(MainScene, ViewBase)

 protected:
  void onCreate(core::Args args) override;
  // Loads the first scene's resources, reporting done counts; bound to this
  // view's life. The view resource loader unless a subclass says otherwise.
  virtual void preloadFirstScene(const std::vector<std::string>& tags, std::function<void(int done)> progress,
                                 std::function<void()> complete);

 private:
  void developerPath();
  void channelPath();
  void installBackKey();
  void whenShown();
  void onStatus();
  void showLoginAgain();
  void takeChannelLogin();
  bool developerCommand(const std::string& text);
  void startProgress();
  void progressTick(float dt);
  void writeSaved();
  engine::Node* bound(std::string_view name) const;
  void show(std::string_view name, bool visible) const;
  void setDesc(const std::string& sourceText) const;
  std::string savedText(std::string_view key) const;

  LoginManager* login_ = nullptr;
  bool usePlatform_ = false;
  std::optional<int> lastSta_;
  bool progressRunning_ = false;
  bool entered_ = false;
  double shown_ = 0;
  double target_ = 0;
};

// The one line that makes createView("MainScene") find it.
void registerMainScene();

}  // namespace login
