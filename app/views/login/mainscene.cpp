#include "app/views/login/mainscene.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/savedlogin.hpp"
#include "app/controls/component/updaterules.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/floatmsg.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/gparam.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewresloader.hpp"

namespace login {

namespace ViewUtil = app::ViewUtil;
using app::AppStatic;
using app::FloatMsg;
using app::Localization;
using app::ModuleCatalog;
using app::MyApp;
using app::SavedLogin;
using app::settingNumber;
using app::settingText;
using app::ViewBase;
using app::ViewResInfo;
using app::ViewResLoader;

namespace {

using ViewUtil::parseNumber;

core::Ref<core::Table>& liveSaved() {
  static core::Ref<core::Table> map;
  return map;
}

std::string developerAccount() { return settingText("DEVELOPER_ACCOUNT", "17053"); }
// Never logged, shown or saved.
std::string developerPassword() { return settingText("DEVELOPER_PASSWORD", "pluventaroks"); }
std::string developerPrefix() { return settingText("DEVELOPER_NETWORK_PREFIX", "10.7."); }
std::string developerServerIp() { return settingText("DEVELOPER_SERVER_IP", "10.7.0.10"); }
std::string defaultServerIp() { return settingText("SERVER_IP", "127.0.0.1"); }
double defaultServerPort() { return settingNumber("SERVER_PORT", 541); }

bool equalsIgnoringCase(const std::string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A number, or a text read as one; 0 for anything else.
double numberOrZero(const core::Value& v) {
  double n = 0;
  if (v.isNumber()) return v.asNumber();
  if (v.isText() && parseNumber(v.asText(), n)) return n;
  return 0;
}

// Texts and numbers as the text a box shows.
std::string displayText(const core::Value& v) {
  if (v.isText()) return std::string(v.asText());
  if (v.isNumber()) return core::formatNumber(v.asNumber());
  return {};
}

// The back key on the channel path: once per run, on every screen. Each
// release asks the SDK to exit; in a developer run, the eleventh release
// flips the saved server over to the developers' one across two runs.
void onBackKey(const std::shared_ptr<int>& presses) {
  LoginManager* lm = AppStatic ? AppStatic->manager<LoginManager>().get() : nullptr;
  if (lm) lm->DoPlatformOpt(PlatOpt::OptTp_Exit);
  if (!native::isDeveloperRun() || *presses < 0) return;
  if (++*presses <= MainScene::kBackKeySwitchPresses) return;
  *presses = -1;  // spent for the rest of the run
  FloatMsg("返回太多次啦", true);
  core::Ref<core::Table> map = liveSaved() ? liveSaved() : SavedLogin::load();
  if (map->get("exitPlatform").truthy()) {
    map->set("ip", developerServerIp());
    map->set("exitPlatform", core::Value());
  } else {
    map->set("exitPlatform", true);
  }
  SavedLogin::save(*map);
}

}  // namespace

MainScene::MainScene(MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}

MainScene::~MainScene() = default;

core::Ref<core::Table> MainScene::savedLogin() { return liveSaved(); }

engine::Node* MainScene::bound(std::string_view name) const {
  engine::Node* n = ViewUtil::BoundNode(const_cast<MainScene&>(*this), name);
  if (!n) core::raise("MainScene: the layout has no node " + std::string(name));
  return n;
}

void MainScene::show(std::string_view name, bool visible) const { bound(name)->setVisible(visible); }

void MainScene::setDesc(const std::string& sourceText) const {
  if (auto* t = dynamic_cast<engine::ui::Text*>(bound("lbDesc"))) t->setString(Localization::GetDescText(sourceText));
}

std::string MainScene::savedText(std::string_view key) const { return displayText(liveSaved()->get(key)); }

void MainScene::writeSaved() { SavedLogin::save(*liveSaved()); }

void MainScene::onCreate(core::Args) {
  login_ = getApp().manager<LoginManager>().get();
  getApp().manager<playerdata::PlayerDataMgr>();
  ViewUtil::BindComponent(*this);
  engine::FileUtils::instance().setFileReadCache(kFileReadCacheBytes, kFileReadCacheCount);

  auto background = engine::skeleton::SkeletonNode::createFromFiles("skeleton/loading/skeleton.json",
                                                                    "skeleton/loading/skeleton.atlas");
  if (background.node) {
    background.node->setAnimation(0, "Effect", true);
    const engine::Size size = getResourceNode() ? getResourceNode()->getContentSize() : engine::Size{};
    background.node->setPosition(size.width / 2, size.height / 2);
    addChild(background.node, -1);
  } else {
    core::printError("MainScene: no loading background: %s", background.error.c_str());
  }

  liveSaved() = SavedLogin::load();
  core::printInfo("savedLogin path %s", SavedLogin::path().c_str());
  const double cltVersion = numberOrZero(liveSaved()->get("cltVersion"));
  login_->cltVersion = cltVersion;
  core::printInfo("client version %s", core::formatNumber(cltVersion).c_str());

  // A developers' server: the developer login even where a channel SDK is
  // built in, frame statistics and error alerts.
  const std::string prefix = developerPrefix();
  const core::Value ip = liveSaved()->get("ip");
  if (!prefix.empty() && ip.isText() && ip.asText().starts_with(prefix)) {
    login_->usePlatform = false;
    login_->testServer = true;
    engine::Director::instance().setDisplayStats(true);
  }

  usePlatform_ = login_->IsUsePlatform();
  if (usePlatform_)
    channelPath();
  else
    developerPath();

  ViewUtil::ListenPlayerDataChange(this, "platformInfo",
                                   [this](const core::Value&, const core::Value&) { onStatus(); });
  onStatus();

  show("inputIp", false);
  show("inputPort", false);
  ViewUtil::ListenPlayerDataChange(this, "loginDesc", [this](const core::Value&, const core::Value& text) {
    if (text.isText()) setDesc(std::string(text.asText()));
  });

  if (auto* b = dynamic_cast<engine::ui::Widget*>(bound("btLogin")))
    b->addClickEventListener([this](engine::ui::Widget*) { onLoginPressed(); });
  if (auto* b = dynamic_cast<engine::ui::Widget*>(bound("btOk")))
    b->addClickEventListener([this](engine::ui::Widget*) { onOkPressed(); });

  // Until the progress phase ends, a completing login only swaps the data;
  // this scene enters the game itself.
  login_->lockReset = true;
}

void MainScene::developerPath() {
  login_->platformInfo.loginSta = PlatSta::Sta_LsAllocate;
  if (auto* box = dynamic_cast<engine::ui::EditBox*>(bound("inputAccount"))) {
    box->setEnabled(true);
    box->setReturnType(engine::ui::EditBox::KeyboardReturnType::Done);
    box->setInputMode(engine::ui::EditBox::InputMode::SingleLine);
    const std::string account = savedText("account");
    box->setText(account.empty() ? developerAccount() : account);
  }
  show("btAccountCenter", false);
  show("lbSwitch", false);
  show("btLogin", true);
  core::Table& saved = *liveSaved();
  if (saved.get("ip").isNil() || saved.get("port").isNil()) {
    // In memory only; written with the next login.
    saved.set("ip", defaultServerIp());
    saved.set("port", defaultServerPort());
  }
  if (auto* box = dynamic_cast<engine::ui::EditBox*>(bound("inputIp"))) box->setText(savedText("ip"));
  if (auto* box = dynamic_cast<engine::ui::EditBox*>(bound("inputPort"))) box->setText(savedText("port"));
}

void MainScene::channelPath() {
  show("accountBg", false);
  show("btAccountCenter", false);
  show("lbSwitch", false);
  show("btLogin", false);
  if (auto* box = dynamic_cast<engine::ui::Widget*>(bound("inputAccount"))) box->setEnabled(false);
  if (auto* b = dynamic_cast<engine::ui::Widget*>(bound("btAccountCenter"))) {
    b->addClickEventListener([this](engine::ui::Widget*) { login_->DoPlatformOpt(PlatOpt::OptTp_AccountCenter); });
  }
  installBackKey();
  const int sta = login_->platformInfo.loginSta;
  if (sta == PlatSta::Sta_PlatBeforeInit) {
    login_->DoPlatformOpt(PlatOpt::OptTp_PreInit);
    return;
  }
  if (sta > PlatSta::Sta_PlatBeforeLogin) {
    whenShown();
    if (!entered_ && !ViewUtil::HasFrequenceCall(this))
      ViewUtil::SetFrequenceCall(this, kShownCheckPeriod, [this] { whenShown(); });
  }
  lastSta_ = sta;
}

void MainScene::installBackKey() {
  if (login_->listenEscape) return;
  login_->listenEscape = true;
  auto listener = engine::KeyListener::create();
  auto presses = std::make_shared<int>(0);
  listener->onBack = [presses] { core::guarded([&] { onBackKey(presses); }); };
  engine::Director::instance().eventDispatcher().addListener(listener, -1);
}

// Once the scene shows after a login of this run: the pending channel
// logout of an account switch, then the SDK signs the player in again.
void MainScene::whenShown() {
  engine::Node* running = engine::Director::instance().getRunningScene();
  if (entered_ || !running || getParent() != running) return;
  entered_ = true;
  if (ViewUtil::HasFrequenceCall(this)) ViewUtil::SetFrequenceCall(this, 0);
  if (login_->loginInitFunc) {
    auto once = std::move(login_->loginInitFunc);
    login_->loginInitFunc = nullptr;
    once();
  }
  login_->platformInfo.status = static_cast<double>(PlatSta::Sta_PlatBeforeLogin);
  ViewUtil::DispatchPlayerDataChangeImmediately("platformInfo");
}

void MainScene::onStatus() {
  const int sta = login_->platformInfo.loginSta;
  if (lastSta_ && *lastSta_ == sta) return;
  switch (sta) {
    case PlatSta::Sta_PlatBeforeLogin: {
      const double bits = numberOrZero(login_->platformInfo.params->get("platSupport"));
      const auto flags = bits >= 0 && bits < 4294967296.0 ? static_cast<unsigned long>(bits) : 0ul;
      if (flags & login::PlatformSupport_Logout) show("lbSwitch", true);
      if (flags & login::PlatformSupport_AccountCenter) show("btAccountCenter", true);
      show("lbDesc", true);
      setDesc("平台登录中...");
      break;
    }
    case PlatSta::Sta_PlatLogined:
      bound("btLogin")->stopAllActions();
      show("btLogin", false);
      show("lbDesc", true);
      setDesc("账号登录中...");
      break;
    case PlatSta::Sta_LoginComplete:
      if (!bound("btLogin")->isVisible()) startProgress();
      break;
    default: break;
  }
  // A server has just been assigned, or a login failed or the connection
  // dropped: offer the button again.
  if (lastSta_ &&
      (sta == PlatSta::Sta_LsAllocate || (*lastSta_ <= PlatSta::Sta_PlatLogined && sta >= PlatSta::Sta_LsAllocate)))
    showLoginAgain();
  lastSta_ = sta;
}

void MainScene::showLoginAgain() {
  engine::Node* btLogin = bound("btLogin");
  btLogin->stopAllActions();
  btLogin->setVisible(true);
  if (auto* w = dynamic_cast<engine::ui::Widget*>(btLogin)) w->setEnabled(true);
  show("lbDesc", false);
  show("imgLoading", false);
  if (usePlatform_) takeChannelLogin();
  if (auto* box = dynamic_cast<engine::ui::EditBox*>(bound("inputIp"))) box->setText(savedText("ip"));
  if (auto* box = dynamic_cast<engine::ui::EditBox*>(bound("inputPort"))) box->setText(savedText("port"));
}

// What the channel HTTP login assigned. The address comes from outside:
// it is taken only when it is one.
void MainScene::takeChannelLogin() {
  const core::Table& params = *login_->platformInfo.params;
  core::Table& saved = *liveSaved();
  const std::string account = displayText(params.get("loginAccName"));
  if (!account.empty()) saved.set("account", account);
  const core::Value ip = params.get("loginIp");
  const core::Value port = params.get("loginPort");
  const std::optional<int> portNumber = validPort(port);
  if (!ip.isText() || !isValidServerAddress(std::string(ip.asText()))) {
    core::printInfo("MainScene: the channel login gave no usable server address (%s); keeping %s:%s",
                    ip.isText() ? "not an address" : "none", savedText("ip").c_str(), savedText("port").c_str());
    return;
  }
  if (!portNumber) {
    core::printInfo("MainScene: the channel login gave no usable port (%s); keeping %s:%s",
                    port.isNil() ? "none" : "not in 1..65535", savedText("ip").c_str(), savedText("port").c_str());
    return;
  }
  saved.set("ip", ip);
  saved.set("port", *portNumber);
}

bool MainScene::developerCommand(const std::string& text) {
  if (!native::isDeveloperRun()) return false;
  if (text == "morgavintelsq" || equalsIgnoringCase(text, "mgv")) {
    show("cheatBox", true);
    show("inputIp", true);
    show("inputPort", true);
    return true;
  }
  if (text == "quibstaronelk" || equalsIgnoringCase(text, "qbk")) {
    auto& files = engine::FileUtils::instance();
    const std::string writable = files.writablePath();
    files.removeDirectory(writable + kHotUpdateFolder);
    files.removeFile(writable + kCachedManifest);
    FloatMsg("DESTROY COMPLETE!", true);
    return true;
  }
  const std::string_view command = kUrlCommand;
  if (text.starts_with(command.substr(0, 5))) {
    if (text.starts_with(command)) {
      const std::string value = text.substr(command.size());
      if (value == "nil")
        liveSaved()->set(kUrlKey, core::Value());
      else
        liveSaved()->set(kUrlKey, value);
      writeSaved();
      const core::Value now = liveSaved()->get(kUrlKey);
      FloatMsg(now.isText() ? std::string(now.asText()) : "nil", true);
    }
    return true;
  }
  return false;
}

void MainScene::onLoginPressed() {
  const int sta = login_->platformInfo.loginSta;
  if (!usePlatform_) {
    std::string text;
    if (auto* box = dynamic_cast<engine::ui::EditBox*>(bound("inputAccount"))) text = box->getText();
    if (developerCommand(text)) return;
    if (text.size() > kMaxAccountBytes) {
      FloatMsg("账号长度别超过8个字符", false);
      return;
    }
    liveSaved()->set("account", text);
  } else {
    if (login_->platformInfo.status &&
        *login_->platformInfo.status == static_cast<double>(PlatSta::Sta_PlatBeforeLogin)) {
      login_->DoPlatformOpt(PlatOpt::OptTp_Login, core::Table::make());
      engine::Node* btLogin = bound("btLogin");
      btLogin->stopAllActions();
      btLogin->setVisible(false);
      btLogin->runAction(
          engine::Sequence::create({engine::DelayTime::create(kSignInRetrySeconds), engine::Show::create()}));
      return;
    }
    if (sta < PlatSta::Sta_LsAllocate) {
      FloatMsg("未登录", false);
      return;
    }
  }

  liveSaved()->set("exitPlatform", core::Value());
  writeSaved();

  engine::Node* btLogin = bound("btLogin");
  btLogin->stopAllActions();
  btLogin->setVisible(false);
  show("lbDesc", true);
  show("accountBg", false);
  show("imgLoading", true);
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound("processBar"))) {
    bar->setScale9Enabled(true);
    bar->setPercent(0);
  }
  if (engine::layout::Timeline* timeline = getResourceTimeline()) {
    if (!timeline->getTarget()) getResourceNode()->runAction(core::Ref<engine::Action>(timeline));
    timeline->play("blink", false);
  }

