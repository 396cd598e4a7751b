// The tutorial over loopback (tests/fixtures/guide/scenario.json): quest 401
// names guide 9401, one step over "city.uicity" that ends with
// Guide_Complete; the server answers it with a "guide" row and the step
// goes for good. Task_Complete also opens function 8, whose unlock plays
// once the city stands alone; then IsFuncOpen is true and "openfuncEx" is
// heard.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/guide/registration.hpp"
#include "app/views/guide/uiguideopenfunc.hpp"
#include "app/views/guide/uiguidetask.hpp"
#include "core/table.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/layout/layout.hpp"
#include "native/msgtag.hpp"
#include "tests/app/models/guide/guide_fixture.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

// The home city as the tutorial sees it: a named screen.
class CityStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "CityStandIn"; }
};

class GuideOverLoopback : public loopback::ModelLoopback {
 protected:
  std::vector<std::string> searchPaths() const override { return {GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    // The layout cache is static, so layouts loaded by an earlier test of the same process would
    // otherwise carry over.
    engine::layout::Layout::clearCache();
    engine::assets::setPlaceholderArt(true);
    playerdata::registerPlayerDataMgr();
    guide::registerGuideViews();
    guidetest::registerFixtureManagers(standIns);
    // One class serves both names, since the tests tell the screens apart by name: the guide is
    // keyed to city.uicity, and probe.popup is the one that gets in its way.
    standIns.view<CityStandIn>("city.uicity").view<CityStandIn>("probe.popup").service<app::Toasts>(toasts);
  }
  void SetUp() override {
    ModelLoopback::SetUp();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    city_ = app_->createView("city.uicity");
    scene_->addChild(core::Ref<engine::Node>(city_.get()));
    server = std::make_unique<localserver::LocalServer>(loopback::fixtureScenarioOptions("guide/scenario.json"));
    // Returns once the first openfunc row is in. A failed login leaves SetUp here: the test body
    // is then skipped, but TearDown still runs.
    ASSERT_TRUE(logIn(*server, [&] { return data().GetPlayerDataOne("openfunc") != nullptr; }));
    // Made once the first data set is in, as the game makes it.
    guide();
    // Registered after the login, so funcHeard counts changes from here on and not the functions
    // seeded before.
    app::ViewUtil::ListenPlayerDataChange(nullptr, {guide::GuideMgr::FuncChangeTag},
                                          [this](const core::Value&, const core::Value&) { ++funcHeard; });
  }
  void TearDown() override {
    // The nodes are let go while the app and the director still exist; as members they would
    // otherwise live until after TearDown. The client's network is reset before the server it
    // talks to.
    city_ = nullptr;
    scene_ = nullptr;
    engine::Director::instance().reset();
    native::NetWork::instance().reset();
    server.reset();
    ModelLoopback::TearDown();
  }
  guide::GuideMgr& guide() { return *app_->manager<guide::GuideMgr>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Polling comes before the step, so data that has arrived is in place for the same frame. At
      // 1/60 s a step, frames(60) is one second of animation.
      native::NetWork::instance().poll();
      engine::Director::instance().step(1.0f / 60);
    }
  }
  bool sent(const std::string& request) const {
    // Entries are compared whole, arguments included, so a completion of another guide would not
    // count.
    const std::vector<std::string> log = server->requestLog();
    return std::find(log.begin(), log.end(), request) != log.end();
  }

  std::unique_ptr<localserver::LocalServer> server;
  testsupport::RecordingToasts toasts;
  core::Ref<engine::Node> scene_;
  core::Ref<app::ViewBase> city_;
  int funcHeard = 0;
};

TEST_F(GuideOverLoopback, TheStepOverTheCityEndsForGoodWithItsGuideRow) {
  EXPECT_TRUE(guide().IsFuncOpen(1)) << "open at login: seeded without an unlock";
  guide().Trigger();
  frames(2);
  auto* step = dynamic_cast<guide::UIGuideTask*>(guide().guideView());
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->getParent(), scene_.get());
  EXPECT_EQ(guide().taskTmpl(), 401);
  // A popup over the city: the step no longer applies and goes, telling
  // the server; the server records the guide as done.
  core::Ref<app::ViewBase> popup = app_->createView("probe.popup");
  scene_->addChild(core::Ref<engine::Node>(popup.get()));
  guide().Trigger();
  frames(2);
  EXPECT_EQ(guide().guideView(), nullptr);
  // The row is the server's answer, so once it is here the request is sure to be in the log.
  ASSERT_TRUE(loopback::pumpUntil([&] { return data().GetPlayerDataOne("guide") != nullptr; }));
  EXPECT_TRUE(sent("Guide_Complete(9401)"));
  popup->removeFromParent();
  // With the popup gone the screen is again as it was when the step first showed, so only the
  // guide row can keep the step away now.
  guide().Trigger();
  frames(2);
  EXPECT_EQ(guide().guideView(), nullptr) << "the guide row ends it for good";
  const std::vector<std::string> log = server->requestLog();
  // Still one after the last pass: the finished guide is not reported a second time.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Guide_Complete(9401)"), 1);
}

TEST_F(GuideOverLoopback, APushedBitPlaysItsUnlockOnceTheCityStandsAlone) {
  core::Ref<app::ViewBase> popup = app_->createView("probe.popup");
  // The popup is up before the task is completed, so the unlock cannot start the moment the new
  // bit arrives.
  scene_->addChild(core::Ref<engine::Node>(popup.get()));
  const core::Value id(1);
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Task_Complete, core::Args(&id, 1));
  ASSERT_TRUE(loopback::pumpUntil([&] {
    auto r = data().GetPlayerData("openfunc", 1);
    // Function n is bit n - 1 of value0: 129 = 1 + 128 sets bits 0 and 7, so function 1 stays open
    // and function 8 is added.
    return r && r->member("value0").numberOr(0) == 129;
  }));
  frames(3);
  EXPECT_FALSE(dynamic_cast<guide::UIGuideOpenFunc*>(guide().guideView())) << "a popup beside the city";
  // The bit is already in the data here, yet the function counts as closed until its unlock has
  // played.
  EXPECT_FALSE(guide().IsFuncOpen(8));
  popup->removeFromParent();
  guide().Trigger();
  frames(2);
  auto* unlock = dynamic_cast<guide::UIGuideOpenFunc*>(guide().guideView());
  ASSERT_NE(unlock, nullptr);
  EXPECT_EQ(unlock->funcId(), 8);
  frames(40);
  EXPECT_TRUE(guide().IsFuncOpen(8));
  EXPECT_EQ(funcHeard, 1) << "openfuncEx once";
  frames(60);
  // The old pointer is only compared, never followed, because the view may be destroyed by now. No
  // view at all passes too.
  EXPECT_NE(dynamic_cast<guide::UIGuideOpenFunc*>(guide().guideView()), unlock)
      << "no direction: the pass after the effect takes it away";
  guide().Trigger();
  frames(2);
  EXPECT_FALSE(dynamic_cast<guide::UIGuideOpenFunc*>(guide().guideView())) << "played once";
}

}  // namespace
