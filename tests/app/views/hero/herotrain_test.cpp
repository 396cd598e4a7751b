// Hero training: the four states and their panels, the strip (grey while
// training, a busy hero refused), starting and collecting, the running
// panel turning to the finished one, the earned share, and the instant
// popup's free uses (a free last row ends the count) and its price.

#include <gtest/gtest.h>

#include "app/models/city/citymgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/views/hero/uiherotrain.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/drillground.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Value;
using heroview::TrainState;
using heroview::UIHeroTrain;
using heroview::UIHeroTrainCrash;
namespace tag = native::MSG_TAG;

// The instant rows the test gives in place of the shipped ones.
std::string crashRows;

// Tables for the hero model in which two files are replaced and the others come from the shipped
// data. The reader looks at crashRows when it is called, so a test can change the rows before it
// initialises a manager. The training row gives 600 experience per 3600 seconds, which the
// expected amounts build on.
hero::HeroManager::Options trainTables() {
  hero::HeroManager::Options o;
  o.reader = [](std::string_view name) -> std::optional<std::string> {
    if (name == hero::HeroManager::kTrainCrashFile) return crashRows;
    if (name == hero::HeroManager::kTrainFile)
      return std::string("{{buildLv = 1, queueAmt = 2, exp = 600, time = 3600}}");
    return engine::FileUtils::instance().getStringFromFile(name);
  };
  return o;
}

class HeroTrain : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    writePng("icon/currency/gold.png");
    // Three free uses come before the first paid one, which costs 50, half of the player's 100
    // gold.
    crashRows =
        "{{times = 1, cost = 0, exptime = 1800}, {times = 2, cost = 0, exptime = 1800},"
        " {times = 3, cost = 0, exptime = 1800}, {times = 4, cost = 50, exptime = 1800}}";
    standIns_.manager<heroviewtest::DrillGround>(city::CityMgr::kKey)
        .manager(hero::HeroManager::kKey, [](app::MyApp& a, const std::string& k) {
          return core::Ref<app::ManagerBase>(new hero::HeroManager(a, k, trainTables()));
        });
    // The player's level 20 is the cap that the heroes' levels are measured against.
    row("player", 1, {{"level", Value(20)}, {"gold", Value(100)}});
  }
  void TearDown() override {
    // Pending icon loads get two frames to land before the views are taken away.
    frames(2);
    for (auto& v : opened) v->removeFromParent();
    opened.clear();
    HeroViewFixture::TearDown();
  }
  // The name does not hide the namespace: before "::" only namespaces, types and templates are
  // looked up, so hero::HeroManager still resolves inside this class.
  void hero(double id, double level) { row("hero", id, {{"tmplId", Value(103)}, {"level", Value(level)}}); }
  // The end time is an absolute server time, so callers pass now_ plus the seconds left.
  void training(double id, double heroId, double endTime) {
    row("herotrain", id,
        {{"heroId", Value(heroId)}, {"endTime", Value(endTime)}, {"exp", Value(1000)}, {"trainLv", Value(1)}});
  }
  // V must be the class registered under the name, since the result of the cast is dereferenced
  // unchecked.
  template <class V>
  V& open(const char* name, std::vector<Value> args) {
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(args.data(), args.size()));
    // A view that already has a parent after its creation must not be added a second time.
    if (!v->getParent()) scene_->addChild(v);
    opened.push_back(v);
    return *dynamic_cast<V*>(v.get());
  }
  // Gives the index in the strip, or the strip's size when the hero is not in it.
  std::size_t at(UIHeroTrain& v, double id) {
    for (std::size_t i = 0; i < v.heroAry.size(); ++i)
      if (app::recordField(v.heroAry[i], "dataId").numberOr(0) == id) return i;
    return v.heroAry.size();
  }
  static double idOf(const Value& rec) { return app::recordField(rec, "dataId").numberOr(0); }
  std::vector<std::string> sent(int number) const { return heroviewtest::sentOf(wire.trace, number); }
  testsupport::Wire wire;
  testsupport::StandIns standIns_;
  std::vector<core::Ref<app::ViewBase>> opened;
};

