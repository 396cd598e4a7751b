/*
 * Checks how battle log lines are written, formatted, dumped, viewed, reset and compared.
 * Formatting is held against the C library by running the same arguments through two helpers that
 * share a prefix, so a mismatch can only come from the conversion. Most tests build their own log
 * and read it back through lines() or text(), while console echoes are read from the captured log
 * output. A log's buffer passes to the next log once it has ended, which is why some tests end
 * their first log in an inner scope.
 */
#include "app/models/combat/battlelog.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <set>

#include "core/format.hpp"
#include "core/table.hpp"
#include "tests/support/log_capture.hpp"

namespace combat {
namespace {

using core::Table;
using core::Value;

TEST(BattleLogWrite, LinesCarryTheSiteAndPrintfExactText) {
  BattleLog log;
  log.write(LogSite::RandomNum, "frame %.1f start", 3.0);
  // %.2f of the exact tie 0.125 rounds to even, as printf does.
  log.write(LogSite::RandomNum, "%d|%.2f|%f|%x|%s", static_cast<int>(-3.9), 0.125, 1.5, 255u, "t");
  // A new site text applies to later lines only; the two lines already written keep the default
  // prefix.
  log.setSiteText(LogSite::RandomNum, "battle/random.lua:44");
  log.write(LogSite::RandomNum, "x");
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"[combat/random:RandomNum]frame 3.0 start",
                                      "[combat/random:RandomNum]-3|0.12|1.500000|ff|t", "[battle/random.lua:44]x"}));
}

