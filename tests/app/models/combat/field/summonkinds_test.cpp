// Summoned stacks: limits, the one draw, the tile searches and the
// attribute overrides; revival of dying stacks.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/models/combat/field/kinds_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace combat::fieldtest {
namespace {

// Gives 3 soldiers at any level. The trailing comma lets the other parameters be appended
// directly.
constexpr const char* kCount = "countFunc = \"function(level) return 3 end\", ";

// Template 201 is the creature the tests summon. Its hp of 130 and attack of 5 are the base values
// that the override test works from.
struct Summons : Fighting {
  explicit Summons(std::vector<StackSpec> atk = {{10, 1, 1}}, std::vector<StackSpec> def = {{10, 1, 1}})
      : Fighting(atk, def) {
    templates->soldiers[201] = parse("{tmplid = 201, type = 1, baseRange = 1}");
    templates->attrs[201] = parse("{hp = 130, attack = 5, speed = 2}");
  }
  // Registers the effect without applying it, so a test can still choose the holder and the
  // source.
  void summon(double id, const std::string& params) { effect(id, 30, std::string(kCount) + params); }
  std::size_t teamSize(bool isDefend) { return field.GetTeam(isDefend)->m_tSoldiers.size(); }
  // Fills every open neighbour of tile with defending stacks of their own.
  void surround(const HexTile& tile, std::size_t firstSpare) {
    // Each tile filled uses up the next stack, so the caller must have enough of them from
    // firstSpare on. Tiles with no positive cost or with a stack on them are skipped and use none.
    std::size_t spare = firstSpare;
    for (HexTile* n : field.m_tMap->neighbors(tile))
      if (CombatMap::cost(*n, false) > 0 && !n->m_tSoldier) {
        ASSERT_TRUE(n->SetSoldier(&stack(true, spare++)));
      }
  }
};

// The draw count shows how far a use got. A missing list or a hero as owner stops it before the
// draw, while an undefined placement is noticed only after a template was drawn, so that row fails
// with one draw.
TEST(SummonKinds, FailuresAndTheirDraws) {
  struct Case {
    const char* name;
    const char* params;
    bool heroOwner;
    bool succeeds;
    int draws;
    const char* info;   // a console line written, or ""
    const char* error;  // an error line written, or ""
  };
  const Case cases[] = {
      {"one entry still draws", "templatelist = {201}, initPos = 3", false, true, 1, "", ""},
      {"own template", "templatelist = {0}, initPos = 3", false, true, 1, "", ""},
      {"empty list", "templatelist = {}, initPos = 3", false, false, 0, "", ""},
      {"no list", "initPos = 3", false, false, 0, "", ""},
      {"next to a hero", "templatelist = {201}, initPos = 3", true, false, 0, "", ""},
      {"beyond a hero", "templatelist = {201}, initPos = 2", true, false, 0, "", ""},
      {"undefined placement", "templatelist = {201}, initPos = 9", false, false, 1, "undefined initPos:9", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::clearLog();
    Summons f;
    f.summon(90, c.params);
    // The cast gives both branches one type. The source stays an attacking stack even when a hero
    // holds the effect, so the rows differ in the owner alone.
    BuffOwner& owner = c.heroOwner ? static_cast<BuffOwner&>(*f.field.GetTeamHero(false)) : f.stack(false, 0);
    const int before = f.draws();
    EXPECT_EQ(f.apply(owner, &f.stack(false, 0), 90), c.succeeds);
    EXPECT_EQ(f.draws() - before, c.draws);
    // A success adds exactly one stack to the single one the attacker began with; a failure must
    // leave none behind.
    EXPECT_EQ(f.teamSize(false), c.succeeds ? 2u : 1u);
    if (*c.info) {
      EXPECT_TRUE(testsupport::loggedInfo(c.info));
    }
  }
  // A count of 0 or less, or a formula giving none.
  for (const char* count : {"0", "nil"}) {
    // Uses effect directly because summon would put in the formula that gives 3.
    Summons f;
    f.effect(
        91, 30,
        std::string("countFunc = \"function(level) return ") + count + " end\", templatelist = {201}, initPos = 3");
    EXPECT_FALSE(f.apply(f.stack(false, 0), &f.stack(false, 0), 91));
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"summon count <= 0, effect template id:91"});
  }
}

