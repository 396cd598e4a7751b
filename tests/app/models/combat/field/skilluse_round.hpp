#pragma once
// The skill-use round: three stacks and a hero a side on map 1001 (a
// walker, a ranged stack and a flyer of move kinds 1, 2 and 7), the
// attacking side with a weapon, one seed. Its records are the files under
// tests/fixtures/combat/skilluse. Damage kinds are not in its effect table,
// so its hits are logged and apply no damage; the streak kind is a
// stand-in that keeps the STREAK table as the streak buff does.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"

namespace combat::roundtest {

using fieldtest::Battle;
using fieldtest::FakeTemplates;
using fieldtest::parse;

inline std::string fixturePath(const std::string& rel) {
  return std::string(GAME_SOURCE_DIR) + "/tests/fixtures/combat/skilluse/" + rel;
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file names of a folder, as numbers, ascending.
inline std::vector<int> idsIn(const std::string& folder) {
  std::vector<int> ids;
  for (const auto& entry : std::filesystem::directory_iterator(fixturePath(folder)))
    ids.push_back(std::stoi(entry.path().filename().string()));
  std::sort(ids.begin(), ids.end());
  return ids;
}

inline void loadRecords(FakeTemplates& t) {
  for (const int id : idsIn("effects")) t.effect(id, readText(fixturePath("effects/" + std::to_string(id))));
  for (const int id : idsIn("skills")) {
    core::Value record = parse(readText(fixturePath("skills/" + std::to_string(id))));
    const core::Value projectile = record.asTable().get("projectile");
    if (projectile.isNumber())
      record.asTable().set("projectile",
                           fieldtest::readSource("config/projectiles/" + core::formatNumber(projectile.asNumber())));
    InitTemplate(record);
    t.skills[id] = skill::SkillTmpl::fromRecord(id, record);
  }
}

// The streak buff: prob and times added to the owner's STREAK entry of
// streakKey (1 when absent), the entry made when missing; taken off on EXIT.
inline bool standInStreak(BuffEffect& e, TRIG_TYPE kind) {
  using CombatEnum::SP_CONDITION;
  core::Value& streaks = e.m_tOwner.m_tSPCondition.records[SP_CONDITION::STREAK];
  if (!streaks.isTable()) streaks = core::Value(core::Table::make());
  const double key = e.Param("streakKey").numberOr(1);
  core::Value entry = streaks.asTable().get(key);
  if (!entry.isTable()) {
    entry =
        core::Value(core::Table::map({{core::Value("prob"), core::Value(0)}, {core::Value("times"), core::Value(0)}}));
    streaks.asTable().set(core::Value(key), entry);
  }
  const double sign = kind == TRIG_TYPE::EXIT ? -1 : 1;
  for (const char* name : {"prob", "times"})
    entry.asTable().set(name, core::Value(entry.asTable().get(name).numberOr(0) + sign * e.Param(name).numberOr(0)));
  return true;
}

// The built-in control kinds and the stand-in streak kind; nothing else, so
// kinds added later do not change the round.
inline const BuffHandleTable& roundHandlers() {
  static const BuffHandleTable table = [] {
    BuffHandleTable t;
    for (const int kind : {25, 26, 29, 37, 38, 39, 40, 41, 42})
      if (const BuffHandler* h = BuffHandle::Default().Find(core::Value(static_cast<double>(kind))))
        t.Register(static_cast<BUFFDEFINES>(kind), *h);
    t.Register(BUFFDEFINES::STREAK, standInStreak);
    return t;
  }();
  return table;
}

inline core::Value roundSide(FakeTemplates& t, bool defending) {
  const auto s = [&](int id) { return fieldtest::skillEntry(t.skills.at(id), 1); };
  const std::string walker = "{tmplid = 911, type = 1, baseRange = 1, moveTarget = 1, atkcold = 1000}";
  const std::string ranged = "{tmplid = 912, type = 2, baseRange = 4, moveTarget = 2, atkcold = 1500}";
  const std::string flyer = "{tmplid = 913, type = 3, baseRange = 1, isfly = true, moveTarget = 7, atkcold = 1200}";
  std::vector<core::Value> flyerSkills = {s(9130), s(9131)};
  if (!defending) flyerSkills.push_back(s(9132));
  core::Value team = fieldtest::teamInfo(
      {{.count = defending ? 18.0 : 20.0,
        .sort = 1,
        .initpos = 1,
        .tmpl = walker,
        .skills = {s(9110), s(9111)},
        .speed = 3},
       {.count = defending ? 14.0 : 15.0,
        .sort = 2,
        .initpos = 2,
        .tmpl = ranged,
        .skills = {s(9120), s(9121)},
        .speed = 2},
       {.count = defending ? 12.0 : 10.0, .sort = 3, .initpos = 3, .tmpl = flyer, .skills = flyerSkills, .speed = 4}},
      fieldtest::heroInfo(defending ? std::vector<core::Value>{s(9190), s(9191)} : std::vector<core::Value>{s(9190)}));
  if (!defending)
    team.asTable().set(
        "weapons", fieldtest::list({core::Table::map(
                       {{core::Value("pos"), core::Value(1)}, {core::Value("skills"), fieldtest::list({s(9195)})}})}));
  return team;
}

constexpr std::int32_t kRoundSeed = 0x5eed38;
constexpr double kRoundSeconds = 12;

// A field holding the round, ready for PrepareCombat.
struct SkillUseRound : Battle {
  explicit SkillUseRound(bool animate = false) : Battle(animate) {
    loadRecords(*templates);
    field.SetSkillKinds(nullptr);
    field.SetBuffHandlers(&roundHandlers());
    field.m_fMaxTime = kRoundSeconds;
    field.SetRandomSeed(kRoundSeed);
    armies({roundSide(*templates, false)}, {roundSide(*templates, true)});
  }
};

// The round played headless; its gathered lines.
inline std::vector<std::string> playRoundHeadless() {
  SkillUseRound round;
  round.field.PrepareCombat();
  round.field.StartCombat(false);
  return round.field.log().lines();
}

}  // namespace combat::roundtest
