// The recharge activities' judgement over the calendar's rule types and the
// server day, the tier files read once, the rebate sums over the rebate
// table, and the paid offers' small rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/activity/rechargerules.hpp"
#include "tests/app/models/activity/activity_fixture.hpp"

namespace {

using activitytest::kMidnight;
using core::Value;

// The zone's offset in seconds. Server midnight comes this much earlier than midnight UTC, hence
// the subtraction below.
constexpr std::int64_t kZone8 = 8 * 3600;
// 2026-03-10 00:00:00 in the server's zone (UTC+8).
constexpr double kZoneMidnight = kMidnight - kZone8;
constexpr double kDay = 86400;

// Supplies a calendar in which row n has rule type n, one tier file with targets 30 and 150, and a
// clock at 10:00 server time. In the tests, then, an actId from 1 to 7 can be read directly as the
// rule type.
class RechargeTest : public activitytest::ActivityFixture {
 protected:
  void SetUp() override {
    ActivityFixture::SetUp();
    // Row n has rule type n.
    std::string calendar = "{";
    // Rows carry no key and are numbered by their position, so the loop must run upward from 1 for
    // row and type to agree.
    for (int t = 1; t <= 7; ++t)
      calendar += "{name = \"rule " + std::to_string(t) + "\", type = " + std::to_string(t) + "},";
    files["config/activity/activityrecharge"] = calendar + "}";
    files["config/activity/recharge/1"] =
        "{{id = 1, gid = 1, name = \"a\", value = 30, dropList = {}},"
        " {id = 2, gid = 1, name = \"b\", value = 150, dropList = {}}}";
    clockAt(static_cast<std::int64_t>(kZoneMidnight + 10 * 3600), kZone8);
  }
  // Pushes a record the way the server's sync does and returns the stored object. An id used again
  // pushes over the earlier record; p is the progress or the bits of bought packs, g the bits of
  // taken tiers.
  core::Ref<core::HostObject> record(double id, double actId, double p, double g, double refresh,
                                     double endTime = kMidnight + kDay) {
    testsupport::syncRecord(data(), "recharge", id,
                            {{"actId", Value(actId)},
                             {"gropId", Value(1)},
                             {"endTime", Value(endTime)},
                             {"rechargeParam", Value(p)},
                             {"bitGetReward", Value(g)},
                             {"refreshTime", Value(refresh)}});
    return data().GetPlayerData("recharge", id);
  }
  static Value tier(double id, double value) {
    return Value(core::Table::map({{Value("id"), Value(id)}, {Value("value"), Value(value)}}));
  }
};

// Types 1, 3 and 7 are daily: if refreshTime lies before server midnight, both progress and taken
// bits count as zero. Types 2, 4, 5 and 6 keep theirs. For 5 and 7 the tier's value is a template
// id and the progress a set of bits, so pack 7 needs 64; 6400 is 4096 + 2048 + 256, lacks that bit
// and doesn't count, however large it is. Taken tiers use bit id - 1.
TEST_F(RechargeTest, JudgingATier) {
  const double now = kZoneMidnight + 10 * 3600;
  const double yesterday = kZoneMidnight - 60;  // 23:59 of the day before
  struct Case {
    const char* what;
    double actId, p, g, refresh, value, id;
    bool reached, taken;
  } cases[] = {
      {"daily top-up reached and taken today", 1, 45, 1, now - 60, 30, 1, true, true},
      {"the same, taken yesterday: reset", 1, 45, 1, yesterday, 30, 1, false, false},
      {"daily spending taken yesterday", 3, 600, 1, yesterday, 500, 1, false, false},
      {"daily pack taken yesterday", 7, 64, 1, yesterday, 7, 1, false, false},
      {"refreshTime 0 on a daily rule", 1, 45, 1, 0, 30, 1, false, false},
      {"a window total does not reset", 2, 3000, 0, yesterday, 3000, 6, true, false},
      {"the value decides, not the name", 2, 2999, 0, now, 3000, 6, false, false},
      {"spending in the window", 4, 15000, 0, 0, 15000, 6, true, false},
      {"top-up days", 6, 3, 2, 0, 3, 2, true, true},
      {"pack 7 needs bit 6, not an amount", 5, 6400, 0, now, 7, 1, false, false},
      {"pack 7 bought", 5, 64, 0, now, 7, 1, true, false},
      {"daily pack bought today", 7, 64, 0, now, 7, 1, true, false},
      {"tier 31 is the highest taken", 2, 0, double(1u << 30), now, 30, 31, false, true},
      {"tier 32 has no bit", 2, 0, 4294967295.0, now, 30, 32, false, false},
      {"template 31 is the highest named", 5, double(1u << 30), 0, now, 31, 1, true, false},
      {"template 32 has no bit", 5, 4294967295.0, 0, now, 32, 1, false, false},
      {"no calendar row: never reached", 9, 100000, 0, now, 30, 1, false, false},
      {"actId 0 names no row", 0, 100000, 0, now, 30, 1, false, false},
  };
  double id = 1;
  for (const Case& c : cases) {
    // Each case gets a record of its own, and the id has moved on by the time it is used again, so
    // the later lookup takes id - 1.
    auto r = record(id++, c.actId, c.p, c.g, c.refresh);
    const activity::Judgement j = acts().JudgeSingleRewardCanget(r, tier(c.id, c.value));
    EXPECT_EQ(j.reached, c.reached) << c.what;
    EXPECT_EQ(j.taken, c.taken) << c.what;
    // The daily reset is worked out while judging and is not written back: the stored progress
    // must still be the pushed value, even where it counted as zero.
    EXPECT_EQ(data().GetPlayerData("recharge", id - 1)->member("rechargeParam"), Value(c.p))
        << c.what << ": the record stays as pushed";
  }
}

// True when at least one tier is reached and not yet taken. With a progress of 200 both targets,
// 30 and 150, are reached: g = 3 marks both as taken, g = 1 leaves tier 2 waiting. A null list and
// an empty one give the same answer, and the end time plays no part.
TEST_F(RechargeTest, SomeTierToTake) {
  const double now = kZoneMidnight + 10 * 3600;
  const auto& tiers = acts().GetRechargeList(1).tiers;
  const std::vector<Value> none;
  struct Case {
    const char* what;
    bool haveRecord;
    const std::vector<Value>* list;
    double p, g, endTime;
    bool want;
  } cases[] = {
      {"no record", false, &tiers, 200, 0, now + kDay, false},
      {"no tier list", true, nullptr, 200, 0, now + kDay, false},
      {"an empty tier list", true, &none, 200, 0, now + kDay, false},
      {"nothing reached", true, &tiers, 29, 0, now + kDay, false},
      {"every reached tier taken", true, &tiers, 200, 3, now + kDay, false},
      {"tier 2 waits", true, &tiers, 200, 1, now + kDay, true},
      {"an ended activity still answers", true, &tiers, 30, 0, now - kDay, true},
  };
  for (const Case& c : cases) {
    auto r = c.haveRecord ? record(1, 2, c.p, c.g, now, c.endTime) : core::Ref<core::HostObject>();
    EXPECT_EQ(acts().HaveRechargeRewardGet(r, c.list), c.want) << c.what;
  }
}

TEST_F(RechargeTest, TierFilesAreReadOnceAndNamedFromTheCalendar) {
  // Record 5 points to calendar row 3, which gives the name "rule 3"; record 6 points to row 12,
  // which doesn't exist, so its list has no name.
  record(5, 3, 0, 0, 0);
  record(6, 12, 0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    const auto list = acts().GetRechargeList(1, 5.0);
    ASSERT_EQ(list.tiers.size(), 2u);
    EXPECT_EQ(app::numberField(list.tiers[0], "value"), 30) << "file order";
    EXPECT_EQ(list.name, std::optional<std::string>("rule 3"));
    EXPECT_TRUE(acts().GetRechargeList(10010).tiers.empty()) << "a missing file";
  }
  // Three rounds, one read each. The missing file counts too: its empty result is kept and the
  // file is not tried again.
  EXPECT_EQ(reads["config/activity/recharge/1"], 1);
  EXPECT_EQ(reads["config/activity/recharge/10010"], 1);
  EXPECT_EQ(reads.count("config/activity/rechargegroup/1"), 0u) << "the group files ship unread";
  EXPECT_FALSE(acts().GetRechargeList(1).name) << "no record id";
  EXPECT_FALSE(acts().GetRechargeList(1, 99.0).name) << "no record";
  EXPECT_FALSE(acts().GetRechargeList(1, 6.0).name) << "no calendar row";
}

// The rebate table links a row number to params, and these name payment templates: 102 is a card
// with lastDay, 103 a card without, 3 a pack worth 980. Param 9 has no template here, and neither
// does 55.
class RebateTest : public activitytest::ActivityFixture {
 protected:
  void SetUp() override {
    ActivityFixture::SetUp();
    files["config/payment/payment.json"] =
        R"([{"id": 102, "type": 1, "title": "c", "costmoney": {}, "currencyValue": 100, "lastDay": 30},
            {"id": 103, "type": 1, "title": "d", "costmoney": {}, "currencyValue": 300},
            {"id": 3, "type": 3, "title": "p", "costmoney": {}, "currencyValue": 980}])";
    files["config/payment/yuchongzhireward"] =
        "{{dropList = {{param = 102}}}, {dropList = {{param = 9}}}, {dropList = {{param = 3}, {param = 55}}},"
        " {dropList = {{param = 103}}}}";
  }
  // Clears the rows of the previous case first, then numbers the new ones from 1. A claimer of 0
  // means the row is still unclaimed.
  void rows(std::vector<std::pair<double, double>> itemAndClaimer) {
    data().DeletePlayerDataAll("yuchongzhireward");
    double id = 1;
    for (auto [item, claimer] : itemAndClaimer)
      testsupport::syncRecord(data(), "yuchongzhireward", id++,
                              {{"nItemId", Value(item)}, {"nNewPlayerId", Value(claimer)}});
  }
};

