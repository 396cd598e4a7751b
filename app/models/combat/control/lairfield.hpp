#pragma once
// The battle of an older monster lair, built on the client from the lair's
// template alone ("mapid", "playerteamid", "teamid"): the battle map of
// mapid, and each side its template team's TeamInfo made one battle team,
// alone in its army (the field picks the teams from the armies when it
// prepares the battle). The records come from the caller's sources, so the
// lair on the world map and tests give their own.

#include <functional>
#include <memory>

#include "core/value.hpp"

namespace combat {

class CombatField;
class FieldTemplates;

struct LairSources {
  // Null: the field keeps its own (none), and the battle is not valid.
  std::shared_ptr<FieldTemplates> templates;
  // The battle map record of an id, or nil.
  std::function<core::Value(double mapId)> map;
  // The TeamInfo of a template team, or nil.
  std::function<core::Value(double teamId)> teamInfo;
};

// A side whose TeamInfo is missing or does not build is left empty (and
// reported), so the field is not valid; the caller checks CheckValid().
std::shared_ptr<CombatField> buildLairField(const core::Value& lairTmpl, const LairSources& sources);

}  // namespace combat
