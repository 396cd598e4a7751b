// The fight watch's two queues read from the battle teams, as a table.

#include "app/models/citybattle/watch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/table.hpp"

namespace {

using core::Value;

// The place is a Value and not a number, so that cases can pass a fraction or a text.
Value team(double id, Value place, double defence) {
  return Value(core::Table::map(
      {{Value("dataId"), Value(id)}, {Value("battlePos"), place}, {Value("isDefence"), Value(defence)}}));
}

// An empty place reads as 0, and a team without a numeric dataId as -1, so a gap cannot be
// mistaken for a broken entry.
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
  // Place 1 is the front of a queue. A queue reaches only to its last occupied place: teams at 1
  // and 3 give 11, 0, 13. Teams 15 and 14 both claim place 1 and arrive in that order, yet 14
  // stands, so the lower id decides and not the order of arrival.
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

}  // namespace
