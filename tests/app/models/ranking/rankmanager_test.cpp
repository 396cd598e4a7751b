// The ranking manager: the rows cleared without a change notification,
// listed by rank with the player's own, and the country colours of the
// rows' dots.

#include "app/models/ranking/rankmanager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/ranking/registration.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace {

using core::Value;
using ranking::RankManager;

constexpr double kPlayerId = 10001;

// Whole numbers from 0 to 6 have a colour of their own, and -1 shares white with what lies
// outside. The last two cases guard the number handling: 1.5 must not be cut down to 1 and come
// out red, and 1e300 is far beyond any integer type, so the range has to be settled before a
// conversion.
TEST(CountryColour, TheTableFromMinusOneToSixAndWhiteOutside) {
  struct Case {
    double country;
    ranking::Rgb colour;
  } cases[] = {
      {-1, {255, 255, 255}}, {0, {0, 0, 0}},        {1, {255, 0, 0}},       {2, {0, 255, 0}},
      {3, {0, 0, 255}},      {4, {0, 255, 255}},    {5, {255, 0, 255}},     {6, {255, 255, 0}},
      {7, {255, 255, 255}},  {-2, {255, 255, 255}}, {1.5, {255, 255, 255}}, {1e300, {255, 255, 255}},
  };
  for (const Case& c : cases) EXPECT_EQ(ranking::countryColour(c.country), c.colour) << c.country;
}

class Ranking : public ::testing::Test {
 protected:
  // The player id can be set only once the app exists, because data() reaches its manager through
  // app_.
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    playerdata::registerPlayerDataMgr();
    ranking::registerRankingModels();
    app_ = app::MyApp::create();
    data().m_nPlayerID = Value(kPlayerId);
  }
  void TearDown() override { testsupport::dropApp(app_); }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  RankManager& ranks() { return *app_->manager<RankManager>(); }
  // Rows by id: (rank, player id).
  void rows(const std::vector<std::pair<double, std::pair<double, double>>>& list) {
    // The list is passed on in the order given, so a test decides in which order its rows arrive,
    // apart from their ranks.
    std::vector<std::pair<double, std::map<std::string, Value>>> out;
    for (const auto& [id, r] : list) out.push_back({id, {{"rank", Value(r.first)}, {"rankPlayerId", Value(r.second)}}});
    testsupport::syncRecords(data(), ranking::kRankLevel, out);
  }
  // A row without a rank shows up as -1 here, so it fails the comparison instead of being skipped.
  std::vector<double> order() {
    std::vector<double> out;
    for (const auto& row : ranks().GetRankLevelList().rows) out.push_back(row->member("rank").numberOr(-1));
    return out;
  }
  core::Ref<app::MyApp> app_;
};

TEST_F(Ranking, RowsInAnyOrderAreListedByRankWithTheOwnRow) {
  // The rows arrive with ranks 3, 1, 4, 2, so a list kept in order of arrival would fail. The
  // player's own row is the one whose rankPlayerId equals kPlayerId, here rank 4.
  rows({{7, {3, 30}}, {2, {1, 10}}, {9, {4, kPlayerId}}, {4, {2, 20}}});
  EXPECT_EQ(order(), (std::vector<double>{1, 2, 3, 4}));
  const ranking::RankList list = ranks().GetRankLevelList();
  ASSERT_TRUE(list.own);
  EXPECT_EQ(list.own->member("rank"), Value(4));
  // Called by name, the two results come back in one table: the list under 1 and the own row under
  // 2.
  const Value byName = ranks().invoke("GetRankLevelList");
  EXPECT_EQ(byName.asTable().get(Value(1)).asTable().length(), 4u);
  EXPECT_TRUE(byName.asTable().get(Value(2)).isHost());
}

TEST_F(Ranking, AnUnrankedPlayerHasNoOwnRowAndNoRowsListNothing) {
  EXPECT_TRUE(ranks().GetRankLevelList().rows.empty());
  EXPECT_FALSE(ranks().GetRankLevelList().own);
  // The only row belongs to player 30, so the list has an entry while the own row stays empty.
  rows({{1, {1, 30}}});
  EXPECT_FALSE(ranks().GetRankLevelList().own);
}

TEST_F(Ranking, ClearingDeletesTheRowsWithoutANotificationAndOnlyForItsTag) {
  rows({{1, {1, 30}}, {2, {2, kPlayerId}}});
  int heard = 0;
  // Listening starts after the first push, so those two rows are not counted and heard must still
  // be 0 after both clears.
  app::ViewUtil::ListenPlayerDataChange(nullptr, {ranking::kRankLevel},
                                        [&heard](const Value&, const Value&) { ++heard; });
  ranks().clearCache("rankBattle");
  EXPECT_EQ(data().GetPlayerDataAmount(ranking::kRankLevel), 2u) << "another tag changes nothing";
  ranks().clearCache(ranking::kRankLevel);
  EXPECT_EQ(data().GetPlayerDataAmount(ranking::kRankLevel), 0u);
  EXPECT_EQ(heard, 0) << "the deletions raise no change";
  EXPECT_TRUE(data().autoNotifyChange()) << "notification resumed";
  // Had the cleared rows survived, order() would give three ranks instead of the single 1.
  rows({{3, {1, 40}}});
  EXPECT_EQ(heard, 1) << "later pushes are heard again";
  EXPECT_EQ(order(), std::vector<double>{1}) << "the old rows never come back";
}

}  // namespace
