#pragma once
// Battle control against the wire: a fresh app with the battle manager,
// the real battle map keeper (map 1001 from the source tree), stand-ins for
// the battle team, login, world-map, hero and soldier managers and for the
// prepare views, a running scene, and a record source of a few soldiers.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/combat_stand_ins.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace controltest {

using combat::fieldtest::StackSpec;
using LoginStandIn = testsupport::ReportsStandIn;
using testsupport::ButtonStandIn;
using testsupport::PrepareStandIn;

// Enemy and player teams by id, as the battle team manager gives them.
struct TeamsStandIn final : app::ManagerBase {
  using ManagerBase::ManagerBase;
  static inline std::map<double, core::Value> enemies, own;
  core::Value call(std::string_view method, core::Args a) override {
    const double id = core::arg(a, 0).numberOr(0);
    auto& from = method == "GetTeamInfoByTmpl" ? enemies : own;
    if (method != "GetTeamInfoByTmpl" && method != "GetTeamInfoByData") return ManagerBase::call(method, a);
    auto it = from.find(id);
    return it == from.end() ? core::Value() : combat::records::copy(it->second);
  }
};

// Records each queued move: "x,y" or "none", and keeps the opener.
struct MapStandIn final : app::ManagerBase {
  using ManagerBase::ManagerBase;
  static inline std::vector<std::string> blinks;
  core::Value call(std::string_view method, core::Args a) override {
    if (method != "PushBlinkPosition") return ManagerBase::call(method, a);
    blinks.push_back(core::arg(a, 0).isNil() ? std::string("none")
                                             : core::formatNumber(core::arg(a, 0).asNumber()) + "," +
                                                   core::formatNumber(core::arg(a, 1).asNumber()));
    return {};
  }
};

// Hero and soldier attributes as the level table asks for them.
struct RosterStandIn final : app::ManagerBase {
  using ManagerBase::ManagerBase;
  core::Value call(std::string_view method, core::Args a) override {
    auto num = [&](int i) { return core::formatNumber(core::arg(a, i).numberOr(0)); };
    if (method == "GetHeroAttrs")
      return combat::fieldtest::parse("{attack = " + num(3) + "0, defence = 1, from = 'hero " + num(1) + "'}");
    if (method == "GetSoldierAttrs")
      return combat::fieldtest::parse("{hp = " + num(2) + "00, attack = 2, speed = 3, from = 'stack " + num(0) + "'}");
    if (method == "GetTeamInfoFightPower") return core::Value(4321);
    if (method == "GetHeroTemplate") return combat::fieldtest::parse("{tmplid = " + num(0) + "}");
    if (method == "GetSoldierTemplate")
      return combat::fieldtest::parse("{tmplid = " + num(0) + ", type = 1, baseRange = 1, name = 'foot'}");
    return ManagerBase::call(method, a);
  }
};

inline core::Value enemyTeam(double teamId, std::vector<StackSpec> stacks) {
  core::Value t = combat::fieldtest::teamInfo(stacks);
  t.asTable().set("teamId", core::Value(teamId));
  return t;
}

class ControlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    TeamsStandIn::enemies.clear();
    TeamsStandIn::own.clear();
    LoginStandIn::reports.clear();
    MapStandIn::blinks.clear();
    PrepareStandIn::reset();
    combat::registerCombatControlModels();
    standIns_.manager<TeamsStandIn>("combatteam.combatteammgr")
        .manager<MapStandIn>("worldmap.mapmanager")
        .manager<RosterStandIn>("hero.heromanager")
        .manager<RosterStandIn>("soldier.soldiermanager")
        .view<PrepareStandIn>(combat::CombatManager::kSinglePrepare)
        .view<PrepareStandIn>(combat::CombatManager::kMultiPrepare)
        .service<app::Toasts>(toasts)
        .service<app::Session>(session);
    app_ = app::MyApp::create();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    mgr().templatesSource = [this] { return templates; };
    templates->soldiers[101] = combat::fieldtest::parse("{tmplid = 101, type = 1, baseRange = 1, name = 'foot'}");
    testsupport::clearLog();
  }
  void TearDown() override {
    // Views go before the app and the registries.
    scene_->removeAllChildren();
    scene_ = nullptr;
    engine::Director::instance().reset();
    testsupport::dropApp(app_);
  }

  combat::CombatManager& mgr() { return *app_->manager<combat::CombatManager>(); }

  // Combat_Start: rules and source, protect, map, max time, level, enemy
  // ids, seed, costs.
  void start(std::vector<double> enemies, double packed = 2 * 256 + 1, double level = 0, double map = 1001) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Combat_Start);
    for (double v : {packed, 7.0, map, 90.0, level, static_cast<double>(enemies.size())}) m->WriteNumber(v);
    for (double id : enemies) m->WriteNumber(id);
    for (double v : {12345.0, 1.0, 3.0, 100.0}) m->WriteNumber(v);
    wire.serverSends(m);
  }
  // The server's answer to a waiting request: one text.
  void replyText(int number, const std::string& text) { wire.serverSends(number, text); }

  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const std::string& t : wire.trace)
      if (t.rfind("sent ", 0) == 0) out.push_back(t.substr(5));
    return out;
  }
  // Notifications of id heard while the fixture lives, as their list texts.
  void listen(int id, std::vector<std::string>& into) {
    app::NotifyDispatch::AddNotifyListener(core::Value(id), core::function([&into](core::Args) {
                                             into.push_back(testsupport::notifiedIds());
                                             return core::Value();
                                           }));
  }

  testsupport::Wire wire;
  testsupport::RecordingToasts toasts;
  LoginStandIn session;
  std::shared_ptr<combat::fieldtest::FakeTemplates> templates = std::make_shared<combat::fieldtest::FakeTemplates>();
  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> scene_;

 private:
  testsupport::StandIns standIns_;
};

}  // namespace controltest
