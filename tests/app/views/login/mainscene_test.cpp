/*
 * Drives the login scene through a real node tree, the saved-login file and the login manager, and
 * checks what the form shows and what it stores. The usual path is create(), then login() or
 * press() for a tap, then setSta(), which writes a login status and raises platformInfo so that
 * the scene's listener reacts. The manager is the shared state: tests preset its loginSta to keep
 * a press from connecting and read its fields afterwards. Files go to a temporary writable path,
 * and newRun() starts a fresh app over them. ChannelSceneTest sets up the platform SDK's path on
 * the same base.
 */
#include "app/views/login/mainscene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/controls/common/savedlogin.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/login/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/alertutil.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/floatmsg.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/login/registration.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "native/gparam.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/node_boxes.hpp"

namespace {

namespace fs = std::filesystem;
using core::Table;
using core::Value;
using engine::Director;
using login::LoginManager;
using login::MainScene;
using login::PlatSta;

// The first scene the stub and an empty mirror both choose; it lists
// nothing to preload.
struct FirstScene : app::ViewBase {
  using ViewBase::ViewBase;
};

// A first scene with four resources to preload.
struct FirstSceneWithRes : app::ViewBase {
  // Four entries make the arithmetic plain: two loaded resources are 50 percent.
  static inline const app::ViewClass<FirstSceneWithRes> kViewClass{
      {.RES_REQUIRE = std::vector<app::ResRequire>{"a.png", "b.png", "c.png", "d.png"}}};
  using ViewBase::ViewBase;
};

// A login scene whose preload finishes only when the test says so.
struct SlowMainScene : MainScene {
  static inline const app::ViewClass<SlowMainScene> kViewClass{MainScene::kViewClass.fields};
  using MainScene::MainScene;
  // Filled by preloadFirstScene and called by the tests. They are static because the app creates
  // the scene itself; TearDown empties them so that no test calls into the scene of an earlier
  // one.
  static inline std::function<void(int)> progress;
  static inline std::function<void()> complete;
  // Keeps the callbacks instead of loading and ignores the resource list, so the load stays open
  // until a test calls complete.
  void preloadFirstScene(const std::vector<std::string>&, std::function<void(int)> p,
                         std::function<void()> c) override {
    progress = std::move(p);
    complete = std::move(c);
  }
};

class MainSceneTest : public mvctest::MvcTest {
 protected:
  // The writable path is switched before any scene exists, so the saved login is read from and
  // written to the temporary folder. DEVELOPER is cleared, which makes a normal run the default
  // for each test.
  void SetUp() override {
    MvcTest::SetUp();
    savedWritable_ = engine::FileUtils::instance().writablePath();
    writable_ = testsupport::tempDir() + "/";
    engine::FileUtils::instance().setWritablePath(writable_);
    engine::FileUtils::instance().setSearchPaths({root_, GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    native::G_PARAM().set("DEVELOPER", Value());
    app::ViewUtil::ResetCalls();
    registerAll();
    newScene();
    testsupport::clearLog();
  }
  // Releases the scene first, while the director and the app still stand. The rest undoes what
  // login scenes change for the whole process: the frame statistics of a test server, the file
  // read cache and the writable path.
  void TearDown() override {
    view_ = nullptr;
    SlowMainScene::progress = nullptr;
    SlowMainScene::complete = nullptr;
    app::ViewUtil::ResetCalls();
    native::G_PARAM().set("DEVELOPER", Value());
    Director::instance().setDisplayStats(false);
    engine::FileUtils::instance().setFileReadCache(0, 0);
    engine::FileUtils::instance().setWritablePath(savedWritable_);
    MvcTest::TearDown();
  }

  // Registrations aren't tied to one app object: newRun() makes a new app without calling this
  // again. A test that registers another view under the same name replaces the one given here.
  static void registerAll() {
    app::ViewUtil::registerViewUtilBinding();
    app::ViewUtil::registerViewUtilCalls();
    app::registerFloatMsg();
    login::registerLoginModels();
    playerdata::registerPlayerDataMgr();
    login::registerLoginViews();
    app::registerView<FirstScene>("worldmap.mapscene");
  }
  void newScene() {
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
  }
  // A later run of the client on the same device: fresh director and app
  // object, same files.
  void newRun() {
    // The old scene is let go before the director is reset, and the new app exists before a scene
    // runs. What the manager held in memory is gone afterwards, while the saved file remains.
    view_ = nullptr;
    Director::instance().reset();
    app_ = app::MyApp::create();
    newScene();
  }

  LoginManager& lm() { return *app_->manager<LoginManager>(); }
  // view_ always points to the newest scene. Tests that call this in a loop take the old one off
  // scene_ first, as both would otherwise lie on the same running scene.
  MainScene& create() {
    auto v = app_->createView(MainScene::kViewName);
    view_ = core::Ref<MainScene>(dynamic_cast<MainScene*>(v.get()));
    EXPECT_TRUE(view_);
    scene_->addChild(v);
    return *view_;
  }
  engine::Node* node(std::string_view name) { return app::ViewUtil::BoundNode(*view_, name); }
  bool visible(std::string_view name) { return node(name)->isVisible(); }
  engine::ui::EditBox& box(std::string_view name) { return *dynamic_cast<engine::ui::EditBox*>(node(name)); }
  std::string desc() { return dynamic_cast<engine::ui::Text*>(node("lbDesc"))->getString(); }
  // Sends a real tap to the middle of the node through the event dispatcher, not a call to its
  // handler. An unknown name fails the test and ends only this helper, not the calling test.
  void press(std::string_view name) {
    engine::Node* n = node(name);
    ASSERT_NE(n, nullptr) << name;
    const engine::Size s = n->getContentSize();
    Director::instance().eventDispatcher().tap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  void login(const std::string& account) {
    box("inputAccount").setText(account);
    press("btLogin");
  }
  // The dispatch tells the scene's listener that the status may have changed; the one step gives
  // it a frame to react.
  void raise() {
    app::ViewUtil::DispatchPlayerDataChange("platformInfo");
    step(1);
  }
  // Use this where the scene should react to a status. Several tests write loginSta directly
  // instead, to prepare a state for the next press without waking the listener.
  void setSta(int sta) {
    lm().platformInfo.loginSta = sta;
    raise();
  }

  std::string filePath() const { return writable_ + "savedLogin.xml"; }
  void writeSaved(const core::Ref<Table>& map) { ASSERT_TRUE(app::SavedLogin::save(*map)); }
  core::Ref<Table> readSaved() { return app::SavedLogin::load(); }
  // Looks for the toast's line in the log, which keeps earlier toasts too. Tests that expect no
  // toast, or repeat the same one, therefore call clearLog first.
  bool toasted(const std::string& text) { return testsupport::loggedInfo("base  float msg " + text); }

  std::string savedWritable_, writable_;
  core::Ref<engine::Node> scene_;
  core::Ref<MainScene> view_;
};

// Neither a saved file nor an SDK is there, so the scene takes the developer path and moves the
// status to Sta_LsAllocate by itself. The server boxes already hold their defaults although they
// are hidden.
TEST_F(MainSceneTest, WithoutASavedFileTheDeveloperPathOffersTheDefaults) {
  MainScene& v = create();
  EXPECT_FALSE(v.usesPlatform());
  EXPECT_EQ(lm().platformInfo.loginSta, PlatSta::Sta_LsAllocate);
  EXPECT_EQ(box("inputAccount").getText(), "17053");
  EXPECT_TRUE(box("inputAccount").isEnabled());
  EXPECT_EQ(box("inputAccount").getReturnType(), engine::ui::EditBox::KeyboardReturnType::Done);
  EXPECT_EQ(box("inputAccount").getInputMode(), engine::ui::EditBox::InputMode::SingleLine);
  EXPECT_EQ(box("inputIp").getText(), "127.0.0.1");
  EXPECT_EQ(box("inputPort").getText(), "541");
  EXPECT_EQ(lm().cltVersion, 0);
  EXPECT_TRUE(testsupport::loggedInfo("client version 0"));
  EXPECT_TRUE(visible("btLogin"));
  EXPECT_TRUE(visible("accountBg"));
  for (const char* hidden : {"btAccountCenter", "lbSwitch", "inputIp", "inputPort", "cheatBox", "imgLoading"})
    EXPECT_FALSE(visible(hidden)) << hidden;
  EXPECT_TRUE(lm().lockReset);
  EXPECT_FALSE(lm().testServer);
  // Creating the scene sets this cache: 4 x 1024 x 1024 = 4194304 bytes and at most 256 files.
  // TearDown sets both back to 0.
  EXPECT_EQ(engine::FileUtils::instance().fileReadCacheBytes(), 4u * 1024 * 1024);
  EXPECT_EQ(engine::FileUtils::instance().fileReadCacheCount(), 256u);
  // The defaults are in memory only until a login is pressed.
  EXPECT_FALSE(fs::exists(filePath()));
  // The background skeleton sits behind the layout, at its centre.
  bool background = false;
  // The skeleton is found by its type, not by a name. The negative z order puts it behind the
  // layout, and (568, 320) is the middle of a 1136 x 640 design.
  for (const auto& c : v.getChildren())
    if (auto* skeleton = dynamic_cast<engine::skeleton::SkeletonNode*>(c.get()))
      background = skeleton->getLocalZOrder() < 0 && skeleton->getPosition() == engine::Vec2(568, 320) &&
                   skeleton->hasAnimation("Effect");
  EXPECT_TRUE(background);
}

// A text counts only if the whole of it is a number: "12abc" gives 0 and not 12. The empty text,
// other words and a boolean also fall back to 0, and fractions are kept.
TEST_F(MainSceneTest, ClientVersionIsTheSavedNumberOrZero) {
  const struct {
    Value saved;
    double version;
  } cases[] = {{"12", 12}, {"3.5", 3.5}, {7, 7}, {"abc", 0}, {"", 0}, {"12abc", 0}, {true, 0}};
  for (const auto& c : cases) {
    writeSaved(Table::map({{"cltVersion", c.saved}}));
    create();
    EXPECT_EQ(lm().cltVersion, c.version) << core::toDisplayText(c.saved);
    view_->removeFromParent();
  }
}

TEST_F(MainSceneTest, TheSavedAccountAndServerAreShown) {
  writeSaved(Table::map({{"account", "abc"}, {"ip", "192.168.0.9"}, {"port", 6001}}));
  create();
  EXPECT_EQ(box("inputAccount").getText(), "abc");
  EXPECT_EQ(box("inputIp").getText(), "192.168.0.9");
  EXPECT_EQ(box("inputPort").getText(), "6001");
}

// The limit counts UTF-8 bytes, and a Chinese character here takes three. One of them plus five
// digits is 3 + 5 = 8 and passes; three of them are 9 and are refused.
TEST_F(MainSceneTest, AccountsAreAtMostEightBytes) {
  const struct {
    const char* account;
    bool accepted;
  } cases[] = {{"12345678", true}, {"123456789", false}, {"中12345", true}, {"中文中", false}, {"中文", true}};
  for (const auto& c : cases) {
    // Without the file of the round before, its existence after the press tells whether this
    // account was accepted.
    fs::remove(filePath());
    create();
    lm().platformInfo.loginSta = PlatSta::Sta_LsDoLogin;  // a login runs: the press connects nowhere
    testsupport::clearLog();
    login(c.account);
    EXPECT_EQ(toasted("账号长度别超过8个字符"), !c.accepted) << c.account;
    EXPECT_EQ(fs::exists(filePath()), c.accepted) << c.account;
    if (c.accepted) {
      EXPECT_EQ(readSaved()->get("account"), Value(c.account));
    }
    EXPECT_EQ(visible("btLogin"), !c.accepted) << c.account;
    view_->removeFromParent();
  }
}

// The short commands work in either case, the long ones only as spelled: with a capital M the long
// word is an ordinary account of 13 bytes and too long. In a normal run the same inputs are plain
// accounts, judged by length alone, so the 5 bytes of "hexa:" log in.
TEST_F(MainSceneTest, HiddenAccountCommandsWorkOnlyInADeveloperRun) {
  enum Outcome { Reveal, Destroy, Nothing, Login, TooLong };
  const struct {
    const char* text;
    bool developer;
    Outcome outcome;
  } cases[] = {
      {"mgv", true, Reveal},
      {"MGV", true, Reveal},
      {"mGv", true, Reveal},
      {"morgavintelsq", true, Reveal},
      {"Morgavintelsq", true, TooLong},
      {"qbk", true, Destroy},
      {"QbK", true, Destroy},
      {"quibstaronelk", true, Destroy},
      {"hexa:", true, Nothing},
      {"hexa:lint", true, Nothing},
      {"mgv", false, Login},
      {"QBK", false, Login},
      {"morgavintelsq", false, TooLong},
      {"hexa:lintFop=x", false, TooLong},
      {"hexa:", false, Login},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.developer ? " (developer run)" : " (normal run)"));
    native::G_PARAM().set("DEVELOPER", c.developer ? Value(true) : Value());
    fs::remove(filePath());
    // Puts an update folder and a manifest in place for each round, so the check below can tell a
    // real deletion from files that were never there, and can see that the other inputs leave them
    // alone.
    fs::create_directories(writable_ + "tolvupdate/res");
    std::ofstream(writable_ + "tolvupdate/res/a.png") << "png";
    std::ofstream(writable_ + "project.manifest") << "{}";
    create();
    lm().platformInfo.loginSta = PlatSta::Sta_LsDoLogin;
    testsupport::clearLog();
    login(c.text);
    EXPECT_EQ(visible("cheatBox") && visible("inputIp") && visible("inputPort"), c.outcome == Reveal);
    EXPECT_EQ(!fs::exists(writable_ + "tolvupdate") && !fs::exists(writable_ + "project.manifest"),
              c.outcome == Destroy);
    EXPECT_EQ(toasted("DESTROY COMPLETE!"), c.outcome == Destroy);
    EXPECT_EQ(toasted("账号长度别超过8个字符"), c.outcome == TooLong);
    // A file appears only for a login. The hidden commands must not leave their text behind as the
    // saved account.
    EXPECT_EQ(fs::exists(filePath()), c.outcome == Login);
    EXPECT_EQ(visible("btLogin"), c.outcome != Login);
    if (c.outcome == Login) {
      EXPECT_EQ(readSaved()->get("account"), Value(c.text));
    }
    view_->removeFromParent();
  }
}

// The text after the equals sign is stored under the login URL's key, and the word nil removes
// that key. The file is changed rather than written anew, so cltVersion is still 4 after both
// commands.
TEST_F(MainSceneTest, TheUrlCommandStoresOrRemovesTheLoginUrl) {
  native::G_PARAM().set("DEVELOPER", true);
  writeSaved(Table::map({{"SERVER_PLATFORM_URL_LOGIN", "old"}, {"cltVersion", "4"}}));
  create();
  login("hexa:lintFop=https://login.example/x");
  EXPECT_EQ(readSaved()->get("SERVER_PLATFORM_URL_LOGIN"), Value("https://login.example/x"));
  EXPECT_TRUE(toasted("https://login.example/x"));
  login("hexa:lintFop=nil");
  EXPECT_TRUE(readSaved()->get("SERVER_PLATFORM_URL_LOGIN").isNil());
  EXPECT_TRUE(toasted("nil"));
  EXPECT_EQ(readSaved()->get("cltVersion"), Value("4")) << "the other writer's key survives";
  EXPECT_TRUE(visible("btLogin")) << "a hidden input never starts a login";
}

// The box takes decimal digits without sign, blank or leading zero, from 1 to 65535. "0x21d" would
// be 541 in hexadecimal and "5e2" would be 500, yet both are refused, so a general number parser
// would be too lenient here.
TEST_F(MainSceneTest, ThePortBoxTakesOnlyAPlainPortNumber) {
  const struct {
    const char* text;
    std::optional<int> port;
  } cases[] = {{"541", 541}, {"0541", {}},  {" 541", {}},     {"541 ", {}}, {"", {}},
               {"abc", {}},  {"5e2", {}},   {"541.0", {}},    {"1.5", {}},  {"0", {}},
               {"-1", {}},   {"65536", {}}, {"65535", 65535}, {"1", 1},     {"0x21d", {}}};
  native::G_PARAM().set("DEVELOPER", true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MainScene::portFromBoxText(c.text), c.port);
    fs::remove(filePath());
    create();
    // The server boxes are hidden at first; this command brings them up so that btOk can be
    // tapped.
    login("mgv");
    box("inputIp").setText("10.1.2.3");
    box("inputPort").setText(c.text);
    testsupport::clearLog();
    press("btOk");
    EXPECT_EQ(toasted("端口必须为数字"), !c.port);
    // A refused port leaves the boxes open for another try and writes nothing, not even the ip
    // typed beside it. An accepted one is saved as a number and closes them.
    EXPECT_EQ(visible("cheatBox"), !c.port);
    if (c.port) {
      EXPECT_EQ(readSaved()->get("port"), Value(*c.port));
      EXPECT_EQ(readSaved()->get("ip"), Value("10.1.2.3"));
      EXPECT_FALSE(visible("inputIp"));
    } else {
      EXPECT_FALSE(fs::exists(filePath()));
    }
    view_->removeFromParent();
  }
}

// The press adds the account to what is already saved: ip, port and cltVersion keep their values,
// while exitPlatform is removed.
TEST_F(MainSceneTest, ALoginPressWritesTheFileAndSwitchesToTheLoadingBar) {
  writeSaved(Table::map({{"exitPlatform", true}, {"cltVersion", "9"}, {"ip", "127.0.0.2"}, {"port", 600}}));
  create();
  lm().platformInfo.loginSta = PlatSta::Sta_LsDoLogin;
  login("tester");
  auto saved = readSaved();
  EXPECT_EQ(saved->get("account"), Value("tester"));
  EXPECT_EQ(saved->get("ip"), Value("127.0.0.2"));
  EXPECT_EQ(saved->get("port"), Value(600));
  EXPECT_EQ(saved->get("cltVersion"), Value("9"));
  EXPECT_TRUE(saved->get("exitPlatform").isNil());
  std::ifstream in(filePath());
  // Searches the raw text of the file and not one key, so the password would be found under
  // whatever name it was written.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("pluventaroks"), std::string::npos) << "the password is never saved";

  EXPECT_FALSE(visible("btLogin"));
  EXPECT_FALSE(visible("accountBg"));
  EXPECT_TRUE(visible("lbDesc"));
  EXPECT_TRUE(visible("imgLoading"));
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(node("processBar"));
  EXPECT_TRUE(bar->isScale9Enabled());
  EXPECT_EQ(bar->getPercent(), 0);
  ASSERT_NE(view_->getResourceTimeline(), nullptr);
  EXPECT_TRUE(view_->getResourceTimeline()->isPlaying());
  // 60 steps of 1/60 s are one second, enough for the animation to run through once.
  step(60, 1.0f / 60);
  EXPECT_FALSE(view_->getResourceTimeline()->isPlaying()) << "blink plays once";
  for (const auto& line : testsupport::infoLines()) EXPECT_EQ(line.find("pluventaroks"), std::string::npos) << line;
}

// Needs the login manager's Connect and Login to store what they were given.
TEST_F(MainSceneTest, TheDeveloperLoginConnectsToTheStoredServer) {
  // The status is not preset here, unlike in the other login tests, so the press really goes
  // through Connect and Login. The target is a port on the machine itself.
  writeSaved(Table::map({{"ip", "127.0.0.1"}, {"port", 1}}));
  create();
  login("dev1");
  EXPECT_EQ(lm().ipAddr, "127.0.0.1");
  EXPECT_EQ(lm().port, 1);
  EXPECT_EQ(lm().accountid, "dev1");
  EXPECT_EQ(lm().password, "pluventaroks");
  for (const auto& line : testsupport::infoLines()) EXPECT_EQ(line.find("pluventaroks"), std::string::npos) << line;
  EXPECT_EQ(readSaved()->get("account"), Value("dev1"));
  // Ends the connection attempt before the fixture takes the app down.
  lm().DoDisConnect();
}

// Two attempts in one scene: the first is refused and must bring the button back, the second
// completes and must start the progress without another press.
TEST_F(MainSceneTest, TheStatusListenerOffersTheButtonAgainAndStartsTheGame) {
  create();
  // As the connect would have it; the press then connects nowhere.
  lm().platformInfo.loginSta = PlatSta::Sta_LsDoLogin;
  login("tester");
  raise();
  EXPECT_FALSE(visible("btLogin"));
  // Refused: back to 4.
  setSta(PlatSta::Sta_LsAllocate);
  EXPECT_TRUE(visible("btLogin"));
  EXPECT_TRUE(dynamic_cast<engine::ui::Widget*>(node("btLogin"))->isEnabled());
  EXPECT_FALSE(visible("lbDesc"));
  EXPECT_FALSE(visible("imgLoading"));
  EXPECT_FALSE(visible("accountBg")) << "stays hidden after the first attempt";
  EXPECT_FALSE(view_->isProgressRunning());
  // A second try that completes: the progress phase starts by itself.
  lm().platformInfo.loginSta = PlatSta::Sta_LsDoLogin;
  login("tester");
  // Sta_LsLogined alone is too early: the bar starts only with Sta_LoginComplete, because the
  // player's data may not be entered before the login has finished.
  setSta(PlatSta::Sta_LsLogined);
  EXPECT_FALSE(view_->isProgressRunning());
  setSta(PlatSta::Sta_LoginComplete);
  EXPECT_TRUE(view_->isProgressRunning());
  EXPECT_EQ(desc(), "进入游戏中...");
}

// Two texts are raised before one frame passes, the first through the manager and the second by a
// direct dispatch. The later one has to be the one shown.
TEST_F(MainSceneTest, LoginDescTextsShowInTheStatusLine) {
  create();
  LoginManager::RaiseLoginDesc("服务器连接中...");
  app::ViewUtil::DispatchPlayerDataChange("loginDesc", Value("资源加载中..."));
  step(1);
  EXPECT_EQ(desc(), "资源加载中...");
}

// The status is already complete, so the press goes straight to the bar. FirstScene lists no
// resources, which puts the target at 100 from the start.
TEST_F(MainSceneTest, NothingToPreloadFillsTheBarAndEntersTheGame) {
  create();
  lm().platformInfo.loginSta = PlatSta::Sta_LoginComplete;
  login("tester");
  ASSERT_TRUE(view_->isProgressRunning());
  EXPECT_EQ(view_->targetPercent(), 100);
  int frames = 0;
  // Reset clears lockReset, so the loop ends when the game is entered; the cap of 600 frames stops
  // it if that never happens. At 1/60 s the gap to 100 shrinks by a twentieth a frame down to 20
  // percent, then by 1 percent a frame, which makes about 52 frames.
  while (lm().lockReset && frames < 600) {
    step(1, 1.0f / 60);
    ++frames;
  }
  EXPECT_LT(frames, 60) << "under a second";
  EXPECT_FALSE(lm().lockReset) << "Reset ran";
  EXPECT_EQ(view_->shownPercent(), 100);
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(node("processBar"));
  EXPECT_EQ(bar->getPercent(), 100);
  // At 100 percent the blink's x equals the bar's width, so the marker travels with the end of the
  // fill.
  EXPECT_FLOAT_EQ(node("ndBlink")->getPosition().x, bar->getContentSize().width);
  EXPECT_FALSE(view_->isProgressRunning());
}

// With no progress reported the bar creeps at 5 percent a second, so 76 steps of 0.25 s, or 19 s,
// give 95. From there it slows down: another 60 s bring it over 99 but never to 100 while the load
// is open.
TEST_F(MainSceneTest, ASlowPreloadCreepsToNinetyFiveAndWaitsForTheLoad) {
  app::registerView<SlowMainScene>(MainScene::kViewName);
  create();
  lm().platformInfo.loginSta = PlatSta::Sta_LoginComplete;
  login("tester");
  ASSERT_TRUE(SlowMainScene::complete);
  step(76, 0.25f);  // 19 s
  EXPECT_DOUBLE_EQ(view_->shownPercent(), 95);
  step(240, 0.25f);
  EXPECT_GT(view_->shownPercent(), 99);
  EXPECT_LT(view_->shownPercent(), 100);
  step(1, 500.0f);  // a stalled frame does not carry the bar there either
  EXPECT_LT(view_->shownPercent(), 100);
  EXPECT_TRUE(lm().lockReset);
  SlowMainScene::complete();
  // One frame is enough here: the bar closes at least 20 x 3 / 60 = 1 percent in it, and less than
  // 1 is left. Only then does Reset run and clear lockReset.
  step(1, 1.0f / 60);
  EXPECT_EQ(view_->shownPercent(), 100);
  EXPECT_FALSE(lm().lockReset);
}

// Behind its target the bar moves by max(20, gap) x 3 a second. From 2.5 towards 50 the gap is
// 47.5, so a step of 0.125 s adds 17.8125 and shows 20.3125.
TEST_F(MainSceneTest, PreloadProgressSetsTheTargetTheBarCatchesUpWith) {
  app::registerView<SlowMainScene>(MainScene::kViewName);
  app::registerView<FirstSceneWithRes>("worldmap.mapscene");
  create();
  lm().platformInfo.loginSta = PlatSta::Sta_LoginComplete;
  login("tester");
  ASSERT_TRUE(SlowMainScene::progress);
  step(1, 0.5f);
  EXPECT_DOUBLE_EQ(view_->shownPercent(), 2.5);  // ahead of the target: the creep
  SlowMainScene::progress(2);
  EXPECT_EQ(view_->targetPercent(), 50);
  step(1, 0.125f);
  EXPECT_DOUBLE_EQ(view_->shownPercent(), 2.5 + 47.5 * 0.125 * 3);
  step(1, 0.125f);
  // The bar stands near 31.45 here, 18.55 short of the target. That is under 20, so the least
  // speed applies and the next step adds 20 x 0.125 x 3 = 7.5 instead of about 6.96.
  const double before = view_->shownPercent();
  step(1, 0.125f);
  EXPECT_DOUBLE_EQ(view_->shownPercent(), before + std::max(20.0, 50 - before) * 0.125 * 3);
  SlowMainScene::complete();
  EXPECT_EQ(view_->targetPercent(), 100);
  step(20, 0.1f);
  EXPECT_EQ(view_->shownPercent(), 100);
  EXPECT_FALSE(lm().lockReset);
}

// Only an ip whose first two numbers are 10 and 7 counts, matched from its start: neither 10.8 nor
// 110.7 does. Such a server overrides a cached SDK answer of true and stores false in its place.
// The last case takes the developer path merely because no SDK is there.
TEST_F(MainSceneTest, AStoredDevelopersServerMeansATestServer) {
  const struct {
    const char* ip;
    std::optional<bool> sdk;  // the cached answer before the scene asks
    bool testServer;
    bool developerPath;
  } cases[] = {{"10.7.3.4", {}, true, true},
               {"10.7.3.4", true, true, true},
               {"10.8.0.1", true, false, false},
               {"110.7.0.1", true, false, false},
               {"10.8.0.1", {}, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ip);
    // The cached SDK answer and the testServer mark belong to the manager, so each case needs a
    // new one.
    newRun();
    Director::instance().setDisplayStats(false);
    writeSaved(Table::map({{"ip", c.ip}, {"port", 541}}));
    lm().usePlatform = c.sdk;
    create();
    EXPECT_EQ(lm().testServer, c.testServer);
    EXPECT_EQ(Director::instance().isDisplayStats(), c.testServer);
    EXPECT_EQ(view_->usesPlatform(), !c.developerPath);
    if (c.testServer) {
      EXPECT_EQ(lm().usePlatform, std::optional<bool>(false));
    }
  }
}

// Fixture for a client with a platform SDK. The SDK's sign-in runs first, the server address comes
// from it through the params, and the developer's boxes only display what was taken.
class ChannelSceneTest : public MainSceneTest {
 protected:
  // The SDK answer is cached before the scene is created, since the scene asks for it then; set
  // later, it would find the developer path already chosen.
  MainScene& createChannel(int sta = PlatSta::Sta_PlatBeforeInit) {
    lm().usePlatform = true;
    lm().platformInfo.loginSta = sta;
    return create();
  }
  // Fills the params before the status is raised, because the listener reads name, ip and port in
  // that same reaction. The values may be nil or of the wrong type, which the address test uses.
  void channelLogin(Value ip, Value port, Value account = "chan01") {
    auto& p = *lm().platformInfo.params;
    p.set("loginAccName", account);
    p.set("loginIp", ip);
    p.set("loginPort", port);
    lm().platformInfo.loginSta = PlatSta::Sta_LsDoLogin;  // 4 and 5 at once
    raise();
  }
};

TEST_F(ChannelSceneTest, FirstStartHidesTheDeveloperControls) {
  MainScene& v = createChannel();
  EXPECT_TRUE(v.usesPlatform());
  for (const char* hidden : {"accountBg", "btAccountCenter", "lbSwitch", "btLogin", "inputIp", "inputPort"})
    EXPECT_FALSE(visible(hidden)) << hidden;
  EXPECT_FALSE(box("inputAccount").isEnabled());
  EXPECT_TRUE(lm().listenEscape);
  EXPECT_EQ(v.lastLoginSta(), std::optional<int>(PlatSta::Sta_PlatBeforeInit));
  EXPECT_EQ(lm().platformInfo.loginSta, PlatSta::Sta_PlatBeforeInit);
}

// The support value works as bits: 1 shows the switch hint and 2 the account centre, so 3 shows
// both and 8 neither. The text "3" counts like the number, and a missing value means no support.
TEST_F(ChannelSceneTest, SdkSupportDecidesTheSwitchHintAndAccountCentre) {
  const struct {
    Value support;
    bool hint, centre;
  } cases[] = {{3, true, true},   {1, true, false},  {2, false, true},
               {"3", true, true}, {8, false, false}, {Value(), false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(core::toDisplayText(c.support));
    newRun();
    createChannel();
    lm().platformInfo.params->set("platSupport", c.support);
    setSta(PlatSta::Sta_PlatBeforeLogin);
    EXPECT_EQ(visible("lbSwitch"), c.hint);
    EXPECT_EQ(visible("btAccountCenter"), c.centre);
    EXPECT_TRUE(visible("lbDesc"));
    EXPECT_EQ(desc(), "平台登录中...");
  }
}

// The button appears as soon as the server is known, even though the login still runs. A press at
// that point saves the data at once, and the progress waits for Sta_LoginComplete.
TEST_F(ChannelSceneTest, TheButtonWaitsForTheServerThenEntersTheGame) {
  createChannel();
  setSta(PlatSta::Sta_PlatBeforeLogin);
  setSta(PlatSta::Sta_PlatLogined);
  EXPECT_FALSE(visible("btLogin"));
  EXPECT_EQ(desc(), "账号登录中...");
  channelLogin("192.168.1.20", 7001);
  EXPECT_TRUE(visible("btLogin"));
  EXPECT_FALSE(visible("lbDesc"));
  EXPECT_EQ(box("inputIp").getText(), "192.168.1.20");
  EXPECT_EQ(box("inputPort").getText(), "7001");
  // Pressed while the login still runs: written now, the game starts at 7.
  press("btLogin");
  EXPECT_FALSE(visible("btLogin"));
  auto saved = readSaved();
  EXPECT_EQ(saved->get("account"), Value("chan01"));
  EXPECT_EQ(saved->get("ip"), Value("192.168.1.20"));
  EXPECT_EQ(saved->get("port"), Value(7001));
  setSta(PlatSta::Sta_LsLogined);
  EXPECT_FALSE(view_->isProgressRunning());
  setSta(PlatSta::Sta_LoginComplete);
  EXPECT_TRUE(view_->isProgressRunning());
}

// The opposite order to the test before: the login completes first, and the bar must not start
// while the button still waits for the player. Both the press and the completed login are needed,
// whichever comes last.
TEST_F(ChannelSceneTest, ACompletedLoginWaitsForThePress) {
  createChannel();
  setSta(PlatSta::Sta_PlatLogined);
  channelLogin("192.168.1.20", 7001);
  setSta(PlatSta::Sta_LsLogined);
  setSta(PlatSta::Sta_LoginComplete);
  EXPECT_FALSE(view_->isProgressRunning()) << "the button is showing";
  press("btLogin");
  EXPECT_TRUE(view_->isProgressRunning());
}

// The ip and the port are taken together or not at all: with a usable ip and port 0 the saved
// server stays whole. A port given as the text "7001" is stored as the number 7001. The account is
// taken in every case.
TEST_F(ChannelSceneTest, OnlyAUsableServerAddressIsTaken) {
  const struct {
    Value ip, port;
    bool taken;
  } cases[] = {{"192.168.1.20", 7001, true},
               {"game-1.example.com", "7001", true},
               {"999.1.1.1", 7001, false},
               {"1.2.3", 7001, false},
               {"a b", 7001, false},
               {"1.2.3.4;x", 7001, false},
               {"", 7001, false},
               {"-oProxy", 7001, false},
               {"1.2.3.4", 0, false},
               {"1.2.3.4", 65536, false},
               {"1.2.3.4", "07001", false},
               {"1.2.3.4", 7001.5, false},
               {Value(), Value(), false},
               {"1.2.3.4", Value(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(core::toDisplayText(c.ip) + ":" + core::toDisplayText(c.port));
    newRun();
    writeSaved(Table::map({{"ip", "10.9.9.9"}, {"port", 541}}));
    createChannel();
    setSta(PlatSta::Sta_PlatLogined);
    channelLogin(c.ip, c.port);
    EXPECT_EQ(MainScene::savedLogin()->get("ip"), c.taken ? c.ip : Value("10.9.9.9"));
    EXPECT_EQ(MainScene::savedLogin()->get("port"), c.taken ? Value(7001) : Value(541));
    EXPECT_EQ(MainScene::savedLogin()->get("account"), Value("chan01"));
  }
}

TEST_F(ChannelSceneTest, PressesBeforeTheServerIsAssigned) {
  createChannel();
  setSta(PlatSta::Sta_PlatLogined);
  channelLogin("192.168.1.20", 7001);
  // A channel sign-out: the SDK is back at 2 with the button showing.
  lm().platformInfo.status = PlatSta::Sta_PlatBeforeLogin;
  // The button hides on this press although no login can follow, and a timer brings it back. 39
  // steps of 0.25 s are 9.75 s, just short of the 10 s; two more make 10.25 s.
  press("btLogin");
  EXPECT_FALSE(visible("btLogin"));
  step(39, 0.25f);
  EXPECT_FALSE(visible("btLogin"));
  step(2, 0.25f);
  EXPECT_TRUE(visible("btLogin")) << "shown again after 10 s";
  // Signed in to the SDK but no game server yet.
  lm().platformInfo.status = PlatSta::Sta_PlatLogined;
  lm().platformInfo.loginSta = PlatSta::Sta_PlatLogined;
  testsupport::clearLog();
  // Signed in but without a server, a press is answered by a toast alone: the button stays and
  // nothing is saved.
  press("btLogin");
  EXPECT_TRUE(toasted("未登录"));
  EXPECT_TRUE(visible("btLogin"));
  EXPECT_FALSE(fs::exists(filePath()));
}

// A scene shown after a finished login has to sign out and start over. The recorded order matters:
// the one-shot logout function still sees status 3, and platformInfo is raised only after the
// status has gone back to 2.
TEST_F(ChannelSceneTest, ShownAgainAfterALoginItSignsInAgain) {
  std::vector<std::string> order;
  lm().platformInfo.status = PlatSta::Sta_PlatLogined;
  lm().loginInitFunc = [&] {
    order.push_back("logout at status " + core::formatNumber(lm().platformInfo.status.value_or(0)));
  };
  int heard = 0;
  app::ViewUtil::ListenPlayerDataChange(nullptr, "platformInfo", [&](const Value&, const Value&) {
    order.push_back("platformInfo at status " + core::formatNumber(lm().platformInfo.status.value_or(0)));
    ++heard;
  });
  // Built by hand because create() would add the scene at once, and the test has to see that
  // creating it alone signs nobody out.
  auto v = [&] {
    lm().usePlatform = true;
    lm().platformInfo.loginSta = PlatSta::Sta_LoginComplete;
    return app_->createView(MainScene::kViewName);
  }();
  view_ = core::Ref<MainScene>(dynamic_cast<MainScene*>(v.get()));
  EXPECT_TRUE(order.empty()) << "not shown yet";
  EXPECT_EQ(view_->lastLoginSta(), std::optional<int>(PlatSta::Sta_LoginComplete));
  scene_->addChild(v);
  step(1, 0.05f);
  EXPECT_TRUE(order.empty());
  // The sign-out comes with a short delay after the scene is shown: not yet at 0.05 s, but done by
  // 0.15 s.
  step(2, 0.05f);
  EXPECT_EQ(order, (std::vector<std::string>{"logout at status 3", "platformInfo at status 2"}));
  EXPECT_FALSE(lm().loginInitFunc) << "one-shot";
  // Another second passes to show that the sign-out does not repeat and that the old completed
  // status doesn't start the progress bar.
  step(10, 0.1f);
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(view_->isProgressRunning());
}

// Ten presses do nothing and the eleventh acts, once in a run. The first run stores exitPlatform;
// the second finds it, replaces the ip by the developer's server and removes the mark; the third
// recognises that server and leaves the SDK's path.
TEST_F(ChannelSceneTest, TheBackKeySwitchStoresTheDevelopersServerOverTwoRuns) {
  native::G_PARAM().set("DEVELOPER", true);
  writeSaved(Table::map({{"ip", "192.168.1.20"}, {"port", 7001}, {"cltVersion", "3"}}));
  createChannel();
  auto back = [](int n) {
    for (int i = 0; i < n; ++i) Director::instance().eventDispatcher().backKey();
  };
  back(10);
  EXPECT_TRUE(readSaved()->get("exitPlatform").isNil());
  // The listener stays when the scene goes.
  view_->removeFromParent();
  back(1);
  EXPECT_TRUE(toasted("返回太多次啦"));
  EXPECT_EQ(readSaved()->get("exitPlatform"), Value(true));
  back(20);
  EXPECT_EQ(readSaved()->get("ip"), Value("192.168.1.20")) << "once per run";

  newRun();
  createChannel();
  back(11);
  auto saved = readSaved();
  EXPECT_EQ(saved->get("ip"), Value("10.7.0.10"));
  EXPECT_TRUE(saved->get("exitPlatform").isNil());
  EXPECT_EQ(saved->get("cltVersion"), Value("3"));

  newRun();
  lm().usePlatform = std::nullopt;
  lm().platformInfo.loginSta = PlatSta::Sta_PlatBeforeInit;
  create();
  EXPECT_TRUE(lm().testServer);
  EXPECT_FALSE(view_->usesPlatform());
}

// DEVELOPER is unset here, so even 30 presses, well past the eleventh that acts in a developer
// run, leave the saved file as it was.
TEST_F(ChannelSceneTest, OutsideADeveloperRunTheBackKeyOnlyExits) {
  writeSaved(Table::map({{"ip", "192.168.1.20"}, {"port", 7001}}));
  createChannel();
  for (int i = 0; i < 30; ++i) Director::instance().eventDispatcher().backKey();
  EXPECT_FALSE(toasted("返回太多次啦"));
  EXPECT_TRUE(readSaved()->get("exitPlatform").isNil());
  EXPECT_EQ(readSaved()->get("ip"), Value("192.168.1.20"));
}

// ---- picture ----

class MainScenePicture : public MainSceneTest {};

TEST_F(MainScenePicture, TheLoginButtonDrawsItsChineseTitle) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  create();
  step(10);
  made.scenes->renderFrame({0, 0, 0, 255});
  const engine::render::Image shot = engine::render::screenshot(*made.renderer);
  EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, testsupport::tempDir() + "/mainscene.png"), "");

  // The button on screen, from design units to pixels: white strokes of
  // "登录游戏" on the amber ground, and ground between them.
  engine::Node* button = node("btLogin");
  ASSERT_TRUE(button->isVisible());
  const engine::Rect box = button->getCascadeBoundingBox();
  const engine::Size visible = Director::instance().getVisibleSize();
  // The node's box is in design units and the picture in pixels, so both axes need their own
  // factor.
  const float sx = shot.width / visible.width, sy = shot.height / visible.height;
  int white = 0, total = 0;
  for (int y = static_cast<int>(box.minY() * sy); y < static_cast<int>(box.maxY() * sy); ++y)
    for (int x = static_cast<int>(box.minX() * sx); x < static_cast<int>(box.maxX() * sx); ++x) {
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
      // Node coordinates grow upwards while the picture's rows count from the top, so y is turned
      // over: in a picture 640 high, y = 0 reads row 639.
      const auto c = shot.at(x, shot.height - 1 - y);
      ++total;
      if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
    }
  ASSERT_GT(total, 0);
  // Between a hundredth and a half of the button's pixels must be white. Fewer would mean the
  // characters weren't drawn, more that a solid block stands in their place.
  EXPECT_GT(white, total / 100) << "the title's strokes";
  EXPECT_LT(white, total / 2) << "the button's ground between them";
}

// The form as a player sees it, from the node tree: the account row keeps
// a margin inside its panel, and no two pieces overlap.
TEST_F(MainScenePicture, TheAccountRowSitsInsideItsPanelAndNothingOverlaps) {
  using testsupport::apart;
  using testsupport::insideWithMargin;
  using testsupport::worldBox;
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  create();
  step(10);
  made.scenes->renderFrame({0, 0, 0, 255});
  EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, testsupport::tempDir() + "/mainscene_form.png"), "");

  const engine::Rect screen(0, 0, Director::instance().getVisibleSize().width,
                            Director::instance().getVisibleSize().height);
  const engine::Rect panel = worldBox(*node("accountBg"));
  const engine::Rect title = worldBox(*node("accountBg")->getChildByName("accountTitle"));
  const engine::Rect input = worldBox(*node("inputAccount"));
  const engine::Rect button = worldBox(*node("btLogin"));
  auto* status = dynamic_cast<engine::ui::Text*>(node("lbDesc"));
  // A fresh form hides the status line, so it is given a text and shown by hand. Its box is
  // measured only afterwards, as it depends on the text.
  status->setString("账号登录中...");
  status->setVisible(true);
  const engine::Rect desc = worldBox(*status);
  EXPECT_TRUE(insideWithMargin(title, panel, 16)) << "the label";
  EXPECT_TRUE(insideWithMargin(input, panel, 16)) << "the account box, clear of the panel's edges";
  EXPECT_TRUE(apart(title, input));
  for (const engine::Rect& r : {panel, button, desc}) EXPECT_TRUE(insideWithMargin(r, screen, 16));
  EXPECT_TRUE(apart(panel, button));
  EXPECT_TRUE(apart(desc, panel)) << "the status line under the panel";
  EXPECT_TRUE(apart(desc, button));
}

