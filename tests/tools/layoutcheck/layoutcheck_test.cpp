/*
 * Checks the layout checker from its smallest part up to its command line. Names are split into
 * operator segments, those segments are checked for clashing bindings, and image references are
 * resolved against search folders and the sheets a layout lists. The file tests then run the
 * checks on a fixture and on a folder tree written to a temp directory. Problems come back as
 * plain text lines, so the tests look for the parts that matter in a line and seldom compare the
 * whole of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/log_capture.hpp"
#include "tools/layoutcheck/layoutcheck.hpp"

using layoutcheck::Segment;

namespace {

// Serves as the search root for textures; the layouts themselves lie in res below it.
const std::string kFixtures = std::string(GAME_FIXTURES_DIR) + "/layout";

// Wraps the children in a minimal layout with a root named root and returns the binding problems
// found in it. If the text does not parse, a single "unreadable" entry is returned, so a case
// expecting no problems fails too.
std::vector<std::string> bindingProblems(const std::string& children) {
  const std::string text =
      R"({"version": 1, "root": {"type": "Node", "name": "root", "children": [)" + children + "]}}";
  auto parsed = engine::layout::parseLayout(text, "view.json");
  EXPECT_TRUE(parsed) << parsed.errorText();
  if (!parsed) return {"unreadable"};
  return layoutcheck::checkBindings(**parsed);
}

// Builds the JSON of one node. Several nodes are joined by the caller with commas, and nested ones
// are passed as children.
std::string node(const std::string& name, const std::string& children = "") {
  return R"({"type": "Node", "name": ")" + name + R"(", "children": [)" + children + "]}";
}

// Creates the parent folders first, since opening an ofstream does not create them.
void write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// True when a single line holds all the parts. Parts spread over two lines do not count, which
// ties a file name to its own problem.
bool mentions(const std::vector<std::string>& lines, std::initializer_list<const char*> parts) {
  for (const auto& l : lines) {
    bool all = true;
    for (const char* p : parts) all = all && l.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

}  // namespace

TEST(LayoutCheckNames, SplitsNamesIntoSegments) {
  struct Case {
    const char* name;
    std::vector<std::pair<char, std::string>> segments;
  };
  // A name is split only when it starts with an operator. A doubled or lone # yields no empty
  // segment: "##lbName" gives one segment and "#" gives none.
  const std::vector<Case> cases = {
      {"lbTitle", {}},
      {"", {}},
      {"lb#Title", {}},  // no leading operator: no instructions
      {"#", {}},
      {"##lbName", {{'#', "lbName"}}},
      {"#btClose@btCloseSecond", {{'#', "btClose"}, {'@', "btCloseSecond"}}},
      {"#ndCost@costListH$player_SetText", {{'#', "ndCost"}, {'@', "costListH"}, {'$', "player_SetText"}}},
      {"#名字", {{'#', "名字"}}},
  };
  for (const Case& c : cases) {
    // Copied into pairs so that the whole list can be compared at once, including its length and
    // order.
    std::vector<std::pair<char, std::string>> got;
    for (const Segment& s : layoutcheck::segmentsOf(c.name)) got.emplace_back(s.op, s.param);
    EXPECT_EQ(got, c.segments) << c.name;
  }
}

TEST(LayoutCheckBindings, DuplicateBoundNamesCollideOnlyOnOneTarget) {
  struct Case {
    const char* what;
    std::string children;
    std::vector<const char*> problem;  // parts of the one problem; empty: none
  };
  // A trailing _1 makes the name an array slot: "#item_1" is slot 1 of item. Each element is a
  // target of its own, so #lbName under item_1 and under item_2 do not clash, while a plain group
  // still binds on the view. Likewise "#item_1#lbName" binds lbName on the element, but in "#a#b"
  // both names go on the view, so b clashes with a separate "#b".
  const std::vector<Case> cases = {
      {"one name twice on the view",
       node("#lbName") + "," + node("#lbName"),
       {"view.json", "node root/#lbName", "bind node find duplicate name lbName at node #lbName and #lbName"}},
      {"the same name under two array elements",
       node("#item_1", node("#lbName")) + "," + node("#item_2", node("#lbName")),
       {}},
      {"a plain group does not start a new target",
       node("#lbName") + "," + node("group", node("#lbName@richText")),
       {"node root/group/#lbName@richText", "duplicate name lbName at node #lbName@richText and #lbName"}},
      {"one array slot twice",
       node("#item_1") + "," + node("#item_1@viewCache"),
       {"duplicate name item at node #item_1@viewCache and #item_1"}},
      {"slots out of order and with holes", node("#item_3") + "," + node("#item_1"), {}},
      {"an index that is no number", node("#item_x"), {"array index \"x\" of item at node #item_x is not a number"}},
      {"a field and an array of one name", node("#item") + "," + node("#item_1"), {"duplicate name item"}},
      {"names without operators never bind", node("lbTitle") + "," + node("lbTitle"), {}},
      {"two fields in one name", node("#a#b") + "," + node("#b"), {"duplicate name b at node #b and #a#b"}},
      {"later segments bind on the element", node("#item_1#lbName") + "," + node("#lbName"), {}},
  };
  for (const Case& c : cases) {
    auto problems = bindingProblems(c.children);
    if (c.problem.empty()) {
      EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems[0]);
      continue;
    }
    // Must be an ASSERT, because the loop below reads problems[0]. It also proves that one mistake
    // is reported once.
    ASSERT_EQ(problems.size(), 1u) << c.what;
    for (const char* part : c.problem)
      EXPECT_NE(problems[0].find(part), std::string::npos) << c.what << ": " << problems[0];
  }
}

TEST(LayoutCheckTextures, EveryTextureMustResolve) {
  const std::vector<std::string> search = {kFixtures};
  // Builds a layout from a list of sheets and a list of children, and checks its textures against
  // the fixture folder alone.
  auto check = [&](const std::string& textures, const std::string& children) {
    const std::string text = R"({"version": 1, "textures": [)" + textures +
                             R"(], "root": {"type": "Node", "name": "root", "children": [)" + children + "]}}";
    auto parsed = engine::layout::parseLayout(text, "tex.json");
    EXPECT_TRUE(parsed) << parsed.errorText();
    return parsed ? layoutcheck::checkTextures(**parsed, search) : std::vector<std::string>{"unreadable"};
  };
  const std::string sheet = R"("spritesheets/test_sheet.plist")";
  // Covers both kinds of reference: "#star.png" names a frame inside a listed sheet, while a path
  // without # names a file found under the search folder.
  EXPECT_TRUE(check(sheet, R"({"type": "Sprite", "name": "s", "image": "#star.png"},
                              {"type": "ImageView", "name": "i", "image": "ui/test/icon.png"})")
                  .empty());

  auto missingFile = check("", R"({"type": "Sprite", "name": "s", "image": "ui/test/gone.png"})");
  ASSERT_EQ(missingFile.size(), 1u);
  EXPECT_TRUE(mentions(missingFile, {"tex.json", "node root/s", "\"ui/test/gone.png\" resolves nowhere"}));

  // A frame must come from a sheet the layout lists, not just any sheet.
  auto unlistedSheet = check("", R"({"type": "Sprite", "name": "s", "image": "#star.png"})");
  // The same #star.png passed above when the sheet was listed, so the empty textures list is the
  // only cause of this problem.
  ASSERT_EQ(unlistedSheet.size(), 1u);
  EXPECT_TRUE(mentions(unlistedSheet, {"node root/s", "\"#star.png\"", "no frame of a sheet the layout lists"}));

  // Here the sheet is listed but has no such frame, which gives a different message from the
  // unlisted case. It also shows that a Button's normal image is checked.
  auto missingFrame = check(sheet, R"({"type": "Button", "name": "b", "normal": "#nope.png"})");
  EXPECT_TRUE(mentions(missingFrame, {"node root/b", "\"#nope.png\" resolves nowhere"}));

  // The layout has no nodes that use these entries, so the textures list is checked by itself,
  // both for sheets and for plain images.
  auto missingSheet = check(R"("spritesheets/gone.plist", "ui/extra.jpg")", "");
  EXPECT_TRUE(mentions(missingSheet, {"sheet \"spritesheets/gone.plist\" resolves nowhere"}));
  EXPECT_TRUE(mentions(missingSheet, {"textures: \"ui/extra.jpg\" resolves nowhere"}));
}

TEST(LayoutCheckFiles, TheRoundTripFixturePasses) {
  auto problems = layoutcheck::checkFile(kFixtures + "/res/ui/test/round_trip.json", {kFixtures});
  // problems[0] is evaluated only when the expectation fails, and then the list is not empty.
  EXPECT_TRUE(problems.empty()) << problems[0];
}

TEST(LayoutCheckFiles, AFolderReportsEachBadFileByName) {
  const std::filesystem::path dir = testsupport::tempDir();
  write(dir / "res/ui/a/good.json", R"({"version": 1, "root": {"type": "Node", "name": "root"}})");
  write(dir / "res/ui/a/broken.json", R"({"version": 1, "root": )");
  write(dir / "res/ui/b/dup.json", R"({"version": 1, "root": {"type": "Node", "name": "root", "children": [
      {"type": "Node", "name": "#x"}, {"type": "Node", "name": "#x"}]}})");
  write(dir / "res/skeleton/not_a_layout.json", R"({"bones": []})");  // outside ui/: not a layout

  auto report = layoutcheck::checkFolder((dir / "res").string());
  // The three files under ui count, including the one that does not parse. The JSON under skeleton
  // is not counted and raises no problem.
  EXPECT_EQ(report.checked, 3);
  ASSERT_EQ(report.problems.size(), 2u);
  EXPECT_TRUE(mentions(report.problems, {"broken.json:1: root: a value was expected, found the end of the text"}));
  EXPECT_TRUE(mentions(report.problems, {"dup.json", "duplicate name x"}));

  // The summary goes to out and the problems go to err; finding problems makes the status 1.
  std::ostringstream out, err;
  EXPECT_EQ(layoutcheck::run({(dir / "res").string()}, out, err), 1);
  EXPECT_NE(out.str().find("3 layouts checked, 2 problems"), std::string::npos) << out.str();
  EXPECT_NE(err.str().find("broken.json"), std::string::npos);
}

TEST(LayoutCheckFiles, CommandLine) {
  std::ostringstream out, err;
  // Status 2 stands for a command line that cannot be used: no folder at all, or --search without
  // its value. A folder that is well formed but does not exist gives 1, the same status as
  // problems in the layouts.
  EXPECT_EQ(layoutcheck::run({}, out, err), 2);
  EXPECT_NE(err.str().find("usage"), std::string::npos);
  EXPECT_EQ(layoutcheck::run({"--search"}, out, err), 2);
  EXPECT_EQ(layoutcheck::run({"/no/such/folder"}, out, err), 1);
  EXPECT_NE(err.str().find("/no/such/folder: no such folder"), std::string::npos);
  // A fresh stream, so the summary found below can only come from this run.
  std::ostringstream good;
  EXPECT_EQ(layoutcheck::run({"--search", kFixtures, kFixtures + "/res"}, good, err), 0);
  EXPECT_NE(good.str().find("1 layouts checked, 0 problems"), std::string::npos) << good.str();
}
