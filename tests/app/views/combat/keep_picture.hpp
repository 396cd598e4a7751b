#pragma once
// A picture test's frame, kept for a look: when the environment variable
// env is set, the frame just drawn goes to <temp>/<name>_<pid>.png and its
// path is printed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/screenshot.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace combatviewtest {

inline void keepPicture(engine::render::testing::PictureScreen& made, const char* env, const std::string& name) {
  if (!std::getenv(env)) return;
  const std::string path = (std::filesystem::path(::testing::TempDir()) /
                            (name + "_" + std::to_string(static_cast<long long>(::getpid())) + ".png"))
                               .string();
  engine::render::saveScreenshot(*made.renderer, path);
  std::printf("picture: %s\n", path.c_str());
}

}  // namespace combatviewtest
