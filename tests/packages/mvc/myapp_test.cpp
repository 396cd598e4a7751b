/*
 * Checks the app object that hands out managers and views and enters scenes. Managers and views
 * are registered by path for the whole process; an app looks them up under its configured roots
 * and keeps one manager per path, and some views are reused from scene to scene. The same
 * operations can be reached from C++ by type or key and by name through call() and invoke(), which
 * check the arguments. The fixture resets the shared state, then registers three test managers
 * that the cases build on.
 */
#include <gtest/gtest.h>

#include "engine/layout/layout.hpp"
#include "tests/support/app_reset.hpp"

#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "core/random.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

using app::ManagerBase;
using app::MyApp;
using app::ViewBase;
using core::Value;

namespace {

// The count is static, so it covers the managers of several apps together; SetUp puts it back to
// 0.
struct CountingManager : ManagerBase {
  using ManagerBase::ManagerBase;
  // The typed lookups manager<T>() and managerIfAny<T>() take the key from this member, so it has
  // to match the key registered in SetUp.
  static constexpr const char* kKey = "test.counting";
  static inline int inits = 0;
  void init() override { ++inits; }
};

struct SelfAskingManager : ManagerBase {
  using ManagerBase::ManagerBase;
  // Asks for its own key while the app is still making it, which without a guard would recurse
  // without end.
  void init() override { getApp().getManager("test.selfasking"); }
};

struct NestingManager : ManagerBase {
  using ManagerBase::ManagerBase;
  static constexpr const char* kKey = "test.nesting";
  // Asks for a different key during init, which has to work although this manager is itself still
  // being loaded.
  void init() override { other = getApp().getManager("test.counting"); }
  core::Ref<core::HostObject> other;
};

// A view that records each init it gets, as the persistent HUD views do.
struct RecordingView : ViewBase {
  RecordingView(MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::vector<std::vector<Value>> inits;
  std::vector<Value> created;
  // Copies the arguments so that a test can look at them after the call has returned.
  void onCreate(core::Args args) override { created.assign(args.begin(), args.end()); }
  // init arrives by name, so it is caught here and recorded once per call; other methods go on to
  // the base class.
  Value call(std::string_view method, core::Args args) override {
    if (method == "init") {
      inits.emplace_back(args.begin(), args.end());
      return {};
    }
    return ViewBase::call(method, args);
  }
};

class MyAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the registrations, because the reset empties the catalog they go into.
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    CountingManager::inits = 0;
    app::registerManager<CountingManager>("test.counting");
    app::registerManager<SelfAskingManager>("test.selfasking");
    app::registerManager<NestingManager>("test.nesting");
  }
  void TearDown() override {
    testsupport::resetAppSingletons();
    // Takes out a clock that a test may have set, so its fixed time does not reach later tests.
    engine::setDeviceClock({});
  }
  core::Ref<MyApp> makeApp(const core::Ref<core::Table>& configs = {}) {
    auto a = MyApp::create(configs);
    // Drops what creation logged, so a test can compare the log with what its own calls wrote.
    testsupport::clearLog();
    return a;
  }
};

}  // namespace

TEST_F(MyAppTest, CreationMakesTheGlobalAndSeedsTheScriptRandom) {
  // Has to be set before the app is made, since creation seeds the script random from this time. A
  // second generator with the same seed must then give the same first bits.
  engine::setDeviceClock([] { return std::int64_t{1766736000}; });
  auto a = makeApp();
  EXPECT_EQ(app::AppStatic, a.get());
  EXPECT_EQ(app::appHost(), a.get());
  core::Random expected(1766736000);
  EXPECT_EQ(core::scriptRandom().nextBits(), expected.nextBits());
  EXPECT_EQ(a->configs().get("defaultSceneName"), Value("MainScene"));
}

TEST_F(MyAppTest, LayoutTextsPassTheLanguageAfterCreation) {
  // The app comes first because its creation is what makes layout texts pass through the language.
  auto app = makeApp();
  app::Localization::LoadLanguageText(R"({"苹果": "Apfel"})");
  EXPECT_EQ(engine::layout::Layout::translate("苹果"), "Apfel");
  // A text with no translation comes back as it is.
  EXPECT_EQ(engine::layout::Layout::translate("plain"), "plain");
  // The hook is static state of Layout, so it is removed here and does not outlast the test.
  engine::layout::Layout::setTextHook({});
}

