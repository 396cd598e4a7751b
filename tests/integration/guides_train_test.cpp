// The training steps of the shipped guides on the real training window and
// its burst popup: the second hero's cell until it is picked, the start
// button, the burst while a training runs (the quest closed or not), the
// close button once neither panel shows; each hole over its real control,
// and a picture of the burst step.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/guide/guidematch.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/views/guide/datamodules.hpp"
#include "app/views/guide/registration.hpp"
#include "app/views/guide/uiguidetask.hpp"
#include "app/views/hero/herolistpage.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/uiherotrain.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/hero/drillground.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/guides_hole.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Value;
using heroview::UIHeroTrain;
using heroview::UIHeroTrainCrash;

// Sets up training, burst and hero-list states from hand-written rows and checks which guide step
// the matcher picks and whether its hole lies over the real control. The hero manager reads its
// two training tables from the fixed text here, so the shipped numbers do not affect the cases.
// Each case writes its rows, closes the views of the case before and opens its own, in that order,
// since views take their state from the data. step() must come before match_.matched is read, and
// views opened through open() stay referenced until closeAll() or TearDown.
hero::HeroManager::Options trainTables() {
  hero::HeroManager::Options o;
  // Only the two training tables are answered with fixed text; any other name goes to the real
  // file, so hero templates and the rest stay as shipped.
  o.reader = [](std::string_view name) -> std::optional<std::string> {
    if (name == hero::HeroManager::kTrainCrashFile) return std::string("{{times = 1, cost = 0, exptime = 1800}}");
    if (name == hero::HeroManager::kTrainFile)
      return std::string("{{buildLv = 1, queueAmt = 2, exp = 600, time = 3600}}");
    return engine::FileUtils::instance().getStringFromFile(name);
  };
  return o;
}

class TrainGuides : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    writePng("icon/currency/gold.png");
    // The managers are registered before any view is opened, so that the training window finds the
    // drill ground and the hero manager with the fixed tables.
    standIns_.manager<heroviewtest::DrillGround>(city::CityMgr::kKey)
        .manager(hero::HeroManager::kKey, [](app::MyApp& a, const std::string& k) {
          return core::Ref<app::ManagerBase>(new hero::HeroManager(a, k, trainTables()));
        });
    guide::defineGuideDataModules();
    guide::registerGuideViews();
    row("player", 1, {{"level", Value(20)}, {"gold", Value(100)}});
  }
  // Drops the views while the base fixture still stands. Left in opened_, they would live until
  // this object's destructor, which runs after the base TearDown.
  void TearDown() override {
    frames(2);
    for (auto& v : opened_) v->removeFromParent();
    opened_.clear();
    HeroViewFixture::TearDown();
  }
  // Writes ids 1 to n and leaves higher ids alone, so going from three heroes to one needs a data
  // reset first. The heroes differ only in their id.
  void heroes(int n) {
    for (int i = 1; i <= n; ++i) row("hero", i, {{"tmplId", Value(103)}, {"level", Value(5)}});
  }
  // Whether the training counts as running follows from endTime against now_: now_ + 100 is still
  // running, now_ - 1 has ended.
  void training(double id, double heroId, double endTime) {
    row("herotrain", id,
        {{"heroId", Value(heroId)}, {"endTime", Value(endTime)}, {"exp", Value(1000)}, {"trainLv", Value(1)}});
  }
  void quest(double id, bool finished) {
    row("task", 1,
        {{"tmplId", Value(id)}, {"value", Value(finished ? -1 : 0)}, {"completeTmplId", Value(finished ? id : 0)}});
  }
  // A view may already have attached itself to a parent while being created, so it is added to the
  // scene only when it has none. The reference kept in opened_ keeps the returned view valid until
  // closeAll().
  template <class V>
  V& open(const char* name, std::vector<Value> args) {
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(args.data(), args.size()));
    if (!v->getParent()) scene_->addChild(v);
    opened_.push_back(v);
    frames(2);
    return *dynamic_cast<V*>(v.get());
  }
  void closeAll() {
    for (auto& v : opened_) v->removeFromParent();
    opened_.clear();
  }
  // The step of the file's entry for the topmost view, 0 for none.
  int step(double guideId) { return match_.step(guideId, *scene_); }
  static engine::Node* bound(engine::Node& v, const char* name) { return app::ViewUtil::BoundNode(v, name); }

  testsupport::StandIns standIns_;
  std::vector<core::Ref<app::ViewBase>> opened_;
  guidestest::FileMatch match_;
};

