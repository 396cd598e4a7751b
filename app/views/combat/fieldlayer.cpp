/*
 * Draws the parts of a battle field that any view can share: ground, cells, obstacles, missiles
 * and one-shot effects, plus the drawing order of the stacks. The functions work on the layers
 * passed in and keep no state; missiles and effects carry actions that remove them when they end.
 * CentreMap places the layer and returns the centre that DrawGround needs, so it runs first.
 * Ground, cells and obstacles sit at z 0, and ResortSprites numbers the stacks from 1 so that they
 * stay above. FrameEntries and FieldClearing do hold state and run on a node's per-frame update.
 */
#include "app/views/combat/fieldlayer.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/skeleton/skeleton_node.hpp"

namespace combatview {

namespace {

using combat::records::field;
using combat::records::number;

bool exists(const std::string& path) { return engine::FileUtils::instance().isFileExist(path); }

// In-out easing of rate 0.65 on the elapsed fraction.
float easeInOut065(float t) {
  // The exponent below 1 makes the flight quick at both ends and slowest in the middle: a quarter
  // of the time gives about 0.32 of the way, three quarters about 0.68.
  if (t < 0.5f) return 0.5f * std::pow(2 * t, 0.65f);
  return 1 - 0.5f * std::pow(2 - 2 * t, 0.65f);
}

// The missile's flight eased in and out at rate 0.65.
class RateInOut final : public engine::ActionInterval {
 public:
  // Takes over the inner action's duration, so easing changes the pace within the flight but not
  // its length.
  explicit RateInOut(core::Ref<engine::FiniteTimeAction> inner)
      : ActionInterval(static_cast<float>(inner->getDuration())), inner_(std::move(inner)) {}
  core::Ref<engine::Action> clone() const override { return core::Ref<engine::Action>(new RateInOut(inner_)); }
  void startWithTarget(engine::Node* target) override {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
  }
  void stop() override {
    inner_->stop();
    ActionInterval::stop();
  }
  // The inner action is never run by the node itself; it advances only through here, with the
  // eased fraction in place of the plain one.
  void update(float t) override {
    if (target_) inner_->update(easeInOut065(t));
  }

