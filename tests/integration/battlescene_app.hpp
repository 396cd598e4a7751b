#pragma once
// The battle scene tests' app: the views go first, then the director's
// scene, the app and the singletons it set.

#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tools/localserver/localserver.hpp"

namespace battlescenetest {

// The app over a running root scene; connected turns true with the session.
inline void makeApp(core::Ref<engine::Node>& root, core::Ref<app::MyApp>& app, bool& connected) {
  app = app::MyApp::create();
  root = engine::Node::create();
  engine::Director::instance().runWithScene(root);
  native::NetWork::instance().RegService(native::MSG_TAG::MsgTpSessionConnect,
                                         [&connected](const core::Ref<native::QelNetMsg>&) { connected = true; });
}

// The server's log of the requests of that name.
inline std::vector<std::string> requests(localserver::LocalServer& server, const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& r : server.requestLog())
    if (r.rfind(name + "(", 0) == 0) out.push_back(r);
  return out;
}

inline void dropApp(core::Ref<engine::Node>& root, core::Ref<app::MyApp>& app) {
  root->removeAllChildren();
  root = nullptr;
  engine::Director::instance().reset();
  app = nullptr;
  app::AppStatic = nullptr;
  app::setAppHost(nullptr);
  testsupport::resetAppSingletons();
}

// One stepped frame that first lets the background reads finish, so that
// what the scene loads arrives after as many frames on every run.
inline void settledStep(float dt) {
  engine::assets::TextureCache::instance().waitForLoads();
  engine::skeleton::SkeletonDataCache::instance().waitForLoads();
  engine::Director::instance().step(dt);
}

}  // namespace battlescenetest
