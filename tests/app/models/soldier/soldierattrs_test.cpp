// Attributes with star feats and the school bonus; active skills by star,
// group, partner condition and unite level.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/app/models/soldier/soldier_fixture.hpp"
#include "tests/support/errors.hpp"

namespace {

using soldiertest::soldierFile;
using soldiertest::SoldierFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// Reduces what the model returns to plain numbers that the cases can compare. Both helpers ask
// soldiers() again on each call, so a changed file or record shows in the next result unless the
// model holds the old data.
class SoldierAttrs : public SoldierFixture {
 protected:
  // A tag that is missing or not a number reads as -1, which no case here expects, so it cannot
  // pass for a real value.
  double attr(double tmpl, double star, double level, const char* tag, bool school = true) {
    return soldiers().GetSoldierAttrs(tmpl, star, level, school)->get(tag).numberOr(-1);
  }
  // (skId, skLv) of the active skills.
  std::vector<std::pair<double, double>> skills(double tmpl, double star, bool skip = false) {
    // Order is kept as the model returns it, so the comparisons below check the order of the
    // skills as well as their content.
    std::vector<std::pair<double, double>> out;
    for (const auto& s : soldiers().GetSoldierActiveSkills(tmpl, star, skip))
      out.emplace_back(s->get("skId").numberOr(0), s->get("skLv").numberOr(0));
    return out;
  }
};

// Feats count in thousandths, and star n takes the first n rows. At star 2 attack gets 50 + 30 =
// 80, so 200 becomes 200 * 1.08 = 216. Defence 50 with 25 comes to 51.25 and reads 51, so the
// raised value is floored.
TEST_F(SoldierAttrs, FeatsOfReachedStarsAreSummedPerTagAndAppliedOnce) {
  file("config/soldiers/1501",
       soldierFile(1501, 1, "feats = {{attack = 50, damage = 100}, {attack = 30, defence = 25}, {hp = 500}}"));
  struct Case {
    double star;
    const char* tag;
    double expected;
  };
  // Row 3 feeds only hp, so attack stays at 216 from star 2 to star 3. One damage feat raises both
  // dmgMin and dmgMax, and speed, which no row names, keeps its filed 3.
  const std::vector<Case> cases = {
      {0, "attack", 200}, {1, "attack", 210}, {2, "attack", 216}, {3, "attack", 216}, {1, "dmgMin", 11},
      {1, "dmgMax", 16},  {2, "defence", 51}, {1, "defence", 50}, {3, "hp", 150},     {2, "speed", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " at star " << c.star);
    EXPECT_EQ(attr(1501, c.star, 1, c.tag), c.expected);
  }
}

TEST_F(SoldierAttrs, SchoolBonusFollowsTheTypeUnlessTurnedOff) {
  // The last argument, 2, ties 1502 to the archer school, so its bonus is 2 + 2.5 = 4.5 from
  // soldierschooltp2, while 1101 draws on soldierschooltp1.
  file("config/soldiers/1502", soldierFile(1502, 1, "", 2));
  // The infantry school (function 11) and the archer school (12) at level
  // 2, each summing its rows of levels 1 and 2.
  cityBuildings(
      "[60] = {id = 60, func = 6, name = \"barracks\"}, [110] = {id = 110, func = 11, name = \"inf\"}, "
      "[120] = {id = 120, func = 12, name = \"arch\"}");
  // Row 3 lies above the school's level 2. Summing it too would give 307 instead of 200 + 3 + 4 =
  // 207.
  file("config/home/soldierschooltp1", "{[1] = {attack = 3}, [2] = {attack = 4}, [3] = {attack = 100}}");
  file("config/home/soldierschooltp2", "{[1] = {attack = 2}, [2] = {attack = 2.5}}");
  buildingLevel(110, 2);
  buildingLevel(120, 2);
  EXPECT_EQ(attr(1101, 0, 1, "attack"), 207) << "infantry school";
  EXPECT_EQ(attr(1502, 0, 1, "attack"), 204.5) << "archer school, not floored";
  EXPECT_EQ(attr(1502, 0, 1, "attack", false), 200) << "no bonus with the flag false";
  EXPECT_EQ(attr(1101, 0, 2, "hp"), 120) << "the row of the level";
}

// Each fault surfaces when attributes are asked for, whatever tag the caller wants: the unknown
// feat tag raises even though only hp is read. Star 1 is needed there, because at star 0 the feat
// row is not reached.
TEST_F(SoldierAttrs, BadRowsRaise) {
  file("config/soldiers/1503", soldierFile(1503, 1, "feats = {{luck = 10}}"));
  file("config/soldiers/1504", soldierFile(1504, 1, "attrId = 99"));
  EXPECT_THAT(testsupport::errorOf([&] { attr(1101, 0, 3, "hp"); }), HasSubstr("no level 3"));
  EXPECT_THAT(testsupport::errorOf([&] { attr(1503, 1, 1, "hp"); }), HasSubstr("\"luck\""));
  EXPECT_THAT(testsupport::errorOf([&] { attr(1504, 0, 1, "hp"); }), HasSubstr("can't find soldier attrs 99"));
}

TEST_F(SoldierAttrs, EditorReadsTheAttributeFileEachTime) {
  editor();
  EXPECT_EQ(attr(1101, 0, 1, "hp"), 100);
  // Replaced after the first read, so a table held from that read would still answer 100.
  file("config/soldierattrs/1", "{[1] = {hp = 7, attack = 1, defence = 1, speed = 1, dmgMin = 1, dmgMax = 1}}");
  EXPECT_EQ(attr(1101, 0, 1, "hp"), 7);
}

// The counterpart of the editor case: once read, the table keeps answering 100 although its file
// now says 7.
TEST_F(SoldierAttrs, AttributeTablesAreHeldOutsideTheEditor) {
  EXPECT_EQ(attr(1101, 0, 1, "hp"), 100);
  file("config/soldierattrs/1", "{[1] = {hp = 7}}");
  EXPECT_EQ(attr(1101, 0, 1, "hp"), 100);
}

class ActiveSkills : public SoldierAttrs {
 protected:
  // Entries without skLv come out at level 1, as {100, 1} and {103, 1} show. In uniteSkills the
  // outer index is the position and the inner one the level.
  void SetUp() override {
    SoldierAttrs::SetUp();
    // 101 from star 1; 102 (no buffs) at 0; a group at star 1 with
    // sub-stars 1 (103) and 3 (104, partner 2101 at star 2); unites by
    // position and level.
    file("config/soldiers/1601",
         soldierFile(1601, 1,
                     "skills = {[-1] = {skId = 100}, [0] = {skId = 102}, [1] = {skId = 101, skLv = 2}, "
                     "[2] = {[1] = {skId = 103}, [3] = {skId = 104, skLv = 3, condition = {{soldier = 2101, star = "
                     "2}}}}}, uniteSkills = {{{skId = 110}, {skId = 110, skLv = 2}}, {{skId = 111, skLv = 4}}}"));
  }
};

// A group yields one skill: the highest sub-star reached whose partner condition holds, falling
// back to a lower one. At star 3 with 2101 at star 1, entry 104 fails its condition and 103 is
// listed instead.
TEST_F(ActiveSkills, ByStarGroupAndPartner) {
  struct Case {
    const char* what;
    double star;
    double partnerStar;  // -1: partner not owned
    bool skip;
    std::vector<std::pair<double, double>> expected;
  };
  const std::vector<Case> cases = {
      {"star 0: the base skill only (102 has no buffs)", 0, -1, false, {{100, 1}}},
      {"star 1 adds 101 at its level", 1, -1, false, {{100, 1}, {101, 2}}},
      {"star 2: the group's sub-star 1", 2, 2, false, {{100, 1}, {101, 2}, {103, 1}}},
      {"star 3 with the partner: sub-star 3", 3, 2, false, {{100, 1}, {101, 2}, {104, 3}}},
      {"star 3, the partner's star too low: sub-star 1", 3, 1, false, {{100, 1}, {101, 2}, {103, 1}}},
      {"star 3, the partner not owned: sub-star 1", 3, -1, false, {{100, 1}, {101, 2}, {103, 1}}},
      {"skipping conditions meets every partner", 3, -1, true, {{100, 1}, {101, 2}, {104, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the partner left by the previous case; otherwise the "not owned" cases would still
    // find 2101.
    data().resetData();
    if (c.partnerStar >= 0) soldierRow(2, 2101, 1, c.partnerStar);
    EXPECT_EQ(skills(1601, c.star, c.skip), c.expected);
  }
}

TEST_F(ActiveSkills, UniteSkillsByTheirRecordedLevel) {
  EXPECT_EQ(skills(1601, 0), (std::vector<std::pair<double, double>>{{100, 1}})) << "a kind not owned";
  soldierRow(1, 1601);
  // Arguments after the record id are the owning soldier's record, the position and the level.
  // Position 1 at level 2 picks {110, 2}.
  uniteRow(1, 1, 1, 2);
  // The recorded level only selects the entry: level 1 at position 2 yields skLv 4, because that
  // is what the entry holds.
  uniteRow(2, 1, 2, 1);
  uniteRow(3, 1, 3, 1);
  uniteRow(4, 77, 1, 1);
  EXPECT_EQ(skills(1601, 0), (std::vector<std::pair<double, double>>{{100, 1}, {110, 2}, {111, 4}}))
      << "listed whatever their buffs; no entry at position 3; another kind's record ignored";
  EXPECT_EQ(skills(1601, 0, true), (std::vector<std::pair<double, double>>{{100, 1}})) << "skipped with conditions";
}

}  // namespace
