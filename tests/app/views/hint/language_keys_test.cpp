// The shipped Chinese language file holds every key the tooltips, purchase
// dialogs, cost hints and currency texts look up, so none shows a raw key.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "core/format.hpp"

namespace {

// The suite decodes the language file once into a static map, and the tests only read that map
// afterwards. One test walks a built list of keys for presence, and the others compare plain
// entries, or callable entries given arguments, with the expected Chinese texts. The constant
// below is the highest currency code the loops reach; it has to move together with the currency
// names, because the loops stop there.
constexpr int kCurrencyCodes = 13;

class ShippedLanguage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string path = GAME_SOURCE_DIR "/config/language/zh_cn.json";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    auto decoded = app::decodeLanguage(text.str(), path);
    ASSERT_TRUE(decoded) << decoded.error().text();
    for (auto& [k, v] : *decoded) entries()[k] = v;
  }
  // The map is a function-local static handed out by reference, so the static set-up fills the
  // same object that the test bodies read later.
  static std::map<std::string, core::Value>& entries() {
    static std::map<std::string, core::Value> e;
    return e;
  }
  // The entry's text given one argument, as the lookup fills it.
  static std::string shown(const std::string& key, const core::Value& arg) {
    // A missing key makes at() throw, which fails the test instead of comparing against an empty
    // value.
    const core::Value& e = entries().at(key);
    if (e.isCallable()) return core::toDisplayText(e.asCallable().call(core::Args(&arg, 1)));
    std::string t = core::toDisplayText(e);
    // Only the first placeholder is filled, and 3 is its length: a text "{1}格" with the argument 2
    // would become "2格". A text without the placeholder comes back unchanged.
    const auto at = t.find("{1}");
    if (at != std::string::npos) t.replace(at, 3, core::toDisplayText(arg));
    return t;
  }
};

// Every key the modules build, so adding a lookup without a text fails here.
std::vector<std::string> usedKeys() {
  std::vector<std::string> keys = {
      "countryDevote", "countryDevote_desc", "countryDevote_source", "heroexp",      "heroexp_desc",
      "soldierRace",   "soldierType",        "soldierRange",         "soldierSpeed", "equipAttrType",
  };
  // Thirteen codes with four forms each give 52 keys; the first form is the bare currency name.
  for (int code = 1; code <= kCurrencyCodes; ++code) {
    const std::string f = std::string(currency::CURRENCY_NAME(code));
    for (const char* form : {"", "_desc", "_source", "_gotodesc"}) keys.push_back(f + form);
  }
  for (int level = 1; level <= 10; ++level) keys.push_back("romannum" + core::formatNumber(level));
  // Four attribute names with three endings each give 12 keys, which brings the whole list to 84.
  for (const char* tag : {"攻击", "防御", "魔法", "带兵"})
    for (const char* form : {"", "描述", "成长描述"}) keys.push_back(std::string(tag) + form);
  return keys;
}

TEST_F(ShippedLanguage, HoldsEveryKeyTheTooltipsDialogsAndCurrencyTextsUse) {
  // Code 14 must still have no name. A fourteenth currency stops the test here, since the loops
  // would otherwise pass it by unnoticed.
  ASSERT_EQ(std::string(currency::CURRENCY_NAME(kCurrencyCodes + 1)), "") << "a new currency needs its texts here";
  for (const std::string& key : usedKeys()) {
    SCOPED_TRACE(key);
    // A code from 1 to 13 whose name came back empty would yield an empty key through its bare
    // form.
    ASSERT_FALSE(key.empty());
    auto e = entries().find(key);
    ASSERT_NE(e, entries().end()) << "missing language key";
    // Callable entries are checked for presence only, because their text depends on arguments that
    // this loop does not have.
    if (!e->second.isCallable()) {
      EXPECT_NE(core::toDisplayText(e->second), "");
    }
  }
}

TEST_F(ShippedLanguage, NamesTheCurrenciesInChineseAndDoesNotRepeatTheKey) {
  for (int code = 1; code <= kCurrencyCodes; ++code) {
    const std::string f = std::string(currency::CURRENCY_NAME(code));
    SCOPED_TRACE(f);
    for (const char* form : {"", "_desc", "_source", "_gotodesc"}) {
      const std::string t = core::toDisplayText(entries().at(f + form));
      EXPECT_NE(t, f + form);
      // In UTF-8 the bytes of a non-ASCII character are 0x80 or above, so the first byte tells
      // Chinese from a Latin key. The cast matters where char is signed, as the byte would compare
      // as negative. An empty text yields the null terminator and fails as well.
      EXPECT_GE(static_cast<unsigned char>(t[0]), 0x80) << "not a Chinese text: " << t;
    }
  }
  EXPECT_EQ(core::toDisplayText(entries().at("gold")), "钻石");
}

TEST_F(ShippedLanguage, RomanNumeralsAndSoldierTextsGivenTheirArgument) {
  const char* roman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
  for (int level = 1; level <= 10; ++level)
    EXPECT_EQ(core::toDisplayText(entries().at("romannum" + core::formatNumber(level))), roman[level - 1]);
  struct Case {
    const char* key;
    double arg;
    const char* text;
  };
  // Race 9 and type 0 have no text of their own and must give an empty string, not an error or the
  // number itself.
  const Case cases[] = {
      {"soldierRace", 1, "人族"}, {"soldierRace", 5, "稀有种族"}, {"soldierRace", 9, ""},
      {"soldierType", 1, "步兵"}, {"soldierType", 3, "飞行兵"},   {"soldierType", 0, ""},
      {"soldierRange", 2, "2格"}, {"soldierSpeed", 6, "6"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.key, core::Value(c.arg)), c.text) << c.key << " " << c.arg;
}

// A currency goes by one name: the storage and vault lines of the building
// texts and the line saying where to get it use the currency's own name.
TEST_F(ShippedLanguage, EachCurrencyGoesByOneNameInTheBuildingTexts) {
  // The storage lines are of type 1, the vault's of function 20.
  const auto line = [](const char* key, double type, double func, double n) {
    const core::Value args[] = {core::Value(type), core::Value(func), core::Value(n)};
    const core::Value& e = entries().at(key);
    // An entry that is not callable gives an empty string, so the comparisons below fail with the
    // field's name instead of calling a plain text.
    return e.isCallable() ? core::toDisplayText(e.asCallable().call(core::Args(args, 3))) : std::string();
  };
  // The order matters: the position plus one is the number passed to the callable, so coin goes in
  // as 1 and crystal as 5.
  const char* fields[] = {"coin", "wood", "stone", "iron", "crystal"};
  for (int i = 0; i < 5; ++i) {
    const std::string field = fields[i], name = core::toDisplayText(entries().at(field));
    const double n = i + 1;
    EXPECT_EQ(line("buildingZeroInfo", 1, 0, n), name + "容量：{" + field + "}") << field;
    EXPECT_EQ(line("buildingMaxInfo", 1, 0, n), name + "容量：{" + field + "}") << field;
    // The braces are part of the expected text. The callable names the currency but leaves
    // placeholders such as {coin} and {nextcoin} for a later fill.
    EXPECT_EQ(line("buildingInfo", 1, 0, n), name + "容量：{" + field + "} → {next" + field + "}") << field;
    const std::string vault = line("buildingZeroInfo", 0, 20, n);
    EXPECT_EQ(vault, name + "保护：{" + field + "}") << field;
    const std::string gotoDesc = core::toDisplayText(entries().at(field + "_gotodesc"));
    EXPECT_TRUE(gotoDesc.ends_with(name)) << field << ": " << gotoDesc;
  }
}

}  // namespace
