/*
 * Swaps a node for a render-texture node that draws it, or takes a single still picture of it as a
 * sprite. create measures the node and fixes the capture rectangle in size_; build does the swap
 * from those values, and runs again from the texture's lost callback. BuildCacheTex shares none of
 * that state: it leaves the node in its parent and draws it on the spot. Boxes that are empty, not
 * finite or beyond kMaxPixels are declined by both.
 */
#include "app/controls/component/viewcache.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/bindstate.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"

namespace app {
namespace {

using engine::render::RenderTextureNode;

bool drawable(const engine::Rect& box) {
  // The far edges are tested too, since a finite origin and a finite size can still add up to
  // infinity.
  return box.size.width > 0 && box.size.height > 0 && std::isfinite(box.minX()) && std::isfinite(box.minY()) &&
         std::isfinite(box.maxX()) && std::isfinite(box.maxY());
}

// Gives 0 for a length that does not fit, which textureFor turns into an empty result. A length of
// 99.5 at 0.75 units per pixel grows to ceil(100.5) = 101 units and takes ceil(101 / 0.75 * 2) =
// 270 pixels, which then cover 270 * 0.75 / 2 = 101.25 units.
int texturePixels(float length, double unitsPerPixel) {
  const double pixels = std::ceil(std::ceil(static_cast<double>(length) + 1) / unitsPerPixel * ViewCache::kPixelScale);
  return pixels > 0 && pixels <= ViewCache::kMaxPixels ? static_cast<int>(pixels) : 0;
}

}  // namespace

ViewCache::Texture ViewCache::textureFor(const engine::Rect& box, double ux, double uy) {
  Texture t;
  // The negated comparisons also refuse NaN, which a plain ux <= 0 would let through.
  if (!drawable(box) || !(ux > 0) || !(uy > 0)) return t;
  t.width = texturePixels(box.size.width, ux);
  t.height = texturePixels(box.size.height, uy);
  // One side at 0 clears both, so create needs to look at the width alone.
  if (t.width == 0 || t.height == 0) return {};
  // Exactly 2 / ux pixels to a world unit, as the screen at twice its density.
  t.world = engine::Rect(box.minX(), box.minY(), static_cast<float>(t.width * ux / kPixelScale),
                         static_cast<float>(t.height * uy / kPixelScale));
  return t;
}

core::Ref<ViewCache> ViewCache::create(engine::Node& node) {
  core::Ref<ViewCache> self(new ViewCache(node));
  engine::Node* place = node.getParent();
  const engine::Rect box = node.getCascadeBoundingBox();
  // A node left alone still yields an object: texture() is null and builds() stays 0.
  if (!place || !drawable(box)) return self;
  const engine::Director& director = engine::Director::instance();
  const engine::Size frame = director.getFrameSize(), design = director.getVisibleSize();
  const Texture t = textureFor(box, design.width / frame.width, design.height / frame.height);
  if (t.width == 0) {
    core::printError("ViewCache: %s is too large to cache (%g x %g)", node.getName().c_str(),
                     static_cast<double>(box.size.width), static_cast<double>(box.size.height));
    return self;
  }
  self->showBox_ = box;
  // The texture node sits at the place's origin, so its space is the
  // place's: the captured world rectangle is expressed there once, and a
  // rebuilt texture covers the same part of the place.
  const engine::Vec2 a = place->convertToNodeSpace(t.world.origin);
  // Under a mirrored place the corners swap sides, hence the min and abs below: a.x = 50 and b.x =
  // -10 give a left edge of -10 and a width of 60.
  const engine::Vec2 b = place->convertToNodeSpace({t.world.maxX(), t.world.maxY()});
  self->size_ = t;
  self->size_.world = engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
  self->build();
  return self;
}

void ViewCache::build() {
  core::Ref<ViewCache> keep(this);  // the old texture's listener may be the last holder
  core::Ref<engine::Node> old(texture_);
  // Place and z-order are read before anything is detached, because both come from the parent link
  // that the removal cuts. On a rebuild the node's parent is the old texture, so the old texture's
  // own parent is the place.
  engine::Node* place = old ? old->getParent() : node_->getParent();
  // A texture taken out of the tree has no place to rebuild in; it makes
  // its picture again itself when next drawn.
  if (!place) return;
  const int zOrder = old ? old->getLocalZOrder() : node_->getLocalZOrder();
  if (old) {
    old->removeChild(node_.get(), false);
    old->removeFromParent(true);
  } else {
    // node_ holds a reference, so the node outlives the moment in which it has no parent.
    node_->removeFromParent(false);
  }
  texture_ = nullptr;

  auto texture = RenderTextureNode::create({}, RenderTextureNode::Redraw::EveryFrame);
  texture->setCapture(size_.world, size_.width, size_.height);
  texture->addChild(node_);
  // The captured keep lets the texture node hold this object even if the caller drops it. The
  // comparison matters on a rebuild: old is released only when build returns, after texture_
  // already points to the new texture, and its listener must not clear that pointer.
  ViewUtil::whenNodeDestroyed(*texture, [keep, gone = texture.get()] {
    if (keep->texture_ == gone) keep->texture_ = nullptr;
  });
  // A bare this is enough here, as the listener above already holds the reference; a second one is
  // not needed.
  texture->setLostCallback([this] { build(); });
  place->addChild(texture, zOrder);
  texture_ = texture.get();
  ++builds_;
}

core::Ref<engine::render::SpriteNode> ViewCache::BuildCacheTex(engine::render::SceneRenderer& scenes,
                                                               engine::Node& node) {
  const engine::Rect box = node.getCascadeBoundingBox();
  if (!drawable(box)) return nullptr;
  // The node's world scale, undone so the picture has the node's own units.
  const engine::Vec2 origin = node.convertToWorldSpace({0, 0});
  // The box's world size is mapped through the node once more, so the ratio gives the inverse of
  // its scale. At scale 2 a box 200 wide spans 400 here: sx = 0.5 and the picture is 100 wide.
  const engine::Vec2 corner = node.convertToWorldSpace({box.size.width, box.size.height});
  const double sx = box.size.width / (corner.x - origin.x), sy = box.size.height / (corner.y - origin.y);
  // A mirrored axis gives a negative ratio and a collapsed one an infinite ratio; neither gets a
  // picture.
  if (!std::isfinite(sx) || !std::isfinite(sy) || !(sx > 0) || !(sy > 0)) return nullptr;
  const double x = (box.minX() - origin.x) * sx, y = (box.minY() - origin.y) * sy;
  const double width = box.size.width * sx, height = box.size.height * sy;
  core::printInfo(" cache tex %f, %f, %f, %f", x, y, width, height);
  const double pixelWidth = std::ceil(width), pixelHeight = std::ceil(height);
  // Checked before the casts to int below; the negated form refuses NaN as well.
  if (!(pixelWidth <= kMaxPixels && pixelHeight <= kMaxPixels)) {
    core::printError("ViewCache: %s is too large for a snapshot (%g x %g)", node.getName().c_str(), width, height);
    return nullptr;
  }
  engine::render::Renderer& renderer = scenes.renderer();
  auto made = engine::render::RenderTexture::create(renderer, static_cast<int>(pixelWidth),
                                                    static_cast<int>(pixelHeight), true);
  if (!made.texture) {
    core::printError("ViewCache: snapshot of %s: %s", node.getName().c_str(), made.error.c_str());
    return nullptr;
  }
  engine::render::RenderTexture& target = *made.texture;
  // One pixel to a unit of the node's space: the box's world rectangle,
  // widened to the whole pixels.
  const engine::render::Rect view{box.minX(), box.minY(), static_cast<float>(pixelWidth / sx),
                                  static_cast<float>(pixelHeight / sy)};
  // begin reports failure as text, an empty one meaning success. end is called only after a begin
  // that succeeded.
  const std::string error = target.begin(renderer, view);
  if (!error.empty()) {
    core::printError("ViewCache: snapshot of %s: %s", node.getName().c_str(), error.c_str());
    return nullptr;
  }
  scenes.draw(node);
  target.end(renderer);
  target.texture()->setLinearFilter(true);
  auto sprite = engine::render::SpriteNode::create(target.texture());
  // With the anchor at the lower-left corner, x and y are the box corner's offset from the node's
  // origin in its own units: 40 world units to the left at scale 2 gives x = -20.
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition(static_cast<float>(x), static_cast<float>(y));
  // Drawn onto transparent, the picture holds colour times alpha.
  sprite->setBlendMode(engine::render::BlendMode::Premultiplied);
  return sprite;
}

core::Value ViewCache::module() {
  auto m = ServiceModule::create("ViewCache");
  // Anything but a node raises an error. A node that was left alone does not: data gets an object
  // whose texture field is null.
  m->method("create", core::function([](core::Args a) {
              const core::Value& v = core::arg(a, 0);
              auto* node = v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
              if (!node) core::raiseBadArgument(1, "create", "node", v.kindName());
              return core::Value(core::Ref<core::HostObject>(create(*node)));
            }));
  return core::Value(core::Ref<core::HostObject>(m));
}

// Passes the function itself, not a module built here.
void registerViewCache() { ServiceCatalog::instance().provide("component", "viewCache", ViewCache::module); }

}  // namespace app
