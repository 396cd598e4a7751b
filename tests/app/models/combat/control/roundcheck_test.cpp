// Round results of a synchronised battle: the server's round end read from
// its message, the pairing of the two results by attempt and round, the
// side texts printed and the log differences reported.

#include "app/models/combat/control/roundcheck.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using combat::RoundCheck;
using combat::RoundKey;
using combat::RoundResult;
using combat::SideResult;

std::vector<std::string> lines(int n, const std::string& prefix = "line ") {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// Leaves both sides at their defaults, so two results made this way can differ in their logs
// alone.
RoundResult withLogs(std::vector<std::string> logs) {
  RoundResult r;
  r.logs = std::move(logs);
  return r;
}

// The check calls back into this object through the captured pointer, so a Checked must stay where
// it was built and not be copied. reports stands before check, so it is there before the check and
// outlives it.
struct Checked {
  std::vector<std::string> reports;
  RoundCheck check{[this](const std::string& t) { reports.push_back(t); }};
  // The headlines of the differences reported, without their context lines.
  std::vector<std::string> headlines() const {
    // Context lines are known by " round ", so a log text used with this helper must not contain
    // that word between spaces.
    std::vector<std::string> out;
    for (const auto& r : reports)
      if (r.find(" round ") == std::string::npos) out.push_back(r);
    return out;
  }
  // The line numbers of the context reported around difference i.
  std::vector<int> context(int i) const {
    std::vector<int> out;
    // Ending the prefix with " round " keeps difference 1 from also matching 11. In what is left,
    // such as "3 svr/clt : ...", stoi stops at the space and gives 3.
    const std::string head = "combat diff log " + std::to_string(i) + " round ";
    for (const auto& r : reports)
      if (r.starts_with(head)) out.push_back(std::stoi(r.substr(head.size())));
    return out;
  }
};

// Both ends are included: range(10, 35) has 26 numbers.
std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

// Storing a result compares nothing until the other side of the same attempt and round is there.
// The second store starts the comparison, whichever side it comes from.
TEST(RoundCheck, EitherArrivalOrderComparesOnceBothAreIn) {
  for (bool serverFirst : {true, false}) {
    Checked c;
    auto svr = withLogs({"a", "b"});
    auto clt = withLogs({"a", "x"});
    if (serverFirst) {
      c.check.StoreServer({1, 1}, svr);
      EXPECT_TRUE(c.reports.empty());
      EXPECT_TRUE(testsupport::loggedInfo("cltRes or svrRes is nil"));
      c.check.StoreClient({1, 1}, clt);
    } else {
      c.check.StoreClient({1, 1}, clt);
      EXPECT_TRUE(c.reports.empty());
      c.check.StoreServer({1, 1}, svr);
    }
    // Stops the test here when nothing was reported, as front() on an empty vector is undefined.
    ASSERT_FALSE(c.reports.empty()) << serverFirst;
    EXPECT_EQ(c.reports.front(), "combat diff log 2 svr/clt : b/x");
    // After the comparison the server's result is dropped while the client's is kept.
    EXPECT_TRUE(c.check.serverResults().empty()) << "the compared server result goes";
    EXPECT_EQ(c.check.clientResults().size(), 1u) << "client results stay";
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"find combat diff log"});
    // Clears the first pass's lines, so the second order is judged by its own log.
    testsupport::clearLog();
  }
}

// The same result is stored for both sides, with soldier counts as well as logs, so both parts of
// the comparison have something to agree on.
TEST(RoundCheck, IdenticalRoundsReportNothing) {
  Checked c;
  RoundResult r = withLogs(lines(30));
  r.atk.counts = {{1101, 20}};
  c.check.StoreClient({1, 1}, r);
  c.check.StoreServer({1, 1}, r);
  EXPECT_TRUE(c.reports.empty());
  EXPECT_TRUE(testsupport::loggedInfo("check combat log succ"));
}

