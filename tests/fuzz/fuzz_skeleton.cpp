// fuzz-libs: engine_skeleton
// Skeleton JSON and atlas text from memory (split at the first NUL byte),
// then every animation played for a few steps on the result.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  const auto cut = all.find('\0');
  const std::string_view json = all.substr(0, cut);
  const std::string_view atlas = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
  auto read = engine::skeleton::parseSkeleton(json, "fuzz.json", atlas, "fuzz.atlas", 1);
  if (!read) {
    // Every error names one of the two files.
    const std::string& file = read.error().file;
    if (file != "fuzz.json" && file != "fuzz.atlas") __builtin_trap();
    return 0;
  }
  const auto& parsed = *read;
  engine::skeleton::Skeleton skeleton(parsed);
  engine::skeleton::AnimationState state(parsed);
  state.setDefaultMix(0.1f);
  for (const auto& anim : parsed->animations) {
    state.setAnimation(0, anim.name, true);
    state.addAnimation(0, anim.name, false);
    for (float dt : {0.0f, 0.016f, 0.3f, 2.0f}) {
      state.update(dt);
      skeleton.setToSetupPose();
      state.apply(skeleton);
      skeleton.updateWorldTransform();
    }
  }
  return 0;
}
