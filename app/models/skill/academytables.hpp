#pragma once
// The skill academy's two tables, read once when the skill manager is made:
// "config/academy/herotoskillexp" (what dismissing a hero of a quality and
// star yields) and "config/academy/herotoskillresearch" (what feeding a hero
// of a quality adds to a skill of a quality). Each file is a list of rows
// read from row 1 up to the first missing number; a row is kept under its
// two key fields joined by "_" (quality 4, star 1: "4_1"), a later row of
// the same key replacing an earlier one.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "core/value.hpp"

namespace skill {

// Rows by key.
using AcademyRows = std::map<std::string, core::Value, std::less<>>;

struct AcademyTable {
  AcademyRows rows;
  // For the error log: a missing or unreadable file, a row that is not a
  // table or lacks a key field (left out).
  std::vector<std::string> errors;
};

inline constexpr const char* kHeroToSkillExpFile = "config/academy/herotoskillexp";
inline constexpr const char* kHeroToSkillResearchFile = "config/academy/herotoskillresearch";

// Reads one academy file, keying its rows by the fields first and second.
AcademyTable readAcademyTable(const app::FileReader& reader, const std::string& file, const char* first,
                              const char* second);
AcademyTable readHeroToSkillExp(const app::FileReader& reader);
AcademyTable readHeroToSkillResearch(const app::FileReader& reader);

// "4_1" for 4 and 1.
std::string academyKey(double first, double second);

}  // namespace skill
