// A hero's magic damage and heal on a stack, attribute changes while an
// effect lasts, trigger placing and jumps.
#include <gtest/gtest.h>

#include "app/models/combat/magicnumber.hpp"
#include "tests/app/models/combat/skill/kind_fakes.hpp"

namespace combat::fakes {
namespace {

using Key = CombatEnum::SP_CONDITION;

// Gives each side a hero and a stack, with magic 100 against 50, so that a result shows which
// hero's attribute was read.
struct Magic : ::testing::Test {
  KindField f;
  FakeUnit atkHero{f, CombatEnum::HERO, 0};
  FakeUnit defHero{f, CombatEnum::HERO, 0, true};
  KindStack a{f, 1};
  KindStack d{f, -1, true};
  Magic() {
    f.atkHero = &atkHero;
    f.defHero = &defHero;
    f.atkSoldiers = {&a};
    f.defSoldiers = {&d};
    atkHero.attributes = {{"magic", 100}};
    defHero.attributes = {{"magic", 50}};
    // magic over the comparison hero's magic, times 100.
    f.effect(1,
             "{ tmplid = 1, type = 16, params = { type = 1, attrtype = \"magic\","
             " value = \"function(level, magic, num, soldier, cmp) return magic / cmp * 100 end\" } }");
  }
};

// The divisor is 100 in both casts: 100 / 100 * 100 = 100 for the attacking hero and 50 / 100 *
// 100 = 50 for the defending one. Dividing by the opposing hero's magic would make the first hit
// 200.
TEST_F(Magic, TheComparisonIsTheAttackingTeamsHeroWhicheverSideCasts) {
  d.CreateBuff(&atkHero, 1, 1);
  EXPECT_EQ(d.damages, std::vector<double>{-100});
  a.CreateBuff(&defHero, 1, 1);
  EXPECT_EQ(a.damages, std::vector<double>{-50});
  EXPECT_EQ(f.linesFrom("magic"), (std::vector<std::string>{"magic damage", "magic:100", "magic damage", "magic:50"}));
  EXPECT_EQ(f.draws(), 0);  // no critical chance
}

TEST_F(Magic, CriticalWithoutAnEntryAndRegenerationAfterTheHit) {
  d.attributes["criticalrisist"] = -10000;
  d.attributes["regen"] = 2000;
  d.CreateBuff(&atkHero, 1, 1);
  // The negative resistance alone makes the critical hit certain. Without an entry on the caster
  // the multiplier is 1.5, so 100 becomes 150, and regen then gives back 2000 in 10000 of that,
  // 30, as a separate positive amount.
  EXPECT_EQ(d.damages, (std::vector<double>{-150, 30}));
  EXPECT_EQ(d.criticals.front(), true);
  EXPECT_EQ(f.draws(), 1);
}

TEST_F(Magic, RaceBonusCountsTemplatesOnceInTheSecondList) {
  KindStack twin{f, -2, true};
  d.race = twin.race = 1;
  f.defSoldiers = {&d, &twin};
  // Each share of 1000 in 10000 adds 10 to the base of 100. A limit of 0 means no cap and leaves
  // two shares, 120, although two stacks match; a limit of 1 cuts this to one share, 110.
  for (const auto& [most, want] : std::vector<std::pair<int, double>>{{0, -120}, {1, -110}}) {
    d.damages.clear();
    // Each limit gets its own effect id, so the second pass does not stack on the buff left by the
    // first.
    const double id = 10 + most;
    f.effect(id, "{ tmplid = " + core::formatNumber(id) +
                     ", type = 16, params = { type = 1, attrtype = \"magic\", racelist = {1}, typelist = {1},"
                     " extraracefactor = 1000, valuestackmax = " +
                     std::to_string(most) + ", value = \"function(level) return 100 end\" } }");
    d.CreateBuff(&atkHero, id, 1);
    EXPECT_EQ(d.damages, std::vector<double>{want}) << most;
  }
}

TEST_F(Magic, HealsAreRefusedUnderNoHealAndRaisedOnlyByTheirType) {
  f.effect(20,
           "{ tmplid = 20, type = 17, params = { type = 8, value = \"function(level, magic) return magic end\" } }");
  f.effect(21,
           "{ tmplid = 21, type = 8, params = { optype = \"healadd\", role = 1, dmgtype = 8,"
           " value = \"function(level) return 5000 end\", lifebase = -1 } }");
  f.effect(22,
           "{ tmplid = 22, type = 8, params = { optype = \"healadd\", role = 1, dmgtype = 1,"
           " value = \"function(level) return 5000 end\", lifebase = -1 } }");
  // Both raises sit on the casting hero, not on the healed stack. Only effect 21 has the heal's
  // dmgtype of 8, so 100 grows by half to 150; if effect 22 counted too, the heal would be larger.
  atkHero.CreateBuff(&atkHero, 21, 1);
  atkHero.CreateBuff(&atkHero, 22, 1);
  a.CreateBuff(&atkHero, 20, 1);
  EXPECT_EQ(a.damages, std::vector<double>{150});
  EXPECT_EQ(f.count("final heal:150"), 1);
  a.m_tSPCondition.refs["NO_HEAL"] = 1;
  // Ends the first heal's buff so that the next creation is a new entry and not a stacking step.
  a.GetBuff(20)->OnBuffEnd();
  a.CreateBuff(&atkHero, 20, 1);
  // Still one amount: the refused heal is not even recorded as a zero.
  EXPECT_EQ(a.damages.size(), 1u);
}

// Damage and heal formulas take the battle's magic number of the hero's
// level as their third argument.
TEST_F(Magic, DamageAndHealReadTheBattlesMagicNumber) {
  f.effect(23,
           "{ tmplid = 23, type = 16, params = { type = 1, attrtype = \"magic\","
           " value = \"function(level, magic, num) return num + 7 end\" } }");
  f.effect(
      24,
      "{ tmplid = 24, type = 17, params = { type = 8, value = \"function(level, magic, num) return num + 9 end\" } }");
  d.CreateBuff(&atkHero, 23, 1);
  d.CreateBuff(&atkHero, 24, 1);
  // Looked up for level 0 instead of written out, so the test holds whatever the number is. The
  // different additions, 7 and 9, show which formula gave which result.
  const double num = MagicNumber::GetNum(0);
  EXPECT_EQ(d.damages, (std::vector<double>{-(num + 7), num + 9}));
}

TEST_F(Magic, ShareChangesReadTheEntryAttributesAndGiveBackTheirAmount) {
  // The entry value differs from the current one on purpose. A share of 2000 in 10000 is taken of
  // the entry's 100, so 130 becomes 150; taken of 130 it would give 156. Ending the buff removes
  // the same 20.
  a.finals = {{"attack", 100}, {"hp", 100}};
  a.attributes["attack"] = 130;
  f.effect(30,
           "{ tmplid = 30, type = 1, params = { attrtype = \"attack\", operate = \"percent\","
           " value = \"function(level) return 2000 end\", lifebase = -1 } }");
  a.CreateBuff(&a, 30, 1);
  EXPECT_EQ(a.attributes["attack"], 150);
  a.GetBuff(30)->OnBuffEnd();
  EXPECT_EQ(a.attributes["attack"], 130);
  // A health change sets the front soldier to the new maximum.
  f.effect(31,
           "{ tmplid = 31, type = 1, params = { attrtype = \"hp\", operate = \"percent\","
           " value = \"function(level) return -5000 end\", lifebase = -1 } }");
  // Neither the old maximum of 100 nor the new one of 50, so the check below can tell a reset to
  // the maximum from health left alone at 80 or halved to 40.
  a.hp = 80;
  a.CreateBuff(&a, 31, 1);
  EXPECT_EQ(a.attributes["hp"], 50);
  EXPECT_EQ(a.hp, 50);
}

TEST_F(Magic, AbsoluteStackAddsTheDifferenceAndListsAddUp) {
  a.attributes["dmgMin"] = 0;
  f.effect(32,
           "{ tmplid = 32, type = 1, params = { attrtype = \"dmgMin\", operate = \"absolute\", stack = 1,"
           " value = \"function(level) return level * 10 + 10 end\", lifebase = -1 } }");
  a.CreateBuff(&a, 32, 1);
  // Level 1 is worth 1 * 10 + 10 = 20. This second creation raises the buff to level 2, worth 30,
  // and adds only the 10 between them; adding the full value again would give 50.
  a.CreateBuff(&a, 32, 1);
  EXPECT_EQ(a.attributes["dmgMin"], 30);
  a.finals = {{"dmgMax", 10}};
  a.attributes["dmgMax"] = 10;
  // Both shares are taken of the entry value 10 and then summed: 10 + 10 + 5 = 25. If the second
  // share were taken of the result of the first, the outcome would be 30.
  f.effect(33,
           "{ tmplid = 33, type = 1, params = { addattrtype = 1, lifebase = -1, addattrlist = {"
           " { attrtype = \"dmgMax\", operate = \"percent\", value = \"function(level) return 10000 end\" },"
           " { attrtype = \"dmgMax\", operate = \"percent\", value = \"function(level) return 5000 end\" } } } }");
  a.CreateBuff(&a, 33, 1);
  EXPECT_EQ(a.attributes["dmgMax"], 25);
}

TEST_F(Magic, AFilterWithATargetNumberDrawsOnEveryCallKind) {
  KindStack b{f, 2}, c{f, 3};
  f.atkSoldiers = {&a, &b, &c};
  f.trigger(40, "{ tmplid = 40, timing = 5, type = 0, params = {}, maxtimes = -1, effectlist = {} }");
  f.effect(41,
           "{ tmplid = 41, type = 2, params = { type = 2, team = 1, unittype = 1, targetnum = 1,"
           " triggerid = 40, control = 1, stack = 1, lifebase = -1 } }");
  // Counts over all three stacks, because the draw decides which of them gets the trigger.
  const auto held = [&] {
    int n = 0;
    for (KindStack* s : {&a, &b, &c}) n += static_cast<int>(s->m_tTriggers[5].size());
    return n;
  };
  a.CreateBuff(&a, 41, 1);
  EXPECT_EQ(f.draws(), 1);
  EXPECT_EQ(held(), 1);
  a.CreateBuff(&a, 41, 1);  // the stacking step replaces the placed trigger
  EXPECT_EQ(f.draws(), 2);
  EXPECT_EQ(held(), 1);
  // Ending the effect draws once more although it only removes a trigger. Leaving out that draw
  // would shift every later random result of the battle.
  a.GetBuff(41)->OnBuffEnd();
  EXPECT_EQ(f.draws(), 3);
  EXPECT_EQ(held(), 0);
}

TEST_F(Magic, TriggerTargetsOfEachKind) {
  KindStack dead{f, 2};
  // With no soldiers left the stack counts as dead, yet a filter that does not ask about revival
  // still lists it.
  dead.count = 0;
  f.atkSoldiers = {&a, &dead};
  f.trigger(42, "{ tmplid = 42, timing = 5, type = 0, params = {}, maxtimes = -1, effectlist = {} }");
  // Creates a type 2 effect with the given parameters on owner and returns the ids of the stacks
  // that now hold a trigger of timing 5. The ids come in the order of the list all, not in the
  // order of placing.
  const auto placedOn = [&](const std::string& params, KindStack& owner) {
    // Static, so the id keeps rising over the calls and each case creates a new effect instead of
    // stacking on an earlier one.
    static int id = 60;
    ++id;
    f.effect(id, "{ tmplid = " + std::to_string(id) + ", type = 2, params = { triggerid = 42, " + params + " } }");
    std::vector<double> ids;
    std::vector<KindStack*> all{&a, &d, &dead};
    // Removes what the previous case placed, so that only this case's stacks are reported.
    for (KindStack* s : all) s->m_tTriggers.clear();
    owner.CreateBuff(&owner, id, 1);
    for (KindStack* s : all)
      if (!s->m_tTriggers[5].empty()) ids.push_back(s->id);
    return ids;
  };
  EXPECT_EQ(placedOn("type = 0", d), std::vector<double>{-1});
  // No enemy outside a damage computation.
  EXPECT_EQ(placedOn("type = 1", d), std::vector<double>{});
  // Type 1 goes to the owner's current enemy, which a hit sets for its duration. It is set by hand
  // here and cleared again before the filter cases.
  d.enemy = &a;
  EXPECT_EQ(placedOn("type = 1", d), std::vector<double>{1});
  d.enemy = nullptr;
  EXPECT_EQ(placedOn("type = 2, unittype = 1", a), (std::vector<double>{1, -1, 2}));  // listed as a, d, dead
  // The team is seen from the effect's owner: for a, on the attacking side, team 2 leaves only d.
  EXPECT_EQ(placedOn("type = 2, unittype = 1, team = 2", a), std::vector<double>{-1});
  // revivable 0 still asks for revivable stacks: the dead one has no tile.
  EXPECT_EQ(placedOn("type = 2, unittype = 1, revivable = 0", a), (std::vector<double>{1, -1}));
  EXPECT_EQ(placedOn("type = 3", a), std::vector<double>{});
}

TEST_F(Magic, JumpPassesTheTriggerToLivingTeammatesInRange) {
  const auto map = testMap();
  KindStack near1{f, 2}, near2{f, 3}, far{f, 4}, fallen{f, 5};
  // Stands next to a like the two near stacks, so only its lack of soldiers can rule it out.
  fallen.count = 0;
  f.atkSoldiers = {&a, &near1, &near2, &far, &fallen};
  a.tile = map->tileAt(5, 5);
  near1.tile = map->tileAt(6, 5);
  near2.tile = map->tileAt(4, 5);
  fallen.tile = map->tileAt(5, 6);
  // Four tiles away, beyond the distance of 1.
  far.tile = map->tileAt(9, 5);
  f.trigger(50, "{ tmplid = 50, timing = 5, type = 0, params = {}, maxtimes = -1, effectlist = {} }");
  f.effect(51, "{ tmplid = 51, type = 7, params = { distance = 1, number = 5, triggerid = 50 } }");
  a.CreateBuff(&a, 51, 1);
  // One draw for each stack that qualifies. The number allows five, but only near1 and near2 are
  // left, so the jump stops after two.
  EXPECT_EQ(f.draws(), 2);
  EXPECT_EQ(near1.m_tTriggers[5].size() + near2.m_tTriggers[5].size(), 2u);
  EXPECT_TRUE(far.m_tTriggers[5].empty());
  EXPECT_TRUE(fallen.m_tTriggers[5].empty());
  // Without a tile there is nobody to pass it to.
  FakeUnit hero{f, CombatEnum::HERO, 0};
  hero.CreateBuff(&hero, 51, 1);
  EXPECT_EQ(f.draws(), 2);
}

}  // namespace
}  // namespace combat::fakes
