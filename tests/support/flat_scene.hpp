#pragma once
// A root scene painted one flat colour over the whole screen, for pictures
// that tell the scene from what lies over it. Set context before the scene
// is made.

#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "packages/mvc/viewbase.hpp"

namespace testsupport {

struct FlatScene : app::ViewBase {
  using ViewBase::ViewBase;
  static inline engine::render::Context* context = nullptr;
  static inline engine::render::Rgba colour{40, 200, 60, 255};
  void onCreate(core::Args) override {
    auto texture = engine::render::Texture::fromImage(*context, engine::render::Image::filled(4, 4, colour));
    auto sprite = engine::render::SpriteNode::create(texture.texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setContentSize(engine::Director::instance().getVisibleSize());
    addChild(sprite);
  }
};

}  // namespace testsupport
