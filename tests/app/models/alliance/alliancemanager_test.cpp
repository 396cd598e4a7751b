// The alliance model: the text check, titles and rights, the member order,
// loans, devote tiers, news marks and the requests' timing.

#include "app/models/alliance/alliancemanager.hpp"

#include <gtest/gtest.h>

#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/recordfields.hpp"
#include "native/msgtag.hpp"
#include "tests/app/models/alliance/alliance_fixture.hpp"

namespace alliancetest {
namespace {

using alliance::AllianceManager;
using alliance::InputRules;
namespace MSG_TAG = native::MSG_TAG;

constexpr double kDay = 86400;

class AllianceModel : public AllianceFixture {};

// The rules are given by position: whether spaces and signs pass, whether characters beyond digits
// and English letters pass, the maximum, the minimum, and an own check of the length. A limit left
// as {} is not applied.
TEST(AllianceInput, TheCheckLooksAtCharactersBeforeLength) {
  // Lengths count display width, not bytes: this character has three bytes and counts 2, an ASCII
  // letter counts 1.
  const std::string han = "\xE4\xB8\xAD";        // one Chinese character
  const std::string emoji = "\xF0\x9F\x98\x80";  // four bytes, counts 2
  // Gets the counted length. Three Chinese characters would count 6 here, but the character check
  // refuses them first, so this text is not reached for them.
  auto shortName = [](double n) { return n != 3 ? std::string("简称必须为3个字符") : std::string(); };
  const InputRules name{false, true, 12, 4, {}};
  const InputRules shortFinished{false, false, {}, {}, shortName};
  const InputRules typing{true, true, 12, 0, {}};
  const InputRules shortTyping{true, true, 3, 0, {}};
  const InputRules text{true, true, 96, 0, {}};
  struct Case {
    std::string text;
    InputRules rules;
    std::string answer;
  };
  // When a text breaks several rules, the expected answer shows which is asked first: signs before
  // foreign characters, and both before the length. An empty text still has to meet a minimum, so
  // it fails with 4 and passes with none.
  const Case cases[] = {
      {"abc", {false, false, 12, 4, {}}, "不能少于4个字符"},
      {"ab c", {false, false, 12, 4, {}}, "请勿包含特殊符号"},  // the space decides, not the length
      {han + han, {false, true, 3, 0, {}}, "请勿超过3个字符"},
      {han + han, {false, false, 3, 0, {}}, "只能使用数字和英文字母"},
      {"a!" + han, {false, false, {}, {}, {}}, "请勿包含特殊符号"},
      {"", {false, false, {}, 4, {}}, "不能少于4个字符"},
      {"", {false, false, {}, {}, {}}, ""},
      {"ab", shortFinished, "简称必须为3个字符"},
      {"abcd", shortFinished, "简称必须为3个字符"},
      {"abc", shortFinished, ""},
      {han + han + han, shortFinished, "只能使用数字和英文字母"},
      {"Wolf" + han + han, name, ""},
      {"Wolf" + han + han + han + han + "x", name, "请勿超过12个字符"},  // 4 + 8 + 1
      {"a b" + han, typing, ""},
      {han + "a", shortTyping, ""},
      {han + han, shortTyping, "请勿超过3个字符"},
      {emoji + emoji + "a", {false, true, 4, 0, {}}, "请勿超过4个字符"},
      {emoji + emoji, {false, true, 4, 0, {}}, ""},
      {std::string(96, 'x'), text, ""},
      {std::string(97, 'x'), text, "请勿超过96个字符"},
      {"\x80"
       "a",
       {false, true, 1, 0, {}},
       "请勿超过1个字符"},  // a stray byte is a character of its own
  };
  for (const Case& c : cases) EXPECT_EQ(alliance::checkInput(c.text, c.rules), c.answer) << c.text;
  // 2 for the emoji, 2 for the Chinese character and 1 for each letter give 6.
  EXPECT_EQ(alliance::inputLength(emoji + han + "ab"), 6);
  EXPECT_EQ(alliance::inputLength(std::string("\xE4\xB8", 2)), 2);  // cut short at the end
}

// Authority 1 is one stored rank with three titles. A weekDevote of 999 makes the elite title even
// on the day of joining; below that, more than a day in the alliance makes a member, and exactly
// one day is still a newcomer.
TEST_F(AllianceModel, TitlesAndRightsFollowTheRankTable) {
  const std::vector<std::string> all{"Mail", "Invite", "Apply", "Note", "Kick", "UpDown", "Change"};
  struct Case {
    double authority, weekDevote, joinTime;
    std::string title;
    std::vector<std::string> rights;
  };
  const Case cases[] = {
      {0, 0, kNow, "盟主", all},
      {3, 0, kNow, "副盟主", all},
      {2, 0, kNow, "官员", {"Mail", "Invite", "Apply", "Note", "Kick"}},
      {1, 999, kNow, "精英", {"Mail", "Invite"}},
      {1, 998, kNow - kDay - 1, "会员", {"Mail"}},
      {1, 998, kNow - kDay, "新人", {}},
      {1, 0, kNow, "新人", {}},
      {5, 0, kNow, "未知职位", {}},
  };
  for (const Case& c : cases) {
    // Each case writes record 1 again with both fields set, so nothing is left over from the case
    // before.
    member(1, kPlayer, c.authority, {{"weekDevote", Value(c.weekDevote)}, {"joinTime", Value(c.joinTime)}});
    const Value rec(data().GetPlayerData("guildmember", 1));
    EXPECT_EQ(alliances().GetTitle(rec), c.title) << c.authority << " " << c.weekDevote;
    // Walks through all tags, not just the granted ones, so a right given by mistake fails as well
    // as a missing one.
    for (const std::string& tag : all) {
      const bool want = std::find(c.rights.begin(), c.rights.end(), tag) != c.rights.end();
      EXPECT_EQ(alliances().HaveAuthority(rec, tag), want) << c.title << " " << tag;
    }
  }
  // A nil record is accepted: it has the unknown title and no rights.
  EXPECT_EQ(alliances().GetTitle(Value()), "未知职位");
  EXPECT_FALSE(alliances().HaveAuthority(Value(), "Mail"));
}

TEST_F(AllianceModel, TheLeaderTitleIsTheLookupNotTheTables) {
  files["config/language/zh_cn.json"] = "";
  member(1, kPlayer, 0);
  // The table's own title of rank 0 is never shown.
  EXPECT_NE(alliances().GetTitle(Value(data().GetPlayerData("guildmember", 1))), "帮主");
}

// The keys are weekDevote from high to low, then the rank in the order leader, deputy, officer,
// ordinary member, then the higher level, the earlier join time and the lower record id. The ranks
// are stored as 0, 3, 2 and 1, so plain numeric order would be wrong.
TEST_F(AllianceModel, TheMemberOrderIsStrictWithTheRecordIdLast) {
  auto add = [&](double id, double devote, double authority, double level, double joined) {
    member(id, 600 + id, authority,
           {{"weekDevote", Value(devote)}, {"level", Value(level)}, {"joinTime", Value(joined)}});
  };
  // The records go in with falling ids, so the expected order can't come from the order of
  // insertion.
  add(9, 50, 1, 10, 100);  // tie with 8 on every key but the id
  add(8, 50, 1, 10, 100);
  add(7, 50, 1, 10, 50);                                                               // joined earlier
  add(6, 50, 1, 12, 100);                                                              // higher level
  add(5, 50, 2, 1, 900);                                                               // officer
  add(4, 50, 3, 1, 900);                                                               // deputy
  add(3, 50, 0, 1, 900);                                                               // leader
  add(2, 80, 1, 1, 900);                                                               // most devote
  rows("guildmember", {{20, {{"guildId", Value(99)}, {"weekDevote", Value(1000)}}}});  // another alliance
  std::vector<double> ids;
  for (const auto& r : alliances().GetMemberDataByDevote(kGuild)) ids.push_back(r->member("dataId").asNumber());
  // Record 20 has the highest weekDevote and would lead the list if the alliance were not
  // filtered.
  EXPECT_EQ(ids, (std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9}));
}

// The step is half the amount's leading power of ten, and 1 below 100. specialFloor rounds down to
// a multiple of the step of the amount itself: 617 has step 50 and gives 600, 1851 has step 500
// and gives 1500.
TEST(AllianceLoan, StepsAndFloors) {
  const std::pair<double, double> steps[] = {{99, 1},     {100, 50},     {999, 50},      {1000, 500},
                                             {9999, 500}, {10000, 5000}, {100000, 50000}};
  for (auto [amount, step] : steps) EXPECT_EQ(alliance::loanIncrement(amount), step) << amount;
  EXPECT_EQ(alliance::specialFloor(617), 600);
  EXPECT_EQ(alliance::specialFloor(1851), 1500);
  EXPECT_EQ(alliance::specialFloor(0), 0);
}

// Adds the home tables to the fixture: city writes the table texts, and building places a record
// that refers to them.
class AllianceLoans : public AllianceModel {
 protected:
  // tmplId here is the key of a row in config/home/building, 11 to 19. That row's own tmplId then
  // selects the outer key of the ore table, and the level, fixed at 1, selects the inner one.
  void building(double id, double tmplId) {
    rows("homebuilding", {{id, {{"tmplId", Value(tmplId)}, {"level", Value(1)}}}});
  }
  // The rows differ from row 11 in one respect or another, so a test can place a building that
  // should count next to ones that should not. In row 14 the other param means another currency.
  void city(const std::string& ore, bool embassy) {
    files["config/home/building"] =
        "{[11] = {id = 11, type = 2, func = 0, param = 2, tmplId = 1},"
        " [12] = {id = 12, type = 3, func = 0, param = 2, tmplId = 2},"
        " [13] = {id = 13, type = 2, func = 5, param = 2, tmplId = 1},"
        " [14] = {id = 14, type = 2, func = 0, param = 3, tmplId = 1},"
        " [15] = {id = 15, type = 2, func = 0, param = 2, tmplId = 3},"
        " [19] = {id = 19, type = 0, func = 19, param = 0, tmplId = 0}}";
    files["config/home/ore"] = ore;
    // The embassy stands at level 1; without its row nothing caps the loan.
    files["config/home/embassy"] = embassy ? "{[1] = {borrowMax = 150}}" : "{[5] = {borrowMax = 150}}";
  }
};

TEST_F(AllianceLoans, TheLimitsComeFromTheUnroundedDailyOutput) {
  // The period is a full day, so the daily output equals buildAmt, 12346, and the expected limits
  // can be traced from that number.
  city("{[1] = {[1] = {buildAmt = 12346, buildTime = 86400}}}", false);
  building(1, 11);
  building(2, 13);  // an ore building with a function makes nothing here
  building(3, 14);  // another currency
  EXPECT_EQ(alliances().GetLoanLimit(2), std::make_pair(600.0, 1000.0));
  // The logged sum is still 12346, which shows that records 2 and 3 added nothing and that the
  // output was not rounded before the limits were taken.
  EXPECT_TRUE(testsupport::loggedInfo("day currency 2 build amt 12346"));
  // No building makes currency 5, so both limits are zero.
  EXPECT_EQ(alliances().GetLoanLimit(5), std::make_pair(0.0, 0.0));
}

TEST_F(AllianceLoans, TheEmbassyAllowanceIsInThousandths) {
  city("{[1] = {[1] = {buildAmt = 12346, buildTime = 86400}}}", true);
  building(1, 11);
  // 12346 × 150 / 1000 is 1851.9, which specialFloor brings down to 1500. The first limit is the
  // same as without the allowance.
  EXPECT_EQ(alliances().GetLoanLimit(2), std::make_pair(600.0, 1500.0));
}

TEST_F(AllianceLoans, TheRefundRateRoundsTheSumUpOncePerPeriod) {
  city(
      "{[1] = {[1] = {buildAmt = 50, buildTime = 600}}, [2] = {[1] = {buildAmt = 50, buildTime = 300}},"
      " [3] = {[1] = {buildAmt = 50, buildTime = 0}}}",
      false);
  building(9, 11);
  // Record 15 comes after record 9, so if it were not skipped, its zero would become the period
  // that the rate is divided by.
  building(15, 15);  // a row with no period is skipped
  // With record 9 alone the period is 600 s, so 48 per hour is a rounded sum of 8 taken six times.
  EXPECT_DOUBLE_EQ(alliances().GetRefundRate(2, 1000), 48);
  // Added last but with a lower id than 9, so it joins the sum without setting the period. With
  // its own 300 s the rate would be 72 instead of 36.
  building(5, 12);
  // Visited by record id, the last one (id 9, 600 s) gives the period:
  // S = 2.546 + 2.546 rounds up to 6, 6 × 3600 / 600.
  EXPECT_DOUBLE_EQ(alliances().GetRefundRate(2, 1000), 36);
  // No building makes currency 4, so the rate is 0 and there is no division by a missing period.
  EXPECT_EQ(alliances().GetRefundRate(4, 1000), 0);
}

TEST_F(AllianceModel, DevoteTiersCoverPositionsFromTheirRankToTheNextOnesMinusOne) {
  // The list comes back prepared: sorted by rank from high to low, each tier with a maxRank worked
  // out from the next higher rank.
  const Value list = alliances().GetDevoteRewardTmpl(3);
  ASSERT_TRUE(list.isTable());
  std::vector<std::pair<double, double>> prepared;
  list.asTable().forEach([&](const Value&, const Value& t) {
    // -1 stands for a tier without maxRank, which is how the open last tier shows up in the
    // expected list.
    prepared.push_back({app::numberField(t, "rank"), app::numberField(t, "maxRank", -1)});
  });
  // The table text is out of order, so this also proves the sorting. Rank 11 ends at 21 - 1 = 20
  // and rank 4 at 11 - 1 = 10, while rank 21 has nothing above it and stays open.
  EXPECT_EQ(prepared, (std::vector<std::pair<double, double>>{{21, -1}, {11, 20}, {4, 10}, {3, 3}, {2, 2}, {1, 1}}));
  // Handed out itself, not a copy.
  EXPECT_EQ(&alliances().GetDevoteRewardTmpl(3).asTable(), &list.asTable());
  struct Case {
    double position;
    double rank;
    std::optional<double> maxRank;
  };
  // Asks on both sides of a border: position 10 is the last of the tier from 4, and 11 is the
  // first of the next. Position 100 falls in the open tier, whose maxRank is empty.
  for (const Case& c :
       {Case{1, 1, 1}, Case{5, 4, 10}, Case{10, 4, 10}, Case{11, 11, 20}, Case{21, 21, {}}, Case{100, 21, {}}}) {
    auto tier = alliances().GetDevoteRewardTmpl(3, c.position);
    ASSERT_TRUE(tier) << c.position;
    EXPECT_EQ(app::numberField(tier->tier, "rank"), c.rank) << c.position;
    EXPECT_EQ(tier->maxRank, c.maxRank) << c.position;
  }
  // Positions start at 1, so 0 lies below the lowest rank and has no tier.
  EXPECT_FALSE(alliances().GetDevoteRewardTmpl(3, 0));
}

TEST_F(AllianceModel, AMissingTierFileLogsAndIsReadAgainLater) {
  EXPECT_TRUE(alliances().GetDevoteRewardTmpl(9).isNil());
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"can't find guildLv 9 devote reward template!!!"});
  // The failed read must not be remembered. The reader looks in files again, so the same level
  // succeeds once the text is there.
  files["config/guild/devotereward/9"] = "{{rank = 1, dropList = {}}}";
  EXPECT_TRUE(alliances().GetDevoteRewardTmpl(9).isTable());
}