TEST_F(MyAppTest, ConfigsReplaceDefaultsAndRootsBecomeLists) {
  // viewsRoot is given as a single string and read back as a list of one, while modelsRoot is not
  // given and keeps its default, also as a list. A key with no default, such as "extra", is kept
  // too.
  auto a = makeApp(core::Table::map({{"viewsRoot", "dev.views"}, {"extra", 7}}));
  const core::Table& roots = a->configs().get("viewsRoot").asTable();
  ASSERT_EQ(roots.length(), 1u);
  // Script lists count from 1, so this is the first root.
  EXPECT_EQ(roots.get(1.0), Value("dev.views"));
  EXPECT_EQ(a->configs().get("modelsRoot").asTable().get(1.0), Value("app.models"));
  EXPECT_EQ(a->configs().get("extra"), Value(7));
}

TEST_F(MyAppTest, RegistriesLoadInTheirFixedOrder) {
  std::vector<std::string> order;
  auto loader = [&](std::string name) {
    // The name is captured by value because the parameter is gone once this call returns; the
    // order list outlives the loaders' use and is held by reference.
    return [&order, name] {
      order.push_back(name);
      return Value(name);
    };
  };
  // The order of these calls must not matter. Creating the app runs message, then common, then
  // component, and NOTIFY_TAG comes before EventHandler and tab before viewUtil although both were
  // provided later.
  auto& catalog = app::ServiceCatalog::instance();
  catalog.provide("component", "viewUtil", loader("viewUtil"));
  catalog.provide("common", "EventHandler", loader("EventHandler"));
  catalog.provide("common", "NOTIFY_TAG", loader("NOTIFY_TAG"));
  catalog.provide("message", "MSG_TAG", loader("MSG_TAG"));
  catalog.provide("component", "tab", loader("tab"));
  auto a = makeApp();
  EXPECT_EQ(order, (std::vector<std::string>{"MSG_TAG", "NOTIFY_TAG", "EventHandler", "tab", "viewUtil"}));
  EXPECT_EQ(a->registry("common").get("EventHandler"), Value("EventHandler"));
  EXPECT_EQ(a->member("component").asTable().get("tab"), Value("tab"));
}

TEST_F(MyAppTest, GetManagerOfAnAbsentKeyRaisesTheNotFoundText) {
  auto a = makeApp();
  const std::string expected =
      "MyApp:getManager() - not found manager \"playerdata.nosuchmgr\" in search paths \"app.models\"";
  EXPECT_EQ(testsupport::errorOf([&] { a->getManager("playerdata.nosuchmgr"); }), expected);
  // The raise is the only report: a missing manager does not also write a log line.
  EXPECT_TRUE(testsupport::loggedLines().empty());
  // Nothing is remembered: a later call looks again, and finds a late registration.
  app::registerManager<CountingManager>("playerdata.nosuchmgr");
  EXPECT_TRUE(a->getManager("playerdata.nosuchmgr"));
}

// A manager a build leaves out is null through the host, with no raise and
// no log line.
TEST_F(MyAppTest, AnOptionalManagerThroughTheHostIsNullWhenAbsent) {
  auto a = makeApp();
  app::AppHost& host = *a;
  EXPECT_EQ(host.optionalManager("playerdata.nosuchmgr").get(), nullptr);
  EXPECT_TRUE(testsupport::loggedLines().empty());
  // For a registered key the optional lookup gives the very object getManager() keeps, not a
  // second one.
  EXPECT_EQ(host.optionalManager("test.counting").get(), a->getManager("test.counting").get());
}

