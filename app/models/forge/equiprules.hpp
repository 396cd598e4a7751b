#pragma once
// What the equipment screens work out from the records, apart from their
// widgets: a piece's extra attributes, the candidates a hero may wear in a
// slot, how many pieces of a set a hero wears, the reroll price, the order
// of the attribute list of a kind, and the smithy's chart list with its
// material.

#include <map>
#include <string>
#include <vector>

#include "app/models/cost/costmgr.hpp"
#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace forge {

// The "equipExAttr" records of the piece in ascending dataId.
std::vector<core::Value> exAttrs(app::MyApp& app, double equipId);
// Whether any of them holds a pending reroll result.
bool hasPendingRoll(const std::vector<core::Value>& attrs);

// Pieces of equipment type `type` out of the forge and worn by nobody or by
// hero: the worn one first, then by template sortid (then dataId).
std::vector<core::Value> equipCandidates(app::MyApp& app, double type, double heroId);
// The "heroequip" pieces of hero whose template belongs to set symp.
int wornSetCount(app::MyApp& app, double heroId, double symp);

// The reroll's price: the grade's cost, then its lock cost times the locked
// count, entries of one (type, param) merged. allLocked only with a lock
// cost and every entry of the lock map locked.
struct RerollCost {
  std::vector<cost::Cost> costs;
  bool allLocked = false;
};
RerollCost rerollCost(const core::Value& row, const std::map<double, int>& locks);

// "<quality>_<type>_<grade>_<star>" of the template: the kind table's name.
std::string kindTableName(const core::Value& equipTmpl);
// The kind table's entries by sort desc, rarity desc, id asc.
std::vector<core::Value> sortedKindEntries(const core::Value& table);

// One chart the player holds, for the smithy's upgrade page.
struct ChartEntry {
  core::Value record;    // the "item" record
  core::Value itemTmpl;  // its item template
  core::Value chart;     // its chart record
  bool canUpgrade = false;
};
// Charts with a record, can-upgrade first, then by item sortid (then dataId).
std::vector<ChartEntry> chartEntries(app::MyApp& app);
// Free pieces (out of the forge, worn or not) whose template's chartKey is key.
std::vector<core::Value> chartMaterials(app::MyApp& app, double chartKey);
// Every cost of the list covered, tested without a prompt.
bool costsCovered(app::MyApp& app, const core::Value& costs);

}  // namespace forge
