// Every condition and timing that the shipped trigger records use needs its
// handler in the battle: a condition test in TriggerHandle, a timing that
// some battle code raises. Until then it stands in the waiting list, naming
// the issue that brings it. An entry whose handler has landed fails, so the
// list only shrinks. The scanner itself is tried on the small sources of
// tests/fixtures/battledata/triggerscan.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "tests/support/trigger_records.hpp"

namespace {

struct Waiting {
  const char* what;  // "condition N" or "timing N"
  const char* issue;
};
// Nothing waits today.
const std::vector<Waiting> kWaiting = {};

const std::map<int, const char*> kTimingNames = {
    {1, "UPDATE"},
    {2, "IMMEDIATE"},
    {3, "COMBAT_START"},
    {4, "COMBAT_END"},
    {5, "BEFORE_HIT"},
    {6, "AFTER_HIT"},
    {7, "AFTER_ACCURACY"},
    {8, "AFTER_DAMAGE"},
    {9, "AFTER_CRITICAL"},
    {10, "BEFORE_HIT_DEF"},
    {11, "AFTER_HIT_DEF"},
    {12, "AFTER_ACCURACY_DEF"},
    {13, "AFTER_DAMAGE_DEF"},
    {14, "AFTER_CRITICAL_DEF"},
    {15, "DEAD"},
    {16, "STREAK"},
    {17, "BEFORE_SKILL_USE"},
    {18, "DODGE"},
    {19, "BEFORE_ACCURACY"},
    {20, "BEFORE_ACCURACY_DEF"},
    {21, "UNIT_DYING"},
    {22, "DYING"},
    {23, "PURSUIT"},
    {24, "COMBAT_ACTION"},
};

// Condition kinds by the name of their test (called with the trigger and
// the timing).
const std::map<int, const char*> kConditionHandlers = {
    {0, "Default"},   {1, "OwnerBuff"}, {2, "OwnerSkill"},        {3, "EnemySkill"},
    {4, "EnemyBuff"}, {5, "HeroFunc"},  {6, "EnemyHeroHasMagic"}, {7, "TeamHasSoldier"},
};

struct Source {
  std::string path;
  std::string text;
};

// The .cpp and .hpp files under dir, by path: the walk's own order is the
// file system's.
std::vector<Source> sourcesUnder(const std::string& dir) {
  std::vector<Source> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".hpp"))
      out.push_back({entry.path().string(), testsupport::readWholeFile(entry.path().string()).value_or("")});
  }
  std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
  return out;
}

// The text with comments and the insides of text and character literals
// blanked (lines kept): a timing named there is no raise.
std::string codeOnly(const std::string& text) {
  std::string s = text;
  const auto blank = [&s](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < std::min(to, s.size()); ++k)
      if (s[k] != '\n') s[k] = ' ';
  };
  const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, 2, "//") == 0) {
      const std::size_t end = std::min(s.find('\n', i), s.size());
      blank(i, end);
      i = end;
    } else if (s.compare(i, 2, "/*") == 0) {
      const std::size_t close = s.find("*/", i + 2);
      const std::size_t end = close == std::string::npos ? s.size() : close + 2;
      blank(i, end);
      i = end;
    } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"' && (i == 0 || !word(s[i - 1]))) {
      const std::size_t open = s.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::size_t close = s.find(")" + s.substr(i + 2, open - i - 2) + "\"", open);
      const std::size_t end = close == std::string::npos ? s.size() : close;
      blank(open + 1, end);
      i = end + 1;
    } else if (s[i] == '"' || (s[i] == '\'' && (i == 0 || !std::isdigit(static_cast<unsigned char>(s[i - 1]))))) {
      const char quote = s[i++];
      const std::size_t from = i;
      while (i < s.size() && s[i] != quote && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
      blank(from, i);
      ++i;
    } else {
      ++i;
    }
  }
  return s;
}

const std::string kQualified = R"((?:\w+\s*::\s*)*)";