TEST(SummonKinds, NextToTheOwnerOnlyTheSixNeighbours) {
  // Seven defenders: the first keeps its place and the other six are enough for the six
  // neighbours.
  Summons f({{10, 1, 1}}, {{1}, {1}, {1}, {1}, {1}, {1}, {1}});
  CombatSoldier& owner = f.stack(false, 0);
  f.surround(*owner.tile, 1);
  f.summon(92, "templatelist = {201}, initPos = 3");
  EXPECT_FALSE(f.apply(owner, &owner, 92));
  EXPECT_TRUE(testsupport::loggedInfo("can't find empty tile for summon"));
  EXPECT_EQ(f.teamSize(false), 1u);

  // A neighbour held by a stack waiting to revive counts as free, yet takes
  // no second stack: no summon, the field's line, nobody off its tile.
  CombatSoldier& reviving = f.stack(true, 1);
  HexTile* held = reviving.tile;
  reviving.count = 0;
  f.summon(93, "templatelist = {201}, initPos = 3");
  EXPECT_FALSE(f.apply(owner, &owner, 93));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"create summon creature on occupied tile"});
  EXPECT_EQ(f.teamSize(false), 1u);
  EXPECT_EQ(held->m_tSoldier, &reviving);
}

TEST(SummonKinds, BeyondTheFarthestEnemy) {
  Summons f({{10, 1, 1}}, {{10, 1, 1}, {10, 2, 17}});
  CombatSoldier& owner = f.stack(false, 0);
  f.summon(94, "templatelist = {201}, initPos = 2");
  ASSERT_TRUE(f.apply(owner, &owner, 94));
  CombatSoldier& summoned = f.stack(false, 1);
  // Finds the defender farthest from the owner independently of the summon. On a tie the first one
  // stays, as only a greater distance replaces it.
  const HexTile* far = f.stack(true, 0).tile;
  for (std::size_t i = 1; i < 2; ++i)
    if (HexLib::hex_distance(owner.tile->m_tCoord, f.stack(true, i).tile->m_tCoord) >
        HexLib::hex_distance(owner.tile->m_tCoord, far->m_tCoord))
      far = f.stack(true, i).tile;
  // Distance 1 means the newcomer stands right beside that farthest enemy.
  EXPECT_EQ(HexLib::hex_distance(summoned.tile->m_tCoord, far->m_tCoord), 1);
  EXPECT_TRUE(summoned.isSummon);
  EXPECT_EQ(summoned.summoneffectId, 94);
  EXPECT_EQ(summoned.count, 3);
  // The initial count equals the count, so a summoned stack starts at full strength and not as a
  // wounded one.
  EXPECT_EQ(summoned.initCount, 3);
  EXPECT_FALSE(summoned.isDefend());
}

TEST(SummonKinds, DeploySlotsAllTaken) {
  std::vector<StackSpec> atk;
  // One attacker for each of the 17 deploy slots, so the search finds none free.
  for (int slot = 1; slot <= 17; ++slot) atk.push_back({1, static_cast<double>(slot), static_cast<double>(slot)});
  Summons f(atk);
  f.summon(95, "templatelist = {201}, initPos = 1");
  // Setting up the armies may log the same line, so the count from before the use is kept.
  // Position 1 is index 0 of the table.
  const int before = f.count("check pos:1, coord(" + std::to_string(MAP_INIT_POS[0].col) + ", " +
                             std::to_string(MAP_INIT_POS[0].row) + ")");
  const auto lines = f.lines().size();
  EXPECT_FALSE(f.apply(f.stack(false, 0), &f.stack(false, 0), 95));
  int checks = 0;
  // Looks only at lines added by this use. There must be 17 checks, each slot tried before giving
  // up.
  for (std::size_t i = lines; i < f.lines().size(); ++i)
    checks += withoutLocation(f.lines()[i]).rfind("check pos:", 0) == 0;
  EXPECT_EQ(checks, 17);
  EXPECT_EQ(f.count("check pos:1, coord(" + std::to_string(MAP_INIT_POS[0].col) + ", " +
                    std::to_string(MAP_INIT_POS[0].row) + ")"),
            before + 1);
  EXPECT_EQ(f.teamSize(false), 17u);
}

