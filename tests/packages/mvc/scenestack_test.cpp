#include <gtest/gtest.h>

#include <algorithm>

#include "app/controls/common/eventhandler.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "core/callable.hpp"
#include "core/script/script.hpp"
#include "packages/mvc/scenestack.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/errors.hpp"

using app::SceneStack;
using app::TransitionUtil;
using app::ViewBase;
using core::Value;

namespace {

// File-wide because views are built by registered name, so a test has no pointer to one before its
// onCreate runs.
std::vector<std::string> created;    // views in creation order
std::vector<std::string> cleanedUp;  // views in cleanup order

struct SceneView : ViewBase {
  SceneView(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    // The closure owns a copy of the name, so it does not depend on the view's members while the
    // view is being taken down.
    addHandler(Event::Cleanup, [n = getName()] { cleanedUp.push_back(n); });
  }
  void onCreate(core::Args) override { created.push_back(getName()); }
};

// The main bottom bar: persistent, re-initialised by each root scene.
struct HudView : ViewBase {
  using ViewBase::ViewBase;
  // The bar type and the identity of the scene view (holding the view itself
  // would keep it and the bar alive for good).
  std::vector<std::pair<Value, const void*>> inits;
  // The bar is no SceneView, so its cleanup never shows in cleanedUp; this flag records it
  // instead.
  bool cleaned = false;
  void onCreate(core::Args) override {
    addHandler(Event::Cleanup, [this] { cleaned = true; });
  }
  // Catches init by name and leaves other methods to ViewBase. The second argument is kept only as
  // an address to compare, never to follow.
  Value call(std::string_view method, core::Args args) override {
    if (method == "init") {
      inits.emplace_back(core::arg(args, 0), core::arg(args, 1).identity());
      return {};
    }
    return ViewBase::call(method, args);
  }
};

// A root scene that shows the bar, as the city and the world map do.
struct RootWithHud : SceneView {
  using SceneView::SceneView;
  int uiType = 0;
  void onCreate(core::Args args) override {
    SceneView::onCreate(args);
    // The bar gets 2 from the city and 1 from the other root, plus this view. The persistence test
    // expects init to receive exactly this pair: first (2, city), then (1, map).
    const Value argv[] = {Value(getName() == "city.uicity" ? 2 : 1), Value(core::Ref<core::HostObject>(this))};
    addChild(getApp().createView("worldmap.ui.uimain", core::Args(argv, 2)));
  }
};

// A stand-in for the doors that swaps and finishes only when told.
struct TestDoor : ViewBase {
  using ViewBase::ViewBase;
  // The door made last. Use it only while a transition runs: it is a plain pointer that keeps
  // nothing alive.
  static inline TestDoor* current = nullptr;
  std::string next;
  std::vector<Value> nextArgs;
  void onCreate(core::Args args) override {
    current = this;
    next = std::string(core::arg(args, 0).textOr(""));
    // The first argument names the scene and the rest belong to it: ("x", 1, 2) gives next "x" and
    // nextArgs {1, 2}. Without arguments the offset must stay 0, since begin() + 1 would pass the
    // end.
    nextArgs.assign(args.begin() + (args.empty() ? 0 : 1), args.end());
  }
  // The old scene has to go out before the new one is set in; the script in the transUtil test
  // makes the same two calls in the same order.
  void swap() {
    TransitionUtil::exitOutScene();
    TransitionUtil::setInScene(next, core::Args(nextArgs));
  }
};

class SceneStackTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    created.clear();
    cleanedUp.clear();
    TestDoor::current = nullptr;
    app::registerView<SceneView>("MainScene");
    // Both roots share one class; getName() tells them apart when the bar type is chosen.
    app::registerView<RootWithHud>("city.uicity");
    app::registerView<RootWithHud>("worldmap.mapscene");
    app::registerView<SceneView>("combat.combatscene");
    app::registerView<SceneView>("hero.uiherolist");
    app::registerView<SceneView>("hero.uiherodetail");
    app::registerView<SceneView>("popup.a");
    app::registerView<HudView>("worldmap.ui.uimain");
    app::registerView<TestDoor>("test.door");
    // Root scenes replace one another, while an up scene lies above the root. The hero scenes and
    // popup.a are registered as neither, so they are entered plainly, without doors.
    SceneStack::RegisterRootScene("city.uicity", "test.door");
    SceneStack::RegisterRootScene("worldmap.mapscene", "test.door");
    SceneStack::RegisterUpScene("combat.combatscene", "test.door");
    entered = 0;
    // Counted from before login, so the login scene is included: after startInCity the count is 2.
    app::EventHandler::RegisterListener("scenestack_EnterScene", core::function([this](core::Args) {
                                          ++entered;
                                          return Value();
                                        }));
  }

  core::Value enter(const std::string& name, std::vector<Value> args = {}) {
    // Three nils stand between the name and the scene's own arguments: enter("hero.uiherolist",
    // {Value(1)}) sends the name, nil, nil, nil, 1.
    std::vector<Value> all{Value(name), Value(), Value(), Value()};
    all.insert(all.end(), args.begin(), args.end());
    return app_->call("enterScene", core::Args(all));
  }
  // Runs the doors in progress to their end and the frame after it.
  void runDoors() {
    // A fatal assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(TransitionUtil::current(), nullptr);
    step(1);
    TestDoor::current->swap();
    step(1);
    TransitionUtil::finish();
    EXPECT_EQ(TransitionUtil::current(), nullptr);
  }
  // Logs in and shows the city directly.
  void startInCity() {
    app_->run();
    step(1);
    // Relies on the first root scene after login needing no doors, so a view comes back at once
    // instead of nil.
    ASSERT_TRUE(enter("city.uicity").isHost());
    step(1);
  }
  engine::Node* running() { return engine::Director::instance().getRunningScene(); }
  ViewBase* runningView() {
    // Scenes may hold children that are not views, hence the cast; the first view found wins, and
    // null means there is none.
    for (const auto& c : running()->getChildren())
      if (auto* v = dynamic_cast<ViewBase*>(c.get())) return v;
    return nullptr;
  }

  int entered = 0;
};

}  // namespace

