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

  // The frame's walk: a clip's or render texture's subtree opens its
  // context on entry and closes it on leaving.
  struct Recorder final : Node::Walker {
    SceneRenderer& r;
    explicit Recorder(SceneRenderer& r) : r(r) {}
    bool enter(Node& node) override;
    void at(Node& node, const AffineTransform& world) override;
    void leave(Node& node) override;
  };
  // What a render texture's subtree replaced, given back when it closes.
  struct Outer {
    std::size_t pass;
    std::size_t chainBase;
  };

  void record(RenderNode& node, const AffineTransform& world, std::size_t pass, std::size_t chainBase);
  std::size_t passFor(RenderTextureNode& owner);
  void sync(Pass& pass, RenderNode* const* chain, std::size_t length);
  void drawRenderTexture(Pass& pass);
  void run(const Pass& pass, const AffineTransform* toTarget);
  void drawNode(RenderNode& node, const AffineTransform& world);
  void drawTexture(RenderTextureNode& node, const AffineTransform& world);
  void drawMask(ClippingNode& clip, const AffineTransform& world);
  void reportOnce(const std::string& error);

  Renderer& renderer_;
  std::vector<Pass> passes_;  // [0] is the current target's; kept for their capacity
  std::size_t passCount_ = 0;
  float pixelsPerUnit_ = 1;
  // The walk's context: the pass its nodes draw into and the clips open
  // above them, those of the pass from chainBase_ on, outermost first.
  std::size_t pass_ = 0;
  std::size_t chainBase_ = 0;
  std::vector<RenderNode*> chain_;
  std::vector<Outer> outer_;  // one per render texture open
  std::vector<std::size_t> order_;
  enum class Clip : unsigned char { Stencil, Scissor, Failed };
  std::vector<Clip> clips_;
  std::set<std::string> reported_;
};

}  // namespace engine::render
