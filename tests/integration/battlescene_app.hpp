#pragma once
// The battle scene tests' app: the views go first, then the director's
// scene, the app and the singletons it set.

#include "app/controls/common/app_host.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"

namespace battlescenetest {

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
