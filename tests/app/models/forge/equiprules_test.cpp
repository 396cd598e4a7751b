// What the equipment screens work out from the records: candidates for a
// hero's slot, worn set counts, the reroll price, the kind list's order and
// the smithy's charts with their material.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/forge/equiprules.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "tests/app/models/forge/forge_fixture.hpp"
#include "tests/support/shipped_records.hpp"

namespace {

// Feeds records into the forge fixture's player data and checks what the equipment rules derive
// from them: candidate order, set counts, reroll costs, kind list order and chart upgrades. Two
// further tests use no app; they read the shipped config tables and scenario files and check that
// these agree with each other. Both groups go through kindTableName and sortedKindEntries, so a
// change to the table naming or the sort shows up in the unit test and in the data checks. Results
// are mostly compared as lists of ids, where order counts.
class EquipRulesTest : public forgetest::ForgeFixture {
 protected:
  static std::vector<double> ids(const std::vector<core::Value>& records) {
    std::vector<double> out;
    for (const auto& r : records) out.push_back(app::recordField(r, "dataId").numberOr(0));
    return out;
  }
};

// Shipped templates: 501 and 503 are type 1 (sortid 10 and 5), 502 and 504 type 2.
TEST_F(EquipRulesTest, TheWornPieceComesFirstThenBySortidAndOthersPiecesAreLeftOut) {
  const double H = 7, other = 8;
  piece(1, 501, H);                 // A, worn by H
  piece(2, 501);                    // B
  piece(3, 503);                    // C, sortid 5
  piece(4, 503, other);             // another hero's
  piece(5, 501, 0, 1773100900, 1);  // in a forge slot
  piece(6, 502);                    // another type
  // The worn piece 1 leads although its sortid 10 is higher than the 5 of piece 3; the free pieces
  // follow by sortid upwards, 3 before 2. Pieces 4, 5 and 6 drop out for their hero, their forge
  // slot and their type.
  EXPECT_EQ(ids(forge::equipCandidates(*app_, 1, H)), (std::vector<double>{1, 3, 2}));
  // With hero 0 piece 1 goes as well, since hero 7 wears it.
  EXPECT_EQ(ids(forge::equipCandidates(*app_, 1, 0)), (std::vector<double>{3, 2})) << "nobody's pieces only";
}

TEST_F(EquipRulesTest, TheWornSetCountCountsTheHerosPiecesOfThatSet) {
  // Templates 503, 504 and 505 belong to set 1 and 501 does not, so hero 7 wears four pieces but
  // counts three. The wearer is stated in both the equip and the heroequip records, and the two
  // are kept in agreement here.
  piece(1, 503, 7);
  piece(2, 504, 7);
  piece(3, 505, 7);
  piece(4, 501, 7);
  piece(5, 505, 8);
  worn(1, 7, 1);
  worn(2, 7, 2);
  worn(3, 7, 3);
  worn(4, 7, 4);
  worn(5, 8, 5);
  EXPECT_EQ(forge::wornSetCount(*app_, 7, 1), 3);
  EXPECT_EQ(forge::wornSetCount(*app_, 8, 1), 1);
  EXPECT_EQ(forge::wornSetCount(*app_, 0, 1), 0) << "no hero: no tier reached";
}

TEST_F(EquipRulesTest, TheRerollPriceMergesByKindAndCountsEachLock) {
  const auto row = [](const char* text) { return app::Serialize::unserialize(text); };
  // The base cost names kind 2 twice, 200 and 50, which must merge to 250. Each lock adds 10 of
  // kind 1 and 5 of kind 2, so the lock cost partly falls on a kind the base already has.
  const core::Value withLock =
      row("{grade = 1, cost = {{type = 1, param = 2, value = 200}, {type = 1, param = 2, value = 50}},"
          " lockCost = {{type = 1, param = 1, value = 10}, {type = 1, param = 2, value = 5}}}");
  const core::Value noLock = row("{grade = 2, cost = {{type = 1, param = 2, value = 400}}}");
  using Locks = std::map<double, int>;
  struct Case {
    const char* what;
    core::Value row;
    // Extra attribute id to its lock flag, 1 for locked. An empty map is a case of its own: the
    // lock cost is then left out, whereas flags that are all 0 still bring in kind 1 at value 0.
    Locks locks;
    // Compared in order: kinds stand where they first appear, base cost before lock cost. Two
    // locks give 250 + 2*5 = 260 of kind 2, then 2*10 = 20 of kind 1.
    std::vector<std::pair<double, double>> costs;  // (param, value), all currencies
    bool allLocked;
  } cases[] = {
      {"no locks seen yet", withLock, {}, {{2, 250}}, false},
      {"none locked: the lock kind at 0", withLock, {{1, 0}, {2, 0}, {3, 0}}, {{2, 250}, {1, 0}}, false},
      {"one lock", withLock, {{1, 1}, {2, 0}, {3, 0}}, {{2, 255}, {1, 10}}, false},
      {"two locks double it", withLock, {{1, 1}, {2, 1}, {3, 0}}, {{2, 260}, {1, 20}}, false},
      {"all locked", withLock, {{1, 1}, {2, 1}, {3, 1}}, {{2, 265}, {1, 30}}, true},
      {"no lock cost: never all locked", noLock, {{1, 1}, {2, 1}}, {{2, 400}}, false},
      {"no row", core::Value(), {{1, 1}}, {}, false},
  };
  for (const Case& c : cases) {
    const forge::RerollCost r = forge::rerollCost(c.row, c.locks);
    std::vector<std::pair<double, double>> got;
    for (const auto& e : r.costs) got.emplace_back(e.param, e.value);
    EXPECT_EQ(got, c.costs) << c.what;
    EXPECT_EQ(r.allLocked, c.allLocked) << c.what;
  }
}

TEST_F(EquipRulesTest, TheKindListGoesBySortThenRarityDownThenIdUp) {
  const core::Value table = app::Serialize::unserialize(
      "{{id = 5, sort = 1, rarity = 1}, {id = 2, sort = 2, rarity = 1}, {id = 9, sort = 2, rarity = 3},"
      " {id = 3, sort = 1, rarity = 1}, {id = 1, sort = 2, rarity = 1}}");
  std::vector<double> order;
  for (const auto& e : forge::sortedKindEntries(table)) order.push_back(app::recordField(e, "id").numberOr(0));
  // The higher sort comes first, so 9, 1 and 2 (sort 2) precede 3 and 5 (sort 1). Within sort 2,
  // rarity 3 puts 9 ahead, and equal rarities fall back to the lower id.
  EXPECT_EQ(order, (std::vector<double>{9, 1, 2, 3, 5}));
  const core::Value tmpl = app::Serialize::unserialize("{quality = 3, type = 2, grade = 1, star = 0}");
  // The name joins quality, type, grade and star in that order; the four different values would
  // expose a swap.
  EXPECT_EQ(forge::kindTableName(tmpl), "3_2_1_0");
}

// Every shipped piece that rolls extra attributes has its kind table, and
// each entry repeats the extra-attribute template of its id: the list shows
// the best rolls of the templates the piece can get.
TEST(ShippedEquipment, EveryPieceThatRollsExtraAttributesHasItsKindTable) {
  const app::FileReader reader = app::configFolderReader(GAME_SOURCE_DIR "/config");
  int pieces = 0;
  for (const auto& [file, tmpl] : testsupport::shippedRecords("equips")) {
    ASSERT_TRUE(tmpl.isTable()) << file;
    // A piece that rolls no extra attributes needs no kind table, so it is neither checked nor
    // counted.
    if (app::numberField(tmpl, "exAttr") <= 0) continue;
    ++pieces;
    const std::string kind = forge::kindTableName(tmpl);
    const std::vector<core::Value> entries =
        forge::sortedKindEntries(app::readRecord(reader, "config/equipexattrshow/" + kind));
    // EXPECT rather than ASSERT, so one run names each piece that lacks its table.
    EXPECT_FALSE(entries.empty()) << "piece " << file << " has no kind table " << kind;
    for (const core::Value& e : entries) {
      const double id = app::numberField(e, "id");
      const core::Value ex = app::readRecord(reader, "config/equipexattr/" + core::formatNumber(id));
      ASSERT_TRUE(ex.isTable()) << kind << " names extra attribute " << id;
      for (const char* key : {"attrType", "attrParam", "attrValueMax"})
        EXPECT_EQ(app::numberField(e, key), app::numberField(ex, key)) << kind << " entry " << id << " " << key;
    }
  }
  // Keeps the test from passing without checking anything, should the records not be found or
  // exAttr no longer be read.
  EXPECT_GE(pieces, 8);
}

// The pieces of the shipped scenarios carry what a server would send them:
// no more extra attributes than their template rolls, each one its kind
// table lists, at most that entry's best roll.
TEST(ShippedEquipment, TheScenariosPiecesCarryOnlyExtraAttributesTheirTemplatesRoll) {
  const app::FileReader reader = app::configFolderReader(GAME_SOURCE_DIR "/config");
  const std::string folder = GAME_SOURCE_DIR "/tools/localserver/scenarios/";
  std::vector<std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(folder))
    if (f.path().extension() == ".json") files.push_back(f.path().filename().string());
  // Directory order is unspecified; sorting makes failures come out in the same order on each
  // machine.
  std::sort(files.begin(), files.end());
  int records = 0;
  for (const std::string& file : files) {
    std::ifstream in(folder + file);
    // The extra parentheses around the first iterator keep this a variable; without them the line
    // would declare a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const core::Decoded<core::Document> doc = core::readJson(text, file);
    ASSERT_TRUE(doc.ok()) << doc.errorText();
    const core::Value rows = app::recordField(app::recordField(doc->root, "playerdata"), "rows");
    // Built before the extra attributes are walked, because each of those rows names its piece by
    // equipId and needs that piece's template.
    std::map<double, core::Value> pieces;  // "equip" by dataId
    const core::Value equip = app::recordField(rows, "equip");
    if (equip.isTable())
      for (const core::Value& row : equip.asTable().arrayPart()) pieces[app::numberField(row, "dataId")] = row;
    const core::Value exAttrs = app::recordField(rows, "equipExAttr");
    // A scenario without extra attributes is fine and is skipped; the count after the loop makes
    // sure that not all of them are.
    if (!exAttrs.isTable()) continue;
    std::map<double, int> carried;  // by piece
    for (const core::Value& row : exAttrs.asTable().arrayPart()) {
      ++records;
      const std::string where = file + " equipExAttr " + core::formatNumber(app::numberField(row, "dataId"));
      const double piece = app::numberField(row, "equipId");
      const auto found = pieces.find(piece);
      if (found == pieces.end()) {
        // Reports and moves on to the next row, so one broken reference doesn't hide others in the
        // same scenario.
        ADD_FAILURE() << where << ": no piece " << piece;
        continue;
      }
      const std::string tmplId = core::formatNumber(app::numberField(found->second, "tmplId"));
      const core::Value tmpl = app::readRecord(reader, "config/equips/" + tmplId);
      if (!tmpl.isTable()) {
        ADD_FAILURE() << where << ": piece " << piece << " has no template " << tmplId;
        continue;
      }
      // Counts the row and checks it in one step. For a template with exAttr 1 the first row
      // compares 1 with 1 and passes, the second compares 2 with 1 and fails, so the message names
      // the row that goes over.
      EXPECT_LE(++carried[piece], app::numberField(tmpl, "exAttr"))
          << where << ": piece " << piece << " of template " << tmplId << " carries more than it rolls";
      const double exAttr = app::numberField(row, "tmplId");
      const std::string kind = forge::kindTableName(tmpl);
      // Stays false when the kind table is empty or lacks the id, and the check after the loop
      // then reports it.
      bool listed = false;
      for (const core::Value& e : forge::sortedKindEntries(app::readRecord(reader, "config/equipexattrshow/" + kind))) {
        if (app::numberField(e, "id") != exAttr) continue;
        listed = true;
        // Only the upper bound is checked: a rolled value may be anything up to the entry's best.
        EXPECT_LE(app::numberField(row, "value"), app::numberField(e, "attrValueMax")) << where;
      }
      EXPECT_TRUE(listed) << where << ": kind table " << kind << " of template " << tmplId << " lists no " << exAttr;
    }
  }
  // With no record seen, the loops above would have checked nothing and still passed.
  EXPECT_GT(records, 0);
}

