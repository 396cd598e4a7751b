// The war tutorial's cities and the fatigue points.

#include "app/models/team/wartunables.hpp"

#include <cmath>

namespace team::LogicGlobalDef {
namespace {

// Force follows from level, 100 for each, so a level 3 city has 300. Durability is the same for
// every tutorial city.
core::Value guideCity(const char* name, double level, double army) {
  return core::Value(core::Table::map({{core::Value("name"), core::Value(name)},
                                       {core::Value("level"), core::Value(level)},
                                       {core::Value("force"), core::Value(100 * level)},
                                       {core::Value("durable"), core::Value(1000)},
                                       {core::Value("army"), core::Value(army)},
                                       {core::Value("buffType"), core::Value(0)},
                                       {core::Value("achieve"), core::Value(0)},
                                       {core::Value("honor"), core::Value(0)}}));
}

core::Value list(std::initializer_list<core::Value> ids) { return core::Value(core::Table::list(ids)); }

}  // namespace

// The keys must match War_Guide_city_list, and a new city also needs an entry at the same position
// in each country's list.
core::Ref<core::Table> War_Guide_citys() {
  return core::Table::map({{core::Value(3002), guideCity("试炼关", 1, 1)},
                           {core::Value(3003), guideCity("试炼城", 2, 1)},
                           {core::Value(3004), guideCity("试炼堡", 2, 2)},
                           {core::Value(3005), guideCity("试炼营", 3, 2)}});
}

// Paired by position: 3003 is second in the tutorial list, so for country 1 it stands for 1103.
// The fourth city, 3005, stands for 1500 in all three countries.
core::Ref<core::Table> War_Guide_city_mapping() {
  return core::Table::map({{core::Value(1), list({1102, 1103, 1104, 1500})},
                           {core::Value(2), list({1202, 1203, 1204, 1500})},
                           {core::Value(3), list({1302, 1303, 1304, 1500})}});
}

core::Ref<core::Table> War_Guide_city_list() { return core::Table::list({3002, 3003, 3004, 3005}); }

// The level is the list index, so levels 1 to 5 have an icon and others find no entry.
core::Ref<core::Table> War_Mini_Map_Icon() {
  return core::Table::list({"dacheng1", "dacheng2", "dacheng3", "dacheng4", "dacheng5"});
}

}  // namespace team::LogicGlobalDef

namespace team {

double tiredPoints(double secondsLeft) {
  // Without this, a fatigue that ended 90 seconds ago would round to -1 point. A begun minute
  // counts in full: 61 seconds make 2 points.
  if (secondsLeft <= 0) return 0;
  return std::ceil(secondsLeft / LogicGlobalDef::War_TiredReduceTime);
}

}  // namespace team