TEST(RoundCheck, LogDifferencesAreReportedWithTwentyLinesEachSide) {
  // reports is the total of headlines and context lines. It shows up reports beyond the expected
  // ones, such as those of a fourth difference.
  struct Case {
    const char* what;
    std::vector<std::string> svr, clt;
    std::vector<std::string> headlines;
    std::vector<std::vector<int>> contexts;
    std::size_t reports;
  };
  // Positions are given from 1 like the log numbers, hence the step down to the vector's index.
  auto changed = [](int n, std::vector<int> at) {
    auto l = lines(n);
    for (int i : at) l[static_cast<std::size_t>(i - 1)] = "changed " + std::to_string(i);
    return l;
  };
  const std::vector<Case> cases = {
      {"12 server lines, the same first 10 on the client",
       lines(12),
       lines(10),
       {"combat diff log 11 svr/clt : line 11/nil", "combat diff log 12 svr/clt : line 12/nil"},
       {range(1, 12), range(1, 12)},
       26},
      {"five differences: three reported, the scan ends at the fourth",
       lines(50),
       changed(50, {5, 10, 15, 20, 25}),
       {"combat diff log 5 svr/clt : line 5/changed 5", "combat diff log 10 svr/clt : line 10/changed 10",
        "combat diff log 15 svr/clt : line 15/changed 15"},
       {range(1, 25), range(1, 30), range(1, 35)},
       3 + 25 + 30 + 35},
      {"line 1 of 40",
       lines(40),
       changed(40, {1}),
       {"combat diff log 1 svr/clt : line 1/changed 1"},
       {range(1, 21)},
       22},
      {"line 30 of 35",
       lines(35),
       changed(35, {30}),
       {"combat diff log 30 svr/clt : line 30/changed 30"},
       {range(10, 35)},
       27},
  };
  for (const Case& k : cases) {
    Checked c;
    c.check.StoreClient({1, 1}, withLogs(k.clt));
    c.check.StoreServer({1, 1}, withLogs(k.svr));
    EXPECT_EQ(c.headlines(), k.headlines) << k.what;
    for (std::size_t i = 0; i < k.contexts.size(); ++i) {
      const std::string head = k.headlines[i];
      const int number = std::stoi(head.substr(std::string("combat diff log ").size()));
      EXPECT_EQ(c.context(number), k.contexts[i]) << k.what << ": around " << number;
    }
    EXPECT_EQ(c.reports.size(), k.reports) << k.what;
    // Takes out the errors these differences logged, so they do not turn up in the next case or a
    // later test.
    testsupport::takeErrors();
  }
}

TEST(RoundCheck, AContextLineShowsBothSidesAndNilPastAnEnd) {
  Checked c;
  c.check.StoreClient({1, 1}, withLogs({"a"}));
  c.check.StoreServer({1, 1}, withLogs({"a", "b"}));
  EXPECT_EQ(c.reports,
            (std::vector<std::string>{"combat diff log 2 svr/clt : b/nil", "combat diff log 2 round 1 svr/clt : a/a",
                                      "combat diff log 2 round 2 svr/clt : b/nil"}));
  testsupport::takeErrors();
}

// The client has five lines and the server none. That is not taken as five differences: the log
// comparison is left out, while the differing isOut still goes to the error log and not to the
// reports.
TEST(RoundCheck, WithoutServerLinesOnlyTheSidesAreCompared) {
  Checked c;
  RoundResult clt = withLogs(lines(5));
  clt.atk.isOut = true;
  RoundResult svr;
  c.check.StoreClient({1, 1}, clt);
  c.check.StoreServer({1, 1}, svr);
  EXPECT_TRUE(c.reports.empty()) << "logs are not compared when a side has none";
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"error ==team isOut not equal clt/svr : true/false"});
  // The success line is logged here although the sides differ, so it says nothing about isOut or
  // the soldier counts.
  EXPECT_TRUE(testsupport::loggedInfo("check combat log succ"));
}

// One text is given for the first difference found: isOut, then the number of soldier entries,
// then the counts one by one. In the third case the counts 3 and 2 differ as well, but isOut alone
// is named. A soldier the server does not have shows as nil.
TEST(RoundCheck, SideTexts) {
  struct Case {
    SideResult clt, svr;
    std::optional<std::string> text;
  };
  const std::vector<Case> cases = {
      {{false, {{1101, 3}}}, {false, {{1101, 3}}}, std::nullopt},
      {{true, {}}, {false, {}}, "team isOut not equal clt/svr : true/false"},
      {{false, {{1101, 3}}}, {true, {{1101, 2}}}, "team isOut not equal clt/svr : false/true"},
      {{false, {{1101, 3}, {1102, 1}}}, {false, {{1101, 3}}}, "team soldierAmt not equal  clt/svr : 2/1"},
      {{false, {{1101, 3}, {1102, 1}}},
       {false, {{1101, 3}, {1102, 4}}},
       "team soldier 1102 count not equal  clt/svr : 1/4"},
      {{false, {{1101, 3}}}, {false, {{1201, 3}}}, "team soldier 1101 count not equal  clt/svr : 3/nil"},
  };
  // The client's side goes first, in the arguments as in the texts; swapping them would turn 2/1
  // into 1/2.
  for (const Case& k : cases) EXPECT_EQ(combat::sideDifference(k.clt, k.svr), k.text);
}