TEST_F(SceneStackTest, TheFirstRootSceneAfterLoginShowsWithoutDoorsTheNextGoesThroughThem) {
  Value login = app_->run();
  ASSERT_TRUE(login.isHost());
  EXPECT_EQ(SceneStack::upScene(), "MainScene");
  EXPECT_EQ(SceneStack::rootScene(), "");
  EXPECT_EQ(running()->getName(), "MainScene");  // the first scene starts at once
  Value city = enter("city.uicity");
  ASSERT_TRUE(city.isHost());
  EXPECT_EQ(TransitionUtil::current(), nullptr);
  EXPECT_EQ(SceneStack::rootScene(), "city.uicity");
  // The login scene counted as an up scene with no root below it, so showing the first root clears
  // that name.
  EXPECT_EQ(SceneStack::upScene(), "");
  step(1);
  EXPECT_EQ(running()->getName(), "city.uicity");
  EXPECT_EQ(cleanedUp, (std::vector<std::string>{"MainScene"}));

  // Behind doors there is no view to hand back yet, so the entry gives nil, although rootScene()
  // already names the target while the city is still on screen.
  EXPECT_TRUE(enter("worldmap.mapscene").isNil());
  EXPECT_NE(TransitionUtil::current(), nullptr);
  EXPECT_TRUE(SceneStack::isChanging());
  EXPECT_EQ(SceneStack::rootScene(), "worldmap.mapscene");
  runDoors();
  EXPECT_EQ(running()->getName(), "worldmap.mapscene");
  EXPECT_EQ(entered, 3);
}

