// The log capture: colour prefixes, line feeds, the default colour, the ring
// of 2000 lines with the values kept beside them, listeners, error lines
// in red through the log, and secrets masked.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/staticresets.hpp"
#include "app/debug/appdebugprint.hpp"
#include "core/log.hpp"
#include "tests/support/log_capture.hpp"

namespace appdebug {
namespace {

using Color = std::optional<PrintColor>;

// AppDebugPrint keeps its lines, default colour and listeners in static state, so it is reset on
// both sides of a test. The reset afterwards also matters for listeners that capture a test's
// local variables.
class Capture : public ::testing::Test {
 protected:
  void SetUp() override { AppDebugPrint::Reset(); }
  void TearDown() override { AppDebugPrint::Reset(); }
  // Positions count from 1, the oldest line, up to GetPrintAmount. Within that range GetPrintLog
  // has a value, so the optional can be dereferenced.
  static std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= AppDebugPrint::GetPrintAmount(); ++i)
      out.push_back(*AppDebugPrint::GetPrintLog(static_cast<long long>(i)));
    return out;
  }
};

TEST_F(Capture, ColourPrefixesAndLineFeeds) {
  const PrintColor green{0, 255, 0}, red{255, 0, 0};
  struct Case {
    std::string text;
    Color defaultColor;
    std::vector<std::string> lines;
    Color color;
  };
  // A colour prefix counts only at the start of the text and then wins over the default colour. It
  // is read as three two-digit parts, and a part that is missing or not hexadecimal becomes 255:
  // 00f splits into 00, f and nothing, giving 0, 15 and 255. The prefix colours each line the text
  // is split into, and a trailing line feed leaves an empty last line.
  const Case cases[] = {
      {"RGB:00ff00word", {}, {"word"}, green},
      {"RGB:zz0000word", {}, {"word"}, red},
      {"RGB:00ff00", {}, {""}, green},
      {"RGB:00f", {}, {""}, PrintColor{0, 0x0f, 0xff}},
      {"a RGB:00ff00 b", {}, {"a RGB:00ff00 b"}, {}},
      {"a RGB:00ff00 b", red, {"a RGB:00ff00 b"}, red},
      {"RGB:0000ffblue", red, {"blue"}, PrintColor{0, 0, 255}},
      {"a\nb\n", {}, {"a", "b", ""}, {}},
      {"RGB:112233x\ny", {}, {"x", "y"}, PrintColor{0x11, 0x22, 0x33}},
      {"", {}, {""}, {}},
      {"plain", red, {"plain"}, red},
  };
  for (const Case& c : cases) {
    AppDebugPrint::Reset();
    AppDebugPrint::SetDefaultPrintColor(c.defaultColor);
    int calls = 0;
    AppDebugPrint::AddListener(std::make_shared<const std::function<void()>>([&] { ++calls; }));
    AppDebugPrint::Print(c.text);
    EXPECT_EQ(lines(), c.lines) << c.text;
    for (std::size_t i = 1; i <= c.lines.size(); ++i)
      EXPECT_EQ(AppDebugPrint::GetPrintLogColor(static_cast<long long>(i)), c.color) << c.text << " line " << i;
    // Listeners are told once per Print, not once per line: the text with two line feeds makes
    // three lines but one call.
    EXPECT_EQ(calls, 1) << c.text;
  }
}

// Reads outside 1..amount return an empty optional or nil instead of failing, and a write there is
// dropped. Only position 1 exists here, so the value set at 2 cannot be read back.
TEST_F(Capture, PositionsOutOfRangeGiveNothing) {
  AppDebugPrint::Print("one");
  EXPECT_FALSE(AppDebugPrint::GetPrintLog(0));
  EXPECT_FALSE(AppDebugPrint::GetPrintLog(2));
  EXPECT_FALSE(AppDebugPrint::GetPrintLogColor(-1));
  AppDebugPrint::SetPrintInfo(2, "size", core::Value(3));
  EXPECT_TRUE(AppDebugPrint::GetPrintInfo(2, "size").isNil());
  AppDebugPrint::SetPrintInfo(1, "size", core::Value(3));
  EXPECT_EQ(AppDebugPrint::GetPrintInfo(1, "size").asNumber(), 3);
  EXPECT_TRUE(AppDebugPrint::GetPrintInfo(1, "other").isNil());
}

