// The country levels of both war maps, as shipped and as the war-map
// manager looks them up.

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"

namespace campaignmaptest {
namespace {

// One expected row. The level serves three times: as the argument of the lookup and as the value
// expected in both the row's id and its work field.
struct Level {
  double level;
  const char* name;
  double force, cityLv;
};
const Level kLevels[] = {
    {1, "城邦(1级)", 0, 0},       {2, "公国(2级)", 90, 2},         {3, "大公国(3级)", 180, 3},
    {4, "王国(4级)", 280, 4},     {5, "联合王国(5级)", 400, 5},    {6, "帝国(6级)", 600, 6},
    {7, "神圣帝国(7级)", 800, 7}, {8, "天国(8级)", 1100, 7},       {9, "永恒天国(9级)", 1600, 7},
    {10, "神国(10级)", 2200, 7},  {11, "至尊神国(11级)", 3000, 7},
};

class CountryWorkTest : public CampaignMapFixture {
 protected:
  // The season of campaign record `id` on map `mapId`.
  void seasonOn(double mapId) {
    // Both campaign records use the same number for id and mapId, so the one argument can name the
    // season's record and the map it leads to.
    file("config/war/warcampaign",
         "{\n  {id = 1, mapId = 1, warLevel = 1},\n  {id = 2, mapId = 2, warLevel = 1},\n}\n");
    push("wartime", {{1, {{"warTmplId", core::Value(mapId)}}}});
  }
};

TEST_F(CountryWorkTest, BothMapsHoldTheLevelsOfTheTable) {
  for (double map : {1, 2}) {
    seasonOn(map);
    for (const Level& l : kLevels) {
      // The lookup takes no map. The row's map follows from the season pushed just before, which
      // the mapid check below confirms.
      const core::Value row = war().GetCountryWorkTmpl(l.level);
      SCOPED_TRACE(std::to_string(static_cast<int>(map)) + "/" + std::to_string(static_cast<int>(l.level)));
      ASSERT_TRUE(row.isTable());
      EXPECT_EQ(app::numberField(row, "id"), l.level);
      EXPECT_EQ(app::numberField(row, "work"), l.level);
      EXPECT_EQ(app::numberField(row, "mapid"), map);
      EXPECT_EQ(app::textField(row, "name"), l.name);
      EXPECT_EQ(app::numberField(row, "force"), l.force);
      EXPECT_EQ(app::numberField(row, "cityLv"), l.cityLv);
      // Six is the count of the fields checked above, so an extra column in a shipped row fails
      // here.
      EXPECT_EQ(row.asTable().size(), 6u);
    }
    // The table ends at 11, so 12 is what a caller at the top level would ask for next.
    EXPECT_TRUE(war().GetCountryWorkTmpl(12).isNil()) << "the top level has no next one";
    EXPECT_TRUE(war().GetCountryWorkTmpl(0).isNil());
  }
  // The sample game has no season map 2 to draw; its levels are there all the same.
  EXPECT_TRUE(errorsContain("config/war/map2.json: missing"));
}

TEST(CountryWorkFiles, EntriesStandInTheTextOrderOfTheirKeys) {
  for (const char* map : {"1", "2"}) {
    // Reads the shipped file as text, because the order of the entries is what counts here. A file
    // that does not open gives no keys and fails the comparison.
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/config/war/countrywork/" + map);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    std::vector<std::string> keys;
    // Exactly two spaces before the bracket: numeric keys nested deeper are not picked up.
    const std::regex key(R"(^  \[(\d+)\] = )", std::regex::multiline);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), key); it != std::sregex_iterator(); ++it)
      keys.push_back((*it)[1]);
    // Text order puts "10" and "11" between "1" and "2".
    EXPECT_EQ(keys, (std::vector<std::string>{"1", "10", "11", "2", "3", "4", "5", "6", "7", "8", "9"})) << map;
  }
}

}  // namespace
}  // namespace campaignmaptest