// What the battle code handles: a condition whose test is defined on a
// trigger; a timing named outside the enumeration (a raise through
// CheckTrigger, CheckTriggerAll or a helper that passes it on or, for the
// two that a trigger raises on itself, the test of its own timing). A timing
// is named through the enumeration's scope or any alias of it (using,
// typedef, namespace alias, an alias of an alias), bare where a using
// declaration, `using enum` or `using namespace` lets it, or by its number
// in a CheckTrigger call. Comments and texts name nothing.
std::set<std::string> handledIn(const std::vector<Source>& sources) {
  std::vector<std::string> code;
  for (const Source& s : sources) code.push_back(codeOnly(s.text));
  const std::regex alias("\\busing\\s+(\\w+)\\s*=\\s*(?:typename\\s+)?" + kQualified + "(\\w+)\\s*;");
  const std::regex typedefAlias("\\btypedef\\s+(?:enum\\s+)?" + kQualified + "(\\w+)\\s+(\\w+)\\s*;");
  const std::regex namespaceAlias("\\bnamespace\\s+(\\w+)\\s*=\\s*" + kQualified + "(\\w+)\\s*;");
  std::set<std::string> scopes{"TriggerHandle", "TRIG_TIMING"};
  for (std::size_t before = 0; before != scopes.size();) {
    before = scopes.size();
    for (const std::string& c : code) {
      for (std::sregex_iterator m(c.begin(), c.end(), alias), end; m != end; ++m)
        if (scopes.contains((*m)[2])) scopes.insert((*m)[1]);
      for (std::sregex_iterator m(c.begin(), c.end(), namespaceAlias), end; m != end; ++m)
        if (scopes.contains((*m)[2])) scopes.insert((*m)[1]);
      for (std::sregex_iterator m(c.begin(), c.end(), typedefAlias), end; m != end; ++m)
        if (scopes.contains((*m)[1])) scopes.insert((*m)[2]);
    }
  }
  std::string scope;
  for (const std::string& name : scopes) scope += (scope.empty() ? "" : "|") + name;
  const std::regex wholeScope("\\busing\\s+(?:enum|namespace)\\s+" + kQualified + "(\\w+)\\s*;");
  const std::regex oneName("\\busing\\s+" + kQualified + "(?:" + scope + ")\\s*::\\s*(\\w+)\\s*;");
  const std::regex declaration("\\b(?:using|typedef|namespace)\\b[^;{}]*;");
  const std::regex numbered("\\bCheckTrigger(?:All)?\\s*\\(\\s*(\\d+)\\s*\\)");
  const std::regex qualifiedUse("\\b(?:" + scope + ")\\s*::\\s*(\\w+)");
  // Not an enumerator's definition, not a member of something else.
  const std::regex bareUse("(?:^|[^\\w:.>])(\\w+)\\b(?!\\s*=[^=])");
  const std::regex conditionTest("\\b(\\w+)\\(BuffTrigger\\s*&");
  std::map<std::string, int> timingOf, conditionOf;
  for (const auto& [number, name] : kTimingNames) timingOf[name] = number;
  for (const auto& [number, name] : kConditionHandlers) conditionOf[name] = number;

  std::set<std::string> handled;
  const auto timing = [&handled](int number) { handled.insert("timing " + core::formatNumber(number)); };
  const auto each = [](const std::string& text, const std::regex& pattern, const auto& take) {
    for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m) take((*m)[1].str());
  };
  for (const std::string& c : code) {
    // Names a file lets stand bare; then its declarations go, so that only
    // uses count.
    bool allBare = false;
    std::set<std::string> bare;
    each(c, wholeScope, [&](const std::string& name) { allBare = allBare || scopes.contains(name); });
    each(c, oneName, [&](const std::string& name) { bare.insert(name); });
    const std::string uses = std::regex_replace(c, declaration, ";");
    each(uses, qualifiedUse, [&](const std::string& name) {
      if (timingOf.contains(name)) timing(timingOf[name]);
    });
    if (allBare || !bare.empty())
      each(uses, bareUse, [&](const std::string& name) {
        if (timingOf.contains(name) && (allBare || bare.contains(name))) timing(timingOf[name]);
      });
    each(uses, numbered, [&](const std::string& number) {
      if (kTimingNames.contains(std::stoi(number))) timing(std::stoi(number));
    });
    each(uses, conditionTest, [&](const std::string& name) {
      if (conditionOf.contains(name)) handled.insert("condition " + core::formatNumber(conditionOf[name]));
    });
  }
  return handled;
}

std::set<std::string> handledIn(const std::string& code) { return handledIn({{"code.cpp", code}}); }

