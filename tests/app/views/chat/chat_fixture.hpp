/*
 * Runs the chat views against a real data model and a real scene, with recorders in place of the
 * services they call. A test writes records with me(), talk() or push(), builds a view with make()
 * and reads the outcome from its nodes or from the recorders. Pushed changes reach the views
 * through frames(), which dispatches the waiting notifications, so a check made without a frame in
 * between still sees the old state. SetUp and TearDown wrap those of the nation fixture: the scene
 * is created after it and released before it.
 */
#pragma once
// The chat screens' app: the nation rules' fixture (the war map of season
// 1, the player 501 in country 1, its offices) with the chat model and
// views, the alliance flag, the world map's manager, the list views, a
// plain running scene, and recording stand-ins for the toasts, the views
// opened over the scene, the debug overlay and the sounds.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/services/debugoverlay.hpp"
#include "app/controls/common/services/music.hpp"
#include "app/controls/component/builtininits.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/models/chat/chatmgr.hpp"
#include "app/models/chat/registration.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/views/alliance/registration.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/base/uihugeliststatus.hpp"
#include "app/views/chat/registration.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/text.hpp"
#include "native/gparam.hpp"
#include "tests/app/models/nation/nation_fixture.hpp"
#include "tests/support/stand_ins.hpp"

namespace chattest {

using core::Value;
using nationtest::kNoon;
using nationtest::kPlayer;

// Nothing closes this overlay, so isOpen() stays true from the first open() on, and opens counts
// the calls.
class RecordingOverlay final : public app::DebugOverlay {
 public:
  bool isOpen() const override { return opens > 0; }
  void open() override { ++opens; }
  int opens = 0;
};

// The two switches are ignored, so played lists every requested effect in order, even after the
// sound was turned off.
class RecordingMusic final : public app::Music {
 public:
  void playEffect(const std::string& path) override { played.push_back(path); }
  void enableBgm(bool) override {}
  void enableSound(bool) override {}
  std::vector<std::string> played;
};

class ChatViews : public nationtest::NationFixture {
 protected:
  bool withArt() const override { return true; }
  void registerMore(testsupport::StandIns& s) override {
    alliance::registerAllianceViews();
    app::registerUIEmptyView();
    app::registerUIHugeListStatus();
    worldmap::registerWorldMapModels();
    chat::registerChatModels();
    chat::registerChatViews();
    // The recorders are members of the fixture and are handed over as they are, so a test reads
    // the same objects the views write to.
    s.service<app::SceneViews>(views)
        .service<app::SceneEntry>(entries)
        .service<app::DebugOverlay>(overlay)
        .service<app::Music>(music);
  }
  void SetUp() override {
    NationFixture::SetUp();
    native::G_PARAM().set("DEVELOPER", Value());
    app::ViewUtil::RegisterBuiltinInits();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    frames(1);
  }
  void TearDown() override {
    // The views go first, then the scene's children and the scene, all while the app still exists.
    // The base TearDown has to stay last.
    made_.clear();
    if (scene_) scene_->removeAllChildren();
    scene_ = nullptr;
    native::G_PARAM().set("DEVELOPER", Value());
    NationFixture::TearDown();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Waiting for the textures first keeps the result independent of how fast they load.
      // Notifications go out before the step, so views react within the same frame.
      engine::assets::TextureCache::instance().waitForLoads();
      app::NotifyDispatch::DispatchNotifications();
      engine::Director::instance().step(1.0f / 60);
    }
  }
  template <class V>
  V& make(const char* name, std::vector<Value> args = {}) {
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(args.data(), args.size()));
    // Holding a reference keeps the returned view valid until TearDown, even after its window or
    // parent has dropped it.
    made_.push_back(v);
    if (!v->getParent()) scene_->addChild(v);
    frames(2);
    // V must be the class registered under this name, or a base of it, since the cast result is
    // used unchecked.
    return *dynamic_cast<V*>(v.get());
  }
  // The player's city name (empty: none yet) and lord level.
  void me(const std::string& cityName, double level, double warGuide = 3) {
    // The level and the city name live in two different records, so both are written together. The
    // country is 1 in either case.
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"level", Value(level)}, {"warGuide", Value(warGuide)}}}});
    push("dsplayerinfo",
         {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"name", Value(cityName)}, {"countryId", Value(1)}}}});
  }
  struct Line {
    double id;
    double type;
    // Counted back from kNoon: 50 gives kNoon - 50, and -5 gives a time 5 seconds after it.
    double secondsAgo;
    double speaker;
    std::string content;
    std::string param = "";
    double country = 1;
  };
  void talk(const std::vector<Line>& lines) {
    std::vector<std::pair<double, campaignmaptest::Fields>> rows;
    for (const Line& l : lines)
      rows.push_back({l.id,
                      {{"type", Value(l.type)},
                       {"time", Value(static_cast<double>(kNoon) - l.secondsAgo)},
                       {"talkPlayerId", Value(l.speaker)},
                       {"talkPlayerName",
                        Value(l.speaker == kPlayer ? "我自己" : "路人" + std::to_string(static_cast<int>(l.speaker)))},
                       {"talkParam", Value(l.param)},
                       {"content", Value(l.content)},
                       {"countryId", Value(l.country)}}});
    push("talk", rows);
  }
  std::vector<std::string> sent(int number) const { return wire.sent(number); }
  std::vector<std::string> toastTexts() const {
    std::vector<std::string> out;
    for (const auto& shown : toasts.shown) out.push_back(shown.first);
    return out;
  }
  // The frame lets the page handle the answer before the caller checks it. An empty text stands
  // for success.
  void reply(int number, const std::string& text) {
    wire.serverSends(number, text);
    frames(1);
  }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "<none>";
  }
  static bool shown(engine::Node* n) { return n && n->isVisible(); }

  testsupport::RecordingSceneViews views;
  testsupport::RecordingSceneEntry entries;
  RecordingOverlay overlay;
  RecordingMusic music;
  core::Ref<engine::Node> scene_;
  std::vector<core::Ref<app::ViewBase>> made_;
};

}  // namespace chattest
