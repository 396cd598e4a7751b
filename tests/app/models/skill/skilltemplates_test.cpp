/*
 * Checks how skill templates are loaded from table texts, cached and handed out. Each test builds
 * a `FixtureFiles`, passes its reader to a `SkillTemplates` and asks for records by id; the flag
 * beside the reader selects the editor build, which keeps no record. `FixtureFiles` counts reads
 * per name and lets a test replace a text, so caching is judged by both read counts and pointer
 * identity. Failed loads are judged by the null result together with the error lines taken from
 * the log capture.
 */
#include "app/models/skill/skilltemplates.hpp"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "tests/app/models/skill/skill_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace skill {
namespace {

using skilltest::FixtureFiles;
using Lines = std::vector<std::string>;

// Walks nested tables key by key. A step through something that is not a table gives nil instead
// of an error, so a wrong path shows up as a failed comparison in the calling test.
core::Value at(const core::Value& v, std::initializer_list<core::Value> keys) {
  core::Value cur = v;
  for (const core::Value& k : keys) cur = cur.isTable() ? cur.asTable().get(k) : core::Value();
  return cur;
}

// A result that is not a number becomes -1, which no caller here expects, so it cannot pass for a
// right answer.
double callNumber(const core::Value& fn, double arg) { return fn.asCallable().invoke(arg).numberOr(-1); }

TEST(SkillTemplates, AnIdAskedTwiceGivesTheOneRecordReadOnce) {
  FixtureFiles files;
  SkillTemplates templates({files.reader(), false});
  core::Ref<const SkillTmpl> a = templates.get(22021);
  core::Ref<const SkillTmpl> b = templates.get(22021);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.get(), b.get());
  // Loading the skill also reads the projectile it names, so both counts must stay at 1: the
  // second request may touch neither file.
  EXPECT_EQ(files.reads("config/skills/22021"), 1);
  EXPECT_EQ(files.reads("config/projectiles/501"), 1);
  EXPECT_EQ(templates.cachedIds(), std::vector<int>{22021});
}

TEST(SkillTemplates, TheEditorBuildReadsAFreshRecordAtEveryCall) {
  FixtureFiles files;
  SkillTemplates templates({files.reader(), true});
  core::Ref<const SkillTmpl> before = templates.get(2001);
  // The text changes between the two requests, so a kept record would still show the old name.
  // `before` holds its own reference and must keep the old name after the new record is read.
  files.set("config/skills/2001", R"({id = 2001, type = 1, school = 4, name = "edited", desc = "", bufflist = {}})");
  core::Ref<const SkillTmpl> after = templates.get(2001);
  ASSERT_TRUE(before && after);
  EXPECT_NE(before.get(), after.get());
  EXPECT_EQ(before->name, "元素护盾");
  EXPECT_EQ(after->name, "edited");
  EXPECT_EQ(files.reads("config/skills/2001"), 2);
  EXPECT_TRUE(templates.cachedIds().empty());
}