 private:
  core::Ref<engine::FiniteTimeAction> inner_;
};

// A missile: a picture or a skeleton, flying on its own real-time clock.
class ProjectileSprite final : public engine::Node, public combat::ProjectileSpriteView {
 public:
  // A picture wins over a skeleton of the same number. With neither, an error line is printed and
  // an empty missile is returned, so the flight still runs its course.
  static core::Ref<ProjectileSprite> create(double resid) {
    core::Ref<ProjectileSprite> p(new ProjectileSprite());
    const std::string base = "projectile/" + core::formatNumber(resid);
    if (exists(base + ".png")) {
      p->addChild(CentredSprite(base + ".png"));
    } else if (exists(base + "/skeleton.json")) {
      auto made = engine::skeleton::SkeletonNode::createFromFiles(base + "/skeleton.json", base + "/skeleton.atlas");
      if (made.node) {
        // Loops, because the flight's length and not the animation decides when the missile goes.
        made.node->setAnimation(0, "effect", true);
        p->addChild(made.node);
      }
    } else {
      core::printError("can't find resource for projectile %.1f", resid);
    }
    return p;
  }
  std::string_view typeName() const override { return "ProjectileSprite"; }
  // The flight runs on this node but a skeleton's animation runs on the child, so both have to be
  // paused.
  void Pause() override {
    pause();
    for (const auto& c : getChildren()) c->pause();
  }
  void Resume() override {
    resume();
    for (const auto& c : getChildren()) c->resume();
  }
};

}  // namespace

// Makes an effect that plays once and removes itself. The result is null when the skeleton file,
// the node or the animation is not to be had, so callers test it before use. The caller adds it to
// a layer.
core::Ref<engine::skeleton::SkeletonNode> EffectOnce(const std::string& folder, const std::string& animation) {
  if (!exists(folder + "/skeleton.json")) return nullptr;
  auto made = engine::skeleton::SkeletonNode::createFromFiles(folder + "/skeleton.json", folder + "/skeleton.atlas");
  if (!made.node) return nullptr;
  engine::skeleton::SkeletonNode* node = made.node.get();
  // Without that animation it would never end and never go.
  if (!made.node->setAnimation(0, animation, false)) return nullptr;
  // The listener belongs to the node, so it holds a plain pointer; a counted reference would make
  // the node keep itself alive.
  made.node->setCompleteListener([node](const engine::skeleton::TrackEntry&) {
    // The short delay moves the removal out of the node's own callback, which is still running
    // here.
    node->runAction(engine::Sequence::create({engine::DelayTime::create(1.0f / 60), engine::RemoveSelf::create()}));
  });
  return made.node;
}

// Puts a missile at its start and lets it fly a Bezier curve to p1 while it turns from startAngle
// to endAngle. Positions are in the layer's space.
void LaunchProjectile(engine::Node& layer, const combat::ProjectileDraw& d) {
  core::Ref<ProjectileSprite> p = ProjectileSprite::create(d.resid);
  if (d.flip) p->setScaleX(-1);
  p->setPosition(FieldVec(d.p0));
  p->setRotation(static_cast<float>(d.startAngle));
  layer.addChild(p);
  engine::BezierConfig curve{FieldVec(d.c1), FieldVec(d.c2), FieldVec(d.p1)};
  const float t = static_cast<float>(d.duration);
  auto flight = engine::Spawn::create(
      {engine::BezierTo::create(t, curve), engine::RotateTo::create(t, static_cast<float>(d.endAngle))});
  // Path and turn are eased as one action, so the angle keeps matching the curve. The removal
  // stays outside the eased part and follows once the flight is over.
  core::Ref<engine::FiniteTimeAction> eased(new RateInOut(flight));
  p->runAction(engine::Sequence::create({eased, engine::RemoveSelf::create()}));
}

void PlayFieldAnima(engine::Node& layer, int effect, const std::string& name, bool isDefend, double timeScale,
                    const std::function<void(const std::string&)>& sound) {
  // An empty name falls back to the animation called "Effect".
  auto e = EffectOnce("skeleton/effect/" + std::to_string(effect), name.empty() ? "Effect" : name);
  if (!e) return;
  if (sound)
    e->setEventListener([sound](const engine::skeleton::TrackEntry&, const engine::skeleton::AnimationEvent& ev) {
      // An event named "sound" carries the file's name: "hit" plays
      // audio/sound/combat/effect/hit.mp3. Other events are ignored.
      if (ev.name == "sound") sound("audio/sound/combat/effect/" + ev.stringValue + ".mp3");
    });
  e->setTimeScale(static_cast<float>(timeScale));
  if (isDefend) e->setScaleX(-1);
  layer.addChild(e);
}

void PlayFieldEffectOn(engine::Node& fieldLayer, int effectId, const combat::Point& p, int zOrderMode,
                       std::size_t stacks) {
  auto e = EffectOnce("skeleton/effect/" + std::to_string(effectId), "Effect");
  if (!e) return;
  e->setPosition(FieldVec(p));
  // Mode 1 uses the number of stacks as z, the highest that ResortSprites gives: with three stacks
  // they have 1 to 3 and the effect gets 3. Every other mode puts it at 0, under the stacks.
  fieldLayer.addChild(e, zOrderMode == 1 ? static_cast<int>(stacks) : 0);
}

// Ids count up from 1 and are not used again, so an old id cannot drop a newer entry. The node's
// update is scheduled only with the first entry and serves them all. It holds a pointer to this
// object, which must therefore outlive the schedule.
int FrameEntries::add(engine::Node& node, std::function<void(double)> fn) {
  entries_[++last_] = std::make_shared<std::function<void(double)>>(std::move(fn));
  if (entries_.size() == 1)
    node.scheduleUpdate([this](float dt) {
      // An entry may add or drop entries: one added now waits for the next
      // frame, one dropped before its turn does not run, and one dropping
      // itself lives on until it returns. Nothing is copied per frame.
      const int last = last_;
      // The highest id is noted before the loop, which is what keeps entries added during this
      // frame out of it.
      for (auto it = entries_.begin(); it != entries_.end() && it->first <= last;) {
        const int id = it->first;
        const std::shared_ptr<std::function<void(double)>> running = it->second;
        (*running)(dt);
        // The next entry is looked up by id, since the call may have erased the one the iterator
        // stood on. If entry 1 drops entry 2, the search for an id above 1 finds 3.
        it = entries_.upper_bound(id);
      }
    });
  return last_;
}

// An unknown id erases nothing. When the last entry goes the node's update stops; a null node is
// for a caller whose node is already gone.
void FrameEntries::remove(engine::Node* node, int entry) {
  entries_.erase(entry);
  if (entries_.empty() && node) node->unscheduleUpdate();
}

// Empties both layers at once, sets living stacks to idle and calls done after the wait. Dead
// stacks keep the look they have. The scene and this object must both last until then.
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
    // The update is stopped before done is called, so done runs once.
    scene.unscheduleUpdate();
    // The callback is moved into a local first, so it can set a new done_ without replacing the
    // function that is running.
    if (auto fn = std::move(done_)) fn();
  });
}

