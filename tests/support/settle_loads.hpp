#pragma once
// Lets the picture and skeleton loads under way finish and delivers the
// skeletons' callbacks, so a load asked for lands in the next frame
// whatever the workers' pace. Main thread.

#include "engine/assets/texture_cache.hpp"
#include "engine/skeleton/skeleton_cache.hpp"

namespace testsupport {

inline void settleLoads() {
  for (int k = 0; k < 2; ++k) {
    engine::skeleton::SkeletonDataCache::instance().waitForLoads();
    engine::assets::TextureCache::instance().waitForLoads();
  }
  engine::skeleton::SkeletonDataCache::instance().pollCompleted();
}

}  // namespace testsupport
