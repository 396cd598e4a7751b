#pragma once
// A battle scene sink for tests and benchmarks: the test scene of the
// field's tests, making a real soldier sprite, in root, for every stack the
// field asks for.

#include <vector>

#include "app/models/combat/field/combatfield.hpp"
#include "app/views/combat/soldiersprite.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"

namespace combatviewtest {

// Sprites for every stack the field makes, summons included.
class SpriteScene : public combat::fieldtest::FakeScene {
 public:
  explicit SpriteScene(engine::Node& root) : root_(root) {}
  combat::SoldierSpriteView* CreateSoldierSprite(combat::CombatSoldier&, bool isDefend) override {
    core::Ref<combatview::SoldierSprite> s = combatview::SoldierSprite::create(1, isDefend);
    root_.addChild(s);
    sprites.push_back(s);
    return s.get();
  }
  std::vector<combat::SoldierSpriteView*> soldierSprites() override {
    std::vector<combat::SoldierSpriteView*> out;
    for (auto& s : sprites) out.push_back(s.get());
    return out;
  }
  // Attaches the scene and a revealed sprite to every stack of a prepared
  // round, as the battle scene does at its start.
  void attachAll(combat::CombatField& field) {
    field.AttachWithView(this);
    for (bool d : {false, true})
      for (const auto& stack : field.GetTeam(d)->m_tSoldiers) {
        combat::SoldierSpriteView* s = CreateSoldierSprite(*stack, d);
        stack->AttachWithView(s);
        s->ShowSkeleton(false);
      }
  }
  engine::Node& root_;
  std::vector<core::Ref<combatview::SoldierSprite>> sprites;
};

// Walk towards the first living enemy on a tile until one is next to it.
combat::CombatSoldier* firstEnemy(combat::CombatSoldier& self) {
  if (!self.tile) return nullptr;
  for (const auto& enemy : self.combatField().GetTeam(!self.isDefend())->m_tSoldiers) {
    if (!enemy->Alive() || !enemy->tile) continue;
    return combat::HexLib::hex_distance(self.tile->m_tCoord, enemy->tile->m_tCoord) <= self.baseRange() ? nullptr
                                                                                                        : enemy.get();
  }
  return nullptr;
}

}  // namespace combatviewtest