// The level sits above the low 16 bits and the position within them, so level 3 and position 12
// are stored as 3 × 65536 + 12 = 196620. Zero means no chest, and a number that is not whole is
// refused.
TEST_F(AllianceModel, TheChestPacksLevelAndPosition) {
  EXPECT_FALSE(alliance::chestOf(0));
  EXPECT_FALSE(alliance::chestOf(1.5));
  auto chest = alliance::chestOf((3 << 16) | 12);
  ASSERT_TRUE(chest);
  EXPECT_EQ(chest->position, 12);
  EXPECT_EQ(chest->level, 3);
}

// A packet has 20 shares, so at 19 one is left and at 20 none is.
TEST_F(AllianceModel, ARedPacketIsUsedUpFromItsLastShareOn) {
  EXPECT_FALSE(alliance::redPacketUsedUp(0));
  EXPECT_FALSE(alliance::redPacketUsedUp(19));
  EXPECT_TRUE(alliance::redPacketUsedUp(20));
  EXPECT_TRUE(alliance::redPacketUsedUp(21)) << "a server's count past the shares";
}

TEST_F(AllianceModel, FeedNewsCountOpenHelpsOnlyAndTheMarkTakesTheNewestTime) {
  member(1, kPlayer, 1);
  ownGuild();
  // The mark lies before the help request's time, so only its endTime in the past can keep the
  // request from counting.
  app::LocalConfig::SetConfig(AllianceManager::kWatchCommunicate, Value(kNow - 100));
  rows("guildbuildinghelp", {{1, {{"helpTime", Value(kNow - 10)}, {"endTime", Value(kNow - 1)}}}});
  EXPECT_FALSE(alliances().IsHaveNewCommunicate()) << "a lapsed help request lights nothing";
  rows("guildraiddefinvite", {{1, {{"time", Value(kNow + 50)}}}});
  EXPECT_TRUE(alliances().IsHaveNewCommunicate());
  alliances().WatchNewCommunicate();
  // The mark takes the record's time, not the clock. A mark at kNow would leave this record, dated
  // 50 seconds ahead, newer than the mark, and the dot would light again.
  EXPECT_EQ(app::LocalConfig::GetConfig(AllianceManager::kWatchCommunicate), Value(kNow + 50));
  EXPECT_FALSE(alliances().IsHaveNewCommunicate());
  nextFrame();
  // The change notice is counted only after the frame's dispatch, so nextFrame has to come before
  // each check of dots.
  EXPECT_EQ(dots, 1);
  alliances().WatchNewCommunicate();  // the mark does not move
  nextFrame();
  EXPECT_EQ(dots, 1);
}