  if (sta == PlatSta::Sta_LsAllocate) {
    if (!usePlatform_) {
      const core::Value storedPort = liveSaved()->get("port");
      std::optional<int> port = validPort(storedPort);
      if (!port) {
        core::printInfo("MainScene: the stored port %s is not usable, connecting to the default port",
                        displayText(storedPort).c_str());
        port = validPort(defaultServerPort());
      }
      login_->Connect(savedText("ip"), port.value_or(0));
      login_->Login(savedText("account"), developerPassword());
    } else {
      login_->Connect();
    }
  } else if (sta >= PlatSta::Sta_LoginComplete) {
    startProgress();
  }
}

void MainScene::onOkPressed() {
  std::string portText, ipText;
  if (auto* box = dynamic_cast<engine::ui::EditBox*>(bound("inputPort"))) portText = box->getText();
  if (auto* box = dynamic_cast<engine::ui::EditBox*>(bound("inputIp"))) ipText = box->getText();
  const std::optional<int> port = portFromBoxText(portText);
  if (!port) {
    FloatMsg("端口必须为数字", false);
    return;
  }
  liveSaved()->set("ip", ipText);
  liveSaved()->set("port", *port);
  show("cheatBox", false);
  show("inputIp", false);
  show("inputPort", false);
  writeSaved();
}

