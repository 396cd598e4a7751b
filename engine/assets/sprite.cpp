/*
 * Puts pictures on sprite nodes: names starting with "#" go to the sprite frame cache, others to
 * the texture cache. On failure setSpriteImage returns before touching the node, which keeps what
 * it showed.
 */
#include "engine/assets/sprite.hpp"

namespace engine::assets {

void setSpriteFrame(render::SpriteNode& node, const SpriteFrame& frame) {
  // Texture and rectangle belong together, since displayOf may give a padded copy.
  SpriteFrameCache::Display d = SpriteFrameCache::instance().displayOf(frame);
  node.setTexture(d.texture, d.rect);
}

std::string setSpriteImage(render::SpriteNode& node, const std::string& name) {
  if (!name.empty() && name[0] == '#') {
    const std::string frameName = name.substr(1);
    auto frame = SpriteFrameCache::instance().getSpriteFrame(frameName);
    if (!frame) return "sprite frame " + frameName + ": not found in the loaded sheets";
    setSpriteFrame(node, *frame);
    return "";
  }
  LoadedTexture t = TextureCache::instance().addImage(name);
  if (!t.texture) return t.error;
  node.setTexture(t.texture);
  return "";
}

core::Ref<render::SpriteNode> makeSprite(const std::string& name, std::string* error) {
  core::Ref<render::SpriteNode> node = render::SpriteNode::create();
  std::string e = setSpriteImage(*node, name);
  if (error) *error = e;
  return node;
}

}  // namespace engine::assets