// What the loader makes of the record: the projectile inlined (or left
// out), formulas compiled at any depth, literals kept, the typed fields.
TEST(SkillTemplates, TheLoadedRecord) {
  FixtureFiles files;
  SkillTemplates templates({files.reader(), false});

  core::Ref<const SkillTmpl> active = templates.get(22021);
  // Stops the test here on a null record or projectile, since the lines below dereference both.
  ASSERT_TRUE(active && active->projectile);
  EXPECT_EQ(active->projectile->tmplid, 501);
  EXPECT_EQ(active->projectile->resid, 3);
  // The projectile's own formula, and one three tables deep in the skill.
  EXPECT_EQ(callNumber(at(active->record, {"projectile", "controloffset1", "x"}), 300), 150);
  EXPECT_EQ(callNumber(at(active->record, {"prereq", "params", "rule", "weight", 1}), 2), 6);
  ASSERT_TRUE(active->probFunc);
  EXPECT_EQ(active->probFunc->invoke(3, core::Value()).numberOr(-1), 5300);
  EXPECT_EQ(active->bufflist, (std::vector<int>{220210, 220211}));
  ASSERT_TRUE(active->target);
  EXPECT_EQ(active->target->type, 3);
  EXPECT_EQ(at(active->target->params, {"enemynum"}).numberOr(-1), 10);
  // 22 = 0b1_01_10: timing 1, target 1, layer 2.
  EXPECT_EQ(active->fieldEffTiming(), 1);
  EXPECT_EQ(active->fieldEffTarget(), 1);
  EXPECT_EQ(active->fieldEffLayer(), 2);
  EXPECT_EQ(active->useeffanchor, 1);
  EXPECT_EQ(active->atkcold, 10000);

  // This skill names projectile 599, which cannot be loaded. The skill still loads, and its record
  // must hold nil under "projectile" rather than the bare id. The read count of 1 proves that the
  // loader did ask for the file.
  core::Ref<const SkillTmpl> withoutMissile = templates.get(22025);
  ASSERT_TRUE(withoutMissile);
  EXPECT_FALSE(withoutMissile->projectile);
  EXPECT_TRUE(at(withoutMissile->record, {"projectile"}).isNil());
  EXPECT_EQ(files.reads("config/projectiles/599"), 1);

  core::Ref<const SkillTmpl> command = templates.get(30031);
  ASSERT_TRUE(command && command->param.isCallable());
  // Here the formula returns a table, so the number is looked up in the result of the call:
  // argument 2 gives soldiersPercent 3.
  EXPECT_EQ(at(command->param.asCallable().invoke(2), {"soldiersPercent"}).numberOr(-1), 3);
  EXPECT_TRUE(command->bufflist.empty());

  core::Ref<const SkillTmpl> talent = templates.get(30011);
  ASSERT_TRUE(talent && talent->param.isCallable());
  EXPECT_EQ(talent->type, SkillTmpl::kSchoolLevelBonus);
  EXPECT_EQ(talent->school, 16);
  EXPECT_EQ(callNumber(talent->param, 2), 3);

  core::Ref<const SkillTmpl> hero = templates.get(32101);
  ASSERT_TRUE(hero && hero->soldierMatch && hero->soldierMatchMax.isCallable());
  // The matcher takes the soldier as a plain table, and a race is enough for it: race 5 matches
  // and race 3 does not.
  auto rare = core::Table::map({{core::Value("race"), core::Value(5)}});
  auto elf = core::Table::map({{core::Value("race"), core::Value(3)}});
  EXPECT_TRUE(hero->soldierMatch->invoke(rare, 1, 1).truthy());
  EXPECT_FALSE(hero->soldierMatch->invoke(elf, 1, 1).truthy());
  EXPECT_EQ(hero->learnAmt, 2);
  EXPECT_EQ(templates.get(2001)->groupid, 7);
  EXPECT_FALSE(hero->groupid);
}

