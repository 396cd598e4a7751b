#pragma once
// The mail views' app drawing headless at the design size: a picture
// screen, a fresh running scene on a dark ground, and shots kept under
// GAME_KEEP_PICTURES.

#include "engine/render/image.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/mail/mail_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/dark_ground.hpp"
#include "tests/support/pictures.hpp"

namespace mailtest {

class MailPictures : public MailViews {
 protected:
  // False without a GL context (the test skips).
  bool start() {
    screen_ = engine::render::testing::makePictureScreen();
    if (!screen_.context) return false;
    scene_ = testsupport::runDarkScene();
    return true;
  }
  engine::render::Image shoot(const char* file) { return testsupport::shootPicture(screen_, file); }

  engine::render::testing::PictureScreen screen_;
};

}  // namespace mailtest
