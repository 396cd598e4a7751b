/*
 * Draws the tile objects of the ground, road and shadow groups, building nodes only for areas on
 * show. initByMap makes one parent node per drawn group and files each tile object under every
 * area its turned bounds touch. UpdateArea then counts how many shown areas hold an object,
 * calling build at the first and dropping the nodes at the last. The records point into the tiled
 * map's own objects, so that map has to outlive them.
 */
#include "app/views/worldmap/scene/roadlayer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/assets/sprite.hpp"

namespace worldmap {

namespace {

const core::LogDomain kLog("worldmap");

std::string text(const engine::tilemap::Properties& p, const char* key) {
  auto it = p.find(key);
  return it == p.end() ? std::string() : it->second.asString();
}

double number(const engine::tilemap::Properties& p, const char* key) {
  auto it = p.find(key);
  return it == p.end() ? 0 : it->second.asFloat();
}

}  // namespace

bool RoadLayer::drawsGroup(const std::string& name) {
  // "ground" may stand anywhere in the name, so "ground2" is drawn; "road" and "shadow" must match
  // exactly, so "road2" is not.
  return name.find("ground") != std::string::npos || name == "road" || name == "shadow";
}

engine::Node* RoadLayer::groupNode(const std::string& name) const {
  auto it = m_tObjectLayer.find(name);
  return it == m_tObjectLayer.end() ? nullptr : it->second.get();
}

void RoadLayer::initByMap(AreaLayerHost host) {
  host_ = std::move(host);
  if (!host_.tiledMap) return;
  int z = 0;
  for (const engine::tilemap::ObjectGroup& g : host_.tiledMap->getObjectGroups()) {
    // A second group of the same name is skipped with all its objects.
    if (!drawsGroup(g.name) || m_tObjectLayer.count(g.name)) continue;
    auto node = engine::Node::create();
    node->setPosition(g.positionOffset);
    addChild(node, ++z);
    m_tObjectLayer[g.name] = node;
    for (const engine::tilemap::MapObject& o : g.objects) {
      if (o.gid == 0) {
        kLog.debug("road object %d of %s has no tile", o.id, g.name.c_str());
        continue;
      }
      auto r = std::make_shared<RoadObject>();
      r->object = &o;
      r->groupName = g.name;
      if (const engine::tilemap::Properties* p = host_.tiledMap->getPropertiesForGID(o.gid)) r->property = *p;
      // The rectangle turned clockwise about (x, y).
      const double rad = o.rotation * std::numbers::pi / 180, c = std::cos(rad), s = std::sin(rad);
      double minX = 0, maxX = 0, minY = 0, maxY = 0;
      bool first = true;
      for (auto [px, py] : {std::pair<double, double>{0, 0}, {o.width, 0}, {0, o.height}, {o.width, o.height}}) {
        // Turned by 90 degrees, an object 100 wide and 50 high at (0, 0) has its corner (100, 0)
        // at (0, -100) and (0, 50) at (50, 0): its bounds are x 0 to 50, y -100 to 0.
        const double x = o.x + px * c + py * s, y = o.y - px * s + py * c;
        minX = first ? x : std::min(minX, x);
        maxX = first ? x : std::max(maxX, x);
        minY = first ? y : std::min(minY, y);
        maxY = first ? y : std::max(maxY, y);
        first = false;
      }
      // Bounds left of or below the map count as column or row 0.
      auto cell = [](double v, double size) { return std::max(core::clampWhole(std::floor(v / size), 0), 0); };
      for (int ax = cell(minX, host_.areaWidth); ax <= cell(maxX, host_.areaWidth); ++ax)
        for (int ay = cell(minY, host_.areaHeight); ay <= cell(maxY, host_.areaHeight); ++ay)
          m_tObjectByArea[{ax, ay}].push_back(r);
    }
  }
}

core::Ref<engine::Node> RoadLayer::build(const RoadObject& r) {
  const engine::tilemap::MapObject& o = *r.object;
  auto turn = engine::Node::create();
  turn->setPosition(o.x, o.y);
  turn->setRotation(o.rotation);
  auto flip = engine::Node::create();
  flip->setContentSize({o.width, o.height});
  flip->setAnchorPoint({0.5f, 0.5f});
  flip->setPosition(o.width / 2, o.height / 2);
  // The flip scales about the centre, so a mirrored tile still fills the same rectangle; the turn,
  // on the outer node, is about the object's own (x, y).
  flip->setScale(o.flags.horizontal ? -1.0f : 1.0f, o.flags.vertical ? -1.0f : 1.0f);
  turn->addChild(flip);
  const std::string image = text(r.property, "image");
  const double tw = number(r.property, "tilewidth"), th = number(r.property, "tileheight");
  if (!image.empty() && tw > 0 && th > 0) {
    auto spr = engine::assets::makeSprite(image);
    spr->setAnchorPoint({0, 0});
    spr->setScale(static_cast<float>(o.width / tw), static_cast<float>(o.height / th));
    flip->addChild(spr);
  } else {
    kLog.debug("road object %d: its tile lacks image, tilewidth or tileheight", o.id);
  }
  // Objects lower on the map get a higher z and cover those behind them.
  m_tObjectLayer.at(r.groupName)->addChild(turn, core::clampWhole(-o.y, 0));
  return turn;
}

void RoadLayer::UpdateArea(int ax, int ay, bool visible) {
  auto it = m_tObjectByArea.find({ax, ay});
  if (it == m_tObjectByArea.end()) return;
  for (const std::shared_ptr<RoadObject>& r : it->second) {
    if (!visible) {
      if (!r->nodeObject) continue;
      // An object across two areas goes 1, 2 as they show and 1, 0 as they hide. Each show needs
      // one matching hide, or the nodes stay.
      if (--r->visibleRef <= 0) {
        r->nodeObject->removeFromParent();
        r->nodeObject = nullptr;
        r->visibleRef = 0;
        --m_nTotalVisible;
      }
      continue;
    }
    if (!r->nodeObject) {
      r->nodeObject = build(*r);
      ++m_nTotalVisible;
    }
    ++r->visibleRef;
  }
}

}  // namespace worldmap
