/*
 * Builds a headless app for each test of the player views and offers the steps such a test is made
 * of. SetUp clears the shared singletons, registers managers and views and starts an empty scene,
 * but the app itself is made at the first call of app(), which data(), push(), channel() and
 * open() go through. A test pushes records first, then opens a view, then reads or taps nodes by
 * their bound names. Toasts, alerts and opened views land in recorders that the test inspects.
 * TearDown releases the views and the scene before the app.
 */
#pragma once
// The profile views' app: the shipped record schema, lord level table,
// places and attribute strongholds, the real player, hero, soldier, war-map
// and login managers, the flag widget, the layouts of the source tree, a
// running scene and the UI services recorded. A channel SDK that records
// what it is sent stands in for a channel build's.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/player/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/player/registration.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "native/network.hpp"
#include "native/platforminterface.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"

namespace playertest {

using core::Value;
using Fields = std::map<std::string, core::Value>;

// 2^32 + 1 is exact in a double, while an id cut to 32 bits would become 1.
inline constexpr double kMe = 4294967297.0;  // above 2^32

// A channel SDK that only records the operations it is sent.
class RecordingSdk final : public native::PlatformSdk {
 public:
  // Keeps just the type code of each message, in the order of arrival.
  void receive(const core::Ref<native::QelNetMsg>& msg) override { codes.push_back(msg->type()); }
  std::vector<int> codes;
};

class PlayerViews : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing comes before the registrations below, so that nothing from an earlier test is left
    // among them. A test may also call SetUp again by hand to start afresh in mid-test.
    testsupport::resetAppSingletons();
    native::NetWork::instance().reset();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    engine::layout::Layout::clearCache();
    engine::assets::setPlaceholderArt(true);
    app::ViewUtil::ResetCalls();
    playerdata::registerPlayerDataMgr();
    player::registerPlayerModels();
    player::registerPlayerViews();
    hero::registerHeroManager();
    soldier::registerSoldierManager();
    campaignmap::registerCampaignMapMgr();
    guide::registerGuideWarMgr();
    login::registerLoginManager();
    alliance::registerUIFlag();
    standIns_.service<app::Toasts>(toasts).service<app::Alerts>(alerts).service<app::SceneViews>(views);
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    // Even with 0 seconds step() runs one frame, so the new scene has been through the director
    // once before the test body starts.
    step(0);
  }
  void TearDown() override {
    app::SecondaryView::Reset();
    // The fixture's references to the window and the scene go first, while the app and its
    // managers are still there.
    window_ = nullptr;
    scene_ = nullptr;
    engine::Director::instance().reset();
    native::IPlatformInterface::installSdk(nullptr);
    app::ViewUtil::ResetCalls();
    testsupport::dropApp(app_);
    native::NetWork::instance().reset();
  }
  app::MyApp& app() {
    // Made on first use and kept. The own player id is set right at creation, so records pushed
    // under kMe belong to the player from the start.
    if (!app_) {
      app_ = app::MyApp::create();
      data().m_nPlayerID = Value(kMe);
    }
    return *app_;
  }
  playerdata::PlayerDataMgr& data() { return *app().manager<playerdata::PlayerDataMgr>(); }
  void push(const std::string& tag, const std::vector<std::pair<double, Fields>>& rows) {
    testsupport::syncRecords(data(), tag, rows);
  }
  void player(double level, double exp, const std::string& name = "开发者") {
    push("player", {{kMe, {{"level", Value(level)}, {"exp", Value(exp)}, {"name", Value(name)}}}});
  }
  // A channel build whose SDK reports these parameters.
  std::shared_ptr<RecordingSdk> channel(double support, std::optional<double> guest) {
    auto sdk = std::make_shared<RecordingSdk>();
    // The SDK goes in before app() is called, so an app first made here already finds it
    // installed.
    native::IPlatformInterface::installSdk(sdk);
    login::LoginManager& login = *app().manager<login::LoginManager>();
    login.platformInfo.params->set("platSupport", Value(support));
    // Without a guest value the parameter stays unset, which is a different case from a guest
    // value of 0.
    if (guest) login.platformInfo.params->set("isguest", Value(*guest));
    return sdk;
  }
  static void step(float seconds) {
    // Rounds to whole frames at 60 a second, with at least one: 0.5 gives 30, 1 gives 60 and 0
    // gives 1.
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
    for (int i = 0; i < frames; ++i) engine::Director::instance().step(1.0f / 60);
  }
  core::Ref<app::ViewBase> open(const char* name, std::vector<Value> more = {}) {
    // The scene is always the first argument, as the parent; the view's own arguments follow it.
    std::vector<Value> args{Value(core::Ref<engine::Node>(scene_))};
    args.insert(args.end(), more.begin(), more.end());
    // window_ holds the view opened last, so a reference taken from open() outlives the view's
    // removal from the scene until another view is opened.
    window_ = app().createView(name, core::Args(args.data(), args.size()));
    step(0.5f);
    return window_;
  }
  static engine::Node* node(engine::Node& view, const char* name, std::optional<double> index = std::nullopt) {
    return index ? app::ViewUtil::BoundNode(view, name, *index) : app::ViewUtil::BoundNode(view, name);
  }
  static std::string text(engine::Node& view, const char* name) {
    auto* t = dynamic_cast<engine::ui::Text*>(node(view, name));
    return t ? t->getString() : "<none>";
  }
  static bool visible(engine::Node& view, const char* name) {
    engine::Node* n = node(view, name);
    // False for a hidden node and for one that was not found.
    return n && n->isVisible();
  }
  static void press(engine::Node& view, const char* name, std::optional<double> index = std::nullopt) {
    engine::Node* bt = node(view, name, index);
    // ASSERT in a helper returns from the helper alone; the failure is recorded and the calling
    // test goes on.
    ASSERT_NE(bt, nullptr) << name;
    // A touch at the button's middle and not a direct call of its handler, so a disabled button
    // behaves as it would for a player.
    testsupport::tapMiddle(*bt);
    step(0);
  }
  // The attribute values as shown, in row order.
  static std::vector<std::string> attrs(engine::Node& view) {
    std::vector<std::string> out;
    for (engine::Node* row : app::nodebits::boundList(view, "heroAttr"))
      out.push_back(row ? text(*row, "attrVal") : "<none>");
    return out;
  }
  static alliance::UIFlag* flagOf(engine::Node& view) {
    engine::Node* holder = node(view, "ndGuildFlag");
    // Null when the holder is missing or when it has no child flag under that view name.
    return holder ? dynamic_cast<alliance::UIFlag*>(holder->getChildByName(alliance::UIFlag::kViewName)) : nullptr;
  }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingSceneViews views;
  core::Ref<engine::Node> scene_;
  core::Ref<app::ViewBase> window_;
  core::Ref<app::MyApp> app_;

 private:
  testsupport::StandIns standIns_;
};

}  // namespace playertest