TEST_F(MyAppTest, OneManagerPerKeyAndInitRunsOnce) {
  auto a = makeApp();
  auto m1 = a->getManager("test.counting");
  // The lookup by name has to reach the same manager as the C++ call, without a second init.
  auto m2 = a->call("getManager", std::vector<Value>{Value("test.counting")}).hostRef();
  EXPECT_EQ(m1.get(), m2.get());
  EXPECT_EQ(CountingManager::inits, 1);
  EXPECT_EQ(a->manager<CountingManager>()->getName(), "test.counting");
  // Loaded managers are kept under the full path with the root in front, not under the key as
  // asked.
  EXPECT_EQ(a->loadedManagers().count("app.models.test.counting"), 1u);
}

// The typed ask keeps what it found per app: a second app makes its own.
TEST_F(MyAppTest, TheTypedManagerIsEachAppsOwn) {
  auto a = makeApp();
  auto first = a->manager<CountingManager>();
  EXPECT_EQ(a->manager<CountingManager>().get(), first.get());
  // The first app is still alive here. If the typed lookup were remembered per type and not per
  // app, b would be given a's manager.
  auto b = makeApp();
  auto second = b->manager<CountingManager>();
  EXPECT_NE(second.get(), first.get());
  EXPECT_EQ(second.get(), b->getManager("test.counting").get());
  EXPECT_EQ(a->manager<CountingManager>().get(), first.get());
  // One init for each app; the repeated lookups added none.
  EXPECT_EQ(CountingManager::inits, 2);
}

// A key that holds a manager of another type is a clear error, not a null.
struct WrongTypeUnderCountingKey : ManagerBase {
  using ManagerBase::ManagerBase;
};

TEST_F(MyAppTest, TheTypedManagerRaisesWhenItsKeyHoldsAnotherType) {
  // Registering the key again replaces the CountingManager from SetUp, so the lookup finds an
  // object of the other type.
  app::registerManager<WrongTypeUnderCountingKey>("test.counting");
  auto a = makeApp();
  std::string error = testsupport::errorOf([&] { a->manager<CountingManager>(); });
  EXPECT_NE(error.find("\"test.counting\" is not of the asked type"), std::string::npos) << error;
}

// A neighbour a build may leave out: null when nothing is registered, the
// one manager when it is, the same clear error for another type.
struct AbsentManager : ManagerBase {
  static constexpr const char* kKey = "test.absent";
  using ManagerBase::ManagerBase;
};

TEST_F(MyAppTest, TheTypedManagerIfAnyIsNullOnlyWhileNothingIsRegistered) {
  auto a = makeApp();
  EXPECT_EQ(a->managerIfAny<AbsentManager>().get(), nullptr);
  EXPECT_TRUE(testsupport::loggedLines().empty());
  EXPECT_EQ(a->managerIfAny<CountingManager>().get(), a->getManager("test.counting").get());
  // The null answer above was not remembered, so this registration is found. Null stands only for
  // an absent manager; one of the wrong type raises.
  app::registerManager<WrongTypeUnderCountingKey>(AbsentManager::kKey);
  std::string error = testsupport::errorOf([&] { a->managerIfAny<AbsentManager>(); });
  EXPECT_NE(error.find("\"test.absent\" is not of the asked type"), std::string::npos) << error;
}

TEST_F(MyAppTest, AManagerAskingForItselfInInitFailsInsteadOfRecursing) {
  auto a = makeApp();
  // init() runs inside getManager(), so the inner request comes before the outer one is done. The
  // app raises there and does not start a second manager.
  std::string error = testsupport::errorOf([&] { a->getManager("test.selfasking"); });
  EXPECT_NE(error.find("\"app.models.test.selfasking\" asked for itself"), std::string::npos) << error;
  // A manager whose init failed must not stay among the loaded ones, or a later request would be
  // given a half-made object.
  EXPECT_EQ(a->loadedManagers().count("app.models.test.selfasking"), 0u);
  // A manager whose init needs another one is fine.
  auto nesting = a->manager<NestingManager>();
  EXPECT_EQ(nesting->other.get(), a->getManager("test.counting").get());
}