// The format attribute lets the compiler check the arguments at each call, which a variadic
// function would otherwise go without.
std::string viaAppend(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string viaAppend(const char* fmt, ...) {
  // The text already in the string must survive, since appendFormat adds to it and does not
  // replace it.
  std::string out = "pre:";
  va_list args;
  va_start(args, fmt);
  appendFormat(out, fmt, args);
  va_end(args);
  return out;
}

std::string viaPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string viaPrintf(const char* fmt, ...) {
  // vsnprintf cuts longer text at 511 characters. The widest random case fits: five conversions of
  // a number near 1e30 take about 180.
  char buf[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return std::string("pre:") + buf;
}

// The line writer's own conversions, and the formats it hands to printf,
// must both read as printf writes them.
TEST(BattleLogWrite, FormatsAsPrintfDoes) {
  // Chosen for rounding and range: -0.0 keeps its sign, 2.25 at one decimal and -2.5 at none are
  // exact ties, and 1e20 does not fit a 64-bit integer.
  const double numbers[] = {3.0, -0.0, 0.0, 0.05, -2.5, 2.25, 1e15, 1e20, -123456789.0, 0.125, 1.0 / 3.0};
  for (double n : numbers) {
    EXPECT_EQ(viaAppend("frame %.1f start", n), viaPrintf("frame %.1f start", n)) << n;
    EXPECT_EQ(viaAppend("%f|%.2f|%.0f", n, n, n), viaPrintf("%f|%.2f|%.0f", n, n, n)) << n;
    EXPECT_EQ(viaAppend("%.14g %5.1f", n, n), viaPrintf("%.14g %5.1f", n, n)) << n;
  }
  // The lowest int is written as a subtraction because 2147483648 is no int literal, so negating
  // it would not give an int.
  const int ints[] = {0, 7, -3, 2147483647, -2147483647 - 1};
  for (int i : ints) {
    const unsigned u = static_cast<unsigned>(i);
    EXPECT_EQ(viaAppend("%d %u %x %%", i, u, u), viaPrintf("%d %u %x %%", i, u, u)) << i;
    EXPECT_EQ(viaAppend("%5d|%-3x|%ld", i, u, static_cast<long>(i)),
              viaPrintf("%5d|%-3x|%ld", i, u, static_cast<long>(i)));
  }
  EXPECT_EQ(viaAppend("%s and %.2s", "text", "text"), viaPrintf("%s and %.2s", "text", "text"));
  EXPECT_EQ(viaAppend("no conversion"), "pre:no conversion");
}

// Numbers that are not whole: random bit patterns (small enough for the
// helper's 512 bytes of printf text), exact halves at every precision, and
// thousandths, against printf's digits.
TEST(BattleLogWrite, FractionsFormatAsPrintfDoes) {
  // The fixed seed gives the same numbers on every run, so a failure can be repeated.
  std::mt19937_64 rng(11);
  for (int i = 0; i < 5000; ++i) {
    const std::uint64_t bits = rng();
    double n;
    std::memcpy(&n, &bits, sizeof n);
    // Infinities, NaNs and huge values are replaced by the same bits read as a signed integer over
    // 1e9, which stays within about 9.2e9 and still has a fraction.
    if (!std::isfinite(n) || std::fabs(n) > 1e30) n = static_cast<double>(static_cast<std::int64_t>(bits)) / 1e9;
    // Steps of 0.125 between -12500 and 12500 are exact in binary, so they hit true ties: .5 at no
    // decimals, .25 at one and .125 at two. Most thousandths have no exact binary form, so their
    // rounding hangs on the stored value.
    const double halves = static_cast<double>(static_cast<std::int64_t>(rng() % 200001) - 100000) / 8;
    const double thousandths = static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) / 1000;
    for (double v : {n, halves, thousandths}) {
      ASSERT_EQ(viaAppend("%f|%.1f|%.2f|%.0f|%.3f", v, v, v, v, v), viaPrintf("%f|%.1f|%.2f|%.0f|%.3f", v, v, v, v, v))
          << v;
      // The longest %.14g text, with sign, point and a three-digit exponent, takes 21 characters,
      // so 32 bytes are enough.
      char want[32];
      std::snprintf(want, sizeof want, "%.14g", v);
      ASSERT_EQ(core::formatNumber(v), want);
    }
  }
  // 5e-324 is the smallest positive double, and -1e-300 prints as zero with its minus sign kept.
  const double odd[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN(), 5e-324, -1e-300};
  for (double v : odd) {
    EXPECT_EQ(viaAppend("%f %.2f", v, v), viaPrintf("%f %.2f", v, v));
    char want[32];
    std::snprintf(want, sizeof want, "%.14g", v);
    EXPECT_EQ(core::formatNumber(v), want);
  }
}

// Two sites with one text could not be told apart in a log, so insert must succeed for every value
// below Count. The second half shows that a changed text belongs to one log: setting it on a
// leaves b with the default.
TEST(BattleLogSites, EverySiteHasItsOwnText) {
  std::set<std::string_view> seen;
  for (int i = 0; i < static_cast<int>(LogSite::Count); ++i) {
    const std::string_view text = defaultSiteText(static_cast<LogSite>(i));
    EXPECT_FALSE(text.empty()) << i;
    EXPECT_TRUE(seen.insert(text).second) << text;
  }
  BattleLog a, b;
  a.setSiteText(LogSite::CombatDump, "server:1");
  EXPECT_EQ(b.siteText(LogSite::CombatDump), defaultSiteText(LogSite::CombatDump));
}

TEST(BattleLogWrite, GatheringOffWritesNothingAnywhere) {
  BattleLog log(false);
  log.write(LogSite::RandomNum, "a");
  // The dump goes through the same switch as plain lines, and neither may reach the console.
  log.CombatDump(Table::list({1}), "t", 3, "o");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(testsupport::loggedLines().empty());
}

TEST(BattleLogWrite, EditorEchoesToConsole) {
  BattleLog log;
  log.setEditorEcho(true);
  log.write(LogSite::RandomNum, "n %s", "1");
  EXPECT_TRUE(testsupport::loggedInfo("fight log:[combat/random:RandomNum]n 1"));
  // The line's own newline is dropped in the echo, so the console gets the bare text.
  log.writeLine("[w]whole\n");
  EXPECT_TRUE(testsupport::loggedInfo("fight log:[w]whole"));
}

// A line handed whole reads as the same line written by parts, with or
// without its end, and the text keeps one end a line.
TEST(BattleLogWrite, WholeLinesReadAsWrittenOnes) {
  BattleLog whole, parts;
  whole.writeLine("[combat/random:RandomNum]a 1\n");
  whole.writeLine("[combat/random:RandomNum]b");
  // A lone newline and an empty string each add one empty line, which is why the text ends in
  // three newlines: one closes b and two are the empty lines.
  whole.writeLine("\n");
  whole.writeLine("");
  parts.writeText(LogSite::RandomNum, "a 1");
  parts.writeText(LogSite::RandomNum, "b");
  EXPECT_EQ(whole.lines(),
            (std::vector<std::string>{"[combat/random:RandomNum]a 1", "[combat/random:RandomNum]b", "", ""}));
  EXPECT_EQ(whole.text(), "[combat/random:RandomNum]a 1\n[combat/random:RandomNum]b\n\n\n");
  EXPECT_EQ(whole.text().substr(0, parts.text().size()), parts.text());
  BattleLog off(false);
  off.writeLine("[x]y\n");
  EXPECT_EQ(off.lineCount(), 0u);
}

TEST(BattleLogReset, ResetLogPrintsAndEmpties) {
  BattleLog log;
  log.write(LogSite::RandomNum, "one");
  log.ResetLog();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(testsupport::infoLines(), std::vector<std::string>{" reset log [combat/random:RandomNum]one"});

  // A log that gathers nothing also prints nothing on reset, so the count stays at the one line
  // printed above.
  BattleLog off(false);
  off.ResetLog();
  EXPECT_EQ(testsupport::infoLines().size(), 1u);
}

TEST(BattleLogReset, ResetLogFuncDropsOrStops) {
  BattleLog log;
  log.write(LogSite::RandomNum, "dropped");
  // True drops the lines and goes on gathering; false drops them and stops, so "lost" is never
  // kept. Neither is checked for console output here.
  log.ResetLogFunc(true);
  EXPECT_TRUE(log.lines().empty());
  log.write(LogSite::RandomNum, "kept");
  EXPECT_EQ(log.lines().size(), 1u);
  log.ResetLogFunc(false);
  log.write(LogSite::RandomNum, "lost");
  EXPECT_TRUE(log.lines().empty());
}

// Lines of a dropped round are written over by the next round's: none of
// the old text may show through, whatever the lengths.
TEST(BattleLogReset, LinesOfTheNextRoundAreTheirOwn) {
  BattleLog log;
  log.write(LogSite::RandomNum, "a long line of the first round %d", 1);
  log.write(LogSite::RandomNum, "x");
  log.ResetLog();
  log.write(LogSite::FieldFrameStart, "y");
  log.writeText(LogSite::RandomNum, "a line longer than every line of the round before it");
  log.write(LogSite::RandomNum, "%s", "z");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"[combat/field/combatfield:Update:frame]y",
                                                   "[combat/random:RandomNum]a line longer than every line of the "
                                                   "round before it",
                                                   "[combat/random:RandomNum]z"}));
  // The reset above printed the first round, so the captured output is emptied before the test
  // ends.
  testsupport::clearLog();
}

