#pragma once
// Reward and equipment views drawn headless as the player sees them: a
// screen of their own over a plain coloured ground, the frame kept as a
// picture (tests/support/pictures.hpp), pixels read in design units.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/image.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/layout.hpp"
#include "tests/app/views/bag/reward_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace bagtest {

class RewardPicture : public RewardFixture {
 protected:
  // False without a GL context (error() says why); else a new running
  // scene holding the ground.
  bool startPicture(engine::Color3B groundColour) {
    screen_ = engine::render::testing::makePictureScreen();
    if (!screen_.context) return false;
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    step(0);
    auto ground = engine::ui::Layout::create();
    ground->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    ground->setBackGroundColor(groundColour);
    ground->setContentSize(visible());
    scene_->addChild(ground);
    return true;
  }
  const std::string& error() const { return screen_.error; }
  static engine::Size visible() { return engine::Director::instance().getVisibleSize(); }
  // Renders the frame and saves it as file.
  void shoot(const char* file) { shot_ = testsupport::shootPicture(screen_, file); }
  // The shot's pixel at a point in design units.
  engine::render::Rgba pixel(float x, float y) const { return testsupport::pictureAt(shot_, x, y); }
  // How many of the shot's pixels in the node's box are near the colour.
  int count(const engine::Node& node, engine::Color3B c) const {
    const engine::Rect box = testsupport::worldBox(node);
    int n = 0;
    for (float y = box.minY(); y < box.maxY(); y += 1)
      for (float x = box.minX(); x < box.maxX(); x += 1) {
        const engine::render::Rgba p = pixel(x, y);
        n += std::abs(p.r - c.r) < 40 && std::abs(p.g - c.g) < 40 && std::abs(p.b - c.b) < 40;
      }
    return n;
  }

 private:
  engine::render::testing::PictureScreen screen_;
  engine::render::Image shot_;
};

}  // namespace bagtest
