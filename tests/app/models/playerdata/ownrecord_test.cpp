// The player's own record among every player's: by the table's player-id
// field, after another login, and for two tables of one field in turn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/playerdata/ownrecord.hpp"
#include "tests/app/models/playerdata/mirror_fixture.hpp"

namespace {

using namespace pdtest;

// Logs in player 501 and reads the answer back as a city number, which tells which row was found.
class OwnRecord : public MirrorTest {
 protected:
  void SetUp() override {
    MirrorTest::SetUp();
    mirror.m_nPlayerID = core::Value(501);
  }
  // The "wararmy" and "warguidearmy" rows: {teamId, armyPlayerId, cityId}.
  void rows(const std::string& tag, std::vector<wire::SyncRow> r) { mirror.OnSyncData(*sync({table(tag, r)})); }
  // "city 7", or "none".
  std::string own(const char* tag) {
    // The tag varies while the field name stays the same, which is what the second test relies on.
    // A null result becomes "none".
    const core::Ref<core::HostObject> r = playerdata::ownRecord(mirror, tag, "armyPlayerId");
    return r ? "city " + core::formatNumber(r->member("cityId").numberOr(0)) : "none";
  }
};

TEST_F(OwnRecord, ThePlayersRowAmongEveryPlayers) {
  struct Case {
    const char* what;
    std::vector<wire::SyncRow> armies;
    const char* is;
  };
  const std::vector<Case> cases = {
      {"nothing yet", {}, "none"},
      {"another player's only", {{1, {1.0, 777.0, 3.0}}}, "none"},
      {"mine after another's", {{1, {1.0, 777.0, 3.0}}, {2, {1.0, 501.0, 7.0}}}, "city 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The answer must follow the rows held now, so each case starts from an emptied mirror.
    mirror.resetData();
    if (!c.armies.empty()) rows("wararmy", c.armies);
    EXPECT_EQ(own("wararmy"), c.is);
  }
}

TEST_F(OwnRecord, FollowsTheLoginAndEachTableOfOneField) {
  rows("wararmy", {{1, {1.0, 777.0, 3.0}}, {2, {1.0, 501.0, 7.0}}});
  rows("warguidearmy", {{5, {1.0, 501.0, 9.0}}});
  // The tables are asked in turn: an answer kept by field name alone would give city 7 for
  // "warguidearmy" as well, instead of 9.
  EXPECT_EQ(own("wararmy"), "city 7");
  EXPECT_EQ(own("warguidearmy"), "city 9") << "the same field asked of another table";
  EXPECT_EQ(own("wararmy"), "city 7") << "and of the first again";
  // Only the login changes here and no row is sent, so an answer still tied to player 501 would
  // show as city 7. Player 777 has a row in "wararmy" alone, hence "none" for the other table.
  mirror.m_nPlayerID = core::Value(777);
  EXPECT_EQ(own("wararmy"), "city 3") << "another player logged in";
  EXPECT_EQ(own("warguidearmy"), "none");
}

}  // namespace
