// The self-checks of the hex grid and the shape library: our libraries
// pass them, and a planted wrong value is reported (and, as in the editor
// build, stops the run) under the check's name.

#include <gtest/gtest.h>

#include "core/error.hpp"
#include "core/errortrace.hpp"
#include "editor/testcase/hexlibtest.hpp"
#include "editor/testcase/restest.hpp"
#include "editor/testcase/shapelibtest.hpp"
#include "packages/resource/res.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using combat::Hex;
using worldmap::Polygon;
namespace HT = testcase::HexLibTest;
namespace ST = testcase::ShapeLibTest;

TEST(SelfChecks, OurLibrariesPassEveryCheck) {
  // Capturing covers the hex checks alone, so the comparison below fails on a stray print as well
  // as on a wrong hash. For (1, 2, -3) the sum is 2 + 0x9E3779B9 + 64 + 0 = 0x9E3779FB, and XOR
  // with 1 gives 0x9E3779FA.
  testing::internal::CaptureStdout();
  HT::test_all();
  const std::string out = testing::internal::GetCapturedStdout();
  // q XOR (r + 0x9e3779b9 + (q << 6) + (q >> 2)) of (1, 2, -3); nothing else printed.
  EXPECT_EQ(out, "hex hash:0x9E3779FA\n");
  ST::test_all();
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST(SelfChecks, AMismatchIsReportedUnderItsName) {
  HT::equal_hex("hex_add", Hex(1, 0, -1), Hex(0, 0, 0));
  EXPECT_TRUE(testsupport::loggedInfo("Hex A (1, 0, -1)"));
  EXPECT_TRUE(testsupport::loggedInfo("Hex B (0, 0, 0)"));
  // These arrays differ in length, two hexes against one, and the pairs after them differ in one
  // component only. Each mismatch adds one error, and the errors are compared in call order.
  HT::equal_hex_array("hex_linedraw", {Hex(0, 0), Hex(1, -1)}, {Hex(0, 0)});
  HT::equal_offsetcoord("offset_from_cube odd-q", {1, 2}, {1, 3});
  ST::equal_vec("vec_add", {3, 6}, {3, 6.5});
  EXPECT_TRUE(testsupport::loggedInfo("vec A (3, 6)"));
  EXPECT_TRUE(testsupport::loggedInfo("vec B (3, 6.5)"));
  EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{"FAIL hex_add", "FAIL hex_linedraw",
                                                                 "FAIL offset_from_cube odd-q", "FAIL vec_add"}));
}

// The first case is the expected ring started at its sixth vertex. The others fail for different
// reasons: (4, 1) repeated at the end makes eight vertices, a ring of six holds a vertex (4, 3)
// that is not expected, and the last swaps (2, 3) with (1, 4), so order counts as well as
// membership.
TEST(SelfChecks, PolygonsMatchFromAnyStartingVertexWithTheSameCount) {
  const Polygon expected{{{2, 1}, {2, 3}, {1, 4}, {2, 5}, {4, 5}, {4, 1}, {3, 2}}};
  struct Case {
    Polygon actual;
    bool fails;
  } cases[] = {
      {Polygon{{{4, 1}, {3, 2}, {2, 1}, {2, 3}, {1, 4}, {2, 5}, {4, 5}}}, false},
      {Polygon{{{4, 1}, {3, 2}, {2, 1}, {2, 3}, {1, 4}, {2, 5}, {4, 5}, {4, 1}}}, true},
      {Polygon{{{4, 3}, {2, 1}, {2, 3}, {1, 4}, {2, 5}, {4, 5}}}, true},
      {Polygon{{{2, 1}, {1, 4}, {2, 3}, {2, 5}, {4, 5}, {4, 1}, {3, 2}}}, true},
  };
  for (const Case& c : cases) {
    ST::equal_polygon("polygon_union", c.actual, expected);
    EXPECT_EQ(!testsupport::takeErrors().empty(), c.fails) << c.actual.vertexs.size();
  }
}

TEST(SelfChecks, InTheEditorBuildTheFirstFailureStopsTheRun) {
  // From here a reported failure throws, so the increment after the check is skipped. If nothing
  // were thrown, the catch block would not run and the count of 1 would fail the test.
  core::setPrintErrorRaises(true);
  int reached = 0;
  try {
    HT::equal_int("hex_distance", 7, 8);
    ++reached;
  } catch (const core::ScriptError& e) {
    EXPECT_STREQ(e.what(), "FAIL hex_distance");
  }
  // The switch outlives this test, so it goes back off before other tests plant failures they
  // expect to collect.
  core::setPrintErrorRaises(false);
  EXPECT_EQ(reached, 0);
  testsupport::takeErrors();
}

TEST(SelfChecks, TheResourceCheckReplacesPreloadOnlyWithOverride) {
  testcase::ResTest::TestParseConfig();
  app::Res& res = app::RES();
  // An unknown group gives an empty list, so a group that was not created shows up as a mismatch,
  // not a null dereference.
  auto members = [&](const char* group) {
    std::vector<std::string> names;
    if (const app::ResGroup* g = res.getGroupByName(group))
      for (const auto& [name, item] : *g) names.push_back(name);
    return names;
  };
  EXPECT_EQ(members("preload"), (std::vector<std::string>{"head_101", "head_102"}));
  res.createGroup("preload", {"bg_1001"}, false);
  EXPECT_EQ(members("preload"), (std::vector<std::string>{"head_101", "head_102"})) << "refused: the group exists";
  testcase::ResTest::TestGroupCreate();
  EXPECT_EQ(members("preload"), (std::vector<std::string>{"bg_1001", "head_101", "head_102"}));
  EXPECT_EQ(members("newgroup2"), (std::vector<std::string>{"bg_1001", "head_101", "head_102"}))
      << "the preload group's members, each taken once";
  EXPECT_EQ(members("newgroup"), (std::vector<std::string>{"bg_1001", "bg_1002"}));
  // The resource store is shared, so the groups made here are removed again.
  for (const char* g : {"preload", "newgroup", "newgroup2"}) res.removeGroup(g);
  testsupport::takeErrors();
}

}  // namespace
