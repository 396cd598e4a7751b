// The event tables as shipped: every item reward names an item or
// equipment record, the payment templates hold what the store and the
// channels need, and the dinner food follows its level steps.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "core/table.hpp"
#include "tests/app/models/activity/activity_fixture.hpp"

namespace {

using PT = activity::ACTIVITY_PAYMENT_TYPE;

// Reads from the source tree's config folder, so these tests see the real tables and not files
// made up by a fixture.
app::FileReader shipped() { return app::configFolderReader(GAME_SOURCE_DIR "/config"); }

// Copies entries 1 to length() into a vector counted from 0, so row n of a table is element n - 1
// here. Anything that is not a table gives an empty vector, which makes a loop over it pass
// silently; callers therefore assert the table or the size first.
std::vector<core::Value> rows(const core::Value& v) {
  std::vector<core::Value> out;
  if (v.isTable())
    for (std::size_t i = 1; i <= v.asTable().length(); ++i) out.push_back(v.asTable().get(static_cast<double>(i)));
  return out;
}

TEST(EventTables, EveryItemRewardNamesAnItemOrEquipmentRecord) {
  const app::FileReader reader = shipped();
  const char* tables[] = {"config/activity/sign/sign", "config/activity/dailysell/dailysell",
                          "config/payment/paygrowplan", "config/activity/activityfacebook"};
  int items = 0;
  for (const char* table : tables) {
    const core::Value v = app::readRecord(reader, table);
    ASSERT_TRUE(v.isTable()) << table;
    for (const core::Value& row : rows(v))
      for (const core::Value& drop : rows(app::recordField(row, "dropList"))) {
        const double type = app::numberField(drop, "type");
        ASSERT_NE(type, 0) << table;
        // The kind of a reward sits in the low 16 bits of type, and 4 means its param is an item
        // id. A type of 0x10004 would count as well, since the upper bits are masked off.
        if ((static_cast<long long>(type) & 0xffff) != 4) continue;
        ++items;
        // The id becomes part of a file path, so it has to be formatted as a bare number: 1040001
        // leads to config/item/1040001 or config/equips/1040001. One of the two is enough.
        const std::string id = core::formatNumber(app::numberField(drop, "param"));
        const bool known = app::readRecord(reader, "config/item/" + id).isTable() ||
                           app::readRecord(reader, "config/equips/" + id).isTable();
        EXPECT_TRUE(known) << table << " names item " << id << " without a record";
      }
  }
  // Without this count the test would also pass when no row had an item reward and nothing was
  // looked up.
  EXPECT_GE(items, 7) << "the listed sign-in and sale items are there";
}

TEST(EventTables, TheListedRowsAreShippedAsGiven) {
  const app::FileReader reader = shipped();
  const core::Value sign = app::readRecord(reader, "config/activity/sign/sign");
  // The expected reward of a day, compared field by field. Only days 1 and 13 carry type 4, so
  // only their param is an item id.
  struct Day {
    double day, type, param, amount;
  } days[] = {{1, 4, 1040001, 1}, {10, 1, 10, 300}, {11, 1, 7, 120},  {12, 1, 1, 140},
              {13, 4, 164, 1},    {14, 1, 1, 140},  {15, 1, 10, 500}, {16, 1, 7, 150}};
  for (const Day& d : days) {
    const std::vector<core::Value> drops = rows(app::recordField(sign.asTable().get(d.day), "dropList"));
    // Fatal on purpose: drops[0] is read right after it and needs the entry to exist.
    ASSERT_EQ(drops.size(), 1u) << d.day;
    EXPECT_EQ(app::numberField(drops[0], "type"), d.type) << d.day;
    EXPECT_EQ(app::numberField(drops[0], "param"), d.param) << d.day;
    EXPECT_EQ(app::numberField(drops[0], "amount"), d.amount) << d.day;
  }
  const core::Value drops = app::readRecord(reader, "config/activity/acttimedrop/activitytimedrop");
  ASSERT_EQ(rows(drops).size(), 2u);
  EXPECT_EQ(app::textField(drops.asTable().get(2), "desc"), "18:00-20:00");
  const std::vector<core::Value> special = rows(app::readRecord(reader, "config/activity/activityspecial"));
  ASSERT_EQ(special.size(), 2u);
  EXPECT_EQ(rows(app::recordField(special[1], "rechargeTime")).size(), 3u);
  EXPECT_EQ(app::numberField(rows(app::recordField(special[0], "rechargeTime"))[0], "activiyId"), 1);
  const std::vector<core::Value> share = rows(app::readRecord(reader, "config/activity/activityfacebook"));
  ASSERT_EQ(share.size(), 3u);
  EXPECT_EQ(app::numberField(share[2], "mail"), 84);
  EXPECT_EQ(rows(app::readRecord(reader, "config/aimtask/aimtask")).size(), 7u);
}

// The food column holds a function of the level, not a number, so it has to be called. Levels
// below 1 get the amount of level 1 (2025 for 0 and for -3), and levels above 99 keep that of
// level 99 (368325 for 150).
TEST(EventTables, TheFoodOfATakeStepsWithTheLevel) {
  const core::Value dinner = app::readRecord(shipped(), "config/activity/activitydinner");
  const core::Value row = dinner.asTable().get(1);
  EXPECT_EQ(app::numberField(row, "fromhour"), 8);
  EXPECT_EQ(app::numberField(row, "tohour"), 24);
  EXPECT_EQ(app::numberField(row, "gettimes"), 4);
  const core::Value food = app::recordField(row, "food");
  ASSERT_TRUE(food.isCallable());
  struct Case {
    // The step differs from level to level, 1350 from 1 to 2 but 3600 from 10 to 11, so a value
    // between the listed levels can't be found by drawing a line through them.
    double level, food;
  } cases[] = {{0, 2025},    {1, 2025},    {2, 3375},    {10, 36000},   {11, 39600}, {55, 207450},
               {90, 335025}, {98, 365400}, {99, 368325}, {150, 368325}, {-3, 2025}};
  for (const Case& c : cases) {
    const core::Value level(c.level);
    // A result that is not a number turns into -1, which no case expects, so it shows up as a
    // plain mismatch.
    EXPECT_EQ(food.asCallable().call(core::Args(&level, 1)).numberOr(-1), c.food) << c.level;
  }
}

class ShippedPayments : public activitytest::ActivityFixture {};

// Puts the shipped payment file through the same calls the game uses, so a change to that file
// which breaks a lookup, a price or a channel's product id fails here.
TEST_F(ShippedPayments, ThePacksCardsAndPlanAreWhatTheStoreAndChannelsRead) {
  // Replaces the fixture's payment file with the shipped one, and has to come before the first
  // call to acts(), which reads and keeps the templates.
  files["config/payment/payment.json"] = *app::gameFileReader()("config/payment/payment.json");
  std::vector<double> packs;
  int dailyFirst = 0;
  for (const core::Value& t : acts().GetPaymentAry()) {
    const double kind = app::numberField(t, "type");
    if (kind == PT::PayType_First) {
      packs.push_back(app::numberField(t, "id"));
      // First purchases are recorded as bit id - 1 of a 32-bit number, and only ids 1 to 31 own
      // one. A pack with id 32 would have nowhere to store that it was bought.
      EXPECT_LT(app::numberField(t, "id"), 32) << "a first-double pack owns a bit";
    }
    dailyFirst += kind == PT::PayType_DailyFirst;
    // The loop variable hides the fixture's member of the same name; the assignment further down,
    // outside the loop, sets the member and with it the channel the prices are made for.
    for (const char* channel : {"norvane", "norvaneIOS", "83komIOS"})
      EXPECT_TRUE(app::recordField(app::recordField(t, "productId"), channel).isText())
          << app::numberField(t, "id") << " " << channel;
  }
  EXPECT_EQ(dailyFirst, 1);
  EXPECT_FALSE(packs.empty());
  // This price is asked for before any channel is set and comes in yuan: 64800 cents read as
  // ¥648.00.
  const auto price = acts().GetPaymentCost(acts().GetPaymentTmpl(7, {}));
  ASSERT_TRUE(price);
  EXPECT_EQ(activity::priceText(*price), "¥648.00");
  EXPECT_EQ(app::numberField(acts().GetPaymentTmpl({}, PT::PayType_GrowPlan), "id"), 9);
  ASSERT_EQ(acts().cardTemplates().size(), 2u);
  EXPECT_EQ(app::numberField(acts().cardTemplates()[0], "id"), 102);
  EXPECT_EQ(app::numberField(acts().cardTemplates()[0], "lastDay"), 30);
  EXPECT_EQ(app::numberField(acts().cardTemplates()[1], "id"), 103);
  // The dollar price needs both the currency settings of res/config.json and a channel that uses
  // them. The settings are global, so they are cleared again at the end to keep them from reaching
  // later tests.
  app::resetGlobalSettings();
  app::loadGlobalSettings(std::string(GAME_SOURCE_DIR) + "/res/config.json");
  channel = "norvane";
  EXPECT_EQ(activity::priceText(*acts().GetPaymentCost(acts().GetPaymentTmpl(1, {}))), "$0.99");
  app::resetGlobalSettings();
}

}  // namespace
