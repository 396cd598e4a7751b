/*
 * Sets up a running app for the alliance view tests and gives them short ways to feed it data and
 * build views. SetUp registers models and views, swaps in recorders for toasts, alerts and opened
 * views, loads the record structures and starts an empty scene. A test then syncs rows through the
 * data manager, creates views by name and reads their nodes, the wire or the recorders. Both
 * clocks read the member now, so changing it moves the time for everything at once. Rows should be
 * synced before a view that reads them while it is created.
 */
#pragma once
// The alliance views' app: the economy models, the city and alliance
// models over the shipped tables, the alliance views, the connection
// without sockets, recording toasts, alerts and views over the running
// scene, saved settings in a fresh folder and a server clock the test sets.
// The player 501 leads alliance 7 (level 3: 30 members, tiers of rank 1, 2,
// 3, 4, 11 and 21) unless the test says otherwise.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/alliance/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/alliance/registration.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/alliance/alliance_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace allianceviewtest {

using alliancetest::Fields;
using alliancetest::kGuild;
using alliancetest::kNow;
using alliancetest::kPlayer;
using core::Value;

class AllianceViewFixture : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::SyncTimer::resetState();
    // Both time sources capture this fixture and read now on every call, so a test changes the
    // time by assigning to it. Because they point into the fixture, TearDown has to take them out
    // again.
    engine::setDeviceClock([this] { return static_cast<std::int64_t>(now); });
    app::setServerTimeSource([this] { return now; });
    engine::FileUtils::instance().setWritablePath(root_ + "/writable/");
    app::LocalConfig::Reset();
    testsupport::registerEconomyModels();
    city::registerCityModels();
    alliance::registerAllianceModels();
    alliance::registerAllianceViews();
    standIns_.service<app::Toasts>(toasts).service<app::Alerts>(alerts).service<app::SceneViews>(views);
    // The record structures must be in place before rows can be synced, and the player's id is set
    // after the reset.
    data().setDataStruct(native::playerdata::parseSchema(testsupport::shippedSchema(), "structs.json"));
    data().resetData();
    data().m_nPlayerID = Value(kPlayer);
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    step(1);
  }
  // The clocks, the timer state and the saved settings live outside the fixture, so they are put
  // back here; otherwise the next test would start with them.
  void TearDown() override {
    app::setServerTimeSource({});
    engine::setDeviceClock(nullptr);
    app::SyncTimer::resetState();
    app::LocalConfig::Reset();
    MvcTest::TearDown();
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  void rows(const std::string& tag, const std::vector<std::pair<double, Fields>>& records) {
    testsupport::syncRecords(data(), tag, records);
  }
  void member(double id, double playerId, double authority, const Fields& more = {}) {
    rows("guildmember", {{id, alliancetest::memberFields(id, playerId, authority, more)}});
  }
  // The alliance with a flag and 4000 experience of level 3's 8000.
  void guild(const Fields& more = {}) {
    // Fields in more replace these defaults by key, and the rest stay: passing only a level of 9
    // still gives 4000 experience.
    Fields f{{"exp", Value(4000)}, {"flag", Value(2)}, {"fColor", Value(4)}, {"fEmblem", Value(5)}};
    for (const auto& [k, v] : more) f[k] = v;
    rows("guild", {{kGuild, alliancetest::guildFields(f)}});
  }
  // V has to be the class registered under name, because the cast's result is dereferenced
  // unchecked. The returned reference stays valid until the fixture is destroyed, even after the
  // view has left the tree.
  template <class V>
  V& make(const char* name, std::vector<Value> args = {}) {
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(args.data(), args.size()));
    made_.push_back(v);
    // A popup such as the description editor has already attached itself to the parent passed in
    // its arguments, and a node can have only one parent, so only views without one are added to
    // the scene.
    if (!v->getParent()) scene_->addChild(v);
    return *dynamic_cast<V*>(v.get());
  }
  // Waiting for the loads first makes the result independent of loader timing; notifications go
  // out before the step, so each frame works on current data. Thirty frames are half a second of
  // engine time, which the editor tests use to let a popup close.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::skeleton::SkeletonDataCache::instance().waitForLoads();
      engine::assets::TextureCache::instance().waitForLoads();
      app::NotifyDispatch::DispatchNotifications();
      engine::Director::instance().step(1.0f / 60);
    }
  }

  double now = kNow;
  testsupport::Wire wire;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingSceneViews views;
  core::Ref<engine::Node> scene_;
  // Holds a reference to each view made, so a test can still ask a closed view for its parent and
  // get null.
  std::vector<core::Ref<app::ViewBase>> made_;

 private:
  // Members are destroyed in reverse order, so this one, declared last, goes before the recorders
  // it was given.
  testsupport::StandIns standIns_;
};

}  // namespace allianceviewtest
