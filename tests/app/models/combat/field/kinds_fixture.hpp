#pragma once
// A round in its fighting phase for the effect kinds that strike, move,
// summon and shield stacks: teams of plain stacks that only wait.

#include <string>
#include <vector>

#include "app/models/combat/buff/buffeffect.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"

namespace combat::fieldtest {

struct Fighting : Battle {
  Fighting(const std::vector<StackSpec>& atkStacks, const std::vector<StackSpec>& defStacks,
           const std::shared_ptr<CombatMap>& map = map1001())
      : Battle(true) {
    field.SetMap(map);
    field.m_fMaxTime = 30;
    armies({teamInfo(atkStacks)}, {teamInfo(defStacks)});
    field.PrepareCombat();
    field.StartCombat(false);
    // The opening, its display pause, then the first fighting step.
    for (int i = 0; i < 62; ++i) step();
  }
  void step() { field.Update(FIELD_CONFIG::UPDATE_DT); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // An effect record of a kind, its params given as record text.
  void effect(double id, int kind, const std::string& params, const std::string& extra = "") {
    templates->effect(id, "{ tmplid = " + core::formatNumber(id) + ", type = " + std::to_string(kind) + ", " + extra +
                              " params = {" + params + "} }");
  }
  // Puts effect id on owner; true when its handler took hold on EFFECT.
  bool apply(BuffOwner& owner, BuffOwner* source, double id, double level = 1) {
    const auto before = lines().size();
    owner.CreateBuff(source, id, level);
    for (std::size_t i = before; i < lines().size(); ++i)
      if (lines()[i].find("Trig buff " + core::formatNumber(id) + " type:1 succeed!") != std::string::npos) return true;
    return false;
  }
  const std::vector<std::string>& lines() { return field.log().lines(); }
  // Lines whose text (without the site) equals text.
  int count(const std::string& text) {
    int n = 0;
    for (const std::string& l : lines()) n += withoutLocation(l) == text;
    return n;
  }
  int draws() {
    int n = 0;
    for (const std::string& l : lines()) n += withoutLocation(l).rfind("random number", 0) == 0;
    return n;
  }
};

}  // namespace combat::fieldtest
