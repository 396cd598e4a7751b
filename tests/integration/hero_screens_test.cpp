// A star-up against the local server playing "heroes.json": the popup sends
// the picked spares, the server deletes them, raises the star and pushes a
// skill choice before its reply, and the star-up ends on the choice, whose
// first touch sends the first skill. A picture of the choice. A training
// started, sped up and collected, and an academy research fed, each over
// the same server, with a picture of the academy.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/views/academy/academyscene.hpp"
#include "app/views/academy/registration.hpp"
#include "app/views/academy/uiskilldev.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/hero/registration.hpp"
#include "app/views/hero/uiheroselectskill.hpp"
#include "app/views/hero/uiherotrain.hpp"
#include "app/views/hero/uiheroupgradestar.hpp"
#include "app/views/hint/registration.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using heroview::UIHeroSelectSkill;
using heroview::UIHeroUpgradeStar;
using loopback::pumpUntil;
using native::NetWork;
namespace tag = native::MSG_TAG;

using loopback::kNow;

// Takes hero and academy views through whole exchanges with a local server: a test picks heroes in
// a view, presses its button and pumps the network until the view or the data shows the answer.
// The checks then compare the request the server recorded with the rows left in the player data.
// Views asked for through the scene views are only recorded, so a test creates them itself from
// the recorded name and arguments. Each test starts its own server and must wait for the login's
// rows before it makes a view that reads them.
class HeroScreens : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    skill::registerSkillModels();
    city::registerCityModels();
    hero::registerHeroModels();
    app::registerHintViews();
    hint::registerHintViews();
    app::registerUIEmptyView();
    heroview::registerHeroViews();
    academy::registerAcademyViews();
    standIns.service<app::Toasts>(toasts).service<app::SceneViews>(views);
  }
  // Looks only at the scene's direct children and gives null when there is no choice, so it serves
  // both to find the view and to notice that it has closed.
  UIHeroSelectSkill* choice() {
    for (const auto& c : scene_->getChildren())
      if (auto* v = dynamic_cast<UIHeroSelectSkill*>(c.get())) return v;
    return nullptr;
  }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
};