// A key is attempt and round. Both results are of round 2, so a pairing by round alone would
// compare them and report a difference.
TEST(RoundCheck, AttemptsNeverCross) {
  Checked c;
  c.check.StoreServer({1, 2}, withLogs({"first attempt"}));
  c.check.StoreClient({2, 2}, withLogs({"second attempt"}));
  EXPECT_TRUE(c.reports.empty());
  EXPECT_EQ(c.check.serverResults().size(), 1u) << "a result of attempt 1 pairs with nothing of attempt 2";
  // The client result of attempt 1 arrives late and still finds the server result that was waiting
  // for it.
  c.check.StoreClient({1, 2}, withLogs({"first attempt, client"}));
  EXPECT_EQ(c.headlines(), std::vector<std::string>{"combat diff log 1 svr/clt : first attempt/first attempt, client"});
  EXPECT_TRUE(c.check.serverResults().empty());
  testsupport::takeErrors();
}

// Writes the numbers just as given, counts included, so a test can announce more or fewer entries
// than really follow.
core::Ref<native::QelNetMsg> roundEnd(std::vector<double> head, std::vector<std::string> logs) {
  auto m = native::QelNetMsg::create();
  for (double v : head) m->WriteNumber(v);
  for (const auto& l : logs) m->WriteString(l);
  return m;
}

TEST(RoundCheck, TheServersRoundEndIsReadInItsOrder) {
  // attempt 2, round 3; attacker out with two entries (the later 1101
  // replaces the first); defender not out (2 is not 1) with one; two lines.
  auto m = roundEnd({2, 3, 1, 3, 1101, 5, 1102, 7, 1101, 9, 2, 1, 2101, 4, 2}, {"l1", "l2"});
  const auto [key, r] = combat::readRoundEnd(*m);
  // The text of a key is attempt and round joined by an underscore.
  EXPECT_EQ(key.text(), "2_3");
  EXPECT_TRUE(r.atk.isOut);
  // Three entries on the wire give two here: the second 1101 sets 9 over the earlier 5, and 1102
  // is untouched.
  EXPECT_EQ(r.atk.counts, (std::map<double, double>{{1101, 9}, {1102, 7}}));
  EXPECT_FALSE(r.def.isOut);
  EXPECT_EQ(r.def.counts, (std::map<double, double>{{2101, 4}}));
  EXPECT_EQ(r.logs, (std::vector<std::string>{"l1", "l2"}));
}

// What a server writes reads back as it was: the message type, then the
// fields in the order readRoundEnd takes them.
TEST(RoundCheck, AWrittenRoundEndReadsBackTheSame) {
  combat::RoundResult r;
  r.atk = {true, {{1101, 9}, {1102, 7}}};
  r.def = {false, {{2101, 4}}};
  r.logs = {"l1", "l2"};
  // The count of each list comes from the result itself, so unlike with roundEnd it cannot
  // disagree with what follows.
  auto m = combat::writeRoundEnd({2, 3}, r);
  EXPECT_EQ(m->type(), native::MSG_TAG::Combat_RoundEnd);
  // Reading begins at the attempt; the type is not one of the fields taken, which is why messages
  // from roundEnd read the same without one.
  const auto [key, back] = combat::readRoundEnd(*m);
  EXPECT_EQ(key.text(), "2_3");
  EXPECT_EQ(back.atk.isOut, r.atk.isOut);
  EXPECT_EQ(back.atk.counts, r.atk.counts);
  EXPECT_EQ(back.def.isOut, r.def.isOut);
  EXPECT_EQ(back.def.counts, r.def.counts);
  EXPECT_EQ(back.logs, r.logs);
}

TEST(RoundCheck, CountsNeverReadPastTheMessage) {
  // A negative count reads nothing.
  auto negative = roundEnd({1, 1, 0, -3, 0, 0, -1}, {});
  // After the attacker's -3 the next number is already the defender's out flag, so the numbers
  // split as 1 1, 0 -3, 0 0, -1. The last one announces the log lines and reads none either.
  const auto [key, r] = combat::readRoundEnd(*negative);
  EXPECT_TRUE(r.atk.counts.empty());
  EXPECT_TRUE(r.logs.empty());
  // One beyond the message is the message's read error.
  auto large = roundEnd({1, 1, 0, 1000000, 1101, 5}, {});
  // A million entries are announced and one is there, so the read fails at the second one instead
  // of running on to the count.
  EXPECT_THROW(combat::readRoundEnd(*large), core::ScriptError);
  // The same holds for log lines: three announced and one written throws, and no result with a
  // shortened log comes back.
  auto lines = roundEnd({1, 1, 0, 0, 0, 0, 3}, {"only one"});
  EXPECT_THROW(combat::readRoundEnd(*lines), core::ScriptError);
}

}  // namespace
