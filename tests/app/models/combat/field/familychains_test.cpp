// One chain of each effect family acting in a headless round on the shipped
// records: what the chain leaves on the units, and the round's log against
// the stored one (tests/fixtures/combat/chains/<name>.log;
// GAME_KEEP_CHAINS_LOG=<folder> writes a run's logs there for review).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/corrections.hpp"
#include "tests/app/models/combat/field/records_fixture.hpp"
#include "tests/app/models/combat/field/stored_log.hpp"
#include "tests/support/log_capture.hpp"

namespace combat::fieldtest {
namespace {

using Key = CombatEnum::SP_CONDITION;

// A stack of a race (1 human, 2 undead, 3 elf, 4 orc, 5 rare).
StackSpec ofRace(int race, double sort) {
  return {.sort = sort,
          .tmpl = "{tmplid = " + std::to_string(1000 + 100 * race + 1) + ", type = 1, race = " + std::to_string(race) +
                  ", baseRange = 1}"};
}

std::vector<StackSpec> races(std::initializer_list<int> rs) {
  std::vector<StackSpec> out;
  for (int r : rs) out.push_back(ofRace(r, static_cast<double>(out.size() + 1)));
  return out;
}

// A team whose stacks also hold damage bounds and whose hero holds magic.
core::Value team(const std::vector<StackSpec>& stacks, std::vector<core::Value> heroSkills = {}, double heroDefence = 5,
                 std::vector<std::pair<double, double>> heroBuffs = {}) {
  core::Value t = teamInfo(stacks, heroInfo(std::move(heroSkills), 10, heroDefence));
  records::field(records::field(t, "heroInfo"), "attributes").asTable().set("magic", 100);
  for (const core::Value& s : records::listOf(records::field(t, "soldiers"))) {
    core::Table& a = records::field(records::field(s, "info"), "attributes").asTable();
    a.set("dmgMin", 50);
    a.set("dmgMax", 50);
  }
  std::vector<core::Value> buffs;
  for (const auto& [id, level] : heroBuffs)
    buffs.push_back(parse("{tmplId = " + core::formatNumber(id) + ", level = " + core::formatNumber(level) + "}"));
  t.asTable().set("heroBuffs", list(buffs));
  return t;
}

double attr(BuffOwner& u, const char* name) { return u.GetAttribute(name).value_or(-1); }

// 100 after the owner's multiplying corrections of key and role.
double multiplied(BuffOwner& u, int role) {
  std::vector<double> values;
  const core::Value m = corrections::RoleMap(u, Key::DMG_MUL, role, false);
  if (m.isTable())
    m.asTable().forEach(
        [&](const core::Value&, const core::Value& c) { values.push_back(records::number(c, "value")); });
  return corrections::ApplyMultiplicative(100, values);
}

double distance(const CombatSoldier& a, const CombatSoldier& b) {
  return HexLib::hex_distance(a.tile->m_tCoord, b.tile->m_tCoord);
}

// One hit of record on target by attacker; the damage taken.
double hit(CombatSoldier& attacker, CombatSoldier& target, double record) {
  target.CreateBuff(&attacker, record, 1);
  return target.damageTaken.value_or(-1);
}

// Three hits a second apart.
void threeHits(ShippedRound& r, CombatSoldier& attacker, CombatSoldier& target, double record) {
  for (int i = 0; i < 3; ++i) {
    hit(attacker, target, record);
    r.steps(30);
  }
}

StackSpec skilled(int race, double count, core::Value skill) {
  StackSpec s = ofRace(race, 1);
  s.count = count;
  s.skills = {std::move(skill)};
  return s;
}

// 220664 made on the first attacking stack of soldier level `level` that
// has just dealt `dealt`; the summoned template 1206 given as a plain stack.
void summon(ShippedRound& r, double level, double dealt) {
  r.records->soldiers[1206] = parse("{tmplid = 1206, type = 1, race = 2, baseRange = 1}");
  r.records->attrs[1206] = parse("{hp = 100, attack = 20, defence = 4, speed = 3}");
  CombatSoldier& s = r.stack(false, 0);
  s.info.asTable().set("level", level);
  s.damageDealt = dealt;
  s.CreateBuff(&s, 220664, 1);
}

struct Chain {
  const char* name;
  std::function<void(ShippedRound&)> play;
  std::function<void(ShippedRound&)> check;
};

const std::vector<Chain>& chains() {
  static const std::vector<Chain> rows = {
      // Two monuments: the rare stack gets each one's level in per cent.
      {"monuments",
       [](ShippedRound& r) {
         r.start({team(races({5, 1}), {}, 5, {{1120, 2}, {1220, 3}})}, {team(races({1}))});
       },
       [](ShippedRound& r) {
         EXPECT_EQ(attr(r.stack(false, 0), "hp"), 105);
         EXPECT_EQ(attr(r.stack(false, 1), "hp"), 104);
         EXPECT_EQ(attr(r.stack(true, 0), "hp"), 100);
       }},
      // The penalty at level 5: hero magic x 0.75, the stacks take double.
      {"penalty",
       [](ShippedRound& r) {
         r.start({team(races({1, 2}), {}, 5, {{100010, 5}})}, {team(races({1}))});
       },
       [](ShippedRound& r) {
         EXPECT_EQ(multiplied(r.hero(false), 1), 75);
         for (std::size_t i = 0; i < 2; ++i) {
           EXPECT_EQ(multiplied(r.stack(false, i), 1), 100);
           EXPECT_EQ(multiplied(r.stack(false, i), 2), 400);
           // Physical and magic taken, each doubled.
           const core::Value taken = corrections::RoleMap(r.stack(false, i), Key::DMG_MUL, 2, false);
           for (double id : {100016, 100017}) {
             const core::Value c = taken.asTable().get(id);
             EXPECT_EQ(records::number(c, "value"), 10000) << id;
             EXPECT_EQ(records::number(c, "type"), id == 100016 ? 30 : 31) << id;
           }
         }
         EXPECT_EQ(multiplied(r.stack(true, 0), 2), 100);
       }},
      // Hero command 35621 at level 1: four matching stacks count as two.
      {"command",
       [](ShippedRound& r) {
         r.start({team(races({1, 1, 1, 5}), {r.records->skill(35621, 1)})}, {team(races({1}))});
       },
       [](ShippedRound& r) {
         for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(attr(r.stack(false, i), "hp"), 124) << i;
       }},
      {"command-defence",
       [](ShippedRound& r) {
         r.start({team(races({1, 1, 1, 5}), {r.records->skill(35621, 1)}, 6)}, {team(races({1}))});
       },
       [](ShippedRound& r) {
         for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(attr(r.stack(false, i), "hp"), 136) << i;
       }},
      // Talent 34201 at level 1, three undead stacks (capped at two).
      {"talent",
       [](ShippedRound& r) {
         r.start({team(races({2, 2, 2}), {r.records->skill(34201, 1)})}, {team(races({1}))});
       },
       [](ShippedRound& r) {
         for (std::size_t i = 0; i < 3; ++i) {
           EXPECT_EQ(attr(r.stack(false, i), "hp"), 108) << i;
           EXPECT_EQ(attr(r.stack(false, i), "dmgMin"), 52) << i;
           EXPECT_EQ(attr(r.stack(false, i), "dmgMax"), 52) << i;
         }
       }},
      // Race count 33101 at level 2, four matching stacks (capped at three).
      {"race-count",
       [](ShippedRound& r) {
         r.start({team(races({1, 5, 1, 1}), {r.records->skill(33101, 2)})}, {team(races({2}))});
       },
       [](ShippedRound& r) {
         for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(attr(r.stack(false, i), "hp"), 118) << i;
         EXPECT_EQ(attr(r.stack(true, 0), "hp"), 100);
       }},
      // 32102's record admits soldiers only: the hero refuses it.
      {"hero-magic",
       [](ShippedRound& r) {
         r.start({team(races({1, 1}), {r.records->skill(32102, 1)})}, {team(races({1}))});
       },
       [](ShippedRound& r) {
         EXPECT_EQ(attr(r.hero(false), "magic"), 100);
         EXPECT_EQ(r.hero(false).GetBuff(321022), nullptr);
         EXPECT_EQ(r.count("not commom owner type"), 1);
       }},
      // The undead riders together: x 0.8 twice over; a second 220211 moves
      // its end and keeps one correction.
      {"riders",
       [](ShippedRound& r) {
         r.start({team(races({2}))}, {team(races({1}))});
         CombatSoldier& struck = r.stack(true, 0);
         CombatSoldier& undead = r.stack(false, 0);
         struck.CreateBuff(&undead, 220211, 1);
         r.steps(30);
         struck.CreateBuff(&undead, 220211, 1);
         struck.CreateBuff(&undead, 220251, 1);
       },
       [](ShippedRound& r) {
         CombatSoldier& struck = r.stack(true, 0);
         EXPECT_EQ(multiplied(struck, 1), 64);
         EXPECT_EQ(struck.GetBuff(220211)->m_timer->m_nextTime, r.field.m_nCombatLogicTime + 30000);
         EXPECT_EQ(struck.GetBuff(220251)->m_timer->m_nextTime, r.field.m_nCombatLogicTime + 40000);
       }},
      // Human soldier 1's growth passive: hit three times, 10 + 4 defence
      // until 60 s after the third hit.
      {"human-growth",
       [](ShippedRound& r) {
         r.start({team({skilled(1, 100, r.records->skill(21013, 1))})}, {team({{.count = 1}})});
         EXPECT_EQ(attr(r.stack(false, 0), "defence"), 19);  // 4, the hero's 5 and 10
         threeHits(r, r.stack(true, 0), r.stack(false, 0), 210100);
       },
       [](ShippedRound& r) {
         CombatSoldier& human = r.stack(false, 0);
         EXPECT_EQ(attr(human, "defence"), 23);
         ASSERT_NE(human.GetBuff(210132), nullptr);
         EXPECT_EQ(human.GetBuff(210132)->m_nLevel, 3);
         EXPECT_EQ(human.GetBuff(210132)->m_timer->m_nextTime, r.field.m_nCombatLogicTime - 1000 + 60000);
       }},
      // Orc soldier 1's flat passive: +50 attack, -4 from its first landed
      // hit on, whatever the later hits.
      {"orc-growth",
       [](ShippedRound& r) {
         r.start({team({skilled(4, 1, r.records->skill(24013, 1))})}, {team({{.count = 100}})});
         EXPECT_EQ(attr(r.stack(false, 0), "attack"), 80);  // 20, the hero's 10 and 50
         threeHits(r, r.stack(false, 0), r.stack(true, 0), 240100);
       },
       [](ShippedRound& r) { EXPECT_EQ(attr(r.stack(false, 0), "attack"), 76); }},
      // A ranged elf's base attack on an adjacent stack: 70 % of the hit on
      // a like stack further off.
      {"elf-ranged",
       [](ShippedRound& r) {
         StackSpec elf = ofRace(3, 1);
         elf.tmpl = "{tmplid = 1303, type = 2, race = 3, baseRange = 6}";
         elf.count = 1;
         r.start({team({elf, {.count = 100, .sort = 2, .initpos = 3}, {.count = 100, .sort = 3, .initpos = 9}})},
                 {team(races({1}))});
       },
       [](ShippedRound& r) {
         CombatSoldier& elf = r.stack(false, 0);
         CombatSoldier& near = r.stack(false, 1);
         CombatSoldier& far = r.stack(false, 2);
         ASSERT_EQ(distance(elf, near), 1);
         ASSERT_GT(distance(elf, far), 1);
         const double full = hit(elf, far, 230300);
         ASSERT_GT(full, 100);
         EXPECT_NEAR(hit(elf, near, 230300), full * 0.7, 0.5) << full;
       }},
      // The mark of 200213: the marked stack takes 10 % more from a
      // physical hit than a like stack.
      {"marked",
       [](ShippedRound& r) {
         r.start({team({{.count = 1}})}, {team({{.count = 100}, {.count = 100, .sort = 2}})});
         CombatSoldier& marked = r.stack(true, 0);
         ASSERT_NE(marked.CreateBuffTrigger(&marked, 200213, 1), nullptr);
       },
       [](ShippedRound& r) {
         ASSERT_NE(r.stack(true, 0).GetBuff(200214), nullptr);
         const double plain = hit(r.stack(false, 0), r.stack(true, 1), 210100);
         ASSERT_GT(plain, 100);
         EXPECT_NEAR(hit(r.stack(false, 0), r.stack(true, 0), 210100), plain * 1.1, 0.5) << plain;
       }},
      // Undead soldier 6's summon at level 10 after 3000 damage dealt.
      {"summon",
       [](ShippedRound& r) {
         r.start({team(races({2}))}, {team(races({1}))});
         summon(r, 10, 3000);
       },
       [](ShippedRound& r) {
         ASSERT_EQ(r.field.GetTeam(false)->m_tSoldiers.size(), 2u);
         const CombatSoldier& s = *r.field.GetTeam(false)->m_tSoldiers.back();
         EXPECT_EQ(records::number(s.tmpl, "tmplid"), 1206);
         EXPECT_EQ(s.count, 2);
         EXPECT_EQ(records::number(s.info, "level"), 10);
         EXPECT_EQ(records::number(s.info, "star"), 0);
       }},
  };
  return rows;
}

std::string storedLog(const std::string& name) {
  return std::string(GAME_FIXTURES_DIR) + "/combat/chains/" + name + ".log";
}

TEST(FamilyChains, EachFamilysChainActsInARoundWithItsStoredLog) {
  for (const Chain& c : chains()) {
    SCOPED_TRACE(c.name);
    ShippedRound r;
    c.play(r);
    ASSERT_EQ(r.field.m_eFrameStatus, FrameStatus::Fighting);
    c.check(r);
    if (const char* dir = std::getenv("GAME_KEEP_CHAINS_LOG")) {
      std::ofstream out(std::string(dir) + "/" + c.name + ".log");
      for (const std::string& l : r.lines()) out << l << "\n\x1e\n";
    }
    const std::vector<std::string> stored = readStoredLog(storedLog(c.name));
    if (stored.empty())
      ADD_FAILURE() << "no stored log " << storedLog(c.name);
    else
      expectSameLog(r.lines(), stored);
  }
}

// Human soldier 1's growth trigger goes after its tenth firing; a minute
// after the last one only the 10 is left.
TEST(FamilyChains, TheHumanGrowthEndsAfterTenHitsAndAMinute) {
  ShippedRound r;
  r.start({team({skilled(1, 1000, r.records->skill(21013, 1))})}, {team({{.count = 1}})}, 120);
  CombatSoldier& human = r.stack(false, 0);
  for (int i = 0; i < 11; ++i) {
    hit(r.stack(true, 0), human, 210100);
    r.steps(3);
  }
  ASSERT_NE(human.GetBuff(210132), nullptr);
  EXPECT_EQ(human.GetBuff(210132)->m_nLevel, 10);
  EXPECT_EQ(attr(human, "defence"), 23);
  EXPECT_EQ(r.count("check trigger 210131 create buff"), 10);
  r.steps(30 * 61);
  EXPECT_EQ(human.GetBuff(210132), nullptr);
  EXPECT_EQ(attr(human, "defence"), 19);
}

// The summon's count by soldier level and damage dealt; none at level 70,
// where the formula gives nothing.
TEST(FamilyChains, TheUndeadSummonCountsByLevelAndDamage) {
  const struct {
    double level, dealt;
    std::size_t summoned;
  } cases[] = {{10, 3000, 2}, {10, 1000, 1}, {3, 500, 1}, {3, 1400, 3}, {69, 57600, 2}, {70, 100000, 0}};
  for (const auto& c : cases) {
    ShippedRound r;
    r.start({team(races({2}))}, {team(races({1}))});
    summon(r, c.level, c.dealt);
    const auto& stacks = r.field.GetTeam(false)->m_tSoldiers;
    ASSERT_EQ(stacks.size(), c.summoned ? 2u : 1u) << c.level << " " << c.dealt;
    if (c.summoned)
      EXPECT_EQ(stacks.back()->count, c.summoned) << c.level << " " << c.dealt;
    else
      EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"summon count <= 0, effect template id:220664"});
  }
}

}  // namespace
}  // namespace combat::fieldtest
