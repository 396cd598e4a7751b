// The shipped hero comparisons run by the trigger runtime: a stack's
// HERO_FUNC trigger fires, with one draw, only while its own hero's
// attribute is strictly above the enemy hero's; a side without a hero (or a
// hero the script cannot see) makes the condition false, with no draw and
// no script error leaving the raise. The enemy hero has 9 of each attribute.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/models/combat/buff/triggerhandle.hpp"
#include "core/table.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"
#include "tests/support/trigger_records.hpp"
#include "tests/tools/battledata/script_hero.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeUnit;
using testsupport::ScriptHero;

TEST(ShippedHeroComparisons, FireOnlyOnAStrictlyGreaterAttribute) {
  const std::optional<double> none;
  const struct {
    const char* name;
    double trigger;
    bool ownHero, enemyHero;
    std::optional<double> ownAttack;  // none: a hero the script cannot see
    double ownDefence, ownMagic;
    bool fires;
  } cases[] = {
      {"attack 10 against 9", 531031, true, true, 10, 0, 0, true},
      {"attack 9 against 9", 551031, true, true, 9, 50, 50, false},
      {"attack 8 against 9", 541031, true, true, 8, 50, 50, false},
      {"defence 10 against 9", 542031, true, true, 0, 10, 0, true},
      {"defence 9 against 9", 532031, true, true, 50, 9, 50, false},
      {"magic 10 against 9", 555031, true, true, 0, 0, 10, true},
      {"magic 9 against 9", 535031, true, true, 50, 50, 9, false},
      {"no own hero", 531031, false, true, 10, 10, 10, false},
      {"no enemy hero", 542031, true, false, 10, 10, 10, false},
      {"neither hero", 555031, false, false, 10, 10, 10, false},
      {"an own hero without script form", 531031, true, true, none, 10, 10, false},
  };
  for (const auto& c : cases) {
    FakeField field;
    int fired = 0;
    field.handlers.Register(BUFFDEFINES::SP_PARAMS, [&fired](BuffEffect&, TRIG_TYPE kind) {
      fired += kind == TRIG_TYPE::EFFECT;
      return true;
    });
    const std::optional<std::string> text = testsupport::readWholeFile(testsupport::shippedTriggerPath(c.trigger));
    ASSERT_TRUE(text) << c.trigger;
    field.trigger(c.trigger, *text);
    for (double effect : {c.trigger + 1, 542033.0})
      field.effect(effect, "{ tmplid = " + core::formatNumber(effect) + ", type = 22, params = {} }");
    ScriptHero own(field, false, c.ownAttack, c.ownDefence, c.ownMagic), enemy(field, true, 9, 9, 9);
    FakeUnit stack(field, CombatEnum::SOLDIER, 1);
    field.atkHero = c.ownHero ? &own : nullptr;
    field.defHero = c.enemyHero ? &enemy : nullptr;
    field.atkSoldiers = {&stack};
    const double timing = testsupport::recordField(app::Serialize::unserialize(*text), "timing").numberOr(-1);
    stack.CreateBuffTrigger(&stack, c.trigger, 1);
    const int drawsBefore = field.draws();
    EXPECT_NO_THROW(stack.CheckTrigger(static_cast<int>(timing))) << c.name;
    EXPECT_EQ(fired > 0, c.fires) << c.name;
    EXPECT_EQ(field.draws() - drawsBefore, c.fires ? 1 : 0) << c.name;
  }
}

}  // namespace
}  // namespace combat