TEST_F(SceneStackTest, EntriesDuringADoorTransitionReplayInOrderAfterIt) {
  startInCity();
  enter("worldmap.mapscene");
  EXPECT_TRUE(enter("hero.uiherolist", {Value(1)}).isNil());
  EXPECT_TRUE(enter("popup.a").isNil());
  EXPECT_TRUE(enter("hero.uiherodetail").isNil());
  EXPECT_EQ(SceneStack::queuedCount(), 3u);
  EXPECT_EQ(entered, 3);  // login, city, world map: queued entries raise nothing
  runDoors();
  // Replayed on the frame after the doors' cleanup, not during it.
  EXPECT_EQ(created.back(), "worldmap.mapscene");
  created.clear();
  step(1);
  // The first replayed entry pushes a plain scene: the others wait for it.
  EXPECT_EQ(created, (std::vector<std::string>{"hero.uiherolist"}));
  // The flag must stay set between two replays. If it dropped in a gap, this wait would end early
  // and the list below would be too short.
  ASSERT_TRUE(stepUntil([&] { return !SceneStack::isChanging(); }, 20));
  EXPECT_EQ(created, (std::vector<std::string>{"hero.uiherolist", "popup.a", "hero.uiherodetail"}));
  step(2);
  EXPECT_EQ(running()->getName(), "hero.uiherodetail");
  EXPECT_EQ(SceneStack::upScene(), "hero.uiherodetail");
}

TEST_F(SceneStackTest, AReplayedEntryThatStartsDoorsHoldsTheRestBehindThem) {
  startInCity();
  enter("worldmap.mapscene");
  enter("combat.combatscene");
  enter("hero.uiherolist");
  enter("hero.uiherodetail");
  runDoors();
  created.clear();
  step(1);
  ASSERT_NE(TransitionUtil::current(), nullptr);  // the battle's doors
  // Three entries were queued; the battle has been taken out, and its doors hold back the two hero
  // scenes.
  EXPECT_EQ(SceneStack::queuedCount(), 2u);
  runDoors();
  // The queue is checked too, because right after the doors end the hero entries may still be
  // waiting for the next frame.
  ASSERT_TRUE(stepUntil([&] { return !SceneStack::isChanging() && SceneStack::queuedCount() == 0; }, 20));
  step(2);
  EXPECT_EQ(created, (std::vector<std::string>{"combat.combatscene", "hero.uiherolist", "hero.uiherodetail"}));
}

TEST_F(SceneStackTest, FromTheCityWithABattleAboveTheWorldMapPopsTheBattleFirst) {
  startInCity();
  // This pointer stays usable because the city scene remains on the director's stack under the
  // battle.
  engine::Node* cityScene = running();
  EXPECT_TRUE(enter("combat.combatscene").isNil());
  runDoors();
  step(1);
  EXPECT_EQ(engine::Director::instance().sceneStackDepth(), 2u);
  EXPECT_EQ(running()->getName(), "combat.combatscene");
  EXPECT_EQ(SceneStack::upScene(), "combat.combatscene");
  // Drops MainScene, cleaned up when the city was shown, so that only what follows is compared.
  cleanedUp.clear();

  EXPECT_TRUE(enter("worldmap.mapscene").isNil());
  EXPECT_EQ(SceneStack::upScene(), "");
  step(1);
  // The battle is released and the doors lie on the city.
  EXPECT_EQ(cleanedUp, (std::vector<std::string>{"combat.combatscene"}));
  EXPECT_EQ(engine::Director::instance().sceneStackDepth(), 1u);
  EXPECT_EQ(running(), cityScene);
  EXPECT_EQ(TransitionUtil::current()->getParent(), cityScene);
  // The steps of runDoors are done by hand here, so the battle's release and the doors' parent
  // could be checked before the swap.
  TestDoor::current->swap();
  step(1);
  TransitionUtil::finish();
  EXPECT_EQ(running()->getName(), "worldmap.mapscene");
  EXPECT_EQ(engine::Director::instance().sceneStackDepth(), 1u);
  // The order is the point: the battle goes before the doors close, the city only once they have
  // swapped.
  EXPECT_EQ(cleanedUp, (std::vector<std::string>{"combat.combatscene", "city.uicity"}));
}