TEST_F(AllianceModel, EachFeedTableCountsByItsOwnTime) {
  member(1, kPlayer, 1);
  // With the mark at kNow, a record one second later is the smallest difference that counts as
  // new.
  app::LocalConfig::SetConfig(AllianceManager::kWatchCommunicate, Value(kNow));
  struct Case {
    const char* tag;
    const char* field;
  };
  for (const Case& c : {Case{"guildtalk", "time"}, Case{"guildred", "time"}, Case{"guildborrow", "borrowTime"},
                        Case{"guildraidinvite", "time"}, Case{"guildraiddefinvite", "time"}}) {
    rows(c.tag, {{1, {{c.field, Value(kNow + 1)}}}});
    EXPECT_TRUE(alliances().IsHaveNewCommunicate()) << c.tag;
    // Empties the table, so the next case can be lit by its own table alone.
    data().DeletePlayerDataAll(c.tag);
    EXPECT_FALSE(alliances().IsHaveNewCommunicate()) << c.tag;
  }
  // Help requests need a second field: this one is newer than the mark and, with endTime a minute
  // ahead, still open.
  rows("guildbuildinghelp", {{1, {{"helpTime", Value(kNow + 1)}, {"endTime", Value(kNow + 60)}}}});
  EXPECT_TRUE(alliances().IsHaveNewCommunicate());
}