// Orders the stacks from back to front. Negated coordinates put the higher one first: at y 300 and
// y 100 the keys are -300 and -100, so the lower stack gets the larger z and covers the other.
// Ties go by larger x, then earlier moveEndTime, then smaller id, so the order does not flicker
// between frames.
void ResortSprites(std::vector<core::Ref<SoldierSprite>>& sprites) {
  const auto key = [](const core::Ref<SoldierSprite>& s) {
    const engine::Vec2 p = s->getPosition();
    const combat::CombatSoldier* u = s->m_tSoldier;
    return std::make_tuple(-p.y, -p.x, u ? u->moveEndTime : 0.0, u ? u->id : 0.0);
  };
  // Run every frame on an order that barely changes: an insertion sort is
  // stable like stable_sort, but needs no buffer and is quick when sorted.
  for (std::size_t i = 1; i < sprites.size(); ++i) {
    const auto k = key(sprites[i]);
    std::size_t j = i;
    while (j > 0 && k < key(sprites[j - 1])) --j;
    // Sprite i moves down to place j and those between shift up by one; a sprite already in place
    // costs only one comparison.
    if (j != i)
      std::rotate(sprites.begin() + static_cast<std::ptrdiff_t>(j), sprites.begin() + static_cast<std::ptrdiff_t>(i),
                  sprites.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  int z = 0;
  for (auto& s : sprites) s->setLocalZOrder(++z);
}

// The pointers are borrowed: they hold only while the sprites in the given list live.
std::vector<combat::SoldierSpriteView*> SpriteViews(const std::vector<core::Ref<SoldierSprite>>& sprites) {
  std::vector<combat::SoldierSpriteView*> out;
  for (const auto& s : sprites) out.push_back(s.get());
  return out;
}

// Children that are not missiles are skipped, and the pointers are valid only while the layer
// keeps them.
std::vector<combat::ProjectileSpriteView*> ProjectileViews(const engine::Node& layer) {
  std::vector<combat::ProjectileSpriteView*> out;
  for (const auto& c : layer.getChildren())
    if (auto* p = dynamic_cast<combat::ProjectileSpriteView*>(c.get())) out.push_back(p);
  return out;
}

// With the anchor in the middle, a position set on the sprite means its centre, which is what the
// hex coordinates give.
core::Ref<engine::render::SpriteNode> CentredSprite(const std::string& name) {
  core::Ref<engine::render::SpriteNode> s = engine::assets::makeSprite(name);
  s->setAnchorPoint({0.5f, 0.5f});
  return s;
}

// Moves the layer so that the map's centre falls on the screen's, and returns that centre in the
// layer's own space. Without a map or tiles both are the same point and the layer stays at the
// origin.
engine::Vec2 CentreMap(const combat::CombatMap* map, engine::Node& fieldLayer) {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const engine::Vec2 screenCentre{screen.width / 2, screen.height / 2};
  engine::Vec2 mapCentre = screenCentre;
  if (map && !map->tiles().empty()) {
    const combat::Point a = combat::HexLib::hex_to_pixel(map->m_Layout, map->tiles().front()->m_tCoord);
    const combat::Point b = combat::HexLib::hex_to_pixel(map->m_Layout, map->tiles().back()->m_tCoord);
    const core::Value offset = field(map->m_tConfig, "centeroffset");
    // The middle between the first and last tile, less the map's own offset; this relies on those
    // two being opposite corners. With x 40 and 840 and an offset of 20 the centre is 420, and on
    // a screen 960 wide the layer moves to 480 - 420 = 60.
    mapCentre = FieldVec({(a.x + b.x) / 2 - number(offset, "x"), (a.y + b.y) / 2 - number(offset, "y")});
  }
  fieldLayer.setPosition(screenCentre - mapCentre);
  return mapCentre;
}

void DrawGround(const combat::CombatMap& map, engine::render::SpriteNode& background, engine::Node& layer,
                engine::Vec2 centre) {
  background.setPosition(centre);
  // A map without a positive bgimage gets no picture and no effect, but its cells are still drawn.
  if (const double bg = number(map.m_tConfig, "bgimage"); bg > 0) {
    const std::string path = "combat/map/background/" + core::formatNumber(bg) + ".jpg";
    // A missing file or a non-empty answer counts as failure; it is reported and the rest is drawn
    // all the same.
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
  DrawCells(map, layer);
}

void DrawCells(const combat::CombatMap& map, engine::Node& layer) {
  for (combat::HexTile* tile : map.tiles()) {
    auto cell = CentredSprite("#uicombat/bg.png");
    cell->setPosition(FieldVec(combat::HexLib::hex_to_pixel(map.m_Layout, tile->m_tCoord)));
    layer.addChild(cell, 0);
  }
}

// A text in bgm names the track; anything else falls back to the background's number, so bgimage
// 12 without a bgm gives audio/music/combat/12.mp3.
std::string MapMusic(const core::Value& config) {
  const core::Value bgm = field(config, "bgm");
  const std::string name = bgm.isText() ? std::string(bgm.asText()) : core::formatNumber(number(config, "bgimage"));
  return "audio/music/combat/" + name + ".mp3";
}

void DrawObstacles(const combat::CombatMap& map, engine::Node& layer) {
  for (int row = map.m_rows - 1; row >= 0; --row) {
    // Even rows are one cell shorter: with m_cols 8, rows 0 and 2 have columns 0 to 6 and row 1
    // has 0 to 7.
    const int cols = row % 2 == 0 ? map.m_cols - 1 : map.m_cols;
    for (int col = cols - 1; col >= 0; --col) {
      combat::HexTile* tile = map.tileAt(col, row);
      if (!tile || !tile->m_tObstacle.isTable()) continue;
      const std::string path = "combat/map/obstacle/" + core::formatNumber(number(tile->m_tObstacle, "icon")) + ".png";
      // An obstacle whose picture does not exist is left out without an error line; only the
      // drawing is skipped, the tile keeps its obstacle.
      if (!exists(path)) continue;
      auto pic = CentredSprite(path);
      pic->setPosition(FieldVec(combat::HexLib::hex_to_pixel(map.m_Layout, tile->m_tCoord)));
      layer.addChild(pic, 0);
    }
  }
}

}  // namespace combatview