TEST_F(SceneStackTest, EachEntryFormReturnsWhatItShows) {
  struct Case {
    const char* scene;
    bool givesView;
  };
  startInCity();
  // The rows share one app, so their order matters: each starts from what the previous row and its
  // queued popup.a left behind.
  const Case cases[] = {
      {"hero.uiherolist", true},      // pushed plainly over the root
      {"hero.uiherodetail", true},    // replaces the plain scene above the root
      {"combat.combatscene", false},  // doors
      {"worldmap.mapscene", false},   // doors
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(stepUntil([&] { return !SceneStack::isChanging(); }, 20)) << c.scene;
    Value got = enter(c.scene);
    EXPECT_EQ(got.isHost(), c.givesView) << c.scene;
    if (c.givesView) {
      EXPECT_EQ(static_cast<ViewBase&>(got.asHost()).getName(), c.scene);
    }
    // A second entry now is queued and gives nothing.
    EXPECT_TRUE(enter("popup.a").isNil()) << c.scene;
    if (TransitionUtil::current()) runDoors();
    // Without this wait the next row's entry could itself be queued and return nil whatever its
    // form.
    ASSERT_TRUE(stepUntil([&] { return !SceneStack::isChanging(); }, 20)) << c.scene;
  }
}

TEST_F(SceneStackTest, APersistentViewMovesIntoEachNewRootScene) {
  startInCity();
  auto* hud = static_cast<HudView*>(runningView()->getChildByName("worldmap.ui.uimain"));
  ASSERT_NE(hud, nullptr);
  ViewBase* city = runningView();
  ASSERT_EQ(hud->inits.size(), 1u);
  EXPECT_EQ(hud->inits[0].first, Value(2));
  // Both sides are compared as HostObject pointers, since a pointer to a derived class may hold a
  // different address from its base part.
  EXPECT_EQ(hud->inits[0].second, static_cast<core::HostObject*>(city));

  enter("worldmap.mapscene");
  runDoors();
  step(1);
  ViewBase* map = runningView();
  ASSERT_EQ(map->getName(), "worldmap.mapscene");
  auto* moved = static_cast<HudView*>(map->getChildByName("worldmap.ui.uimain"));
  EXPECT_EQ(moved, hud);  // the same object
  // The city is cleaned up further down, yet the bar that was its child is not: it has to leave
  // the old root before that root's cleanup.
  EXPECT_FALSE(hud->cleaned);
  ASSERT_EQ(hud->inits.size(), 2u);
  EXPECT_EQ(hud->inits[1].first, Value(1));
  EXPECT_EQ(hud->inits[1].second, static_cast<core::HostObject*>(map));
  EXPECT_TRUE(hud->isRunning());
  EXPECT_NE(std::find(cleanedUp.begin(), cleanedUp.end(), "city.uicity"), cleanedUp.end());
}

TEST_F(SceneStackTest, APlainSceneClearsTheRootScenesPopupsButNotTheRootView) {
  startInCity();
  auto popup = app_->createView("popup.a");
  // The popup is added to the scene beside the root view, not inside it; that is what separates
  // what is cleared from what stays.
  running()->addChild(popup);
  engine::Node* cityScene = running();
  testsupport::clearLog();
  enter("hero.uiherolist");
  EXPECT_TRUE(testsupport::loggedInfo("clear view popup.a"));
  EXPECT_EQ(popup->getParent(), nullptr);
  // No frame is stepped after the entry, so the popup is cleaned up within the call itself.
  // MainScene comes from the login.
  EXPECT_EQ(cleanedUp, (std::vector<std::string>{"MainScene", "popup.a"}));
  EXPECT_NE(cityScene->getChildByName("city.uicity"), nullptr);
}

TEST_F(SceneStackTest, TheBattleFromTheRootClearsPopupsOnlyAtTheSwap) {
  startInCity();
  auto popup = app_->createView("popup.a");
  engine::Node* cityScene = running();
  cityScene->addChild(popup);
  enter("combat.combatscene");
  // The doors stay closed however many frames pass, because the test door does nothing until
  // swap().
  step(3);
  EXPECT_EQ(popup->getParent(), cityScene);  // still there while the doors close
  TestDoor::current->swap();
  EXPECT_EQ(popup->getParent(), nullptr);
  step(1);
  TransitionUtil::finish();
  EXPECT_NE(cityScene->getChildByName("city.uicity"), nullptr);  // the root stays below
  step(1);
  EXPECT_EQ(engine::Director::instance().sceneStackDepth(), 2u);
}

