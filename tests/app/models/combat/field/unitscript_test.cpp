// What formulas read of a battle unit: the surround count the hero magic
// records call on their soldier argument.
#include <gtest/gtest.h>

#include "app/models/combat/field/unitscript.hpp"
#include "tests/app/models/combat/field/records_fixture.hpp"

namespace combat::fieldtest {
namespace {

core::Value formula(ShippedRound& r, double id, const std::string& body) {
  r.records->effect(id, "{ tmplid = " + core::formatNumber(id) + ", type = 8, params = { value = \"" + body + "\" } }");
  return records::field(records::field(r.records->GetEffectTmpl(id), "params"), "value");
}

TEST(UnitScriptSurround, FormulasCountTheStacksAroundTheirSoldier) {
  ShippedRound r;
  r.armies({teamInfo({{.initpos = 1}, {.sort = 2, .initpos = 3}})}, {teamInfo({{}})});
  r.field.PrepareCombat();
  const core::Value soldier = r.stack(false, 0).AsScriptValue();
  const struct {
    const char* args;
    double count;
  } cases[] = {{"2, 1", 0},
               {"2, 20", 0},
               {"1, 1", 1},
               {"3, 20", 2},
               {"1, 0", 0},
               {"1, 1000000000000", 2},
               {"1000000000000, 20", 0}};
  double id = 70;
  for (const auto& c : cases) {
    const core::Value f =
        formula(r, ++id, std::string("function(level, u) return u:GetSurroundSoldierAmount(") + c.args + ") end");
    ASSERT_TRUE(f.isCallable()) << c.args;
    EXPECT_EQ(f.asCallable().invoke(1, soldier), core::Value(c.count)) << c.args;
  }
  // A hero stands on no tile.
  const core::Value hero = r.field.GetTeam(false)->m_tHero->AsScriptValue();
  EXPECT_EQ(
      formula(r, 90, "function(level, u) return u:GetSurroundSoldierAmount(3, 20) end").asCallable().invoke(1, hero),
      core::Value(0));
}

// Summon counts read the damage a stack has dealt: nothing before its
// first hit.
TEST(UnitScriptSurround, DamageDealtIsNothingUntilTheStackHasDealtSome) {
  ShippedRound r;
  r.armies({teamInfo({{}})}, {teamInfo({{}})});
  r.field.PrepareCombat();
  CombatSoldier& stack = r.stack(false, 0);
  const core::Value f = formula(r, 70, "function(level, u) return u.damageDealt end");
  EXPECT_TRUE(f.asCallable().invoke(1, stack.AsScriptValue()).isNil());
  stack.damageDealt = 1215;
  EXPECT_EQ(f.asCallable().invoke(1, stack.AsScriptValue()), core::Value(1215));
  EXPECT_TRUE(f.asCallable().invoke(1, r.field.GetTeam(false)->m_tHero->AsScriptValue()).isNil());
}

// The shipped magic asks for team bits 2, which count nothing: its value is
// 0 at every level, with no script error (kept as the server reads it).
TEST(UnitScriptSurround, TheShippedSurroundMagicGivesZero) {
  ShippedRound r;
  r.armies({teamInfo({{.initpos = 1}, {.sort = 2, .initpos = 2}, {.sort = 3, .initpos = 3}})}, {teamInfo({{}})});
  r.field.PrepareCombat();
  const core::Value soldier = r.stack(false, 1).AsScriptValue();
  for (double id : {629024, 639024, 649024, 659024}) {
    const core::Value f = records::field(records::field(r.records->GetEffectTmpl(id), "params"), "value");
    ASSERT_TRUE(f.isCallable()) << id;
    for (double level = 1; level <= 5; ++level) EXPECT_EQ(f.asCallable().invoke(level, soldier), core::Value(0)) << id;
  }
}

}  // namespace
}  // namespace combat::fieldtest