// The one-buffer view and the string list tell the same lines, also when
// the list was asked for before later lines or before a reset.
TEST(BattleLogView, TextLinesAndListAgree) {
  BattleLog log;
  log.write(LogSite::RandomNum, "a %d", 1);
  // Asking for the list here, with one line written, would expose a list that is built once and
  // not brought up to date.
  EXPECT_EQ(log.lines().size(), 1u);
  log.writeText(LogSite::FieldFrameStart, "");
  log.writeText(LogSite::RandomNum, "two\nparts");  // a dump: one line of two texts
  log.write(LogSite::RandomNum, "b");
  const std::vector<std::string> want{"[combat/random:RandomNum]a 1", "[combat/field/combatfield:Update:frame]",
                                      "[combat/random:RandomNum]two\nparts", "[combat/random:RandomNum]b"};
  EXPECT_EQ(log.lines(), want);
  // Four lines, though the text holds five newlines: the one inside "two\nparts" belongs to its
  // line and does not split it.
  ASSERT_EQ(log.lineCount(), want.size());
  std::string text;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(log.line(i), want[i]) << i;
    text += want[i] + "\n";
  }
  EXPECT_EQ(log.text(), text);

  log.ResetLogFunc(true);
  EXPECT_EQ(log.lineCount(), 0u);
  EXPECT_EQ(log.text(), "");
  log.write(LogSite::RandomNum, "c");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"[combat/random:RandomNum]c"});
  EXPECT_EQ(log.text(), "[combat/random:RandomNum]c\n");
}

// A log made after another ended starts empty, though it takes over the
// ended log's buffer.
TEST(BattleLogView, NextLogStartsEmpty) {
  {
    BattleLog first;
    for (int i = 0; i < 100; ++i) first.write(LogSite::RandomNum, "old %d", i);
  }
  BattleLog next;
  EXPECT_EQ(next.lineCount(), 0u);
  next.write(LogSite::RandomNum, "new");
  EXPECT_EQ(next.text(), "[combat/random:RandomNum]new\n");
  const BattleLog copy = next;
  EXPECT_EQ(copy.lines(), next.lines());
}

// The next log writes into the very buffer the ended one grew, so a run of
// battles on one thread stops growing its buffer after the first.
TEST(BattleLogView, NextLogTakesTheEndedBuffer) {
  // Only the address is kept. It is compared after the first log has ended and never read through.
  const char* grown = nullptr;
  {
    BattleLog first;
    for (int i = 0; i < 2000; ++i) first.write(LogSite::RandomNum, "line %d of an ended battle", i);
    grown = first.text().data();
  }
  BattleLog next;
  next.write(LogSite::RandomNum, "new");
  EXPECT_EQ(next.text().data(), grown);
  EXPECT_EQ(next.text(), "[combat/random:RandomNum]new\n");
}