// Chart item 401 (chart 1: material key 501, 500 coin and five of item 101)
// and 402 (chart 2: key 502, which no template has).
TEST_F(EquipRulesTest, ChartsThatCanBeUpgradedComeFirstAndWornPiecesServeAsMaterial) {
  player(0, 0, 1000);
  item(1, 402, 1);
  item(2, 401, 1);
  item(3, 101, 5);
  piece(10, 501, 7);                 // worn: still material
  piece(11, 501, 0, 1773100900, 1);  // forging: not
  const auto entries = forge::chartEntries(*app_);
  // Three item records but two entries: item 101 is a cost, not a chart.
  ASSERT_EQ(entries.size(), 2u);
  // Chart 402 was stored first under the lower id 1, so finding record 2 in front shows that being
  // upgradable decides the order.
  EXPECT_EQ(app::recordField(entries[0].record, "dataId").numberOr(0), 2);
  EXPECT_TRUE(entries[0].canUpgrade);
  EXPECT_FALSE(entries[1].canUpgrade) << "no material of key 502";
  EXPECT_EQ(ids(forge::chartMaterials(*app_, 501)), (std::vector<double>{10}));
  // Writes record 3 again with a stack of 4, one short of the five that chart 401 costs. Coin and
  // material still suffice, so the item alone blocks it.
  item(3, 101, 4);
  // Upgradable charts come first, so a first entry that can't be upgraded means that none can.
  EXPECT_FALSE(forge::chartEntries(*app_)[0].canUpgrade) << "a cost not covered";
}

}  // namespace
