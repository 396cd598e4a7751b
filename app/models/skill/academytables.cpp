/*
 * Turns an academy file into rows found by a two-number key. The two named readers only choose the
 * file and its key fields; readAcademyTable does the work and collects problems as texts for the
 * caller to log.
 */
#include "app/models/skill/academytables.hpp"

#include "core/format.hpp"
#include "core/table.hpp"

namespace skill {

// Lookups must build their keys here as well, in the same field order, or they miss the stored
// rows.
std::string academyKey(double first, double second) {
  return core::formatNumber(first) + "_" + core::formatNumber(second);
}

AcademyTable readAcademyTable(const app::FileReader& reader, const std::string& file, const char* first,
                              const char* second) {
  AcademyTable out;
  // The kit logs a text that does not read with its place.
  bool hadText = false;
  const core::Value rows = app::readTableFile(reader, file, hadText);
  if (!rows.isTable()) {
    out.errors.push_back(file +
                         (hadText ? ": the file does not read as a list of rows" : ": the academy table is missing"));
    return out;
  }
  for (double i = 1;; ++i) {
    const core::Value row = rows.asTable().get(i);
    // The first gap ends the list: with rows 1, 2 and 4, row 4 is not read.
    if (row.isNil()) break;
    const std::string place = file + ": row " + core::formatNumber(i);
    if (!row.isTable()) {
      out.errors.push_back(place + " is not a table");
      // A bad row is reported and skipped; the rows after it still count.
      continue;
    }
    const core::Value a = row.asTable().get(first), b = row.asTable().get(second);
    if (!a.isNumber() || !b.isNumber()) {
      out.errors.push_back(place + " has no number under " + (a.isNumber() ? second : first));
      continue;
    }
    out.rows.insert_or_assign(academyKey(a.asNumber(), b.asNumber()), row);
  }
  return out;
}

AcademyTable readHeroToSkillExp(const app::FileReader& reader) {
  return readAcademyTable(reader, kHeroToSkillExpFile, "quality", "star");
}

AcademyTable readHeroToSkillResearch(const app::FileReader& reader) {
  // The skill's quality comes first: skill quality 3 and hero quality 4 give "3_4".
  return readAcademyTable(reader, kHeroToSkillResearchFile, "skillQuality", "heroQuality");
}

}  // namespace skill
