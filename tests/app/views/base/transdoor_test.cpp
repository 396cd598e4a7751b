/*
 * Drives scene changes through the door transition, frame by frame, and checks when the next scene
 * is made and what is drawn, touched or reported meanwhile. SetUp enters a first scene and then
 * clears the records, so a test sees what its own enterScene causes. run() steps until the
 * transition ends and notes the swap, opening and finish by watching the door's status. An
 * analyzer that holds its loads lets a test choose how long a preload lasts.
 */
#include "app/views/base/trans/transdoor.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/callable.hpp"
#include "packages/mvc/scenestack.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "packages/resource/res.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/tutorial_stand_in.hpp"

using app::SceneStack;
using app::TransDoor;
using app::TransitionUtil;
using core::Value;

namespace {

constexpr float kDt = 1.0f / 64;  // exact in binary, so frame times add up exactly

// Holds every load of its kind until the test lets it complete: a preload
// that takes as long as the test wants.
struct HeldAnalyzer final : app::AnalyzerBase {
  std::vector<std::function<void()>> pending;
  const char* className() const override { return "HeldAnalyzer"; }
  void loadItem(const app::ResItem&) override {}
  // Stores the completion instead of calling it. The name, callback and extra are captured by
  // value, so the item itself is not needed when the stored call runs later.
  void loadItemAsync(const app::ResItem& item, app::ResOnComplete done, app::ResExtra extra) override {
    pending.push_back([name = item->name, done, extra] { done(name, core::Args(extra)); });
  }
  void unloadRes(const app::ResItem&) override {}
  void dump() override {}
  void releaseAll() {
    // Moved out first, because a completion may start another load and push into pending; that one
    // waits for the next release instead of growing the vector being walked.
    auto all = std::move(pending);
    pending.clear();
    for (auto& f : all) f();
  }
};
std::shared_ptr<HeldAnalyzer> held() {
  // Registered once, on the first call, and then shared by the tests, which is why SetUp empties
  // pending.
  static auto analyzer = [] {
    auto a = std::make_shared<HeldAnalyzer>();
    app::RES().ResLoader.setAnalyzer("particle", a);
    return a;
  }();
  return analyzer;
}

std::vector<std::string> created;

struct SceneView : app::ViewBase {
  using ViewBase::ViewBase;
  void onCreate(core::Args) override { created.push_back(getName()); }
};

// The .particle file goes to the held analyzer, so this scene's preload stays unfinished until
// releaseAll().
struct SlowScene : SceneView {
  using SceneView::SceneView;
  static inline const app::ViewClass<SlowScene> kViewClass{{
      .RES_REQUIRE = std::vector<app::ResRequire>{"fx/slow.particle"},
  }};
};

struct BrokenResScene : SceneView {
  using SceneView::SceneView;
  static inline const app::ViewClass<BrokenResScene> kViewClass{{
      .RES_REQUIRE = std::vector<app::ResRequire>{"img/not_there.png"},
  }};
};

// Records what the doors ask of the tutorial.
struct GuideRecorder : testsupport::TutorialStandIn {
  static inline std::vector<std::string> calls;
  static inline engine::Node* pausedOn = nullptr;
  static GuideRecorder& instance() {
    static GuideRecorder s;
    return s;
  }
  void pauseTrigger(bool hold, const std::string& tag, engine::Node* owner) override {
    calls.push_back(std::string("PauseTrigger ") + (hold ? "true" : "false") + " " + tag);
    pausedOn = owner;
  }
  void trigger() override { calls.push_back("Trigger"); }
};

class TransDoorTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    created.clear();
    GuideRecorder::calls.clear();
    GuideRecorder::pausedOn = nullptr;
    TransDoor::transCallBack = nullptr;
    held()->pending.clear();
    app::registerTransDoor();
    app::registerView<SceneView>("city.uicity");
    app::registerView<SceneView>("worldmap.mapscene");
    app::registerView<SlowScene>("campaignmap.mapscene");
    app::registerView<BrokenResScene>("broken.scene");
    app::registerView<SceneView>("combat.combatscene");
    app::installService<app::Tutorial>(GuideRecorder::instance());
    for (const char* root : {"worldmap.mapscene", "city.uicity", "campaignmap.mapscene", "broken.scene"})
      SceneStack::RegisterRootScene(root, "base.trans.transdoor");
    SceneStack::RegisterUpScene("combat.combatscene", "base.trans.transdoor");
    app_->enterScene("city.uicity");
    step(1, kDt);
    created.clear();
    testsupport::clearLog();
  }

  // Null both when no transition runs and when the current one has no door child, so run() records
  // status -1 in either case.
  TransDoor* door() {
    auto* t = TransitionUtil::current();
    if (!t) return nullptr;
    for (const auto& c : t->getChildren())
      if (auto* d = dynamic_cast<TransDoor*>(c.get())) return d;
    return nullptr;
  }

  // Frame times (seconds since the entry) of the swap, of the start of the
  // opening and of the end.
  struct Timing {
    double swap = -1, open = -1, finish = -1;
  };
  // Steps at most 640 frames, or 10 s, so stuck doors fail on their timings and do not hang the
  // test. kClosingOrIdle is also the status before the swap, so it counts as the opening just when
  // it follows kSwapped. eachFrame runs after the step, so what it does is first seen by the next
  // frame.
  Timing run(const std::function<void(double t)>& eachFrame = {}) {
    Timing got;
    double t = 0;
    int previous = door() ? door()->status() : -1;
    for (int frame = 0; frame < 64 * 10 && TransitionUtil::current(); ++frame) {
      engine::Director::instance().step(kDt);
      t += kDt;
      TransDoor* d = door();
      int status = d ? d->status() : -1;
      if (status == TransDoor::kSwapped && previous != TransDoor::kSwapped) got.swap = t;
      if (previous == TransDoor::kSwapped && status == TransDoor::kClosingOrIdle) got.open = t;
      if (!TransitionUtil::current()) got.finish = t;
      previous = status;
      if (eachFrame) eachFrame(t);
    }
    return got;
  }
};

}  // namespace

