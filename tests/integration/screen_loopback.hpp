#pragma once
// A client app with a running scene over the loopback network: the base of
// the tests that drive screens against the local server. A test registers
// the models, views and stand-ins it needs in registerModules(), logs in
// with logIn(server, arrived) and steps frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace loopback {

class ScreenLoopback : public ModelLoopback {
 protected:
  // Views the test holds, let go before the scene and the network.
  virtual void dropViews() {}
  // The game's files and its art.
  std::vector<std::string> searchPaths() const override { return {GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }

  void SetUp() override {
    ModelLoopback::SetUp();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    dropViews();
    engine::Director::instance().reset();
    scene_ = nullptr;
    ModelLoopback::TearDown();
  }

  // What the login manager does with MsgError: the text as a toast, the
  // request's wait ended.
  void toastErrors(testsupport::RecordingToasts& toasts, bool asError) {
    app::MessageDelegate::AddMsgHandle(native::MSG_TAG::MsgError, core::function([&toasts, asError](core::Args a) {
                                         auto& m = dynamic_cast<native::QelNetMsg&>(core::arg(a, 0).asHost());
                                         toasts.show(m.ReadString(), asError);
                                         app::MessageDelegate::UnWaitMsg(static_cast<int>(m.ReadLLong()));
                                         return core::Value();
                                       }));
  }

  // One frame once the pictures and skeletons asked for have loaded.
  void frame() {
    engine::skeleton::SkeletonDataCache::instance().waitForLoads();
    engine::assets::TextureCache::instance().waitForLoads();
    engine::Director::instance().step(1.0f / 60);
  }
  // n frames, the network pumped before each.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      native::NetWork::instance().poll();
      frame();
    }
  }
  // Until no reply of that number is awaited: a frame, then the network
  // alone, then a frame for what the reply changed. No frames while it is
  // awaited: each moves the client's clock and the server's held clock
  // stands still, so a slow reply on a busy machine would leave the client
  // minutes ahead.
  bool replied(int number) {
    native::NetWork::instance().poll();
    frame();
    if (!app::MessageDelegate::isWaiting(number)) return true;
    if (!pumpUntil([&] { return !app::MessageDelegate::isWaiting(number); })) return false;
    frame();
    return true;
  }

  // The server's log lines of one request ("Name(args)", or "Name" alone).
  static std::vector<std::string> requests(const localserver::LocalServer& server, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& line : server.requestLog())
      if (line.starts_with(name + "(") || line == name) out.push_back(line);
    return out;
  }

  // The first view of that type on the running scene, however deep.
  template <class V>
  static V* shown() {
    return dynamic_cast<V*>(find(engine::Director::instance().getRunningScene(),
                                 [](engine::Node& n) { return dynamic_cast<V*>(&n) != nullptr; }));
  }
  template <class P>
  static engine::Node* find(engine::Node* n, const P& pred) {
    if (!n) return nullptr;
    if (pred(*n)) return n;
    for (const auto& c : n->getChildren())
      if (engine::Node* f = find(c.get(), pred)) return f;
    return nullptr;
  }

  core::Ref<engine::Node> scene_;
};

}  // namespace loopback
