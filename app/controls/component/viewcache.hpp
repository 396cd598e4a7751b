#pragma once
// Draws a node tree through an off-screen texture that is redrawn every
// frame at twice the screen's pixel density: the node is taken out of its
// parent (the place), hung under a render-texture node, and that node is
// put where the node was. The picture shows exactly where the live tree
// would draw. When the graphics context is lost, the node moves into a new
// texture at the same place.
//
// Also the easing formulas the map cameras and scroll views use.

#include <optional>

#include "core/bound.hpp"
#include "core/host.hpp"
#include "engine/easing.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/render/scene_renderer.hpp"

namespace app {

class ViewCache final : public core::HostObject {
 public:
  // Leaves the node alone when its box is empty or it has no parent.
  static core::Ref<ViewCache> create(engine::Node& node);

  // What the texture of a box holds, for design units per pixel ux and uy:
  // ceil(ceil(width + 1) / ux * 2) by ceil(ceil(height + 1) / uy * 2)
  // pixels over that many pixels' worth of world units from the box's
  // lower-left corner.
  struct Texture {
    int width = 0, height = 0;
    engine::Rect world;
  };
  static Texture textureFor(const engine::Rect& box, double ux, double uy);

  // One picture of the node tree, drawn at once at one pixel per unit of
  // the node's own space, as a sprite whose lower-left corner sits at the
  // corner of the tree's box in that space: shown in place of the node (by
  // a node with the node's transform, or by its parent when the node is at
  // the parent's origin), it covers what the tree drew. It does not follow
  // later changes; after a lost context its texture is gone and the caller
  // takes a new one. Null when the tree draws nothing.
  static core::Ref<engine::render::SpriteNode> BuildCacheTex(engine::render::SceneRenderer& scenes, engine::Node& node);

  // The node drawn through the texture, null when it was left alone.
  engine::render::RenderTextureNode* texture() const { return texture_; }
  engine::Node* node() const { return node_.get(); }
  // The node's box in world space when cached (the show box).
  const engine::Rect& showBox() const { return showBox_; }
  // Times the texture was made (the first time and after each loss).
  int builds() const { return builds_; }

  static constexpr double kPixelScale = 2;
  // Larger textures are not attempted: the node stays as it was.
  static constexpr int kMaxPixels = 16384;

  // Data reads texture and node.
  std::string_view typeName() const override { return "ViewCache"; }
  CORE_BOUND_MEMBERS(ViewCache, HostObject)

  // The registry member: create(node).
  static core::Value module();

 private:
  explicit ViewCache(engine::Node& node) : node_(&node) {}
  void build();

  core::Ref<engine::Node> node_;
  engine::Rect showBox_;
  Texture size_;
  // Not held: the texture's loss listener holds this object. Cleared when
  // the texture node goes.
  engine::render::RenderTextureNode* texture_ = nullptr;
  int builds_ = 0;
};

// The easing formulas under the names the map views call them by.
namespace TweenFunc = engine::tween;

// Provides "component"/"viewCache".
void registerViewCache();

}  // namespace app
