// Teams on the field: creation, placement on the deploy slots, signed ids,
// moving stacks between slots, and the armies' queues.
#include <gtest/gtest.h>

#include "core/error.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace combat::fieldtest {
namespace {

// The slots come in the order of m_tSoldiers, which is the stacks' sort order, so an expected list
// names the slot of each stack and not the slots in rising order.
std::vector<int> slotsOf(CombatTeam& team) {
  std::vector<int> out;
  for (const auto& s : team.m_tSoldiers) out.push_back(s->initPos);
  return out;
}

TEST(TeamCreate, RefusesARecordWithoutAHero) {
  const core::Value info = teamInfo({{}});
  // A Value refers to its table, so set changes the record even through a const handle. The other
  // tests shape their records the same way before armies() reads them.
  info.asTable().set("heroInfo", core::Value());
  EXPECT_THROW(CombatTeam::create(info, nullptr), core::ScriptError);
}

// In the first case the first stack gets 4, the second finds 4 taken and falls to 1, and the third
// asks for slot 0, which does not exist, and gets 2 because 1 has just gone. A request that can be
// met is kept even when it is not the lowest, as {2, 1} shows.
TEST(TeamPlacement, TakenAndMissingSlotsFallToTheLowestUsable) {
  const struct {
    std::vector<double> asked;
    std::vector<int> placed;
  } cases[] = {
      {{4, 4, 0}, {4, 1, 2}},
      {{19, 7}, {19, 1}},  // 19 stands on slot 7's tile, so 7 is taken
      {{2, 1}, {2, 1}},
  };
  for (const auto& c : cases) {
    Battle b;
    std::vector<StackSpec> stacks;
    // Rising sort values keep the stacks in the order they were asked for, so placed[i] is the
    // answer to asked[i].
    for (std::size_t i = 0; i < c.asked.size(); ++i) stacks.push_back({.sort = double(i + 1), .initpos = c.asked[i]});
    b.armies({teamInfo(stacks)}, {teamInfo({{}})});
    b.field.PrepareCombat();
    EXPECT_EQ(slotsOf(*b.field.m_tAtkTeam), c.placed) << c.asked[0];
  }
  // A stack alone on 19 stands on the tile of slot 7. Two different slot numbers can thus mean one
  // tile, and occupancy has to be judged by tile, not by number.
  Battle b;
  b.armies({teamInfo({{.initpos = 19}})}, {teamInfo({{}})});
  b.field.PrepareCombat();
  EXPECT_EQ(b.stack(false, 0).tile, b.field.m_tMap->tileAt(b.field.m_tMap->GetStartPosCoord(false, 7)));
}

TEST(TeamPlacement, AFlyerStandsWhereAWalkerMayNot) {
  const core::Value record = readSource("config/combatmap/1001");
  // A negative cost closes the hex to walkers while flycost leaves it open to flyers. The hex is
  // the attacker's slot 1, so the walker is pushed on to slot 2.
  record.asTable().set("obstacles", parse("{{hex = {q = -2, r = 4, s = -2}, cost = -1, flycost = 10}}"));
  for (const bool fly : {false, true}) {
    Battle b;
    // Each battle gets its own copy of the record, so nothing one map does to it can reach the
    // next round of the loop.
    b.field.SetMap(std::make_shared<CombatMap>(1001, records::copy(record)));
    const std::string tmpl = std::string("{tmplid = 101, type = 3, isfly = ") + (fly ? "true" : "false") + "}";
    b.armies({teamInfo({{.initpos = 1, .tmpl = tmpl}})}, {teamInfo({{}})});
    b.field.PrepareCombat();
    EXPECT_EQ(b.stack(false, 0).initPos, fly ? 1 : 2) << fly;
  }
}

// Ids count up in sort order and the weapons carry on after the stacks: 1, 2 and 3 for the stacks,
// 4 for the weapon. Placing a defending stack turns its id negative; the empty stack keeps a plain
// 2, and the weapon's id stays positive.
TEST(TeamPlacement, SortsStacksAndSignsTheDefendersIds) {
  Battle b;
  const core::Value def = teamInfo({{.sort = 3}, {.sort = 1}, {.count = 0, .sort = 2}});
  def.asTable().set("weapons", list({parse("{level = 1, pos = 1, skills = {}}")}));
  b.armies({teamInfo({{}})}, {def});
  b.field.PrepareCombat();
  CombatTeam& team = *b.field.m_tDefTeam;
  EXPECT_EQ(team.m_tSoldiers[0]->id, -1);
  EXPECT_EQ(team.m_tSoldiers[1]->id, 2);  // no soldiers: not placed, not signed
  EXPECT_EQ(team.m_tSoldiers[1]->m_eCurStatus, UNIT_STATUS_DEAD);
  EXPECT_EQ(team.m_tSoldiers[1]->tile, nullptr);
  EXPECT_EQ(team.m_tSoldiers[2]->id, -3);
  // The team's own record is in sort order too, so an index into its soldiers list and one into
  // m_tSoldiers mean the same stack.
  EXPECT_EQ(records::number(records::listOf(records::field(team.info, "soldiers"))[0], "sort"), 1);
  ASSERT_EQ(team.m_tWeapons.size(), 1u);
  EXPECT_EQ(team.m_tWeapons[0]->id, 4);
  EXPECT_EQ(team.GetSoldierByID(-3), team.m_tSoldiers[2].get());
}

// A free target slot is simply taken, an occupied one makes the two stacks trade places, and
// moving to the slot already held changes nothing. A number beyond the table is stored as given,
// so initPos reads 30.
TEST(TeamFormation, MovesSwapsAndKeeps) {
  const struct {
    int from, to;
    std::vector<int> slots;
  } cases[] = {{1, 5, {5, 2}}, {1, 2, {2, 1}}, {1, 1, {1, 2}}, {1, 30, {30, 2}}};  // beyond the table: slot 7's tile
  for (const auto& c : cases) {
    Battle b;
    b.armies({teamInfo({{.initpos = 1}, {.sort = 2, .initpos = 2}})}, {teamInfo({{}})});
    b.field.PrepareCombat();
    CombatTeam& team = *b.field.m_tAtkTeam;
    team.ChangeSoldierInitPos(c.from, c.to, false);
    EXPECT_EQ(slotsOf(team), c.slots) << c.from << "->" << c.to;
    CombatMap& map = *b.field.m_tMap;
    for (const auto& s : team.m_tSoldiers) {
      // Slot number, tile and pixel position are three records of one place. A move has to update
      // all of them, and for both stacks when they swap.
      EXPECT_EQ(s->tile, map.tileAt(map.GetStartPosCoord(false, s->initPos))) << c.from << "->" << c.to;
      EXPECT_EQ(s->position, HexLib::hex_to_pixel(map.m_Layout, s->tile->m_tCoord));
    }
  }
}

TEST(TeamFormation, FieldFormationGoesByStackIndex) {
  Battle b;
  b.armies({teamInfo({{.initpos = 1}, {.sort = 2, .initpos = 2}})}, {teamInfo({{}})});
  b.field.PrepareCombat();
  // Each names the other's slot: index 1 first swaps them, index 2 then
  // moves the second stack (now on 1) to 1 again.
  b.field.SetAtkFormation({{2, 1}, {1, 2}});
  // Were the first numbers read as slots, 1 to 2 would swap the stacks and 2 to 1 would swap them
  // back, giving {1, 2}.
  EXPECT_EQ(slotsOf(*b.field.m_tAtkTeam), (std::vector<int>{2, 1}));
}

// The team check reads the status and not the count. Setting the count to zero after placement
// leaves the status alone, unlike a stack that is already empty when the round is prepared, which
// is marked dead there.
TEST(TeamDead, ACountOfZeroIsNotDeadUntilTheDeadStatus) {
  Battle b;
  b.armies({teamInfo({{}})}, {teamInfo({{}})});
  b.field.PrepareCombat();
  CombatTeam& team = *b.field.m_tAtkTeam;
  team.m_tSoldiers[0]->count = 0;
  EXPECT_FALSE(team.CheckAllDead());
  team.m_tSoldiers[0]->m_eCurStatus = UNIT_STATUS_DEAD;
  EXPECT_TRUE(team.CheckAllDead());
}

// NextTeam retires the team at the front before it returns the new front. With false, isOut
// decides between the back of the queue and the dead queue; with true the team goes out whatever
// isOut says, so the last call empties the queue and returns null.
TEST(Army, QueuesUnderBothRules) {
  Battle b;
  b.armies({teamInfo({{}}), teamInfo({{}})}, {teamInfo({{}})});
  CombatArmy& army = *b.atk;
  auto first = army.m_tTeamList[0], second = army.m_tTeamList[1];
  first->isOut = false;
  EXPECT_EQ(army.NextTeam(false), second);  // survivor to the back
  EXPECT_EQ(army.m_tCombatQueue.back(), first);
  second->isOut = true;
  EXPECT_EQ(army.NextTeam(false), first);
  EXPECT_EQ(army.m_tDeadQueue, std::vector<std::shared_ptr<CombatTeam>>{second});
  EXPECT_EQ(army.NextTeam(true), nullptr);  // best of three: always out
  EXPECT_TRUE(army.IsAllDead());
  EXPECT_EQ(army.m_lastTeam, first);
  // ReStart brings back the retired teams as well, so both count as living again.
  army.ReStart();
  EXPECT_EQ(army.livingCount(), 2);
  EXPECT_TRUE(army.m_tDeadQueue.empty());
}

// Preparing the next round keeps the 40 survivors and makes 40 the new initial count, so losses in
// that round are measured from there. Only ReStart returns the stack to its full 100.
TEST(Army, SurvivorKeepsItsCountsUntilRestart) {
  Battle b;
  b.armies({teamInfo({{.count = 100}})}, {teamInfo({{}})});
  b.field.PrepareCombat();
  CombatTeam& team = *b.field.m_tAtkTeam;
  team.m_tSoldiers[0]->count = 40;
  b.field.PrepareCombat();
  EXPECT_EQ(team.m_tSoldiers[0]->count, 40);
  EXPECT_EQ(team.m_tSoldiers[0]->initCount, 40);
  b.atk->ReStart();
  EXPECT_EQ(team.m_tSoldiers[0]->count, 100);
}

}  // namespace
}  // namespace combat::fieldtest

