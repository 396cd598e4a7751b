// Looking for an alliance and the guestbook: browse and search filters, the
// join rule and checks, founding replies, the default flag, time lines,
// day words and the markup of a player's note.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/models/alliance/listrules.hpp"

namespace {

using namespace alliance;

// Filter 0 keeps alliances of the player's own country and filter 1 keeps those of other
// countries, so the two lists never share an entry.
TEST(AllianceList, BrowseKeepsOneSideOfTheCountryLine) {
  struct Case {
    double guild, own, filter;
    bool kept;
  };
  for (const Case& c : {Case{1, 1, 0, true}, Case{2, 1, 0, false}, Case{1, 1, 1, false}, Case{2, 1, 1, true}})
    EXPECT_EQ(browseKeeps(c.guild, c.own, c.filter), c.kept) << c.guild << " " << c.filter;
}

TEST(AllianceList, SearchIsAPlainCaseBlindSubstring) {
  struct Case {
    const char* name;
    const char* tiny;
    const char* key;
    bool kept;
  };
  const Case cases[] = {
      {"Iron Wolves", "IWF", "wolv", true},  // lower case finds upper case
      {"Iron Wolves", "IWF", "iwf", true},   // the tiny name is searched too
      {"Iron Wolves", "IWF", " ", true},     // blanks are searched as blanks
      {"IronWolves", "IWF", " ", false},
      {"Iron Wolves", "IWF", "i.on", false},  // no pattern characters
      {"a.b", "XYZ", ".", true},
      {"Red[s]", "RSL", "[S]", true},
      {"铁狼联盟", "TL", "狼", true},  // other characters match as bytes
      {"Stone", "STO", "stones", false},
  };
  for (const Case& c : cases) EXPECT_EQ(searchKeeps(c.name, c.tiny, c.key), c.kept) << c.name << " / " << c.key;
  // Changes only the ASCII letters a to z. The bytes of other characters stay as they are, which
  // lets the search compare them byte by byte.
  EXPECT_EQ(upperAscii("aZ狼ß"), "AZ狼ß");
}

// Style 0 joins directly and style 1 applies; a minimum level of 0 chooses the text without a
// level. The other styles tried, 2 and 3, refuse whatever the level is.
TEST(AllianceInfo, JoinRuleTexts) {
  struct Case {
    double style, minLv;
    const char* text;
  };
  for (const Case& c : {Case{0, 0, kJoinAnyone}, Case{1, 0, kApplyAnyone}, Case{0, 20, kJoinFromLevel},
                        Case{1, 20, kApplyFromLevel}, Case{2, 0, kNoApply}, Case{3, 20, kNoApply}})
    EXPECT_EQ(joinRuleText(c.style, c.minLv), c.text) << c.style << " " << c.minLv;
}

// Some cases break several rules at once, and the toast shows which is asked first: membership
// before everything, closed before the level, full before the country.
TEST(AllianceInfo, JoinChecksInTheirOrder) {
  const JoinFacts ok{.playerLevel = 30,
                     .playerCountry = 1,
                     .joinStyle = 0,
                     .joinMinLv = 10,
                     .memberAmt = 5,
                     .maxMember = 30,
                     .countryId = 1};
  struct Case {
    const char* what;
    JoinFacts f;
    const char* toast;
  };
  // Changes a copy of ok, so each case differs from the passing facts only by what it names.
  auto with = [&](auto change) {
    JoinFacts f = ok;
    change(f);
    return f;
  };
  const Case cases[] = {
      {"open", ok, ""},
      {"member first of all", with([](JoinFacts& f) { f.inAlliance = true, f.joinStyle = 2, f.countryId = 2; }),
       kHaveAlliance},
      {"closed before the level", with([](JoinFacts& f) { f.joinStyle = 2, f.joinMinLv = 99; }), kNoApply},
      {"level below the limit", with([](JoinFacts& f) { f.joinMinLv = 31; }), kLevelLow},
      {"level at the limit", with([](JoinFacts& f) { f.joinMinLv = 30; }), ""},
      {"full at the maximum", with([](JoinFacts& f) { f.memberAmt = 30, f.countryId = 2; }), kFull},
      {"other country", with([](JoinFacts& f) { f.countryId = 2; }), kOtherCountry},
      {"approval passes the checks", with([](JoinFacts& f) { f.joinStyle = 1; }), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(joinCheck(c.f), c.toast) << c.what;
}

// The result has four texts whatever the server sends: missing ones are filled with empty texts
// and a fifth is dropped.
TEST(AllianceCreate, ReplyTextsAndBannedWords) {
  EXPECT_EQ(createReplyTexts({}), (std::array<std::string, 4>{"", "", "", ""}));
  EXPECT_EQ(createReplyTexts({"a", "b"}), (std::array<std::string, 4>{"a", "b", "", ""}));
  EXPECT_EQ(createReplyTexts({"a", "b", "c", "d", "e"}), (std::array<std::string, 4>{"a", "b", "c", "d"}));
  // No word and an empty word are different answers: nullopt means the error doesn't contain the
  // keyWords marker, and an empty text means that nothing follows it.
  struct Case {
    const char* error;
    std::optional<std::string> word;
  };
  const Case cases[] = {
      {"名字已存在", std::nullopt}, {"keyWords:坏蛋", "坏蛋"},
      {"keyWords：坏蛋", "坏蛋"},  // a wide separator is cut whole
      {"xxkeyWords|bad", "bad"},    {"keyWords", ""},
      {"keyWords\xE4", ""},  // a cut-off character runs out of bytes, not past them
  };
  for (const Case& c : cases) EXPECT_EQ(bannedWord(c.error), c.word) << c.error;
  // Cuts blanks, tabs and line ends at both ends only; the blank between the words stays.
  EXPECT_EQ(trimBlank("  Iron Wolves \t\n"), "Iron Wolves");
  EXPECT_EQ(trimBlank("   "), "");
}

// Each part is drawn from its own number up to its count: the first from 1, the second from 2, the
// third from 3. If fewer images exist, the range starts at 1, so 2 emblems give 1 to 2.
TEST(AllianceCreate, DefaultFlagStaysWithinWhatExists) {
  struct Case {
    std::array<int, 3> counts;
    std::array<std::pair<int, int>, 3> ranges;  // {0, 0}: nothing drawn
  };
  const Case cases[] = {
      {{6, 7, 8}, {{{1, 6}, {2, 7}, {3, 8}}}},
      {{6, 7, 2}, {{{1, 6}, {2, 7}, {1, 2}}}},  // fewer than three emblems
      {{1, 1, 1}, {{{1, 1}, {1, 1}, {1, 1}}}},
      {{0, 7, 0}, {{{0, 0}, {2, 7}, {0, 0}}}},  // no images
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> asked;
    // Stands in for the random draw: it notes the range asked for and returns the upper end, so
    // the result is predictable.
    const std::array<int, 3> got = defaultFlag(c.counts, [&](int lo, int hi) {
      asked.emplace_back(lo, hi);
      return hi;
    });
    std::vector<std::pair<int, int>> want;
    for (int i = 0; i < 3; ++i) {
      // A count of 0 must give 0 without any draw, since a range with nothing in it can't be drawn
      // from.
      if (c.ranges[i].second) want.push_back(c.ranges[i]);
      EXPECT_EQ(got[i], c.ranges[i].second) << i;
    }
    EXPECT_EQ(asked, want);
  }
}

TEST(Guestbook, TimeLinesAfterMoreThanFiveMinutes) {
  EXPECT_EQ(timeLines({}), std::vector<bool>{});
  // Exactly 300 seconds apart gets no line, while 301 does. The first message has one in any case.
  EXPECT_EQ(timeLines({100, 400}), (std::vector<bool>{true, false}));
  EXPECT_EQ(timeLines({100, 401}), (std::vector<bool>{true, true}));
  // The gap is measured from the message before, not from the last line: 500 is 400 seconds after
  // the line at 100 but only 200 after its neighbour, so it gets none.
  EXPECT_EQ(timeLines({100, 300, 500, 900}), (std::vector<bool>{true, false, false, true}));
}

TEST(Guestbook, DayWordsOnTheServerCalendar) {
  // A calendar of whole days from 0 (day 1 of month 1 in 2026) at 3600 s
  // per hour, so that the tests read like a wall clock.
  auto dayOf = [](double t) {
    // Counts whole days from 0 and puts 28 in a month, so time 82800 is day 0 and reads
    // 2026-01-01.
    const int d = static_cast<int>(t / 86400);
    return Day{2026, 1 + d / 28, 1 + d % 28};
  };
  const double day3 = 2 * 86400.0;
  const double now = day3 + 3600;  // 01:00 on day 3
  struct Case {
    double time;
    std::string word;
  };
  // The word follows the calendar day, not the hours passed. At 01:00, a note from 23:59 is only
  // about an hour old and already yesterday's, while 23:00 two days before is 26 hours old and
  // gets its date.
  const Case cases[] = {
      {day3 + 60, kToday},
      {day3 - 22 * 3600.0, kYesterday},     // 02:00 the day before
      {day3 - 1, kYesterday},               // 23:59 the day before
      {day3 - 86400 - 3600, "2026-01-01"},  // 23:00 two calendar days before
      {day3 - 2 * 86400.0, "2026-01-01"},
  };
  for (const Case& c : cases) EXPECT_EQ(dayWord(now, c.time, dayOf), c.word) << c.time;
  EXPECT_EQ(clockText(1, 5), "01:05");
  EXPECT_EQ(clockText(23, 59), "23:59");
}

// Signs with a meaning in markup are escaped, so a typed tag is shown as text; the single quote is
// left alone. Only a plain number in brackets becomes a face, with 1 and 41 accepted and 0, 42 and
// the zero-led 01 kept as typed.
TEST(Guestbook, NoteMarkupKeepsTypedTagsAsText) {
  struct Case {
    const char* note;
    const char* markup;
  };
  const Case cases[] = {
      {"hi", "hi"},
      {"<font color='#ff0000'>x</font>", "&lt;font color='#ff0000'&gt;x&lt;/font&gt;"},
      {"a&b", "a&amp;b"},
      {"[1]", "<font color=\"#FFFFFF\"><image src=\"res/icon/face/1.png\"></image></font>"},
      {"x[41]y", "x<font color=\"#FFFFFF\"><image src=\"res/icon/face/41.png\"></image></font>y"},
      {"[42][0][01][a][", "[42][0][01][a]["},
      {"[\"><image src=x>]", "[&quot;&gt;&lt;image src=x&gt;]"},
  };
  for (const Case& c : cases) EXPECT_EQ(noteMarkup(c.note), c.markup) << c.note;
}

}  // namespace
