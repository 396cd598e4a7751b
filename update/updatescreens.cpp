#include "update/updatescreens.hpp"

#include <random>

#include "app/controls/common/localconfig.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/binding_name.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "update/updateutil.hpp"

namespace update {
namespace {

bool bindsAs(std::string_view nodeName, std::string_view name) {
  if (nodeName == name) return true;
  for (const auto& seg : engine::layout::bindingSegments(nodeName))
    if (seg.op == '#' && seg.param == name) return true;
  return false;
}

engine::Node* findIn(engine::Node& node, std::string_view name) {
  for (const auto& child : node.getChildren()) {
    if (bindsAs(child->getName(), name)) return child.get();
    if (engine::Node* n = findIn(*child, name)) return n;
  }
  return nullptr;
}

template <class T>
T* need(engine::Node& root, std::string_view name, std::string_view layout) {
  auto* n = dynamic_cast<T*>(findBound(root, name));
  if (!n) core::raise(std::string(layout) + ": the layout has no " + std::string(name));
  return n;
}

core::Ref<engine::Node> loadLayout(std::string_view name, core::Ref<engine::layout::Timeline>* timeline) {
  engine::layout::LoadResult loaded = engine::layout::Layout::load(name);
  if (!loaded) core::raise("cannot build " + std::string(name) + ": " + loaded.errorText());
  if (timeline) *timeline = loaded->timeline;
  return loaded->root;
}

void fitToScreen(engine::Node& root) {
  root.setContentSize(engine::Director::instance().getVisibleSize());
  for (const auto& child : root.getChildren())
    if (auto* w = dynamic_cast<engine::ui::Widget*>(child.get())) w->doLayout();
  if (auto* w = dynamic_cast<engine::ui::Widget*>(&root)) w->doLayout();
}

}  // namespace

engine::Node* findBound(engine::Node& root, std::string_view name) {
  if (bindsAs(root.getName(), name)) return &root;
  return findIn(root, name);
}

// ---- UiUpdateMain ----

core::Ref<UiUpdateMain> UiUpdateMain::create(std::function<void()> ready, Pick pick) {
  core::Ref<UiUpdateMain> screen(new UiUpdateMain());
  screen->pick_ =
      pick ? std::move(pick) : Pick([rng = std::minstd_rand(std::random_device{}())](std::size_t n) mutable {
        return static_cast<std::size_t>(rng() % n);
      });
  screen->onCreate(std::move(ready));
  return screen;
}

void UiUpdateMain::onCreate(std::function<void()> ready) {
  auto root = loadLayout(kLayout, &timeline_);
  addChild(root);
  root_ = root.get();
  fitToScreen(*root_);
  bar_ = need<engine::ui::LoadingBar>(*root_, "processBar", kLayout);
  marker_ = need<engine::Node>(*root_, "ndBlink", kLayout);
  status_ = need<engine::ui::Text>(*root_, "updateState", kLayout);
  tips_ = need<engine::ui::Text>(*root_, "gameTips", kLayout);
  version_ = need<engine::ui::Text>(*root_, "version", kLayout);

  if (app::LocalConfig::GetConfig("bgmEnabled").textOr("") != "false") {
    const std::string error = engine::audio::AudioEngine::instance().playBackgroundMusic(kMusic, true);
    if (!error.empty()) core::printInfo("UiUpdateMain: no loading music: %s", error.c_str());
  }

  const engine::Size size = root_->getContentSize();
  if (engine::FileUtils::instance().isFileExist(kSplash)) {
    auto splash = engine::assets::makeSprite(kSplash);
    splash->setAnchorPoint({0.5f, 0.5f});
    splash->setPosition(size.width / 2, size.height / 2);
    addChild(splash, kSplashZ);
    splash_ = splash.get();
    ready_ = std::move(ready);
  } else if (ready) {
    ready();
  }
  auto bg = engine::assets::makeSprite(kBackground);
  bg->setAnchorPoint({0.5f, 0.5f});
  bg->setPosition(size.width / 2, size.height / 2);
  addChild(bg, -1);

  bar_->setScale9Enabled(true);
  setPercent(0);
  status_->enableOutline({0, 0, 0, 255}, 3);
  tips_->enableOutline({0, 0, 0, 255}, 3);

  tipList_ = UpdateUtil::Tips();
  showTip();
  scheduleUpdate([this](float dt) { frame(dt); });
  if (timeline_) {
    runAction(timeline_);
    timeline_->play("blink", false);
  }
}

void UiUpdateMain::showTip() {
  if (tipList_.empty()) return;
  tips_->setString(tipList_[pick_(tipList_.size()) % tipList_.size()]);
}

void UiUpdateMain::frame(float dt) {
  if (splash_) {
    splashTime_ += dt;
    if (splashTime_ > kSplashSeconds) {
      splash_->removeFromParent();
      splash_ = nullptr;
      auto ready = std::move(ready_);
      if (ready) ready();
    }
  }
  tipTime_ += dt;
  if (tipTime_ > kTipSeconds) {
    tipTime_ = 0;
    showTip();
  }
  if (pendingDesc_) {
    status_->setString(*pendingDesc_);
    pendingDesc_.reset();
  }
}

void UiUpdateMain::setPercent(double percent) {
  bar_->setPercent(static_cast<float>(percent));
  const engine::Vec2 at = marker_->getPosition();
  marker_->setPosition(static_cast<float>(percent * bar_->getContentSize().width / 100.0), at.y);
}

void UiUpdateMain::setVersion(const std::string& text) { version_->setString(text); }

// ---- UiUpdateAlert ----

core::Ref<UiUpdateAlert> UiUpdateAlert::create(const std::string& message, Action ok, Action cancel,
                                               std::optional<std::string> okTitle,
                                               std::optional<std::string> cancelTitle) {
  core::Ref<UiUpdateAlert> alert(new UiUpdateAlert());
  alert->onCreate(message, std::move(ok), std::move(cancel), std::move(okTitle), std::move(cancelTitle));
  return alert;
}

engine::Node* UiUpdateAlert::bound(std::string_view name) const { return root_ ? findBound(*root_, name) : nullptr; }

void UiUpdateAlert::onCreate(const std::string& message, Action ok, Action cancel, std::optional<std::string> okTitle,
                             std::optional<std::string> cancelTitle) {
  const engine::Size visible = engine::Director::instance().getVisibleSize();
  auto dim = engine::ui::Layout::create();
  dim->setContentSize(visible);
  dim->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  dim->setBackGroundColor(engine::Color3B{0, 0, 0});
  dim->setBackGroundColorOpacity(kDimAlpha);
  // The screen below takes no touch while the alert asks.
  dim->setTouchEnabled(true);
  addChild(dim, -1);

  auto root = loadLayout(kLayout, nullptr);
  root->setPosition(visible.width / 2, visible.height / 2);
  addChild(root);
  root_ = root.get();

  auto* desc = findBound(*root_, "alertDesc");
  if (auto* t = dynamic_cast<engine::ui::Text*>(desc)) {
    t->setString(message);
  } else if (desc) {
    // The common layout holds an area: the message goes in as a text.
    auto text = engine::ui::Text::create(message, "", 26);
    text->setTextAreaSize(desc->getContentSize());
    text->setAnchorPoint({0, 1});
    text->setPosition(0, desc->getContentSize().height);
    text->setName("alertText");
    desc->addChild(text);
  }

  auto press = [this](engine::ui::Widget* button, Action action) {
    button->addTouchEventListener([this, action](engine::ui::Widget*, engine::ui::TouchEventType type) {
      if (type != engine::ui::TouchEventType::Ended) return;
      core::Ref<UiUpdateAlert> keep(this);
      removeFromParent();
      if (action) action();
    });
  };
  auto title = [this](std::string_view name, const std::optional<std::string>& text) {
    if (!text) return;
    if (auto* t = dynamic_cast<engine::ui::Text*>(findBound(*root_, name))) t->setString(*text);
  };
  twoButtons_ = cancel || cancelTitle;
  need<engine::Node>(*root_, "nodeConfirm", kLayout)->setVisible(twoButtons_);
  need<engine::Node>(*root_, "nodeAlert", kLayout)->setVisible(!twoButtons_);
  if (!twoButtons_) {
    press(need<engine::ui::Widget>(*root_, "btAlertSure", kLayout), std::move(ok));
    title("btAlertSureTitle", okTitle);
  } else {
    press(need<engine::ui::Widget>(*root_, "btCancel", kLayout), std::move(cancel));
    press(need<engine::ui::Widget>(*root_, "btSure", kLayout), std::move(ok));
    title("btSureTitle", okTitle);
    title("btCancelTitle", cancelTitle);
  }
  if (engine::Node* skip = findBound(*root_, "ndSkipTag")) skip->setVisible(false);
}

// ---- UpdateScene ----

UpdateScene::~UpdateScene() = default;

void UpdateScene::enterScene() {
  scene_ = engine::Node::create();
  scene_->setName("UpdateScene");
  screen_ = UiUpdateMain::create([this] { initComplete = true; }, pick);
  scene_->addChild(screen_);
  auto& director = engine::Director::instance();
  if (director.getRunningScene())
    director.replaceScene(scene_);
  else
    director.runWithScene(scene_);
}

void UpdateScene::leaveScene() {
  if (screen_) screen_->unscheduleUpdate();
  engine::audio::AudioEngine::instance().stopBackgroundMusic(true);
  screen_ = nullptr;
  scene_ = nullptr;
}

void UpdateScene::setVersion(const std::string& text) {
  if (screen_) screen_->setVersion(text);
}

void UpdateScene::setUpgradeDesc(const std::string& text) {
  if (screen_) screen_->setDesc(text);
}

void UpdateScene::setUpgradePercent(double percent) {
  if (screen_) screen_->setPercent(percent);
}

void UpdateScene::Alert(const std::string& text, UiUpdateAlert::Action ok, UiUpdateAlert::Action cancel,
                        std::optional<std::string> okTitle, std::optional<std::string> cancelTitle) {
  if (!scene_) return;
  scene_->addChild(
      UiUpdateAlert::create(text, std::move(ok), std::move(cancel), std::move(okTitle), std::move(cancelTitle)), 200);
}

}  // namespace update
