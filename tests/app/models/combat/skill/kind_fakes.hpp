#pragma once
// A stack for effect-kind tests: a fake unit that notes the hit points it
// is given, the texts floated over it and the copies it summons; a field
// whose table holds the kinds 0 to 24.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "app/models/combat/buff/effectkinds.hpp"
#include "app/models/combat/buff/stackunit.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/skill/skill.hpp"
#include "core/table.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"
#include "tests/app/models/combat/skill/skill_fakes.hpp"

namespace combat::fakes {

class KindStack : public FakeUnit, public StackUnit, public MapSoldier {
 public:
  KindStack(FakeField& f, double unitId, bool defending = false) : FakeUnit(f, CombatEnum::SOLDIER, unitId, defending) {
    count = initCount = 10;
    attributes = {{"hp", 100}, {"attack", 10}, {"defence", 10}, {"dmgMin", 10}, {"dmgMax", 10}, {"accuracy", 10000}};
    tmpl = core::Value(
        core::Table::map({{core::Value("tmplid"), core::Value(101)}, {core::Value("type"), core::Value(1)}}));
  }

  void Damage(double amount, bool critical, bool) override {
    damages.push_back(amount);
    criticals.push_back(critical);
  }
  bool CanBeKill(double amount) const override { return count * attributes.at("hp") + hp <= amount; }
  bool Alive() const override { return count > 0; }
  bool Revivable() const override { return Alive() || (deadTile && !deadTile->m_tSoldier); }
  double FrontHp() const override { return hp; }
  void SetFrontHp(double v) override { hp = v; }
  std::optional<double> FinalAttribute(std::string_view name) const override {
    const auto it = finals.find(std::string(name));
    if (it == finals.end()) return std::nullopt;
    return it->second;
  }
  core::Value TemplateRecord() const override { return tmpl; }
  double UnitLevel() const override { return level; }
  double UnitStar() const override { return 1; }
  HexTile* StackTile() const override { return tile; }
  HexTile* DeathTile() const override { return deadTile; }
  CombatSkill* FirstNormalSkill() const override { return normal.get(); }
  void FloatText(const std::string& text) override { floats.push_back(text); }
  void SummonCopy(double n, bool side, HexTile* at) override { summons.push_back({n, side, at}); }
  void SetDamageTaken(double v) override { taken = v; }
  void SetDamageDealt(double v) override { dealt = v; }

  // MapSoldier.
  bool isDefend() const override { return BuffOwner::isDefend; }
  bool isFly() const override { return false; }
  int baseRange() const override { return 1; }
  bool IsDead() const override { return count <= 0; }
  bool IsConfused() const override { return false; }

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

  struct Summon {
    double count;
    bool isDefend;
    HexTile* tile;
  };
  double hp = 100, level = 1;
  std::optional<double> taken, dealt;
  core::Value tmpl;
  std::map<std::string, double> finals;
  HexTile* deadTile = nullptr;
  std::shared_ptr<CombatSkill> normal;
  std::vector<double> damages;
  std::vector<bool> criticals;
  std::vector<std::string> floats;
  std::vector<Summon> summons;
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
