/*
 * Gives a hero spells to cast in each round, made from a list of templates. beginRound makes a
 * caster with that round's mana and one spell slot per template, and cast uses a slot by its
 * number from 1. spellIds reads a comma-separated list of ids.
 */
#include "tools/localserver/battles/herospells.hpp"

#include <charconv>

#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace localserver {

class HeroSpells::Caster final : public combat::BuffOwner, public combat::SpellCaster {
 public:
  Caster(combat::CombatField& f, double pool) : BuffOwner(combat::CombatEnum::HERO, f.GetLogFunc()), mana_(pool) {
    // Only the address is kept, so the field must outlive the caster's use of it.
    field = &f;
  }
  double Mana() const override { return mana_; }
  // The amount is signed and the result is not clamped here.
  void ChangeMana(double amount) override { mana_ += amount; }

 private:
  double mana_;
};

HeroSpells::HeroSpells(std::vector<core::Value> templates) : templates_(std::move(templates)) {}

HeroSpells::~HeroSpells() = default;

void HeroSpells::beginRound(combat::CombatField& field) {
  double pool = 0;
  for (const core::Value& t : templates_)
    if (t.isTable()) {
      const core::Value mana = t.asTable().get(core::Value("mana"));
      // Only positive mana counts: templates with 30, 0 and 20 give a pool of 50.
      if (mana.isNumber() && mana.asNumber() > 0) pool += mana.asNumber();
    }
  // Added beside the earlier casters, which stay alive for anything still holding a pointer to
  // them.
  casters_.push_back(std::make_unique<Caster>(field, pool));
  spells_.clear();
  for (const core::Value& t : templates_) {
    const core::Value level = t.isTable() ? t.asTable().get(core::Value("initlevel")) : core::Value();
    auto made = combat::CombatSpell::Create(t, casters_.back().get(), level.isNumber() ? level.asNumber() : 1);
    if (made) {
      made->index = static_cast<int>(spells_.size()) + 1;
      if (send_) made->send = send_;
    }
    // A spell that could not be made still takes its slot, so numbers match template positions: if
    // the second of three fails, the third is still 3 and cast(2) gives false.
    spells_.push_back(std::move(made));
  }
}

bool HeroSpells::cast(int index, const combat::SpellTarget& target) {
  if (index < 1 || static_cast<std::size_t>(index) > spells_.size() || !spells_[index - 1]) return false;
  spells_[index - 1]->Use(target);
  return true;
}

std::vector<int> spellIds(std::string_view text) {
  std::vector<int> ids;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    int id = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), id);
    // Parts that are not whole positive numbers are dropped without notice: "3, x, 0, 12" gives 3
    // and 12.
    if (!part.empty() && ec == std::errc() && end == part.data() + part.size() && id > 0) ids.push_back(id);
    // Needed before the next line: npos + 1 wraps to 0, which would remove nothing and loop
    // forever.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return ids;
}

}  // namespace localserver
