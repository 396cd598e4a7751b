/*
 * Checks how currency amounts are written, how codes map to fields and qualities, how balances are
 * read, and how a price is drawn into labels. The first tests call static and free functions and
 * need no app. The fixture tests get a new app from SetUp, fetch the manager through currencies()
 * and set what the player holds with balance(), which sends a sync of the "player" record. The
 * widget tests keep the same two labels through a test, so a colour left by one call is still
 * there for the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"

namespace {

using currency::CurrencyManager;

// The rows sit on both sides of each change of form, where a rounding formatter would go wrong:
// 999999 must stay "999.9K" and not become "1000.0K".
struct AmountCase {
  double value;
  // Plain digits up to 9999, then K from 10000, M from 1000000 and B from a thousand million. K
  // amounts show one decimal; M and B show two below ten units and one from there on, as in
  // "1.23M" and "10.0M". There is no unit above B, so 1e12 gives "1000.0B".
  const char* shortForm;
  // Commas split off the thousands, millions and billions only, so 1e12 keeps its 1000 billions in
  // one group: "1000,000,000,000".
  const char* fullForm;
};

// Short forms drop the digits beyond the shown ones; full forms keep the
// billions whole.
// clang-format off
const AmountCase kAmounts[] = {
    {-35,            "-35",     "-35"},
    {0,              "0",       "0"},
    {999,            "999",     "999"},
    {1000,           "1000",    "1,000"},
    {1005,           "1005",    "1,005"},
    {9999,           "9999",    "9,999"},
    {10000,          "10.0K",   "10,000"},
    {12345,          "12.3K",   "12,345"},
    {999999,         "999.9K",  "999,999"},
    {1000000,        "1.00M",   "1,000,000"},
    {1000500,        "1.00M",   "1,000,500"},
    {1234567,        "1.23M",   "1,234,567"},
    {10000000,       "10.0M",   "10,000,000"},
    {999999999,      "999.9M",  "999,999,999"},
    {1234567890,     "1.23B",   "1,234,567,890"},
    {9999999999,     "9.99B",   "9,999,999,999"},
    {12345678901,    "12.3B",   "12,345,678,901"},
    {1e12,           "1000.0B", "1000,000,000,000"},
};
// clang-format on

TEST(CurrencyAmounts, ShortAndFullForms) {
  for (const AmountCase& c : kAmounts) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(CurrencyManager::GetCurrencyString(c.value), c.shortForm);
    EXPECT_EQ(CurrencyManager::GetCurrencyTotleString(c.value), c.fullForm);
  }
}

TEST(CurrencyCodes, FieldsQualitiesAndPseudoCurrencies) {
  EXPECT_EQ(currency::CURRENCY_NAME(currency::CURRENCY_TYPE::RMB), "gold");
  EXPECT_EQ(currency::CURRENCY_NAME(currency::CURRENCY_TYPE::ActionPt), "actionpt");
  EXPECT_EQ(currency::CURRENCY_NAME(currency::CURRENCY_TYPE::Silver), "silver");
  // One past the last code gives an empty name rather than a failure.
  EXPECT_EQ(currency::CURRENCY_NAME(14), "");
  // Pseudo currencies are numbered apart from the table: 13 is player experience here, though 13
  // is a currency code as well.
  EXPECT_EQ(std::string(currency::pseudoCurrency(13).icon), "other/playerxp");
  EXPECT_EQ(std::string(currency::pseudoCurrency(1001).name), "国家贡献");
  // Hero experience by the team type falls to the last row.
  EXPECT_EQ(std::string(currency::pseudoCurrency(20).icon), "currency/skillExp");
  EXPECT_EQ(std::string(currency::pseudoCurrency(20).name), "国家贡献");
}

// Every price, reward and balance of a currency asks for "currency/" + its
// field: a missing picture draws as a placeholder box.
TEST(CurrencyCodes, EveryCurrencyShipsItsIcon) {
  // The loop ends at the first code without a table row, so a row added at the end of the table is
  // checked without a change here.
  for (int code = 1; currency::currencyInfo(code); ++code) {
    const std::filesystem::path icon = std::filesystem::path(GAME_SOURCE_DIR) / "res" / "icon" / "currency" /
                                       (std::string(currency::CURRENCY_NAME(code)) + ".png");
    EXPECT_TRUE(std::filesystem::is_regular_file(icon)) << icon;
  }
}

// A code is a whole number from 1 to 13; anything else names no currency.
TEST(CurrencyCodes, OnlyWholeCodesOfTheTableNameACurrency) {
  // The two values around 2147483649 lie just outside a 32-bit int, and like 1e300, NaN and
  // infinity they have no defined conversion to int. The range therefore has to be tested on the
  // double before any cast.
  const std::pair<double, int> cases[] = {
      {1, 1},
      {13, 13},
      {0, 0},
      {14, 0},
      {2.5, 0},
      {-0.0, 0},
      {1e300, 0},
      {2147483649.0, 0},
      {-2147483649.0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
  };
  for (const auto& [n, code] : cases) EXPECT_EQ(currency::currencyCode(n), code) << n;
}

class CurrencyManagerTest : public economytest::EconomyFixture {};

TEST_F(CurrencyManagerTest, CodesByNameAndQuality) {
  CurrencyManager& m = currencies();
  EXPECT_EQ(m.GetCurrencyTypeByName("token"), 9);
  // The lookup is case-sensitive and goes by field name; "Token" is the key in CURRENCY_TYPE, not
  // a field.
  EXPECT_EQ(m.GetCurrencyTypeByName("Token"), 0);
  EXPECT_EQ(m.GetCurrencyTypeByName("playerxp"), 0);
  // Indexed by code. The first and last entries are codes 0 and 14, outside the table, which have
  // quality 0.
  const int qualities[] = {0, 5, 1, 1, 1, 1, 3, 3, 3, 3, 5, 2, 4, 1, 0};
  for (int code = 0; code <= 14; ++code) EXPECT_EQ(m.GetCurrencyQuality(code), qualities[code]) << code;
}

TEST_F(CurrencyManagerTest, TheEffectsSeeTheFieldNamesAndQualitiesOfTheTable) {
  // Registering the model installs the service before any manager is made.
  app::CurrencyLooks* looks = app::currencyLooks();
  ASSERT_NE(looks, nullptr);
  CurrencyManager& m = currencies();
  for (int code = 0; code <= 14; ++code) {
    const std::string_view field = currency::CURRENCY_NAME(code);
    // The table marks an unknown code by an empty name, the service by nullopt, so codes 0 and 14
    // must turn from one into the other.
    EXPECT_EQ(looks->currencyName(code), field.empty() ? std::nullopt : std::optional<std::string>(field)) << code;
    EXPECT_EQ(looks->currencyQuality(code), m.GetCurrencyQuality(code)) << code;
  }
  // The loop only compares the service with the table; this literal fixes one name outright.
  EXPECT_EQ(looks->currencyName(1), "gold");
}

TEST_F(CurrencyManagerTest, BalancesComeFromThePlayerRecordAsStored) {
  CurrencyManager& m = currencies();
  EXPECT_EQ(m.GetCurrency(1), 0) << "before the player record";
  balance(currency::CURRENCY_TYPE::Coin, 250);
  EXPECT_EQ(m.GetCurrency(2), 250);
  // The sync carries all thirteen balances, with 0 in each one not set, so gold reads 0 here from
  // a real record.
  EXPECT_EQ(m.GetCurrency(1), 0);
  // Holding exactly the price is enough: 250 covers 250 but not 251.
  EXPECT_TRUE(m.CheckCurrency(2, 250));
  EXPECT_FALSE(m.CheckCurrency(2, 251));
  EXPECT_TRUE(m.CheckCurrency(1, 0)) << "a price of 0 with nothing held";
}

TEST_F(CurrencyManagerTest, NamesAreLookedUpByField) {
  CurrencyManager& m = currencies();
  EXPECT_EQ(m.GetCurrencyName(6), app::Localization::GetDescText("crystal"));
  EXPECT_EQ(m.GetCurrencyGotoDesc(6), app::Localization::GetDescText("crystal_gotodesc"));
  // The line above compares two lookups of the same key and would hold even if the text were
  // absent; this one requires a real text.
  EXPECT_NE(m.GetCurrencyGotoDesc(6), "crystal_gotodesc") << "the shipped language file names it";
}

TEST_F(CurrencyManagerTest, DataReachesTheTablesAndTheForms) {
  CurrencyManager& m = currencies();
  // Data reaches the manager by name: member() hands out the tables and invoke() calls the
  // methods. CURRENCY_TYPE goes from name to code, CURRENCY_NAME from code to field.
  EXPECT_EQ(m.member("CURRENCY_TYPE").asTable().get("Token").asNumber(), 9);
  EXPECT_EQ(m.member("CURRENCY_NAME").asTable().get(core::Value(1)).asText(), "gold");
  EXPECT_EQ(m.invoke("GetCurrencyString", 999999).asText(), "999.9K");
  EXPECT_EQ(m.invoke("GetCurrencyTypeByName", "honor").asNumber(), 11);
}

}  // namespace

namespace {

using engine::ui::Color4B;

class CurrencyWidgetsTest : public economytest::EconomyFixture {
 protected:
  core::Ref<engine::ui::Text> amount = engine::ui::Text::create("");
  core::Ref<engine::ui::Text> name = engine::ui::Text::create("");
};

TEST_F(CurrencyWidgetsTest, SetCurrencyDrawsTheShortFormAndRedOnlyWhenShortWithTheCheck) {
  balance(currency::CURRENCY_TYPE::Coin, 20000);
  // A colour unlike red, so an untouched label can be told from a coloured one.
  const Color4B layoutColour{1, 2, 3, 255};
  // clang-format off
  const struct { double value; bool check; const char* text; Color4B colour; } cases[] = {
      {12345, true,  "12.3K", layoutColour},
      {30000, false, "30.0K", layoutColour},
      {30000, true,  "30.0K", Color4B{255, 0, 0, 255}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Set again for each row, because SetCurrency does not undo an earlier red.
    amount->setTextColor(layoutColour);
    // With 20000 held, 12345 is covered and keeps the layout colour. 30000 is not covered, yet
    // turns red only in the row that passes the check flag.
    currencies().SetCurrency(currency::CURRENCY_TYPE::Coin, c.value, nullptr, amount.get(), name.get(), c.check);
    EXPECT_EQ(amount->getString(), c.text);
    EXPECT_EQ(amount->getTextColor(), c.colour);
    EXPECT_EQ(name->getString(), app::Localization::GetDescText("coin"));
  }
  // A red label stays red: the caller colours it back.
  currencies().SetCurrency(currency::CURRENCY_TYPE::Coin, 5, nullptr, amount.get(), nullptr, true);
  // A price of 5 is covered by the 20000 held, but the red of the last row above remains.
  EXPECT_EQ(amount->getTextColor(), (Color4B{255, 0, 0, 255}));
}

TEST_F(CurrencyWidgetsTest, SetSpeCurrencyNamesThePseudoCurrencyAndNeverColours) {
  const Color4B layoutColour{1, 2, 3, 255};
  amount->setTextColor(layoutColour);
  // 20 has no pseudo currency row of its own, so the name is that of the last row.
  currencies().SetSpeCurrency(20, 1234567, nullptr, amount.get(), name.get());
  EXPECT_EQ(amount->getString(), "1.23M");
  EXPECT_EQ(amount->getTextColor(), layoutColour);
  EXPECT_EQ(name->getString(), "国家贡献");
  // Widgets may be null one by one: here only the name is written.
  currencies().SetSpeCurrency(13, 5, nullptr, nullptr, name.get());
  EXPECT_EQ(name->getString(), "玩家经验");
}

TEST_F(CurrencyWidgetsTest, DataPassesWidgetsOrNil) {
  balance(currency::CURRENCY_TYPE::Coin, 1);
  // An empty core::Value is nil and stands for the icon and name left out. The price of 50 against
  // 1 held, with the check on, must turn the label red.
  currencies().invoke("SetCurrency", 2, 50, core::Value(), core::Value(core::Ref<core::HostObject>(amount.get())),
                      core::Value(), true);
  EXPECT_EQ(amount->getString(), "50");
  EXPECT_EQ(amount->getTextColor(), (Color4B{255, 0, 0, 255}));
}

}  // namespace