// No member record exists for the player, which is what being without an alliance means here. The
// question itself clears the mark, so an alliance joined later doesn't inherit it.
TEST_F(AllianceModel, WithoutAnAllianceTheFeedMarkIsDeleted) {
  app::LocalConfig::SetConfig(AllianceManager::kWatchCommunicate, Value(kNow));
  EXPECT_FALSE(alliances().IsHaveNewCommunicate());
  EXPECT_TRUE(app::LocalConfig::GetConfig(AllianceManager::kWatchCommunicate).isNil());
}

TEST_F(AllianceModel, JoinRequestDotsNeedTheRightAndNewerRequests) {
  ownGuild({{"lastApplyTime", Value(kNow - 5)}});
  struct Case {
    double authority;
    double seen;
    bool dot;
  };
  // The request time must be later than the mark: the same time gives no dot, one second later
  // does. Authority 1 gets no dot although nothing was seen yet.
  for (const Case& c :
       {Case{2, 0, true}, Case{2, kNow - 5, false}, Case{3, kNow - 6, true}, Case{1, 0, false}, Case{0, 0, true}}) {
    // A weekDevote of 5000 gives authority 1 the elite title, whose rights are Mail and Invite, so
    // the best ordinary member still can't see join requests.
    member(1, kPlayer, c.authority, {{"weekDevote", Value(5000)}});
    app::LocalConfig::SetConfig(AllianceManager::kWatchApplyTime, Value(c.seen));
    EXPECT_EQ(alliances().IsHaveApply(), c.dot) << c.authority << " " << c.seen;
  }
  alliances().WatchApply();
  alliances().WatchApply();
  nextFrame();
  // Unlike the feed mark, which notifies only when it moves, this one notifies each time, even
  // when nothing new came in between.
  EXPECT_EQ(dots, 2) << "raised by every call";
  alliances().WatchApply();
  nextFrame();
  EXPECT_EQ(dots, 3);
  EXPECT_FALSE(alliances().IsHaveApply());
}

