// Hero spells cast by a caster with mana: records, the server message,
// mana, cool-down and the two target kinds; the spell records' manager.
#include "app/models/combat/spell/spell.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/combat/buff/recordutil.hpp"
#include "app/models/combat/spell/spellmanager.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/models/combat/field/kinds_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace combat::fieldtest {
namespace {

constexpr const char* kSpells = GAME_FIXTURES_DIR "/combat/kinds40";

// The unit spells need and the battle lacks: a hero with mana.
class Caster : public BuffOwner, public SpellCaster {
 public:
  // field belongs to the base class, so it is set in the body; the initialiser list can only name
  // Caster's own members and its bases.
  Caster(CombatField& f, double startMana) : BuffOwner(CombatEnum::HERO, f.GetLogFunc()), mana(startMana) {
    field = &f;
  }
  double Mana() const override { return mana; }
  // Adds the amount as given, so a spell's cost has to arrive as a negative number.
  void ChangeMana(double amount) override { mana += amount; }
  double mana;
};

// A running battle of three stacks against two, with the two effects spell 5001 puts on its
// target. Declare it before the caster and the spells of a test, since they point into it.
struct Casting : Fighting {
  Casting() : Fighting({{10, 1, 1}, {10, 2, 2}, {10, 3, 3}}, {{10, 1, 1}, {10, 2, 2}}) {
    templates->effect(5101, "{ tmplid = 5101, type = 99, params = { lifebase = -1 } }");
    templates->effect(5102, "{ tmplid = 5102, type = 99, params = { lifebase = -1 } }");
  }
  // Builds a spell with index 3, the number the tests look for in records and messages. Its send
  // hook writes each message as one line of numbers, -1 for a value that is none, and captures
  // this, so the spell must not send after the fixture is gone.
  std::shared_ptr<CombatSpell> spell(double id, Caster& caster, double level = 2) {
    auto s = CombatSpell::Create(manager().GetSpellTmpl(id), &caster, level);
    s->index = 3;
    s->send = [this](int number, core::Args values) {
      std::string line = std::to_string(number);
      for (const core::Value& v : values) line += " " + core::formatNumber(v.numberOr(-1));
      sent.push_back(line);
    };
    return s;
  }
  // Built on the first call and kept. The order matters: the singletons are reset before the
  // search path is set and the app created, and the manager needs the app.
  spell::SpellManager& manager() {
    if (!mgr) {
      testsupport::resetAppSingletons();
      engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
      app = app::MyApp::create();
      mgr = core::Ref<spell::SpellManager>(
          new spell::SpellManager(*app, spell::SpellManager::kKey, app::configFolderReader(kSpells)));
      mgr->init();
    }
    return *mgr;
  }
  ~Casting() {
    // The manager was built on the app, so it is released before the app is dropped.
    mgr = nullptr;
    if (app) testsupport::dropApp(app);
  }
  HexTile* emptyTile() {
    for (HexTile* t : field.m_tMap->tiles())
      if (!t->m_tSoldier) return t;
    return nullptr;
  }
  core::Ref<app::MyApp> app;
  core::Ref<spell::SpellManager> mgr;
  std::vector<std::string> sent;
};

// The cast costs 30 whether or not anyone is hit: 100 to 70 on the empty tile, and 70 to 40 for
// the second cast after Reset. The refused cast in between changes neither mana nor target.
TEST(Spells, EmptyTileReachesNobodyYetCostsAndCools) {
  Casting f;
  Caster hero(f.field, 100);
  auto s = f.spell(5001, hero);
  HexTile* tile = f.emptyTile();
  s->Use(tile);
  EXPECT_EQ(hero.mana, 70);
  // m_tmCold is empty until a cast starts the cool-down, so it is checked before it is read.
  ASSERT_TRUE(s->m_tmCold);
  EXPECT_EQ(s->m_tmCold->m_nTimeRemain, 8);
  // Recorded under the frame, not sent while the battle is not synchronised.
  const core::Value cast = f.field.m_tRecord.asTable().get(core::Value(f.field.m_nCurFrame));
  EXPECT_EQ(combat::record::numberOr(cast, "spellindex", -1), 3);
  EXPECT_EQ(combat::record::numberOr(combat::record::field(cast, "target"), "type", -1), 0);
  EXPECT_TRUE(f.sent.empty());

  // Cooling: nothing, however long the battle runs, until Reset.
  f.steps(400);
  s->Use(&f.stack(true, 0));
  EXPECT_TRUE(testsupport::loggedInfo("spell still in cold"));
  EXPECT_EQ(hero.mana, 70);
  EXPECT_EQ(f.stack(true, 0).GetBuff(5101), nullptr);
  s->Reset();
  s->Use(&f.stack(true, 0));
  EXPECT_EQ(hero.mana, 40);
  ASSERT_NE(f.stack(true, 0).GetBuff(5101), nullptr);
  EXPECT_EQ(f.stack(true, 0).GetBuff(5101)->m_tSource, &hero);
  EXPECT_EQ(f.stack(true, 0).GetBuff(5101)->m_nLevel, 2);
  EXPECT_NE(f.stack(true, 0).GetBuff(5102), nullptr);
}

// With 10 mana for a cost of 30 the spell places no effect, takes no mana and starts no cool-down.
// The record and the message come all the same, so neither proves that a spell worked.
TEST(Spells, WithoutManaStillRecordedAndSent) {
  Casting f;
  f.field.m_bSyncRecord = true;
  // Any value but 0 will do: sending sets it back to 0, which is checked below.
  f.field.m_nSyncFrame = 9;
  Caster hero(f.field, 10);
  auto single = f.spell(5001, hero);
  CombatSoldier& target = f.stack(true, 1);
  single->Use(&target);
  const std::string frame = core::formatNumber(f.field.m_nCurFrame);
  // The message reads: tag, frame, spell index 3, target type 0 for a single stack, and the
  // stack's id. A round cast has type 1 and two coordinates in place of the id.
  EXPECT_EQ(f.sent, (std::vector<std::string>{std::to_string(native::MSG_TAG::Combat_Record) + " " + frame + " 3 0 " +
                                              core::formatNumber(target.id)}));
  EXPECT_EQ(f.field.m_nSyncFrame, 0);
  EXPECT_EQ(hero.mana, 10);
  EXPECT_EQ(target.GetBuff(5101), nullptr);
  EXPECT_FALSE(single->m_tmCold);

  // A round cast sends the tile's q and r.
  auto round = f.spell(5002, hero);
  // Moves to a new frame, so the round cast is recorded under a key of its own.
  f.step();
  HexTile* tile = f.stack(false, 0).tile;
  round->Use(tile);
  EXPECT_EQ(f.sent.back(), std::to_string(native::MSG_TAG::Combat_Record) + " " +
                               core::formatNumber(f.field.m_nCurFrame) + " 3 1 " +
                               core::formatNumber(tile->m_tCoord.q) + " " + core::formatNumber(tile->m_tCoord.r));
  const core::Value hex = combat::record::field(
      combat::record::field(f.field.m_tRecord.asTable().get(core::Value(f.field.m_nCurFrame)), "target"), "hex");
  EXPECT_EQ(combat::record::numberOr(hex, "q", -99), tile->m_tCoord.q);

  // Recording off: nothing kept, nothing sent.
  f.field.m_bRecord = false;
  const auto before = f.sent.size();
  // Without this step the frame would still hold the record of the earlier cast, and the check for
  // nil could not tell whether a new one was written.
  f.step();
  round->Use(tile);
  EXPECT_EQ(f.sent.size(), before);
  EXPECT_TRUE(f.field.m_tRecord.asTable().get(core::Value(f.field.m_nCurFrame)).isNil());
}

TEST(Spells, RoundReachesTheTileThenLivingNeighboursBreadthFirst) {
  Casting f;
  Caster hero(f.field, 100);
  auto s = f.spell(5002, hero);
  CombatSoldier& centre = f.stack(false, 0);
  // Two neighbours held, one of them by a dead stack; a third stack two off.
  std::vector<HexTile*> around = f.field.m_tMap->neighbors(*centre.tile);
  // Clears the ring first, so that who stands next to the centre is decided by the three
  // placements below.
  for (std::size_t i = 0; i < around.size(); ++i)
    if (around[i]->m_tSoldier) around[i]->SetSoldier(nullptr);
  ASSERT_GE(around.size(), 3u);
  ASSERT_TRUE(around[2]->SetSoldier(&f.stack(true, 0)));
  ASSERT_TRUE(around[0]->SetSoldier(&f.stack(true, 1)));
  f.stack(true, 1).count = 0;
  ASSERT_TRUE(around[1]->SetSoldier(&f.stack(false, 1)));
  const SpellReach reach = SpellTargetSelect::Round(*s, *centre.tile);
  // Stacks come in the order of their tiles and not of their placing: around[1] before around[2],
  // though that was filled first. Both sides are hit, and the dead stack on around[0] is passed
  // over.
  EXPECT_EQ(reach.first, (std::vector<CombatSoldier*>{&centre, &f.stack(false, 1), &f.stack(true, 0)}));
  EXPECT_EQ(reach.second.size(), around.size());
  // The second part lists every neighbouring tile, including the one with the dead stack and the
  // empty ones, but not the centre.
  EXPECT_EQ(reach.second, around);

  // An empty start tile: the line, then its living neighbours.
  HexTile* empty = nullptr;
  // Looks for an empty tile with no held neighbour. A stack next to it would be reached, and the
  // list could not be empty.
  for (HexTile* t : f.field.m_tMap->tiles()) {
    bool lone = !t->m_tSoldier;
    for (HexTile* n : f.field.m_tMap->neighbors(*t)) lone = lone && !n->m_tSoldier;
    if (lone) {
      empty = t;
      break;
    }
  }
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(SpellTargetSelect::Round(*s, *empty).first.empty());
  EXPECT_TRUE(testsupport::loggedInfo(core::strprintf("target tile(%.1f, %.1f, %.1f) have no soldier",
                                                      empty->m_tCoord.q, empty->m_tCoord.r, empty->m_tCoord.s)));
  // A grid caster reaches nothing.
  BuffOwner grid(CombatEnum::GRID, nullptr);
  grid.field = &f.field;
  // Built directly with a GRID caster. Both selections return no tiles either, so the caster is
  // refused before any tile is gathered.
  CombatSpell onGrid(f.manager().GetSpellTmpl(5002), grid, 1);
  EXPECT_TRUE(SpellTargetSelect::Round(onGrid, *centre.tile).second.empty());
  EXPECT_TRUE(SpellTargetSelect::SingleTile(onGrid, *centre.tile).second.empty());
}

TEST(Spells, ManagerKeepsRecordsAsWritten) {
  Casting f;
  spell::SpellManager& m = f.manager();
  const core::Value round = m.GetSpellTmpl(5002);
  ASSERT_TRUE(round.isTable());
  EXPECT_EQ(m.GetSpellTmpl(5002), round);
  // Formula texts stay texts.
  EXPECT_TRUE(
      combat::record::field(combat::record::field(combat::record::field(round, "aistrategy"), "params"), "value")
          .isText());
  EXPECT_TRUE(m.GetSpellTmpl(4999).isNil());
  // A lookup that fails leaves no entry in the cache, so asking for unknown ids does not fill it.
  EXPECT_EQ(m.spells().cached().count(4999), 0u);
  // The same record is reached when the method is called by its name with a list of values.
  EXPECT_EQ(m.call("GetSpellTmpl", std::vector<core::Value>{core::Value(5002)}), round);
  // With neither a record nor a caster the result is null, so callers have to check it before use.
  EXPECT_EQ(CombatSpell::Create(core::Value(), nullptr, 1), nullptr);
}

}  // namespace
}  // namespace combat::fieldtest