TEST_F(MyAppTest, CreateViewSearchesTheRootsInOrder) {
  auto a = makeApp(core::Table::map({{"viewsRoot", Value(core::Table::list({"app.views", "dev.views"}))}}));
  // Registered under the second root only, so the search has to go on after "app.views" finds
  // nothing.
  app::registerView<RecordingView>("hero.uiherolist", "dev.views");
  auto v = a->createView("hero.uiherolist", std::vector<Value>{Value(1), Value(), Value(3)});
  ASSERT_TRUE(v);
  EXPECT_EQ(v->getName(), "hero.uiherolist");
  // Empty arguments in the middle keep their places.
  const auto& created = static_cast<RecordingView*>(v.get())->created;
  ASSERT_EQ(created.size(), 3u);
  EXPECT_TRUE(created[1].isNil());
  // Handed over, the view holds them no longer.
  EXPECT_TRUE(v->creationArgs().empty());
  // The error lists the roots in the order they were searched, joined by commas.
  EXPECT_EQ(testsupport::errorOf([&] { a->createView("hero.none"); }),
            "AppBase:createView() - not found view \"hero.none\" in search paths \"app.views,dev.views\"");
}

TEST_F(MyAppTest, PersistentViewsSurviveSceneChanges) {
  auto a = makeApp();
  app::registerView<RecordingView>("worldmap.ui.uimain");
  // This view is one the app keeps. Its first creation is logged and calls init with the
  // arguments; a later createView gives the same object and calls init again with the new ones.
  auto first = a->createView("worldmap.ui.uimain", std::vector<Value>{Value("city")});
  EXPECT_TRUE(testsupport::loggedInfo("create const view worldmap.ui.uimain"));
  auto* view = static_cast<RecordingView*>(first.get());
  ASSERT_EQ(view->inits.size(), 1u);
  EXPECT_EQ(view->inits[0][0], Value("city"));
  bool cleaned = false;
  view->addHandler(engine::Node::Event::Cleanup, [&] { cleaned = true; });

  // Moved from the old scene by the next createView: detached without cleanup.
  auto oldScene = engine::Node::create();
  oldScene->addChild(first);
  auto again = a->createView("worldmap.ui.uimain", std::vector<Value>{Value("map")});
  EXPECT_EQ(again.get(), first.get());
  EXPECT_EQ(view->getParent(), nullptr);
  EXPECT_FALSE(cleaned);
  ASSERT_EQ(view->inits.size(), 2u);
  EXPECT_EQ(view->inits[1][0], Value("map"));

  // A scene holding the view is destroyed after preEnterScene: the view is
  // detached in time and keeps its state.
  auto scene = engine::Node::create();
  scene->addChild(first);
  // Cleaning up a node also cleans up its children, so the view has to be off the scene by then.
  // preEnterScene() sees to that, and is therefore called before the scene is destroyed.
  a->preEnterScene();
  scene->cleanup();
  EXPECT_FALSE(cleaned);
  EXPECT_EQ(view->getParent(), nullptr);

  // A handler left on an earlier parent does nothing once the view moved on.
  auto sceneA = engine::Node::create();
  auto sceneB = engine::Node::create();
  sceneA->addChild(first);
  a->preEnterScene();
  a->createView("worldmap.ui.uimain");
  sceneB->addChild(first);
  // sceneA was the parent when preEnterScene() ran, but the view now lies on sceneB. Detaching
  // without a look at the current parent would pull it out of the wrong scene.
  sceneA->cleanup();
  EXPECT_EQ(view->getParent(), sceneB.get());
}

TEST_F(MyAppTest, DebugTimePrintsEveryTagInOrder) {
  double now = 10;
  // The clock reads now by reference, so the assignment below moves the time.
  engine::setProcessClock([&] { return now; });
  auto a = makeApp();
  a->debugTime("start");
  now = 12.5;
  a->debugTime("login");
  // A repeated tag becomes an entry of its own and does not overwrite the first.
  a->debugTime("login");
  a->printDebugTime();
  // Taken out before the local time it refers to goes out of scope.
  engine::setProcessClock({});
  // The first tag has nothing before it and so no "use" part. The second shows 12.5 - 10 = 2.5,
  // and the repeat at the same time shows 0.
  EXPECT_EQ(testsupport::infoLines(), (std::vector<std::string>{
                                          "debugTime tag start time 10.000000",
                                          "debugTime tag login time 12.500000 use 2.500000",
                                          "debugTime tag login time 12.500000 use 0.000000",
                                      }));
}

