// The shipped skill records under config/skills, read by the skill loader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/component/applydesc.hpp"
#include "app/models/skill/skilltemplates.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace {

// Built on the first call and shared by all tests in the run, so the folder reader is set up once.
skill::SkillTemplates& shipped() {
  static skill::SkillTemplates templates({app::configFolderReader(GAME_SOURCE_DIR "/config"), false});
  return templates;
}

// ASSERT macros need a void function, so a missing record is logged as a non-fatal failure and the
// empty reference still goes back; the loops over kRows test for it and move on.
core::Ref<const skill::SkillTmpl> get(int id) {
  core::Ref<const skill::SkillTmpl> t = shipped().get(id);
  if (!t) ADD_FAILURE() << "no record " << id;
  return t;
}

// The rows below fill these fields by position, so moving a field means changing every row.
struct Row {
  int id, type, school, quality, priority, range, usage, target;
  std::vector<int> bufflist;
};

// Every record: kind, school, quality, the use fields and its effects.
const Row kRows[] = {
    {110, 1, 1, 2, 1, 1, 1, 1, {1120}},
    {120, 1, 1, 2, 1, 1, 1, 1, {1220}},
    {130, 1, 1, 2, 1, 1, 1, 1, {1320}},
    {140, 1, 1, 2, 1, 1, 1, 1, {1420}},
    {22021, 0, 1, 4, 10, 2, 2, 3, {220210, 220211}},
    {22025, 0, 1, 4, 10, 2, 2, 3, {220250, 220251}},
    {30011, 1, 16, 3, 1, 1, 1, 1, {300110}},
    {30021, 1, 32, 3, 1, 1, 1, 1, {300210}},
    {30031, 3, 128, 3, 1, 1, 1, 1, {}},
    {30041, 1, 256, 3, 1, 1, 1, 1, {300410}},
    {30051, 1, 64, 3, 1, 1, 1, 1, {300510}},
    {30061, 1, 1, 3, 1, 1, 1, 1, {300610}},
    {30071, 1, 2, 3, 1, 1, 1, 1, {300710}},
    {30081, 1, 4, 3, 1, 1, 1, 1, {300810}},
    {30091, 3, 8, 3, 1, 1, 1, 1, {300910}},
    {32101, 1, 1, 2, 1, 1, 1, 1, {321010}},
    {32102, 1, 1, 2, 1, 1, 1, 1, {321020}},
    {32202, 1, 1, 2, 1, 1, 1, 1, {322020}},
    {32302, 1, 1, 2, 1, 1, 1, 1, {323020}},
    {32401, 1, 1, 2, 1, 1, 1, 1, {324010}},
    {32402, 1, 1, 2, 1, 1, 1, 1, {324020}},
    {33101, 1, 1, 3, 1, 1, 1, 1, {331010}},
    {33102, 1, 1, 3, 1, 1, 1, 1, {331020}},
    {33201, 1, 1, 3, 1, 1, 1, 1, {332010}},
    {33202, 1, 1, 3, 1, 1, 1, 1, {332020}},
    {33301, 1, 1, 3, 1, 1, 1, 1, {333010}},
    {33302, 1, 1, 3, 1, 1, 1, 1, {333020}},
    {33401, 1, 1, 3, 1, 1, 1, 1, {334010}},
    {33402, 1, 1, 3, 1, 1, 1, 1, {334020}},
    {34101, 1, 1, 4, 1, 1, 1, 1, {341010}},
    {34102, 1, 1, 4, 1, 1, 1, 1, {341020}},
    {34201, 1, 1, 4, 1, 1, 1, 1, {342010}},
    {34202, 1, 1, 4, 1, 1, 1, 1, {342020}},
    {34301, 1, 1, 4, 1, 1, 1, 1, {343010}},
    {34302, 1, 1, 4, 1, 1, 1, 1, {343020}},
    {34401, 1, 1, 4, 1, 1, 1, 1, {344010}},
    {34402, 1, 1, 4, 1, 1, 1, 1, {344020}},
    {34501, 1, 1, 4, 1, 1, 1, 1, {345010}},
    {34502, 1, 1, 4, 1, 1, 1, 1, {345020}},
    {34503, 1, 1, 4, 1, 1, 1, 1, {345030}},
    {35604, 1, 1, 4, 1, 1, 1, 1, {356040, 356044}},
    {35613, 1, 1, 5, 1, 1, 1, 1, {356130}},
    {35614, 1, 1, 5, 1, 1, 1, 1, {356140}},
    {35621, 1, 1, 5, 1, 1, 1, 1, {356210}},
    {35622, 1, 1, 5, 1, 1, 1, 1, {356220}},
    {35631, 1, 1, 5, 1, 1, 1, 1, {356310}},
    {35632, 1, 1, 5, 1, 1, 1, 1, {356320}},
    {35633, 1, 1, 5, 1, 1, 1, 1, {356330}},
    {35634, 1, 1, 5, 1, 1, 1, 1, {356340}},
};

