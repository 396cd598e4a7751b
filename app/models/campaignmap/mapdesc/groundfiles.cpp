/*
 * Checks the war map's decoration and road JSON and gives back the parsed root unchanged. Both
 * decoders go through decodeWith, which parses the text, runs the matching check over the tree and
 * turns a thrown DataFailure into a returned error. The decoration check has two stages: first the
 * form of each entry, then each reference, followed with the same resolveObstacle that callers
 * use.
 */
#include "app/models/campaignmap/mapdesc/groundfiles.hpp"

#include <cstdint>

#include "app/models/campaignmap/mapdesc/datachecks.hpp"
#include "core/document.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace campaignmap {
namespace {

using core::DataNode;

using namespace datachecks;
void numbers(const DataNode& n, std::initializer_list<const char*> names) {
  for (const char* m : names) {
    required(n, m);
    number(n[m]);
  }
}
// "column_row", both decimal.
void areaKey(const DataNode& at, const core::Value& key) {
  // A key that is not text becomes an empty view, which has no underscore and so fails below.
  const std::string_view k = key.isText() ? key.asText() : std::string_view();
  const std::size_t bar = k.find('_');
  // Needs at least one digit on both sides: "12_7" passes, "_7" and "12_" fail here, and "1_2_3"
  // fails in the loop because only the first underscore is excused.
  bool ok = bar != std::string_view::npos && bar > 0 && bar + 1 < k.size() && k.size() <= 31;
  for (std::size_t i = 0; ok && i < k.size(); ++i) ok = i == bar || (k[i] >= '0' && k[i] <= '9');
  if (!ok) at.fail("area key \"" + std::string(k) + "\" is not column_row");
}

void obstacle(const DataNode& e) {
  object(e);
  // An entry is either a reference or an obstacle of its own. With refAreaTag it needs only the
  // area and a position from 1 up, and the early return skips the members of a real obstacle.
  if (e.has("refAreaTag")) {
    text(e["refAreaTag"]);
    required(e, "refAreaIdx");
    (void)e["refAreaIdx"].whole<std::int64_t>({1, std::int64_t{1} << 31});
    return;
  }
  required(e, "gid");
  numbers(e, {"x", "y", "width", "height"});
}

void picture(const DataNode& p) {
  object(p);
  required(p, "image");
  text(p["image"]);
  numbers(p, {"x", "y"});
}

void tmpl(const DataNode& t) {
  object(t);
  required(t, "image");
  listOf(t["image"], picture);
}

void decorations(const DataNode& top) {
  object(top);
  required(top, "obsArea");
  required(top, "obsTmpl");
  // This pass must finish for all areas before references are followed, since a reference may lead
  // to an area that comes later. It also ensures that the entries visited below are objects.
  object(top["obsArea"]).forEach([](const core::Value& k, const DataNode& list) {
    areaKey(list, k);
    listOf(list, obstacle);
  });
  const core::Value areas = top["obsArea"].value();  // a copy: the node is a temporary
  top["obsArea"].forEach([&](const core::Value& k, const DataNode& list) {
    list.forEach([&](const core::Value& i, const DataNode& e) {
      // An entry that refers to itself, directly or in a circle, uses up the step limit, resolves
      // to nil and is refused here.
      if (e.has("refAreaTag") && resolveObstacle(areas, k.asText(), core::wholeOr<std::int64_t>(i, 0)).isNil())
        e.fail("the reference leads to no obstacle");
    });
  });
  const DataNode& t = top["obsTmpl"];
  // The templates may come as a list or as a keyed object; either way each one gets the same
  // check.
  if (t.isTable() && t.isArray())
    listOf(t, tmpl);
  else
    object(t).forEach([](const core::Value&, const DataNode& e) { tmpl(e); });
}

void point(const DataNode& p) {
  array(p);
  int n = 0;
  p.forEach([&](const core::Value&, const DataNode& c) {
    number(c);
    ++n;
  });
  // Counting the entries refuses both [5] and [5, 6, 7].
  if (n != 2) p.fail("expected a pair [x, y]");
}

void roads(const DataNode& top) {
  object(top);
  required(top, "area");
  required(top, "road");
  object(top["area"]).forEach([](const core::Value& k, const DataNode& list) {
    areaKey(list, k);
    listOf(list, text);
  });
  object(top["road"]).forEach([](const core::Value&, const DataNode& list) { listOf(list, point); });
}

template <class F>
core::Decoded<core::Value> decodeWith(std::string_view text, const std::string& file, F check) {
  core::Decoded<core::Document> doc = core::readJson(text, file);
  if (!doc) return doc.error();
  // The checks stop at the first bad node by throwing, so one error is reported per file.
  try {
    check(DataNode(*doc));
  } catch (const core::DataFailure& e) {
    return e.error();
  }
  return doc->root;
}

}  // namespace

core::Value resolveObstacle(const core::Value& obsArea, std::string_view area, std::int64_t index) {
  std::string a(area);
  // Step 0 reads the starting entry and each reference costs one more step, so 64 references are
  // followed at most and a circle ends in nil.
  for (int step = 0; step <= 64 && obsArea.isTable(); ++step) {
    const core::Value list = obsArea.asTable().get(std::string_view(a));
    // Positions count from 1 but arrayPart from 0, so position 1 reads element 0. The range is
    // tested before the cast, which would turn a 0 or negative position into a huge index.
    if (!list.isTable() || index < 1 || index > static_cast<std::int64_t>(list.asTable().arrayPart().size())) return {};
    const core::Value e = list.asTable().arrayPart()[static_cast<std::size_t>(index - 1)];
    if (!e.isTable()) return {};
    const core::Value tag = e.asTable().get("refAreaTag");
    if (!tag.isText()) return e;
    // The tag is copied into an owned string, because the entry it belongs to goes away before the
    // next turn looks the area up.
    a = std::string(tag.asText());
    // A position that is no whole number becomes 0, which the range test refuses on the next turn.
    index = core::wholeOr<std::int64_t>(e.asTable().get("refAreaIdx"), 0);
  }
  return {};
}

std::string decorationFile(double mapId) { return "campaignmap/map" + core::formatNumber(mapId) + ".json"; }
std::string roadFile(double mapId) { return "campaignmap/map" + core::formatNumber(mapId) + "_road.json"; }

core::Decoded<core::Value> decodeDecorations(std::string_view text, const std::string& file) {
  return decodeWith(text, file, decorations);
}
core::Decoded<core::Value> decodeRoads(std::string_view text, const std::string& file) {
  return decodeWith(text, file, roads);
}

}  // namespace campaignmap
