// The tavern against the local server (tools/localserver/scenarios/
// heroes.json): the scene entered by name, the ten-draw pressed, ten
// entries revealed with the rare-hero reveal twice, then refused and
// malformed draws. Pictures of the tavern, the reveal and the grid.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/tavern/registration.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/hero/registration.hpp"
#include "app/views/tavern/registration.hpp"
#include "app/views/tavern/uitavern.hpp"
#include "app/views/tavern/uitavernrarehero.hpp"
#include "app/views/tavern/uitavernresult.hpp"
#include "core/callable.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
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

using loopback::pumpUntil;
using native::NetWork;
namespace tag = native::MSG_TAG;

// 2026-03-10 09:00:00 UTC.
constexpr std::int64_t kStart = 1773133200;

class TavernLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    toastErrors(toasts, true);
    testsupport::registerEconomyModels();
    hero::registerHeroModels();
    tavern::registerTavernModels();
    app::registerHintViews();
    heroview::registerHeroViews();
    tavern::registerTavernViews();
    standIns.service<app::Toasts>(toasts).service<app::SceneEntry>(entry);
  }
  void dropViews() override { tavern_ = nullptr; }
  tavern::UITavernResult* popup() {
    for (const auto& c : scene_->getChildren())
      if (auto* p = dynamic_cast<tavern::UITavernResult*>(c.get())) return p;
    return nullptr;
  }
  tavern::UITavernRareHero* reveal() {
    for (const auto& c : scene_->getChildren())
      if (auto* r = dynamic_cast<tavern::UITavernRareHero*>(c.get()); r && !r->closing()) return r;
    return nullptr;
  }
  // Frames until a reveal takes taps or the popup offers (or is gone).
  void settle() {
    for (int i = 0; i < 3000; ++i) {
      if (auto* r = reveal(); r && r->armed()) return;
      tavern::UITavernResult* p = popup();
      if (!p || p->offering()) return;
      frame();
    }
  }
  // A few frames on, the tavern drawn and saved as name.
  void shoot(engine::render::testing::PictureScreen& made, const char* name) {
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, name), *scene_)) << name;
  }
  std::vector<std::string> draws(const localserver::LocalServer& server) const {
    std::vector<std::string> out;
    for (const std::string& r : server.requestLog())
      if (r.starts_with("Home_Tavern")) out.push_back(r);
    return out;
  }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneEntry entry;
  core::Ref<app::ViewBase> tavern_;
};

TEST_F(TavernLoopback, TenDrawRevealsAndRefusals) {
  // The client's own scene views make the popup, over the recording stand-in.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  auto made = engine::render::testing::makePictureScreen();
  localserver::LocalServer server(loopback::scenarioOptions("heroes.json"));
  data();
  ASSERT_TRUE(
      loopback::logIn(server, kStart, connected_, [&] { return data().GetPlayerDataOne("tavern") != nullptr; }));

  tavern_ = app_->createView(tavern::UITavern::kViewName);
  scene_->addChild(tavern_);
  auto& tavern = dynamic_cast<tavern::UITavern&>(*tavern_);
  if (made.context) shoot(made, "tavern.png");

  // The ten-draw: ten entries, purples at 3 and 7 each through the reveal.
  tavern.pressBuy(3);
  ASSERT_NE(popup(), nullptr);
  ASSERT_TRUE(replied(tag::Home_Tavern));
  EXPECT_EQ(draws(server), (std::vector<std::string>{"Home_Tavern(3, 10)"}));
  tavern::UITavernResult& p = *popup();
  ASSERT_EQ(p.result().entries.size(), 10u);
  int revealed = 0;
  for (settle(); reveal(); settle()) {
    ++revealed;
    if (revealed == 1 && made.context) shoot(made, "reveal.png");
    reveal()->tapBackground();
  }
  EXPECT_EQ(revealed, 2);
  ASSERT_TRUE(p.offering());
  EXPECT_EQ(p.offeredRow(), 3);
  for (const auto& cell : p.cells()) EXPECT_TRUE(cell->isVisible());
  if (made.context) shoot(made, "grid.png");

  // A refused re-draw: the offer comes back, touches free.
  server.setVar("tavernMode", std::int64_t{1});
  p.pressBuy(3, 10);
  ASSERT_TRUE(replied(tag::Home_Tavern));
  settle();
  EXPECT_TRUE(p.offering());
  EXPECT_EQ(p.offeredRow(), 3);
  EXPECT_FALSE(app::BaseUtil::isTouchLocked());

  // A malformed count: the same, with its log line and no script error.
  server.setVar("tavernMode", std::int64_t{2});
  p.pressBuy(3, 10);
  ASSERT_TRUE(replied(tag::Home_Tavern));
  settle();
  EXPECT_TRUE(p.offering());
  EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{"Home_Tavern: malformed reply (5 fields)"}));

  // A refused first draw: the popup goes, touches free.
  p.pressClose();
  for (int i = 0; i < 40; ++i) frame();
  ASSERT_EQ(popup(), nullptr);
  server.setVar("tavernMode", std::int64_t{1});
  tavern.pressBuy(2);
  ASSERT_TRUE(replied(tag::Home_Tavern));
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_EQ(popup(), nullptr);
  EXPECT_FALSE(app::BaseUtil::isTouchLocked());
  EXPECT_EQ(draws(server).size(), 4u);
}

}  // namespace
