// Every effect kind that the effect records use needs its handler in the
// battle's handler table. Until then it stands in the waiting list, naming
// the work that brings it. An entry whose handler has landed fails, so the
// list only shrinks.

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "core/format.hpp"
#include "tests/support/trigger_records.hpp"
#include "tools/datacheck/effectids.hpp"

namespace {

const char* const kDamageKinds = "effect kinds 0 to 24 (damage, attributes, triggers)";
const char* const kOtherKinds = "the other effect kinds (reflection, summons, movement, shields)";

// Kind -> the work that brings its handler.
const std::map<int, const char*> kWaiting = {
    {0, kDamageKinds},  {1, kDamageKinds},  {2, kDamageKinds},  {3, kDamageKinds},  {4, kDamageKinds},
    {5, kDamageKinds},  {8, kDamageKinds},  {9, kDamageKinds},  {11, kDamageKinds},  {12, kDamageKinds},
    {13, kDamageKinds},  {15, kDamageKinds},  {16, kDamageKinds},  {17, kDamageKinds},  {18, kDamageKinds},
    {20, kDamageKinds},  {22, kDamageKinds},  {24, kDamageKinds},  {27, kOtherKinds},  {30, kOtherKinds},
    {31, kOtherKinds},  {32, kOtherKinds},  {34, kOtherKinds},  {35, kOtherKinds},  {36, kOtherKinds},
    {43, kOtherKinds},  {45, kOtherKinds},
};

// The kinds of the listed effect records, each with one record that uses it.
std::map<int, double> kindsUsed() {
  std::map<int, double> used;
  for (const char* file : {"effect_ids.txt", "hero_effect_ids.txt"}) {
    std::string why;
    const std::optional<std::string> text =
        testsupport::readWholeFile(std::string(GAME_FIXTURES_DIR "/battledata/") + file);
    const std::optional<datacheck::EffectIdList> list = datacheck::parseEffectIdList(text.value_or(""), why);
    if (!list) ADD_FAILURE() << file << ": " << why;
    for (const datacheck::EffectFamily& f : list ? list->families : std::vector<datacheck::EffectFamily>())
      for (double id : f.ids) {
        const std::optional<std::string> record = testsupport::readWholeFile(
            std::string(GAME_SOURCE_DIR) + "/config/buff/effects/" + core::formatNumber(id));
        const core::Value kind = testsupport::recordField(app::Serialize::unserialize(record.value_or("")), "type");
        used.emplace(static_cast<int>(kind.numberOr(-1)), id);
      }
  }
  return used;
}

TEST(EffectKinds, EachKindUsedIsHandledOrWaiting) {
  const std::map<int, double> used = kindsUsed();
  ASSERT_EQ(used.size(), 34u);
  const combat::BuffHandleTable& table = combat::BuffHandle::Default();
  for (const auto& [kind, record] : used) {
    const bool handled = table.Find(std::optional<double>(kind)) != nullptr;
    const auto waiting = kWaiting.find(kind);
    if (waiting == kWaiting.end()) {
      EXPECT_TRUE(handled) << "kind " << kind << " (record " << core::formatNumber(record) << ") has no handler";
    } else {
      EXPECT_FALSE(handled) << "kind " << kind << " is handled now: take it off the waiting list";
      if (!handled) std::cout << "waiting: kind " << kind << " for " << waiting->second << "\n";
    }
  }
  for (const auto& [kind, why] : kWaiting) EXPECT_TRUE(used.contains(kind)) << "kind " << kind << " is not used";
}

}  // namespace