TEST(SummonKinds, FiveLivingSummonsAndSummonGroups) {
  Summons f;
  CombatSoldier& owner = f.stack(false, 0);
  // Every summon has its own effect id, so the limit of five holds across effects and not per
  // effect. The sixth, i = 5, fails, leaving the owner and five summons.
  for (int i = 0; i < 6; ++i) {
    f.summon(100 + i, "templatelist = {201}, initPos = 1");
    EXPECT_EQ(f.apply(owner, &owner, 100 + i), i < 5) << i;
  }
  EXPECT_EQ(f.teamSize(false), 6u);
  // With one of the five dead, a sixth may come.
  f.stack(false, 1).count = 0;
  f.summon(106, "templatelist = {201}, initPos = 1");
  EXPECT_TRUE(f.apply(owner, &owner, 106));

  // sumTimes: the groups of this effect that may live at once.
  Summons g;
  g.summon(110, "templatelist = {201}, initPos = 1, sumTimes = 1");
  EXPECT_TRUE(g.apply(g.stack(false, 0), &g.stack(false, 0), 110));
  // The effect is taken off while its stack lives on, so the refusal comes from sumTimes and not
  // from the effect still being held.
  g.stack(false, 0).RemoveBuff(110);
  EXPECT_FALSE(g.apply(g.stack(false, 0), &g.stack(false, 0), 110));
  EXPECT_EQ(g.teamSize(false), 2u);
}

TEST(SummonKinds, AttributeOverridesReplaceAndFloor) {
  Summons f;
  f.summon(120,
           "templatelist = {201}, initPos = 3, addattrlist = {"
           " { attrtype = \"hp\", operate = \"percent\", value = \"function(level, source, owner) return 500 end\" },"
           " { attrtype = \"attack\", operate = \"absolute\", value = \"function(level) return 7.5 end\" } }");
  // The source's side summons, whoever holds the effect.
  ASSERT_TRUE(f.apply(f.stack(true, 0), &f.stack(false, 0), 120));
  CombatSoldier& summoned = f.stack(false, 1);
  // The percent is in ten-thousandths: 500 is 5 %, and 6.5 is floored to 6.
  EXPECT_EQ(summoned.GetAttribute("hp"), 6);  // floor(130 x 5 %)
  EXPECT_EQ(summoned.hp, 6);
  // The absolute value replaces the base of 5 instead of adding to it, and 7.5 is floored as well.
  EXPECT_EQ(summoned.GetAttribute("attack"), 7);
}

TEST(ReviveKind, DyingStacksComeBackUnlessDecayed) {
  struct Case {
    const char* name;
    bool decay;
    int status;
    double count;
  };
  const Case cases[] = {
      {"revives", false, UNIT_STATUS_WAIT, 66},
      {"decayed dies", true, UNIT_STATUS_DEAD, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Summons f({{100, 1, 1}}, {{10, 1, 1}});
    f.field.m_moveTargets.clear();  // no move kinds: the revived stack waits where it stands
    // The formula gives a number of soldiers: 100 x 0.66 = 66.
    f.effect(130, 36, "value = \"function(level, count, initcount) return initcount*0.66 end\"");
    // The trigger runs effect 130 when the stack starts dying; its probability of 10000 makes that
    // certain.
    f.templates->trigger(131,
                         "{ tmplid = 131, timing = 22, type = 0, effectlist = {130}, maxtimes = 1,"
                         " trigprobfunc = \"function(level) return 10000 end\" }");
    CombatSoldier& stack = f.stack(false, 0);
    ASSERT_NE(stack.CreateBuffTrigger(&stack, 131, 1), nullptr);
    // Must be set before the blow, since the effect already decides at the start of dying whether
    // anything is revived.
    if (c.decay) stack.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::DECAY, 1);
    stack.Damage(-1e9);
    f.step();
    EXPECT_EQ(stack.m_eCurStatus, UNIT_STATUS_DYING);
    // Revive holds hit points, not soldiers: 66 soldiers at 100 each are 6600. With decay it stays
    // 0.
    EXPECT_EQ(stack.revive, c.decay ? 0 : 6600);
    // Long enough for the dying phase to end; the stack then either waits with its 66 soldiers or
    // is dead.
    f.steps(61);
    EXPECT_EQ(stack.m_eCurStatus, c.status);
    EXPECT_EQ(stack.count, c.count);
  }
  // A stack that is not dying gets nothing.
  Summons f;
  f.effect(132, 36, "value = \"function(level, count, initcount) return 5 end\"");
  EXPECT_FALSE(f.apply(f.stack(false, 0), &f.stack(false, 0), 132));
  EXPECT_EQ(f.stack(false, 0).revive, 0);
}

}  // namespace
}  // namespace combat::fieldtest
