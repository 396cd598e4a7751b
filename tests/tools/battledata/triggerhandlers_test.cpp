// Every condition and timing that the shipped trigger records use needs its
// handler in the battle: a condition test in TriggerHandle, a timing that
// some battle code raises. Until then it stands in the waiting list, naming
// the issue that brings it. An entry whose handler has landed fails, so the
// list only shrinks.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "core/format.hpp"
#include "tests/support/trigger_records.hpp"

namespace {

struct Waiting {
  const char* what;  // "condition N" or "timing N"
  const char* issue;
};
const Waiting kWaiting[] = {
    // Raised by the hit and damage steps.
    {"timing 7", "Full headless battles"},  {"timing 8", "Full headless battles"},
    {"timing 9", "Full headless battles"},  {"timing 12", "Full headless battles"},
    {"timing 13", "Full headless battles"}, {"timing 18", "Full headless battles"},
};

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

// The battle code: the models under app/models/combat.
std::string modelCode() {
  std::string code;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GAME_SOURCE_DIR "/app/models/combat")) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".hpp"))
      code += testsupport::readWholeFile(entry.path().string()).value_or("") + "\n";
  }
  return code;
}

// What the battle code handles: a condition whose test is defined on a
// trigger, a timing named by its enumeration name outside the enumeration
// (a raise through CheckTrigger or CheckTriggerAll or, for the two that a
// trigger raises on itself, the test of its own timing).
std::set<std::string> handledIn(const std::string& code) {
  std::set<std::string> handled;
  for (const auto& [number, name] : kTimingNames)
    if (std::regex_search(code, std::regex("(TriggerHandle|TRIG_TIMING)::" + std::string(name) + "\\b")))
      handled.insert("timing " + core::formatNumber(number));
  for (const auto& [number, name] : kConditionHandlers)
    if (std::regex_search(code, std::regex("\\b" + std::string(name) + "\\(BuffTrigger\\s*&")))
      handled.insert("condition " + core::formatNumber(number));
  return handled;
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

TEST(TriggerHandlers, EveryConditionAndTimingUsedHasAHandlerOrWaits) {
  const std::map<double, core::Value> records = testsupport::readShippedTriggers();
  ASSERT_EQ(records.size(), 412u);
  std::set<std::string> used;
  const std::set<std::string> landed = handledIn(modelCode());
  for (const auto& [id, r] : records) {
    used.insert("condition " + core::formatNumber(testsupport::recordField(r, "type").numberOr(-1)));
    used.insert("timing " + core::formatNumber(testsupport::recordField(r, "timing").numberOr(-1)));
  }
  std::set<std::string> waiting;
  for (const Waiting& w : kWaiting) {
    EXPECT_TRUE(waiting.insert(w.what).second) << w.what << " waits twice";
    EXPECT_FALSE(landed.contains(w.what)) << w.what << " has its handler now: take it off the waiting list";
    EXPECT_TRUE(used.contains(w.what)) << w.what << " is used by no record";
    EXPECT_STRNE(w.issue, "") << w.what;
  }
  for (const std::string& u : used)
    EXPECT_TRUE(landed.contains(u) || waiting.contains(u)) << u << " has no handler and waits for nothing";
}

}  // namespace
