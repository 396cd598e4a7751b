// The fight watch's rules as tables: the two queues read from the battle
// teams, the played seconds of a replay and the playback speed.

#include "app/models/citybattle/watch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/table.hpp"

namespace {

using core::Value;

Value team(double id, Value place, double defence) {
  return Value(core::Table::map(
      {{Value("dataId"), Value(id)}, {Value("battlePos"), place}, {Value("isDefence"), Value(defence)}}));
}

std::vector<double> ids(const std::vector<Value>& queue) {
  std::vector<double> out;
  for (const Value& v : queue) out.push_back(v.isNil() ? 0 : v.asTable().get("dataId").numberOr(-1));
  return out;
}

TEST(WatchQueues, TeamsStandAtTheirPlacesBySide) {
  struct Case {
    const char* name;
    std::vector<Value> teams;
    std::vector<double> attack, defence;
  };
  const std::vector<Case> cases = {
      {"both sides in place order",
       {team(12, Value(2), 0), team(11, Value(1), 0), team(21, Value(1), 1)},
       {11, 12},
       {21}},
      {"a gap stays empty", {team(11, Value(1), 0), team(13, Value(3), 0)}, {11, 0, 13}, {}},
      {"place 0 waits outside the queue", {team(11, Value(0), 0), team(12, Value(1), 0)}, {12}, {}},
      {"a defence flag other than 1 attacks", {team(11, Value(1), 2)}, {11}, {}},
      {"two on one place: the lower id stands", {team(15, Value(1), 1), team(14, Value(1), 1)}, {}, {14}},
      {"a place that is no whole number, or too far back, is dropped",
       {team(11, Value(1.5), 0), team(12, Value("x"), 0), team(13, Value(citybattle::kWatchPlaces + 1.0), 0),
        team(14, Value(-1), 0)},
       {},
       {}},
  };
  for (const Case& c : cases) {
    const citybattle::WatchQueues q = citybattle::watchQueues(c.teams);
    EXPECT_EQ(ids(q.attack), c.attack) << c.name;
    EXPECT_EQ(ids(q.defence), c.defence) << c.name;
  }
}

TEST(WatchPace, PlayedSecondsCountFinishedFightsAndTheCurrentOneRoundedUp) {
  EXPECT_EQ(citybattle::playedSeconds(0, 0), 0);
  EXPECT_EQ(citybattle::playedSeconds(0, 0.9991), 1) << "0.9991 s rounds up to 1000 ms";
  EXPECT_EQ(citybattle::playedSeconds(0, 0.998), 0);
  EXPECT_EQ(citybattle::playedSeconds(12500, 0.4), 12);
  EXPECT_EQ(citybattle::playedSeconds(12500, 0.5), 13);
}

TEST(WatchPace, FastWhileBehindOrAnotherReplayWaits) {
  struct Case {
    const char* name;
    double scale, behind;
    bool waiting;
    double after;
  };
  const std::vector<Case> cases = {
      {"on time", 1, 0, false, 1},
      {"more than 8 s behind", 1, 8.5, false, 4},
      {"exactly 8 s behind keeps the speed", 1, 8, false, 1},
      {"5 to 8 s behind keeps 1x", 1, 6, false, 1},
      {"5 to 8 s behind keeps 4x", 4, 6, false, 4},
      {"exactly 5 s behind keeps 4x", 4, 5, false, 4},
      {"caught up", 4, 4.9, false, 1},
      {"a waiting replay hurries an on-time one", 1, 0, true, 4},
      {"and keeps it fast though caught up", 4, 0, true, 4},
      {"a replay ahead of the server slows down", 4, -3, false, 1},
      {"a speed of 2 set elsewhere is raised", 2, 9, false, 4},
      {"and stays between the bounds", 2, 1, false, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(citybattle::watchScale(c.scale, c.behind, c.waiting), c.after) << c.name;
}

}  // namespace
