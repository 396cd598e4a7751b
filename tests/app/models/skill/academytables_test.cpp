/*
 * Checks how the academy's tables are read into rows keyed by two numbers, such as "4_1". Two
 * tests read the shipped config folder and pin its values, so editing those tables means editing
 * the numbers here. The last one hands short texts to the general reader to fix where reading
 * stops and what is reported. Problems come back in the table's errors beside the rows that could
 * be read, so both are checked together.
 */
#include "app/models/skill/academytables.hpp"

#include <gtest/gtest.h>

#include "core/table.hpp"
#include "tests/support/log_capture.hpp"

namespace skill {
namespace {

// The reader is built on the first call and kept until the program ends, so the returned reference
// stays valid.
const app::FileReader& shipped() {
  static const app::FileReader reader = app::configFolderReader(std::string(GAME_SOURCE_DIR) + "/config");
  return reader;
}

// A missing row or field gives -1, which keeps it apart from a real 0; many expected values below
// are 0, so this matters.
double field(const AcademyRows& rows, const std::string& key, const char* name) {
  auto it = rows.find(key);
  return it == rows.end() ? -1 : it->second.asTable().get(name).numberOr(-1);
}

// The shipped research table: only skills of quality 3 and 4 can be fed.
TEST(AcademyTables, ShippedResearchValues) {
  const AcademyTable t = readHeroToSkillResearch(shipped());
  EXPECT_TRUE(t.errors.empty());
  EXPECT_EQ(t.rows.size(), 36u);
  // Indexed by hero quality minus one: a hero of quality 3 gives 10 to a skill of quality 3 but
  // only 1 to one of quality 4.
  const double quality3[] = {0, 5, 10, 40, 40, 40};
  const double quality4[] = {0, 0, 1, 15, 15, 15};
  for (int hero = 1; hero <= 6; ++hero) {
    SCOPED_TRACE(hero);
    EXPECT_EQ(field(t.rows, academyKey(3, hero), "researchVal"), quality3[hero - 1]);
    EXPECT_EQ(field(t.rows, academyKey(4, hero), "researchVal"), quality4[hero - 1]);
    // These must be rows that hold 0, as an absent row would give -1. With qualities 3 and 4 they
    // make up the 36 rows, six by six.
    for (int skill : {1, 2, 5, 6}) EXPECT_EQ(field(t.rows, academyKey(skill, hero), "researchVal"), 0);
    EXPECT_EQ(field(t.rows, academyKey(3, hero), "researchExVal"), hero >= 2 ? 30 : 0);
  }
  EXPECT_EQ(t.rows.count(academyKey(7, 1)), 0u);
}

TEST(AcademyTables, ShippedHeroSkillExpRows) {
  const AcademyTable t = readHeroToSkillExp(shipped());
  EXPECT_TRUE(t.errors.empty());
  const struct {
    int quality, star;
    double skillExp, dropId, item, amount;  // item -1: no drop list
  } rows[] = {
      {1, 0, 1, 0, -1, 0},         {4, 1, 400, 12104, 152, 2}, {5, 1, 2000, 12105, 153, 2},
      {6, 1, 5000, 12105, 153, 2}, {1, 2, 4, 0, -1, 0},        {2, 2, 4, 0, -1, 0},
      {3, 2, 20, 12203, 151, 4},   {4, 2, 800, 12204, 152, 4}, {5, 2, 4000, 12205, 153, 4},
  };
  for (const auto& r : rows) {
    const std::string key = academyKey(r.quality, r.star);
    SCOPED_TRACE(key);
    // Stops the test here if the row is absent, since at() below would throw.
    ASSERT_EQ(t.rows.count(key), 1u);
    EXPECT_EQ(field(t.rows, key, "skillExp"), r.skillExp);
    EXPECT_EQ(field(t.rows, key, "dropId"), r.dropId);
    const core::Value drops = t.rows.at(key).asTable().get("dropList");
    if (r.item < 0) {
      EXPECT_TRUE(drops.isNil());
      continue;
    }
    // Lists count from 1, and only the first drop is compared.
    const core::Value drop = drops.asTable().get(1.0);
    EXPECT_EQ(drop.asTable().get("type").numberOr(-1), 4);
    EXPECT_EQ(drop.asTable().get("param").numberOr(-1), r.item);
    EXPECT_EQ(drop.asTable().get("amount").numberOr(-1), r.amount);
  }
}

// Rows are read up to the first missing number; a row without its key
// numbers is left out and said. A text that does not read is also logged
// with the file's name and its place.
TEST(AcademyTables, RowsAndTheirKeys) {
  // In the first case row 3 is absent, so row 4 is never reached, and that is no error. In the
  // third, rows 1 and 2 are reported by position while row 3 is still read. The key keeps a
  // fraction, as in "1_0.5".
  const struct {
    const char* text;
    std::vector<std::string> keys;
    std::vector<std::string> errors;
    bool logged = false;
  } cases[] = {
      {"{{quality = 1, star = 0}, {quality = 2, star = 0}, [4] = {quality = 3, star = 0}}", {"1_0", "2_0"}, {}},
      {"{{quality = 1, star = 0}, {quality = 1, star = 0.5}}", {"1_0", "1_0.5"}, {}},
      {"{{quality = 1}, 7, {quality = 2, star = 1}}",
       {"2_1"},
       {"t: row 1 has no number under star", "t: row 2 is not a table"}},
      {"", {}, {"t: the academy table is missing"}},
      {"7", {}, {"t: the file does not read as a list of rows"}},
      {"{", {}, {"t: the file does not read as a list of rows"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    // Gives the same text whatever name is asked for; the name "t" matters only in the messages.
    const app::FileReader reader = [&](std::string_view) { return std::optional<std::string>(text); };
    const AcademyTable t = readAcademyTable(reader, "t", "quality", "star");
    std::vector<std::string> keys;
    for (const auto& [key, row] : t.rows) keys.push_back(key);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(t.errors, c.errors);
    const std::vector<std::string> logged = testsupport::takeErrors();
    // The text "7" reads well but is no list, so it gives an error without a log line; "{" does
    // not read at all and gives both. Only the start of the line is compared, leaving the parser's
    // wording free.
    if (c.logged) {
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_TRUE(logged[0].starts_with("[data] t:1: ")) << logged[0];
    } else {
      EXPECT_EQ(logged, std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace skill
