#pragma once
// A fresh app with the login manager and the player-data manager over the
// source tree's schema, a running scene, an injected process clock, and
// stand-ins that record what the manager shows: alerts and toasts (through
// the typed services) and every player-data change notice.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/login/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/network.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/scenestack.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"

namespace logintest {

using Lines = std::vector<std::string>;

// A view with nothing in it: the login scene and the game scenes.
struct StubView : app::ViewBase {
  using ViewBase::ViewBase;
};

using ShownAlert = testsupport::RecordingAlerts::Shown;

class LoginFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mgr_ = nullptr;
    app_ = nullptr;
    alerts.clear();
    toasts.clear();
    // An alert shows only over a running scene, as the real one does.
    alertRecorder.canShow = [] { return engine::Director::instance().getRunningScene() != nullptr; };
    changes.clear();
    loginDescs.clear();
    testsupport::resetAppSingletons();
    app::ViewUtil::ResetCalls();
    app::MessageDelegate::resetAll();
    native::NetWork::instance().reset();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    engine::setProcessClock([this] { return clock; });

    playerdata::registerPlayerDataMgr();
    login::registerLoginModels();
    for (const char* v : {"MainScene", "city.uicity", "worldmap.mapscene", "campaignmap.mapscene", "battle.stub"})
      standIns_.view<StubView>(v);
    standIns_.service<app::Alerts>(alertRecorder).service<app::Toasts>(toastRecorder);
    app_ = app::MyApp::create();
    app::SceneStack::install();
    scene = engine::Node::create();
    engine::Director::instance().runWithScene(scene);
    listenToChanges();
    testsupport::clearLog();
  }

  void TearDown() override {
    native::NetWork::instance().reset();
    app::MessageDelegate::resetAll();
    engine::setProcessClock({});
    engine::Director::instance().reset();
    app::ViewUtil::ResetCalls();
    mgr_ = nullptr;
    app_ = nullptr;
    app::AppStatic = nullptr;
    app::setAppHost(nullptr);
    testsupport::resetAppSingletons();
  }

  login::LoginManager& mgr() {
    if (!mgr_) mgr_ = app_->manager<login::LoginManager>();
    return *mgr_;
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }

  // One frame: the network queue first, then the director.
  static void frame(float dt = login::LoginManager::kDataWaitPeriod) {
    native::NetWork::instance().poll();
    engine::Director::instance().step(dt);
  }
  static void frames(int n, float dt = login::LoginManager::kDataWaitPeriod) {
    for (int i = 0; i < n; ++i) frame(dt);
  }

  // A sync message with one row of tag; fields left out go as 0 or "".
  core::Ref<native::QelNetMsg> rowMessage(const std::string& tag, double id,
                                          const std::map<std::string, core::Value>& fields = {}) {
    const auto& st = *data().m_tDataStruct.at(tag);
    native::playerdata::SyncRow row{id, {}};
    for (const auto& f : st.fields) {
      auto it = fields.find(f.name);
      if (it != fields.end())
        row.values.push_back(it->second);
      else
        row.values.push_back(f.type == native::playerdata::FieldType::Number ? core::Value(0) : core::Value(""));
    }
    native::playerdata::SyncTable t{tag, static_cast<double>(st.structtag), {row}, {}};
    return native::playerdata::encodeSyncData({t}, {});
  }

  // Tags of the change notices since the last take, in delivery order.
  Lines takeChanges() {
    Lines out = std::move(changes);
    changes.clear();
    return out;
  }
  // The login texts raised since the last take.
  Lines takeLoginDescs() {
    Lines out = std::move(loginDescs);
    loginDescs.clear();
    return out;
  }

  double clock = 1000;
  core::Ref<engine::Node> scene;
  testsupport::RecordingAlerts alertRecorder;
  testsupport::RecordingToasts toastRecorder;
  std::vector<ShownAlert>& alerts = alertRecorder.shown;
  std::vector<std::pair<std::string, bool>>& toasts = toastRecorder.shown;
  Lines changes, loginDescs;
  core::Ref<app::MyApp> app_;

 private:
  void listenToChanges() {
    app::NotifyDispatch::AddNotifyListener(
        core::Value(app::NOTIFY_TAG::PLAYERDATA_CHANGE), core::function([this](core::Args) {
          auto params = app::NotifyDispatch::curNotifyParam();
          if (params.empty() || !params[0].isTable()) return;
          params[0].asTable().forEach([&](const core::Value& k, const core::Value& v) {
            std::string tag = core::toDisplayText(k);
            if (tag == "loginDesc") loginDescs.push_back(core::toDisplayText(v));
            changes.push_back(tag);
          });
        }));
  }

  core::Ref<login::LoginManager> mgr_;
  testsupport::StandIns standIns_;
};

}  // namespace logintest
