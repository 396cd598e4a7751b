/*
 * Shows a decoration's pictures through a pool of image nodes that only grows. The nodes hang on
 * the ground layer, and iconAry_ and shown_ run in step, one remembered picture name per node.
 */
#include "app/views/worldmap/scene/obstacle.hpp"

#include "app/controls/component/portraitutil.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "core/whole.hpp"

namespace worldmap {

BaseObstacle::BaseObstacle(GroundLayer& layer) : layer_(layer) {}

void BaseObstacle::onUpdate(const Placement* entry, const DecorationTemplate* tmpl) {
  double ox = 0, oy = 0;
  // A template with its own x overrides the placement entirely: if it has no y, 0 is used, not the
  // placement's y.
  if (tmpl && tmpl->x) {
    ox = *tmpl->x;
    oy = tmpl->y.value_or(0);
  } else if (entry) {
    ox = entry->x;
    oy = entry->y;
  }
  std::size_t used = 0;
  app::PortraitUtil::IconOptions opts;
  opts.postFix = "";
  opts.anchor = {0, 0};
  if (tmpl)
    for (const ImageRecord& r : tmpl->images) {
      if (used == iconAry_.size()) {
        auto n = engine::Node::create();
        n->setScale(kObstaclePictureScale);
        layer_.addChild(n, 0);
        iconAry_.push_back(n);
        shown_.emplace_back();
      }
      engine::Node* n = iconAry_[used].get();
      // The icon is set again only when the picture differs; position and order are renewed every
      // time.
      if (shown_[used] != r.image) app::PortraitUtil::SetIcon(n, core::Value(r.image), opts);
      shown_[used] = r.image;
      n->setPosition(static_cast<float>(ox + r.x), static_cast<float>(oy + r.y));
      n->setLocalZOrder(core::clampWhole(layer_.GetObstacleZOrder(r.z, oy), 0));
      ++used;
    }
  // Nodes left over from a larger template lose their picture but stay for reuse.
  for (std::size_t i = used; i < iconAry_.size(); ++i) {
    if (shown_[i].empty()) continue;
    app::PortraitUtil::SetIcon(iconAry_[i].get(), core::Value(), opts);
    shown_[i].clear();
  }
}

}  // namespace worldmap
