#include "app/views/combat/fieldlayer.hpp"

#include <algorithm>
#include <string>
#include <tuple>

#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/skeleton/skeleton_node.hpp"

namespace combatview {

namespace {

using combat::records::field;
using combat::records::number;

engine::Vec2 vec(const combat::Point& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

bool exists(const std::string& path) { return engine::FileUtils::instance().isFileExist(path); }

}  // namespace

int FrameEntries::add(engine::Node& node, std::function<void(double)> fn) {
  entries_[++last_] = std::move(fn);
  if (entries_.size() == 1)
    node.scheduleUpdate([this](float dt) {
      // An entry may add or drop entries; one dropped before its turn
      // does not run.
      auto copy = entries_;
      for (auto& [id, f] : copy)
        if (entries_.count(id)) f(dt);
    });
  return last_;
}

void FrameEntries::remove(engine::Node* node, int entry) {
  entries_.erase(entry);
  if (entries_.empty() && node) node->unscheduleUpdate();
}

void FieldClearing::start(engine::Node& scene, engine::Node& missiles, engine::Node& effects,
                          const std::vector<core::Ref<SoldierSprite>>& sprites, double wait,
                          std::function<void()> done) {
  missiles.removeAllChildren();
  effects.removeAllChildren();
  for (const auto& s : sprites)
    if (s->m_tSoldier && s->m_tSoldier->Alive()) s->PlayAnimation("idle", true, 1);
  waited_ = 0;
  done_ = std::move(done);
  scene.scheduleUpdate([this, &scene, wait](float dt) {
    waited_ += dt;
    if (waited_ <= wait) return;
    scene.unscheduleUpdate();
    if (auto fn = std::move(done_)) fn();
  });
}

void ResortSprites(std::vector<core::Ref<SoldierSprite>>& sprites) {
  const auto key = [](const core::Ref<SoldierSprite>& s) {
    const engine::Vec2 p = s->getPosition();
    const combat::CombatSoldier* u = s->m_tSoldier;
    return std::make_tuple(-p.y, -p.x, u ? u->moveEndTime : 0.0, u ? u->id : 0.0);
  };
  std::stable_sort(sprites.begin(), sprites.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  int z = 0;
  for (auto& s : sprites) s->setLocalZOrder(++z);
}

std::vector<combat::SoldierSpriteView*> SpriteViews(const std::vector<core::Ref<SoldierSprite>>& sprites) {
  std::vector<combat::SoldierSpriteView*> out;
  for (const auto& s : sprites) out.push_back(s.get());
  return out;
}

std::vector<combat::ProjectileSpriteView*> ProjectileViews(const engine::Node& layer) {
  std::vector<combat::ProjectileSpriteView*> out;
  for (const auto& c : layer.getChildren())
    if (auto* p = dynamic_cast<combat::ProjectileSpriteView*>(c.get())) out.push_back(p);
  return out;
}

core::Ref<engine::render::SpriteNode> CentredSprite(const std::string& name) {
  core::Ref<engine::render::SpriteNode> s = engine::assets::makeSprite(name);
  s->setAnchorPoint({0.5f, 0.5f});
  return s;
}

engine::Vec2 CentreMap(const combat::CombatMap* map, engine::Node& fieldLayer) {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const engine::Vec2 screenCentre{screen.width / 2, screen.height / 2};
  engine::Vec2 mapCentre = screenCentre;
  if (map && !map->tiles().empty()) {
    const combat::Point a = combat::HexLib::hex_to_pixel(map->m_Layout, map->tiles().front()->m_tCoord);
    const combat::Point b = combat::HexLib::hex_to_pixel(map->m_Layout, map->tiles().back()->m_tCoord);
    const core::Value offset = field(map->m_tConfig, "centeroffset");
    mapCentre = vec({(a.x + b.x) / 2 - number(offset, "x"), (a.y + b.y) / 2 - number(offset, "y")});
  }
  fieldLayer.setPosition(screenCentre - mapCentre);
  return mapCentre;
}

void DrawGround(const combat::CombatMap& map, engine::render::SpriteNode& background, engine::Node& layer,
                engine::Vec2 centre) {
  background.setPosition(centre);
  if (const double bg = number(map.m_tConfig, "bgimage"); bg > 0) {
    const std::string path = "combat/map/background/" + core::formatNumber(bg) + ".jpg";
    if (!exists(path) || !engine::assets::setSpriteImage(background, path).empty())
      core::printError("load background failed: %s", path.c_str());
    const std::string effect = "combat/map/effect/" + core::formatNumber(bg);
    if (exists(effect + "/skeleton.json")) {
      auto made =
          engine::skeleton::SkeletonNode::createFromFiles(effect + "/skeleton.json", effect + "/skeleton.atlas");
      if (made.node) {
        made.node->setPosition(centre);
        made.node->setAnimation(0, "Effect", true);
        layer.addChild(made.node, 0);
      }
    }
  }
  for (combat::HexTile* tile : map.tiles()) {
    auto cell = CentredSprite("#uicombat/bg.png");
    cell->setPosition(vec(combat::HexLib::hex_to_pixel(map.m_Layout, tile->m_tCoord)));
    layer.addChild(cell, 0);
  }
}

void DrawObstacles(const combat::CombatMap& map, engine::Node& layer) {
  for (int row = map.m_rows - 1; row >= 0; --row) {
    const int cols = row % 2 == 0 ? map.m_cols - 1 : map.m_cols;
    for (int col = cols - 1; col >= 0; --col) {
      combat::HexTile* tile = map.tileAt(col, row);
      if (!tile || !tile->m_tObstacle.isTable()) continue;
      const std::string path = "combat/map/obstacle/" + core::formatNumber(number(tile->m_tObstacle, "icon")) + ".png";
      if (!exists(path)) continue;
      auto pic = CentredSprite(path);
      pic->setPosition(vec(combat::HexLib::hex_to_pixel(map.m_Layout, tile->m_tCoord)));
      layer.addChild(pic, 0);
    }
  }
}

}  // namespace combatview
