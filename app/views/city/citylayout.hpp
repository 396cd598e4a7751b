#pragma once
// The city's layout list: which buildings stand, the ornaments of their
// real level and one carriage per gathered currency, sorted so that what
// lies lower on the background draws over what lies higher.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/table.hpp"
#include "engine/geometry.hpp"

namespace city::layout {

// The five carriage places, in slot order.
inline const engine::Vec2 kResPointSlots[] = {{1126, 882}, {1005, 851}, {919, 775}, {804, 765}, {730, 685}};
inline constexpr int kResPointSlotCount = 5;

enum class Kind { Ornament = 0, Building = 1, Carriage = 2 };

struct Entry {
  Kind tp = Kind::Building;
  int lv = 0;          // buildings: the shown level
  int idx = 0;         // insertion number
  double id = 0;       // buildings: the template id
  int type = 0;        // carriages: the currency
  engine::Vec2 pos{};  // background units
  std::string icon{};  // ornaments: the frame name
  core::Value tmpl{};  // buildings: the template
};

// A building's record: its level and the end of its running upgrade (0 idle).
struct Record {
  int level = 0;
  double upgradeTime = 0;
};
using RecordOf = std::function<std::optional<Record>(double buildingId)>;

// The shown level (next level while upgrading) and the real level.
std::pair<int, int> Levels(const core::Table& tmpl, const std::optional<Record>& rec);
// Whether a building stands at all: built, or its level-0 row shows it.
bool IsShown(const core::Table& tmpl, int shownLevel, const core::Table& tmpls, const RecordOf& records);
// The whole list, sorted; markedTypes: the currencies the held points yield
// (any order, repeats allowed). A sixth currency and beyond gets no carriage.
std::vector<Entry> Build(const core::Table& tmpls, const RecordOf& records, std::vector<int> markedTypes);

}  // namespace city::layout