// Nearly full, the marker rests at the end of the fill, on the bar: not
// past its end, not out of it.
TEST_F(MainScenePicture, TheProgressMarkerStaysOnTheBar) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The slow scene never reports its load as done, which holds the bar just below 100 for as long
  // as the test needs.
  app::registerView<SlowMainScene>(MainScene::kViewName);
  create();
  lm().platformInfo.loginSta = PlatSta::Sta_LoginComplete;
  login("tester");
  // 316 steps of 0.25 s are 79 s: 19 s to reach 95 percent and 60 s of the slower creep beyond it.
  step(316, 0.25f);  // creeps past 99 %; the blink has played
  ASSERT_GT(view_->shownPercent(), 99);
  made.scenes->renderFrame({0, 0, 0, 255});
  const engine::render::Image shot = engine::render::screenshot(*made.renderer);
  EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, testsupport::tempDir() + "/mainscene_bar.png"), "");

  engine::Node* bar = node("processBar");
  const engine::Rect barBox = testsupport::worldBox(*bar);
  const engine::Rect marker = testsupport::worldBox(*bar->findChild("blinkLight"));
  EXPECT_TRUE(testsupport::insideWithMargin(marker, barBox));
  // The fill's end in world units: at 99.5 percent it lies 0.995 of the bar's width from its left
  // edge. The marker's right edge may differ from it by half a unit.
  const float fillEnd = barBox.minX() + barBox.size.width * static_cast<float>(view_->shownPercent()) / 100;
  EXPECT_NEAR(marker.maxX(), fillEnd, 0.5f) << "it ends where the fill ends";

  // On the picture: between the bar's end and the frame's inner edge only
  // the frame's dark ground shows, no light of the marker.
  const engine::Rect frame = testsupport::worldBox(*node("imgLoading"));
  const engine::Size visible = Director::instance().getVisibleSize();
  const float sx = shot.width / visible.width, sy = shot.height / visible.height;
  // Counts bright pixels to the right of the bar. The loop leaves out one column at either side,
  // so a rounded edge of the bar or the frame isn't mistaken for the marker's light.
  int light = 0;
  for (int y = static_cast<int>(frame.minY() * sy); y < static_cast<int>(frame.maxY() * sy); ++y)
    for (int x = static_cast<int>(barBox.maxX() * sx) + 1; x < static_cast<int>(frame.maxX() * sx) - 1; ++x) {
      const auto c = shot.at(x, shot.height - 1 - y);
      if (c.r > 150 && c.g > 150) ++light;
    }
  EXPECT_EQ(light, 0);
}

