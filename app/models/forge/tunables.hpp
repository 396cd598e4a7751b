#pragma once
// The smithy's tunables: when a speed-up is free, what a minute of forging
// costs, what opening a slot costs, which rate-up group a smithy level
// selects and how much forge time each level takes off each tier. The
// manager takes them as options, so tests can set any of them.

#include <map>

namespace forge {

struct Tunables {
  // War_Forege_FreeTime: remaining seconds at or below which a speed-up is free.
  double freeTime = 300;
  // War_Forege_SpeedForgeEquip: minutes of forging one unit of gold buys.
  double speedForgeEquip = 10;
  // War_Forege_SloxOpen: gold price of opening slot n.
  std::map<int, double> slotOpen = {{1, 0}, {2, 200}, {3, 500}};
  // War_Forege_ForgelvGrpId: smithy level to rate-up group, at the levels
  // where the group changes.
  std::map<int, int> forgeLvGrpId = {{1, 1}, {5, 2}};
  // War_Forege_buildlvReduceTime: smithy level to forge-time reduction in
  // percent, by tier.
  std::map<int, std::map<int, double>> buildLvReduceTime = {
      {1, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},   {2, {{1, 5}, {2, 0}, {3, 0}, {4, 0}}},
      {3, {{1, 5}, {2, 5}, {3, 0}, {4, 0}}},   {4, {{1, 10}, {2, 5}, {3, 5}, {4, 0}}},
      {5, {{1, 10}, {2, 10}, {3, 5}, {4, 5}}},
  };
};

}  // namespace forge
