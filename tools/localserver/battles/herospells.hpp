#pragma once
// The hero spells of a battle's attacking side, as both ends cast them: the
// client when the player casts, the server when it replays the client's
// casts at their frames. A battle's own hero has no mana (no battle unit
// offers one), so the book's caster stands in for the hero with a pool of
// its own: each round as much as all its spells cost, and every spell free
// again, so each can be cast once a round (nothing runs a cool-down out).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/combat/spell/spell.hpp"
#include "core/value.hpp"

namespace combat {
class CombatField;
}

namespace localserver {

class HeroSpells {
 public:
  // The templates in the order of their index, from 1.
  explicit HeroSpells(std::vector<core::Value> templates);
  ~HeroSpells();
  HeroSpells(const HeroSpells&) = delete;
  HeroSpells& operator=(const HeroSpells&) = delete;

  // Before each round's first step: a fresh caster on the field, its pool
  // full, every spell free. Casters of earlier rounds stay, as the buffs
  // they gave may still name them.
  void beginRound(combat::CombatField& field);
  std::size_t size() const { return templates_.size(); }
  // Spell index (from 1) of the round at target; false when there is no
  // such spell or no round has begun.
  bool cast(int index, const combat::SpellTarget& target);
  // What a cast sends; the game's message delegate unless replaced.
  void setSender(combat::CombatSpell::Sender send) { send_ = std::move(send); }

 private:
  class Caster;
  std::vector<core::Value> templates_;
  std::vector<std::unique_ptr<Caster>> casters_;
  std::vector<std::shared_ptr<combat::CombatSpell>> spells_;
  combat::CombatSpell::Sender send_;
};

// The spell ids of a text such as "9001,9002"; what is no whole number
// above 0 is left out.
std::vector<int> spellIds(std::string_view text);

}  // namespace localserver