TEST(ShippedSkills, EveryRecordHoldsItsKindSchoolAndUse) {
  ASSERT_EQ(std::size(kRows), 49u);
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.id);
    core::Ref<const skill::SkillTmpl> t = get(r.id);
    if (!t) continue;
    EXPECT_EQ(t->id, r.id);
    EXPECT_EQ(t->type, r.type);
    EXPECT_EQ(t->school, r.school);
    EXPECT_EQ(t->quality, r.quality);
    EXPECT_EQ(t->priority, r.priority);
    EXPECT_EQ(t->range, r.range);
    // The next lines dereference these three, so a null one has to end the test.
    ASSERT_TRUE(t->usage && t->target && t->prereq);
    EXPECT_EQ(t->usage->type, r.usage);
    EXPECT_EQ(t->target->type, r.target);
    EXPECT_EQ(t->prereq->type, 1);
    EXPECT_EQ(t->bufflist, r.bufflist);
    EXPECT_EQ(t->useprob, 10000);
    EXPECT_EQ(t->learnAmt.value_or(0), 2);
    // Only 22021 and 22025 have type 0 and expect 10000, "skill" and 100. The rows of type 1 and 3
    // expect 2000, "attack" and 0.
    const bool active = r.type == 0;
    EXPECT_EQ(t->atkcold.value_or(0), active ? 10000 : 2000);
    EXPECT_EQ(t->hitanimate, active ? "skill" : "attack");
    EXPECT_EQ(t->useeffect, active ? 100 : 0);
    // 30091 is the last row below 32000 and 32101 the first above. Rows above must carry both a
    // match function and a cap, rows below neither.
    const bool talent = r.id >= 32000;
    EXPECT_EQ(static_cast<bool>(t->soldierMatch), talent);
    EXPECT_EQ(t->soldierMatchMax.isNil(), !talent);
  }
}

// Every level-dependent number of a description stands in one green span,
// 69 of them in all.
TEST(ShippedSkills, DescriptionPlaceholdersEachStandInAGreenSpan) {
  // The text ends in the placeholder's own two characters and is 24 long, so the comparison below
  // starts 22 characters before the dollar sign.
  const std::string open = "<font color='#04ff46'>${";
  int placeholders = 0;
  for (const Row& r : kRows) {
    core::Ref<const skill::SkillTmpl> t = get(r.id);
    if (!t) continue;
    SCOPED_TRACE(t->desc);
    for (std::size_t at = t->desc.find("${"); at != std::string::npos; at = t->desc.find("${", at + 2)) {
      ++placeholders;
      // Guards the unsigned subtraction below, which would wrap around for a placeholder too near
      // the start of the text.
      ASSERT_GE(at + 2, open.size());
      EXPECT_EQ(t->desc.compare(at + 2 - open.size(), open.size(), open), 0);
      const std::size_t close = t->desc.find('}', at);
      ASSERT_NE(close, std::string::npos);
      EXPECT_EQ(t->desc.compare(close, 8, "}</font>"), 0);
    }
    auto params = core::Table::map({{core::Value("lv"), core::Value(2)}});
    EXPECT_EQ(app::ViewUtil::ApplyDesc(t->desc, *params).find("${"), std::string::npos);
  }
  // Without the total, a description that lost its placeholders would pass, since the inner loop
  // would simply not run.
  EXPECT_EQ(placeholders, 69);
}

std::string descAt(int id, int lv) {
  auto params = core::Table::map({{core::Value("lv"), core::Value(lv)}});
  return app::ViewUtil::ApplyDesc(get(id)->desc, *params);
}

TEST(ShippedSkills, DescriptionsShowNumbersInTheirShortestForm) {
  const struct {
    int id, lv;
    // With both tags in the expected text, 3.0 or 4.50 cannot pass for 3 or 4.5.
    const char* shown;
  } cases[] = {
      {33201, 1, "<font color='#04ff46'>3</font>"},                                                  // (1+lv)*1.5
      {33201, 2, "<font color='#04ff46'>4.5</font>"},                                                // (1+lv)*1.5
      {35604, 1, "<font color='#04ff46'>4</font>"},                                                  // 3+lv*lv
      {35604, 2, "<font color='#04ff46'>7</font>"},   {30041, 3, "<font color='#04ff46'>3</font>"},  // 1+(lv-1)*1
  };
  for (const auto& c : cases) EXPECT_NE(descAt(c.id, c.lv).find(c.shown), std::string::npos) << c.id << " " << c.lv;
}