TEST(BattleLogDump, HeroAttributesExample) {
  BattleLog log;
  // A nil depth falls back to the default. The whole dump is stored as one line, with its newlines
  // inside, so the list has a single entry.
  log.CombatDump(Table::map({{1, 100}, {2, 50}}), "atkteam hero attr", Value(), "team.lua:12 Init");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"[combat/battlelog:CombatDump]dump from: team.lua:12 Init\n"
                                                  "- \"atkteam hero attr\" = {\n"
                                                  "-     1 = 100\n"
                                                  "-     2 = 50\n"
                                                  "- }"});
}

TEST(BattleLogDump, NeedsDebugLevelTwo) {
  BattleLog log;
  // Neither level 1 nor no level at all is enough, while the test above dumps with the level a new
  // log starts with.
  log.setDebugLevel(1);
  log.CombatDump(Table::list({1}), "t", 3, "o");
  log.setDebugLevel(std::nullopt);
  log.CombatDump(Table::list({1}), "t", 3, "o");
  EXPECT_TRUE(log.lines().empty());
}

TEST(BattleLogDump, KeysSortedFilledAndValuesWritten) {
  // Number keys come first in numeric order, so 2 stands before 10, then text keys by name. Keys
  // are padded to the widest, "speed" with its quotes at 7 characters. The value x%d must come out
  // as it is and not be taken for a format.
  auto rec = Table::map({{"speed", 1.5}, {10, true}, {2, "x%d"}, {"a", false}});
  EXPECT_EQ(dumpLines(rec, Value(), 3),
            (std::vector<std::string>{"- <var> = {", "-     2       = \"x%d\"", "-     10      = true",
                                      "-     \"a\"     = false", "-     \"speed\" = 1.5", "- }"}));
}

TEST(BattleLogDump, SharedRecordIsWrittenOnceThenRef) {
  // The second use of the same table under "bb" becomes *REF*. The number 5 given as the name is
  // written without quotes.
  auto shared = Table::list({7});
  auto rec = Table::map({{"a", shared}, {"bb", shared}});
  EXPECT_EQ(dumpLines(rec, 5, 3), (std::vector<std::string>{"- 5 = {", "-     \"a\" = {", "-         1 = 7", "-     }",
                                                            "-     \"bb\" = *REF*", "- }"}));
}

TEST(BattleLogDump, DepthLimitsNesting) {
  // Levels 1..6, each holding the next under key 1.
  Value inner = Table::list({0});
  // Five wraps around the first table make six levels. At depth 5 that gives five opening lines,
  // the marker at index 5 in place of the sixth table, and five closing lines: 11 in all.
  for (int i = 0; i < 5; ++i) inner = Table::list({inner});
  const auto lines = dumpLines(inner, "t", 5);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[5], "-" + std::string(1 + 4 * 5, ' ') + "1 = *MAX NESTING*");
  // A depth that is no number is treated like a missing one, and the default is deep enough to
  // show both levels.
  EXPECT_EQ(dumpLines(Table::list({Table::list({1})}), "t", "deep"),
            (std::vector<std::string>{"- \"t\" = {", "-     1 = {", "-         1 = 1", "-     }", "- }"}));
  EXPECT_EQ(dumpLines(Table::list({Table::list({1})}), "t", 1),
            (std::vector<std::string>{"- \"t\" = {", "-     1 = *MAX NESTING*", "- }"}));
}

TEST(BattleLogCompare, LocationsCountOrNot) {
  const std::vector<std::string> ours = {"[a.lua:1]x", "[a.lua:2]y"};
  const std::vector<std::string> theirs = {"[srv:9]x", "[srv:10]y"};
  EXPECT_EQ(firstDifference(ours, theirs, LocationMode::Compare), 0u);
  EXPECT_EQ(firstDifference(ours, theirs, LocationMode::Ignore), std::nullopt);
  EXPECT_EQ(firstDifference(ours, {"[srv:9]x", "[srv:10]z"}, LocationMode::Ignore), 1u);
  // When one log is shorter, the first line it lacks counts as the difference, here index 1.
  EXPECT_EQ(firstDifference(ours, {"[srv:9]x"}, LocationMode::Ignore), 1u);
  EXPECT_EQ(withoutLocation("no prefix"), "no prefix");
}

}  // namespace
}  // namespace combat