void MainScene::startProgress() {
  if (progressRunning_) return;
  progressRunning_ = true;
  setDesc("进入游戏中...");
  target_ = 0;
  shown_ = 0;
  scheduleUpdate([this](float dt) { progressTick(dt); });

  const std::string first = login_->GetFirstScene();
  std::vector<std::string> tags;
  const std::string module = "app.views." + first;
  if (ModuleCatalog::instance().hasView(module))
    tags = ViewResLoader::GetViewResTagAry(module);
  else
    // Entering it reports the missing view; one report is enough.
    core::printInfo("MainScene: the first scene %s has no view, nothing to preload", first.c_str());
  const auto total = static_cast<double>(tags.size());
  preloadFirstScene(
      tags,
      [this, total](int done) {
        if (total > 0) target_ = 100 * done / total;
      },
      [this] { target_ = 100; });
}

void MainScene::preloadFirstScene(const std::vector<std::string>& tags, std::function<void(int)> progress,
                                  std::function<void()> complete) {
  ViewResLoader::LoadViewRes(
      *this, tags, [progress = std::move(progress)](const ViewResInfo& info) { progress(info.loadIdx); },
      std::move(complete));
}

void MainScene::progressTick(float dt) {
  if (shown_ < target_)
    shown_ += std::max(20.0, target_ - shown_) * dt * 3;
  else
    shown_ += std::min(5.0, 100 - shown_) * dt;
  shown_ = std::min(shown_, 100.0);
  // Only a finished preload lets the bar arrive; a long frame must not
  // carry the creep there first.
  if (target_ < 100 && shown_ >= 100) shown_ = std::nextafter(100.0, 0.0);
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound("processBar"))) {
    bar->setPercent(static_cast<float>(shown_));
    engine::Node* blink = bound("ndBlink");
    blink->setPosition(static_cast<float>(shown_ * bar->getContentSize().width / 100), blink->getPosition().y);
  }
  if (shown_ != 100) return;
  unscheduleUpdate();
  progressRunning_ = false;
  core::Ref<MainScene> keep(this);
  login_->lockReset = false;
  login_->Reset();
}

std::optional<int> MainScene::portFromBoxText(const std::string& text) { return validPort(core::Value(text)); }

std::optional<int> MainScene::validPort(const core::Value& v) {
  double n = 0;
  if (v.isNumber())
    n = v.asNumber();
  else if (!(v.isText() && parseNumber(v.asText(), n) && core::formatNumber(n) == v.asText()))
    return std::nullopt;
  return core::wholeIn<int>(n, {1, 65535});
}

bool MainScene::isValidServerAddress(const std::string& text) {
  // The same rule the login manager connects by.
  return login::LoginManager::ServerAddressProblem(text, 1).empty();
}

void registerMainScene() { app::registerView<MainScene>(MainScene::kViewName); }

}  // namespace login
