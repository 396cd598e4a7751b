// The overlay's rules: the file checksum, the server paths it may look up,
// edited texts as field values, the "search error" walk and the version
// check's answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/debug/debugrules.hpp"
#include "native/qelnetmsg.hpp"

namespace appdebug {
namespace {

// Each byte is added after the sum has moved up by 4 bits: for abc, 97 * 16 + 98 = 1650, then 1650
// * 16 + 99 = 26499.
TEST(DebugRules, Checksum) {
  EXPECT_EQ(fileChecksum(""), 0u);
  EXPECT_EQ(fileChecksum("abc"), 26499u);
  // The low 28 bits rotate; a carry into bit 28 goes at the next byte.
  const std::string ff(64, '\xff');
  // After a byte is added the sum is at most 28 full bits plus 255, which stays below 2^29.
  EXPECT_LT(fileChecksum(ff), 1u << 29);
  // The explicit length keeps the zero byte in the string. It adds nothing but still shifts the 1
  // to 16.
  EXPECT_EQ(fileChecksum(std::string("\x01\x00", 2)), 16u);
}

// Two dots are refused only as a whole path component, so a..b passes while res/.. does not.
// Absolute paths, drive letters, backslashes and the empty path are refused too.
TEST(DebugRules, ServerPathsStayInsideTheSearchPaths) {
  const std::pair<std::string, bool> cases[] = {
      {"res/config/a.lua", true}, {"src/main.lua", true}, {"a..b/c", true},  {"", false},     {"/etc/passwd", false},
      {"../secret", false},       {"res/../../x", false}, {"res/..", false}, {"C:/x", false}, {"res\\..\\x", false},
  };
  for (const auto& [path, safe] : cases) EXPECT_EQ(isSafeRelativePath(path), safe) << path;
}

TEST(DebugRules, EditedTextsAsFieldValues) {
  struct Case {
    const char* type;
    std::string text;
    core::Value value;  // nil: refused
  };
  // A number must be spelled plainly: leading zeros, a plus sign, spaces, exponents and a trailing
  // .0 are refused although they could be parsed. Fourteen digits pass and fifteen do not. A
  // string takes any text, even an empty one.
  const Case cases[] = {
      {"number", "42", core::Value(42)},
      {"number", "-7", core::Value(-7)},
      {"number", "0.5", core::Value(0.5)},
      {"number", "042", {}},
      {"number", "42.0", {}},
      {"number", "+42", {}},
      {"number", " 42", {}},
      {"number", "4e1", {}},
      {"number", "abc", {}},
      {"number", "", {}},
      {"number", "inf", {}},
      {"number", "123456789012345", {}},
      {"number", "12345678901234", core::Value(12345678901234.0)},
      {"string", "", core::Value("")},
      {"string", " any text ", core::Value(" any text ")},
  };
  for (const Case& c : cases) {
    const ModifyValue v = modifyValue(c.type, c.text);
    EXPECT_EQ(v.value, c.value) << c.type << " '" << c.text << "'";
    if (c.value.isNil())
      EXPECT_EQ(v.warning, "input " + c.text + " can't convert to number") << c.text;
    else
      EXPECT_EQ(v.warning, "") << c.text;
  }
  // An unknown type has its own warning, whatever the text is.
  EXPECT_EQ(modifyValue("bool", "1").warning, "modify data type bool unknow");
}

// The search takes the first coloured line whose top is strictly greater than the given one, so
// repeated steps move on from 40 to 490. When none is left it starts again from the first coloured
// line, and with no coloured line it gives nullopt.
TEST(DebugRules, SearchErrorGoesToTheNextColouredLineAndWraps) {
  // Lines of 10 units; coloured 5 and 50 (from 1): tops 40 and 490.
  std::vector<double> heights(100, 10);
  std::vector<bool> coloured(100, false);
  coloured[4] = coloured[49] = true;
  EXPECT_EQ(nextColouredTop(heights, coloured, 0), 40);
  EXPECT_EQ(nextColouredTop(heights, coloured, 40), 490) << "a line exactly at the top does not count";
  EXPECT_EQ(nextColouredTop(heights, coloured, 490), 40);
  EXPECT_EQ(nextColouredTop(heights, std::vector<bool>(100, false), 0), std::nullopt);
  std::vector<bool> first(100, false);
  first[0] = true;
  EXPECT_EQ(nextColouredTop(heights, first, 0), 0) << "the only coloured line is at the top: back to it";
}

// Sets the fields directly, so a test can build answers with wrong types or missing parts.
core::Ref<native::QelNetMsg> answer(std::vector<native::QelNetMsg::Field> fields) {
  auto m = native::QelNetMsg::create();
  m->fields() = std::move(fields);
  return m;
}

TEST(DebugRules, VersionAnswers) {
  using F = native::QelNetMsg::Field;
  // The layout is an error text, a count, then a path and a checksum for each entry. A count of 2
  // therefore needs four more fields, and a checksum may come as a double or a 64-bit integer.
  VersionAnswer ok = decodeVersionAnswer(
      *answer({F(std::string()), F(2.0), F(std::string("a")), F(26499.0), F(std::string("b")), F(std::int64_t{7})}));
  ASSERT_EQ(ok.malformed, "");
  ASSERT_EQ(ok.entries.size(), 2u);
  EXPECT_EQ(ok.entries[1].path, "b");
  EXPECT_EQ(ok.entries[1].checksum, 7);
  EXPECT_EQ(decodeVersionAnswer(*answer({F(std::string("busy"))})).error, "busy");
  EXPECT_EQ(decodeVersionAnswer(*answer({F(std::string()), F(0.0)})).entries.size(), 0u);
  // These break the layout in turn: no error text, no count, a count larger than the pairs that
  // follow, a negative or fractional count, and a path or checksum of the wrong type.
  const std::vector<std::vector<F>> bad = {
      {},
      {F(1.0)},
      {F(std::string())},
      {F(std::string()), F(2.0), F(std::string("a")), F(1.0)},
      {F(std::string()), F(-1.0)},
      {F(std::string()), F(0.5)},
      {F(std::string()), F(1.0), F(3.0), F(1.0)},
      {F(std::string()), F(1.0), F(std::string("a")), F(std::string("x"))},
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    const VersionAnswer a = decodeVersionAnswer(*answer(bad[i]));
    EXPECT_NE(a.malformed, "") << "case " << i;
    // The answer that promises two entries has one good pair, and even that must not be handed
    // out.
    EXPECT_TRUE(a.entries.empty()) << "case " << i;
  }
}

}  // namespace
}  // namespace appdebug