TEST_F(HeroScreens, AStarUpEndsOnTheSkillChoiceAndOneTouchSendsTheFirstSkill) {
  auto made = engine::render::testing::makePictureScreen();
  localserver::LocalServer server(loopback::scenarioOptions("heroes.json"));
  data();
  // Seven hero rows mean the whole sample roster has arrived, so hero 1 and its spares can be read
  // straight away.
  ASSERT_TRUE(loopback::logIn(server, kNow, connected_, [&] { return data().GetPlayerDataAmount("hero") == 7; }));

  // Hero 1 at star 0 takes worth 2: its idle spares 7 and 2, one each.
  const core::Value args[] = {core::Value(), core::Value(data().GetPlayerData("hero", 1))};
  // The hero's record is the second argument; the first is left nil.
  core::Ref<app::ViewBase> popup = app_->createView(UIHeroUpgradeStar::kViewName, core::Args(args, 2));
  scene_->addChild(popup);
  auto& starUp = dynamic_cast<UIHeroUpgradeStar&>(*popup);
  ASSERT_EQ(starUp.amount(), 2);
  // The ids are copied before the upgrade, because the two heroes are deleted by it and the later
  // checks still need to name them.
  const std::vector<double> spares = starUp.candidates();
  ASSERT_EQ(spares.size(), 2u);
  starUp.tapCandidate(0);
  starUp.tapCandidate(1);
  starUp.pressUpgrade();
  ASSERT_FALSE(starUp.buttonGrey());
  // The request to open the choice is the signal that the star-up is over. The pushed rows came
  // before it, so the data can be checked without more pumping.
  ASSERT_TRUE(pumpUntil([&] { return !views.opened.empty(); }));
  ASSERT_EQ(views.opened[0].name, UIHeroSelectSkill::kViewName) << toasts.shown.size();
  // The request holds the hero, the number of spares and then their ids in the order they were
  // tapped. Taking the ids from the candidates keeps the check free of the list's order.
  EXPECT_EQ(requests(server, "Hero_UpgradeStar"),
            (std::vector<std::string>{"Hero_UpgradeStar(1, 2, " + core::formatNumber(spares[0]) + ", " +
                                      core::formatNumber(spares[1]) + ")"}));
  // Everything came before the reply.
  EXPECT_EQ(data().GetPlayerData("hero", 1)->member("star").numberOr(-1), 1);
  EXPECT_EQ(data().GetPlayerData("hero", spares[0]), nullptr);
  EXPECT_EQ(data().GetPlayerData("hero", spares[1]), nullptr);
  ASSERT_NE(data().GetPlayerDataOne("heroselectskill"), nullptr);
  // The test's own reference keeps the popup alive after it leaves the scene, so its parent can
  // still be asked for.
  EXPECT_EQ(popup->getParent(), nullptr) << "the star-up closes on success";

  ASSERT_EQ(views.opened[0].name, UIHeroSelectSkill::kViewName);
  // As the scene views open it: the running scene ahead of the star-up's arguments.
  std::vector<core::Value> choiceArgs = views.opened[0].args;
  choiceArgs.insert(choiceArgs.begin(), core::Value(core::Ref<engine::Node>(scene_)));
  core::Ref<app::ViewBase> made_choice =
      app_->createView(views.opened[0].name, core::Args(choiceArgs.data(), choiceArgs.size()));
  ASSERT_EQ(choice(), made_choice.get()) << "it adds itself to the running scene";
  EXPECT_EQ(choice()->form(), UIHeroSelectSkill::Form::Choice);
  // Skill 1001 is selected without any touch, and it is the one the request below must carry.
  EXPECT_EQ(choice()->selected(), 1001);
  for (int i = 0; i < 90; ++i) frame();  // the fade ends
  // Without a drawing context only the picture is left out; the other checks still run.
  if (made.context) {
    EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "heroselectskill.png"), *choice()));
  }

  // One touch away from the skills: the first skill goes to the server.
  auto& events = engine::Director::instance().eventDispatcher();
  // The touch goes through the director's dispatcher, as a player's would, and begins and ends at
  // the same point.
  events.touchesBegan({{0, {10, 10}}});
  events.touchesEnded({{0, {10, 10}}});
  // Each look at the condition also runs a frame, so the scene moves on while the answer is
  // awaited. The choice leaving the scene ends the wait.
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return choice() == nullptr;
  }));
  const double choiceId = 1;
  EXPECT_EQ(requests(server, "Hero_SelectSkill"),
            (std::vector<std::string>{"Hero_SelectSkill(" + core::formatNumber(choiceId) + ", 1001)"}));
  // The answered choice is also gone from the player data, so it is no longer pending there.
  EXPECT_EQ(data().GetPlayerDataOne("heroselectskill"), nullptr);
}