TEST(TrainShare, EarnedExperienceAndBarFollowTheTimeLeft) {
  struct Case {
    double exp, length, remaining, earned, percent;
  } cases[] = {
      {1000, 3600, 5, 998, 100 - 5.0 / 3600 * 100},  // 998.6 floored; 99.86 %
      {1000, 3600, 3600, 0, 0},
      {1000, 3600, 0, 1000, 100},
      {1000, 0, 5, 1000, 100},  // no length: done, no division
  };
  for (const Case& c : cases) {
    // The earned amount is floored to a whole number, so exact equality holds; the percentage is a
    // quotient and gets the tolerant comparison.
    EXPECT_EQ(heroview::trainEarned(c.exp, c.length, c.remaining), c.earned) << c.remaining;
    EXPECT_DOUBLE_EQ(heroview::trainPercent(c.length, c.remaining), c.percent) << c.remaining;
  }
}

TEST_F(HeroTrain, FreeUsesCountUntilThePaidRowAndAFreeLastRowEnds) {
  struct Case {
    const char* rows;
    double used, cost;
    // An empty count means that no number is shown: a single free use is left, the use is paid, or
    // the free uses have no end.
    std::optional<int> count;
  } cases[] = {
      {nullptr, 0, 0, 3},
      {nullptr, 1, 0, 2},
      {nullptr, 2, 0, std::nullopt},  // one free left: the mark alone
      {nullptr, 3, 50, std::nullopt},
      {nullptr, 9, 50, std::nullopt},  // the last row for every later use
      {"{{times = 1, cost = 0, exptime = 60}, {times = 3, cost = 0, exptime = 60}}", 0, 0, std::nullopt},
      {"{{times = 1, cost = 0, exptime = 60}, {times = 2, cost = 0, exptime = 60}}", 5, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // Null keeps the rows already set and nothing restores them between cases, so the cases on the
    // default rows have to stay ahead of those that bring their own.
    if (c.rows) crashRows = c.rows;
    // Each case needs a fresh manager, because the tables are read anew for it.
    hero::HeroManager heroes(*app_, "t", trainTables());
    heroes.init();
    const heroview::InstantOffer o = heroview::instantOffer(heroes, c.used);
    EXPECT_EQ(o.cost, c.cost) << c.used;
    EXPECT_EQ(o.freeCount, c.count) << c.used;
  }
}

TEST_F(HeroTrain, OpenedWithoutAnIdChoosesTheFirstIdleHeroOrNone) {
  hero(1, 5);
  hero(2, 9);
  training(1, 2, now_ + 100);
  auto& v = open<UIHeroTrain>(UIHeroTrain::kViewName, {});
  EXPECT_EQ(idOf(v.hero), 1) << "hero 2 comes first but trains";
  EXPECT_EQ(v.state(), TrainState::Ready);
  EXPECT_TRUE(shown(v, "lyTrain"));
  EXPECT_FALSE(shown(v, "lyTraining"));
  EXPECT_EQ(textOf(v, "lbPerHour"), "每小时经验: 600");
  // The busy hero is still in the strip and can be tapped; the tap gives a toast and the choice
  // stays on hero 1.
  v.tapHero(at(v, 2));
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, heroview::kTrainBusy);
  EXPECT_EQ(idOf(v.hero), 1);

  // Now both heroes train, so a newly opened view finds nobody to choose and hides the hero and
  // the start panel.
  training(2, 1, now_ + 100);
  auto& all = open<UIHeroTrain>(UIHeroTrain::kViewName, {});
  EXPECT_TRUE(all.hero.isNil());
  EXPECT_EQ(all.state(), TrainState::NoHero);
  EXPECT_FALSE(shown(all, "lyHero"));
  EXPECT_FALSE(shown(all, "lyTrain"));
}

