#pragma once
// The city battle screens' loopback app: the war models and views, the
// battle views the field embeds, the flag view, a toast recorder and a
// scene entry recorder, over localserver's "citybattle.json".

#include <string>
#include <vector>

#include "app/controls/common/services/sceneentry.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/login/afterlogin.hpp"
#include "app/views/alliance/registration.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "app/views/combat/watch/warscenes.hpp"
#include "app/views/war/registration.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "tests/integration/battlescene_app.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/economy_models.hpp"

namespace citybattletest {

inline constexpr double kPlayer = 10001;

struct Entries final : app::SceneEntry {
  core::Value enterScene(std::string_view name, core::Args) override {
    entered.emplace_back(name);
    return {};
  }
  std::vector<std::string> entered;
};

class CityBattleLoopback : public loopback::ModelLoopback {
 protected:
  bool holdsDeviceClock() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    guide::registerGuideModels();
    combatteam::registerCombatTeamModels();
    battlescenetest::registerBattleFieldModels();
    campaignmap::registerCampaignMapModels();
    app::registerUIEmptyView();
    alliance::registerAllianceViews();
    war::registerWarViews();
    combatview::registerCombatHudViews();
    combatview::registerWarScenes();
    standIns.service<app::Toasts>(toasts);
    standIns.service<app::SceneEntry>(entries);
  }
  // Logs in on the scenario (its servant applicants mark the login done),
  // runs the steps after the login and starts a plain running scene.
  bool enterWar(localserver::LocalServer& server) {
    if (!logIn(server, [&] { return data().GetPlayerDataAmount("warCountryServantApply") == 3; })) return false;
    data().m_nPlayerID = core::Value(kPlayer);
    login::runAfterLoginSteps(*app_);
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    return true;
  }
  int sent(localserver::LocalServer& server, int type) {
    int n = 0;
    for (const auto& m : server.received()) n += m->type() == type;
    return n;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      native::NetWork::instance().poll();
      engine::Director::instance().step(1.0f / 60);
    }
  }
  int results() {
    int n = 0;
    for (const auto& c : scene_->getChildren()) n += dynamic_cast<war::UIWarResult*>(c.get()) != nullptr;
    return n;
  }
  testsupport::RecordingToasts toasts;
  Entries entries;
  core::Ref<engine::Node> scene_;
};

}  // namespace citybattletest
