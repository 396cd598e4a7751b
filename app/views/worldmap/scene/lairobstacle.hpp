#pragma once
// The older monster lair on the ground: an image (lower-left corner at the
// node's origin) that a tap walks the avatar to; on arrival a battle built
// on the client from the lair's template alone (lair templates of
// "worldmap.monsterlair"; combat::buildLairField over the battle maps and
// "combatteam.combatteammgr" GetTeamInfoByTmpl) enters the battle scene.
// The lair sends nothing. The field goes with the scene entry as its
// argument (a combat::FieldHandle), so an entry the scene stack queues
// during a change, or one behind the battle scene's transition, still
// reaches the scene, which then keeps the field.

#include <functional>
#include <memory>
#include <string>

#include "core/value.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
}

namespace combat {
class CombatField;
class FieldTemplates;
}  // namespace combat

namespace worldmap {

class GroundLayer;

namespace lair {

class MonsterLair final : public engine::Node {
 public:
  static constexpr const char* kCombatScene = "combat.combatscene";
  static constexpr const char* kMapScene = "worldmap.mapscene";
  static constexpr const char* kCursor = "TapObj";

  // props: the tile's "image" and "obsid" (the lair template id).
  MonsterLair(app::MyApp& app, const core::Value& props, GroundLayer& layer);
  ~MonsterLair() override;
  std::string_view typeName() const override { return "MonsterLair"; }

  // On arrival: builds the battle and enters the battle scene with it.
  void StartCombat();

  // The battle's record source; the game's managers when unset.
  std::function<std::shared_ptr<combat::FieldTemplates>()> templatesSource;

  engine::Node* m_sprite() const { return sprite_.get(); }
  const core::Value& m_lairTmpl() const { return lairTmpl_; }
  bool selected() const { return selected_; }

 private:
  void registerTouch();
  bool inside(engine::Vec2 screen) const;
  std::shared_ptr<combat::CombatField> buildField();

  app::MyApp& app_;
  GroundLayer& layer_;
  core::Ref<engine::Node> sprite_;
  core::Value lairTmpl_;
  core::Ref<engine::TouchListener> listener_;
  bool selected_ = false;
};

}  // namespace lair
}  // namespace worldmap
