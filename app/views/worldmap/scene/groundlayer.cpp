/*
 * Streams obstacles by area and walks the avatar among them. UpdateArea turns each entry into a
 * tag, counts it and asks ShowObstacleObj for a node if the tag has none; hiding an area lowers
 * the counts, and releaseTag disposes of what no shown area lists. A tap goes to movePlayerTo,
 * which plans a path; nextLeg then runs again from each arrival callback until endWalk. Callbacks
 * carry their walk's number, so those of a replaced walk do nothing. Without initWalking there is
 * no tap listener and movePlayerTo returns at once.
 */
#include "app/views/worldmap/scene/groundlayer.hpp"

#include <cmath>

#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"

namespace worldmap {

namespace {
const core::LogDomain kLog("worldmap");
}

GroundLayer::GroundLayer(std::shared_ptr<const MapDescription> desc) : desc_(std::move(desc)) { setName(kName); }

int GroundLayer::refCount(const std::string& tag) const {
  auto it = counts_.find(tag);
  return it == counts_.end() ? 0 : it->second;
}

engine::Node* GroundLayer::obstacle(const std::string& tag) const {
  auto it = m_tObsMap.find(tag);
  return it == m_tObsMap.end() ? nullptr : it->second.get();
}

void GroundLayer::UpdateArea(int ax, int ay, bool visible) {
  const std::string key = MapDescription::areaKey(ax, ay);
  if (visible) {
    auto list = desc_->obsArea.find(key);
    // An area already shown is ignored, or its tags would count twice and one hiding would not
    // bring them back to 0.
    if (list == desc_->obsArea.end() || areas_.count(key)) return;
    std::vector<std::string>& tags = areas_[key];
    for (std::size_t i = 0; i < list->second.size(); ++i) {
      const Placement& e = list->second[i];
      const int idx = static_cast<int>(i) + 1;
      // A full entry and its references must arrive at the same tag: the first entry of area K is
      // K_1, and a reference elsewhere with refArea K and refIndex 1 is K_1 too. Indexes count
      // from 1.
      const std::string tag =
          e.isReference() ? *e.refArea + "_" + std::to_string(e.refIndex) : key + "_" + std::to_string(idx);
      tags.push_back(tag);
      // Counted even when no node comes of it, because hiding lowers the count for each stored
      // tag. The next area to list the tag tries for a node again.
      const int n = ++counts_[tag];
      kLog.debug("obs %s ref %d area %d/%d", tag.c_str(), n, ax, ay);
      if (m_tObsMap.count(tag)) continue;
      const Placement* full = desc_->resolve(key, idx);
      if (!full) continue;
      if (engine::Node* node = ShowObstacleObj(*full)) {
        m_tObsMap[tag] = core::Ref<engine::Node>(node);
        keyIds_[tag] = full->gid;
      }
    }
    return;
  }
  auto it = areas_.find(key);
  if (it == areas_.end()) return;
  // Taken out of areas_ first, so the area already counts as hidden when destroyBuilding runs.
  const std::vector<std::string> tags = std::move(it->second);
  areas_.erase(it);
  for (const std::string& tag : tags) {
    int& n = counts_[tag];
    --n;
    if (n < 0) kLog.printError("find obs %s find ref %d", tag.c_str(), n);
    if (n <= 0) {
      n = 0;
      releaseTag(tag);
    }
  }
}

void GroundLayer::releaseTag(const std::string& tag) {
  auto it = m_tObsMap.find(tag);
  if (it == m_tObsMap.end()) return;
  // Keeps the node alive past the map erase, for destroyBuilding and the removal below.
  core::Ref<engine::Node> node = it->second;
  m_tObsMap.erase(it);
  const std::string keyId = keyIds_[tag];
  keyIds_.erase(tag);
  if (!desc_->obsTmpl.count(keyId)) {
    // A building.
    m_tBuilding.erase(keyId);
    if (destroyBuilding) destroyBuilding(*node);
    node->removeFromParent();
    return;
  }
  if (auto* base = dynamic_cast<BaseObstacle*>(node.get())) {
    base->onUpdate();
    // A pooled decoration stays a child of the layer, which is why its reuse needs no addChild.
    pool_.push_back(core::Ref<BaseObstacle>(base));
    return;
  }
  node->removeFromParent();
}

engine::Node* GroundLayer::ShowObstacleObj(const Placement& entry) {
  const std::string& keyId = entry.gid;
  auto tmpl = desc_->obsTmpl.find(keyId);
  if (tmpl == desc_->obsTmpl.end()) {
    if (auto b = m_tBuilding.find(keyId); b != m_tBuilding.end()) return b->second.get();
    char* end = nullptr;
    const long long id = std::strtoll(keyId.c_str(), &end, 10);
    auto build = desc_->build.find(id);
    if (build == desc_->build.end() || !makeBuilding) return nullptr;
    core::Ref<engine::Node> node = makeBuilding(build->second, *this);
    if (!node) return nullptr;
    // makeBuilding is handed the layer and may have attached the node itself.
    if (!node->getParent()) addChild(node, 0);
    m_tBuilding[keyId] = node;
    return node.get();
  }
  // Only plain decorations are shown from templates.
  if (tmpl->second.kind != DecorationTemplate::Kind::Base) return nullptr;
  core::Ref<BaseObstacle> node;
  if (!pool_.empty()) {
    node = pool_.front();
    pool_.pop_front();
    node->setVisible(true);
  } else {
    node = core::make<BaseObstacle>(*this);
    addChild(node, 0);
  }
  node->onUpdate(&entry, &tmpl->second);
  node->keyId = keyId;
  return node.get();
}

void GroundLayer::initWalking(std::unique_ptr<pathgrid::PathFinder> finder, core::Ref<PlayerNode> player,
                              engine::Size screen) {
  pathfinder_ = std::move(finder);
  player_ = std::move(player);
  screen_ = screen;
  // Lower on the map is drawn in front: at height 1000, y = 300 gives 732 and y = 200 gives 832.
  addChild(player_, core::clampWhole(std::floor(desc_->height - player_->getPosition().y + 32), 0));
  player_->loadFigure(*this, core::clampWhole(desc_->height, 0),
                      "audio/sound/outside/horse" + desc_->musicId() + ".mp3");
  player_->envSound = [this] { UpdateEnvSound(); };
  curMapId = desc_->mapId;
  // A walk ended by someone else's stop order still ends here.
  player_->walkDropped = [this] {
    // A drop reported while nextLeg is inside MoveTo stems from the layer's own order, and must
    // not end the walk being issued. Any other drop ends it without running done.
    if (!walk_ || issuingLeg_) return;
    walk_.reset();
    playerMoving = false;
    if (hideCursor) hideCursor();
  };
  auto l = engine::TouchListener::create();
  l->onBegan = [this](const engine::Touch& t) {
    tapStart_ = t.location;
    tapPending_ = true;
    return true;
  };
  l->onMoved = [this](const engine::Touch& t) {
    // Moving from (100, 100) to (106, 108) is exactly 10 and still a tap; (107, 108) is not, and
    // coming back does not restore it.
    if (tapStart_ && std::hypot(t.location.x - tapStart_->x, t.location.y - tapStart_->y) > kTapSlop)
      tapPending_ = false;
  };
  l->onEnded = [this](const engine::Touch& t) {
    if (!tapPending_) return;
    tapPending_ = false;
    const engine::Vec2 p = convertToNodeSpace(t.location);
    movePlayerTo({p.x, p.y}, {}, "TapNor");
  };
  l->onCancelled = [this](const engine::Touch&) { tapPending_ = false; };
  engine::Director::instance().eventDispatcher().addListener(l, this);
  scheduleUpdate([this](float dt) {
    player_->Update(dt);
    // Runs after Update, so the drawing order follows this frame's position.
    ResetPlayerZOrder();
  });
}

void GroundLayer::ResetPlayerZOrder() {
  if (playerMoving && player_)
    player_->setLocalZOrder(core::clampWhole(std::floor(desc_->height - player_->getPosition().y + 32), 0));
}

void GroundLayer::movePlayerTo(pathgrid::Vector2f m, std::function<void()> done, const std::string& cursor,
                               std::optional<std::int64_t> buildingId) {
  if (!pathfinder_ || !player_) return;
  const pathgrid::Vector2f start = player_->position();
  kLog.debug("find path startPt(%.1f, %.1f) endPt(%.1f, %.1f)", start.x, start.y, m.x, m.y);
  pathgrid::PathResult r = pathfinder_->FindPath(start, m, std::nullopt, buildingId);
  // A failed search leaves a walk already under way untouched and drops done uncalled.
  if (!r.found() || r.path.empty()) {
    kLog.debug("ground layer can't move");
    if (showCursor) showCursor(m, "TapErr");
    return;
  }
  if (!cursor.empty() && showCursor) showCursor(m, cursor);
  playerMoving = true;
  const engine::Vec2 screenPos = player_->convertToWorldSpace({0, 0});
  const bool follow = !(screenPos.x >= 0 && screenPos.x <= kNoFollowBox * screen_.width && screenPos.y >= 0 &&
                        screenPos.y <= kNoFollowBox * screen_.height);
  // Overwriting walk_ discards the former walk's done uncalled; the raised number below silences
  // its callbacks.
  walk_ = Walk{std::move(r.path), r.endPoint, std::move(done), 0};
  nextLeg(++walkId_, start, 0, follow);
}

void GroundLayer::nextLeg(std::uint64_t walk, pathgrid::Vector2f pt, std::size_t node, std::optional<bool> follow) {
  if (walk != walkId_ || !walk_) return;
  // Every leg moves on to a later node or the end, so a walk takes at most
  // one leg more than its path has nodes; past that the walk ends here.
  if (++walk_->legs > walk_->path.size() + 1) {
    // With 3 nodes, legs 1 to 4 are allowed and the fifth call stops here; done is not run.
    endWalk(walk, false);
    return;
  }
  const pathgrid::WayPoint next = pathfinder_->FindNextWayPoint(pt, node, walk_->path, walk_->end);
  std::vector<pathgrid::Vector2f> leg{pt};
  // A step under 1 pixel on both axes adds no second point: from (100, 100) to (100.4, 100.9) the
  // leg is pt alone.
  if (!(std::abs(next.point.x - pt.x) < 1 && std::abs(next.point.y - pt.y) < 1)) leg.push_back(next.point);
  const pathgrid::Vector2f end = walk_->end;
  const bool last = std::abs(next.point.x - end.x) < 0.000001 && std::abs(next.point.y - end.y) < 0.000001;
  issuingLeg_ = true;
  player_->MoveTo(
      std::move(leg),
      [this, walk, next, last](bool reached) {
        if (walk != walkId_ || !walk_) return;
        if (last)
          endWalk(walk, reached);
        else
          nextLeg(walk, next.point, next.node, std::nullopt);
      },
      follow);
  issuingLeg_ = false;
}

void GroundLayer::endWalk(std::uint64_t walk, bool reached) {
  if (walk != walkId_ || !walk_) return;
  std::function<void()> done = std::move(walk_->done);
  // Cleared before done runs, so a stop order given by done finds no walk to drop.
  walk_.reset();
  // A walk that did not reach its end loses its done, but the cursor goes either way.
  if (reached && done) done();
  if (hideCursor) hideCursor();
  playerMoving = false;
}

}  // namespace worldmap
