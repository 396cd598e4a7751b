// A round driven by triggers that hits, reflects, shields, strikes by
// count, summons, knocks back, teleports and revives: it logs the same
// lines on every run and on two threads at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/app/models/combat/field/kinds_fixture.hpp"

namespace combat::fieldtest {
namespace {

// Relative to GAME_SOURCE_DIR. The closing slash matters, since text() appends the folder name
// directly.
constexpr const char* kRecords = "tests/fixtures/combat/kinds40/buff/";

// Gives each stack of the team accuracy 10000 and a damage range of 30 to 60. The edit is made in
// place through handles on the team's own tables, so the value returned is the one passed in.
core::Value hitting(core::Value team) {
  for (const core::Value& s : records::listOf(records::field(team, "soldiers"))) {
    const core::Value attrs = records::field(records::field(s, "info"), "attributes");
    records::setAttr(attrs, "accuracy", 10000);
    records::setAttr(attrs, "dmgMin", 30);
    records::setAttr(attrs, "dmgMax", 60);
  }
  return team;
}

// The constructor brings a whole battle to its fighting phase and attaches the triggers; play()
// then runs it. Each object fills its own templates and field, which is what lets two rounds be
// compared or run side by side.
struct Round : Battle {
  Round() : Battle(true) {
    for (double id : {40000, 40027, 40030, 40032, 40035, 40036, 40043, 40045})
      templates->effect(id, text("effects/", id));
    for (double id : {40100, 40101, 40102, 40103, 40104, 40105}) templates->trigger(id, text("triggers/", id));
    templates->soldiers[201] = parse("{tmplid = 201, type = 1, baseRange = 1}");
    templates->attrs[201] = parse("{hp = 80, attack = 5, speed = 2}");
    field.m_fMaxTime = 30;
    armies({hitting(teamInfo({{20, 1, 1}, {10, 2, 2}}))}, {hitting(teamInfo({{30, 1, 1}, {5, 2, 2}}))});
    // Trans goes to the first living enemy.
    field.m_moveTargets[1] = [this](CombatSoldier& s) -> CombatSoldier* {
      for (const auto& e : field.GetTeam(!s.isDefend())->m_tSoldiers)
        if (e->Alive() && e->tile) return e.get();
      return nullptr;
    };
    field.PrepareCombat();
    field.StartCombat(false);
    // 62 updates carry the round through its opening to the first fighting step; the triggers are
    // attached only after that.
    for (int i = 0; i < 62; ++i) field.Update(FIELD_CONFIG::UPDATE_DT);
    CombatSoldier &a1 = stack(false, 0), &a2 = stack(false, 1), &d1 = stack(true, 0), &d2 = stack(true, 1);
    // The argument is the source and the object called is the owner: 40100 and 40103 sit on
    // defenders with a1 as source, while the other triggers have their owner as source.
    d1.CreateBuffTrigger(&a1, 40100, 1);
    d2.CreateBuffTrigger(&a1, 40100, 1);
    d1.CreateBuffTrigger(&d1, 40101, 1);
    a2.CreateBuffTrigger(&a2, 40102, 1);
    d2.CreateBuffTrigger(&a1, 40103, 1);
    a1.CreateBuffTrigger(&a1, 40104, 1);
    d2.CreateBuffTrigger(&d2, 40105, 1);
  }
  // A file that can't be opened gives an empty string, not an error.
  static std::string text(const char* folder, double id) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/" + kRecords + folder + core::formatNumber(id));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Returns a copy of the log, so the lines outlive a temporary Round.
  std::vector<std::string> play() {
    runTo(field, 8000);
    return field.log().lines();
  }
};

TEST(KindsRound, EveryKindActsAndTheLogRepeats) {
  Round first;
  const std::vector<std::string> lines = first.play();
  // 40000 is loaded as well but is not among the effects that must log a success.
  for (double id : {40027, 40030, 40032, 40035, 40036, 40043, 40045}) {
    int succeeded = 0;
    for (const std::string& l : lines)
      succeeded += l.find("Trig buff " + core::formatNumber(id) + " type:1 succeed!") != std::string::npos;
    EXPECT_GT(succeeded, 0) << id;
  }
  EXPECT_EQ(Round().play(), lines);

  // Each thread builds its own Round and writes its own array element, so no lock is needed; the
  // results are read only after both joins.
  std::vector<std::string> onThreads[2];
  std::thread a([&] { onThreads[0] = Round().play(); });
  std::thread b([&] { onThreads[1] = Round().play(); });
  a.join();
  b.join();
  EXPECT_EQ(onThreads[0], lines);
  EXPECT_EQ(onThreads[1], lines);
}

}  // namespace
}  // namespace combat::fieldtest
