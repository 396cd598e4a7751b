#pragma once
// The mail views' app drawing headless at the design size: a picture
// screen, a fresh running scene on a dark ground, and shots kept under
// GAME_KEEP_PICTURES.

#include "engine/render/image.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/layout.hpp"
#include "tests/app/views/mail/mail_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace mailtest {

class MailPictures : public MailViews {
 protected:
  // False without a GL context (the test skips).
  bool start() {
    screen_ = engine::render::testing::makePictureScreen();
    if (!screen_.context) return false;
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    step(0);
    auto ground = engine::ui::Layout::create();
    ground->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    ground->setBackGroundColor({16, 18, 24});
    ground->setContentSize(engine::Director::instance().getVisibleSize());
    scene_->addChild(ground);
    return true;
  }
  engine::render::Image shoot(const char* file) { return testsupport::shootPicture(screen_, file); }

  engine::render::testing::PictureScreen screen_;
};

}  // namespace mailtest