TEST_F(HeroScreens, ATrainingStartsSpeedsUpAndIsCollected) {
  localserver::LocalServer server(loopback::scenarioOptions("heroes.json"));
  data();
  ASSERT_TRUE(loopback::logIn(server, kNow, connected_, [&] { return data().GetPlayerDataAmount("hero") == 7; }));
  core::Ref<app::ViewBase> made = app_->createView(heroview::UIHeroTrain::kViewName);
  ASSERT_EQ(made->getParent(), scene_.get()) << "it adds itself to the running scene";
  auto& train = dynamic_cast<heroview::UIHeroTrain&>(*made);
  // tapHero takes a position in the list, not a data id, so hero 6 has to be searched for first.
  std::size_t six = 0;
  while (six < train.heroAry.size() && app::recordField(train.heroAry[six], "dataId").numberOr(0) != 6) ++six;
  train.tapHero(six);
  train.pressTrain();
  ASSERT_TRUE(pumpUntil([&] { return train.state() == heroview::TrainState::Running; }));
  // Read only once the training runs, since the record comes with it. The id is kept for the
  // speed-up popup and for checking, after collecting, that the record is gone.
  const double record = app::recordField(train.heroTrain, "dataId").numberOr(0);
  EXPECT_EQ(requests(server, "Hero_Train"), std::vector<std::string>{"Hero_Train(6)"});

  // Two uses today: the third costs 20 of 300 gold and grants an hour at
  // the level-3 rate.
  const core::Value id[] = {core::Value(record)};
  core::Ref<app::ViewBase> popup = app_->createView(heroview::UIHeroTrainCrash::kViewName, core::Args(id, 1));
  auto& crash = dynamic_cast<heroview::UIHeroTrainCrash&>(*popup);
  // An hour's grant of 720 makes the level-3 rate 12 a minute.
  EXPECT_EQ(crash.grant(), 720);
  crash.pressUse();
  ASSERT_TRUE(pumpUntil([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(toasts.shown.back().first, "英雄经验+720");
  // The toast names the whole grant of 720 while the hero's exp field reads 360, so the two
  // numbers are not meant to match.
  EXPECT_EQ(data().GetPlayerData("hero", 6)->member("exp").numberOr(0), 360);

  train.pressCollect();
  // Collecting is over when the view is ready for another training; by then the old record must
  // have been deleted.
  ASSERT_TRUE(pumpUntil([&] { return train.state() == heroview::TrainState::Ready; }));
  EXPECT_EQ(data().GetPlayerData("herotrain", record), nullptr);
  EXPECT_EQ(app::recordField(train.hero, "dataId").numberOr(0), 6) << "the same hero stays chosen";
}

TEST_F(HeroScreens, TheAcademyFeedsARunningResearchAndFollowsItsRecord) {
  auto made = engine::render::testing::makePictureScreen();
  localserver::LocalServer server(loopback::scenarioOptions("heroes.json"));
  data();
  // This test waits for the two skill rows, as the academy's list is built on them.
  ASSERT_TRUE(loopback::logIn(server, kNow, connected_, [&] { return data().GetPlayerDataAmount("skill") == 2; }));
  core::Ref<app::ViewBase> scene = app_->createView(academy::AcademyScene::kViewName);
  scene_->addChild(scene);
  auto& hall = dynamic_cast<academy::AcademyScene&>(*scene);
  ASSERT_EQ(hall.listed().size(), 1u);
  EXPECT_EQ(hall.slots()[0]->progress(), 40);
  for (int i = 0; i < 30; ++i) frame();
  if (made.context) {
    EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "academy_loopback.png"), hall));
  }

  // The tap only leaves a recorded request, from which the popup is made below.
  hall.slots()[0]->tap();
  ASSERT_EQ(views.opened.size(), 1u);
  // As the scene views open it: the running scene ahead of the cell's arguments.
  std::vector<core::Value> args = views.opened[0].args;
  args.insert(args.begin(), core::Value(core::Ref<engine::Node>(scene_)));
  core::Ref<app::ViewBase> popup = app_->createView(views.opened[0].name, core::Args(args.data(), args.size()));
  auto* dev = dynamic_cast<academy::UISkillDev*>(popup.get());
  ASSERT_NE(dev, nullptr);
  std::size_t two = 0;
  while (two < dev->heroes().size() && app::recordField(dev->heroes()[two], "dataId").numberOr(0) != 2) ++two;
  // If the search found nothing, the index would equal the list's size and the tap would point
  // past its end.
  ASSERT_LT(two, dev->heroes().size()) << "hero 2 is free and adds to the research";
  dev->tapHero(two);
  // Hero 2 is worth 15, which takes the research from 40 to the 55 awaited below.
  EXPECT_EQ(dev->added(), 15);
  dev->pressResearch();
  // The wait watches the hall's own slot, not the popup, so it ends only when the changed record
  // has reached the scene behind.
  ASSERT_TRUE(pumpUntil([&] { return hall.slots()[0]->progress() == 55; }));
  // After 34101 come the number of heroes given, 1, and then their ids, here hero 2 alone.
  EXPECT_EQ(requests(server, "Hero_HeroSacrifice"), std::vector<std::string>{"Hero_HeroSacrifice(34101, 1, 2)"});
  EXPECT_EQ(data().GetPlayerData("hero", 2), nullptr);
  EXPECT_NE(popup->getParent(), nullptr) << "not full: the popup stays";
  // Neither view has closed by itself, so the test takes both off the scene, the popup first.
  popup->removeFromParent();
  scene->removeFromParent();
}

}  // namespace
