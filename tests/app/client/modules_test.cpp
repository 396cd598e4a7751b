// The client's registration seen through the player-data fuzz target's
// way of making managers (tests/support/every_manager.hpp): it makes every
// manager the client registers and nothing else, so the fuzzer feeds its
// pushes to each model, one registered later included. The fuzzer registers
// only the models' part (registerModels), which holds the same managers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/client/modules.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/every_manager.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

class Latecomer final : public app::ManagerBase {
 public:
  Latecomer(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}
  std::string_view typeName() const override { return "Latecomer"; }
};

class ClientModules : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    client::registerModules();
    standIns_.service<app::Alerts>(alerts_)
        .service<app::Toasts>(toasts_)
        .service<app::SceneEntry>(scenes_)
        .service<app::SceneViews>(views_);
  }
  void TearDown() override {
    app_ = nullptr;
    app::AppStatic = nullptr;
    app::setAppHost(nullptr);
    testsupport::resetAppSingletons();
  }

  // The paths of the managers the app has made, sorted.
  std::vector<std::string> made() const {
    std::vector<std::string> out;
    for (const auto& [path, manager] : app_->loadedManagers()) out.push_back(path);
    return out;
  }

  testsupport::RecordingAlerts alerts_;
  testsupport::RecordingToasts toasts_;
  testsupport::RecordingSceneEntry scenes_;
  testsupport::RecordingSceneViews views_;
  testsupport::StandIns standIns_;
  core::Ref<app::MyApp> app_;
};

TEST_F(ClientModules, TheFuzzTargetMakesEveryRegisteredManagerAndNoOther) {
  app_ = app::MyApp::create();
  const std::vector<std::string> keys = testsupport::makeEveryManager(*app_);
  const std::vector<std::string> registered = app::ModuleCatalog::instance().managerPaths();
  EXPECT_EQ(made(), registered);
  std::vector<std::string> paths;
  for (const std::string& key : keys) paths.push_back("app.models." + key);
  EXPECT_EQ(paths, registered);
  // The war, nation, alliance, event and profile models among them, which
  // a hand-kept list once left out.
  for (const char* key : {"campaignmap.campaignmapmgr", "campaignmap.officemgr", "campaignmap.holyactivitymgr",
                          "alliance.alliancemanager", "activity.activitymgr", "liveness.livenessmgr", "chat.chatmgr",
                          "task.taskmgr", "guide.guidemgr", "guide.guidewarmgr", "plot.plotmgr", "player.playermgr",
                          "ranking.rankmgr", "barrack.barrackmgr", "playerdata.playerdatamgr"})
    EXPECT_TRUE(std::count(keys.begin(), keys.end(), key)) << key;
}

// The fuzz target registers only the models' part, so that the views' code
// is not linked into it; that part must hold every manager the client has.
TEST_F(ClientModules, TheModelsPartRegistersEveryManagerOfTheClient) {
  const std::vector<std::string> managers = app::ModuleCatalog::instance().managerPaths();
  const std::vector<std::string> views = app::ModuleCatalog::instance().viewPaths();
  testsupport::resetAppSingletons();
  client::registerModels();
  EXPECT_EQ(app::ModuleCatalog::instance().managerPaths(), managers);
  // The features' views come after it.
  const std::vector<std::string> modelsViews = app::ModuleCatalog::instance().viewPaths();
  EXPECT_LT(modelsViews.size(), views.size());
}

TEST_F(ClientModules, AManagerRegisteredLaterIsMadeWithoutBeingNamed) {
  standIns_.manager<Latecomer>("zz.latecomer");
  app_ = app::MyApp::create();
  const std::vector<std::string> keys = testsupport::makeEveryManager(*app_);
  EXPECT_TRUE(std::count(keys.begin(), keys.end(), "zz.latecomer"));
  EXPECT_EQ(app_->loadedManagers().count("app.models.zz.latecomer"), 1u);
  EXPECT_EQ(made(), app::ModuleCatalog::instance().managerPaths());
}

}  // namespace
