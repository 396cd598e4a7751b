// The raid requests: numbers, field order, which wait, and the reading of
// the spy result and the error texts, short or malformed replies included.

#include "app/models/raid/raidmessages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/log_capture.hpp"

namespace {

namespace tag = native::MSG_TAG;

// Builds a server message with the fields in the given order. Each field holds either a number or
// a text, so one write at most happens per field; leaving fields out is how the tests make short
// replies.
core::Ref<native::QelNetMsg> reply(int number, const std::vector<native::QelNetMsg::Field>& fields) {
  auto m = native::QelNetMsg::create();
  m->WriteType(number);
  for (const auto& f : fields) {
    if (const double* d = std::get_if<double>(&f)) m->WriteNumber(*d);
    if (const std::string* s = std::get_if<std::string>(&f)) m->WriteString(*s);
  }
  return m;
}

TEST(RaidMessages, NumbersFieldsInOrderAndWaits) {
  const struct {
    const char* name;
    // A plain function pointer, so the cases must be lambdas without captures and carry their
    // arguments inside.
    void (*send)();
    int number;
    std::string sent;
    bool waits;
  } cases[] = {
      {"spy a target", [] { raid::investigateTarget(501, 77, {}); }, tag::Raid_Investigate, "[501,77]", true},
      {"spy a player side", [] { raid::investigateSide(501, 600, false, {}); }, tag::Raid_Investigate, "[501,600]",
       true},
      {"spy a robot side", [] { raid::investigateSide(501, 900, true, {}); }, tag::Raid_InvestigateRobot, "[501,900]",
       true},
      {"prepare", [] { raid::prepareDispatch(501, 900, 1, {}); }, tag::Raid_PrepareDispatch, "[501,900,1]", true},
      {"dispatch, empty slots as 0",
       [] {
         // Each of the three slots is sent, in order. Dropping the empty ones would shift team 12
         // into the first place.
         raid::dispatch(501, 77, {0, 12, 0}, {});
       },
       tag::Raid_Dispatch, "[501,77,0,12,0]", true},
      {"clear a defence position", [] { raid::setDefenceTeamUnwaited(501, 3, 0); }, tag::Raid_SetDefenceTeam,
       "[501,3,0]", false},
      {"set a defence position", [] { raid::setDefenceTeam(501, 1, 12, {}); }, tag::Raid_SetDefenceTeam, "[501,1,12]",
       true},
      {"drop the protection", [] { raid::setProtect(501, false); }, tag::Raid_SetProtect, "[501,0]", true},
      {"open the protection", [] { raid::setProtect(501, true); }, tag::Raid_SetProtect, "[501,1]", true},
      {"assist a defence", [] { raid::assistDefend(501, 12, 44, {}); }, tag::Raid_AssistDefend, "[501,12,44]", true},
      {"assist a raid", [] { raid::assistDispatch(501, 12, 45, {}); }, tag::Raid_AssistDispatch, "[501,12,45]", true},
  };
  for (const auto& c : cases) {
    // A new wire for each case, because several cases share a number. The second spy request could
    // not be sent if the first one's wait were still open.
    testsupport::Wire wire;
    c.send();
    EXPECT_EQ(wire.sent(c.number), std::vector<std::string>{std::to_string(c.number) + c.sent}) << c.name;
    EXPECT_EQ(app::MessageDelegate::isWaiting(c.number), c.waits) << c.name;
    // Sending again tells the two kinds apart: a request still waiting for its reply is held back,
    // leaving 1 on the wire, while an unwaited one goes out again, making 2.
    c.send();
    EXPECT_EQ(wire.sent(c.number).size(), c.waits ? 1u : 2u) << c.name;
  }
}

TEST(RaidMessages, ErrorTextsReachTheCaller) {
  testsupport::Wire wire;
  std::vector<std::string> got;
  raid::prepareDispatch(501, 900, 1, [&](const std::string& e) { got.push_back(e); });
  wire.serverSends(tag::Raid_PrepareDispatch, "行动力不足");
  raid::investigateTarget(501, 77, [&](const std::string& e) { got.push_back(e); });
  // An empty text is handed on as it is, so the caller is told of this reply too and decides by
  // emptiness.
  wire.serverSends(tag::Raid_Investigate, "");
  EXPECT_EQ(got, (std::vector<std::string>{"行动力不足", ""}));
  // A reply without its text is a refusal, never read as success.
  raid::dispatch(501, 77, {1, 0, 0}, [&](const std::string& e) { got.push_back(e); });
  wire.serverSends(reply(tag::Raid_Dispatch, {}));
  // Asserted before got[2] is read; the missing text must have been replaced by one that isn't
  // empty, and an error logged.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_FALSE(got[2].empty());
  EXPECT_FALSE(testsupport::takeErrors().empty());
}

TEST(RaidMessages, TheSpyResultReadsAtMostWhatTheReplyHolds) {
  using F = std::vector<native::QelNetMsg::Field>;
  // A reply is the level, a count and that many pairs of key and amount: 3, 2, 1, 500, 4, 70 reads
  // as level 3 with 1→500 and 4→70. A leading text that is empty is skipped, any other is the
  // refusal itself. A count of 3 would need six more numbers where four follow. 1e300 fits no
  // integer type, so the count has to be checked as a double before it is converted.
  const struct {
    const char* name;
    F fields;
    bool ok;
    double level;
    std::map<double, double> amounts;
    std::string error;
  } cases[] = {
      {"two pairs", {3.0, 2.0, 1.0, 500.0, 4.0, 70.0}, true, 3, {{1, 500}, {4, 70}}, ""},
      {"none", {5.0, 0.0}, true, 5, {}, ""},
      {"after an empty error text", {std::string(""), 2.0, 1.0, 2.0, 9.0}, true, 2, {{2, 9}}, ""},
      {"a refusal", {std::string("已进入休战期，无法作战")}, false, 0, {}, "已进入休战期，无法作战"},
      {"count beyond the pairs", {3.0, 3.0, 1.0, 500.0, 4.0, 70.0}, false, 0, {}, "数据错误"},
      {"half a pair", {3.0, 1.0, 1.0}, false, 0, {}, "数据错误"},
      {"a huge count", {3.0, 1e300}, false, 0, {}, "数据错误"},
      {"a negative count", {3.0, -1.0}, false, 0, {}, "数据错误"},
      {"no count", {3.0}, false, 0, {}, "数据错误"},
      {"a text amount", {3.0, 1.0, 1.0, std::string("x")}, false, 0, {}, "数据错误"},
  };
  for (const auto& c : cases) {
    auto m = reply(tag::Raid_Investigate, c.fields);
    const raid::SpyReply r = raid::readSpyResult(*m);
    ASSERT_EQ(r.result.has_value(), c.ok) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    // For refused replies only the error matters; the level and amounts of those cases are not
    // looked at.
    if (!r.result) continue;
    EXPECT_EQ(r.result->level, c.level) << c.name;
    EXPECT_EQ(r.result->amounts, c.amounts) << c.name;
  }
  // Drops whatever the malformed replies logged, so it isn't charged to a later test.
  testsupport::takeErrors();
}

TEST(RaidMessages, TheSideSpyHandsTheReadResultToTheCaller) {
  testsupport::Wire wire;
  std::vector<raid::SpyReply> got;
  raid::investigateSide(501, 900, true, [&](const raid::SpyReply& r) { got.push_back(r); });
  // Level 4 with one pair, 2→300. Besides reaching the caller, the reply must end the wait, or the
  // next spy request would be held back.
  wire.serverSends(reply(tag::Raid_InvestigateRobot, {4.0, 1.0, 2.0, 300.0}));
  ASSERT_EQ(got.size(), 1u);
  ASSERT_TRUE(got[0].result);
  EXPECT_EQ(got[0].result->amounts.at(2), 300);
  EXPECT_FALSE(app::MessageDelegate::isWaiting(tag::Raid_InvestigateRobot));
}

}  // namespace