// An alert over the login scene: the dialog keeps clear of the login
// button, and its text sits above its own button with no wide gap.
TEST_F(MainScenePicture, AnAlertOverTheFormLeavesTheLoginButtonClear) {
  using testsupport::worldBox;
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  app::registerBaseUtil();
  app::registerAlerts();
  create();
  step(10);
  auto alert = app::AlertUtil::Alert(scene_.get(), "无法连接服务器，请检查网络设置并重试");
  step(12);
  made.scenes->renderFrame({0, 0, 0, 255});
  EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, testsupport::tempDir() + "/mainscene_alert.png"), "");

  const engine::Rect dialog = worldBox(*alert->findChild("bg"));
  // Measures the text as drawn and not the widget's box, which may be larger than the strokes and
  // would hide or fake a gap.
  const engine::Rect text = testsupport::drawnBox(*alert->desc()->getInnerRenderer());
  const engine::Rect ok = worldBox(*app::ViewUtil::BoundNode(*alert, "btAlertSure"));
  EXPECT_TRUE(testsupport::apart(dialog, worldBox(*node("btLogin"))));
  EXPECT_TRUE(testsupport::insideWithMargin(text, dialog, 16));
  EXPECT_TRUE(testsupport::insideWithMargin(ok, dialog, 16));
  EXPECT_TRUE(testsupport::apart(text, ok));
  // World y grows upwards, so the text's lower edge minus the button's upper edge is the height of
  // the empty band between them.
  EXPECT_LT(text.minY() - ok.maxY(), 100) << "no wide empty band under a one-line text";
  // Alerts and secondary views keep state beyond the scene, and the fixture's TearDown does not
  // clear these two, so the test does it itself.
  app::AlertUtil::Reset();
  app::SecondaryView::Reset();
}

