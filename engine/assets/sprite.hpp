#pragma once
// Sprite nodes from image files and sheet frames.

#include <string>

#include "engine/assets/texture_cache.hpp"
#include "engine/render/scene_nodes.hpp"

namespace engine::assets {

// name: an image file ("ui/btn.png") or "#" and a frame name ("#icon.png").
// Always gives a node; on failure it shows nothing and error (when given)
// names the file or frame. With placeholder art on it never fails.
core::Ref<render::SpriteNode> makeSprite(const std::string& name, std::string* error = nullptr);
// Shows the frame at its untrimmed size (the content size is originalSize).
void setSpriteFrame(render::SpriteNode& node, const SpriteFrame& frame);
// Shows an image file or "#frame" on the node; gives the error or "".
std::string setSpriteImage(render::SpriteNode& node, const std::string& name);

}  // namespace engine::assets
