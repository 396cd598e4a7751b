// What of the war map lies out of sight: the map layers' pieces wholly off
// screen are neither walked nor updated, so a frame costs what the screen
// shows however many markers, armies and route dots the streamed areas hold.

#include <optional>
#include <vector>

#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/uicampaigncity.hpp"
#include "app/views/campaignmap/uiwararmy.hpp"
#include "engine/director.hpp"

namespace campaignmap {

namespace {

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() && b.minY() <= a.maxY();
}

// Pieces larger than the screen (a route's dots, a raid line) are judged
// by their parts, down to this depth below the layer.
constexpr int kPartsDepth = 2;

// The screen box of the node's content and its visible descendants' at
// that world transform; empty when none has a size.
void addBox(const engine::Node& n, const engine::AffineTransform& world, engine::Rect& box, bool& any) {
  const engine::Size size = n.getContentSize();
  if (size.width != 0 && size.height != 0) {
    const engine::Rect r = world.apply(engine::Rect(0, 0, size.width, size.height));
    box = any ? box.unite(r) : r;
    any = true;
  }
  for (const auto& c : n.getChildren())
    if (c->isVisible()) addBox(*c, world * c->getNodeToParentTransform(), box, any);
}

struct Sight {
  engine::Rect screen;
  std::vector<core::Ref<engine::Node>>& back;  // layer pieces that came back in sight

  // An army is judged where it stands now, not where it was held (or made,
  // before its first update).
  static engine::AffineTransform placed(engine::Node& n, const engine::AffineTransform& parent, UIWarArmy* army) {
    engine::AffineTransform world = parent * n.getNodeToParentTransform();
    const std::optional<warmap::Point> now = army ? army->positionNow() : std::nullopt;
    if (!now) return world;
    const engine::Vec2 from = parent.apply(n.getPosition());
    const engine::Vec2 to = parent.apply({static_cast<float>(now->x), static_cast<float>(now->y)});
    world.tx += to.x - from.x;
    world.ty += to.y - from.y;
    return world;
  }

  // army: the piece's own army marker, when it is one.
  void judge(engine::Node& n, const engine::AffineTransform& parent, int depth, UIWarArmy* army = nullptr) {
    const engine::AffineTransform world = depth == 0 ? placed(n, parent, army) : parent * n.getNodeToParentTransform();
    engine::Rect box;
    bool any = false;
    addBox(n, world, box, any);
    // What has no size cannot be judged: it stays.
    if (any && !overlaps(box, screen)) {
      n.setOutOfSight(true);
      return;
    }
    if (n.isOutOfSight()) {
      n.setOutOfSight(false);
      if (depth == 0) back.emplace_back(&n);
    }
    if (depth >= kPartsDepth) return;
    const bool large = box.size.width > screen.size.width || box.size.height > screen.size.height;
    for (const auto& c : n.getChildren()) {
      if (large)
        judge(*c, world, depth + 1);
      else
        bringBack(*c, depth + 1);
    }
  }

  // Parts of a piece now judged whole are in sight with it.
  void bringBack(engine::Node& n, int depth) {
    n.setOutOfSight(false);
    if (depth >= kPartsDepth) return;
    for (const auto& c : n.getChildren()) bringBack(*c, depth + 1);
  }
};

}  // namespace

void CampaignMap::updateSight() {
  const engine::Size s = engine::Director::instance().getVisibleSize();
  sightBack_.clear();
  Sight sight{engine::Rect(-kSightMargin, -kSightMargin, s.width + 2 * kSightMargin, s.height + 2 * kSightMargin),
              sightBack_};
  for (engine::Node* layer :
       {nodeBg.get(), nodeUi.get(), nodeTxt.get(), nodeLine.get(), nodeArmy.get(), nodeCityUi.get()}) {
    if (!layer) continue;
    const engine::AffineTransform world = layer->getNodeToWorldTransform();
    const bool armies = layer == nodeArmy.get();
    for (const auto& piece : layer->getChildren()) {
      // Only the army layer holds armies. The raid lines' marchers walk
      // while held; only the armies' markers know where they stand
      // meanwhile.
      UIWarArmy* army = armies ? dynamic_cast<UIWarArmy*>(piece.get()) : nullptr;
      if (armies && !army && !dynamic_cast<UIMyWarArmy*>(piece.get())) continue;
      sight.judge(*piece, world, 0, army);
    }
  }
  // Brought up to date once the walk over the layers is done: a marker's
  // update may add to them (and to the list: it is taken first).
  std::vector<core::Ref<engine::Node>> back;
  back.swap(sightBack_);
  for (const core::Ref<engine::Node>& n : back) {
    if (auto* army = dynamic_cast<UIWarArmy*>(n.get())) {
      army->catchUp();
    } else if (auto* marker = dynamic_cast<UICampaignCity*>(n.get()); marker && !marker->cityConfig.isNil()) {
      const core::Value config = marker->cityConfig;
      marker->onUpdate(config);
    }
  }
  back.clear();
  if (sightBack_.empty()) sightBack_.swap(back);  // its room kept
}

}  // namespace campaignmap
