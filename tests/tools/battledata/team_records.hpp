/*
 * Builds the expected team records in memory and turns a parsed record table into the same struct,
 * so that a test can compare the two with one ==. The three builders hand their lists to
 * allRecords, which joins them into one map ordered by id; small helpers pair templates with slots
 * and fill in values that follow a rule. On the reading side, fromFile goes through lookups that
 * give nil, 0 or -1 for what is absent, so a malformed record shows up as a mismatch. The lists
 * are built anew on each call.
 */
#pragma once
// The enemy team records as the team tables give them, written out here
// apart from tools/battledata/teams.py: per row where the tables list rows,
// per rule where they give a rule. A record read from a file comes out in
// the same form, so a generated file compares field by field.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "core/table.hpp"
#include "core/value.hpp"

namespace teamrecords {

// One line-up entry: initpos is the slot the stack stands on and count its own size, which may
// differ from the team's soldierlimit. The rows below fill the members by position, so their order
// is part of the format. Equality is exact on doubles, which works because the values are whole
// numbers.
struct Stack {
  double tmplId, count, initpos, level, star;
  bool operator==(const Stack&) const = default;
};
using Skill = std::pair<double, double>;  // template id, level

// Rows are written by position: id, hero, hero level, hero star, skills, stacks, limit, additions,
// name, weapon skill level. A member put in the middle would shift the values after it. The
// optionals tell absent from present: team 1 ends in ex(13, 10000), {}, {}, so it has additions
// but neither name nor weapon. Skills and stacks compare in order.
struct Record {
  double id = 0, hero = 0, heroLevel = 0, heroStar = 0;
  std::vector<Skill> skills;
  std::vector<Stack> stacks;
  double soldierlimit = 0;
  std::optional<std::array<double, 4>> exAttrs;  // attack, defence, magic, soldiers
  std::optional<std::string> name;
  std::optional<double> weaponSkillLevel;  // the one weapon: level 1, resid 32, skill 1
  bool operator==(const Record&) const = default;
};

inline core::Value get(const core::Value& v, std::string_view key) { return app::recordField(v, key); }
// Script arrays count from 1, so i starts at 1. A value that is not a table gives nil, so a
// missing list needs no check before it is indexed.
inline core::Value at(const core::Value& v, double i) { return v.isTable() ? v.asTable().get(i) : core::Value(); }
// -1 marks a missing or non-numeric field. No expected record holds a negative number, so a gap
// cannot pass for a real value: a hero written without its star reads -1 and differs from the
// expected 0.
inline double num(const core::Value& v, std::string_view key) { return get(v, key).numberOr(-1); }
// A missing list has length 0, so the loops in fromFile skip it and leave the vector empty, the
// same as for a list written with no entries.
inline std::size_t length(const core::Value& v) { return v.isTable() ? v.asTable().length() : 0; }

// A weapon other than level 1, resid 32 and one skill 1 reads as skill level -1.
inline Record fromFile(const core::Value& r) {
  Record out;
  // The record's own id stands under "tmplid", while its hero, skills and stacks use "tmplId"; the
  // two spellings are different keys.
  out.id = num(r, "tmplid");
  const core::Value hero = get(r, "hero");
  out.hero = num(hero, "tmplId");
  out.heroLevel = num(hero, "level");
  out.heroStar = num(hero, "star");
  for (std::size_t i = 1; i <= length(get(hero, "skills")); ++i) {
    const core::Value s = at(get(hero, "skills"), double(i));
    out.skills.emplace_back(num(s, "tmplId"), num(s, "level"));
  }
  // Stacks keep the order of the file, not of their slots, because Record compares them in
  // sequence: team 11 has to list slots 4, 5, 2, 6, 1 in that order.
  for (std::size_t i = 1; i <= length(get(r, "soldiers")); ++i) {
    const core::Value s = at(get(r, "soldiers"), double(i));
    out.stacks.push_back({num(s, "tmplId"), num(s, "count"), num(s, "initpos"), num(s, "level"), num(s, "star")});
  }
  out.soldierlimit = num(r, "soldierlimit");
  // The array follows the order of ex(): attack, defence, magic, soldiers. A table that lacks one
  // of the keys still fills the optional, with -1 in that place, so it matches neither a full row
  // nor a row without additions.
  if (const core::Value ex = get(r, "exAttrs"); ex.isTable())
    out.exAttrs = {num(ex, "attack"), num(ex, "defence"), num(ex, "magic"), num(ex, "soldiers")};
  if (const core::Value name = get(r, "name"); name.isText()) out.name = std::string(name.asText());
  // No weapons table leaves the optional empty, while an empty table has length 0, is not plain
  // and reads as -1. A team without a weapon must therefore omit the key to match its row.
  if (const core::Value w = get(r, "weapons"); w.isTable()) {
    const core::Value first = at(w, 1), skill = at(get(first, "skills"), 1);
    const bool plain = length(w) == 1 && num(first, "level") == 1 && num(first, "resid") == 32 &&
                       length(get(first, "skills")) == 1 && num(skill, "tmplId") == 1;
    out.weaponSkillLevel = plain ? num(skill, "level") : -1;
  }
  return out;
}

// Pairs template i with slot i and gives every stack the same count, level and star. The slot list
// must be at least as long as the template list, since it is indexed without a check; team 11 gets
// 1101 on slot 4, 1102 on 5 and 1103 on 2.
inline std::vector<Stack> line(const std::vector<double>& tmpls, double count, const std::vector<double>& slots,
                               double level, double star) {
  std::vector<Stack> out;
  for (std::size_t i = 0; i < tmpls.size(); ++i) out.push_back({tmpls[i], count, slots[i], level, star});
  return out;
}
// Attack and magic share one value, defence has its own and soldiers is 0: ex(13, 10000) gives
// {13, 10000, 13, 0}.
inline std::array<double, 4> ex(double all, double defence) { return {all, defence, all, 0}; }

// Slots in the order the records list their stacks, which is not battle order: in both lists the
// fifth stack stands on slot 1.
inline const std::vector<double> kGuardSlots = {4, 5, 2, 6, 1}, kLineSlots = {4, 5, 6, 7, 1};

// These rows follow no common rule, so counts and limits are written separately. They need not
// agree: 1103 has a stack of 1000 under a limit of 100, and 110031 has stacks of 14 under a limit
// of 10.
inline std::vector<Record> smallIdTeams() {
  const std::vector<Skill> none;
  std::vector<Record> out = {
      {1, 331, 20, 0, {{90309, 2}}, {{1101, 100, 4, 10, 5}}, 100, ex(13, 10000), {}, {}},
      {10, 312, 1, 0, none, {{1101, 100, 5, 1, 0}, {1201, 100, 1, 1, 0}, {1301, 100, 4, 1, 0}}, 100, {}, {}, {}},
      {11,
       411,
       16,
       0,
       {{30011, 1}, {30021, 1}, {54101, 5}, {54302, 5}},
       line({1101, 1102, 1103, 1104, 1105}, 230, kGuardSlots, 10, 5),
       230,
       {},
       {},
       {}},
      {101,
       312,
       8,
       0,
       {{63502, 4}, {30061, 1}, {63102, 3}},
       line({1101, 1201, 1301, 1401, 1102}, 87, kGuardSlots, 6, 1),
       87,
       ex(4, 4),
       {},
       1},
      {102,
       312,
       9,
       1,
       {{63502, 5}, {30061, 2}, {63102, 5}, {63103, 5}},
       line({1101, 1301, 1401, 1201, 1102}, 114, kGuardSlots, 7, 1),
       114,
       ex(8, 8),
       {},
       2},
      {103,
       514,
       10,
       0,
       {{64904, 7}, {30011, 1}, {30021, 1}, {64102, 7}, {64103, 7}},
       line({1401, 1101, 1102, 1301, 1201}, 140, kGuardSlots, 7, 1),
       140,
       ex(11, 11),
       {},
       3},
      {104,
       514,
       11,
       1,
       {{63502, 5}, {30051, 2}, {30061, 2}, {65101, 5}, {65103, 5}},
       line({1101, 1103, 1104, 1201, 1102}, 160, kGuardSlots, 8, 2),
       160,
       ex(17, 17),
       {},
       4},
      {105,
       514,
       11,
       2,
       {{63502, 7}, {30051, 2}, {30061, 2}, {65101, 7}, {65103, 7}},
       line({1101, 1103, 1104, 1201, 1102}, 194, kGuardSlots, 8, 5),
       194,
       ex(26, 26),
       {},
       5},
      {1000, 311, 1, 1, {{64101, 1}}, {{1101, 100, 6, 1, 0}}, 100, {}, {}, {}},
      {1003, 311, 1, 1, none, {{1003, 100, 3, 1, 0}}, 100, {}, {}, {}},
      {1101, 411, 10, 0, {{64702, 3}}, {{1101, 100, 5, 10, 0}}, 130, ex(13, 10000), {}, 8},
      {1102, 411, 10, 0, none, {{1102, 100, 1, 10, 2}}, 130, ex(13, 10000), {}, {}},
      {1103, 311, 1, 0, none, {{1103, 1000, 5, 1, 5}}, 100, ex(13, 10000), {}, {}},
      {1104, 311, 1, 0, none, {{1104, 100, 4, 1, 0}}, 100, {}, {}, {}},
      {1105, 411, 10, 0, none, {{1105, 100, 1, 10, 5}}, 100, ex(13, 10000000), {}, {}},
      {1106, 411, 10, 0, none, {{1106, 100, 1, 10, 5}}, 100, ex(13, 10000000), {}, {}},
      {1107, 311, 1, 0, none, {{1107, 100, 4, 1, 0}, {1107, 100, 6, 1, 5}, {1107, 100, 1, 1, 0}}, 100, {}, {}, {}},
      // The guards of the seven outposts of world map 1.
      {110011,
       321,
       1,
       0,
       none,
       {{1203, 1, 1, 1, 0}, {1203, 1, 2, 1, 0}, {1203, 5, 6, 1, 0}, {1203, 1, 7, 1, 0}},
       5,
       {},
       {},
       {}},
      {110021, 322, 2, 0, none, {{1203, 5, 1, 1, 0}, {1203, 5, 2, 1, 0}, {1203, 5, 7, 1, 0}}, 5, {}, {}, {}},
      {110031, 321, 2, 0, none, {{1203, 14, 1, 1, 0}, {1201, 14, 2, 1, 0}, {1202, 14, 6, 1, 0}}, 10, {}, {}, {}},
      {110041, 321, 3, 0, none, {{1203, 5, 1, 1, 0}, {1203, 15, 2, 1, 0}, {1202, 20, 6, 1, 0}}, 5, {}, {}, {}},
      {110051, 321, 3, 0, none, {{1202, 23, 2, 2, 0}, {1101, 23, 1, 2, 0}, {1102, 23, 7, 1, 0}}, 10, {}, {}, {}},
      {110061, 322, 3, 0, none, {{1203, 15, 7, 1, 0}, {1201, 15, 6, 1, 0}, {1202, 15, 5, 1, 0}}, 15, {}, {}, {}},
      {110071,
       441,
       4,
       0,
       none,
       {{1501, 5, 5, 29, 5}, {1101, 10, 1, 1, 0}, {1102, 10, 2, 1, 0}, {1201, 10, 3, 1, 0}, {1202, 10, 4, 1, 0}},
       10,
       {},
       {},
       {}},
  };
  return out;
}

// Yields 48 records: 21 tier teams, from seven tiers with three line-ups each, then 27 named city
// teams, 21 from the loop and six from the written series.
inline std::vector<Record> tierAndCityTeams() {
  std::vector<Record> out;
  struct Tier {
    double count, level, heroLevel;
    std::vector<double> slots;
  };
  // Ordered by tier, as the tens digit of a team id picks the entry. Each slot list is as long as
  // that tier's line-ups: three stacks in the first, four in the second and five after that.
  const Tier tiers[] = {{5, 1, 4, {5, 6, 7}},      {45, 7, 8, {4, 3, 2, 1}},  {80, 7, 12, kLineSlots},
                        {120, 10, 16, kLineSlots}, {160, 12, 20, kLineSlots}, {210, 14, 24, kLineSlots},
                        {285, 16, 25, kLineSlots}};
  const std::map<double, std::pair<double, std::vector<double>>> lineups = {
      {10111, {311, {1301, 1201, 1101}}},
      {10112, {331, {1301, 1201, 1102}}},
      {10113, {312, {1302, 1201, 1101}}},
      {10121, {331, {1301, 1201, 1101, 1401}}},
      {10122, {322, {1302, 1201, 1101, 1402}}},
      {10123, {341, {1301, 1202, 1102, 1401}}},
      {10131, {331, {1301, 1201, 1101, 1401, 1102}}},
      {10132, {331, {1303, 1201, 1101, 1401, 1102}}},
      {10133, {332, {1301, 1201, 1103, 1401, 1102}}},
      {10141, {341, {1301, 1201, 1101, 1401, 1102}}},
      {10142, {341, {1301, 1203, 1101, 1403, 1103}}},
      {10143, {342, {1303, 1201, 1101, 1403, 1102}}},
      {10151, {411, {1301, 1201, 1101, 1401, 1102}}},
      {10152, {411, {1301, 1201, 1102, 1403, 1102}}},
      {10153, {412, {1302, 1201, 1103, 1401, 1102}}},
      {10161, {421, {1301, 1201, 1101, 1401, 1102}}},
      {10162, {422, {1302, 1201, 1103, 1404, 1102}}},
      {10163, {421, {1303, 1202, 1101, 1401, 1104}}},
      {10171, {421, {1301, 1201, 1101, 1401, 1102}}},
      {10172, {422, {1302, 1201, 1103, 1404, 1102}}},
      {10173, {421, {1303, 1202, 1101, 1401, 1104}}},
  };
  for (const auto& [id, lineup] : lineups) {
    // The tens digit less one is the index: 10142 / 10 is 1014, its last digit is 4, so tiers[3]
    // gives 120 soldiers a stack at level 10 under a hero of level 16. A tens digit outside 1 to 7
    // would read past the array.
    const Tier& t = tiers[static_cast<int>(id) / 10 % 10 - 1];
    out.push_back(
        {id, lineup.first, t.heroLevel, 0, {}, line(lineup.second, t.count, t.slots, t.level, 0), t.count, {}, {}, {}});
  }
  const std::pair<double, std::vector<double>> variants[] = {{421, {1202, 1201, 1205, 1206, 1203}},
                                                             {422, {1202, 1201, 1205, 1206, 1203}},
                                                             {441, {1402, 1401, 1405, 1406, 1403}}};
  // The city hero's third skill, after the two that all city teams share. The lookup uses at(), so
  // a hero without an entry here throws instead of getting a wrong skill.
  const std::map<double, double> third = {{421, 64601}, {422, 64602}, {441, 64801}, {321, 63601}};
  const double heroLevel[] = {21, 23, 25, 27, 29, 31, 33}, w[] = {6, 6, 6, 6, 7, 7, 8};
  // Hero 441 takes the third variant's stacks and every other hero the first's. That serves 422,
  // whose list is equal to 421's, and 321, which has no variant of its own.
  auto city = [&](double id, double hero, double level, double skillLevel) {
    const std::vector<double>& stacks = hero == 441 ? variants[2].second : variants[0].second;
    out.push_back({id,
                   hero,
                   level,
                   0,
                   {{30011, 1}, {30021, 1}, {third.at(hero), 1}},
                   line(stacks, 210, kLineSlots, 14, 0),
                   210,
                   {},
                   std::string("城防军"),
                   skillLevel});
  };
  // n picks the hero and weapon skill levels, k the hero: n = 7, k = 2 gives 10272 with hero 422
  // at level 33 and weapon skill 8.
  for (int n = 1; n <= 7; ++n)
    for (int k = 1; k <= 3; ++k) city(10200 + 10 * n + k, variants[k - 1].first, heroLevel[n - 1], w[n - 1]);
  // Columns are id, hero, hero level and weapon skill level. 11201 equals 10211 but for id and
  // weapon skill level, 1 against 6, and a test compares the two.
  const double series112[][4] = {{11201, 421, 21, 1}, {11211, 321, 21, 1}, {11221, 321, 23, 2},
                                 {11231, 321, 25, 4}, {11241, 321, 27, 6}, {11251, 321, 29, 8}};
  for (const auto& r : series112) city(r[0], r[1], r[2], r[3]);
  return out;
}

inline std::vector<Record> sevenDigitTeams() {
  std::vector<Record> out;
  // Soldier level by hero level for the regular teams. Levels 30 and 31 share 18, and 34 and 35
  // share 21, so it is a table and not a formula; a level outside 29 to 35 throws.
  const std::map<double, double> soldierLevel = {{29, 17}, {30, 18}, {31, 18}, {32, 19}, {33, 20}, {34, 21}, {35, 21}};
  const std::map<double, double> third = {{311, 63501}, {321, 63601}, {331, 63701}, {341, 63801}};
  // The hero's tens digit gives the hundreds of the templates: 341 has 4, so its stacks are 1401,
  // 1402, 1403, 1405 and 1406. The fourth of the series is skipped.
  auto family = [](double hero) {
    const double f = static_cast<int>(hero) / 10 % 10;
    return std::vector<double>{1001 + 100 * f, 1002 + 100 * f, 1003 + 100 * f, 1005 + 100 * f, 1006 + 100 * f};
  };
  // Teams that depart from their hero's family line-up, by id. Five equal templates still make
  // five separate stacks, one on each guard slot.
  const std::map<double, std::vector<double>> lineups = {
      {1010171, {1401, 1402, 1404, 1405, 1406}}, {1010201, {1401, 1402, 1404, 1405, 1406}},
      {1010221, {1401, 1402, 1404, 1405, 1406}}, {1010261, {1401, 1402, 1404, 1405, 1406}},
      {1010291, std::vector<double>(5, 1502)},   {1010301, std::vector<double>(5, 1501)},
      {1110381, std::vector<double>(5, 1506)},   {1110391, std::vector<double>(5, 1502)},
      {1110401, std::vector<double>(5, 1501)},   {1110411, std::vector<double>(5, 1503)}};
  auto regular = [&](double id, double hero, double level) {
    // Each level above 29 adds 15 soldiers a stack: level 32 gives 420 + 45 = 465. Team 1090011
    // keeps skill 63601 although its hero 331 would otherwise get 63701.
    const double count = 420 + 15 * (level - 29), skill = id == 1090011 ? 63601 : third.at(hero);
    const auto own = lineups.find(id);
    out.push_back(
        {id,
         hero,
         level,
         0,
         {{30011, 1}, {30021, 1}, {skill, 1}},
         line(own != lineups.end() ? own->second : family(hero), count, kGuardSlots, soldierLevel.at(level), 0),
         count,
         {},
         {},
         {}});
  };
  struct Run {
    double firstId, level;
    std::vector<double> heroes;
  };
  // Ids rise by 10 along the heroes, so a hero's place in the list fixes its team: the third of
  // the run from 1110011 is 1110031. Inserting one would renumber those after it.
  const Run outposts[] = {
      {1010011, 29, {311, 311, 341, 341, 311, 321, 341, 331, 331, 321}},
      {1010111, 30, {331, 321, 321, 321, 321, 321, 341, 311}},
      {1010191, 31, {331, 341, 321, 341, 331, 311, 331, 311, 311, 311}},
      {1010291, 32, {311, 311, 331, 311, 311, 321}},  // index 35 is elite
      {1110011, 32, {311, 321, 331, 331, 341, 311, 311, 311, 321, 321, 321, 321, 331, 341}},
      {1110151, 33, {331, 321, 341, 331, 311, 341, 311, 341, 331, 341, 331}},
      {1110261, 34, {321, 331, 321, 321, 331, 341, 341, 341, 311, 321}},
      {1110361, 35, {311, 331, 311, 311, 311, 311, 311, 311}},  // index 44 is elite
  };
  for (const Run& run : outposts)
    for (std::size_t i = 0; i < run.heroes.size(); ++i) regular(run.firstId + 10 * double(i), run.heroes[i], run.level);
  // Hero and level for 1090011 to 1090081, step 10. The 1190011 series has heroes alone, since all
  // of those teams are at level 32.
  const double kind9Map10[][2] = {{331, 30}, {341, 29}, {311, 29}, {341, 29},
                                  {331, 30}, {341, 29}, {311, 29}, {341, 29}};
  const double kind9Map11[] = {331, 341, 311, 321, 311, 321, 331, 331};
  for (int i = 0; i < 8; ++i) {
    regular(1090011 + 10 * i, kind9Map10[i][0], kind9Map10[i][1]);
    regular(1190011 + 10 * i, kind9Map11[i], 32);
  }
  // Elites name their count and soldier level outright, as neither follows the regular rule:
  // 1190091 is at level 32 with 555 soldiers a stack, where a regular team would have 465.
  struct Elite {
    double id, hero, level, count, soldierLevel;
    std::vector<double> stacks, skills;
    double attr;
  };
  const Elite elites[] = {
      {1010351, 321, 32, 510, 19, {1201, 1202, 1203, 1205, 1206}, {63601, 53101, 53102, 53103}, 40},
      {1090091, 421, 32, 510, 19, {1201, 1505, 1203, 1205, 1206}, {64601, 54401, 54402}, 40},
      {1090092, 411, 32, 510, 19, {1101, 1102, 1501, 1105, 1106}, {64501, 54101, 54102}, 40},
      {1090093, 431, 32, 510, 19, {1301, 1302, 1303, 1305, 1506}, {64701, 54301, 54302}, 40},
      {1110441, 311, 35, 555, 21, {1101, 1102, 1103, 1105, 1106}, {63501, 53101, 53102, 53103}, 45},
      {1190091, 431, 32, 555, 19, {1301, 1302, 1303, 1505, 1306}, {64701, 54303, 54304}, 45},
      {1190092, 411, 32, 555, 19, {1101, 1102, 1103, 1502, 1106}, {64501, 54303, 54304}, 45},
      {1190093, 441, 32, 555, 19, {1401, 1402, 1403, 1501, 1406}, {64801, 54403, 54404}, 45},
  };
  for (const Elite& e : elites) {
    // The two shared skills go first and the elite's own follow, all at level 1, so 1090091 ends
    // up with five. Star 3 applies to both the hero and the stacks.
    std::vector<Skill> skills = {{30011, 1}, {30021, 1}};
    for (double s : e.skills) skills.emplace_back(s, 1);
    out.push_back({e.id,
                   e.hero,
                   e.level,
                   3,
                   skills,
                   line(e.stacks, e.count, kGuardSlots, e.soldierLevel, 3),
                   e.count,
                   ex(e.attr, e.attr),
                   {},
                   {}});
  }
  return out;
}

// Every record of the six families, by id.
inline std::map<double, Record> allRecords() {
  std::map<double, Record> out;
  // emplace keeps the first record of an id and drops a later one without notice, so ids have to
  // be unique across the three builders.
  for (const auto& part : {smallIdTeams(), tierAndCityTeams(), sevenDigitTeams()})
    for (const Record& r : part) out.emplace(r.id, r);
  return out;
}

}  // namespace teamrecords