// Why the records and the code disagree; nothing when every condition and
// timing used is handled or waits, and each waiting one is used, unhandled
// and waits once.
std::vector<std::string> disagreements(const std::set<std::string>& used, const std::set<std::string>& landed,
                                       const std::vector<Waiting>& waitingList) {
  std::vector<std::string> out;
  std::set<std::string> waiting;
  for (const Waiting& w : waitingList) {
    if (!waiting.insert(w.what).second) out.push_back(std::string(w.what) + " waits twice");
    if (landed.contains(w.what))
      out.push_back(std::string(w.what) + " has its handler now: take it off the waiting list");
    if (!used.contains(w.what)) out.push_back(std::string(w.what) + " is used by no record");
    if (std::string(w.issue).empty()) out.push_back(std::string(w.what) + " waits for no issue");
  }
  for (const std::string& u : used)
    if (!landed.contains(u) && !waiting.contains(u)) out.push_back(u + " has no handler and waits for nothing");
  return out;
}

TEST(TriggerHandlers, HandlersAreFoundByTheirUseNotByTheEnumeration) {
  const std::string code =
      "enum TRIG_TIMING : int { UPDATE = 1, IMMEDIATE = 2, DODGE = 18 };\n"
      "bool HeroFunc(BuffTrigger& trigger, int) { return true; }\n"
      "bool OwnerSkill(const BuffOwner& unit);\n"
      "if (timing == TriggerHandle::IMMEDIATE) {}\n"
      "m_tOwner.CheckTrigger(TriggerHandle::BEFORE_HIT);\n"
      "field.CheckTriggerAll(TriggerHandle::COMBAT_STARTED);\n";
  EXPECT_EQ(handledIn(code), (std::set<std::string>{"condition 5", "timing 2", "timing 5"}));
}

// The fixture's files raise timings in every way the scanner reads, and
// name others only where that raises nothing.
TEST(TriggerHandlers, EveryWayOfRaisingATimingIsSeen) {
  const std::set<std::string> handled = handledIn(sourcesUnder(GAME_FIXTURES_DIR "/battledata/triggerscan"));
  EXPECT_EQ(handled, (std::set<std::string>{
                         "timing 3",   // TriggerHandle::COMBAT_START
                         "timing 7",   // an alias of the enumeration: T::AFTER_ACCURACY
                         "timing 12",  // T::AFTER_ACCURACY_DEF through a helper that passes it on
                         "timing 8",   // an alias of the alias
                         "timing 13",  // a namespace alias
                         "timing 9",   // a typedef
                         "timing 18",  // a using declaration, then bare
                         "timing 21",  // using enum, then bare
                         "timing 24",  // by its number
                         "condition 7",
                     }));
}

TEST(TriggerHandlers, ATimingUsedButNotRaisedIsReported) {
  const std::set<std::string> handled = handledIn(sourcesUnder(GAME_FIXTURES_DIR "/battledata/triggerscan"));
  // 14 is named only in a comment, a text, a declaration and its
  // enumerator; 22 only as a member of another enumeration.
  const std::set<std::string> used{"timing 7", "timing 14", "timing 18", "timing 22", "condition 7"};
  EXPECT_EQ(disagreements(used, handled, {}),
            (std::vector<std::string>{"timing 14 has no handler and waits for nothing",
                                      "timing 22 has no handler and waits for nothing"}));
  EXPECT_EQ(disagreements(used, handled, {{"timing 14", "later"}, {"timing 22", "later"}}), std::vector<std::string>{});
  EXPECT_EQ(disagreements(used, handled,
                          {{"timing 7", "later"},
                           {"timing 14", ""},
                           {"timing 14", "later"},
                           {"timing 22", "later"},
                           {"timing 5", "later"}}),
            (std::vector<std::string>{"timing 7 has its handler now: take it off the waiting list",
                                      "timing 14 waits for no issue", "timing 14 waits twice",
                                      "timing 5 is used by no record"}));
}

TEST(TriggerHandlers, EveryConditionAndTimingUsedHasAHandlerOrWaits) {
  const std::map<double, core::Value> records = testsupport::readShippedTriggers();
  ASSERT_EQ(records.size(), 412u);
  std::set<std::string> used;
  for (const auto& [id, r] : records) {
    used.insert("condition " + core::formatNumber(testsupport::recordField(r, "type").numberOr(-1)));
    used.insert("timing " + core::formatNumber(testsupport::recordField(r, "timing").numberOr(-1)));
  }
  EXPECT_EQ(disagreements(used, handledIn(sourcesUnder(GAME_SOURCE_DIR "/app/models/combat")), kWaiting),
            std::vector<std::string>{});
}

}  // namespace
