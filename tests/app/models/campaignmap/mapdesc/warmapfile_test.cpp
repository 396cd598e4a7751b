// The season map description: a good file decodes; each member missing or
// malformed is refused naming the file and the member.

#include "app/models/campaignmap/mapdesc/warmapfile.hpp"

#include <gtest/gtest.h>

#include <string>

namespace campaignmap {
namespace {

// The bad cases are made from this text by exact search, so a change of spacing or of a value here
// has to be followed there. The empty key under cityFarms is valid.
const std::string kGood = R"({"width": 10, "height": 10,
 "cities": [{"tmplid": 1, "pos": {"x": 1, "y": 2}, "anchorB": {"x": 0, "y": 0}, "anchorT": {"x": 0, "y": 0},
             "imgoffset": {"x": 0, "y": 0}, "icon": "a", "isLost": true}],
 "cityFarms": {"": [{"tmplid": 103, "pos": {"x": 1, "y": 1}, "func": "farm", "icon": "f"}]},
 "paths": ["1,2"], "area": {"1": [1]}, "cloud": {"1": [{"x": 0, "y": 0, "width": 5, "height": 5, "icon": "c"}]},
 "barrier": []})";

// Changes the first match only, so the searched text must be specific: "width": 10 is the map's
// own and "width": 5 the cloud's. A text that is not found fails the test, since the case would
// otherwise decode the good file unchanged.
std::string replaced(const std::string& from, const std::string& to) {
  std::string s = kGood;
  const auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

TEST(WarMapFile, AGoodFileDecodes) {
  auto d = decodeWarMap(kGood, "config/war/map1.json");
  ASSERT_TRUE(d) << d.errorText();
  EXPECT_TRUE(d->isTable());
  EXPECT_EQ(warMapFile(3), "config/war/map3.json");
}

// Lists are counted from 1 in the messages, so cities[1].pos.x is the x of the first city. The
// values are checked as well as the kinds: 1.5 is no template id, 1 is no boolean, and a width of
// -5 or 1e9 is out of range.
TEST(WarMapFile, BadMembersAreRefusedByFileAndMember) {
  struct Case {
    std::string text;
    std::string named;
  } cases[] = {
      {"", "config/war/map1.json"},
      {"not json", "config/war/map1.json"},
      {"[]", "expected an object"},
      {replaced(R"("barrier": [])", R"("barrie": [])"), "barrier"},
      {replaced(R"("width": 10,)", ""), "width"},
      {replaced(R"("pos": {"x": 1, "y": 2})", R"("pos": {"x": "1", "y": 2})"), "cities[1].pos.x"},
      {replaced(R"("icon": "a",)", ""), "icon"},
      {replaced(R"("tmplid": 1,)", R"("tmplid": 1.5,)"), "cities[1].tmplid"},
      {replaced(R"("isLost": true)", R"("isLost": 1)"), "isLost"},
      {replaced(R"("cityFarms": {"")", R"("cityFarms": {"x1")"), "x1"},
      {replaced(R"("func": "farm",)", ""), "func"},
      {replaced(R"(["1,2"])", R"(["1,,2"])"), "paths[1]"},
      {replaced(R"("paths": ["1,2"])", R"("paths": "1,2")"), "paths"},
      {replaced(R"("area": {"1": [1]})", R"("area": {"1": ["a"]})"), "area"},
      {replaced(R"("width": 5,)", R"("width": -5,)"), "width"},
      {replaced(R"("width": 5,)", R"("width": 1e9,)"), "width"},
  };
  for (const Case& c : cases) {
    auto d = decodeWarMap(c.text, "config/war/map1.json");
    // The error text is read below, so a bad file that decodes has to end the test here.
    ASSERT_FALSE(d) << c.text;
    // The message must begin with the file's name; the member may stand anywhere after it.
    EXPECT_EQ(d.errorText().rfind("config/war/map1.json", 0), 0u) << d.errorText();
    EXPECT_NE(d.errorText().find(c.named), std::string::npos) << d.errorText();
  }
}

}  // namespace
}  // namespace campaignmap
