#pragma once
// Draws a scene graph: one visit of the tree lists what to draw, in draw
// order, for the screen and for each render-texture node; the textures are
// drawn first, then the screen. World units are the renderer's design units.

#include <set>
#include <string>
#include <vector>

#include "engine/render/scene_nodes.hpp"

namespace engine::render {

class SceneRenderer {
 public:
  explicit SceneRenderer(Renderer& renderer) : renderer_(renderer) {}
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  Renderer& renderer() { return renderer_; }

  // A whole frame of the director's running scene (only the clear when
  // there is none), then overlay's tree over it when given (the frame
  // statistics). Gives the frame's draw calls and quads.
  FrameStats renderFrame(Rgba clearColour = {0, 0, 0, 255}, Node* overlay = nullptr);
  // Draws root's tree onto the current target, inside a frame already begun.
  void draw(Node& root);

 private:
  struct Command {
    enum Op : unsigned char { Draw, PushClip, PopClip };
    Op op;
    RenderNode* node;
    AffineTransform world;
  };
  struct Pass {
    RenderTextureNode* owner = nullptr;  // null: the current target
    int depth = 0;
    bool record = true;
    std::vector<Command> commands;
    std::vector<RenderNode*> open;  // clips pushed so far, outermost first
  };

  void record(Node& node, const AffineTransform& world);
  void findContext(Node* parent);
  std::size_t passFor(RenderTextureNode& owner);
  void sync(Pass& pass, const std::vector<RenderNode*>& chain);
  void drawRenderTexture(Pass& pass);
  void run(const Pass& pass, const AffineTransform* toTarget);
  void drawNode(RenderNode& node, const AffineTransform& world);
  void drawTexture(RenderTextureNode& node, const AffineTransform& world);
  void drawMask(ClippingNode& clip, const AffineTransform& world);
  void reportOnce(const std::string& error);

  Renderer& renderer_;
  std::vector<Pass> passes_;  // [0] is the current target's; kept for their capacity
  std::size_t passCount_ = 0;
  Node* rootParent_ = nullptr;
  float pixelsPerUnit_ = 1;
  // What the last parent seen implies for its children: their pass and the
  // clips above them in it.
  Node* contextParent_ = nullptr;
  bool contextValid_ = false;
  std::size_t contextPass_ = 0;
  std::vector<RenderNode*> contextChain_;
  std::set<std::string> reported_;
};

}  // namespace engine::render