TEST_F(TransDoorTest, AFastPreloadSwapsRightAfterTheDoorsCloseAndOpensOneTenthLater) {
  app_->enterScene("worldmap.mapscene");
  ASSERT_NE(door(), nullptr);
  EXPECT_TRUE(door()->resPrepared());  // nothing to load
  Timing t = run([&](double now) {
    if (now < 0.6) {
      EXPECT_TRUE(created.empty()) << now;
    }
  });
  // The first frame at or after 0.6 s.
  EXPECT_GE(t.swap, 0.6);
  EXPECT_LT(t.swap, 0.6 + kDt);
  EXPECT_EQ(created, (std::vector<std::string>{"worldmap.mapscene"}));
  EXPECT_GE(t.open - t.swap, 0.1);
  EXPECT_LE(t.open - t.swap, 0.1 + kDt);
  EXPECT_GE(t.finish - t.open, 0.5);
  EXPECT_LE(t.finish - t.open, 0.5 + 2 * kDt);
  step(2, kDt);
  EXPECT_EQ(engine::Director::instance().getRunningScene()->getName(), "worldmap.mapscene");
  EXPECT_FALSE(SceneStack::isChanging());
}

TEST_F(TransDoorTest, ASlowPreloadKeepsTheDoorsShutUntilItCompletes) {
  app_->enterScene("campaignmap.mapscene");
  ASSERT_NE(door(), nullptr);
  EXPECT_FALSE(door()->resPrepared());
  ASSERT_EQ(held()->pending.size(), 1u);
  Timing t = run([&](double now) {
    // The half-frame window matches one frame, number 128 at exactly 2.0 s. The loads complete
    // after that step, so the swap comes in frame 129, at 2.015625 s, the latest the check below
    // allows.
    if (std::fabs(now - 2.0) < kDt / 2) {
      held()->releaseAll();
    }
  });
  EXPECT_GT(t.swap, 2.0);
  EXPECT_LE(t.swap, 2.0 + kDt);
  EXPECT_GE(t.open - t.swap, 0.1);
  EXPECT_GE(t.finish - t.open, 0.5);
  // The preloaded tag went with the door view.
  EXPECT_EQ(app::ViewResLoader::refOf("fx/slow.particle"), 0);
}

TEST_F(TransDoorTest, AMissingResourceFileIsReportedAndTheDoorsStillOpen) {
  app_->enterScene("broken.scene");
  // Taken before a frame has run: the entry itself reports the missing file. The preload does not
  // wait for it, so the swap comes as early as with nothing to load.
  auto errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("file img/not_there.png not exist"), std::string::npos) << errors[0];
  Timing t = run();
  EXPECT_GE(t.swap, 0.6);
  EXPECT_LT(t.swap, 0.6 + kDt);
  EXPECT_GT(t.finish, 0);
  EXPECT_EQ(created, (std::vector<std::string>{"broken.scene"}));
}

TEST_F(TransDoorTest, TheSwapRunsTransCallBackOnce) {
  int calls = 0;
  TransDoor::transCallBack = [&] { ++calls; };
  app_->enterScene("worldmap.mapscene");
  Timing t = run();
  EXPECT_GT(t.finish, 0);
  EXPECT_EQ(calls, 1);
  // The swap that runs the callback also empties it, so the second transition leaves the count at
  // 1.
  EXPECT_FALSE(TransDoor::transCallBack);
  step(2, kDt);
  app_->enterScene("city.uicity");
  run();
  EXPECT_EQ(calls, 1);
}

