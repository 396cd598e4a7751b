/*
 * Keeps the ground filled while the camera slides the field root sideways. build() measures the
 * two queues and creates the camera, whose moves call update(). That turns the screen's edges into
 * tile index ranges and lays each range from a pool per holder, and the pools grow but never
 * shrink.
 */
#include "app/views/war/fieldground.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/models/citybattle/fieldsteps.hpp"
#include "engine/director.hpp"
#include "engine/node_marks.hpp"
#include "engine/ui/image_view.hpp"

namespace war {

using namespace app::nodebits;

void FieldGround::build(engine::Node& view, bool wall) {
  view_ = &view;
  wall_ = wall;
  engine::Node* root = bound(view, "ndRoot");
  const std::vector<engine::Node*> atk = boundList(view, "ndPosAtk"), def = boundList(view, "ndPosDef");
  // Without the root or a queue's end marker no camera is made: the ground is laid at most once
  // and camera() stays null, which callers must test.
  if (!root || atk.empty() || def.empty() || !atk.back() || !def.back()) {
    update();
    return;
  }
  // From the last attacker's marker to the last defender's: the root slides
  // within +-(needW / 2 - half the screen), starting at 0.
  const double half = engine::Director::instance().getVisibleSize().width / 2;
  // With end markers at -900 and 900 and a screen 1280 wide, needW is 1800 and half is 640, so the
  // camera's bounds are 260 and 1540.
  const double needW = def.back()->getPosition().x - atk.back()->getPosition().x;
  camera_ = app::WorldMapViewUtil::create(
      root, root, needW / 2 - half, needW / 2 + half, [this](double) { update(); }, [] {});
  // The player drags the field sideways: the queues' far ends lie past the
  // screen until then.
  engine::setPannedByDrag(*root, true);
  app::WorldMapViewUtil::ViewPort centre;
  centre.x = half;
  camera_->SetCameraViewPort(centre, false);
}

void FieldGround::update() {
  engine::Node* root = bound(*view_, "ndRoot");
  engine::Node* out = bound(*view_, "ndOutBg");
  engine::Node* in = bound(*view_, "ndInBg");
  if (!root || !out) return;
  const float width = engine::Director::instance().getVisibleSize().width;
  const double left = root->convertToNodeSpace({0, 0}).x, right = root->convertToNodeSpace({width, 0}).x;
  const citybattle::Ground g =
      citybattle::groundTiles(left, right, out->getPosition().x, in ? in->getPosition().x : 0, wall_);
  const auto fill = [this](engine::Node* holder, const std::string& name, citybattle::TileRange r, const char* image) {
    if (!holder) return;
    std::vector<core::Ref<engine::Node>>& pool = tiles_[name];
    std::size_t used = 0;
    // The range is inclusive and may start below zero: -1 to 1 shows three tiles, the first one
    // tile width left of the holder's origin. If the next range needs two, the third is hidden
    // below and kept for reuse.
    for (long k = r.first; k <= r.last; ++k, ++used) {
      if (used == pool.size()) {
        core::Ref<engine::Node> tile(engine::ui::ImageView::create(image));
        holder->addChild(tile);
        pool.push_back(tile);
      }
      pool[used]->setVisible(true);
      pool[used]->setPosition({static_cast<float>(k * citybattle::kTileWidth), 0});
    }
    for (; used < pool.size(); ++used) pool[used]->setVisible(false);
  };
  fill(out, "ndOutBg", g.outside, citybattle::kOutsideTile);
  fill(in, "ndInBg", g.inside, citybattle::kInsideTile);
}

int FieldGround::shownTiles(const std::string& holder) const {
  const auto it = tiles_.find(holder);
  int n = 0;
  if (it != tiles_.end())
    for (const auto& t : it->second) n += t->isVisible();
  return n;
}

}  // namespace war
