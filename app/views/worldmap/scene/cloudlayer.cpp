/*
 * Holds a sparse grid of cloud cells and lends them pooled sprites. UpdateArea gives or takes
 * sprites as areas come and go, while clearAround, run every frame, marks cells near the avatar as
 * cleared and fades their sprites. Both share cloudData_, whose `show` flag outlives the sprite,
 * so a cleared cell stays clear when its area returns. initByMap must come first, as it sets the
 * grid size.
 */
#include "app/views/worldmap/scene/cloudlayer.hpp"

#include <algorithm>
#include <cmath>

#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/assets/sprite.hpp"

namespace worldmap {

void CloudLayer::initByMap(AreaLayerHost host) {
  host_ = std::move(host);
  // Rounded up so a partly covered edge still gets a cell: 1650 pixels make 52 columns of 32.
  cloudWidth_ = core::clampWhole(std::ceil(host_.mapTiles.width * host_.tileSize.width / kCell), 0);
  cloudHeight_ = core::clampWhole(std::ceil(host_.mapTiles.height * host_.tileSize.height / kCell), 0);
  cloudData_.clear();
  lastTime_ = 0;
  scheduleUpdate([this](float dt) { clearAround(dt); });
}

int CloudLayer::clampX(double v) const { return core::clampWhole(v, 0, {0, std::max(cloudWidth_ - 1, 0)}); }
int CloudLayer::clampY(double v) const { return core::clampWhole(v, 0, {0, std::max(cloudHeight_ - 1, 0)}); }

// Creates a missing record, which starts clouded. Keys depend on cloudWidth_, so records must not
// outlive a change of width.
CloudLayer::CloudCell& CloudLayer::at(int x, int y) { return cloudData_[y * cloudWidth_ + x]; }

const CloudLayer::CloudCell* CloudLayer::cell(int x, int y) const {
  auto it = cloudData_.find(y * cloudWidth_ + x);
  return it == cloudData_.end() ? nullptr : &it->second;
}

// The sprite stays a child of the layer, only hidden, so reuse needs no addChild.
void CloudLayer::toPool(core::Ref<engine::Node> spr) {
  spr->setVisible(false);
  cloudSprCache_.push_back(std::move(spr));
}

void CloudLayer::UpdateArea(int ax, int ay, bool visible) {
  if (cloudWidth_ <= 0 || cloudHeight_ <= 0) return;
  const double ox = host_.areaWidth * ax, oy = host_.areaHeight * ay;
  const int x0 = clampX(std::floor(ox / kCell)), x1 = clampX(std::ceil((ox + host_.areaWidth) / kCell));
  const int y0 = clampY(std::floor(oy / kCell)), y1 = clampY(std::ceil((oy + host_.areaHeight) / kCell));
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      CloudCell& c = at(x, y);
      if (visible && c.show && !c.spr) {
        if (!cloudSprCache_.empty()) {
          c.spr = cloudSprCache_.front();
          cloudSprCache_.pop_front();
          // A pooled sprite may have faded to opacity 0, so its actions and opacity are reset.
          c.spr->stopAllActions();
          c.spr->setVisible(true);
          c.spr->setOpacity(255);
        } else {
          c.spr = engine::assets::makeSprite(kImage);
          addChild(c.spr);
        }
      } else if ((!c.show || !visible) && c.spr) {
        toPool(std::exchange(c.spr, nullptr));
      }
      if (c.spr) c.spr->setPosition(static_cast<float>(kCell * x), static_cast<float>(kCell * y));
    }
}

void CloudLayer::clearAround(double dt) {
  lastTime_ += dt;
  engine::Node* avatar = host_.avatar ? host_.avatar() : nullptr;
  if (!avatar || lastTime_ <= kStartDelay || cloudWidth_ <= 0 || cloudHeight_ <= 0) return;
  const double px = avatar->getPosition().x, py = avatar->getPosition().y;
  const int x0 = clampX(std::floor((px - cloudEraseLen) / kCell)), x1 = clampX(std::ceil((px + cloudEraseLen) / kCell));
  const int y0 = clampY(std::floor((py - cloudEraseLen) / kCell)), y1 = clampY(std::ceil((py + cloudEraseLen) / kCell));
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      CloudCell& c = at(x, y);
      if (!c.show || std::hypot(kCell * x - px, kCell * y - py) >= cloudEraseLen) continue;
      c.show = false;
      if (!c.spr) continue;
      // Taken from the cell before fading, so UpdateArea cannot pool it as well. It joins the pool
      // after the fade, which keeps it from being reused while still visible.
      core::Ref<engine::Node> spr = std::exchange(c.spr, nullptr);
      spr->runAction(engine::Sequence::create(
          {engine::FadeTo::create(kFadeSeconds, 0),
           engine::CallFunc::create([this, s = spr.get()] { toPool(core::Ref<engine::Node>(s)); })}));
    }
}

}  // namespace worldmap
