// Every shipped trigger record as the trigger runtime reads it: it attaches,
// is tested at its own timing and, where its condition holds, draws once and
// creates each listed effect, with no script error. The listed effects stand
// in as effects that only note their creation.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/models/combat/buff/triggerhandle.hpp"
#include "core/table.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"
#include "tests/support/trigger_records.hpp"
#include "tests/tools/battledata/script_hero.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeUnit;
using testsupport::recordField;
using testsupport::ScriptHero;

TEST(ShippedTriggersInTheRuntime, EachAttachesIsTestedAtItsTimingAndFiresItsList) {
  const std::map<double, core::Value> records = testsupport::readShippedTriggers();
  ASSERT_EQ(records.size(), 412u);
  for (const auto& [id, r] : records) {
    const std::string name = core::formatNumber(id);
    FakeField field;
    int fired = 0;
    field.handlers.Register(BUFFDEFINES::SP_PARAMS, [&fired](BuffEffect&, TRIG_TYPE kind) {
      fired += kind == TRIG_TYPE::EFFECT;
      return true;
    });
    field.trigger(id, *testsupport::readWholeFile(testsupport::shippedTriggerPath(id)));
    std::set<double> distinct;
    for (const core::Value& e : recordField(r, "effectlist").asTable().arrayPart()) {
      distinct.insert(e.asNumber());
      field.effect(e.asNumber(), "{ tmplid = " + core::formatNumber(e.asNumber()) + ", type = 22, params = {} }");
    }
    ScriptHero own(field, false, 10, 10, 10), enemy(field, true, 9, 9, 9);
    FakeUnit stack(field, CombatEnum::SOLDIER, 1);
    field.atkHero = &own;
    field.defHero = &enemy;
    field.atkSoldiers = {&stack};

    const int timing = static_cast<int>(recordField(r, "timing").numberOr(-1));
    const int condition = static_cast<int>(recordField(r, "type").numberOr(-1));
    // No skill in use and no opponent: those conditions do not hold here.
    const bool holds = condition == TriggerHandle::DEFAULT || condition == TriggerHandle::HERO_FUNC;
    const bool certain = testsupport::recordField(r, "trigprobfunc").textOr("") == "function(level) return 10000 end";
    EXPECT_NO_THROW({
      stack.CreateBuffTrigger(&stack, id, 1);
      if (timing == TriggerHandle::UPDATE)
        field.runTo(recordField(r, "delay").numberOr(0) + 100);
      else if (timing != TriggerHandle::IMMEDIATE)
        stack.CheckTrigger(timing);
    }) << name;
    EXPECT_EQ(field.draws(), holds ? 1 : 0) << name;
    if (!holds) {
      EXPECT_EQ(fired, 0) << name;
    } else if (certain) {
      EXPECT_EQ(fired, static_cast<int>(distinct.size())) << name;
    }
  }
}

}  // namespace
}  // namespace combat
