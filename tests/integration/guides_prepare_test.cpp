// The team top-up guide on the real one-team preparation: its filter
// agrees with the automatic fill's own test of a stack to top up, case by
// case, and its hole lies over the fill button.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/models/team/teammgr.hpp"
#include "app/views/guide/datamodules.hpp"
#include "tests/app/views/combat/prepare/prepare_fixture.hpp"
#include "tests/integration/guides_hole.hpp"

namespace {

using combatprepare::UISinglePrepare;

class TopUpGuide : public preparetest::PrepareFixture {
 protected:
  void SetUp() override {
    PrepareFixture::SetUp();
    guide::defineGuideDataModules();
  }
  UISinglePrepare* open() {
    preparetest::BattleTeamsStandIn::enemies[1201] = preparetest::enemyTeam(100, {300, 200});
    start({1201});
    frames(30);  // the dialog's opening scale
    return dialog<UISinglePrepare>();
  }
  // Whether the automatic fill of that team would top up one of its stacks
  // (a planned move into a slot a stack already holds).
  bool fillTopsUp(double teamId) {
    core::Ref<core::HostObject> team = data().GetPlayerData("team", teamId);
    if (!team) return false;
    std::set<double> held;
    auto filter = core::Table::map({{core::Value("teamId"), core::Value(teamId)}});
    data().GetPlayerDataAll("teamsoldier", filter.get())->forEach([&](const core::Value&, const core::Value& s) {
      held.insert(s.asHost().member("pos").numberOr(0));
    });
    bool shortOfReserves = false;
    for (const auto& e : app_->manager<team::TeamManager>()->planAutoAdd({team}, shortOfReserves))
      if (held.count(e.slot)) return true;
    return false;
  }
  guidestest::FileMatch match_;
};

TEST_F(TopUpGuide, TheFilterAgreesWithTheAutomaticFill) {
  // Hero 31 commands 500; team 11 holds 1101 at level 1 in slot 1.
  team(11, 1, 100);
  UISinglePrepare* v = open();
  ASSERT_NE(v, nullptr);
  struct Stack {
    double slot, tmplId, level, amount;
  };
  struct Reserve {
    double tmplId, level, amount;
  };
  struct Case {
    const char* what;
    std::vector<Stack> stacks;
    std::vector<Reserve> reserves;
    bool hero;
    bool applies;
  };
  const Case cases[] = {
      {"a short stack with reserves of its kind and level", {{1, 1101, 1, 100}}, {{1101, 1, 50}}, true, true},
      {"a full stack", {{1, 1101, 1, 500}}, {{1101, 1, 50}}, true, false},
      {"reserves of another level", {{1, 1101, 1, 100}}, {{1101, 2, 50}}, true, false},
      {"reserves of another kind only", {{1, 1101, 1, 100}}, {{2101, 1, 50}}, true, false},
      {"no reserves", {{1, 1101, 1, 100}}, {}, true, false},
      {"the second stack short", {{1, 1101, 1, 500}, {2, 2101, 1, 10}}, {{1101, 1, 9}, {2101, 1, 9}}, true, true},
      {"a reserve record holding none", {{1, 1101, 1, 100}}, {{1101, 1, 0}}, true, true},
      {"one below the limit", {{1, 1101, 1, 499}}, {{1101, 1, 1}}, true, true},
      {"the team's hero missing", {{1, 1101, 1, 100}}, {{1101, 1, 50}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (double id : {110.0, 111.0}) drop("teamsoldier", id);
    for (double id : {1.0, 2.0}) drop("homesoldier", id);
    double id = 110;
    for (const Stack& s : c.stacks) stackRow(id++, 11, s.slot, s.tmplId, s.level, s.amount);
    id = 1;
    for (const Reserve& r : c.reserves) reserveRow(id++, r.tmplId, r.level, r.amount);
    if (c.hero) {
      heroRow(111, 31, 3, 1);
    } else {
      drop("hero", 111);
    }
    v->selectTeamId = 11;
    const int step = match_.step(50005, *scene_);
    EXPECT_EQ(fillTopsUp(11), c.applies) << "the automatic fill";
    EXPECT_EQ(step, c.applies ? 1 : 0) << "the guide";
    if (match_.matched) {
      EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *at(*v, "btnAddSoldier")));
    }
  }
  // No team chosen: nothing to top up.
  v->selectTeamId.reset();
  EXPECT_EQ(match_.step(50005, *scene_), 0);
}

}  // namespace