TEST_F(HeroTrain, AnIdOfACollectedTrainingActsAsNoId) {
  hero(1, 5);
  // No row has id 7, so the view falls back to the first idle hero instead of showing an empty
  // training.
  auto& v = open<UIHeroTrain>(UIHeroTrain::kViewName, {Value(7)});
  EXPECT_TRUE(v.heroTrain.isNil());
  EXPECT_EQ(idOf(v.hero), 1);
}

// The hero list opens both through the scene views, which hand the running
// scene ahead of the training's id.
TEST_F(HeroTrain, BehindTheRunningSceneTheIdStillNamesTheTraining) {
  hero(1, 5);
  hero(2, 9);
  // Training 1 belongs to hero 2, so the ids differ and a view that took the argument for a hero's
  // id would show the wrong one.
  training(1, 2, now_ + 1000);
  const Value scene{core::Ref<engine::Node>(scene_)};
  auto& v = open<UIHeroTrain>(UIHeroTrain::kViewName, {scene, Value(1)});
  EXPECT_EQ(idOf(v.heroTrain), 1);
  EXPECT_EQ(idOf(v.hero), 2);
  EXPECT_EQ(v.state(), TrainState::Running);
  auto& c = open<UIHeroTrainCrash>(UIHeroTrainCrash::kViewName, {scene, Value(1)});
  // The popup has to skip the scene as well: 1800 of 3600 seconds at 600 experience is 300.
  EXPECT_EQ(c.grant(), 300);
}

TEST_F(HeroTrain, StartRunTurnsFinishedByItselfAndCollectReturnsToReady) {
  hero(1, 5);
  auto& v = open<UIHeroTrain>(UIHeroTrain::kViewName, {});
  v.pressTrain();
  EXPECT_EQ(sent(tag::Hero_Train), std::vector<std::string>{"909[1]"});
  // The row is synced ahead of the reply, so the training is already in the mirror when the view
  // handles the answer.
  training(1, 1, now_ + 3);
  // An empty reply means success; further down, "no" stands for a refusal.
  wire.serverSends(tag::Hero_Train, "");
  EXPECT_EQ(v.state(), TrainState::Running);
  EXPECT_TRUE(shown(v, "lyTraining"));
  EXPECT_FALSE(shown(v, "lyTrain"));
  // Four steps of one second pass the end that lies three seconds away. No message arrives in
  // between, so the view has to notice the end from the clock.
  pass(4);
  EXPECT_EQ(v.state(), TrainState::Finished);
  EXPECT_TRUE(shown(v, "lyTrainComplete"));
  EXPECT_FALSE(shown(v, "lyTraining"));
  EXPECT_EQ(textOf(v, "lbGot"), "训练完成, 获得经验: 1000");
  v.pressCollect();
  EXPECT_EQ(sent(tag::Hero_TrainComplete), std::vector<std::string>{"910[1]"});
  wire.serverSends(tag::Hero_TrainComplete, "no");
  EXPECT_EQ(v.state(), TrainState::Finished) << "a refusal changes nothing";
  // The refusal must leave the button usable, so that collecting can be tried again.
  v.pressCollect();
  wire.serverSends(tag::Hero_TrainComplete, "");
  // The test syncs no removal of the training row, so the return to Ready follows from the
  // successful reply alone.
  EXPECT_EQ(v.state(), TrainState::Ready);
  EXPECT_EQ(idOf(v.hero), 1);
}

