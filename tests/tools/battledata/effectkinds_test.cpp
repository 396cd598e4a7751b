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

// Kind -> the work that brings its handler. Empty: every kind the records
// use has its handler; a kind a new record brings waits here until then.
const std::map<int, const char*> kWaiting = {};

// The kinds of the listed effect records, each with one record that uses it.
std::map<int, double> kindsUsed() {
  std::map<int, double> used;
  std::string why;
  const std::optional<std::string> text = testsupport::readWholeFile(GAME_FIXTURES_DIR "/battledata/effect_ids.txt");
  const std::optional<datacheck::EffectIdList> list = datacheck::parseEffectIdList(text.value_or(""), why);
  if (!list) ADD_FAILURE() << why;
  for (const datacheck::EffectFamily& f : list ? list->families : std::vector<datacheck::EffectFamily>())
    for (double id : f.ids) {
      const std::optional<std::string> record =
          testsupport::readWholeFile(std::string(GAME_SOURCE_DIR) + "/config/buff/effects/" + core::formatNumber(id));
      const core::Value kind = testsupport::recordField(app::Serialize::unserialize(record.value_or("")), "type");
      used.emplace(static_cast<int>(kind.numberOr(-1)), id);
    }
  return used;
}

TEST(EffectKinds, EachKindUsedIsHandledOrWaiting) {
  const std::map<int, double> used = kindsUsed();
  ASSERT_EQ(used.size(), 30u);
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
