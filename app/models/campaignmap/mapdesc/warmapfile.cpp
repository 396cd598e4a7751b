// Checking the season map description member by member.

#include "app/models/campaignmap/mapdesc/warmapfile.hpp"

#include <cstdint>

#include "app/models/campaignmap/mapdesc/datachecks.hpp"
#include "core/document.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "core/table.hpp"

namespace campaignmap {
namespace {

using core::DataNode;

using namespace datachecks;
// Positions in this file are objects with x and y, not two-entry lists.
void point(const DataNode& n) {
  object(n);
  required(n, "x");
  required(n, "y");
  number(n["x"]);
  number(n["y"]);
}
// A key that is the decimal text of a whole number.
void decimalKey(const DataNode& entry, const core::Value& key, bool emptyToo) {
  if (!key.isText()) entry.fail("expected a decimal key");
  const std::string_view k = key.asText();
  // The empty key is let through only for cityFarms; area and cloud refuse it.
  if (k.empty() && emptyToo) return;
  // Fifteen digits at most keep the number below 2^53, so it can be held exactly as a double.
  bool ok = !k.empty() && k.size() <= 15;
  for (char c : k) ok = ok && c >= '0' && c <= '9';
  if (!ok) entry.fail("key \"" + std::string(k) + "\" is not a decimal number");
}
// The number itself is dropped; whole is called for its check of the range.
void wholeId(const DataNode& n) { (void)n.whole<std::int64_t>({0, std::int64_t{1} << 53}); }

void city(const DataNode& c) {
  object(c);
  // Presence is tested before any member is read, so a gap is reported at the city with the
  // member's name.
  for (const char* m : {"tmplid", "pos", "anchorB", "anchorT", "imgoffset", "icon"}) required(c, m);
  wholeId(c["tmplid"]);
  // Optional, but when given it must be 0 or 1.
  if (c.has("type")) (void)c["type"].whole<int>({0, 1});
  for (const char* m : {"pos", "anchorB", "anchorT", "imgoffset"}) point(c[m]);
  if (c.has("flagpos")) point(c["flagpos"]);
  text(c["icon"]);
  if (c.has("isLost") && !c["isLost"].isBool()) c["isLost"].fail("expected true or false");
}

void site(const DataNode& s) {
  object(s);
  for (const char* m : {"tmplid", "pos", "func", "icon"}) required(s, m);
  wholeId(s["tmplid"]);
  point(s["pos"]);
  text(s["func"]);
  text(s["icon"]);
  if (s.has("upPos")) point(s["upPos"]);
}

// Takes city ids separated by commas, with no spaces; a single id is enough.
void pathText(const DataNode& p) {
  text(p);
  const std::string_view t = p.text();
  std::size_t start = 0;
  // The comparison includes the end of the text so that a trailing comma is caught. In "12," the
  // first piece ends at 2, start becomes 3, which equals the size, and the empty piece found there
  // fails. In "12,34" start ends at 6, past the size of 5, and the loop stops. An empty text fails
  // on its first turn.
  while (start <= t.size()) {
    std::size_t end = t.find(',', start);
    if (end == std::string_view::npos) end = t.size();
    const std::string_view piece = t.substr(start, end - start);
    bool ok = !piece.empty() && piece.size() <= 15;
    for (char c : piece) ok = ok && c >= '0' && c <= '9';
    if (!ok) p.fail("\"" + std::string(piece) + "\" is not a city id");
    start = end + 1;
  }
}

void cloud(const DataNode& r) {
  object(r);
  for (const char* m : {"x", "y", "width", "height", "icon"}) required(r, m);
  for (const char* m : {"x", "y", "width", "height"}) number(r[m]);
  // Both ends are allowed, so 0 and 65536 pass. The negated comparison also refuses a value that
  // is not a number at all, for which every ordering test is false.
  for (const char* m : {"width", "height"})
    if (!(r[m].number() >= 0) || r[m].number() > 65536) r[m].fail("expected a size from 0 to 65536");
  // Here the ends are excluded: a coordinate of exactly 1e7 is refused. Negative ones are fine, so
  // a cloud may start left of or above the origin.
  for (const char* m : {"x", "y"})
    if (!(r[m].number() > -1.0e7 && r[m].number() < 1.0e7)) r[m].fail("expected a coordinate within 1e7");
  text(r["icon"]);
}

void decode(const DataNode& top) {
  object(top);
  // All members are required up front, even when empty; an empty list or object passes the checks
  // below.
  for (const char* m : {"width", "height", "cities", "cityFarms", "paths", "area", "cloud", "barrier"})
    required(top, m);
  number(top["width"]);
  number(top["height"]);
  listOf(top["cities"], city);
  object(top["cityFarms"]).forEach([](const core::Value& k, const DataNode& list) {
    decimalKey(list, k, true);
    listOf(list, site);
  });
  listOf(top["paths"], pathText);
  object(top["area"]).forEach([](const core::Value& k, const DataNode& list) {
    decimalKey(list, k, false);
    listOf(list, wholeId);
  });
  // Each key holds a list of clouds, even when there is just one.
  object(top["cloud"]).forEach([](const core::Value& k, const DataNode& list) {
    decimalKey(list, k, false);
    listOf(list, cloud);
  });
  listOf(top["barrier"], wholeId);
}

}  // namespace

std::string warMapFile(double mapId) { return "config/war/map" + core::formatNumber(mapId) + ".json"; }

core::Decoded<core::Value> decodeWarMap(std::string_view text, const std::string& file) {
  core::Decoded<core::Document> doc = core::readJson(text, file);
  if (!doc) return doc.error();
  try {
    // decode builds nothing. It either returns, leaving the tree as parsed, or throws at the first
    // node that does not fit.
    decode(DataNode(*doc));
  } catch (const core::DataFailure& e) {
    return e.error();
  }
  // Members that no check mentions stay in the returned value.
  return doc->root;
}

}  // namespace campaignmap
