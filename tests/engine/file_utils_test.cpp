/*
 * Checks that a value table survives being encoded to text and decoded again, that malformed text
 * is reported through the error string, and that file lookup follows the order of the search
 * paths.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/file_utils.hpp"
#include "tests/support/log_capture.hpp"

using core::Table;
using core::Value;

TEST(ValueMap, KindsReadBackAsWritten) {
  auto map = Table::make();
  // "true" and "42" are texts that look like other kinds; they must come back as texts, so the
  // kind has to be written along with the value.
  map->set("text", "true");
  // A quarter is exact in binary, so the equality check below fails if the encoder drops digits.
  map->set("number", 1766736000.25);
  map->set("digits", "42");
  map->set("flag", false);
  map->set("zh", "背景音乐");
  map->set("escaped", "<a & \"b\">");
  map->set("nested", Value(Table::map({{"x", 3}})));
  std::string error;
  auto back = engine::decodeValueMap(engine::encodeValueMap(*map), error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(core::deepEqual(Value(map), Value(back)));
  EXPECT_TRUE(back->get("digits").isText());
  EXPECT_TRUE(back->get("number").isNumber());
}

TEST(ValueMap, BadTextGivesAnError) {
  const char* cases[] = {
      "",
      "garbage",
      "<?xml version=\"1.0\"?><plist><dict><key>a</key><string>x</str",
      "<other><dict/></other>",
      "<plist><dict><key>a</key><real>12abc</real></dict></plist>",
      "<plist><dict><key>a</key></dict></plist>",
      "<plist><dict><string>x</string></dict></plist>",
      "<plist><dict><key>a</key><date>x</date></dict></plist>",
  };
  for (const char* text : cases) {
    std::string error;
    EXPECT_FALSE(engine::decodeValueMap(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(FileUtils, SearchPathsAndAtomicWrites) {
  auto& fu = engine::FileUtils::instance();
  auto saved = fu.searchPaths();
  std::string a = testsupport::tempDir(), b = testsupport::tempDir();
  fu.setSearchPaths({a, b});
  // The first folder has no f.txt yet, so the lookup falls through to the second. Once the first
  // gets one it wins, so the earlier result must not stick.
  ASSERT_TRUE(fu.writeStringToFile("from b", b + "f.txt"));
  EXPECT_EQ(fu.getStringFromFile("f.txt").value_or(""), "from b");
  ASSERT_TRUE(fu.writeStringToFile("from a", a + "f.txt"));
  EXPECT_EQ(fu.fullPathForFilename("f.txt"), a + "f.txt");
  EXPECT_EQ(fu.fullPathForFilename("missing.txt"), "");
  EXPECT_FALSE(fu.getStringFromFile("missing.txt"));
  // Missing parent folders are not created; the write just returns false.
  EXPECT_FALSE(fu.writeStringToFile("x", a + "no/such/dir/f.txt"));
  fu.setSearchPaths(saved);
}