TEST(ShippedSkills, CommandTalentAddsCommandAtLevelsOneToThreeOnly) {
  const core::Value param = get(30031)->param;
  ASSERT_TRUE(param.isCallable());
  const struct {
    int level;
    double percent;  // -1: nothing
  } cases[] = {{0, -1}, {1, 1}, {2, 3}, {3, 5}, {4, -1}};
  for (const auto& c : cases) {
    const core::Value got = param.asCallable().invoke(c.level);
    // A result that is not a table becomes nil here, so levels 0 and 4 may answer with no table or
    // with one that lacks the key.
    const core::Value percent = got.isTable() ? got.asTable().get("soldiersPercent") : core::Value();
    if (c.percent < 0)
      EXPECT_TRUE(percent.isNil()) << c.level;
    else
      EXPECT_EQ(percent.numberOr(-1), c.percent) << c.level;
  }
  // This record holds a plain number; the fallback of -1 keeps a missing param from passing as 0.
  EXPECT_EQ(get(30091)->param.numberOr(-1), 0);
}

// Hands the record's match function a made-up stack. The answer may be a boolean or a number: a
// number counts when above 0, and nil falls back to 0, so it does not count.
bool counts(int id, double race, double type, double level) {
  core::Ref<const skill::SkillTmpl> t = get(id);
  auto soldier = core::Table::map({{core::Value("race"), core::Value(race)}, {core::Value("type"), core::Value(type)}});
  const core::Value r = t->soldierMatch->invoke(core::Value(soldier), level, 0);
  return r.isBool() ? r.asBool() : r.numberOr(0) > 0;
}

// Which stacks each hero talent counts: its race or soldier type, a rare
// stack always; the level talent only the stack's level.
TEST(ShippedSkills, TalentsCountTheirStacks) {
  int raceAndTypeTalents = 0;
  for (const Row& r : kRows) {
    if (r.id < 32000 || r.id == 35604) continue;
    ++raceAndTypeTalents;
    SCOPED_TRACE(r.id);
    // Race 5 and type 0 equal none of the races 1 to 4 or types 1 to 3 used below, so a match on
    // the talent's own race or type cannot explain a true result.
    EXPECT_TRUE(counts(r.id, 5, 0, 1));  // rare counts for every race and type talent
    // 3 q g bb: group g is the race 1 to 4, or 5 by soldier type (bb);
    // the top tier 356xy names the race in its last digit.
    const int group = r.id / 1000 == 35 ? 0 : r.id / 100 % 10;
    if (group == 5) {
      // 34502 has group 5 and type 2. The wrong type is type % 3 + 1, which turns 1, 2, 3 into 2,
      // 3, 1 and so never equals the right one.
      const int type = r.id % 10;
      EXPECT_TRUE(counts(r.id, 1, type, 1));
      EXPECT_FALSE(counts(r.id, 1, type % 3 + 1, 1));
    } else {
      // 33201 gives group 2, so race 2; 35613 gives group 0, so race 3 from its last digit. The
      // wrong race, race % 4 + 1, stays within 1 to 4 and so avoids 5, which would count.
      const int race = group == 0 ? r.id % 10 : group;
      EXPECT_TRUE(counts(r.id, race, 1, 1));
      EXPECT_FALSE(counts(r.id, race % 4 + 1, 1, 1));
    }
  }
  // The 34 rows from 32000 up, less 35604.
  EXPECT_EQ(raceAndTypeTalents, 33);
  // Level 33 counts and level 34 does not, even for race 5.
  EXPECT_TRUE(counts(35604, 1, 1, 33));
  EXPECT_FALSE(counts(35604, 5, 1, 34));
}

// The cap is stored either as a number or as a function of the talent level. A nil cap gives -1,
// which no expected value equals.
double cap(int id, int talentLevel) {
  const core::Value max = get(id)->soldierMatchMax;
  return max.isCallable() ? max.asCallable().invoke(talentLevel).numberOr(-1) : max.numberOr(-1);
}

TEST(ShippedSkills, TalentCaps) {
  EXPECT_EQ(cap(32101, 2), 2);
  EXPECT_EQ(cap(34501, 2), 2);
  EXPECT_EQ(cap(33101, 2), 3);
  EXPECT_EQ(cap(35621, 4), 5);
  EXPECT_EQ(cap(35604, 1), 5);
}

}  // namespace
