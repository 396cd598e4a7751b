#pragma once
// What every scene that shows a battle field does alike: the frame entries
// the field schedules, the clearing between rounds, the figures' drawing order, the sprite lists the field
// asks for and the drawing of a map.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/field/fieldview.hpp"
#include "app/views/combat/soldiersprite.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/skeleton/skeleton_node.hpp"

namespace combatview {

// A field point in the layers' space.
inline engine::Vec2 FieldVec(const combat::Point& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// The field's frame entries, run in the order they were made by one node's
// update, which runs only while there is an entry.
class FrameEntries {
 public:
  int add(engine::Node& node, std::function<void(double dt)> fn);
  void remove(engine::Node* node, int entry);
  void clear() { entries_.clear(); }

 private:
  // Shared, so that an entry dropping itself while it runs stays alive.
  std::map<int, std::shared_ptr<std::function<void(double)>>> entries_;
  int last_ = 0;
};

// Clearing the field between rounds: the missiles and full-field effects
// go, the living figures stand idle, and done runs once the scene's update
// has run past the wait. A later clearing replaces an earlier one.
class FieldClearing {
 public:
  void start(engine::Node& scene, engine::Node& missiles, engine::Node& effects,
             const std::vector<core::Ref<SoldierSprite>>& sprites, double wait, std::function<void()> done);

 private:
  double waited_ = 0;
  std::function<void()> done_;
};

// Lower rows in front; ties by column, then by who moved last. Renumbers
// the figures' z from 1 in that order.
void ResortSprites(std::vector<core::Ref<SoldierSprite>>& sprites);

std::vector<combat::SoldierSpriteView*> SpriteViews(const std::vector<core::Ref<SoldierSprite>>& sprites);
// The missiles among a layer's children.
std::vector<combat::ProjectileSpriteView*> ProjectileViews(const engine::Node& layer);

// A picture or "#" frame centred on its position, as everything drawn at a
// tile or a missile's point is (sprites otherwise hang from their corner).
core::Ref<engine::render::SpriteNode> CentredSprite(const std::string& name);

// A skeleton effect playing animation once, gone 1/60 s after it ends;
// nothing when its files or that animation are missing.
core::Ref<engine::skeleton::SkeletonNode> EffectOnce(const std::string& folder, const std::string& animation);
// A missile of d's picture or skeleton flying d's curve to its end angle,
// eased in and out, in real time (the battle's speed does not apply), then
// gone.
void LaunchProjectile(engine::Node& layer, const combat::ProjectileDraw& d);
// A full-field animation of the effect: name (or "Effect") once at the
// battle's speed, mirrored for the defending side, its "sound" events
// played through sound.
void PlayFieldAnima(engine::Node& layer, int effect, const std::string& name, bool isDefend, double timeScale,
                    const std::function<void(const std::string&)>& sound);
// A field effect at p: over the stacks when zOrderMode is 1, else under.
void PlayFieldEffectOn(engine::Node& fieldLayer, int effectId, const combat::Point& p, int zOrderMode,
                       std::size_t stacks);

// Puts the map's centre on the screen's centre and returns it in the field
// layer's space (the model lays maps out around a fixed point); without a
// map or tiles the screen's centre.
engine::Vec2 CentreMap(const combat::CombatMap* map, engine::Node& fieldLayer);

// The music of a map's config: its "bgm", else the one named after its
// background picture.
std::string MapMusic(const core::Value& config);

// The background picture and its looping effect at centre, then a cell for
// every tile, all added to layer at z 0.
void DrawGround(const combat::CombatMap& map, engine::render::SpriteNode& background, engine::Node& layer,
                engine::Vec2 centre);
// A cell for every tile, added to layer at z 0.
void DrawCells(const combat::CombatMap& map, engine::Node& layer);
// The obstacles' pictures, back rows first, added to layer at z 0.
void DrawObstacles(const combat::CombatMap& map, engine::Node& layer);

}  // namespace combatview
