#pragma once
// The hot update's screens, built straight from their layouts: they run
// before the game's app object and view framework exist.
//
// UiUpdateMain ("ui/uiupdate"): splash, loading music, background, a
// progress bar with a travelling marker, a status line, a version line and
// tips that change every 8 s. UiUpdateAlert ("ui/base/alert_common"): a
// message with one button, or an OK and a cancel button.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.hpp"

namespace engine::layout {
class Timeline;
}
namespace engine::ui {
class LoadingBar;
class Text;
class Widget;
}  // namespace engine::ui

namespace update {

// The node below root whose name binds as name ("#processBar" for
// "processBar"), or one named name itself; null when none.
engine::Node* findBound(engine::Node& root, std::string_view name);

class UiUpdateMain : public engine::Node {
 public:
  static constexpr const char* kLayout = "ui/uiupdate";
  static constexpr const char* kSplash = "icon/loading/first.jpg";
  static constexpr const char* kBackground = "icon/loading/bg.jpg";
  static constexpr const char* kMusic = "audio/music/loading.mp3";
  static constexpr float kSplashSeconds = 2;
  static constexpr float kTipSeconds = 8;
  static constexpr int kSplashZ = 100;

  // pick(n) chooses a tip index below n (a random one by default).
  using Pick = std::function<std::size_t(std::size_t n)>;
  static core::Ref<UiUpdateMain> create(std::function<void()> ready, Pick pick = {});
  std::string_view typeName() const override { return "UiUpdateMain"; }

  void setPercent(double percent);
  void setDesc(std::string text) { pendingDesc_ = std::move(text); }
  void setVersion(const std::string& text);

  engine::ui::LoadingBar* bar() const { return bar_; }
  engine::Node* marker() const { return marker_; }
  engine::ui::Text* status() const { return status_; }
  engine::ui::Text* tips() const { return tips_; }
  engine::ui::Text* version() const { return version_; }
  engine::Node* splash() const { return splash_; }
  engine::layout::Timeline* timeline() const { return timeline_.get(); }

 private:
  UiUpdateMain() = default;
  void onCreate(std::function<void()> ready);
  void frame(float dt);
  void showTip();

  Pick pick_;
  engine::Node* root_ = nullptr;
  engine::ui::LoadingBar* bar_ = nullptr;
  engine::Node* marker_ = nullptr;
  engine::ui::Text *status_ = nullptr, *tips_ = nullptr, *version_ = nullptr;
  engine::Node* splash_ = nullptr;
  core::Ref<engine::layout::Timeline> timeline_;
  std::function<void()> ready_;
  float splashTime_ = 0, tipTime_ = 0;
  std::optional<std::string> pendingDesc_;
  std::vector<std::string> tipList_;
};

class UiUpdateAlert : public engine::Node {
 public:
  static constexpr const char* kLayout = "ui/base/alert_common";
  static constexpr std::uint8_t kDimAlpha = 128;
  using Action = std::function<void()>;

  static core::Ref<UiUpdateAlert> create(const std::string& message, Action ok, Action cancel,
                                         std::optional<std::string> okTitle, std::optional<std::string> cancelTitle);
  std::string_view typeName() const override { return "UiUpdateAlert"; }
  bool twoButtons() const { return twoButtons_; }
  engine::Node* bound(std::string_view name) const;

 private:
  UiUpdateAlert() = default;
  void onCreate(const std::string& message, Action ok, Action cancel, std::optional<std::string> okTitle,
                std::optional<std::string> cancelTitle);
  engine::Node* root_ = nullptr;
  bool twoButtons_ = false;
};

// The update scene: shows the screen, hands it texts and percents, shows
// alerts, and carries the flags the update reads. Virtual so tests can
// watch the update's calls.
class UpdateScene {
 public:
  virtual ~UpdateScene();
  virtual void enterScene();
  virtual void leaveScene();
  virtual void setVersion(const std::string& text);
  virtual void setUpgradeDesc(const std::string& text);
  virtual void setUpgradePercent(double percent);
  virtual void Alert(const std::string& text, UiUpdateAlert::Action ok, UiUpdateAlert::Action cancel,
                     std::optional<std::string> okTitle, std::optional<std::string> cancelTitle);

  bool initComplete = false;
  bool completeUpdate = false;
  bool keepRun = false;
  // The update's wait before the game starts; below 0 while not armed.
  double completeCountdown = -1;

  engine::Node* scene() const { return scene_.get(); }
  UiUpdateMain* screen() const { return screen_.get(); }

  UiUpdateMain::Pick pick;  // tests choose the tips

 private:
  core::Ref<engine::Node> scene_;
  core::Ref<UiUpdateMain> screen_;
};

}  // namespace update
