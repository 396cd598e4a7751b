/*
 * Checks that the document reader stamps values with their source line and reports a syntax error
 * with file name, line and message.
 */
#include <gtest/gtest.h>

#include "core/script/script.hpp"

using core::DataNode;

TEST(TableFile, ReaderKeepsLinesLikeTheJsonReader) {
  const char* text =
      "return {\n  rows = 7,\n  hexsize = { x = 55,\n    y = 41 },\n  obstacles = {\n    { cost = -1 },\n  },\n}\n";
  core::Decoded<core::Document> d = script::readDocumentLines(text, true, "config/combatmap/1001");
  ASSERT_TRUE(d.ok()) << d.errorText();
  const DataNode root(*d);
  EXPECT_EQ(root.line(), 1);
  EXPECT_EQ(root["rows"].line(), 2);
  EXPECT_EQ(root["hexsize"]["y"].line(), 4);
  EXPECT_EQ(root["obstacles"].at(0)["cost"].line(), 6);
  // at(0) counts from zero, but the path text counts from one like the script's own list keys.
  EXPECT_EQ(root["obstacles"].at(0)["cost"].path().text(), "obstacles[1].cost");
  core::Decoded<core::Document> bad = script::readDocumentLines("return {\n a = 1\n b = 2 }", true, "m");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().file, "m");
  EXPECT_EQ(bad.error().line, 3);
  EXPECT_EQ(bad.errorText().rfind("m:3: ", 0), 0u) << bad.errorText();
}
