// The item-source table as shipped, and its go-to: the check's refusal is a
// bad-news toast and enters nothing; otherwise the goto list goes to the
// quest manager, which enters the named scene.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/models/item/itemmanager.hpp"
#include "tests/app/models/item/item_fixture.hpp"

namespace {

using core::Value;
using itemtest::GuideMgrStandIn;
using itemtest::ItemFixture;

// Checks the source table that ships with the game and what happens when a player follows one of
// its rows. A row may carry a check and a goto list: the check can refuse with a toast, and
// otherwise the list leads to a recorded scene entry. Rows with text alone lead nowhere and say
// nothing. The last test starts a separate manager over an absent table and an empty one.
TEST_F(ItemFixture, TheShippedSourceTableHoldsEveryRowWithItsText) {
  struct Row {
    double id;
    const char* desc;
    bool withGoto;
  };
  const std::vector<Row> rows = {
      {1, "学院购买", true},
      {2, "国家兑换或击败野外黑暗怪物", true},
      {3, "国家\u2014商店购买", true},
      {4, "分解橙色装备获得", false},
      {5, "铁匠铺兑换获得", false},
      {11, "可在贫瘠之地探索获得", false},
      {12, "可在闪光平原探索获得", false},
      {13, "可在风暴峭壁探索获得", false},
      {14, "可在荒芜石窟探索获得", false},
      {15, "可在翡翠丘陵探索获得", false},
      {16, "可在凛风密藏探索获得", false},
      {17, "可在西部荒野探索获得", false},
      {100, "国家\u2014商店购买\n英雄献祭获得", false},
      {101, "学院购买\n国家\u2014商店购买\n野外BOSS掉落\n国家宝藏许愿", false},
      {102, "学院购买\n野外黑暗怪掉落", false},
      {103, "学院购买\n国家\u2014商店购买", false},
      {104, "交易所特产\n国战活跃度宝箱", false},
  };
  // The equal size, together with finding each listed id below, means the table has no row beyond
  // these.
  EXPECT_EQ(mgr().sources().size(), rows.size());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const Value row = mgr().GetSourceGotoTemplate(r.id);
    EXPECT_EQ(app::recordField(row, "desc"), Value(r.desc));
    // A goto and its check come as a pair: rows 1 to 3 have both and the others neither.
    EXPECT_EQ(app::recordField(row, "goto").isTable(), r.withGoto);
    EXPECT_EQ(app::recordField(row, "check").isCallable(), r.withGoto);
  }
  EXPECT_TRUE(mgr().GetSourceGotoTemplate(0).isNil()) << "sourceid 0 names no row";
}

TEST_F(ItemFixture, ASourceGoesThereUnlessItsCheckRefuses) {
  struct Case {
    const char* what;
    double source;
    bool academyOpen;
    double countryId;  // 0 for none, -1 for no record
    std::vector<std::string> toasts;
    std::vector<std::string> entered;
  };
  const std::vector<Case> cases = {
      {"academy closed", 1, false, 1, {"学院未开启"}, {}},
      {"academy open", 1, true, -1, {}, {"barrack.barrackscene()"}},
      {"exchange without a country record", 2, true, -1, {"你需要先加入一个国家"}, {}},
      {"exchange with country 0", 2, true, 0, {"你需要先加入一个国家"}, {}},
      {"exchange in a country", 2, false, 3, {}, {"war.country.uicountry(4)"}},
      {"shop without a country", 3, true, 0, {"你需要先加入一个国家"}, {}},
      {"shop in a country", 3, true, 3, {}, {"war.country.uicountry(4)"}},
      {"a text-only row", 4, true, 3, {}, {}},
      {"a row that is not there", 0, true, 3, {}, {}},
  };
  // This is the infoPlayerId by which the player's own record is told from the others. The country
  // cases rely on it outlasting the resetData of each round.
  data().m_nPlayerID = Value(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data().resetData();
    toasts.shown.clear();
    scenes.lines.clear();
    // This 7 is a function id that IsFuncOpen is asked about, unrelated to the player id 7 above.
    GuideMgrStandIn::open = c.academyOpen ? std::set<double>{7} : std::set<double>{};
    // Another player's record with a country never counts for the player.
    // Fields: infoPlayerId, name, countryId, worldLevel, underAttack, warCount, warResult, warCampaignId,
    // warWait, warLevel, warLevelTime, level.
    const Value z(0);
    std::vector<native::playerdata::SyncRow> infos = {
        {20, {Value(8), Value("他人"), Value(5), Value(1), z, z, z, z, z, z, z, z}}};
    // With -1 the player has no record at all, and with 0 a record without a country; sources 2
    // and 3 must refuse either way.
    if (c.countryId >= 0)
      infos.push_back({21, {Value(7), Value("我"), Value(c.countryId), Value(1), z, z, z, z, z, z, z, z}});
    sync("dsplayerinfo", infos);

    const bool went = mgr().gotoSource(c.source);
    // The result is true only if a scene was entered, so a refusal, a text-only row and an unknown
    // id all give false.
    EXPECT_EQ(went, !c.entered.empty());
    std::vector<std::string> shown;
    for (const auto& [text, good] : toasts.shown) {
      EXPECT_FALSE(good);
      shown.push_back(text);
    }
    EXPECT_EQ(shown, c.toasts);
    EXPECT_EQ(scenes.lines, c.entered);
    EXPECT_EQ(scenes.entered.size(), c.entered.size());
    // The top of the loop clears only the lines, so the names are cleared here for the next case.
    scenes.entered.clear();
  }
}

TEST_F(ItemFixture, AMissingSourceTableIsLoggedAndLeavesNoSources) {
  // The first round has no file and the second a table without rows; each must log exactly one
  // error.
  for (std::optional<std::string> text : {std::optional<std::string>(), std::optional<std::string>("{}")}) {
    files.set(item::ItemManager::kSourceFile, text);
    // A manager of its own reads the text just set, leaving the app's manager out of the test.
    item::ItemManager fresh(*app_, item::ItemManager::kKey, {files.reader(), {}});
    fresh.init();
    EXPECT_TRUE(fresh.sources().empty());
    const auto errors = testsupport::takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("config/itemsource/source"), std::string::npos) << errors[0];
  }
}

}  // namespace
