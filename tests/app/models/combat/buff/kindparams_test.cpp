/*
 * Checks how the text of an effect record turns into the typed parameter sets that the effect
 * kinds work with. Each test lists params texts with the values they must give, builds an effect
 * from each text, and reads one or more sets from it with KindParams. No handler runs, so the
 * tests cover the reading alone: defaults, wrong types, formulas and lists. The last test does the
 * same for the group time key, which effect records and trigger records make directly.
 */
#include "app/models/combat/buff/kindparams.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/buff/buffhandle.hpp"
#include "core/format.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeUnit;

// Effects of level 3 made of records with a given params text; the typed
// sets are read from them as the kinds' first calls read them.
class KindParamsTest : public ::testing::Test {
 protected:
  // Each call describes a record under a new id, so no case reads a record or a parameter set left
  // by an earlier one.
  std::shared_ptr<BuffEffect> effect(const std::string& params, const std::string& extra = "") {
    id += 1;
    field.effect(id, "{ tmplid = " + core::formatNumber(id) + ", type = 22, " + extra + " params = {" + params + "} }");
    const core::Value tmpl = field.m_BuffGetter.GetEffectTmpl(id);
    // The effect is constructed directly instead of being applied to the unit, so kind 22 needs no
    // handler here. The unit is both owner and source, and level 3 is what the formulas below
    // receive.
    return std::make_shared<BuffEffect>(std::make_shared<const EffectRecord>(tmpl), 3, unit, &unit, nullptr);
  }
  FakeField field;
  FakeUnit unit{field, CombatEnum::SOLDIER, 1};
  double id = 500;
};

// Gives the readers below a definite return type, as a lambda cannot deduce one from a bare braced
// list. Integers are cast to double before they go in, because a braced list refuses that
// conversion for values not known at compile time.
std::vector<double> V(std::initializer_list<double> v) { return v; }

