// The war tutorial's battle against localserver's "warguide.json" on a GL
// director: the own capital's battle operation enters the tutorial scene,
// the defend button's dispatch sends WarGuide_Start once and the server's
// start time walks the player's teams in; the duels run on the client at
// the pace of the server clock the test moves, the last attacker's defeat
// sends WarGuide_End, and the record's removal opens the result once.
// Pictures at a duel, at a winner's withdrawal and of the result.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/models/task/registration.hpp"
#include "app/models/team/registration.hpp"
#include "app/views/hero/registration.hpp"
#include "app/views/soldier/registration.hpp"
#include "app/views/war/guidebattle.hpp"
#include "app/views/war/guideviews.hpp"
#include "app/views/war/uiwardispatcharmy.hpp"
#include "engine/clock.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/citybattle_loopback.hpp"
#include "tests/support/pictures.hpp"

namespace {

namespace tag = native::MSG_TAG;
using namespace citybattletest;
using citybattle::Side;

constexpr double kCapital = 101;

class WarGuideLoopback : public CityBattleLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    CityBattleLoopback::registerModules(standIns);
    task::registerTaskModels();
    team::registerTeamModels();
    heroview::registerHeroViews();
    soldier::registerSoldierViews();
  }
  void SetUp() override {
    CityBattleLoopback::SetUp();
    engine::setProcessClock([this] { return clock_; });
  }
  void TearDown() override {
    engine::setProcessClock({});
    CityBattleLoopback::TearDown();
  }
  // Local and server time pass a second; each frame, look() sees the
  // scene. Every frame settles with the server: on a loaded machine its
  // thread can fall behind many frames, and a late clock sync would move
  // the duels.
  void second(localserver::LocalServer& server, const std::function<void()>& look = {}) {
    advance(server, 1);
    for (int i = 0; i < 60; ++i) {
      clock_ += 1.0 / 60;
      ASSERT_TRUE(loopback::settle(server));
      frames(1);
      if (look) look();
    }
  }
  template <class T>
  T* shown() const {
    for (const auto& c : scene_->getChildren())
      if (auto* v = dynamic_cast<T*>(c.get())) return v;
    return nullptr;
  }
  int count(const char* what) const {
    int n = 0;
    for (const auto& c : scene_->getChildren()) n += std::string(c->typeName()) == what;
    return n;
  }
  double clock_ = 50;
};

TEST_F(WarGuideLoopback, DispatchStartsTheTutorialBattleWhoseEndOpensTheResult) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  localserver::LocalServer server(loopback::scenarioOptions("warguide.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("warguide") != nullptr; }));
  data().m_nPlayerID = core::Value(kPlayer);
  login::runAfterLoginSteps(*app_);
  scene_ = engine::Node::create();
  engine::Director::instance().runWithScene(scene_);
  frames(2);

  const core::Value city(kCapital);
  core::Ref<app::ViewBase> v = app_->createView(war::UIWarBattleGuide::kViewName, core::Args(&city, 1));
  scene_->addChild(v);
  frames(5);
  auto& s = *dynamic_cast<war::UIWarBattleGuide*>(v.get());
  EXPECT_EQ(s.battle().atkAmt(), 3);
  EXPECT_EQ(s.battle().defAmt(), 1);

  s.defend();
  frames(30);
  auto* dialog = shown<war::UIWarDispatchTeamGuide>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->chosen().size(), 2u) << "the two teams with soldiers";
  dialog->onDispatch();
  ASSERT_TRUE(loopback::pumpUntil([&] { return s.battle().defAmt() == 3; })) << "the start time came back";
  frames(30);
  EXPECT_EQ(sent(server, tag::WarGuide_Start), 1);
  EXPECT_EQ(s.field().views(Side::Defence).size(), 3u);
  EXPECT_EQ(s.teamAry().size(), 3u);

  bool duelShot = false, withdrawalShot = false;
  const auto look = [&] {
    if (!made.context) return;
    if (!duelShot && s.battle().battleEndTime() && s.battle().atkAmt() == 2) {
      duelShot = true;
      const engine::render::Image shot = testsupport::shootPicture(made, "warguide_loopback_duel.png");
      EXPECT_TRUE(testsupport::drawnOver(shot, *s.sprites().at(s.field().views(Side::Defence).at(1))));
    }
    if (!withdrawalShot && s.battle().waiting() && s.battle().atkAmt() == 1) {
      withdrawalShot = true;
      const engine::render::Image shot = testsupport::shootPicture(made, "warguide_loopback_withdrawal.png");
      EXPECT_TRUE(testsupport::drawnOver(shot, *s.sprites().at(s.field().views(Side::Attack).at(1))));
    }
  };
  for (int t = 0; t < 90 && !s.resultOpened(); ++t) second(server, look);
  EXPECT_EQ(s.battle().atkAmt(), 0);
  EXPECT_TRUE(s.resultOpened());
  EXPECT_GE(sent(server, tag::WarGuide_End), 1);
  EXPECT_EQ(data().GetPlayerDataOne("warguide"), nullptr);
  for (int t = 0; t < 3; ++t) second(server);
  EXPECT_EQ(count("UIWarResultGuide"), 1) << "once";
  if (made.context) {
    EXPECT_TRUE(duelShot);
    EXPECT_TRUE(withdrawalShot);
    const engine::render::Image result = testsupport::shootPicture(made, "warguide_loopback_result.png");
    EXPECT_TRUE(testsupport::drawnOver(result, *shown<war::UIWarResultGuide>()));
  }
  scene_->removeAllChildren();
  scene_ = nullptr;
}

}  // namespace
