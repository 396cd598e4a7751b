/*
 * Runs the datacheck command in-process over the fixture data and over small folders built in a
 * temp directory, then compares its exit status and its two output streams. Status 0 means the
 * data loaded, 1 that a record was at fault and 2 that the arguments were unusable. One test skips
 * the command and fills a description through the game's own ApplyDesc, so the printed text can be
 * held against what a screen shows.
 */
#include "tools/datacheck/datacheck.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/component/applydesc.hpp"
#include "app/models/skill/skilltemplates.hpp"
#include "core/table.hpp"
#include "tests/support/log_capture.hpp"

namespace datacheck {
namespace {

struct CheckRun {
  int status;
  std::string out, err;
};

// Calls run with string streams in place of the console, so a test can look at the output and the
// error text separately.
CheckRun check(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = datacheck::run(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(DataCheckSkills, TheFixturesLoadWithTheirDescriptionsFilled) {
  const CheckRun r = check({"skills", GAME_FIXTURES_DIR});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The description is printed once per level with that level filled in: 4% at level 1, 8% at
  // level 2, 12% at level 3.
  EXPECT_NE(r.out.find("32101\t1\t光明系\t圣殿骑士\n"
                       "  lv1: 每支人类部队生命提高<font color='#04ff46'>4%</font>\n"
                       "  lv2: 每支人类部队生命提高<font color='#04ff46'>8%</font>\n"
                       "  lv3: 每支人类部队生命提高<font color='#04ff46'>12%</font>\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("30011\t2\t进攻系\t进攻天赋\n"), std::string::npos);
  EXPECT_NE(r.out.find("academy: 3 herotoskillexp rows, 5 herotoskillresearch rows\n8 skill records loaded\n"),
            std::string::npos);
}

TEST(DataCheckSkills, TheScreensFillTheFixtureDescription) {
  skill::SkillTemplates templates({app::configFolderReader(GAME_FIXTURES_DIR), false});
  // Level 2 must give the same 8% text that the command prints on its lv2 line.
  auto lv = core::Table::map({{core::Value("lv"), core::Value(2)}});
  EXPECT_EQ(app::ViewUtil::ApplyDesc(templates.get(32101)->desc, *lv),
            "每支人类部队生命提高<font color='#04ff46'>8%</font>");
}

TEST(DataCheckSkills, TheFirstRecordThatDoesNotLoadStopsTheCheck) {
  const std::string root = testsupport::tempDir();
  std::filesystem::create_directories(root + "/skills");
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(root + "/" + name) << text; };
  const struct {
    const char* label;
    const char* file;
    const char* text;
    int status;
    // Matched as a part of the error text, because the full message may carry the temp folder's
    // path in front, as in the last case.
    const char* err;
  } cases[] = {
      {"a formula that does not compile", "skills/5",
       R"({id = 5, range = 1, usage = {type = 1, params = {}}, probFunc = "function(l) return l * end"})", 1,
       "config/skills/5: probFunc: line 1: unexpected symbol near 'end'\n"},
      {"an empty file", "skills/5", "", 1, "can't find skill template id:5\n"},
      {"a description that cannot be filled", "skills/5",
       R"({id = 5, range = 1, usage = {type = 1, params = {}}, desc = "${lv"})", 1,
       "config/skills/5: desc: wrong desc format cant find ${ end } at ${lv\n"},
      {"a file not named by an id", "skills/five", "{}", 1, "/skills/five: a skill record's file is named by its id\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from an empty folder. Without this, skills/5 from an earlier case would
    // still be there beside skills/five and could be the record that stops the check.
    std::filesystem::remove_all(root + "/skills");
    std::filesystem::create_directories(root + "/skills");
    write(c.file, c.text);
    const CheckRun r = check({"skills", root});
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}

// A skill id beyond int names no file (the sanitizer build traps a raw cast).
TEST(DataCheckCombat, ASkillIdThatIsNotAWholeIntIsReportedMissing) {
  const std::string root = testsupport::tempDir();
  std::filesystem::create_directories(root + "/heros");
  // Two values lie far outside int's range and one has a fraction. All three must be reported, so
  // this check goes on past the first bad entry, and the talent index in the message counts from
  // 1.
  std::ofstream(root + "/heros/7") << "{talent = {{skill = 1e300}, {skill = -1e300}, {skill = 2.5}}}";
  const CheckRun r = check({"combat", root});
  EXPECT_EQ(r.status, 1) << r.err;
  for (const char* line : {"config/heros/7: talent[1].skill: skill 1e+300 does not exist",
                           "config/heros/7: talent[2].skill: skill -1e+300 does not exist",
                           "config/heros/7: talent[3].skill: skill 2.5 does not exist"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(DataCheckSkills, BadUsage) {
  // No command, an unknown command, one argument too many, and a folder that does not exist all
  // count as bad usage.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"buffs"}, {"skills", "a", "b"}, {"skills", "/no/such/folder"}})
    EXPECT_EQ(check(args).status, 2);
}

}  // namespace
}  // namespace datacheck
