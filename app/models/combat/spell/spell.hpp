#pragma once
// A hero spell: a cast aimed at a soldier stack or a map tile. It costs
// mana, is recorded under the frame (and sent to the server when the battle
// is synchronised), puts the effects of its list on the stacks it reaches
// and then cools down. Nothing in the running game creates spells yet; the
// record editor writes their records, so their meaning is kept here.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "app/models/combat/tinytimer.hpp"
#include "core/value.hpp"

namespace combat {

class BuffOwner;
class CombatSoldier;
class HexTile;

// What a spell needs of its caster beyond a buff owner. No battle unit
// offers it; a caster without it has no mana.
class SpellCaster {
 public:
  virtual ~SpellCaster() = default;
  virtual double Mana() const = 0;
  virtual void ChangeMana(double amount) = 0;
};

// A soldier stack or a tile; null pointers are no target.
using SpellTarget = std::variant<CombatSoldier*, HexTile*>;

// Spell target kinds of a template's target.type.
enum class SPELL_TARGET_TYPE : int { SINGLE_TILE = 0, ROUND = 1 };

class CombatSpell {
 public:
  // Sends a message without waiting: number, then fields up to the first nil.
  using Sender = std::function<void(int number, core::Args values)>;

  // Nothing without an owner or a template.
  static std::shared_ptr<CombatSpell> Create(const core::Value& tmpl, BuffOwner* owner, double level);
  CombatSpell(core::Value tmpl, BuffOwner& owner, double level);

  // Forgets the cool-down.
  void Reset();
  void Use(const SpellTarget& target);

  double TmplId() const;
  int TargetKind() const;

  int index = 0;
  const core::Value m_tTmpl;
  BuffOwner& owner;
  double level = 0;
  // Nothing advances it: once cast, a spell cools until Reset (as the
  // server plays it).
  std::optional<CombatTimer> m_tmCold;
  // The message delegate's SendSimpleMsg unless replaced.
  Sender send;
};

// The stacks a cast at tile reaches and the tiles it covers.
using SpellReach = std::pair<std::vector<CombatSoldier*>, std::vector<HexTile*>>;

namespace SpellTargetSelect {
// The tile's stack.
SpellReach SingleTile(const CombatSpell& spell, HexTile& tile);
// The tile's stack (alive or not), then the living stacks within range
// ("range" of the target's params, 1 when absent), breadth first in the
// map's neighbour order; the start tile is not among the tiles.
SpellReach Round(const CombatSpell& spell, HexTile& tile);
}  // namespace SpellTargetSelect

}  // namespace combat