TEST_F(TrainGuides, TheTrainingWindowFollowsThePickAndThePanels) {
  enum class Pick { First, Second };
  enum class Run { None, Running, Ended };
  struct Case {
    const char* what;
    double guide;
    int heroes;
    Pick pick;
    Run run;
    bool finished;
    int step;
    const char* control;  // "cell" for the second cell
  };
  // With one hero the first step still matches although there is no second cell to point at, so
  // that case names no control and checks the step number alone.
  const Case cases[] = {
      {"first hero picked", 50107, 3, Pick::First, Run::None, false, 1, "cell"},
      {"second hero picked", 50107, 3, Pick::Second, Run::None, false, 2, "btTrain"},
      {"one hero only", 50107, 1, Pick::First, Run::None, false, 1, nullptr},
      {"training runs", 50107, 3, Pick::Second, Run::Running, false, 3, "btCrash"},
      {"training runs, quest closed", 50107, 3, Pick::Second, Run::Running, true, 3, "btCrash"},
      {"training ended, quest closed", 50107, 3, Pick::Second, Run::Ended, true, 4, "btClose"},
      {"training ended, quest open", 50107, 3, Pick::Second, Run::Ended, false, 0, nullptr},
      {"the same in 50215", 50215, 3, Pick::First, Run::None, false, 1, "cell"},
      {"the same in 50215", 50215, 3, Pick::Second, Run::Running, false, 3, "btCrash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.guide)) + ": " + c.what);
    // Clears the heroes and the training of the case before: without it the one-hero case would
    // still see heroes 2 and 3. The player row from SetUp goes too and is written again.
    data().resetData();
    row("player", 1, {{"level", Value(20)}, {"gold", Value(100)}});
    heroes(c.heroes);
    quest(c.guide, c.finished);
    // The training belongs to hero 2, which is why the cases with a training are listed as
    // Pick::Second.
    if (c.run != Run::None) training(1, 2, c.run == Run::Running ? now_ + 100 : now_ - 1);
    closeAll();
    std::vector<Value> args;
    // Passes the id of the training row written above; without a training the window opens with no
    // argument.
    if (c.run != Run::None) args.push_back(Value(1));
    auto& v = open<UIHeroTrain>(UIHeroTrain::kViewName, args);
    // Tapping counts from 0, so 1 is the second hero. With a training present nothing is tapped,
    // as the hero is given by the training row.
    if (c.pick == Pick::Second && c.run == Run::None) {
      v.tapHero(1);
      frames(2);
    }
    EXPECT_EQ(step(c.guide), c.step);
    if (!c.control || !match_.matched) continue;
    engine::Node* control =
        std::string(c.control) == "cell" ? guidestest::leftToRight<heroview::UITinyHero>(v).at(1) : bound(v, c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *control)) << c.control;
  }
}

TEST_F(TrainGuides, TheBurstPopupPointsAtItsButtonThenItsClose) {
  heroes(2);
  training(1, 2, now_ + 100);
  for (const bool finished : {false, true}) {
    SCOPED_TRACE(finished);
    quest(50107, finished);
    closeAll();
    open<UIHeroTrain>(UIHeroTrain::kViewName, {Value(1)});
    auto& popup = open<UIHeroTrainCrash>(UIHeroTrainCrash::kViewName, {Value(1)});
    // The window beneath would give step 3 in both rounds, since a training runs; 1 and 2
    // therefore show that the popup's own entry was matched.
    EXPECT_EQ(step(50107), finished ? 2 : 1);
    ASSERT_TRUE(match_.matched);
    EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *bound(popup, finished ? "btClose" : "btCrash")));
  }
}

TEST_F(TrainGuides, PictureOfTheBurstStep) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  heroes(3);
  training(1, 2, now_ + 1800);
  quest(50107, false);
  auto& v = open<UIHeroTrain>(UIHeroTrain::kViewName, {Value(1)});
  // Stops the test here on a wrong step, because the pointer below is built from match_.matched.
  ASSERT_EQ(step(50107), 3);
  const Value args[] = {match_.matched->info, Value(match_.matched->view)};
  core::Ref<app::ViewBase> pointer = app_->createView(guide::UIGuideTask::kViewName, core::Args(args, 2));
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "guide_train_burst.png");
  // The hand and the button are checked separately, so a pointer that hides the button or fails to
  // draw is told apart in the result.
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*pointer, "imgHand")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(v, "btCrash")));
}

}  // namespace

namespace {

TEST_F(TrainGuides, TheHeroListPointsAtTheExchangeTabTheTrainingSlotAndAHeroCard) {
  heroviewtest::GuideStandIn::open = {8, 9};
  app::installService<app::Tutorial>(heroviewtest::GuideStandIn::instance());
  struct Case {
    const char* what;
    double guide;
    double tab;
    bool finished;
    int step;
    const char* control;  // "tab2", "train" (the first slot's button), "card" (the first cell), none
  };
  const Case cases[] = {
      {"heroes page: the exchange tab", 50105, 1, false, 1, "tab2"},
      {"exchange page", 50105, 2, false, 2, nullptr},
      {"the same in 50213", 50213, 1, false, 1, "tab2"},
      {"the first training slot", 50107, 1, false, 1, "train"},
      {"no slot step once finished", 50107, 1, true, 0, nullptr},
      {"the same in 50215", 50215, 1, false, 1, "train"},
      {"a hero card", 50228, 1, false, 1, "card"},
  };
  // Written once, as this loop does not reset the data; only quest row 1 changes between cases. No
  // training row exists, so the first slot is free to start one.
  heroes(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.guide)) + ": " + c.what);
    quest(c.guide, c.finished);
    closeAll();
    auto& list = open<heroview::UIHeroList>(heroview::UIHeroList::kViewName, {Value(c.tab)});
    ASSERT_EQ(list.tab(), c.tab);
    EXPECT_EQ(step(c.guide), c.step);
    if (!c.control || !match_.matched) continue;
    // Only cases on tab 1 get this far: the exchange-page case names no control and has already
    // gone on, so the page must be the heroes page.
    auto* page = dynamic_cast<heroview::UIHeroListPageHero*>(list.page());
    ASSERT_NE(page, nullptr);
    const std::string what = c.control;
    // The slot's button is found in two steps, slot 1 of the page and then the button inside it.
    // Slots and tabs count from 1, cells from 0.
    engine::Node* control = what == "tab2" ? app::ViewUtil::BoundNode(list, "btTab", 2)
                            : what == "train"
                                ? app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(*page, "lyTrain", 1), "btTrain")
                                : page->cell(0);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *control)) << c.control;
  }
}

}  // namespace
