// The player's country: the player's own info record among every
// player's, its country id, and that country's record; and the country of
// the player's own war joiner record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/playerdata/mycountry.hpp"
#include "tests/app/models/playerdata/mirror_fixture.hpp"

namespace {

using namespace pdtest;

// Replaces the schema with a small one of its own. rows() pushes rows through a real sync and
// mine() turns the answer into a short text, so a case can be written as rows in, words out.
class MyCountry : public MirrorTest {
 protected:
  // The order of the fields matters, because a row gives its values by position: {777.0, 3.0} in
  // "dsplayerinfo" is infoPlayerId 777 with countryId 3. A field added in the middle would shift
  // the numbers in the cases below.
  static constexpr const char* kWar = R"({
    "dsplayerinfo": {"fields": [{"name": "infoPlayerId", "type": "number"}, {"name": "countryId", "type": "number"}]},
    "warjoiner": {"fields": [{"name": "warPlayerId", "type": "number"}, {"name": "countryId", "type": "number"}]},
    "warcountry": {"fields": [{"name": "countryId", "type": "number"}, {"name": "homeCity", "type": "number"}]}
  })";
  // The schema goes in after the base set-up, so it is the one in force when rows() looks up a
  // struct tag.
  void SetUp() override {
    MirrorTest::SetUp();
    mirror.setDataStruct(wire::parseSchema(kWar, "war.json"));
    mirror.m_nPlayerID = core::Value(501);
  }
  void rows(const std::string& tag, std::vector<wire::SyncRow> r) {
    wire::SyncTable t;
    t.tag = tag;
    // Taken from the mirror's own schema, since a sync block whose struct tag differs from it
    // stops the sync.
    t.structTag = mirror.m_tDataStruct.at(tag)->structtag;
    t.rows = std::move(r);
    mirror.OnSyncData(*sync({t}));
  }
  // "country 3 home 30", "country 3 no record", "no country", "no info".
  std::string mine() {
    const playerdata::MyCountry c = playerdata::myCountry(mirror);
    // Each test needs the one before it: without an info record there is no country id to judge,
    // and without an id there is no record to look up.
    if (!c.info) return "no info";
    if (!c.has()) return "no country";
    const std::string id = "country " + core::formatNumber(c.id);
    if (!c.record) return id + " no record";
    return id + " home " + core::formatNumber(c.record->member("homeCity").numberOr(0));
  }
};

TEST_F(MyCountry, ThePlayersOwnRecordAmongEveryPlayers) {
  struct Case {
    const char* what;
    std::vector<wire::SyncRow> infos;
    const char* is;
  };
  const std::vector<Case> cases = {
      {"nothing yet", {}, "no info"},
      {"another player's only", {{1, {777.0, 3.0}}}, "no info"},
      {"mine after another's", {{1, {777.0, 3.0}}, {2, {501.0, 4.0}}}, "country 4 home 40"},
      {"mine without a country, another's with one", {{1, {777.0, 3.0}}, {2, {501.0, 0.0}}}, "no country"},
      {"a country without its record", {{2, {501.0, 9.0}}}, "country 9 no record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the rows of the case before; the schema and the player id stay in use.
    mirror.resetData();
    // Row ids differ from country ids on purpose: country 4 is in row 2, so player 501 of country
    // 4 must get home 40, and a lookup by row id would miss it.
    rows("warcountry", {{1, {3.0, 30.0}}, {2, {4.0, 40.0}}});
    // An empty case sends no block at all, so "nothing yet" means a tag that was not sent, not one
    // sent with no rows.
    if (!c.infos.empty()) rows("dsplayerinfo", c.infos);
    EXPECT_EQ(mine(), c.is);
  }
}

// "joined, country 4, side of 4", "joined, no country, side of 0",
// "not joined, no country, side of none": the side asked of countries 0, 3
// and 4.
std::string warSide(const playerdata::PlayerDataMirror& data) {
  const playerdata::WarCountry c = playerdata::warCountry(data);
  // Being joined and having a country are told apart: a joiner record of country 0 gives "joined"
  // together with "no country".
  std::string out = c.joiner ? "joined" : "not joined";
  out += c.has() ? ", country " + core::formatNumber(c.id) : ", no country";
  std::string sides;
  // Country 0 is asked too, because it separates a joiner of country 0 ("side of 0") from a player
  // with no joiner record ("side of none").
  for (double k : {0.0, 3.0, 4.0})
    if (c.is(k)) sides += (sides.empty() ? "" : " ") + core::formatNumber(k);
  return out + ", side of " + (sides.empty() ? "none" : sides);
}

TEST_F(MyCountry, TheWarCountryIsThePlayersOwnJoinerRecords) {
  struct Case {
    const char* what;
    std::vector<wire::SyncRow> joiners;
    const char* is;
  };
  const std::vector<Case> cases = {
      {"nothing yet", {}, "not joined, no country, side of none"},
      {"another player's only", {{1, {777.0, 4.0}}}, "not joined, no country, side of none"},
      {"mine among others'", {{1, {777.0, 3.0}}, {2, {501.0, 4.0}}, {3, {778.0, 3.0}}}, "joined, country 4, side of 4"},
      {"mine first", {{1, {501.0, 4.0}}, {2, {777.0, 3.0}}}, "joined, country 4, side of 4"},
      {"mine of country 0", {{1, {777.0, 3.0}}, {2, {501.0, 0.0}}}, "joined, no country, side of 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mirror.resetData();
    // The info record names another country: the war side is the joiner's.
    rows("dsplayerinfo", {{1, {501.0, 3.0}}});
    if (!c.joiners.empty()) rows("warjoiner", c.joiners);
    EXPECT_EQ(warSide(mirror), c.is);
  }
}

TEST_F(MyCountry, ACountryRecordById) {
  // Row 2 really holds country id 0, so the check on 0 below cannot pass merely because no row
  // matches.
  rows("warcountry", {{1, {3.0, 30.0}}, {2, {0.0, 5.0}}});
  EXPECT_EQ(playerdata::countryRecord(mirror, core::Value(3))->member("homeCity").numberOr(0), 30);
  EXPECT_FALSE(playerdata::countryRecord(mirror, core::Value(4)));
  EXPECT_FALSE(playerdata::countryRecord(mirror, core::Value(0))) << "0 is no country, whatever the records hold";
  EXPECT_FALSE(playerdata::countryRecord(mirror, core::Value())) << "nor is nothing";
}

}  // namespace
