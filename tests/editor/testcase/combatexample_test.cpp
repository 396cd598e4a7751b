// A round stepped by hand with a record of hero spell casts: each cast is
// made at its frame on the stack or tile it names; casts naming no spell,
// no stack or a tile off the map are logged and skipped; appended casts
// join the record without replacing one already held.

#include "editor/testcase/combatexample.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/app/models/combat/field/kinds_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using combat::fieldtest::Fighting;
using combat::fieldtest::parse;

// A hero with mana: the battle's own hero has none, so its casts only log.
class Caster : public combat::BuffOwner, public combat::SpellCaster {
 public:
  explicit Caster(combat::CombatField& f) : BuffOwner(combat::CombatEnum::HERO, f.GetLogFunc()) { field = &f; }
  double Mana() const override { return mana; }
  void ChangeMana(double amount) override { mana += amount; }
  double mana = 100;
};

struct Replay : Fighting {
  Replay() : Fighting({{10, 1, 1}, {10, 2, 2}}, {{10, 1, 1}}) {
    templates->effect(5101, "{ tmplid = 5101, type = 99, params = { lifebase = -1 } }");
    templates->effect(5102, "{ tmplid = 5102, type = 99, params = { lifebase = -1 } }");
    // As SetRecord leaves it: the replayed casts are not recorded again.
    field.m_bRecord = false;
  }
  testcase::RecordedRound round(Caster& hero) {
    std::vector<std::shared_ptr<combat::CombatSpell>> spells;
    for (const char* text : {"{id = 7001, mana = 1, target = {type = 0}, bufflist = {5101}}",
                             "{id = 7002, mana = 1, target = {type = 1, params = {range = 0}}, bufflist = {5102}}"}) {
      spells.push_back(combat::CombatSpell::Create(parse(text), &hero, 1));
      spells.back()->index = static_cast<int>(spells.size());
    }
    return testcase::RecordedRound(field, spells);
  }
};

TEST(RecordedRound, CastsAreMadeAtTheirFrameOnWhatTheyName) {
  Replay f;
  Caster hero(f.field);
  const double start = f.field.m_nCurFrame;
  combat::CombatSoldier& ownSecond = f.stack(false, 1);
  combat::CombatSoldier& enemy = f.stack(true, 0);
  testcase::RecordedRound round = f.round(hero);
  round.AppendFrameRecord(
      parse("{[" + core::formatNumber(start + 5) + "] = {spellindex = 1, target = {type = 0, id = 2}}}"));

  round.CombatToFrame(start + 4);
  EXPECT_EQ(f.field.m_nCurFrame, start + 4);
  EXPECT_EQ(ownSecond.GetBuff(5101), nullptr) << "not before its frame";
  round.CombatToFrame(start + 5);
  EXPECT_EQ(f.field.m_nCurFrame, start + 5) << "the frame asked for is itself run";
  EXPECT_NE(ownSecond.GetBuff(5101), nullptr) << "stack id 2: the attacking side's second";

  // Stacks move: the tile is named where the enemy stands a frame before.
  round.CombatToFrame(start + 8);
  ASSERT_NE(enemy.tile, nullptr);
  const combat::Hex at = enemy.tile->m_tCoord;
  round.AppendFrameRecord(parse("{[" + core::formatNumber(start + 9) +
                                "] = {spellindex = 2, target = {type = 1, hex = {q = " + core::formatNumber(at.q) +
                                ", r = " + core::formatNumber(at.r) + ", s = " + core::formatNumber(at.s) + "}}}}"));
  EXPECT_EQ(enemy.GetBuff(5102), nullptr);
  round.CombatToFrame(start + 9);
  ASSERT_NE(enemy.tile, nullptr);
  EXPECT_TRUE(enemy.tile->m_tCoord == at) << "still on the tile named";
  EXPECT_NE(enemy.GetBuff(5102), nullptr) << "the tile's stack";
  EXPECT_EQ(hero.mana, 98);
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST(RecordedRound, CastsNamingNothingAreLoggedAndSkipped) {
  Replay f;
  Caster hero(f.field);
  const double start = f.field.m_nCurFrame;
  testcase::RecordedRound round = f.round(hero);
  struct Case {
    std::string cast, line;
  } cases[] = {
      {"{spellindex = 2, target = {type = 1, hex = {q = 7, r = 1, s = -8}}}",
       ": tile (7.0, 1.0, -8.0) is not on the map, skipped"},
      // q and r of a tile of the map, s not matching them.
      {"{spellindex = 2, target = {type = 1, hex = {q = 0, r = 0, s = 5}}}",
       ": tile (0.0, 0.0, 5.0) is not on the map, skipped"},
      {"{spellindex = 2, target = {type = 1, hex = {q = 1, r = 1}}}", ": no tile named, skipped"},
      {"{spellindex = 3, target = {type = 0, id = 1}}", ": the hero has no spell 3, skipped"},
      {"{spellindex = 1.5, target = {type = 0, id = 1}}", ": the hero has no spell 1.5, skipped"},
      {"{target = {type = 0, id = 1}}", ": the hero has no spell nil, skipped"},
      {"{spellindex = 1, target = {type = 0, id = 99}}", ": no stack 99, skipped"},
      {"{spellindex = 1}", ": no stack nil, skipped"},
  };
  double frame = start;
  for (const Case& c : cases) {
    frame += 2;
    round.AppendFrameRecord(parse("{[" + core::formatNumber(frame) + "] = " + c.cast + "}"));
    round.CombatToFrame(frame);
    EXPECT_TRUE(testsupport::loggedInfo("record frame " + core::formatNumber(frame) + c.line)) << c.cast;
  }
  EXPECT_EQ(hero.mana, 100) << "nothing cast";
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST(RecordedRound, AppendedCastsKeepTheOnesHeld) {
  Replay f;
  Caster hero(f.field);
  testcase::RecordedRound round = f.round(hero);
  round.AppendFrameRecord(testcase::ExampleRecord());
  round.AppendFrameRecord(testcase::ExampleAppendedRecord());
  round.AppendFrameRecord(parse("{[42] = {spellindex = 2, target = {type = 1, hex = {q = 0, r = 0, s = 0}}}}"));
  EXPECT_TRUE(testsupport::loggedInfo("record frame 42 already holds a cast, the appended one is dropped"));
  const core::Table& record = f.field.m_tRecord.asTable();
  std::vector<std::string> held;
  record.forEach([&](const core::Value& key, const core::Value& cast) {
    held.push_back(core::formatNumber(key.asNumber()) + ":" +
                   core::formatNumber(combat::records::number(cast, "spellindex")));
  });
  EXPECT_EQ(held, (std::vector<std::string>{"27:1", "42:1", "104:2", "122:2"}));
}

TEST(RecordedRound, ToTheEndStopsWhereTheRoundEnds) {
  Replay f;
  Caster hero(f.field);
  testcase::RecordedRound round = f.round(hero);
  // The stacks only wait: the round ends at its 30 s limit.
  round.AppendFrameRecord(parse("{[5000] = {spellindex = 1, target = {type = 0, id = 1}}}"));
  round.CombatToFrame(-1);
  EXPECT_TRUE(f.field.m_bCombatEnd);
  EXPECT_NE(f.field.m_nFieldStatus, combat::COMBAT);
  const double ended = f.field.m_nCurFrame;
  round.CombatToFrame(6000);
  EXPECT_EQ(f.field.m_nCurFrame, ended) << "no step after the end";
  EXPECT_EQ(f.stack(false, 0).GetBuff(5101), nullptr) << "a frame never reached casts nothing";
}

}  // namespace
