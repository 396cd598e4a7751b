/*
 * Gives the overlay's tests a small running app: rows pushed by a test go into the player-data
 * manager, frames let the overlay react, and the results are read back as label texts or as
 * messages in the wire's trace. The overlay opens on the first call of overlay(), not in SetUp, so
 * a test can prepare data before it. Director, network, registrations and parameters are
 * process-wide, which makes the order in SetUp and TearDown part of the contract.
 */
#pragma once
// The overlay's tests: an app with the player-data manager over a small
// schema of the test's own, the overlay view registered, a running scene at
// the design size, the capture and the gesture installed, and the sent
// messages recorded.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_calls.hpp"
#include "app/debug/appdebug.hpp"
#include "app/debug/appdebugview.hpp"
#include "app/debug/debugtabs.hpp"
#include "app/debug/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/gparam.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace debugtest {

using core::Value;

inline constexpr const char* kSchema = R"({
  "player": {"fields": [{"name": "name", "type": "string"}, {"name": "gold", "type": "number"}]},
  "item": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "stack", "type": "number"}]},
  "empty": {"fields": [{"name": "n", "type": "number"}]}
})";

class Overlay : public ::testing::Test {
 protected:
  // The singletons are reset before wire puts its hooks in and before the manager and views are
  // registered. The schema must be set before resetData, and the final step runs one frame with
  // the scene in place.
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    engine::Director::instance().setFrameSize(engine::Director::kDesignSize);
    app::ViewUtil::ResetCalls();
    playerdata::registerPlayerDataMgr();
    appdebug::registerDebugViews();
    wire.emplace();
    app_ = app::MyApp::create();
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "test schema"));
    data().resetData();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    appdebug::AppDebug::install();
    step(0);
  }
  // The overlay closes while its scene and app still exist. Wire is optional so that it can be
  // destroyed here, ahead of the app.
  void TearDown() override {
    appdebug::AppDebug::Close();
    native::G_PARAM().set("DEVELOPER", Value());
    scene_ = nullptr;
    engine::Director::instance().reset();
    app::ViewUtil::ResetCalls();
    wire.reset();
    testsupport::dropApp(app_);
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  static void step(float seconds) {
    // Rounds to the nearest frame at 60 per second and runs at least one, so step(0) is a single
    // frame and step(0.5f) is 30.
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
    for (int i = 0; i < frames; ++i) engine::Director::instance().step(1.0f / 60);
  }
  appdebug::AppDebugView& overlay() {
    if (!appdebug::AppDebug::IsOpen()) appdebug::AppDebug::Open();
    auto* v = dynamic_cast<appdebug::AppDebugView*>(appdebug::AppDebug::view());
    EXPECT_NE(v, nullptr);
    return *v;
  }
  void push(const std::string& tag, const std::vector<std::pair<double, std::map<std::string, Value>>>& rows) {
    testsupport::syncRecords(data(), tag, rows);
  }
  // The messages of a number sent so far, as "number[fields]".
  std::vector<std::string> sent(int number) const { return wire->sent(number); }
  // The strings of every label below a node, in draw order.
  static std::vector<std::string> texts(const engine::Node& n) {
    std::vector<std::string> out;
    collect(n, out);
    return out;
  }
  // Goes depth first, a label before its own children. Empty labels are left out, but visibility
  // is not checked, so hidden labels are listed too.
  static void collect(const engine::Node& n, std::vector<std::string>& out) {
    for (const auto& c : n.getChildren()) {
      if (auto* l = dynamic_cast<engine::text::Label*>(c.get()); l && !l->getString().empty())
        out.push_back(l->getString());
      collect(*c, out);
    }
  }

  std::optional<testsupport::Wire> wire;
  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> scene_;
  testsupport::StandIns standIns_;
};

}  // namespace debugtest
