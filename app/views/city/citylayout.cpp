/*
 * Turns the building templates and the player's records into one flat draw list. Build walks the
 * templates by ascending id, asks Levels and IsShown about each one, then adds the building and
 * its ornaments. Carriages follow, and a final sort puts everything in drawing order. Nothing is
 * kept between calls; records are reached only through the RecordOf callback.
 */
#include "app/views/city/citylayout.hpp"

#include <algorithm>

namespace city::layout {

namespace {

// A level-0 row marks a building that starts unbuilt; without one it stands from the start at
// level 1.
bool hasLevel0Row(const core::Table& tmpl) {
  const core::Value up = tmpl.get("upgrade");
  return up.isTable() && up.asTable().get(0.0).isTable();
}

// A level a show condition compares with: the record's, or 1 for a building
// open from the start (also when its record still says 0).
int conditionLevel(double id, const core::Table& tmpls, const RecordOf& records) {
  const core::Value t = tmpls.get(id);
  const bool openFromStart = t.isTable() && !hasLevel0Row(t.asTable());
  const std::optional<Record> r = records(id);
  if (r && r->level != 0) return r->level;
  return openFromStart ? 1 : 0;
}

// Sorting makes the insertion numbers, and so the order of entries at equal height, independent of
// the table's iteration order.
std::vector<double> sortedIds(const core::Table& tmpls) {
  std::vector<double> ids;
  tmpls.forEach([&](const core::Value& k, const core::Value& v) {
    if (k.isNumber() && v.isTable()) ids.push_back(k.asNumber());
  });
  std::sort(ids.begin(), ids.end());
  return ids;
}

engine::Vec2 posOf(const core::Value& v) {
  if (!v.isTable()) return {};
  return {static_cast<float>(v.asTable().get("x").numberOr(0)), static_cast<float>(v.asTable().get("y").numberOr(0))};
}

}  // namespace

std::pair<int, int> Levels(const core::Table& tmpl, const std::optional<Record>& rec) {
  // A record at level 3 with an upgrade running gives {4, 3}; idle it gives {3, 3}.
  if (rec) return {rec->level + (rec->upgradeTime != 0 ? 1 : 0), rec->level};
  const int lv = hasLevel0Row(tmpl) ? 0 : 1;
  return {lv, lv};
}

bool IsShown(const core::Table& tmpl, int shownLevel, const core::Table& tmpls, const RecordOf& records) {
  if (shownLevel > 0) return true;
  const core::Value row = tmpl.get("upgrade").isTable() ? tmpl.get("upgrade").asTable().get(0.0) : core::Value();
  if (!row.isTable()) return false;
  const core::Value cond = row.asTable().get("condition");
  // A level-0 row without a condition, or without a show part, lets the building stand
  // unconditionally.
  if (!cond.isTable()) return true;
  const core::Value show = cond.asTable().get("show");
  if (!show.isTable()) return true;
  const double build = show.asTable().get("build").numberOr(0);
  const double level = show.asTable().get("level").numberOr(0);
  return conditionLevel(build, tmpls, records) >= level;
}

std::vector<Entry> Build(const core::Table& tmpls, const RecordOf& records, std::vector<int> markedTypes) {
  std::vector<Entry> out;
  auto add = [&](Entry e) {
    e.idx = static_cast<int>(out.size());
    out.push_back(std::move(e));
  };
  for (double id : sortedIds(tmpls)) {
    const core::Table& t = tmpls.get(id).asTable();
    const auto [lv, rl] = Levels(t, records(id));
    if (!IsShown(t, lv, tmpls, records)) continue;
    add({.tp = Kind::Building, .lv = lv, .id = id, .pos = posOf(t.get("pos")), .tmpl = tmpls.get(id)});
    // Ornaments follow the real level, so during an upgrade from 3 to 4 those of level 3 stay
    // while the building is already listed at 4.
    const core::Value orn =
        t.get("ornament").isTable() ? t.get("ornament").asTable().get(static_cast<double>(rl)) : core::Value();
    if (!orn.isTable()) continue;
    for (const core::Value& o : orn.asTable().arrayPart()) {
      if (!o.isTable()) continue;
      add({.tp = Kind::Ornament,
           .id = id,
           .pos = posOf(o.asTable().get("pos")),
           .icon = core::toDisplayText(o.asTable().get("icon"))});
    }
  }
  // Sorted and without repeats, the currencies take the slots in ascending order, and values of 0
  // or less use none up: {3, 1, 3, 0} puts 1 at (1126, 882) and 3 at (1005, 851).
  std::sort(markedTypes.begin(), markedTypes.end());
  markedTypes.erase(std::unique(markedTypes.begin(), markedTypes.end()), markedTypes.end());
  int slot = 0;
  for (int type : markedTypes) {
    if (type <= 0) continue;
    if (slot >= kResPointSlotCount) break;
    add({.tp = Kind::Carriage, .type = type, .pos = kResPointSlots[slot++]});
  }
  // Larger y comes first and is drawn first. At equal y the later insertion comes first, so a
  // building lands after, and thus over, its own ornaments at the same height.
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    if (a.pos.y != b.pos.y) return a.pos.y > b.pos.y;
    return a.idx > b.idx;
  });
  return out;
}

}  // namespace city::layout
