#pragma once
// A stack for effect-kind tests: a fake stack with the attributes of a
// hit and a normal attack; a field whose table holds the kinds 0 to 24.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "app/models/combat/buff/effectkinds.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/skill/skill.hpp"
#include "core/table.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"
#include "tests/app/models/combat/skill/skill_fakes.hpp"

namespace combat::fakes {

class KindStack : public FakeStack {
 public:
  KindStack(FakeField& f, double unitId, bool defending = false) : FakeStack(f, unitId, defending) {
    attributes = {{"hp", 100}, {"attack", 10}, {"defence", 10}, {"dmgMin", 10}, {"dmgMax", 10}, {"accuracy", 10000}};
  }

  CombatSkill* FirstNormalSkill() const override { return normal.get(); }

  // Stands on a tile of map.
  void place(CombatMap& map, double q, double r) {
    HexTile* t = map.tileAt(Hex(q, r));
    if (t) t->SetSoldier(this);
    tile = t;
  }
  // A normal attack of range 1 putting bufflist on its target.
  void giveNormalAttack(std::vector<int> bufflist, int range = 1) {
    SkillSpec spec(900);
    spec.fields.range = range;
    spec.fields.bufflist = std::move(bufflist);
    normal = std::make_shared<CombatSkill>(spec.make(), *this, 1, m_logFunc);
  }

  std::shared_ptr<CombatSkill> normal;
};

// A field whose table holds every kind 0 to 24.
struct KindField : FakeField {
  KindField() {
    registerDamageKinds(handlers);
    registerAttrKinds(handlers);
    registerStateKinds(handlers);
    registerAttackKinds(handlers);
    registerCorrectionKinds(handlers);
    registerOverTimeKinds(handlers);
    registerSpecialKinds(handlers);
  }
  // The gathered lines that start with text.
  std::vector<std::string> linesFrom(const std::string& text) const {
    std::vector<std::string> out;
    for (const std::string& l : lines())
      if (l.rfind(text, 0) == 0) out.push_back(l);
    return out;
  }
};

// Map 1001 as shipped.
inline std::shared_ptr<CombatMap> testMap() {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/config/combatmap/1001");
  std::stringstream text;
  text << in.rdbuf();
  return std::make_shared<CombatMap>(1001, app::Serialize::unserialize(text.str()));
}

}  // namespace combat::fakes
