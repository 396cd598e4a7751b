/*
 * Loads the hero growth files into maps keyed by quality and a second number, so that a row is
 * found without scanning its list. One call to load fills everything and also derives two tables
 * from the rows: the talent level by star and the highest star by quality. The lookups only read
 * what load left, and answer nil, an empty optional or a plain default when there is no entry.
 */
#include "app/models/hero/growthtables.hpp"

#include <set>
#include <string>

#include "app/models/hero/herolog.hpp"
#include "core/error.hpp"
#include "core/value.hpp"
#include "core/whole.hpp"

namespace hero {
namespace {

core::Value required(const app::FileReader& reader, const char* file) {
  core::Value v = app::readTableFile(reader, file);
  if (!v.isTable()) core::raise(std::string("hero: the table file \"") + file + "\" is missing or unreadable");
  return v;
}

// A key field missing from a row is read as 0, and when two rows share a key the later one wins.
void indexRows(const core::Value& list, GrowthTables::Index& index, const char* first, const char* second) {
  forEachRow(list, [&](const core::Value& row) {
    index.insert_or_assign(GrowthTables::Key{numberOf(row, first), numberOf(row, second)}, row);
  });
}

}  // namespace

void GrowthTables::load(const app::FileReader& reader) {
  const core::Value pos = required(reader, kSkillPosOpenFile);
  indexRows(pos, skillPosOpen, "quality", "pos");
  indexRows(pos, skillPosStarOpen, "quality", "star");
  // A star that opens no position raises the talent level instead.
  std::map<double, std::set<double>> opening;
  forEachRow(pos, [&](const core::Value& row) { opening[numberOf(row, "quality")].insert(numberOf(row, "star")); });
  for (const auto& [quality, stars] : opening) {
    int level = 1;
    for (int star = 0; star <= 5; ++star) {
      // With positions opening at stars 0, 2 and 3, the levels for stars 0 to 5 come out as 1, 2,
      // 2, 2, 3, 4: stars 1, 4 and 5 open nothing, so each adds one.
      if (!stars.count(star)) ++level;
      talentLv[quality][star] = level;
    }
  }

  indexRows(required(reader, kStarUpgradeFile), starUpgrade, "quality", "star");
  for (const auto& [key, row] : starUpgrade) {
    const double star = numberOf(row, "star");
    auto it = starMax.find(key.first);
    // Only a star above 0 is recorded, so a quality whose rows stop at star 0 gets no entry and
    // GetMaxStar gives nothing for it.
    if (star > (it == starMax.end() ? 0 : it->second)) starMax[key.first] = star;
  }

  levelTmpls = required(reader, kExpFile);
  indexRows(required(reader, kSkillUpgradeFile), skillUpgrade, "quality", "level");
  indexRows(required(reader, kExSkillUpgradeFile), exSkillUpgrade, "quality", "level");

  const core::Value items = required(reader, kAddExpFile);
  heroExpAddItem = core::Table::make();
  items.asTable().forEach([&](const core::Value& k, const core::Value& v) {
    kLog.printInfo("add exp key:%s", core::toDisplayText(k).c_str());
    heroExpAddItem->set(k, v);
  });
}

core::Value GrowthTables::find(const Index& index, double a, double b) {
  auto it = index.find({a, b});
  return it == index.end() ? core::Value() : it->second;
}

int GrowthTables::GetTalentLv(double quality, double star) const {
  auto q = talentLv.find(quality);
  // A fractional star such as 2.5 is not rounded; it has no whole form and gets level 1.
  const std::optional<int> whole = core::wholeIn<int>(star);
  if (q == talentLv.end() || !whole) return 1;
  auto s = q->second.find(*whole);
  return s == q->second.end() ? 1 : s->second;
}

std::optional<double> GrowthTables::GetMaxStar(double quality) const {
  auto it = starMax.find(quality);
  if (it == starMax.end()) return std::nullopt;
  return it->second;
}

std::optional<double> GrowthTables::GetLevelMaxExp(double quality, double level) const {
  if (!levelTmpls.isTable()) return std::nullopt;
  const core::Value list = levelTmpls.asTable().get(quality);
  if (!list.isTable()) return std::nullopt;
  const core::Value e = list.asTable().get(level);
  if (!e.isNumber()) return std::nullopt;
  return e.asNumber();
}

int GrowthTables::GetLevelMax(double quality) const {
  if (!levelTmpls.isTable()) return 0;
  const core::Value list = levelTmpls.asTable().get(quality);
  if (!list.isTable()) return 0;
  int n = 0;
  forEachRow(list, [&](const core::Value&) { ++n; });
  // Three entries give 4, and an empty list gives 1, unlike the 0 of a missing list. Counting
  // stops at a gap, so entries 1, 2 and 4 give 3.
  return n + 1;
}

}  // namespace hero
