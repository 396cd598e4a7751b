// Template lookups: per-id caches that keep hits and drop misses, ids that
// may name a file, the reroll rows read whole, the skill-book question.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/controls/common/services/hub.hpp"
#include "app/models/item/itemmanager.hpp"
#include "core/table.hpp"
#include "tests/app/models/item/item_fixture.hpp"

namespace {

using core::Value;
using itemtest::ItemFixture;

// Checks the item manager's template lookups by counting how often each file is read. A record
// that was found is kept and handed out again, while a missing one is looked for at every request.
// The reroll rows differ: their single file is read once, even when it is absent. The remaining
// tests cover the order of items before equipment, the questions asked about the bag, and the
// constants that data can read.
std::string nameOf(const Value& tmpl) { return std::string(app::recordField(tmpl, "name").textOr("<none>")); }

TEST_F(ItemFixture, EachFamilyReadsItsFolderOnceAndKeepsTheRecord) {
  struct Case {
    const char* family;
    // A pointer to member lets one loop run the same check over the five lookups.
    Value (item::ItemManager::*lookup)(double);
    double id;
    const char* file;
    const char* field;
    Value expected;
  };
  const std::vector<Case> cases = {
      {"item", &item::ItemManager::GetItemTemplate, 1, "config/item/1", "name", Value("矿石")},
      {"equipment", &item::ItemManager::GetEquipTemplate, 7, "config/equips/7", "name", Value("长剑")},
      {"set", &item::ItemManager::GetEquipSympTemplate, 1, "config/equipsymp/1", "name", Value("勇者套装")},
      {"extra attribute", &item::ItemManager::GetEquipExAttrTemplate, 31, "config/equipexattr/31", "attrValueMax",
       Value(12)},
      {"chart", &item::ItemManager::GetEquipChartTemplate, 41, "config/equipchart/41", "equipTmplId", Value(8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    const Value first = (mgr().*c.lookup)(c.id);
    const Value again = (mgr().*c.lookup)(c.id);
    EXPECT_EQ(app::recordField(first, c.field), c.expected);
    // Equal contents would not be enough here: both calls must return the very same table.
    EXPECT_EQ(first.identity(), again.identity()) << "the kept record itself";
    EXPECT_EQ(files.reads(c.file), 1);
  }
}

TEST_F(ItemFixture, AnIdWithoutAFileIsReadAgainAtEveryRequest) {
  EXPECT_TRUE(mgr().GetItemTemplate(99).isNil());
  EXPECT_TRUE(mgr().GetItemTemplate(99).isNil());
  EXPECT_EQ(files.reads("config/item/99"), 2);
  // An empty file is a miss too, and a file that appears later is found.
  files.set("config/equips/8", "");
  // The empty result must not be kept, or the text set next would never be seen.
  EXPECT_TRUE(mgr().GetEquipTemplate(8).isNil());
  files.set("config/equips/8", "{name = \"新剑\", icon = 80, quality = 1, type = 1}");
  EXPECT_EQ(nameOf(mgr().GetEquipTemplate(8)), "新剑");
  EXPECT_EQ(files.reads("config/equips/8"), 2);
}

TEST_F(ItemFixture, OnlyWholeNumberIdsNameATemplateFile) {
  // The manager is reached before the counts are cleared, so that reading its source table is not
  // taken for a template read.
  mgr();  // its source table read
  files.clearReads();
  // Fractions, values outside the 32-bit integer range, NaN and infinity are refused before a file
  // name is built. Cutting 1.5 down to 1, for example, would wrongly find the ore.
  for (double id : {1.5, -0.25, 3e9, -3e9, std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(mgr().GetItemTemplate(id).isNil());
    EXPECT_TRUE(mgr().GetEquipTemplate(id).isNil());
    EXPECT_TRUE(mgr().GetEquipChartTemplate(id).isNil());
  }
  EXPECT_EQ(files.totalReads(), 0);
  // From data, an id that is not a number reads nothing either.
  const Value text[] = {Value("1")};
  EXPECT_TRUE(mgr().call("GetItemTemplate", core::Args(text, 1)).isNil());
  EXPECT_EQ(files.totalReads(), 0);
}

TEST_F(ItemFixture, RerollRowsAreReadWholeOnceAndFoundByGrade) {
  const Value two = mgr().GetEquipRandExAttrTemplate(2);
  ASSERT_TRUE(two.isTable());
  EXPECT_EQ(app::recordField(two, "grade"), Value(2));
  EXPECT_TRUE(mgr().GetEquipRandExAttrTemplate(1).isTable());
  // The file has no row for grade 3. That answer comes from the rows already held, so the count
  // below stays at one after three lookups.
  EXPECT_TRUE(mgr().GetEquipRandExAttrTemplate(3).isNil());
  EXPECT_EQ(files.reads(item::ItemManager::kRandExAttrFile), 1);
}

TEST_F(ItemFixture, WithoutTheRerollFileEveryGradeHasNoRow) {
  // An override of nullopt makes the reader report no file, even if one lies in the fixture or
  // source folders.
  files.set(item::ItemManager::kRandExAttrFile, std::nullopt);
  EXPECT_TRUE(mgr().GetEquipRandExAttrTemplate(1).isNil());
  EXPECT_TRUE(mgr().GetEquipRandExAttrTemplate(2).isNil());
  // Unlike a missing template, the missing reroll file is not asked for again by the second
  // lookup.
  EXPECT_EQ(files.reads(item::ItemManager::kRandExAttrFile), 1);
}

TEST_F(ItemFixture, ItemTemplatesComeBeforeEquipmentOfTheSameId) {
  // Gives id 1 an equipment template as well; without it the item would have no rival and the
  // order would go untested.
  files.set("config/equips/1", "{name = \"同号装备\", icon = 1, quality = 1, type = 1}");
  EXPECT_EQ(nameOf(mgr().itemOrEquipTemplate(1)), "矿石");
  EXPECT_EQ(nameOf(mgr().itemOrEquipTemplate(7)), "长剑");
  EXPECT_TRUE(mgr().itemOrEquipTemplate(99).isNil());
  // The effects below the model see the same through its service.
  app::ItemTemplates* service = app::itemTemplates();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(nameOf(service->itemOrEquipTemplate(1)), "矿石");
  EXPECT_EQ(nameOf(service->itemOrEquipTemplate(7)), "长剑");
  EXPECT_TRUE(service->itemOrEquipTemplate(99).isNil());
}

TEST_F(ItemFixture, ASkillBookStackOfAnyCountMeansTheBagHasASkillBook) {
  struct Case {
    const char* what;
    std::vector<native::playerdata::SyncRow> rows;
    // The answer rests on the template that a record names, not on its stack: template 2 is a
    // skill book and counts even at stack 0, while template 99 cannot be found and so does not.
    bool expected;
  };
  // Records: tmplId, stack, new.
  const std::vector<Case> cases = {
      {"no items", {}, false},
      {"only ore", {{1, {Value(1), Value(5), Value(0)}}}, false},
      {"one book among ore", {{1, {Value(1), Value(5), Value(0)}}, {2, {Value(2), Value(1), Value(0)}}}, true},
      {"a book stack of 0", {{3, {Value(2), Value(0), Value(0)}}}, true},
      {"a template without a file", {{4, {Value(99), Value(1), Value(0)}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the records of the case before, which would otherwise still be in the bag.
    data().resetData();
    if (!c.rows.empty()) sync("item", c.rows);
    EXPECT_EQ(mgr().HaveSkillBook(), c.expected);
  }
}

TEST_F(ItemFixture, NothingInTheBagIsEverNewForTheMainBar) {
  // Both records carry 1 in their third field, new, and the answer is still false.
  sync("item", {{1, {Value(1), Value(5), Value(1)}}, {2, {Value(2), Value(1), Value(1)}}});
  EXPECT_FALSE(mgr().HaveItemNew());
}

TEST_F(ItemFixture, DataSeesTheItemTypesAndChestKinds) {
  EXPECT_EQ(mgr().member("Tp_Normal"), Value(1));
  EXPECT_EQ(mgr().member("Tp_Skill"), Value(2));
  EXPECT_EQ(mgr().member("Tp_Treasure"), Value(3));
  EXPECT_EQ(mgr().member("Tp_EquipChart"), Value(4));
  // The chest kinds sit in a table of their own, so their values 1 and 2 may repeat those of the
  // item types.
  const Value kinds = mgr().member("TreasureSubTypeDef");
  EXPECT_EQ(app::recordField(kinds, "ItemType_General"), Value(1));
  EXPECT_EQ(app::recordField(kinds, "ItemType_Choose"), Value(2));
}

}  // namespace
