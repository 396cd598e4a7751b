// The castellan post's rules: the refusals of a challenge in their order,
// the garrison teams that stand against it, the protection end, the
// income per hour and a bar's percent with zero divisors, and the war
// title a packed title names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/campaignmap/castellanrules.hpp"
#include "app/models/team/wartunables.hpp"
#include "core/table.hpp"

namespace {

using namespace campaignmap;
using core::Value;

TEST(CastellanChallenge, EachRefusalAloneAndTheFirstOneWins) {
  struct Case {
    const char* what;
    // The five values are, in order, the self flag, a battle number (4 and 1 both count as a
    // battle), the flag of a running fight, the present time and the end of the protection.
    CastellanChallenge in;
    std::string refusal;
  };
  // An end equal to the present time no longer protects: 100 against 100 is free, 101 refuses. The
  // last three rows set several reasons at once and drop them from the front, so each shows which
  // refusal outranks those after it.
  const Case cases[] = {
      {"free", {false, 0, false, 100, 50}, ""},
      {"protection just over", {false, 0, false, 100, 100}, ""},
      {"self", {true, 0, false, 100, 50}, "不能挑战自己"},
      {"battle", {false, 4, false, 100, 50}, "城市正在交战"},
      {"fight under way", {false, 0, true, 100, 50}, "有人正在争夺中"},
      {"protected", {false, 0, false, 100, 101}, "保护期内无法争夺"},
      {"self before battle", {true, 4, true, 100, 101}, "不能挑战自己"},
      {"battle before fight", {false, 1, true, 100, 101}, "城市正在交战"},
      {"fight before protection", {false, 0, true, 100, 101}, "有人正在争夺中"},
  };
  for (const Case& c : cases) EXPECT_EQ(castellanRefusal(c.in), c.refusal) << c.what;
}

// Builds the shape the garrison functions read: a list keyed from 1 whose entries hold teamId and
// amount. No entries gives an empty table, a different input from the nil value tested below.
Value garrison(const std::vector<std::pair<double, double>>& entries) {
  auto list = core::Table::make();
  for (std::size_t i = 0; i < entries.size(); ++i)
    list->set(Value(static_cast<double>(i + 1)),
              Value(core::Table::map(
                  {{Value("teamId"), Value(entries[i].first)}, {Value("amount"), Value(entries[i].second)}})));
  return Value(list);
}

TEST(CastellanGarrison, AmountCopiesPerEntryStoppedAtTheLimit) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> entries;
    std::vector<double> ids;
  };
  // Under the limit of 3 used below, two entries of 2 are cut inside the second and give 1, 1, 2.
  // An amount of zero or less adds no team but does not end the walk, so the next entry still
  // counts.
  const Case cases[] = {
      {"one entry of five", {{7, 5}}, {7, 7, 7}},
      {"four entries of one", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {1, 2, 3}},
      {"two and two", {{1, 2}, {2, 2}}, {1, 1, 2}},
      {"amount 0 gives none", {{1, 0}, {2, 1}}, {2}},
      {"a fraction drops", {{1, 1.9}}, {1}},
      {"a negative amount gives none", {{1, -3}, {2, 1}}, {2}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(garrisonTeamIds(garrison(c.entries), 3), c.ids) << c.what;
  EXPECT_TRUE(garrisonTeamIds(Value(), 3).empty());
  // The first id is taken without regard to its amount: 9 comes back although garrisonTeamIds
  // gives no team for an amount of 0.
  EXPECT_EQ(firstGarrisonTeamId(garrison({{9, 0}, {2, 1}})), 9);
  EXPECT_EQ(firstGarrisonTeamId(garrison({})), std::nullopt);
  EXPECT_EQ(firstGarrisonTeamId(Value(3)), std::nullopt);
}

TEST(CastellanTerm, ProtectionRunsFromTheTermsStart) {
  namespace def = team::LogicGlobalDef;
  const double end = 1'000'000;
  // The argument is the end of the term, so the term's length is subtracted to reach its start
  // before the protection time is added.
  EXPECT_EQ(castellanProtectEnd(end), end - def::War_CastellanTime + def::War_CastellanProtectTime);
  EXPECT_LT(castellanProtectEnd(end), end);
}

TEST(CastellanIncome, PerHourAndBarsWithZeroDivisors) {
  struct Case {
    double amount, period, perHour;
  };
  // 10 per 7000 seconds is about 5.14 an hour and loses its fraction. A period of zero or below
  // yields 0.
  const Case income[] = {{100, 3600, 100}, {100, 7200, 50}, {10, 7000, 5}, {100, 0, 0}, {100, -60, 0}, {0, 60, 0}};
  for (const Case& c : income) EXPECT_EQ(incomePerHour(c.amount, c.period), c.perHour) << c.amount << "/" << c.period;
  struct Bar {
    double value, max, percent;
  };
  // 999 of 1000 is 99.9 and reads 99, so rounding never shows an unfinished bar as full. Values
  // outside the range are held to 0 and 100.
  const Bar bars[] = {{0, 100, 0}, {999, 1000, 99}, {100, 100, 100}, {150, 100, 100},
                      {5, 0, 0},   {0, 0, 0},       {-5, 10, 0}};
  for (const Bar& b : bars) EXPECT_EQ(barPercent(b.value, b.max), b.percent) << b.value << "/" << b.max;
}

TEST(CastellanWorkTitle, LastOfTheCountryLevelOrThePackedEntry) {
  auto entry = [](const char* name, std::optional<double> icon) {
    auto t = core::Table::map({{Value("name"), Value(name)}});
    // An entry without an icon lacks the key altogether, which is why the title's icon is expected
    // to be nil further down.
    if (icon) t->set("icon", Value(*icon));
    return Value(t);
  };
  auto list = [&](std::vector<Value> rows) {
    auto t = core::Table::make();
    for (std::size_t i = 0; i < rows.size(); ++i) t->set(Value(static_cast<double>(i + 1)), rows[i]);
    return Value(t);
  };
  const Value level2 = list({entry("甲", 3), entry("乙", std::nullopt)});
  const Value level3 = list({entry("丙", 5), entry("丁", 6), entry("戊", 7)});
  // Stands in for the lookup of a level's title list. Level 4 answers with a number and unlisted
  // levels with nil, the two results that must lead to no title.
  auto work = [&](double level) {
    return level == 2 ? level2 : level == 3 ? level3 : level == 4 ? Value(12) : Value();
  };
  struct Case {
    const char* what;
    double workId, countryLevel;
    std::optional<std::string> name;
  };
  // A packed title is level * 65536 + index, with the index counted from 1: 3 * 65536 + 2 = 196610
  // names the second entry of level 3, whatever the country's own level. Only a work id of 0 falls
  // back to that level, and then takes its last entry.
  const Case cases[] = {
      {"0: the last of the country's level", 0, 2, "乙"},
      {"0 on level 3", 0, 3, "戊"},
      {"packed level 3 index 2", 3 * 65536 + 2, 2, "丁"},
      {"packed level 2 index 1", 2 * 65536 + 1, 3, "甲"},
      {"an index past the list", 3 * 65536 + 9, 2, std::nullopt},
      {"a level without record", 5 * 65536 + 1, 2, std::nullopt},
      {"a work that is a number", 4 * 65536 + 1, 2, std::nullopt},
      {"0 on a number work", 0, 4, std::nullopt},
      {"a fraction is no packed title", 3 * 65536 + 2.5, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<WorkTitle> t = workTitleOf(c.workId, c.countryLevel, work);
    EXPECT_EQ(t ? std::optional<std::string>(t->name) : std::nullopt, c.name) << c.what;
  }
  EXPECT_EQ(workTitleOf(0, 2, work)->icon, Value());
  EXPECT_EQ(workTitleOf(3 * 65536 + 2, 2, work)->icon, Value(6));
}

}  // namespace