TEST_F(MyAppTest, RunEntersTheDefaultSceneThroughTheSceneEntry) {
  auto a = makeApp();
  std::vector<std::string> entered;
  // Takes the place of real scene loading and only notes the name, so no scene has to exist.
  a->setSceneEntry([&](std::string_view name, core::Args) {
    entered.emplace_back(name);
    return Value();
  });
  // Without a name run() takes defaultSceneName from the configs, which is "MainScene" unless
  // replaced.
  a->run();
  a->run("city.uicity");
  a->call("enterScene", std::vector<Value>{Value("worldmap.mapscene"), Value(), Value(), Value(), Value(5)});
  EXPECT_EQ(entered, (std::vector<std::string>{"MainScene", "city.uicity", "worldmap.mapscene"}));
}

TEST_F(MyAppTest, PopUpViewGoesOnTopOfTheRunningScene) {
  auto a = makeApp();
  app::registerView<RecordingView>("base.test");
  auto scene = engine::Node::create();
  // The pop-up is added to the running scene, so one has to run first.
  engine::Director::instance().runWithScene(scene);
  auto v = a->PopUpView(a->createView("base.test"));
  EXPECT_EQ(v->getParent(), scene.get());
  // The high order draws the pop-up above siblings with a lower one.
  EXPECT_EQ(v->getLocalZOrder(), 9999);
}

TEST_F(MyAppTest, DataCallsItByNameWithCheckedArguments) {
  auto a = makeApp();
  app::registerView<RecordingView>("base.test");
  std::vector<std::string> entered;
  std::vector<std::size_t> sceneArgs;
  a->setSceneEntry([&](std::string_view name, core::Args args) {
    entered.emplace_back(name);
    sceneArgs.push_back(args.size());
    return Value();
  });
  a->invoke("run");
  a->invoke("run", "city.uicity");
  a->invoke("enterScene", "worldmap.mapscene");
  EXPECT_EQ(entered, (std::vector<std::string>{"MainScene", "city.uicity", "worldmap.mapscene"}));
  // The scene name is not counted among the scene's own arguments, so all three calls hand over
  // none.
  EXPECT_EQ(sceneArgs, (std::vector<std::size_t>{0, 0, 0}));
  // The nil in the middle keeps its place, so the view gets three arguments after its name.
  auto v = a->invoke("createView", "base.test", 1, Value(), 3);
  ASSERT_TRUE(v.isHost());
  EXPECT_EQ(static_cast<RecordingView&>(v.asHost()).created.size(), 3u);
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  EXPECT_TRUE(a->invoke("PopUpView", v).isHost());

  struct Case {
    const char* method;
    std::vector<Value> args;
    const char* error;
  };
  // A missing argument reads "no value", a plain value is named by its script type and a host
  // object by its class, as when the app itself is passed to PopUpView. A method without
  // parameters refuses even one.
  const Case cases[] = {
      {"getManager", {}, "bad argument #1 to 'getManager' (string expected, got no value)"},
      {"createView", {Value(3)}, "bad argument #1 to 'createView' (string expected, got number)"},
      {"enterScene", {Value(true)}, "bad argument #1 to 'enterScene' (string expected, got boolean)"},
      {"run", {Value(1)}, "bad argument #1 to 'run' (string expected, got number)"},
      {"PopUpView", {Value(a)}, "bad argument #1 to 'PopUpView' (ViewBase expected, got MyApp)"},
      {"PopUpView", {}, "bad argument #1 to 'PopUpView' (ViewBase expected, got no value)"},
      {"preEnterScene", {Value(1)}, "bad argument #1 to 'preEnterScene' (no value expected, got number)"},
  };
  for (const auto& c : cases) EXPECT_EQ(testsupport::errorOf([&] { a->call(c.method, c.args); }), c.error) << c.method;
  // Scripts can read the registries as fields of the app but cannot replace them, not even with
  // nil.
  EXPECT_EQ(testsupport::errorOf([&] { a->setMember("common", Value()); }), "field 'common' of MyApp is read-only");
}