TEST_F(AllianceModel, NewsAsksRequestsThenTheChestThenTheFeed) {
  // Without a member record there is neither a right, a chest nor a feed, so there is no news.
  EXPECT_FALSE(alliances().IsHaveNews());
  // Packs level 3 and position 2. A chest that isn't 0 is enough for news while the feed is still
  // empty.
  member(1, kPlayer, 1, {{"chest", Value((3 << 16) | 2)}});
  EXPECT_TRUE(alliances().IsHaveDevoteReward());
  EXPECT_TRUE(alliances().IsHaveNews());
  member(1, kPlayer, 1, {{"chest", Value(0)}});
  EXPECT_FALSE(alliances().IsHaveNews());
  // No feed mark is stored at this point, so even a message from a second ago counts as new.
  rows("guildtalk", {{1, {{"time", Value(kNow - 1)}}}});
  EXPECT_TRUE(alliances().IsHaveNews());
}

TEST_F(AllianceModel, AllAlliancesAreAskedAgainOnlyAfterThirtySeconds) {
  int called = 0;
  alliances().ReqAllAllianceData([&] { ++called; });
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_All).size(), 1u);
  EXPECT_EQ(called, 0);
  // The callback waits for the server's reply, so called is 0 until now.
  wire.serverSends(MSG_TAG::Guild_All, "");
  EXPECT_EQ(called, 1);
  now = kNow + 30;  // the send's time + 30 is not earlier than now
  alliances().ReqAllAllianceData([&] { ++called; });
  EXPECT_EQ(called, 2) << "called back at once";
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_All).size(), 1u);
  now = kNow + 31;
  alliances().ReqAllAllianceData([&] { ++called; });
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_All).size(), 2u);
  // The second request has had no reply yet, so this time is taken when sending, not when
  // answered.
  EXPECT_EQ(alliances().lastAllianceAll(), kNow + 31);
}