namespace combat::fieldtest {
namespace {

TEST(TeamFormation, ASlotWithoutATileChangesNothing) {
  const core::Value record = readSource("config/combatmap/1001");
  // Narrowing the map to two columns leaves some deploy slots without a tile. The loop below looks
  // for the first of these instead of fixing a number that depends on the map's layout.
  record.asTable().set("cols", core::Value(2));
  Battle b;
  b.field.SetMap(std::make_shared<CombatMap>(1001, record));
  b.armies({teamInfo({{.initpos = 1}})}, {teamInfo({{}})});
  b.field.PrepareCombat();
  CombatMap& map = *b.field.m_tMap;
  int missing = 0;
  for (int slot = 1; slot <= 17 && !missing; ++slot)
    if (!map.tileAt(map.GetStartPosCoord(false, slot))) missing = slot;
  ASSERT_NE(missing, 0);
  CombatSoldier& stack = b.stack(false, 0);
  HexTile* before = stack.tile;
  b.field.m_tAtkTeam->ChangeSoldierInitPos(stack.initPos, missing, false);
  EXPECT_EQ(stack.tile, before);
  // Stack and tile point at each other, so a refused move must leave both ends of the link as they
  // were, along with the slot number.
  EXPECT_EQ(before->m_tSoldier, &stack);
  EXPECT_NE(stack.initPos, missing);
}

// A use chance of 10000 always succeeds, so the weapon's cast does not hang on the random draw.
TEST(WeaponCycle, EveryFiveMinutesFromTheFirstPass) {
  Units u;
  auto shot = u.templates->addSkill(47, "{id = 47, type = 0, useprob = 10000, anilength = 50}");
  const core::Value atk = teamInfo({{}});
  atk.asTable().set("weapons", list({core::Table::map({{core::Value("level"), core::Value(1)},
                                                       {core::Value("pos"), core::Value(1)},
                                                       {core::Value("skills"), list({skillEntry(shot, 1)})}})}));
  u.armies({atk}, {teamInfo({{}})});
  u.start();
  CombatWeapon& weapon = *u.field.m_tAtkTeam->m_tWeapons[0];
  EXPECT_EQ(weapon.m_skillUseTimer->m_nInterval, 300000);
  runTo(u.field, 100);
  EXPECT_TRUE(weapon.skills[0]->m_timer);  // cast in the first pass
  // The next use is due at 300000 and not at 300100: the interval is not counted from the pass at
  // 100 ms.
  EXPECT_EQ(weapon.m_skillUseTimer->m_nextTime, 300000);
}

}  // namespace
}  // namespace combat::fieldtest