// Entries read as numbers: a missing entry, a number written as text, a
// boolean, a table or a formula all read as the default; whole-number
// fields take a number's whole value only, 0 otherwise.
TEST_F(KindParamsTest, NumbersReadWithTheirDefaults) {
  using Read = std::function<std::vector<double>(BuffEffect&)>;
  // The number of jumps defaults to 1, not 0, which tells an absent entry from one that was read
  // as 0.
  const Read jump = [](BuffEffect& e) {
    const auto& p = e.KindParams<kinds::JumpParams>();
    return V({p.distance, p.number, p.triggerid});
  };
  // prob may be a number or a formula of the level alone, so at takes the level; the key defaults
  // to 1.
  const Read streak = [](BuffEffect& e) {
    const auto& p = e.KindParams<kinds::StreakParams>();
    return V({p.streakKey, p.prob.at(e.m_nLevel), p.times});
  };
  // type keeps its fraction while typeText drops it towards zero: 1.7 gives 1 and -2.5 gives -2. A
  // value too large for an int, such as 1e20, gives 0.
  const Read cold = [](BuffEffect& e) {
    const auto& p = e.KindParams<kinds::SkillColdParams>();
    return V({p.type, p.coldtime, p.skilltmplid, static_cast<double>(p.typeText)});
  };
  // The ids of an anima must be whole: 7.5 reads as 0 here and is not cut to 7 as typeText would
  // be.
  const Read reflect = [](BuffEffect& e) {
    const auto& p = e.KindParams<kinds::ReflectParams>();
    return V({p.reflectType, p.number, static_cast<double>(p.anima.id), static_cast<double>(p.anima.anchor)});
  };
  const Read heal = [](BuffEffect& e) {
    const auto& p = e.KindParams<kinds::DmgToHealParams>();
    return V({p.percent, static_cast<double>(p.anima.id), static_cast<double>(p.anima.anchor)});
  };
  // The same entry is kept twice, as the plain number and as a whole id: 2.5 stays 2.5 in effect
  // but gives 0 in effectId.
  const Read trans = [](BuffEffect& e) {
    const auto& p = e.KindParams<kinds::TransParams>();
    return V({p.effect, static_cast<double>(p.effectId)});
  };
  const Read collide = [](BuffEffect& e) {
    const auto& p = e.KindParams<kinds::CollideParams>();
    return V({p.power, p.powermax});
  };
  // The bits are not cut from a fraction either: 2.5 gives 0, not 2.
  const Read time = [](BuffEffect& e) {
    return V({static_cast<double>(e.KindParams<kinds::BuffTimeParams>().teamBits)});
  };
  const Read missile = [](BuffEffect& e) {
    const auto& p = e.KindParams<kinds::ShieldMissileParams>();
    return V({p.projectile, p.damageBuff.numberOr(-1)});
  };
  // type and subtype are kept as values, not numbers, so an absent one can be told from 0;
  // numberOr(-1) makes that visible.
  const Read shield = [](BuffEffect& e) {
    const auto& p = e.KindParams<kinds::ShieldParams>();
    return V({p.limit, p.type.numberOr(-1), p.subtype.numberOr(-1)});
  };
  // Reads five sets from one effect, which shows that each set takes its own keys from the shared
  // params. percent defaults to 0 for RaiseDeadParams but to 10000 for DmgToHealParams.
  const Read single = [](BuffEffect& e) {
    return V({e.KindParams<kinds::RaiseDeadParams>().percent, e.KindParams<kinds::OverTimeParams>().type,
              e.KindParams<kinds::DispelParams>().buffnum, e.KindParams<kinds::ImmuneParams>().prob,
              e.KindParams<kinds::PursuitParams>().skillId});
  };
  // read refers to one of the readers above and does not copy it, so they must stay alive as long
  // as the cases.
  struct Case {
    const char* name;
    const Read& read;
    const char* params;
    std::vector<double> want;
  };
  // The odd rows hold entries of the wrong type and must give what the absent row gives, where
  // there is one. The streak formula yields 3 * 100 = 300 at level 3; a formula that answers true
  // yields 0, and percent takes no formula at all.
  const Case cases[] = {
      {"jump absent", jump, "", {0, 1, 0}},
      {"jump numbers", jump, "distance = 2.5, number = -1, triggerid = 77", {2.5, -1, 77}},
      {"jump odd", jump, "distance = \"2\", number = true, triggerid = {1}", {0, 1, 0}},
      {"streak absent", streak, "", {1, 0, 0}},
      {"streak numbers", streak, "streakKey = 2, prob = 1500, times = 3", {2, 1500, 3}},
      {"streak odd", streak, "streakKey = \"2\", prob = \"1500\", times = \"3\"", {1, 0, 0}},
      {"streak prob formula", streak, "prob = \"function(level) return level * 100 end\"", {1, 300, 0}},
      {"streak formula without number", streak, "prob = \"function(level) return true end\"", {1, 0, 0}},
      {"cold absent", cold, "", {0, 0, 0, 0}},
      {"cold fraction", cold, "type = 1.7, coldtime = 500, skilltmplid = 9", {1.7, 500, 9, 1}},
      {"cold negative fraction", cold, "type = -2.5", {-2.5, 0, 0, -2}},
      {"cold type beyond int", cold, "type = 1e20", {1e20, 0, 0, 0}},
      {"reflect absent", reflect, "", {0, 1, 0, 0}},
      {"reflect numbers", reflect, "reflectType = 2, number = 3, animaid = 7, animaanchor = 2", {2, 3, 7, 2}},
      {"reflect odd", reflect, "reflectType = \"1\", number = \"3\", animaid = 7.5, animaanchor = \"2\"", {0, 1, 0, 0}},
      {"heal absent", heal, "", {10000, 0, 0}},
      {"heal numbers", heal, "percent = 2500, animaid = 4, animaanchor = -1", {2500, 4, -1}},
      {"heal text", heal, "percent = \"2500\"", {10000, 0, 0}},
      {"heal formula", heal, "percent = \"function() return 1 end\"", {10000, 0, 0}},
      {"trans whole", trans, "effect = 12", {12, 12}},
      {"trans fraction", trans, "effect = 2.5", {2.5, 0}},
      {"trans beyond int", trans, "effect = 1e300", {1e300, 0}},
      {"trans text", trans, "effect = \"12\"", {0, 0}},
      {"collide", collide, "power = -2, powermax = \"4\"", {-2, 0}},
      {"team bits", time, "team = 3", {3}},
      {"team fraction", time, "team = 2.5", {0}},
      {"team text", time, "team = \"1\"", {0}},
      {"missile", missile, "projectile = 5, damagebuffid = 6", {5, 6}},
      {"missile odd", missile, "projectile = \"5\", damagebuffid = \"6\"", {0, -1}},
      {"shield", shield, "limit = 30, type = 1, subtype = 2", {30, 1, 2}},
      {"shield odd", shield, "limit = \"30\", subtype = true", {0, -1, -1}},
      {"singles absent", single, "", {0, 0, 0, 0, 0}},
      {"singles", single, "percent = 5000, type = 2, buffnum = 3, prob = 4000, skillid = 9", {5000, 2, 3, 4000, 9}},
      {"singles odd",
       single,
       "percent = \"1\", type = \"2\", buffnum = true, prob = {}, skillid = \"9\"",
       {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto e = effect(c.params);
    EXPECT_EQ(c.read(*e), c.want);
  }
}

// A chance is a number unless its formula of (level, owner) is there; the
// formula's odd answer is 0, and a formula under the number's own key
// stands in for it where the kind reads one key for both.
TEST_F(KindParamsTest, OwnerFormulasStandInForNumbers) {
  // The last four fields are the results expected from ChanceParams (prob and times),
  // AddStreakParams and PursuitParams, read from the same effect.
  struct Case {
    const char* params;
    double prob, times, addStreak, pursuit;
  };
  // A working probFunc wins over prob and value: 3 * 10 = 30 replaces both 300 and 4. probFunc = 5
  // is no formula, so the numbers stand, but a formula that answers true gives 0 and does not fall
  // back to prob = 300. times has its formula under its own key: 3 + 1 = 4.
  const Case cases[] = {
      {"", 0, 0, 0, 0},
      {"prob = 300, times = 2, value = 4", 300, 2, 4, 300},
      {"prob = \"300\", times = \"2\", value = \"4\"", 0, 0, 0, 0},
      {"probFunc = \"function(level, owner) return level * 10 end\", prob = 300, value = 4", 30, 0, 30, 30},
      {"probFunc = 5, prob = 300, value = 4", 300, 0, 4, 300},
      {"probFunc = \"function() return true end\", prob = 300", 0, 0, 0, 0},
      {"times = \"function(level) return level + 1 end\"", 0, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    const auto e = effect(c.params);
    const auto& chance = e->KindParams<kinds::ChanceParams>();
    // These take the whole effect and not just its level, since the formula is also given the
    // owner.
    EXPECT_EQ(chance.prob.at(*e), c.prob);
    EXPECT_EQ(chance.times.at(*e), c.times);
    // The number comes from value but the formula from probFunc, the key that ChanceParams and
    // PursuitParams use too.
    EXPECT_EQ(e->KindParams<kinds::AddStreakParams>().value.at(*e), c.addStreak);
    EXPECT_EQ(e->KindParams<kinds::PursuitParams>().prob.at(*e), c.pursuit);
  }
}

// Lists keep their numbers in order (texts, booleans and tables left out);
// a list that is no table is empty.
TEST_F(KindParamsTest, GroupListsKeepTheirNumbers) {
  struct Case {
    const char* params;
    std::vector<double> groups;
    std::vector<std::string> timeNames;
  };
  // Of the six entries 3, 2.5 and -1 remain. Fractions and negative numbers are valid groups,
  // while the text "2" is dropped and not converted.
  const Case cases[] = {
      {"", {}, {}},
      {"grouplist = 4", {}, {}},
      {"grouplist = {}", {}, {}},
      {"grouplist = {3, \"2\", 2.5, true, {1}, -1}",
       {3, 2.5, -1},
       {"BUFF_GROUP_TIME3", "BUFF_GROUP_TIME2.5", "BUFF_GROUP_TIME-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    const auto e = effect(c.params);
    EXPECT_EQ(e->KindParams<kinds::DispelParams>().groups, c.groups);
    EXPECT_EQ(e->KindParams<kinds::ImmuneParams>().groups, c.groups);
    EXPECT_EQ(e->KindParams<kinds::BuffTimeParams>().groups, c.groups);
    // The names follow the order of the list and use the short number text, so group 3 gives
    // BUFF_GROUP_TIME3 without a decimal part. The trigger tests set such a key in a unit's
    // special parameters.
    EXPECT_EQ(e->KindParams<kinds::GroupTimeParams>().names, c.timeNames);
  }
}

// Texts: a special parameter's name is the display text of whatever the
// record holds (its value a number or a formula of the level, else 0); a
// reference key only a text; "absolute" exactly.
TEST_F(KindParamsTest, TextsReadAsTheirKeysDid) {
  struct Case {
    const char* params;
    std::string name;
    double value;
    std::optional<std::string> refKey;
    bool absolute;
  };
  // A name is turned into text whatever its type, so an absent one reads "nil" and 12 reads "12",
  // while refKey = 5 counts as no key. "Absolute" with a capital is not accepted, and the formula
  // gives 3 * 2 = 6.
  const Case cases[] = {
      {"", "nil", 0, std::nullopt, false},
      {"name = \"SKILL_RANGE\", value = 2, refKey = \"NO_SKILL\", operate = \"absolute\"", "SKILL_RANGE", 2, "NO_SKILL",
       true},
      {"name = 12, value = \"2\", refKey = 5, operate = \"Absolute\"", "12", 0, std::nullopt, false},
      {"name = true, value = \"function(level) return level * 2 end\", refKey = \"\", operate = 1", "true", 6, "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    const auto e = effect(c.params);
    const auto& special = e->KindParams<kinds::SPParamsParams>();
    EXPECT_EQ(special.name, c.name);
    EXPECT_EQ(special.value.at(e->m_nLevel), c.value);
    EXPECT_EQ(e->KindParams<kinds::RefParams>().key, c.refKey);
    EXPECT_EQ(e->KindParams<kinds::GroupTimeParams>().absolute, c.absolute);
  }
}

// Marks need a table of types and a number range; the types that are no
// numbers are skipped, in list order.
TEST_F(KindParamsTest, MarkTypesAndRange) {
  struct Case {
    const char* params;
    bool usable;
    std::vector<double> types;
  };
  // An empty table of types is still usable, but a missing or text range is not, and then the
  // types are left empty even if the list was good. Repeated types stay, so 4 appears twice, and a
  // range may be a fraction.
  const Case cases[] = {
      {"", false, {}},
      {"soldierType = {1, 2}", false, {}},
      {"soldierType = {1, 2}, markRange = \"2\"", false, {}},
      {"soldierType = 3, markRange = 2", false, {}},
      {"soldierType = {}, markRange = 2", true, {}},
      {"soldierType = {4, \"x\", 1, true, 4}, markRange = 2.5", true, {4, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    const auto e = effect(c.params);
    const auto& p = e->KindParams<kinds::MarkParams>();
    EXPECT_EQ(p.usable, c.usable);
    std::vector<double> types;
    // The types are stored as values; they are turned into plain numbers here to be compared with
    // the expected list.
    for (const core::Value& t : p.types) types.push_back(t.asNumber());
    EXPECT_EQ(types, c.types);
  }
}

// Kind 1's entries: the list when addattrtype holds and the list has
// entries (places counted over every entry), else the record's own entry
// when it has all three fields; names, the operation, races and the
// special parameter names converted once.
TEST_F(KindParamsTest, AttributeChangeEntries) {
  // index is the entry's place in the list, counting from 1 and including places whose entry is
  // skipped.
  struct Entry {
    std::string name;
    bool share;
    std::vector<double> races;
    double index;
  };
  struct Case {
    const char* params;
    std::vector<Entry> entries;
    std::vector<std::string> spNames;
  };
  const std::string own = "attrtype = \"attack\", operate = \"absolute\", value = 5";
  // The first place holds 5, which is no entry but still counts, so the two tables after it get
  // the places 2 and 3.
  const std::string list =
      "addattrlist = { 5, { attrtype = \"hp\", operate = \"share\", value = 1, racelist = {1, \"2\", 3} }, "
      "{ attrtype = 7, operate = \"absolute\", value = 2 } }";
  // The cases keep bare pointers into these strings, so the array must be declared before them and
  // outlive them.
  const std::string lists[] = {
      own,
      "attrtype = 7, operate = 3, value = 1",
      "attrtype = \"attack\", operate = \"absolute\"",
      "addattrtype = true, " + list,
      "addattrtype = false, " + list + ", " + own,
      "addattrtype = true, addattrlist = {}, " + own,
      own + ", spparams = \"A,,B\"",
      own + ", spparams = \"\"",
      own + ", spparams = 5",
  };
  // An attrtype that is a number gives no name but does not drop the entry, and an operate other
  // than "absolute", even 3, reads as share. A record without value has no entry. The own entry is
  // used when addattrtype is false or the list is empty, and has index 1. "A,,B" is split at each
  // comma and keeps the empty middle part.
  const Case cases[] = {
      {lists[0].c_str(), {{"attack", false, {}, 1}}, {}},
      {lists[1].c_str(), {{"", true, {}, 1}}, {}},
      {lists[2].c_str(), {}, {}},
      {lists[3].c_str(), {{"hp", true, {1, 3}, 2}, {"", false, {}, 3}}, {}},
      {lists[4].c_str(), {{"attack", false, {}, 1}}, {}},
      {lists[5].c_str(), {{"attack", false, {}, 1}}, {}},
      {lists[6].c_str(), {{"attack", false, {}, 1}}, {"A", "", "B"}},
      {lists[7].c_str(), {{"attack", false, {}, 1}}, {""}},
      {lists[8].c_str(), {{"attack", false, {}, 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    const auto e = effect(c.params);
    const auto& p = e->KindParams<kinds::ModifyParams>();
    // Must be an ASSERT: a differing size ends the test here, before the loop can index past the
    // end of p.entries.
    ASSERT_EQ(p.entries.size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(p.entries[i].name, c.entries[i].name);
      EXPECT_EQ(p.entries[i].share, c.entries[i].share);
      EXPECT_EQ(p.entries[i].races, c.entries[i].races);
      EXPECT_EQ(p.entries[i].index, c.entries[i].index);
    }
    EXPECT_EQ(p.spNames, c.spNames);
  }
}

// A summon's template ids (0 for what is no number), its attribute
// overrides with a text type only, and its placing.
TEST_F(KindParamsTest, SummonLists) {
  struct Case {
    const char* params;
    std::vector<double> ids;
    std::vector<std::string> overrides;  // type, "=" when absolute
    double initPos;
  };
  // A templatelist entry that is no number keeps its place as 0, unlike in the group lists, so
  // four entries give four ids. Overrides without a text type are dropped instead, and the one
  // with "Absolute" stays but is not absolute.
  const Case cases[] = {
      {"", {}, {}, 0},
      {"templatelist = 101, initPos = \"1\"", {}, {}, 0},
      {"templatelist = {101, \"x\", 0, 102.5}, initPos = 3", {101, 0, 0, 102.5}, {}, 3},
      {"addattrlist = { { attrtype = \"hp\", operate = \"absolute\" }, { attrtype = 5 }, 7, { attrtype = \"attack\", "
       "operate = \"Absolute\" } }",
       {},
       {"hp=", "attack"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    const auto e = effect(c.params);
    const auto& p = e->KindParams<kinds::SummonParams>();
    EXPECT_EQ(p.templateIds, c.ids);
    std::vector<std::string> overrides;
    // Type and flag are joined into one text, so a whole override can be compared at once: "hp="
    // is an absolute change of hp.
    for (const auto& o : p.overrides) overrides.push_back(o.type + (o.absolute ? "=" : ""));
    EXPECT_EQ(overrides, c.overrides);
    EXPECT_EQ(p.initPos, c.initPos);
  }
}

// The name of a group's time bonus is made once a record: the group's
// number text, nothing without a group.
TEST_F(KindParamsTest, GroupTimeNameOfARecord) {
  // extra is placed between two other entries of the record, so it has to bring its own trailing
  // comma.
  struct Case {
    const char* extra;
    std::string want;
  };
  const Case cases[] = {
      {"", ""}, {"group = 3,", "BUFF_GROUP_TIME3"}, {"group = 2.5,", "BUFF_GROUP_TIME2.5"}, {"group = \"3\",", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    id += 1;
    // The group stands beside params and not inside it, and the key is made by the record itself,
    // so no effect is needed here.
    field.effect(id, "{ tmplid = " + core::formatNumber(id) + ", type = 22, " + c.extra + " params = {} }");
    EXPECT_EQ(EffectRecord(field.m_BuffGetter.GetEffectTmpl(id)).groupTimeKey, c.want);
    field.trigger(id, "{ tmplid = " + core::formatNumber(id) + ", timing = 1, " + c.extra + " effectlist = {} }");
    // The trigger record goes under the same id as the effect record, as the two are looked up
    // separately, and must make the same key. A group given as the text "3" counts as no group in
    // both.
    EXPECT_EQ(TriggerRecord(field.m_BuffGetter.GetTriggerTmpl(id)).groupTimeKey, c.want);
  }
}

}  // namespace
}  // namespace combat
