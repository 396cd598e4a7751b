// The guide files' shared tests that ask the war-map model: the capital of
// the player's country, the listed capital and the roadblock of the
// capital's first road, over the shipped season map 1.

#include "app/models/guide/filters/guidefilters.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "core/format.hpp"
#include "core/table.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"

namespace {

using campaignmaptest::Fields;
using campaignmaptest::kPlayer;
using core::Value;

// The fixture supplies the app, the player data and the war-map model, and the records are pushed
// by each test itself.
class GuideFilters : public campaignmaptest::CampaignMapFixture {};

// The two lookups part ways in this table. The capital is the homeCity of the warcountry record
// that matches the player's countryId, while the listed capital needs only the countryId: country
// 6 has no warcountry record and still lists 111. Country 7 is the reverse, with home city 101 and
// no listed capital, and country 0 gives neither.
TEST_F(GuideFilters, TheCapitalIsTheHomeCityOfThePlayersCountry) {
  struct Case {
    const char* what;
    // An empty optional means that the record is not pushed at all, which differs from a record
    // with other ids.
    std::optional<Fields> joiner, country;
    std::optional<double> capital, listed;
  } cases[] = {
      {"no warjoiner", std::nullopt, Fields{{"countryId", Value(2)}, {"homeCity", Value(105)}}, {}, {}},
      {"another player's warjoiner",
       Fields{{"warPlayerId", Value(kPlayer + 1)}, {"countryId", Value(2)}},
       Fields{{"countryId", Value(2)}, {"homeCity", Value(105)}},
       {},
       {}},
      {"country 2", Fields{{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}},
       Fields{{"countryId", Value(2)}, {"homeCity", Value(1102)}}, 1102, 103},
      {"no warcountry", Fields{{"warPlayerId", Value(kPlayer)}, {"countryId", Value(6)}}, std::nullopt, {}, 111},
      {"country 0 holds the unheld cities",
       Fields{{"warPlayerId", Value(kPlayer)}, {"countryId", Value(0)}},
       Fields{{"countryId", Value(0)}, {"homeCity", Value(101)}},
       {},
       {}},
      {"no seventh country",
       Fields{{"warPlayerId", Value(kPlayer)}, {"countryId", Value(7)}},
       Fields{{"countryId", Value(7)}, {"homeCity", Value(101)}},
       101,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Records of the case before must go, or "no warcountry" would still find the warcountry
    // record of country 2.
    data().resetData();
    if (c.joiner) push("warjoiner", {{1, *c.joiner}});
    if (c.country) push("warcountry", {{1, *c.country}});
    EXPECT_EQ(guide::filters::capital(*app_), c.capital);
    EXPECT_EQ(guide::filters::listedCapital(*app_), c.listed);
  }
  // The last case's records are still in place and gave 101 a moment ago, so the empty answer
  // comes from the missing player id alone.
  data().m_nPlayerID = Value();
  EXPECT_EQ(guide::filters::capital(*app_), std::nullopt) << "before login no record is the player's";
}

// Capital 101's first road on map 1 leads to 1102: its roadblock marker is
// the road's template key, the smaller city first.
TEST_F(GuideFilters, TheRoadblockIsOnTheCapitalsFirstRoad) {
  seasonOne();
  war().loadMapConfig();
  push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(1)}}}});
  push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}}}});
  const Value marker(core::Table::make());
  // The key packs both cities into one number: 101 * 4096 + 1102 = 414798, so the marker sits
  // under "campaignmap.uiwarpathbreak_414798".
  const Value used(
      core::Table::map({{Value("campaignmap.uiwarpathbreak_" + core::formatNumber((101 << 12) + 1102)), marker}}));
  const Value scene(core::Table::map({{Value("mapView"), Value(core::Table::map({{Value("m_tUsedCity"), used}}))}}));
  EXPECT_EQ(guide::filters::roadblock(*app_, scene), marker);
  // The scene still holds the marker, so the nil result comes from the unknown city 3999 and not
  // from an empty scene.
  push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(3999)}}}});
  EXPECT_TRUE(guide::filters::roadblock(*app_, scene).isNil()) << "a capital the map does not hold";
}

}  // namespace
