// The growth tables: loading, talent levels, caps, and the skill step's
// cost test, cost list and refund.

#include <gtest/gtest.h>

#include <limits>

#include "core/error.hpp"
#include "tests/app/models/hero/hero_fixture.hpp"

namespace herotest {
namespace {

// These tests put growth tables, given as short texts, through the hero model's loading, level and
// cap lookups, and skill cost code. A test that needs other rows edits the texts in files before
// the tables it looks at are loaded, since a later edit would not show in them. The cost tests
// then set held, the holdings behind the faked cost test, and read costChecks to see what was
// asked and in which order. Cost lists come back as script tables, which costs() turns into tuples
// that can be compared whole.
class HeroGrowth : public HeroFixture {
 protected:
  // A skill of quality 2 whose book is item 3001.
  Value skill(double book = 3001) { return record({{"quality", Value(2)}, {"book", Value(book)}}); }
  // The cost records of a list as (type, param, value).
  static std::vector<std::tuple<double, double, double>> costs(const core::Ref<core::Table>& list) {
    std::vector<std::tuple<double, double, double>> out;
    // Script lists count from 1 and end at the first nil, so an entry behind a hole would not be
    // seen here.
    for (double i = 1; !list->get(i).isNil(); ++i) {
      const core::Table& c = list->get(i).asTable();
      // A cost record carries its number under both names; checking it here covers every list the
      // tests compare.
      EXPECT_EQ(c.get("amount"), c.get("value"));
      out.emplace_back(c.get("type").numberOr(0), c.get("param").numberOr(0), c.get("value").numberOr(0));
    }
    return out;
  }
};

TEST_F(HeroGrowth, EachTableMissingAtCreationIsNamed) {
  for (const char* file : {hero::kSkillPosOpenFile, hero::kStarUpgradeFile, hero::kExpFile, hero::kSkillUpgradeFile,
                           hero::kExSkillUpgradeFile, hero::kAddExpFile}) {
    // A fresh object for each file, so that nothing loaded in an earlier round can stand in for
    // the hidden table.
    hero::GrowthTables tables;
    try {
      tables.load(reader(file));
      ADD_FAILURE() << file << ": no error";
    } catch (const core::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
  }
  // Here the file exists but its text is no table, which must fail with the same error type as a
  // missing file.
  files["config/hero/heroaddexp"] = "not a table";
  EXPECT_THROW(hero::GrowthTables().load(reader()), core::ScriptError) << "unreadable";
  testsupport::takeErrors();
}

TEST_F(HeroGrowth, TalentLevelsRiseOnStarsThatOpenNoPosition) {
  // Index 1 is just behind the outer opening brace, so the new row becomes the first of the list.
  files["config/hero/skillposopen"].insert(1, "{quality = 4, pos = 1, star = 1}, ");
  struct Case {
    double quality, star;
    int level;
  };
  // The level is 1 plus the number of stars from 0 up to the given one that open no position. For
  // quality 3 at star 5 these are stars 1, 3 and 5, which gives 4; for quality 4 at star 0 the
  // star itself opens nothing, which gives 2. A quality without positions and a star outside the
  // table both stay at 1.
  const Case cases[] = {
      {3, 0, 1},
      {3, 1, 2},
      {3, 2, 2},
      {3, 3, 3},
      {3, 4, 3},
      {3, 5, 4},  // positions at 0, 2, 4
      {4, 0, 2},  // first position at star 1
      {5, 0, 1},
      {5, 5, 1},  // no positions at all
      {3, 6, 1},  // beyond 5
      // No whole int: no star of the table (a raw cast was undefined).
      {3, std::numeric_limits<double>::quiet_NaN(), 1},
      {3, 1e300, 1},
      {3, -1e300, 1},
      {3, 2147483648.0, 1},
      {3, -std::numeric_limits<double>::infinity(), 1},
      {3, 2.5, 1},
      {3, -0.0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(heroes().growth.GetTalentLv(c.quality, c.star), c.level) << c.quality << "/" << c.star;
  // One lookup goes by star and the other by position: star 1 opens nothing, star 2 opens position
  // 2, and position 3 opens at star 4.
  EXPECT_TRUE(heroes().growth.GetSkillPosStarOpenTmpl(3, 1).isNil());
  EXPECT_EQ(numberOf(heroes().growth.GetSkillPosStarOpenTmpl(3, 2), "pos"), 2);
  EXPECT_EQ(numberOf(heroes().growth.GetSkillPosOpenTmpl(3, 3), "star"), 4);
}

TEST_F(HeroGrowth, CapsComeFromTheLastStarAndTheExperienceList) {
  std::string levels;
  // Entry i holds i * 10, so a value read back tells which entry it came from.
  for (int i = 1; i <= 59; ++i) levels += std::to_string(i * 10) + ", ";
  files["config/heroexp/exp"] = "{[3] = {100, 200, 300}, [5] = {" + levels + "}}";
  files["config/hero/herostarupgrade"].insert(
      1, "{quality = 6, star = 0, talentGrow = 1000, amount = 0, costValue = 1}, ");
  auto& g = heroes().growth;
  EXPECT_EQ(g.GetMaxStar(3), 2);
  EXPECT_EQ(g.GetMaxStar(6), std::nullopt) << "only star 0: no cap";
  // The cap is one more than the length of the experience list, as each entry leads from its level
  // to the next: 59 entries give 60. At the cap itself there is no entry, and a quality without a
  // list has cap 0.
  EXPECT_EQ(g.GetLevelMax(5), 60);
  EXPECT_EQ(g.GetLevelMaxExp(5, 59), 590);
  EXPECT_EQ(g.GetLevelMaxExp(5, 60), std::nullopt);
  EXPECT_EQ(g.GetLevelMax(3), 4);
  EXPECT_EQ(g.GetLevelMax(1), 0);
  EXPECT_EQ(g.heroExpAddItem->get(1.0).asTable().get("itemid").numberOr(0), 2103) << "the largest item first";
  EXPECT_TRUE(testsupport::loggedInfo("add exp key:1"));
}

TEST_F(HeroGrowth, CostNumberingStopsAtTheFirstGapAndSkipsZeroValues) {
  // Row 0 leaves out cost 2, so its cost 3 is never reached. Row 1 has a cost 1 of value 0, which
  // is left out without ending the numbering.
  files["config/hero/skillupgrade"] =
      "{{quality = 2, level = 0, costtype1 = 1, costparam1 = 2, costvalue1 = 100,"
      " costtype3 = 1, costparam3 = 3, costvalue3 = 100, book = 1},"
      " {quality = 2, level = 1, costtype1 = 1, costparam1 = 2, costvalue1 = 0,"
      " costtype2 = 1, costparam2 = 3, costvalue2 = 40}}";
  using C = std::vector<std::tuple<double, double, double>>;
  EXPECT_EQ(costs(heroes().GetSkillUpgradeCost(skill(), 0)), (C{{4, 3001, 1}, {1, 2, 100}}))
      << "books first, no cost 3";
  EXPECT_EQ(costs(heroes().GetSkillUpgradeCost(skill(), 1)), (C{{1, 3, 40}})) << "a 0 cost is not listed";
  EXPECT_EQ(costs(heroes().GetSkillUpgradeCost(skill(0), 0)), (C{{1, 2, 100}})) << "no book on the skill";
  EXPECT_TRUE(heroes().GetSkillUpgradeCost(skill(), 5)->empty());

  held = {{{1, 3}, 40}};
  EXPECT_TRUE(heroes().CheckSkillUpgradeCost(skill(), 1, true)) << "the 0 cost is not tested";
  EXPECT_EQ(costChecks, (std::vector<std::tuple<double, double, double, bool>>{{1, 3, 40, true}}));
  // A missing row gives an empty cost list but fails the cost test, so an empty list must not be
  // read as affordable.
  EXPECT_FALSE(heroes().CheckSkillUpgradeCost(skill(), 5, true)) << "no row";
}

TEST_F(HeroGrowth, OnlyTheFirstShortageIsTestedAndTheBookLast) {
  files["config/hero/skillupgrade"] =
      "{{quality = 2, level = 0, costtype1 = 1, costparam1 = 2, costvalue1 = 100,"
      " costtype2 = 1, costparam2 = 3, costvalue2 = 100, book = 2}}";
  using Checks = std::vector<std::tuple<double, double, double, bool>>;
  // Nothing is held, so the first cost fails and neither the second cost nor the book is asked
  // about.
  EXPECT_FALSE(heroes().CheckSkillUpgradeCost(skill(), 0, true));
  EXPECT_EQ(costChecks, (Checks{{1, 2, 100, true}}));
  costChecks.clear();
  held = {{{1, 2}, 100}, {{1, 3}, 100}};
  EXPECT_FALSE(heroes().CheckSkillUpgradeCost(skill(), 0, false));
  // With both coin costs covered the book is asked last, although the cost list puts it first. The
  // hint flag is handed on unchanged to each ask.
  EXPECT_EQ(costChecks, (Checks{{1, 2, 100, false}, {1, 3, 100, false}, {4, 3001, 2, false}}));
  held[{4, 3001}] = 2;
  EXPECT_TRUE(heroes().CheckSkillUpgradeCost(skill(), 0, false));
}

TEST_F(HeroGrowth, AGivenUpSkillReturnsAShareOfWhatItCost) {
  using C = std::vector<std::tuple<double, double, double>>;
  struct Case {
    double permille, level, book;
    C back;
  };
  // Rows 0, 1, 2 cost 1, 2, 2 books and 100, 201, 300 coins.
  const Case cases[] = {
      {500, 3, 3001, {{1, 2, 300}, {4, 3001, 2}}},
      {100, 3, 3001, {{1, 2, 60}, {4, 3001, 1}}},  // at least one book
      {500, 1, 3001, {{1, 2, 50}, {4, 3001, 1}}},
      {500, 3, 0, {{1, 2, 300}}},    // a skill without book gets none back
      {1, 1, 3001, {{4, 3001, 1}}},  // coins round down to nothing
      {500, 0, 3001, {}},
  };
  for (const Case& c : cases) {
    // Built by hand to give each case its own share, so the growth tables are loaded explicitly
    // before the refund is asked.
    hero::HeroManager m(*app_, hero::HeroManager::kKey, {reader(), false, c.permille});
    m.growth.load(reader());
    EXPECT_EQ(costs(m.GetSkillUpgradeRevertCost(skill(c.book), c.level)), c.back) << c.permille << "/" << c.level;
  }
}

}  // namespace
}  // namespace herotest