// These are static functions and need no scene. A text of numbers and dots must be four parts from
// 0 to 255 without leading zeros; otherwise it is read as a host name, whose parts can't be empty
// or begin with a hyphen, nor hold an underscore, a colon or a slash.
TEST(MainSceneAddress, ServerAddressesAndPorts) {
  const struct {
    const char* text;
    bool ok;
  } addresses[] = {{"127.0.0.1", true},
                   {"255.255.255.255", true},
                   {"256.1.1.1", false},
                   {"1.2.3", false},
                   {"1.2.3.4.5", false},
                   {"01.2.3.4", false},
                   {"login.example.com", true},
                   {"a-b.c", true},
                   {"-a.b", false},
                   {"a..b", false},
                   {"a.b.", false},
                   {"a_b", false},
                   {"a/b", false},
                   {"a:80", false},
                   {"", false},
                   {"中文.com", false}};
  for (const auto& a : addresses) EXPECT_EQ(MainScene::isValidServerAddress(a.text), a.ok) << a.text;
  // A port may come as a number or as its plain text. A blank in front, a boolean and 1e300, which
  // no int can hold, give no port at all.
  EXPECT_EQ(MainScene::validPort(Value(541)), 541);
  EXPECT_EQ(MainScene::validPort(Value("541")), 541);
  EXPECT_FALSE(MainScene::validPort(Value(" 541")));
  EXPECT_FALSE(MainScene::validPort(Value(true)));
  EXPECT_FALSE(MainScene::validPort(Value(1e300)));
}

}  // namespace