// A record that does not load gives nothing, is not kept, and says so again
// at the next request: the log lines of each request, as logged (the data
// kit's own line first for a text that does not read).
TEST(SkillTemplates, ARecordThatDoesNotLoad) {
  const struct {
    const char* label;
    std::optional<std::string> skill;       // the text of config/skills/7, nothing: no file
    std::optional<std::string> projectile;  // the text of config/projectiles/8
    Lines lines;
  } cases[] = {
      {"no file", std::nullopt, std::nullopt, {"can't find skill template id:7"}},
      {"an empty file", "", std::nullopt, {"can't find skill template id:7"}},
      {"a file that does not parse",
       "{id = 7,\n type = }",
       std::nullopt,
       {"[data] config/skills/7:2: unexpected symbol near '}'", "config/skills/7: the file holds no record",
        "can't find skill template id:7"}},
      {"a record that is no table",
       "7",
       std::nullopt,
       {"config/skills/7: the record is a number, not a table", "can't find skill template id:7"}},
      {"a formula that does not compile",
       R"({id = 7, range = 1, usage = {type = 5, params = {dmgtimes = {"function(level) return level * end"}}}})",
       std::nullopt,
       {"config/skills/7: usage.params.dmgtimes[1]: line 1: unexpected symbol near 'end'"}},
      {"a projectile formula that does not compile",
       "{id = 7, range = 1, usage = {type = 1, params = {}}, projectile = 8}",
       R"({tmplid = 8, startangle = "function(a) return a + end"})",
       {"config/projectiles/8: startangle: line 1: unexpected symbol near 'end'"}},
      // A battle reads both for a skill it uses.
      {"an active skill without a range",
       "{id = 7, type = 0, usage = {type = 1, params = {}}}",
       std::nullopt,
       {"config/skills/7: a skill that is not passive needs \"range\" and \"usage\""}},
      {"a special skill without a usage",
       "{id = 7, type = 4, range = 1}",
       std::nullopt,
       {"config/skills/7: a skill that is not passive needs \"range\" and \"usage\""}},
      {"a usage that is no table",
       "{id = 7, range = 1, usage = 1}",
       std::nullopt,
       {"config/skills/7: a skill that is not passive needs \"range\" and \"usage\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FixtureFiles files;
    // An empty optional stands for an absent file, so both names are set in every case and nothing
    // depends on what the fixture holds by default.
    files.set("config/skills/7", c.skill);
    files.set("config/projectiles/8", c.projectile);
    // The editor flag is off, so the empty cache checked below comes from the failed load and not
    // from the editor build's habit of keeping nothing.
    SkillTemplates templates({files.reader(), false});
    for (int request = 1; request <= 2; ++request) {
      EXPECT_FALSE(templates.get(7));
      // Taking the lines also clears them; otherwise the second request would see its own lines
      // behind those of the first.
      EXPECT_EQ(testsupport::takeErrors(), c.lines);
    }
    // One read per request: a failure is not remembered, so a later request goes back to the file.
    EXPECT_EQ(files.reads("config/skills/7"), 2);
    EXPECT_TRUE(templates.cachedIds().empty());
  }
}

// Kinds a battle does not use need neither a range nor a usage.
TEST(SkillTemplates, PassiveSchoolAndAttributeSkillsLoadWithoutRangeOrUsage) {
  for (const int type : {SkillTmpl::kPassive, SkillTmpl::kSchoolLevelBonus, SkillTmpl::kHeroAttributes}) {
    FixtureFiles files;
    files.set("config/skills/7", "{id = 7, type = " + std::to_string(type) + "}");
    EXPECT_TRUE(SkillTemplates({files.reader(), false}).get(7)) << type;
  }
}

// A projectile file that does not parse counts as missing: no missile, and
// the skill loads.
TEST(SkillTemplates, AProjectileThatDoesNotParseLeavesNoMissile) {
  FixtureFiles files;
  files.set("config/projectiles/501", "{tmplid = 501,");
  SkillTemplates templates({files.reader(), false});
  // Skill 22021 names projectile 501. Compare the case above where a projectile parses but holds a
  // formula that does not compile: that one refuses the whole skill, while an unreadable file
  // costs just the missile. Hence no "can't find skill template" line is expected here.
  core::Ref<const SkillTmpl> s = templates.get(22021);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->projectile);
  EXPECT_EQ(testsupport::takeErrors(), (Lines{"[data] config/projectiles/501:1: value expected near '<eof>'",
                                              "config/projectiles/501: the file holds no record"}));
}

// The soldier model keeps its own base-skill copy of type 256; the filed
// template keeps its type whichever of the two is read first.
TEST(SkillTemplates, TheBaseSkillCopyLeavesTheFiledTypeAlone) {
  for (bool copyFirst : {true, false}) {
    SCOPED_TRACE(copyFirst ? "copy made first" : "template read first");
    FixtureFiles files;
    SkillTemplates templates({files.reader(), false});
    core::Ref<const SkillTmpl> filed;
    core::Ref<const SkillTmpl> copy;
    // With the copy made first, `filed` comes from the cache afterwards, so a copy that shared its
    // type with the stored record would show up as 256 there.
    if (copyFirst) {
      copy = templates.get(21010)->baseSkillCopy();
      filed = templates.get(21010);
    } else {
      filed = templates.get(21010);
      copy = filed->baseSkillCopy();
    }
    EXPECT_EQ(copy->type, SkillTmpl::kBaseSkill);
    // Reading by name must agree with the typed field: 256 on the copy, and still 0 on the filed
    // template below.
    EXPECT_EQ(const_cast<SkillTmpl&>(*copy).member("type").numberOr(-1), 256);
    EXPECT_EQ(copy->range, filed->range);
    EXPECT_EQ(copy->bufflist, filed->bufflist);
    EXPECT_EQ(filed->type, SkillTmpl::kActive);
    EXPECT_EQ(templates.get(21010)->type, SkillTmpl::kActive);
    EXPECT_EQ(const_cast<SkillTmpl&>(*templates.get(21010)).member("type").numberOr(-1), 0);
  }
}

// Data reads a template's fields by name and can change none of them.
TEST(SkillTemplates, DataReadsFieldsAndWritesNone) {
  FixtureFiles files;
  SkillTemplates templates({files.reader(), false});
  // The temporary reference ends with this statement, and `s` stays valid because the cache holds
  // the record. With the editor flag on nothing would hold it, and `s` would dangle.
  auto& s = const_cast<SkillTmpl&>(*templates.get(22021));
  EXPECT_EQ(s.member("name").textOr(""), "哀嚎");
  core::Value list = s.member("bufflist");
  // Writes into the list that was handed out. Asking for the field again, and looking into the raw
  // record, must both still give 220210, so the list cannot be the template's own.
  list.asTable().set(1.0, core::Value(1));
  EXPECT_EQ(at(s.member("bufflist"), {1}).numberOr(-1), 220210);
  EXPECT_EQ(at(s.record, {"bufflist", 1}).numberOr(-1), 220210);
  try {
    s.setMember("type", core::Value(256));
    // Reached when the write raises no error; without this line the test would pass silently in
    // that case.
    ADD_FAILURE() << "no error";
  } catch (const core::ScriptError& e) {
    EXPECT_STREQ(e.what(), "field 'type' of SkillTmpl is read-only");
  }
  EXPECT_EQ(s.type, 0);
}

// Battles on two threads load the same ids at once: both get the one
// stored record of each id.
TEST(SkillTemplates, TwoThreadsLoadingTheSameIdsGetTheSameRecords) {
  const std::vector<int> ids = {2001, 2002, 21010, 22021, 22025, 30011, 30031, 32101};
  // A first load can race once per id and cache, so each round starts with a new cache to give the
  // threads another chance to collide.
  for (int round = 0; round < 20; ++round) {
    FixtureFiles files;
    SkillTemplates templates({files.reader(), false});
    // One list per thread: each thread appends to its own, so the lists need no lock, and they are
    // read after both joins.
    std::vector<core::Ref<const SkillTmpl>> got[2];
    std::latch start(2);
    auto load = [&](int t) {
      // Both threads wait here until the other has arrived, so that their first requests overlap.
      start.arrive_and_wait();
      for (int id : ids) got[t].push_back(templates.get(id));
    };
    std::thread a(load, 0), b(load, 1);
    a.join();
    b.join();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // Two failed loads would compare equal as null pointers, so the record must be shown to
      // exist before the pointers are compared.
      ASSERT_TRUE(got[0][i]) << ids[i];
      EXPECT_EQ(got[0][i].get(), got[1][i].get()) << ids[i];
      EXPECT_EQ(got[0][i].get(), templates.get(ids[i]).get()) << ids[i];
    }
  }
}

}  // namespace
}  // namespace skill