// The three sums are card days, growth plans and currency. Each stays absent, not zero, when
// nothing adds to it. Two rows of card 102 make 2 * 30 = 60 days; param 9 counts as a plan even
// without a template; card 103 adds its currencyValue of 300. In the last case the fourth row is
// claimed, so the days stay at 30.
TEST_F(RebateTest, SumsOverTheUnclaimedRows) {
  using S = activity::RebateSums;
  constexpr std::nullopt_t no = std::nullopt;
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> rows;
    S want;
  } cases[] = {
      {"no rows", {}, {no, no, no}},
      {"only claimed rows", {{1, 7}, {2, 7}}, {no, no, no}},
      {"two 30-day cards", {{1, 0}, {1, 0}}, {60, no, no}},
      {"two growth plans", {{2, 0}, {2, 0}}, {no, 2, no}},
      {"a pack; a param naming no template adds nothing", {{3, 0}}, {no, no, 980}},
      {"another card counts as currency", {{4, 0}}, {no, no, 300}},
      {"an unknown rebate record", {{9, 0}}, {no, no, no}},
      {"all three", {{1, 0}, {2, 0}, {3, 0}, {1, 7}}, {30, 1, 980}},
  };
  for (const Case& c : cases) {
    rows(c.rows);
    EXPECT_EQ(acts().rebateSums(), c.want) << c.what;
  }
  EXPECT_EQ(reads["config/payment/yuchongzhireward"], 1) << "the decoded table is kept";
}