TEST_F(Capture, TheRingKeepsTheNewest2000AndDropsTheValuesWithTheirLines) {
  AppDebugPrint::Print("line 1");
  AppDebugPrint::SetPrintInfo(1, "size", core::Value(11));
  AppDebugPrint::Print("line 2");
  AppDebugPrint::SetPrintInfo(2, "size", core::Value(22));
  for (int i = 3; i <= 2001; ++i) AppDebugPrint::Print("line " + std::to_string(i));
  EXPECT_EQ(AppDebugPrint::GetPrintAmount(), 2000u);
  EXPECT_EQ(AppDebugPrint::GetPrintLog(1), "line 2");
  EXPECT_EQ(AppDebugPrint::GetPrintInfo(1, "size").asNumber(), 22);
  EXPECT_EQ(AppDebugPrint::GetPrintLog(2000), "line 2001");
  // The newest took the slot of the first line, without its value.
  EXPECT_EQ(AppDebugPrint::slotOf(2000), 0u);
  EXPECT_EQ(AppDebugPrint::slotOf(1), 1u);
  EXPECT_TRUE(AppDebugPrint::GetPrintInfo(2000, "size").isNil());
}

// Listeners are matched by pointer, so a new function object removes nothing. The list first,
// other, first becomes other, first, and one Print then calls each of them once.
TEST_F(Capture, RemovingAListenerTakesOnlyItsFirstEntry) {
  int a = 0, b = 0;
  auto first = std::make_shared<const std::function<void()>>([&] { ++a; });
  auto other = std::make_shared<const std::function<void()>>([&] { ++b; });
  AppDebugPrint::AddListener(first);
  AppDebugPrint::AddListener(other);
  AppDebugPrint::AddListener(first);
  AppDebugPrint::RemoveListener(first);
  AppDebugPrint::RemoveListener(std::make_shared<const std::function<void()>>([] {}));
  EXPECT_EQ(AppDebugPrint::listenerCount(), 2u);
  AppDebugPrint::Print("x");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

// A Print made while listeners are being called stores its line but notifies nobody; otherwise
// this listener would call itself without end.
TEST_F(Capture, AListenerThatPrintsKeepsItsLineWithoutAnotherRound) {
  int calls = 0;
  AppDebugPrint::AddListener(std::make_shared<const std::function<void()>>([&] {
    ++calls;
    AppDebugPrint::Print("from the listener");
  }));
  AppDebugPrint::Print("x");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"x", "from the listener"}));
}

// An error line takes the error colour only when its text brings no prefix of its own. Reset also
// disconnects the sink, so the line logged after it is not captured.
TEST_F(Capture, TheLogSinkKeepsInfoLinesPlainAndErrorLinesRed) {
  AppDebugPrint::install();
  core::printInfo("hello %d", 1);
  core::logLine(core::LogLevel::Error, "broken");
  core::logLine(core::LogLevel::Error, "RGB:0000ffblue error");
  // The error lines are deliberate, so they are taken out of the recorded errors.
  testsupport::takeErrors();
  ASSERT_EQ(lines(), (std::vector<std::string>{"hello 1", "broken", "blue error"}));
  EXPECT_EQ(AppDebugPrint::GetPrintLogColor(1), std::nullopt);
  EXPECT_EQ(AppDebugPrint::GetPrintLogColor(2), kErrorColor);
  EXPECT_EQ(AppDebugPrint::GetPrintLogColor(3), (PrintColor{0, 0, 255}));
  AppDebugPrint::Reset();
  core::printInfo("after");
  EXPECT_EQ(AppDebugPrint::GetPrintAmount(), 0u);
}

// Masking happens before a line is stored, so the readers of the capture get the masked text. A
// key needs = or : and a value after it: the word password in a sentence and an empty token= stay
// as they are. The value ends at a space, a quote or &, which keeps the rest of the line readable.
TEST_F(Capture, SecretsAreNeverKeptInTheClear) {
  struct Case {
    std::string text, kept;
  };
  const Case cases[] = {
      {"login password=hunter2 ok", "login password=*** ok"},
      {"{\"token\": \"abc.def\", \"n\": 1}", "{\"token\": \"***\", \"n\": 1}"},
      {"PWD:xyz&user=7", "PWD:***&user=7"},
      {"serviceKey=991", "serviceKey=***"},
      {"Authorization: c2VjcmV0", "Authorization: ***"},
      {"the password is never logged", "the password is never logged"},
      {"token=", "token="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(maskSecrets(c.text), c.kept) << c.text;
    AppDebugPrint::Reset();
    AppDebugPrint::Print(c.text);
    EXPECT_EQ(AppDebugPrint::GetPrintLog(1), c.kept) << c.text;
  }
}

}  // namespace
}  // namespace appdebug
