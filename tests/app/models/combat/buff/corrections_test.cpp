/*
 * Checks which damage corrections the kinds 24, 10 and 21 write on a unit, and with what value.
 * Each case builds a record from a text, runs the kind's handler once through field.verdict, and
 * reads the correction back with written under that record's id. The answer of the handler and the
 * correction are checked apart, because a handler may answer true and still leave no correction.
 */
#include "app/models/combat/buff/corrections.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/buff/buffhandle.hpp"
#include "core/format.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeStack;

// The default table is keyed by the kind's number, so the enum value is turned into a double for
// Find.
const BuffHandler& handlerOf(BUFFDEFINES kind) {
  const BuffHandler* h = BuffHandle::Default().Find(std::optional<double>(static_cast<double>(kind)));
  EXPECT_NE(h, nullptr);
  return *h;
}

// The correction a record wrote on the attacking role of DMG_ADD, or
// nothing.
std::optional<double> written(BuffOwner& unit, double id) {
  const core::Value map = corrections::RoleMap(unit, CombatEnum::SP_CONDITION::DMG_ADD, 1, false);
  // Corrections are kept under the id of the effect that wrote them, so several can stand on one
  // unit and each is read alone.
  const core::Value c = map.isTable() ? map.asTable().get(id) : core::Value();
  if (!c.isTable()) return std::nullopt;
  // -1 shows a correction whose value is no number, which keeps it apart from the empty result for
  // no correction.
  return c.asTable().get("value").numberOr(-1);
}

// Kind 24 writes its correction only against a target whose template holds
// every field of the filter; a filter that is no table filters nothing.
TEST(TargetFilterTest, TemplateFieldsMustAllMatch) {
  struct Case {
    const char* filter;
    bool written;
  };
  // The target's template has tmplid 101 and type 2. One wrong field fails the filter, whether it
  // stands first or last; the text "101" does not equal the number 101, and a field the template
  // lacks does not match 0.
  const Case cases[] = {
      {"", true},
      {"filter = 5,", true},
      {"filter = {},", true},
      {"filter = { tmplid = 101 },", true},
      {"filter = { tmplid = 101, type = 2 },", true},
      {"filter = { tmplid = 101, type = 1 },", false},
      {"filter = { type = 2, tmplid = 102 },", false},
      {"filter = { tmplid = \"101\" },", false},
      {"filter = { missing = 0 },", false},
  };
  const BuffHandler* handler = &handlerOf(BUFFDEFINES::DMG_BY_TARGET_TEMPLATE);
  double id = 600;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    FakeField field;
    FakeStack self(field, 1, false, Hex{0, 0, 0});
    FakeStack target(field, 2, true, Hex{1, -1, 0}, 2);
    // The handler reaches its target through the owner's enemy, since verdict is given self as
    // both owner and source; this must be set first.
    self.enemy = &target;
    id += 1;
    field.effect(id, "{ tmplid = " + core::formatNumber(id) +
                         ", type = 24, params = { optype = \"add\", role = 1, value = \"function() return 500 end\", " +
                         c.filter + " } }");
    EXPECT_EQ(field.verdict(*handler, id, self, &self), c.written);
    EXPECT_EQ(written(self, id).has_value(), c.written);
  }
}

// Kinds 10 and 21 count held effects and triggers by their groups: 10 on
// the owner or its enemy (each one held), 21 the soldiers of a side holding
// at least one; nothing counted takes the correction away.
class GroupCountTest : public ::testing::Test {
 protected:
  // Leaves self with three holdings of group 5 (effects 1 and 2 and trigger 9) and one of group 6
  // (effect 3), the enemy with one of group 5, and ally with none. The records are described
  // before the units create effects and triggers from them.
  void SetUp() override {
    for (double id : {1, 2}) held(id, 5);
    held(3, 6);
    field.effect(4, "{ tmplid = 4, type = 3, group = 5, params = { lifebase = -1 } }");
    field.trigger(9, "{ tmplid = 9, timing = 5, type = 0, group = 5, params = {}, maxtimes = -1, effectlist = {} }");
    for (double id : {1, 2, 3}) self.CreateBuff(&self, id, 1);
    self.CreateBuffTrigger(&self, 9, 1);
    enemy.CreateBuff(&enemy, 4, 1);
    self.enemy = &enemy;
    field.atkSoldiers = {&self, &ally};
    field.defSoldiers = {&enemy};
  }
  void held(double id, double group) {
    field.effect(id, "{ tmplid = " + core::formatNumber(id) + ", type = 3, group = " + core::formatNumber(group) +
                         ", params = { lifebase = -1 } }");
  }
  FakeField field;
  FakeStack self{field, 1, false, Hex{0, 0, 0}};
  FakeStack ally{field, 2, false, Hex{0, 1, -1}};
  FakeStack enemy{field, 3, true, Hex{1, -1, 0}};
};

TEST_F(GroupCountTest, CountsOfHeldGroups) {
  struct Case {
    BUFFDEFINES kind;
    const char* params;
    bool verdict;
    std::optional<double> value;  // 100 per counted one
  };
  // The formula gets the count as n. For groups 5 and 6 together, kind 10 counts 3 + 1 holdings of
  // self and gives 400, while kind 21 counts self once and ally not at all and gives 100. The text
  // "5" matches no group.
  const Case cases[] = {
      {BUFFDEFINES::DMG_BY_BUFF, "owner = 1, grouplist = {5}", true, 300},
      {BUFFDEFINES::DMG_BY_BUFF, "owner = 1, grouplist = {6}", true, 100},
      {BUFFDEFINES::DMG_BY_BUFF, "owner = 1, grouplist = {5, 6}", true, 400},
      {BUFFDEFINES::DMG_BY_BUFF, "owner = 1, grouplist = {7, \"5\"}", true, std::nullopt},
      {BUFFDEFINES::DMG_BY_BUFF, "owner = 2, grouplist = {5}", true, 100},
      {BUFFDEFINES::DMG_BY_BUFF, "owner = 3, grouplist = {5}", false, std::nullopt},
      {BUFFDEFINES::DMG_BY_BUFFED_SOLDIER, "team = 1, grouplist = {5}", true, 100},
      {BUFFDEFINES::DMG_BY_BUFFED_SOLDIER, "team = 1, grouplist = {5, 6}", true, 100},
      {BUFFDEFINES::DMG_BY_BUFFED_SOLDIER, "team = 2, grouplist = {5}", true, 100},
      {BUFFDEFINES::DMG_BY_BUFFED_SOLDIER, "team = 2, grouplist = {6}", true, std::nullopt},
      {BUFFDEFINES::DMG_BY_BUFFED_SOLDIER, "team = 3, grouplist = {5}", false, std::nullopt},
  };
  // self keeps its corrections from case to case, so each case writes under an id of its own, from
  // 701 on.
  double id = 700;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    id += 1;
    field.effect(id,
                 "{ tmplid = " + core::formatNumber(id) + ", type = " + std::to_string(static_cast<int>(c.kind)) +
                     ", params = { optype = \"add\", role = 1, value = \"function(level, n) return n * 100 end\", " +
                     c.params + " } }");
    // A count of 0 still answers true, with no correction left; false is the answer to an owner or
    // team of 3.
    EXPECT_EQ(field.verdict(handlerOf(c.kind), id, self, &self), c.verdict);
    EXPECT_EQ(written(self, id), c.value);
  }
}

}  // namespace
}  // namespace combat