TEST_F(RebateTest, WithoutTheRebateTableNothingIsPresent) {
  // The file has to go before the first call to rebateSums(), since a decoded table is kept. The
  // unclaimed rows then have nothing to refer to, and no sum is present.
  files.erase("config/payment/yuchongzhireward");
  rows({{1, 0}, {2, 0}});
  EXPECT_EQ(acts().rebateSums(), (activity::RebateSums{}));
}

// Types 1 and 2 show a percentage, the others an amount and its target, with packs shown as 0 or 1
// of 1. Progress past the target is cut to it (7 of 5 days shows 5), and a tier that is not from
// today counts as 0. A target of 0 or less is simply reached, which avoids dividing by zero.
TEST(RechargeRules, ProgressAndButtons) {
  using activity::TierFacts;
  struct Case {
    const char* what;
    TierFacts f;
    bool percent;
    // first is rounded down, so 29 of 30 is 96 and not 97. The cases with 29 of 100 and 87 of 150
    // catch a wrong order of steps: in doubles 0.29 * 100 falls just below 29 and would be cut to
    // 28, so the product has to be taken before the quotient.
    double first, second, bar;
    bool mark, take, go;
  } cases[] = {
      {"top-up past the target", {1, 45, 0, true, 30, 1}, true, 100, 0, 1, false, true, false},
      {"top-up 29 of 30", {2, 29, 0, true, 30, 1}, true, 96, 0, 29.0 / 30, false, false, true},
      {"top-up 29 of 100", {2, 29, 0, true, 100, 1}, true, 29, 0, 0.29, false, false, true},
      {"top-up 87 of 150", {1, 87, 0, true, 150, 1}, true, 58, 0, 0.58, false, false, true},
      {"top-up 116 of 400", {2, 116, 0, true, 400, 1}, true, 29, 0, 0.29, false, false, true},
      {"top-up below nothing", {2, -3, 0, true, 400, 1}, true, 0, 0, 0, false, false, true},
      {"spending below target", {3, 200, 0, true, 500, 1}, false, 200, 500, 0.4, false, false, false},
      {"window spending below target", {4, 200, 0, true, 500, 1}, false, 200, 500, 0.4, false, false, false},
      {"days past target", {6, 7, 0, true, 5, 1}, false, 5, 5, 1, false, true, false},
      {"pack not bought", {5, 0, 0, true, 7, 1}, false, 0, 1, 0, false, false, true},
      {"pack bought and taken", {5, 64, 1, true, 7, 1}, false, 1, 1, 1, true, false, false},
      {"daily tier taken yesterday", {1, 45, 1, false, 30, 1}, true, 0, 0, 0, false, false, true},
      {"daily spending yesterday", {3, 900, 1, false, 500, 1}, false, 0, 500, 0, false, false, false},
      {"a target of 0", {2, 0, 0, true, 0, 1}, true, 100, 0, 1, false, true, false},
      {"a negative target", {4, -5, 0, true, -5, 1}, false, -5, -5, 1, false, true, false},
  };
  for (const Case& c : cases) {
    const activity::RechargeProgress p = activity::rechargeProgress(c.f);
    EXPECT_EQ(p.percent, c.percent) << c.what;
    EXPECT_EQ(p.first, c.first) << c.what;
    EXPECT_EQ(p.second, c.second) << c.what;
    // The bar is a quotient such as 29 / 30, so it is compared with a small tolerance; the numbers
    // shown as text must match exactly.
    EXPECT_DOUBLE_EQ(p.bar, c.bar) << c.what;
    // A taken tier shows the mark, a reached one the take button, and at most one of the three is
    // set in each case. Below the target, go appears for top-ups and packs but not for the
    // spending types 3 and 4.
    const activity::RowButtons b = activity::rowButtons(activity::judgeTier(c.f), c.f.type);
    EXPECT_EQ(b.taken, c.mark) << c.what;
    EXPECT_EQ(b.take, c.take) << c.what;
    EXPECT_EQ(b.go, c.go) << c.what;
  }
}

