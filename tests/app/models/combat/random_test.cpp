/*
 * Fixes the exact number sequence, seed handling and log text of the combat random generator. A
 * draw steps m_nLastSeed through NextSeed, clears the top bit to get the band, and returns the
 * band's remainder by n, writing one line that holds all of these. Tests set m_nLastSeed directly
 * to start from a known state, then compare both the results and the lines. Further tests cover
 * where the line goes when there is no battle log or when gathering is off.
 */
#include "app/models/combat/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "app/models/combat/battlelog.hpp"
#include "core/format.hpp"
#include "tests/support/log_capture.hpp"

namespace combat {
namespace {

// One run of draws from a starting state; ns and results pair up by position, and the state
// carries over from one draw to the next.
struct DrawCase {
  const char* name;
  std::int32_t state;
  std::vector<double> ns;
  std::vector<double> results;
  std::vector<std::string> lines;  // empty: not checked
};

class RandomDraws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(RandomDraws, GiveTheWorkedResultsAndLines) {
  const DrawCase& c = GetParam();
  BattleLog log;
  Random random(&log);
  random.m_nLastSeed = c.state;
  std::vector<double> results;
  for (double n : c.ns) results.push_back(random.RandomNum(n));
  EXPECT_EQ(results, c.results);
  if (!c.lines.empty()) {
    EXPECT_EQ(log.lines(), c.lines);
  } else {
    // One line per draw; n <= 0 is no draw.
    const auto draws = std::count_if(c.ns.begin(), c.ns.end(), [](double n) { return n > 0; });
    EXPECT_EQ(log.lines().size(), static_cast<std::size_t>(draws));
  }
}

// The battle log puts the site text in brackets in front of the message, so the expected lines
// start with it.
const std::string kAt = "[" + std::string(defaultSiteText(LogSite::RandomNum)) + "]";

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, RandomDraws,
    ::testing::Values(
        DrawCase{"FromStateOne",
                 1,
                 {100, 100, 10000},
                 {17, 22, 1516},
                 {kAt + "random number last seed: 0x1 this seed: 0x68070001 band:0x68070001 num:100 result:17",
                  kAt + "random number last seed: 0x68070001 this seed: 0x6807b032 band:0x6807b032 num:100 result:22",
                  kAt + "random number last seed: 0x6807b032 this seed: 0x215ea7fc band:0x215ea7fc num:10000 "
                        "result:1516"}},
        DrawCase{"FromDefaultState",
                 Random::kDefaultSeed,
                 {100, 100, 10000},
                 {15, 38, 8053},
                 {kAt + "random number last seed: 0x16807 this seed: 0x3031fa53 band:0x3031fa53 num:100 result:15",
                  kAt + "random number last seed: 0x3031fa53 this seed: 0x10451962 band:0x10451962 num:100 result:38",
                  kAt + "random number last seed: 0x10451962 this seed: 0x1ae1d95 band:0x1ae1d95 num:10000 "
                        "result:8053"}},
        DrawCase{"ZeroAndNegativeMakeNoDraw", 1, {0, -5, 100}, {0, 0, 17}, {}},
        DrawCase{"SeedZeroStaysZero", 0, {100, 7, 3}, {0, 0, 0}, {}},
        DrawCase{"OneAlwaysGivesZero", 1, {1, 1}, {0, 0}, {}},
        DrawCase{"FractionalNGivesFractionalRemainder", 1, {0.75}, {0.25}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hand-written line reads as its printf format would write it, for
// seeds of every hex length (zero included), whole or fractional n, and a
// location text as given (the default, one of the default's length, and
// texts on both sides of the room kept for it in front of the line).
TEST(RandomNum, LineReadsAsItsFormat) {
  std::mt19937 rng(5);
  std::vector<std::int32_t> states = {0, 1, 0xf, 0x10, 0xff, 0x1234567, 0x7fffffff, -1, -0x7fffffff - 1};
  // The random shift spreads the states over all bit lengths, so short hex numbers turn up as well
  // as long ones. The fixed generator seed makes each run test the same states.
  for (int i = 0; i < 3000; ++i) states.push_back(static_cast<std::int32_t>(rng() >> (rng() % 32)));
  // 4294967296 and 1e15 do not fit in 32 bits, and %.14g writes the latter as 1e+15 while 1e9
  // stays 1000000000.
  const double ns[] = {100, 10000, 0.75, 3.5, 1e9, 7, 4294967296.0, 4294967295.0, 1, 1e15};
  const std::string sites[] = {
      "", "x", std::string(23, 'r'), std::string(94, 'p'), std::string(95, 'q'), std::string(300, 'z')};
  for (const std::string& site : sites) {
    BattleLog log;
    if (!site.empty()) log.setSiteText(LogSite::RandomNum, site);
    const std::string at = site.empty() ? kAt : "[" + site + "]";
    Random random(&log);
    for (std::size_t i = 0; i < states.size(); ++i) {
      // Clears the previous line, since the check below expects exactly one.
      log.ResetLogFunc(true);
      random.m_nLastSeed = states[i];
      const double n = ns[i % std::size(ns)];
      const double result = random.RandomNum(n);
      // The new state is read back after the draw and the result comes from the call itself, so
      // this test checks only the text; the arithmetic is covered by the worked draws.
      const auto band = static_cast<std::uint32_t>(random.m_nLastSeed) & 0x7fffffffu;
      const std::string want =
          at + core::strprintf("random number last seed: 0x%x this seed: 0x%x band:0x%x num:%.14g result:%.14g",
                               static_cast<std::uint32_t>(states[i]) & 0x7fffffffu, band, band, n, result);
      // Stops at the first mismatch, as a format error would otherwise repeat over thousands of
      // states.
      ASSERT_EQ(log.lines(), std::vector<std::string>{want}) << states[i] << " at " << site.size();
    }
  }
}

TEST(RandomNextSeed, WorkedValues) {
  EXPECT_EQ(Random::NextSeed(0), 0);
  EXPECT_EQ(Random::NextSeed(0x80000000LL), 0x8000);
  // The result is signed: 0x97f9fffe has its top bit set and reads as 2549743614 - 2^32 =
  // -1745223682.
  EXPECT_EQ(Random::NextSeed(0xffffffffLL), -1745223682);
  EXPECT_EQ(static_cast<std::uint32_t>(Random::NextSeed(0xffffffffLL)), 0x97f9fffeu);
  EXPECT_EQ(Random::NextSeed(1), 0x68070001);
  EXPECT_EQ(Random::NextSeed(1), 1745289217);
}

// A seed from the wire or a replay keeps the low 32 bits of its whole part,
// the only bits the steps use; a raw cast of 2^31 up was undefined.
TEST(RandomSeedFrom, LowBitsOfTheWholePart) {
  // Fractions are cut towards zero before the low bits are taken, so -2.9 gives -2. Values past
  // either end wrap: -2147483649 becomes 2147483647. NaN and infinity have no whole part and give
  // 0, and 1e300 gives 0 because it is a multiple of 2^32.
  const struct {
    double seed;
    std::int32_t state;
  } cases[] = {
      {1, 1},
      {1000000, 1000000},
      {-7, -7},
      {2147483647.0, 2147483647},
      {2147483648.0, std::numeric_limits<std::int32_t>::min()},
      {4294967301.0, 5},  // 2^32 + 5
      {-2147483649.0, 2147483647},
      {2.9, 2},
      {-2.9, -2},
      {-0.0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
      {1e300, 0},
      {-1e300, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Random::seedFrom(c.seed), c.state) << c.seed;
}

TEST(RandomNum, NoDrawLeavesStateAndLogUntouched) {
  BattleLog log;
  Random random(&log);
  random.m_nLastSeed = 1;
  EXPECT_EQ(random.RandomNum(0), 0);
  EXPECT_EQ(random.RandomNum(-5), 0);
  EXPECT_EQ(random.m_nLastSeed, 1);
  EXPECT_TRUE(log.lines().empty());
}

// m_nLastSeed is all that a sequence depends on, so restoring it is enough to replay the same
// draws.
TEST(RandomNum, RepeatsAfterStateIsSetBack) {
  BattleLog log;
  Random random(&log);
  random.m_nLastSeed = 1;
  for (double n : {100, 100, 10000}) random.RandomNum(n);
  const auto first = log.lines();
  log.ResetLogFunc(true);
  random.m_nLastSeed = 1;
  for (double n : {100, 100, 10000}) random.RandomNum(n);
  EXPECT_EQ(log.lines(), first);
}

TEST(RandomNum, WithoutBattleLogWritesToInfoLog) {
  Random random;
  random.m_nLastSeed = 1;
  random.RandomNum(100);
  EXPECT_TRUE(
      testsupport::loggedInfo("random number last seed: 0x1 this seed: 0x68070001 band:0x68070001 num:100 result:17"));
}

TEST(RandomNum, GatheringOffDrawsButWritesNothing) {
  BattleLog log(false);
  Random random(&log);
  random.m_nLastSeed = 1;
  EXPECT_EQ(random.RandomNum(100), 17);
  // A battle log that gathers nothing still counts as the target, so the line is dropped and not
  // sent to the info log. The state must advance all the same, or results would depend on logging.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(testsupport::infoLines().empty());
}

TEST(RandomNum, NegativeStateShowsMasked) {
  BattleLog log;
  Random random(&log);
  random.m_nLastSeed = Random::NextSeed(0xffffffffLL);  // top bit set
  random.RandomNum(10);
  // The state 0x97f9fffe is shown without its top bit as 0x17f9fffe. The space at the end of the
  // searched text makes sure the number ends there.
  EXPECT_NE(log.lines().at(0).find("last seed: 0x17f9fffe "), std::string::npos);
}

// Takes n first and the seed second, and keeps no state: 17 by 10 leaves 7, and -17 counts as 17.
// An n of 0 or less gives 0, so there is no division by zero.
TEST(RandomConstSeed, IsPureRemainderOfMagnitude) {
  EXPECT_EQ(Random::RandomConstSeed(0, 17), 0);
  EXPECT_EQ(Random::RandomConstSeed(-3, 17), 0);
  EXPECT_EQ(Random::RandomConstSeed(10, 17), 7);
  EXPECT_EQ(Random::RandomConstSeed(10, -17), 7);
  EXPECT_EQ(Random::RandomConstSeed(10, 0), 0);
}

}  // namespace
}  // namespace combat