// A token 30 seconds ahead is still used as it is, and one 29 seconds ahead is asked for again. In
// the first case the callback gets its answer without any message to the server.
TEST_F(AllianceModel, TheFreeFoundingTokenIsRefreshedWithinThirtySeconds) {
  struct Case {
    double ahead;
    bool refreshed;
  };
  for (const Case& c : {Case{30, false}, Case{29, true}}) {
    rows("guildfreecreate", {{1, {{"memPlayerId", Value(kPlayer)}, {"token", Value(kNow + c.ahead)}}}});
    // The wire keeps the messages of earlier cases, so the case is judged by the difference.
    const std::size_t before = wire.sent(MSG_TAG::Guild_Request).size();
    std::vector<std::pair<bool, double>> answers;
    alliances().haveFreeCreate([&](bool free, double token) { answers.push_back({free, token}); });
    EXPECT_EQ(wire.sent(MSG_TAG::Guild_Request).size() - before, c.refreshed ? 1u : 0u) << c.ahead;
    if (c.refreshed) {
      // Asks with alliance id 0, where the member list sends the alliance's own id with the same
      // message.
      EXPECT_EQ(wire.sent(MSG_TAG::Guild_Request).back(), std::to_string(MSG_TAG::Guild_Request) + "[0]");
      // Removed before the reply, so the answer must come from the records as they stand then: no
      // token, hence false and 0.
      data().DeletePlayerDataAll("guildfreecreate");
      wire.serverSends(MSG_TAG::Guild_Request, "");
    }
    const std::pair<bool, double> want = c.refreshed ? std::make_pair(false, 0.0) : std::make_pair(true, kNow + 30);
    const std::vector<std::pair<bool, double>> wanted{want};
    EXPECT_EQ(answers, wanted) << c.ahead;
  }
}

