// The battle side tells the rules what the game's own code works out from
// the records the server sent: the soldiers a team's hero leads, which caps
// what the team page's add moves into a stack and what a new hero keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/msgtag.hpp"
#include "tests/tools/localserver/request.hpp"
#include "tools/localserver/battles/referee.hpp"
#include "tools/localserver/scenario.hpp"

namespace {

using localserver_test::request;
namespace tag = native::MSG_TAG;

TEST(Referee, AnAddOrAHeroChoiceReadsTheSoldiersTheHeroLeads) {
  const auto scenario =
      localserver::Scenario::load(localserver::sourceRoot() + "/tools/localserver/scenarios/battle.json");
  localserver::World world = scenario.start();
  const localserver::Clock clock{1'750'000'000, 1};
  localserver::Referee referee(localserver::Referee::defaultRoot());
  // The login pushes the records: team 702 led by hero 802 (template 101
  // at level 3, one star), team 701 by hero 801 (level 5).
  for (const auto& m : scenario.answer(*request(tag::MsgTpChannelLogin), world, clock)) referee.sent(*m);

  // Template 101: 200 soldiers and 7 leadership a level, grown 1.1 at one star.
  struct Case {
    int type;
    std::vector<native::QelNetMsg::Field> fields;  // an add names the team, a choice the hero
    double cap;
  };
  const Case cases[] = {
      {tag::Team_AddSoldier, {702.0, 1101.0, 3.0, 1.0}, 223},
      {tag::Team_AddSoldier, {701.0, 1101.0, 3.0, 1.0}, 238},
      {tag::Team_AddSoldier, {799.0, 1101.0, 3.0, 1.0}, 0},
      {tag::Team_Create, {802.0, 2.0}, 223},
      {tag::Team_Create, {801.0, 2.0}, 238},
      {tag::Team_Create, {899.0, 2.0}, 0},
  };
  for (const Case& c : cases) {
    localserver::Vars vars{{localserver::kTeamSoldierCap, std::int64_t{-1}}};
    referee.before(*request(c.type, c.fields), vars);
    EXPECT_TRUE(localserver::sameValue(vars.at(localserver::kTeamSoldierCap), localserver::VarValue(c.cap)))
        << c.type << " " << std::get<double>(c.fields[0]);
  }
  // A scenario that does not declare the cap is left alone.
  localserver::Vars none;
  referee.before(*request(tag::Team_AddSoldier, {702.0, 1101.0, 3.0, 1.0}), none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