TEST_F(HeroTrain, AHeroAtTheLordsLevelNeitherStartsNorUsesInstants) {
  hero(1, 20);
  hero(2, 3);
  training(1, 2, now_ + 100);
  // Hero 2 is training, so the view chooses hero 1, whose level 20 equals the player's.
  auto& v = open<UIHeroTrain>(UIHeroTrain::kViewName, {});
  v.pressTrain();
  // Hero 2 starts below the cap and reaches it while its training runs, which the instant popup
  // has to notice when pressed.
  hero(2, 20);
  auto& c = open<UIHeroTrainCrash>(UIHeroTrainCrash::kViewName, {Value(1)});
  c.pressUse();
  // One toast for each of the two presses, and neither press may reach the wire.
  ASSERT_EQ(toasts.shown.size(), 2u);
  for (const auto& t : toasts.shown) EXPECT_EQ(t.first, heroview::kTrainLordCap);
  EXPECT_TRUE(sent(tag::Hero_Train).empty());
  EXPECT_TRUE(sent(tag::Hero_TrainCrash).empty());
}

TEST_F(HeroTrain, InstantPopupCountsFreeUsesThenPricesAndToastsTheGrant) {
  hero(1, 5);
  training(1, 1, now_ + 1000);
  auto& c = open<UIHeroTrainCrash>(UIHeroTrainCrash::kViewName, {Value(1)});
  EXPECT_EQ(c.grant(), 300) << "600 per 3600 s, 1800 s granted";
  EXPECT_TRUE(shown(c, "ndFree"));
  EXPECT_EQ(textOf(c, "lbFreeCount"), "剩余免费次数: 3");
  struct Step {
    double times;
    // With three free rows, one use leaves two and the count shows; two uses leave one and only
    // the free mark stays; after three the price appears.
    bool free, count, price;
  } steps[] = {{1, true, true, false}, {2, true, false, false}, {3, false, false, true}};
  for (const Step& s : steps) {
    c.pressUse();
    // The use counter arrives before the reply, and its refreshTime of now_ makes the uses count
    // for the current day.
    row("herotraincrash", 1, {{"times", Value(s.times)}, {"refreshTime", Value(now_)}});
    wire.serverSends(tag::Hero_TrainCrash, "");
    EXPECT_EQ(shown(c, "ndFree"), s.free) << s.times;
    EXPECT_EQ(shown(c, "lbFreeCount"), s.count) << s.times;
    EXPECT_EQ(shown(c, "ndPrice"), s.price) << s.times;
  }
  EXPECT_EQ(textOf(c, "lbPrice"), "50");
  EXPECT_EQ(sent(tag::Hero_TrainCrash).size(), 3u);
  EXPECT_EQ(toasts.shown.back().first, "英雄经验+300");
  c.pressUse();  // 50 of 100 held: sent
  EXPECT_EQ(sent(tag::Hero_TrainCrash).size(), 4u);
  wire.serverSends(tag::Hero_TrainCrash, "");
  // With 10 gold against a price of 50 the press must stop in the client: the number of requests
  // stays at 4 and the popup opens instead.
  row("player", 1, {{"level", Value(20)}, {"gold", Value(10)}});
  c.pressUse();
  EXPECT_EQ(sent(tag::Hero_TrainCrash).size(), 4u) << "short: the lack-of-money popup";
  ASSERT_FALSE(views.opened.empty());
  EXPECT_EQ(views.opened.back().name, "base.view.uialertlackofmoney");
  // A new day, even the same day of a later year, starts again.
  row("herotraincrash", 1, {{"times", Value(3)}, {"refreshTime", Value(now_ - 365 * 86400)}});
  // From 2026-03-10, 365 days back is 2025-03-10, the same month and day. Three used that day
  // would mean a price if the year were ignored, so the free mark shows that it counts.
  c.refresh();
  EXPECT_TRUE(shown(c, "ndFree"));
}

TEST_F(HeroTrain, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  // Without a graphics context there is nothing to draw into, so the test is skipped and not
  // failed.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  hero(1, 5);
  hero(2, 9);
  hero(3, 2);
  // One hero of three trains, so the picture holds both idle and busy entries of the strip.
  training(1, 2, now_ + 100);
  auto& train = open<UIHeroTrain>(UIHeroTrain::kViewName, {});
  // Thirty frames, half a second at the default step, let the textures land before the shot.
  frames(30);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "hero_train.png"), train)) << "the training view";
}

}  // namespace
