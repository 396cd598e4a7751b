#pragma once
// One frame of the picture screen saved under the test's own temp folder,
// and copied to the folder GAME_KEEP_RESULT48_PICTURE names when it is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace resulttest {

inline void shootPicture(engine::render::testing::PictureScreen& made, const char* name) {
  made.scenes->renderFrame({0, 0, 0, 255});
  const std::string file = (std::filesystem::path(testsupport::tempDir()) / name).string();
  EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, file), "");
  if (const char* keep = std::getenv("GAME_KEEP_RESULT48_PICTURE"))
    std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace resulttest