TEST_F(SceneStackTest, TransitionSceneDuringDoorsIsDroppedEnterSceneIsQueued) {
  startInCity();
  enter("worldmap.mapscene");
  testsupport::clearLog();
  // Calling the transition directly goes past the scene stack's queue, so the request is logged
  // and lost, whereas enterScene keeps it.
  TransitionUtil::TransitionScene("base.trans.transdoor", "combat.combatscene");
  EXPECT_TRUE(testsupport::loggedInfo("current scene is over trans, skip"));
  EXPECT_EQ(SceneStack::queuedCount(), 0u);
  enter("combat.combatscene");
  EXPECT_EQ(SceneStack::queuedCount(), 1u);
  runDoors();
  // Outside a transition it enters as EnterScene would.
  step(1);
  // A second pair of doors: the first belonged to the world map, these to the battle replayed on
  // the frame before.
  runDoors();
  step(1);
  EXPECT_EQ(running()->getName(), "combat.combatscene");
}

TEST_F(SceneStackTest, DataReachesTheTransitionsThroughTransUtil) {
  app::registerTransitionUtil();
  const auto* loader = app::ServiceCatalog::instance().find("component", "transUtil");
  ASSERT_NE(loader, nullptr);
  const Value trans = (*loader)();
  // While the doors run: an entry is dropped; then the swap and the end.
  auto byData = script::compileFunction(R"(function(t)
    t.TransitionScene("base.trans.transdoor", "combat.combatscene")
    t.exitOutScene()
    t.setInScene("worldmap.mapscene")
    t:finish()
    return nil
  end)");
  startInCity();
  enter("worldmap.mapscene");
  step(1);
  testsupport::clearLog();
  byData->call(core::Args(&trans, 1));
  EXPECT_TRUE(testsupport::loggedInfo("current scene is over trans, skip"));
  EXPECT_EQ(TransitionUtil::current(), nullptr) << "finish ended the doors";
  step(1);
  EXPECT_EQ(running()->getName(), "worldmap.mapscene");
  EXPECT_EQ(SceneStack::queuedCount(), 0u);
}

TEST_F(SceneStackTest, PopToRootLeavesTheUpperSceneWithoutEventOrChange) {
  startInCity();
  enter("hero.uiherolist");
  ASSERT_TRUE(stepUntil([&] { return !SceneStack::isChanging(); }, 20));
  // Taken after the hero list was entered, so any event raised by the pop would show as a
  // difference.
  const int before = entered;
  app::ViewStack::openBottom();
  EXPECT_EQ(SceneStack::upScene(), "");
  EXPECT_FALSE(SceneStack::isChanging());
  step(1);
  EXPECT_EQ(running()->getName(), "city.uicity");
  EXPECT_EQ(entered, before);
}

TEST_F(SceneStackTest, AnEntryThatFailsToStartDoesNotHoldTheQueueForGood) {
  startInCity();
  // The scene is registered but its door view is not, so the entry fails while creating the doors,
  // after it has begun.
  SceneStack::RegisterRootScene("nowhere.scene", "no.such.door");
  EXPECT_EQ(testsupport::errorOf([&] { enter("nowhere.scene"); }),
            "AppBase:createView() - not found view \"no.such.door\" in search paths \"app.views\"");
  step(1);
  EXPECT_FALSE(SceneStack::isChanging());
  // A view coming back proves the entry was not queued; a changing flag left set by the failure
  // would have given nil.
  EXPECT_TRUE(enter("hero.uiherolist").isHost());
}

TEST_F(SceneStackTest, ShowWithSceneNamesTheNewSceneAfterTheView) {
  auto v = app_->createView("popup.a");
  // Hidden first, so that the visibility check proves showWithScene turns it on.
  v->setVisible(false);
  v->showWithScene();
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(running()->getName(), "popup.a");
  EXPECT_EQ(v->getParent(), running());
}