// The plan is checked first, then the level, then the taken bit. The first case fails all three
// and names the missing plan; the second fails the last two and names the level. A level equal to
// playerLv is enough, 5 against 5.
TEST(OfferRules, GrowthTakeRefusalsInOrder) {
  struct Case {
    bool plan;
    double level, playerLv, taken, i;
    std::optional<std::string> want;
  } cases[] = {
      {false, 1, 50, 1, 1, "还未购买成长计划"},
      {true, 4, 5, 1, 1, "未达到领取条件"},
      {true, 5, 5, 1, 1, "已经领取过该"},
      {true, 5, 5, 0, 1, std::nullopt},  // the level itself is enough
      {true, 99, 5, 1, 2, std::nullopt},
      {true, 99, 5, 4294967295.0, 32, std::nullopt},  // tier 32 has no bit to be taken
  };
  for (const Case& c : cases)
    EXPECT_EQ(activity::growTakeRefusal(c.plan, c.level, c.playerLv, c.taken, c.i), c.want) << c.level << " " << c.i;
  // Tier 3 owns the value 4, so 1 becomes 5. Tier 32 owns no bit and the number comes back
  // unchanged.
  EXPECT_EQ(activity::withBit(1, 3), 5);
  EXPECT_EQ(activity::withBit(1, 32), 1) << "no shift past 31";
}

// Days are whole days rounded down, so 29 days and 23 hours show 29, and a card in its last day
// shows 0 while it is still active. One second past the end also gives 0, not -1, so the day count
// alone can't tell an active card from an ended one.
TEST(OfferRules, MonthCardDaysAndRefusals) {
  const double now = 1773144000;
  struct Case {
    double endTime;
    double days;
    bool active;
  } cases[] = {
      {now + 30 * kDay + 1, 30, true},
      {now + 29 * kDay + 23 * 3600, 29, true},
      {now + kDay - 1, 0, true},
      {now, 0, true},  // its last second still counts
      {now - 1, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(activity::cardDaysLeft(c.endTime, now), c.days) << c.endTime - now;
    EXPECT_EQ(activity::cardActive(true, c.endTime, now), c.active) << c.endTime - now;
  }
  EXPECT_FALSE(activity::cardActive(false, now + kDay, now));
  EXPECT_EQ(activity::cardTakeRefusal(false, now + kDay, false, now), std::optional<std::string>("尚未购买月卡"));
  // An ended card is refused with the same text as one never bought, and this is checked before
  // the daily take.
  EXPECT_EQ(activity::cardTakeRefusal(true, now - 1, false, now), std::optional<std::string>("尚未购买月卡"));
  EXPECT_EQ(activity::cardTakeRefusal(true, now, true, now), std::optional<std::string>("今天已经领过奖励"));
  EXPECT_EQ(activity::cardTakeRefusal(true, now, false, now), std::nullopt);
}

// Slots are 210 apart and the row is centred on 245: x = 245 + (k - (n - 1) / 2) * 210, with k
// counted from 0. For two slots that gives 245 - 105 = 140 and 350, so the half step must not be
// lost to integer division.
TEST(OfferRules, RebateSlotsStandCentred) {
  struct Case {
    int n;
    std::vector<double> xs;
  } cases[] = {{1, {245}}, {2, {140, 350}}, {3, {35, 245, 455}}};
  for (const Case& c : cases)
    for (int k = 0; k < c.n; ++k) EXPECT_EQ(activity::rebateSlotX(k, c.n), c.xs[k]) << c.n << " " << k;
}

}  // namespace
