#pragma once
// The pushed war battles a player watches, kept per war city until the
// watching views take them: each city holds the records of one battle, one
// per pair of teams ("atkTeamId_defTeamId").

#include <map>
#include <optional>
#include <string>

#include "core/table.hpp"

namespace native {
class QelNetMsg;
}

namespace combat {

class WatchCache {
 public:
  // A record of a city's battle: a push for another battle of the city
  // drops every record kept for the previous one; the same pair again
  // replaces its record.
  void Push(double battleId, double cityId, double atkTeamId, double defTeamId, core::Ref<core::Table> record);

  // The record of that pair, taken out; null when it is not there.
  core::Ref<core::Table> PopWatchCombat(double cityId, double atkTeamId, double defTeamId);
  // One record of the city, taken out: the earliest `startTime`, then the
  // lowest key; null when the city holds none.
  core::Ref<core::Table> PopWatchCombat(double cityId);
  bool IsWatchCombatExist(double cityId) const;

  // War_PushWatchCombat: battle id, city id, attacking and defending team
  // ids, start time (the record's `startTime`), then the record's pieces.
  // False when no piece reads (nothing is kept).
  bool OnPushWatchCombat(native::QelNetMsg& m);

  static std::string watchKey(double atkTeamId, double defTeamId);

 private:
  struct Entry {
    double battleId = 0;
    std::map<std::string, core::Ref<core::Table>> records;
  };
  std::map<double, Entry> watchCombatMap;
};

}  // namespace combat
