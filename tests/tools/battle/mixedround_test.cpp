// A round with a stack of each family a side and heroes holding monuments,
// talents, race counts and command skills, on the game's own records: the
// same log twice and on two threads at once, with its stored digest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <thread>

#include "core/log.hpp"
#include "tools/battle/battlerun.hpp"

namespace battle {
namespace {

const std::string kChains = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/combat/chains/";
constexpr std::uint64_t kDigest = 0x07bdae8d1e3a1190;

Outcome play(Session& session) {
  Options o;
  o.file = kChains + "mixed_round";
  o.root = kChains;  // no config/ there: the game's records alone
  std::ostringstream out, err;
  Outcome outcome;
  EXPECT_EQ(session.Play(o, out, err, &outcome), 0) << err.str();
  return outcome;
}

int linesWith(const Outcome& o, const std::string& text) {
  return static_cast<int>(
      std::count_if(o.lines.begin(), o.lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; }));
}

TEST(MixedRound, EveryFamilyActsAndTheLogHoldsItsDigestTwiceAndOnTwoThreads) {
  core::setConsoleLogging(false);
  Session session(kChains);
  const Outcome first = play(session);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(first.digest));
  EXPECT_EQ(first.digest, kDigest) << "gives " << text;
  EXPECT_EQ(first.rounds, 1);
  // The chains of the heroes' skills stand on the stacks at the start.
  for (const char* standing : {"buff 1106 ", "buff 1110 ", "buff 1306 ", "buff 1310 ", "buff 342012", "buff 356212",
                               "buff 331012", "buff 341012"})
    EXPECT_GT(linesWith(first, standing), 0) << standing;
  // 32102's record admits soldiers only: its hero refuses it.
  EXPECT_GT(linesWith(first, "not commom owner type"), 0);
  EXPECT_EQ(play(session).lines, first.lines);

  std::uint64_t digests[2] = {};
  std::thread threads[2];
  for (int t = 0; t < 2; ++t) threads[t] = std::thread([&, t] { digests[t] = play(session).digest; });
  for (auto& th : threads) th.join();
  EXPECT_EQ(digests[0], kDigest);
  EXPECT_EQ(digests[1], kDigest);
  core::setConsoleLogging(true);
}

}  // namespace
}  // namespace battle