TEST_F(AllianceModel, JoinRequestsComeOldestFirstAfterAnErrorToast) {
  // Record 3 has the earliest time but belongs to another alliance, so it would come first if the
  // list were not filtered.
  rows("guildapply", {{1, {{"guildId", Value(kGuild)}, {"time", Value(300)}}},
                      {2, {{"guildId", Value(kGuild)}, {"time", Value(100)}}},
                      {3, {{"guildId", Value(99)}, {"time", Value(50)}}}});
  std::vector<double> ids;
  alliances().ReqAllianceApplyData(kGuild, [&](const alliance::Records& r) {
    for (const auto& a : r) ids.push_back(a->member("dataId").asNumber());
  });
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_ApplyShow),
            std::vector<std::string>{std::to_string(MSG_TAG::Guild_ApplyShow) + "[]"});
  // An error text in the reply is shown as a toast, yet the callback still runs with the records
  // at hand, so a caller is not left waiting.
  wire.serverSends(MSG_TAG::Guild_ApplyShow, "no right");
  EXPECT_EQ(toasts.shown, (std::vector<std::pair<std::string, bool>>{{"no right", false}}));
  EXPECT_EQ(ids, (std::vector<double>{2, 1}));
}

TEST_F(AllianceModel, MembersAreAskedForAndOrdered) {
  std::vector<double> ids;
  alliances().ReqAllianceMemberData(kGuild, [&](const alliance::Records& r) {
    for (const auto& a : r) ids.push_back(a->member("dataId").asNumber());
  });
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_Request),
            std::vector<std::string>{std::to_string(MSG_TAG::Guild_Request) + "[7]"});
  // The records arrive after the request and before the reply, so they are in the list only
  // because it is built when the reply comes.
  member(1, 601, 1);
  member(2, 602, 0);
  wire.serverSends(MSG_TAG::Guild_Request, "");
  // Neither member has a weekDevote, so the rank decides: record 2 is the leader and goes before
  // record 1.
  EXPECT_EQ(ids, (std::vector<double>{2, 1}));
}

TEST_F(AllianceModel, DataCallsTheCheckAndTheTitleByName) {
  // The arguments have the same order as the fields of InputRules: text, the two flags, maximum
  // 12, minimum 4. The text counts 2 and is too short.
  const Value args[] = {Value("ab"), Value(false), Value(true), Value(12), Value(4)};
  EXPECT_EQ(alliances().call("CheckInput", core::Args(args, 5)), Value("不能少于4个字符"));
  member(1, kPlayer, 2);
  const Value rec[] = {Value(data().GetPlayerData("guildmember", 1))};
  EXPECT_EQ(alliances().call("GetTitle", core::Args(rec, 1)), Value("官员"));
  // The player is an officer here, but there is no alliance record with a request time, no chest
  // and no feed, so the answer is false.
  EXPECT_EQ(alliances().call("IsHaveNews", {}), Value(false));
  const Value level[] = {Value(3)};
  // 30 is the member field of level 3 in the fixture's own guild table.
  EXPECT_EQ(alliances().call("GetGuildTmpl", core::Args(level, 1)).asTable().get("member"), Value(30));
}

}  // namespace
}  // namespace alliancetest
