/*
 * Runs the quest rules of namespace task as plain functions over hand-written rows, largely as
 * tables of named cases. A row is written as dataId, tmplId, a third value that is -1 once the
 * quest is done, and the template id of a reward still waiting to be claimed, or 0. Templates come
 * from the lookup of tasktest::Templates, and ids such as 998 and 999 are ones it does not hold.
 * trackAdvance also rewrites the snapshot its caller passes in, so its test checks the snapshot as
 * well as the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/models/task/taskrules.hpp"
#include "core/table.hpp"
#include "tests/app/models/task/task_fixture.hpp"

namespace {

using task::TaskRow;

// Keeps the order of the templates, so a comparison checks the direction of a walk as well as its
// members.
std::vector<double> idsOf(const std::vector<core::Value>& tmpls) {
  std::vector<double> out;
  for (const core::Value& t : tmpls) out.push_back(t.asTable().get("id").asNumber());
  return out;
}

struct AdvanceCase {
  const char* name;
  // No value means no snapshot was taken yet, and then the push is only recorded. An empty
  // Snapshot is a different case: it exists but knows no row, and a row it does not know is not
  // reported either.
  std::optional<task::Snapshot> before;
  std::vector<TaskRow> rows;
  // One line per advance: left, reported, the flown quests, looped.
  struct Want {
    double left;
    // False where the quest that was left has no template, as with 998; the walk is still expected
    // then.
    bool reported;
    // Newest first, going back by prevId until the quest that was left. From 101 to a running 103
    // this is 102, 101, as 103 itself is not finished. With a third value of -1 the current quest
    // counts too: from 102 to a done 103 it is 103, 102.
    std::vector<double> flown;
    bool looped = false;
  };
  std::vector<Want> want;
  // A row that is done with nothing to claim loses its entry, while a dataId missing from the push
  // keeps the one it had.
  task::Snapshot after;
};

TEST(TaskAdvance, ReportsAndFliesInWhatTheServerGranted) {
  const std::vector<AdvanceCase> cases = {
      {"first change only records", std::nullopt, {{1, 103, 0, 0}, {2, 202, -1, 0}}, {}, {{1, 103}}},
      {"two quests in one push", task::Snapshot{{1, 101}}, {{1, 103, 0, 0}}, {{101, true, {102, 101}}}, {{1, 103}}},
      {"chain ends without a claim", task::Snapshot{{1, 102}}, {{1, 103, -1, 0}}, {{102, true, {103, 102}}}, {}},
      {"reward waits: report only", task::Snapshot{{1, 101}}, {{1, 102, 0, 101}}, {{101, true, {}}}, {{1, 102}}},
      {"claim clears the waiting reward", task::Snapshot{{1, 102}}, {{1, 102, 0, 0}}, {}, {{1, 102}}},
      {"no snapshot entry is never reported", task::Snapshot{}, {{5, 102, 0, 0}}, {}, {{5, 102}}},
      {"snapshot entry 0 is never reported", task::Snapshot{{5, 0}}, {{5, 102, 0, 0}}, {}, {{5, 102}}},
      {"walk missing the last quest goes to the chain's first",
       task::Snapshot{{1, 201}},
       {{1, 103, 0, 0}},
       {{201, true, {102, 101}}},
       {{1, 103}}},
      {"aims rows are tracked", task::Snapshot{{7, 1500}}, {{7, 1500, -1, 0}}, {{1500, true, {1500}}}, {}},
      {"a prevId loop stops at the quest met twice",
       task::Snapshot{{1, 101}},
       {{1, 301, 0, 0}},
       {{101, true, {302, 301}, true}},
       {{1, 301}}},
      {"missing template on the walk ends it", task::Snapshot{{1, 101}}, {{1, 999, -1, 0}}, {{101, true, {}}}, {}},
      {"missing template of now: no walk", task::Snapshot{{1, 101}}, {{1, 999, 0, 0}}, {{101, true, {}}}, {{1, 999}}},
      {"missing template of the left quest: no report, the walk runs",
       task::Snapshot{{1, 998}},
       {{1, 102, 0, 0}},
       {{998, false, {101}}},
       {{1, 102}}},
      {"rows that left keep their entry",
       task::Snapshot{{1, 101}, {2, 201}},
       {{2, 201, 0, 0}},
       {},
       {{1, 101}, {2, 201}}},
  };
  tasktest::Templates tmpls;
  for (const AdvanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // trackAdvance updates the snapshot in place, so it gets a copy and the case stays const.
    std::optional<task::Snapshot> snapshot = c.before;
    const std::vector<task::Advance> got = task::trackAdvance(snapshot, c.rows, tmpls.lookup());
    // The loop below indexes want by got's size, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].left, c.want[i].left);
      EXPECT_EQ(got[i].leftTmpl.isTable(), c.want[i].reported);
      EXPECT_EQ(idsOf(got[i].flown), c.want[i].flown);
      EXPECT_EQ(got[i].looped, c.want[i].looped);
    }
    // Guards the dereference below, and proves that the first push creates a snapshot where there
    // was none.
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(*snapshot, c.after);
  }
}

// The template of a waiting reward is judged in place of the running one, so 102 with 101 waiting
// glows as 101 does. If the waiting template is missing, the running one decides. The aims check
// goes by the row's own quest: 1500 stays dark even with 101 waiting.
TEST(TaskHighlight, GlowsForShownQuestsOutsideTheAims) {
  struct Case {
    const char* name;
    std::vector<TaskRow> rows;
    // In these cases 101 sets the first flag and 103 the second; two rows can set both.
    std::pair<bool, bool> want;
  };
  const std::vector<Case> cases = {
      {"no rows", {}, {false, false}},
      {"running 101", {{1, 101, 0, 0}}, {true, false}},
      {"reward of 101 waits behind 102", {{1, 102, 0, 101}}, {true, false}},
      {"running 103 and 101 waiting", {{1, 103, 0, 0}, {2, 102, 0, 101}}, {true, true}},
      {"aims row never glows", {{1, 1500, 0, 0}}, {false, false}},
      {"aims row with a glowing reward waiting", {{1, 1500, 0, 101}}, {false, false}},
      {"done row", {{1, 101, -1, 0}}, {false, false}},
      {"waiting template missing: the running one", {{1, 103, 0, 999}}, {false, true}},
      {"running template missing", {{1, 999, 0, 0}}, {false, false}},
  };
  tasktest::Templates tmpls;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(task::highlights(c.rows, tmpls.lookup()), c.want);
  }
}

// Listing and sorting look at different templates. The quest shown, waiting or else running, must
// have one: {4, 102, 0, 998} is dropped, with no fallback to the running quest as in highlights.
// The sort keys come from tmplId: {1, 997, 0, 101} is listed for 101, but goes last because 997
// has no keys.
TEST(TaskWindowRows, ListsShownQuestsInOneTotalOrder) {
  struct Case {
    const char* name;
    std::vector<TaskRow> rows;
    std::vector<double> want;  // dataIds in display order
  };
  const std::vector<Case> cases = {
      {"sort 1 before a waiting reward of sort 3", {{1, 201, 0, 201}, {2, 101, 0, 0}}, {2, 1}},
      {"sort 2 rule: waiting reward before smaller sort", {{1, 201, 0, 0}, {2, 202, 0, 201}}, {2, 1}},
      {"smaller sort first", {{1, 202, 0, 0}, {2, 201, 0, 0}}, {2, 1}},
      {"equal sort: larger template id first", {{1, 101, 0, 0}, {2, 103, 0, 0}, {3, 102, 0, 0}}, {2, 3, 1}},
      {"keys from tmplId also while a reward waits", {{1, 202, 0, 101}, {2, 201, 0, 0}}, {1, 2}},
      {"aims rows, done rows and missing templates are left out",
       {{1, 1500, 0, 101}, {2, 101, -1, 0}, {3, 999, 0, 0}, {4, 102, 0, 998}, {5, 101, 0, 0}},
       {5}},
      {"chain done but for the claim is listed", {{1, 103, -1, 103}}, {1}},
      {"missing tmplId template goes last, larger dataId first",
       {{1, 997, 0, 101}, {2, 201, 0, 0}, {3, 998, 0, 102}},
       {2, 3, 1}},
  };
  tasktest::Templates tmpls;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> got;
    for (const TaskRow& r : task::windowRows(c.rows, tmpls.lookup())) got.push_back(r.dataId);
    EXPECT_EQ(got, c.want);
  }
}

// A waiting reward counts only if its own template exists and the row's quest is not an aims
// quest, here 1200.
TEST(TaskWindowRows, HaveRewardSkipsAimsRowsAndMissingTemplates) {
  struct Case {
    std::vector<TaskRow> rows;
    bool want;
  };
  const std::vector<Case> cases = {
      {{}, false},
      {{{1, 102, 0, 101}}, true},
      {{{1, 1200, 0, 101}}, false},
      {{{1, 102, 0, 999}}, false},
      {{{1, 102, 0, 0}}, false},
  };
  tasktest::Templates tmpls;
  for (const Case& c : cases) EXPECT_EQ(task::haveReward(c.rows, tmpls.lookup()), c.want);
}

TEST(TaskRewards, EntriesInListOrderWhateverTheirType) {
  tasktest::Templates tmpls;
  const std::vector<task::RewardEntry> got = task::rewardsOf(tmpls.family.get(103));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].type, 1);
  EXPECT_EQ(got[1].type, 8);
  EXPECT_EQ(got[2].param, 4);
  // A value that is no template gives an empty list, so callers can pass on a failed lookup.
  EXPECT_TRUE(task::rewardsOf(core::Value()).empty());
}

// The & operator asks for a common bit: 6 & 2 is 2 and passes, 4 & 2 and 7 & 0 are 0 and fail.
// Operands must be whole and in range: 4294967298 is 2^32 + 2, which would pass if it were cut to
// its low 32 bits. An unknown operator, == included, is false even for equal numbers.
TEST(TaskCompare, OperatorsAndTheirEdges) {
  struct Case {
    const char* op;
    double left, right;
    bool want;
  };
  const std::vector<Case> cases = {
      {">", 3, 2, true},   {">", 2, 2, false}, {"<", 1, 2, true},   {"<", 2, 2, false},   {">=", 2, 2, true},
      {">=", 1, 2, false}, {"<=", 2, 2, true}, {"<=", 3, 2, false}, {"=", 2, 2, true},    {"=", 2, 3, false},
      {"&", 6, 2, true},   {"&", 4, 2, false}, {"&", 7, 0, false},  {"&", 2.5, 2, false}, {"&", 4294967298.0, 2, false},
      {"==", 2, 2, false}, {"", 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.left) + " " + std::to_string(c.right));
    EXPECT_EQ(task::compareBy(c.op, c.left, c.right), c.want);
  }
}

}  // namespace
