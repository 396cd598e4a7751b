// The shipped tables: the hero model loads its growth tables and every
// hero template finds its growth rows; the academy's rows are gap-free,
// keyed "a_b", with the values the research and dismissal screens rely on,
// and its two families of source lists name each other.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/skill/academytables.hpp"
#include "tests/app/models/hero/hero_fixture.hpp"

namespace herotest {
namespace {

// These tests read the real configuration folder and check that its tables fit together and fit
// the code that reads them. The academy tables are read into rows keyed by two numbers, and
// field() picks single values from them. Other tests follow ids from one table to the files they
// name, or run each hero template through a hero model loaded from the game's files. The gap test
// is the exception: it feeds a short text through the fixture's reader.
class ShippedTables : public HeroFixture {
 protected:
  app::FileReader shipped() { return app::configFolderReader(std::string(GAME_SOURCE_DIR) + "/config"); }
  // A missing row or field gives -1, which keeps it apart from the 0 that many rows really hold.
  static double field(const skill::AcademyRows& rows, const std::string& key, const char* name) {
    auto it = rows.find(key);
    return it == rows.end() ? -1 : it->second.asTable().get(name).numberOr(-1);
  }
};

TEST_F(ShippedTables, ResearchValuesFeedOnlySkillsOfQualityThreeAndFour) {
  const skill::AcademyTable t = skill::readHeroToSkillResearch(shipped());
  EXPECT_TRUE(t.errors.empty());
  ASSERT_EQ(t.rows.size(), 36u);
  // Rows are skill qualities and columns hero qualities, both from 1, while the array counts from
  // 0: key 3_4 is expected[2][3], which is 40.
  const double expected[6][6] = {{0, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 0}, {0, 5, 10, 40, 40, 40},
                                 {0, 0, 1, 15, 15, 15}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
  for (int s = 1; s <= 6; ++s)
    for (int h = 1; h <= 6; ++h) {
      const std::string key = std::to_string(s) + "_" + std::to_string(h);
      EXPECT_EQ(field(t.rows, key, "researchVal"), expected[s - 1][h - 1]) << key;
      // The extra value starts at hero quality 2 for both skill qualities, so 4_2 has 30 here
      // although its researchVal is 0.
      EXPECT_EQ(field(t.rows, key, "researchExVal"), (s == 3 || s == 4) && h >= 2 ? 30 : 0) << key;
    }
  EXPECT_EQ(t.rows.count("3_7"), 0u) << "a hero of quality 7 finds no row, so adds 0";
  EXPECT_EQ(t.rows.count("0_3"), 0u);
}

TEST_F(ShippedTables, DismissalRowsCoverEveryQualityAndStar) {
  const skill::AcademyTable t = skill::readHeroToSkillExp(shipped());
  EXPECT_TRUE(t.errors.empty());
  // Here the key is quality first, then star, and stars start at 0: 4_1 is quality 4 at star 1.
  for (int star = 0; star <= 5; ++star)
    for (int q = 1; q <= 6; ++q)
      EXPECT_EQ(t.rows.count(std::to_string(q) + "_" + std::to_string(star)), 1u) << q << "_" << star;
  struct Row {
    const char* key;
    double skillExp, dropId, item, amount;
  };
  const Row rows[] = {{"1_0", 1, 0, 0, 0},          {"4_1", 400, 12104, 152, 2}, {"5_1", 2000, 12105, 153, 2},
                      {"6_1", 5000, 12105, 153, 2}, {"1_2", 4, 0, 0, 0},         {"2_2", 4, 0, 0, 0},
                      {"3_2", 20, 12203, 151, 4},   {"4_2", 800, 12204, 152, 4}, {"5_2", 4000, 12205, 153, 4}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(field(t.rows, r.key, "skillExp"), r.skillExp);
    EXPECT_EQ(field(t.rows, r.key, "dropId"), r.dropId);
    const Value drops = t.rows.at(r.key).asTable().get("dropList");
    // A dropId of 0 means there is no drop list at all, not an empty one, so the row's remaining
    // checks would have nothing to read.
    if (r.dropId == 0) {
      EXPECT_TRUE(drops.isNil());
      continue;
    }
    const Value d = drops.asTable().get(1.0);
    EXPECT_EQ(numberOf(d, "type"), 4);
    EXPECT_EQ(numberOf(d, "param"), r.item);
    EXPECT_EQ(numberOf(d, "amount"), r.amount);
    EXPECT_EQ(numberOf(d, "randamount"), 0);
    // The flag must be the boolean true; a number 1 would not compare equal.
    EXPECT_EQ(d.asTable().get("const"), Value(true));
  }
  EXPECT_EQ(t.rows.count("1_6"), 0u) << "no row: nothing";
}

// The growth prices and dismissal drops name items that have records: the
// exclusive-skill popup and the dismissal preview draw each one.
TEST_F(ShippedTables, EveryItemTheGrowthPricesAndDismissalDropsNameHasARecord) {
  const app::FileReader read = shipped();
  // A set, because many rows name the same item and each record needs to be read only once.
  std::set<double> named;
  const auto entries = [&](const Value& list) {
    hero::forEachRow(list, [&](const Value& e) {
      // Only entries of type 4 carry an item id in param; for other types the number means
      // something else and has no item file to look for.
      if (numberOf(e, "type") == 4) named.insert(numberOf(e, "param"));
    });
  };
  hero::forEachRow(app::readTableFile(read, "config/hero/exskillupgrade"),
                   [&](const Value& row) { entries(app::recordField(row, "cost")); });
  for (const auto& [key, row] : skill::readHeroToSkillExp(read).rows) entries(app::recordField(row, "dropList"));
  // Without this check, lists that yielded no names would leave the loop below empty and the test
  // would pass having checked nothing.
  EXPECT_TRUE(named.count(151) && named.count(152) && named.count(153));
  for (double id : named)
    EXPECT_TRUE(app::readRecord(read, "config/item/" + std::to_string(static_cast<int>(id))).isTable())
        << "item " << id << " has no record";
}

TEST_F(ShippedTables, ReadingStopsAtTheFirstGap) {
  // Key 6 is left out, so reading ends after five rows and the row at key 7 is never taken in.
  files["config/academy/herotoskillresearch"] =
      "{[1] = {skillQuality = 1, heroQuality = 1}, [2] = {skillQuality = 1, heroQuality = 2},"
      " [3] = {skillQuality = 1, heroQuality = 3}, [4] = {skillQuality = 1, heroQuality = 4},"
      " [5] = {skillQuality = 1, heroQuality = 5}, [7] = {skillQuality = 2, heroQuality = 1}}";
  const skill::AcademyTable t = skill::readHeroToSkillResearch(reader());
  EXPECT_EQ(t.rows.size(), 5u);
  EXPECT_EQ(t.rows.count("2_1"), 0u) << "row 7 lies past the gap";
}

TEST_F(ShippedTables, HeroTemplate411PassesOnTwelveSkillsAndEachNamesItBack) {
  const app::FileReader read = shipped();
  const Value list = app::readTableFile(read, "config/academy/herotoskill/411");
  std::vector<double> skills;
  hero::forEachRow(list, [&](const Value& row) {
    EXPECT_EQ(numberOf(row, "heroTmplId"), 411);
    skills.push_back(numberOf(row, "skillTmplId"));
  });
  EXPECT_EQ(skills,
            (std::vector<double>{64101, 64102, 64103, 64201, 64202, 64203, 64301, 64302, 64303, 64401, 64402, 64403}));
  for (double s : skills) {
    const Value back = app::readTableFile(read, "config/academy/skilltohero/" + std::to_string(static_cast<int>(s)));
    // This ends the test before asTable() is called on something that is no table.
    ASSERT_TRUE(back.isTable()) << s;
    EXPECT_EQ(numberOf(back.asTable().get(1.0), "heroTmplId"), 411);
    EXPECT_EQ(numberOf(back.asTable().get(1.0), "skillTmplId"), s);
    // The list back holds exactly one row, so each of these skills comes from hero template 411
    // alone.
    EXPECT_TRUE(back.asTable().get(2.0).isNil());
  }
}

TEST_F(ShippedTables, EveryShippedHeroGrowsByTheShippedTables) {
  // Set before any hero attributes are asked for, as the skill model picks its reader when it is
  // created and would otherwise look in the test's own texts.
  skillFiles = app::gameFileReader();
  hero::HeroManager m(*app_, hero::HeroManager::kKey, {app::gameFileReader()});
  m.growth.load(app::gameFileReader());
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(GAME_SOURCE_DIR) + "/config/heros")) {
    const std::string name = e.path().filename().string();
    // The schema lies in the same folder but is no hero, and std::stod would throw on its name.
    // The other names begin with the template id, which std::stod reads up to the first character
    // that is no part of a number.
    if (name == "schema.json") continue;
    ++count;
    SCOPED_TRACE(name);
    const Value t = m.GetHeroTemplate(std::stod(name));
    ASSERT_TRUE(t.isTable());
    // Template 102 is checked against a fixed number; for the others resid must equal the
    // template's own id.
    EXPECT_EQ(numberOf(t, "resid"), std::stod(name) == 102 ? 102 : numberOf(t, "tmplid"));
    const double q = numberOf(t, "quality");
    const std::optional<double> cap = m.growth.GetMaxStar(q);
    // The cap is dereferenced below, so a quality without one has to end the test here.
    ASSERT_TRUE(cap);
    // Each star from 0 to the cap needs its row; a gap in between would leave a hero at that star
    // without growth values.
    for (double star = 0; star <= *cap; ++star) EXPECT_FALSE(m.growth.GetStarUpgradeTmpl(q, star).isNil()) << star;
    EXPECT_EQ(numberOf(m.growth.GetStarUpgradeTmpl(q, *cap), "amount"), 0) << "no star-up past the cap";
    // The level cap is the length of the experience list plus 1, so a value above 1 means the
    // quality has at least one entry.
    EXPECT_GT(m.growth.GetLevelMax(q), 1);
    EXPECT_FALSE(m.growth.GetSkillPosOpenTmpl(q, 1).isNil());
    // At star 0 and level 1 a hundredth of the strength is added to the attack before rounding
    // down: attack 50 with strength 130 gives 51.3, so 51.
    EXPECT_EQ(numberOf(m.GetHeroAttrs({}, std::stod(name), 0, 1, false), "attack"),
              std::floor(numberOf(t, "attack") + numberOf(t, "strength") * 0.01));
  }
  // A folder with hardly any templates would let the loop pass with little checked.
  EXPECT_GE(count, 10);
  EXPECT_FALSE(m.GetHeroTemplate(411).isNil());
}

}  // namespace
}  // namespace herotest