TEST_F(TransDoorTest, TransitionSceneDuringTheDoorsIsSkippedEnterSceneIsQueued) {
  app_->enterScene("worldmap.mapscene");
  // While doors run, TransitionScene is skipped and leaves nothing behind, whereas enterScene
  // waits in the queue. The queued entry is taken up in the frame after the first doors end, not
  // in the one that ends them.
  TransitionUtil::TransitionScene("base.trans.transdoor", "combat.combatscene");
  EXPECT_TRUE(testsupport::loggedInfo("current scene is over trans, skip"));
  EXPECT_EQ(SceneStack::queuedCount(), 0u);
  app_->enterScene("combat.combatscene");
  EXPECT_EQ(SceneStack::queuedCount(), 1u);
  Timing first = run();
  EXPECT_GT(first.finish, 0);
  EXPECT_EQ(SceneStack::queuedCount(), 1u);
  step(1, kDt);
  EXPECT_EQ(SceneStack::queuedCount(), 0u);
  ASSERT_NE(door(), nullptr) << created.size();  // the queued battle's doors
  EXPECT_EQ(door()->nextScene(), "combat.combatscene");
  run();
  step(1, kDt);
  EXPECT_EQ(created, (std::vector<std::string>{"worldmap.mapscene", "combat.combatscene"}));
  // The combat scene was registered with RegisterUpScene, so it lies on top of the world map
  // instead of replacing it.
  EXPECT_EQ(engine::Director::instance().sceneStackDepth(), 2u);
}

TEST_F(TransDoorTest, TheDoorsCoverTheScreenSwallowTouchesAndTellTheTutorial) {
  // Something of the outgoing scene that would take a touch.
  int touched = 0;
  auto behind = engine::TouchListener::create();
  behind->onBegan = [&](const engine::Touch&) {
    ++touched;
    return true;
  };
  engine::Node* city = engine::Director::instance().getRunningScene();
  engine::Director::instance().eventDispatcher().addListener(behind, city->getChildren().front().get());

  app_->enterScene("worldmap.mapscene");
  TransDoor* d = door();
  ASSERT_NE(d, nullptr);
  auto* trans = TransitionUtil::current();
  EXPECT_EQ(GuideRecorder::calls, (std::vector<std::string>{"PauseTrigger true transition"}));
  EXPECT_EQ(GuideRecorder::pausedOn, trans);

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // The larger ratio makes a door fill half the screen both ways. On 1136 x 640 both ratios are 1;
  // on 1136 x 960 the height decides, giving 1.5. The negative x scale mirrors the right door.
  const float scale = std::max(screen.width / 2 / 568, screen.height / 640);
  EXPECT_FLOAT_EQ(d->leftDoor()->getScaleX(), scale);
  EXPECT_FLOAT_EQ(d->rightDoor()->getScaleX(), -scale);
  EXPECT_FLOAT_EQ(d->rightDoor()->getScaleY(), scale);
  EXPECT_EQ(d->leftDoor()->getPosition(), engine::Vec2(0, screen.height / 2));
  EXPECT_EQ(d->rightDoor()->getPosition(), engine::Vec2(screen.width, screen.height / 2));
  EXPECT_EQ(d->leftDoor()->getAnchorPoint(), engine::Vec2(1, 0.5f));

  step(2, kDt);
  EXPECT_EQ(trans->getDrawStyle(), native::TransitionScene::kDrawOutgoing);
  // After two frames the doors have barely moved, so this tap at the centre shows that touches are
  // stopped even where no door is yet.
  engine::Director::instance().eventDispatcher().tap({screen.width / 2, screen.height / 2});
  EXPECT_EQ(touched, 0);
  // 38 frames are 0.59375 s, just short of 0.6; the next frame passes it and changes the draw
  // style.
  step(36, kDt);  // 38 frames: closed, but not yet reported
  EXPECT_EQ(d->leftDoor()->getPosition(), engine::Vec2(screen.width / 2, screen.height / 2));
  EXPECT_EQ(d->rightDoor()->getPosition(), engine::Vec2(screen.width / 2, screen.height / 2));
  EXPECT_EQ(d->status(), TransDoor::kClosingOrIdle);
  step(1, kDt);
  EXPECT_EQ(trans->getDrawStyle(), native::TransitionScene::kDrawClosed);
  run();
  EXPECT_EQ(GuideRecorder::calls, (std::vector<std::string>{"PauseTrigger true transition", "Trigger"}));
}
